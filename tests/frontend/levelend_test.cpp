// The level-end rules: worked level ends from their statistics to the texts, totals, rank, badges, best results,
// unlocks, unlock pages and the scores file; the time text; the badge list's limit; a replay's own results.
#include "support/frontfixture.h"

#include "world/agent.h"

#include <sys/stat.h>

namespace {

// Runs level ends through screenSetFlagsPostLevel and screenSetFlagsPostEasyLevel and checks the
// globals and the scores file they leave. A Play goes into the current run's globals through
// setUp, finish picks the call by its novice flag, and badgeList and bonusTexts turn the outcome
// into values that compare in one step. Because that state is global, a test that needs an
// untouched start for a further end calls the fixture's SetUp by hand, while the best-results test
// leaves it out so that a later end meets the earlier one's results. Writes are detected by
// removing scores.bin before an end, or by comparing its bytes.
struct Play {
    int32_t level;
    int32_t easy;
    int32_t score, frames, deaths, saves, combo, untouched;
    int32_t maxKills, maxPages; // at the level start; no agents are left alive, so all were killed or collected
};

// Leaves GAME_STATE, TOTAL_FRAME and the registered agents alone, so a test that depends on one of
// them sets it before the level end runs.
void setUp(const Play& p)
{
    CURRENT_LEVEL = p.level;
    EASY_FLAG = p.easy;
    CURRENT_SCORE = p.score;
    CURRENT_FRAME = p.frames;
    ST_NUM_DEATHS = p.deaths;
    ST_NUM_SAVES = p.saves;
    ST_MAX_COMBO = p.combo;
    ST_UNTOUCHED = p.untouched;
    ST_MAX_KILLS = p.maxKills;
    ST_MAX_PAGES = p.maxPages;
}

// Callers fill Play by position: {5, 0, 1000, 5000, 0, 0, 0, 0, 0, 2} is level 5 in standard mode
// with score 1000, 5000 frames and 2 pages at the start. A new field in the middle would shift the
// later numbers.
void finish(const Play& p)
{
    setUp(p);
    if (p.easy)
        screenSetFlagsPostEasyLevel();
    else
        screenSetFlagsPostLevel();
}

// Reads up to the first 0 or to the list's size, so a full list needs no terminator and whatever
// lies behind a 0 is not reported.
std::vector<int32_t> badgeList()
{
    std::vector<int32_t> ids;
    for (int i = 0; i < EPBB_LIST_SIZE && EPBBList[i]; i++)
        ids.push_back(EPBBList[i]);
    return ids;
}

// The brackets keep empty entries visible, so the position of a bonus can be checked: "[][][BONUS
// +500!]" at the start means the third one was the first earned.
std::string bonusTexts()
{
    std::string s;
    for (const auto& t : EPBonus)
        s += std::string("[") + t + "]";
    return s;
}

struct FileStamp {
    bool exists;
    std::string bytes;
};
FileStamp stamp(const std::string& path) { return {fileExists(path), readFile(path)}; }

using LevelEnd = FrontTest;

} // namespace

// The count is in sixtieths of a second and the hundredths are cut, not rounded: 59 frames give 59
// * 100 / 60 = 98. The hour appears from 60 * 60 * 60 = 216000 frames on. Division towards zero
// turns -61 into second -1 and hundredth -1.
TEST_F(LevelEnd, TimeTextOfAFrameCount)
{
    struct Case {
        int32_t frames;
        const char* text;
    } cases[] = {
        {0, "0:00.00"},       {1, "0:00.01"},           {59, "0:00.98"},           {3599, "0:59.98"},
        {3600, "1:00.00"},    {215999, "59:59.98"},     {216000, "1:00:00.00"},    {5183999, "23:59:59.98"},
        {-61, "0:-1.-1"},
    };
    for (const Case& c : cases) {
        char text[64];
        screenTimeText(c.frames, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.frames << " frames";
    }
    char head[64];
    // The head stops after the seconds and their dot: one hour, 2 minutes and 3 seconds show, and
    // the 30 frames left over are the 50 hundredths checked next.
    screenTimeTextHead(216000 + 3600 * 2 + 60 * 3 + 30, head, sizeof head);
    EXPECT_STREQ(head, "1:02:03.");
    EXPECT_EQ(screenTimeHundredths(30), 50);
}

TEST_F(LevelEnd, WorkedLevelEnds)
{
    struct Row {
        const char* what;
        Play play;
        const char* totals; // EPtotals[0..7], "-" for an entry not written
        const char* bonuses;
        // 0 stands for S and 4 for D; -1 is the value set before the end, which the novice row
        // still finds there.
        int32_t rank;
        // Compared in order, so the sequence in which the badges are listed counts too.
        std::vector<int32_t> badges;
        // -1 skips the check of that flag; for level 11 the locked flag behind it is checked in
        // the sixteen-awards test.
        int32_t nextStandard, nextNovice; // LEVEL_FLAG[L+1], LEVEL_EASY_FLAG[L+1] after
        int32_t lesson;                   // the lesson the end opened, -1 none
        bool saved;
    } rows[] = {
        {"first finish of level 1, five bonuses",
         {1, 0, 2000, 9000, 0, 1, 25, 0, 3, 2},
         "2000 2500 3000 3500 - 4000 4500 4500",
         "[BONUS +500!][BONUS +500!][BONUS +500!][][BONUS +500!][BONUS +500!]",
         1,
         {28, 147, 29, 31, 30, 34, 32},
         PROGRESS_NEW,
         PROGRESS_NEW,
         7,
         true},
        {"one frame over the limit, deaths and no combo",
         {2, 0, 600, 6301, 2, 0, 3, 0, 0, 0},
         "600 - - 1100 1600 2100 - 2100",
         "[][][BONUS +500!][BONUS +500!][BONUS +500!][]",
         2,
         {35, 148, 36, 37},
         PROGRESS_NEW,
         PROGRESS_NEW,
         8,
         true},
        {"level 11, untouched with every bonus: rank S and nothing opened",
         {11, 0, 7000, 100, 0, 0, 20, 1, 0, 0},
         "7000 7500 8000 8500 9000 9500 10000 10000",
         "[BONUS +500!][BONUS +500!][BONUS +500!][BONUS +500!][BONUS +500!][BONUS +500!]",
         0,
         {24, 98, 99, 101, 100, 104, 102, 103},
         -1,
         -1,
         -1,
         true},
        {"a bonus level's badges at 112 and on",
         {12, 0, 0, 30000, 1, 1, 0, 0, 0, 0},
         "0 - - 500 - 1000 - 1000",
         "[][][BONUS +500!][][BONUS +500!][]",
         3,
         {112, 113, 114},
         -1,
         -1,
         -1,
         true},
        {"a negative total reaches no rank and is D",
         {3, 0, -5000, 90000, 3, 3, 0, 0, 0, 0},
         "-5000 - - -4500 - -4000 - -4000",
         "[][][BONUS +500!][][BONUS +500!][]",
         4,
         {42, 148 + 1, 43, 44},
         PROGRESS_NEW,
         PROGRESS_NEW,
         -1,
         true},
        {"a novice finish: only the either-mode badge, no bonus",
         {1, 1, 1200, 100, 0, 0, 40, 1, 0, 0},
         "1200 - - - - - - 1200",
         "[][][][][][]",
         -1,
         {147},
         PROGRESS_LOCKED,
         PROGRESS_NEW,
         7,
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The framework has already run SetUp once and will run TearDown once more after the loop,
        // so the fixture has to bear both twice in a row.
        SetUp();
        // The mark shows which running totals were written. Entry 0 is the plain score, 1 to 6
        // follow the six bonuses and 7 is the final total: 600 with the third, fourth and fifth
        // bonus reads "600 - - 1100 1600 2100 - 2100".
        for (auto& t : EPtotals)
            strcpy(t, "-");
        std::string scores = savePath("scores.bin");
        remove(scores.c_str());
        EPRank = -1;
        finish(r.play);
        std::string totals;
        for (int i = 0; i < 8; i++)
            totals += std::string(i ? " " : "") + EPtotals[i];
        EXPECT_EQ(totals, r.totals);
        EXPECT_EQ(bonusTexts(), r.bonuses);
        EXPECT_EQ(EPRank, r.rank);
        EXPECT_EQ(badgeList(), r.badges);
        int32_t L = r.play.level;
        if (r.nextStandard >= 0 && L + 1 < LEVEL_FLAGS) {
            EXPECT_EQ(LEVEL_FLAG[L + 1], r.nextStandard);
        }
        if (r.nextNovice >= 0 && L + 1 < LEVEL_EASY_FLAGS) {
            EXPECT_EQ(LEVEL_EASY_FLAG[L + 1], r.nextNovice);
        }
        EXPECT_EQ(EPRipTutorial_FLAG, r.lesson >= 0);
        if (r.lesson >= 0) {
            EXPECT_EQ(TUT_FLAG[r.lesson], PROGRESS_NEW);
            EXPECT_EQ(SELECT_TUT_INDEX, r.lesson);
        }
        EXPECT_EQ(fileExists(scores), r.saved);
        // In this table the sound belongs to the row of level 11, which is also the one with rank
        // S.
        EXPECT_EQ(playSound[SND_GIBBING], L == 11);
        // The results page starts over.
        EXPECT_EQ(END_TIMER, 0);
        EXPECT_EQ(EP_RIP_TIMER, 0);
        EXPECT_EQ(EP_HM_TIMER, -1);
        EXPECT_EQ(titleScreenPos, 720.0f);
        TearDown();
    }
}

TEST_F(LevelEnd, TextsCountTheAgentsLeftAlive)
{
    // Static storage keeps the agents valid for as long as their addresses may stay registered. It
    // also keeps their values when the test is repeated, hence the reset of each one below.
    static AiAgent enemies[3], page;
    for (AiAgent& e : enemies) {
        e = AiAgent{};
        e.type = AI_STABBY;
        e.health = 1;
    }
    enemies[2].health = 0; // a corpse counts as killed
    page = AiAgent{};
    page.type = AI_PAGE;
    page.health = 1;
    for (AiAgent* a : {&enemies[0], &enemies[1], &enemies[2], &page})
        aiTypeInsert(a);
    TOTAL_FRAME = 216000;
    // Two of 5 enemies and one of 3 pages are still alive, which gives 3 kills and 2 pages. The
    // total time shows TOTAL_FRAME as it stands; with the 3599 frames added it would read
    // 1:00:59.98.
    finish({4, 0, 100, 3599, 1, 2, 7, 0, 5, 3});
    EXPECT_STREQ(EPTime, "0:59.98");
    EXPECT_STREQ(EPTotalTime, "1:00:00.00");
    EXPECT_STREQ(EPDeaths, "1");
    EXPECT_STREQ(EPKills, "3/5");
    EXPECT_STREQ(EPSaves, "2");
    EXPECT_STREQ(EPPages, "2/3");
    EXPECT_STREQ(EPCombo, "7");
    EXPECT_EQ(ST_NUM_KILLS, 3);
    EXPECT_EQ(ST_NUM_PAGES, 2);
    EXPECT_EQ(ST_TOTAL_TIME, 3599);
    EXPECT_EQ(bonusToBeat[4][BONUS_KILLS], 5);
    EXPECT_EQ(bonusToBeat[4][BONUS_PAGES], 3);
    EXPECT_EQ(BESTSCORES[4].bestPages, 2);
    // Takes the agents out again, so that they don't count as alive in a later test. The checks
    // above don't end the test on failure, so this line is still reached.
    registryClear();
}

TEST_F(LevelEnd, TheTimeLimitItselfEarnsTheBonusAndOneFrameMoreDoesNot)
{
    finish({1, 0, 0, 9000, 1, 1, 0, 0, 0, 0});
    EXPECT_STREQ(EPBonus[BONUS_TIME], "BONUS +500!");
    // An earned badge has a value below PROGRESS_LOCKED, so this accepts any earned state.
    EXPECT_LT(BB_flag[badgeBase(1) + BADGE_TIME], PROGRESS_LOCKED);
    SetUp();
    finish({1, 0, 0, 9001, 1, 1, 0, 0, 0, 0});
    EXPECT_STREQ(EPBonus[BONUS_TIME], "");
    EXPECT_EQ(BB_flag[badgeBase(1) + BADGE_TIME], PROGRESS_LOCKED);
}

TEST_F(LevelEnd, BestResultsOnlyImproveAndAnEqualPlayWritesNothing)
{
    const Play play = {5, 0, 1000, 5000, 0, 0, 0, 0, 0, 2};
    finish(play);
    BestScore best = BESTSCORES[5];
    EXPECT_EQ(best.bestTime, 5000);
    // The stored score includes the bonuses: 1000 + 5 * 500.
    EXPECT_EQ(best.bestScore, 3500);
    EXPECT_EQ(best.bestRank, 1);
    EXPECT_EQ(best.bestPages, 2);
    std::string scores = savePath("scores.bin");
    FileStamp first = stamp(scores);
    ASSERT_TRUE(first.exists);
    remove(scores.c_str());

    // The same play again: no badge, nothing better, no lesson: no write.
    finish(play);
    EXPECT_FALSE(fileExists(scores));
    EXPECT_TRUE(badgeList().empty());
    EXPECT_EQ(EPRipTutorial_FLAG, 0) << "the second finish opens no lesson";

    // A worse play lowers nothing.
    finish({5, 0, 0, 9000, 3, 3, 0, 0, 0, 0});
    EXPECT_EQ(BESTSCORES[5].bestTime, 5000);
    EXPECT_EQ(BESTSCORES[5].bestScore, 3500);
    EXPECT_EQ(BESTSCORES[5].bestRank, 1);
    EXPECT_EQ(BESTSCORES[5].bestPages, 2);
}

TEST_F(LevelEnd, TheLessonOpenedGoesIntoTheSameWrite)
{
    // Everything of level 1 is earned already: only the lesson changes at this end.
    for (int slot = 0; slot < BADGE_SLOTS; slot++)
        BB_flag[badgeBase(1) + slot] = PROGRESS_SEEN;
    // Badge 147 comes with a finish of level 1 in either mode and lies outside the level's own
    // slots, so the loop above doesn't cover it.
    BB_flag[147] = BB_flag[BADGE_UNTOUCHED] = PROGRESS_SEEN;
    BESTSCORES[1] = {0, 99999, 1, 0, 0};
    LEVEL_FLAG[2] = PROGRESS_SEEN;
    finish({1, 0, 0, 100, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(TUT_FLAG[7], PROGRESS_NEW);
    std::string bytes = readFile(savePath("scores.bin"));
    // Stops the test on a short file, because the copy below reads at byte 4 * 252 = 1008 without
    // a check of its own.
    ASSERT_EQ(bytes.size(), (size_t)SCORES_FILE_SIZE);
    // TUT_FLAG's block: its count at i32 244, lesson 7 at 245 + 7.
    int32_t stored;
    memcpy(&stored, bytes.data() + 4 * (245 + 7), 4);
    EXPECT_EQ(stored, PROGRESS_NEW);
}

TEST_F(LevelEnd, SixteenAwardsAreAllEarnedAndTheListKeepsTen)
{
    // Every other story level has all its badges: this end of level 11 completes the seven all-level badges.
    for (int level = 1; level <= 10; level++)
        for (int slot = 0; slot < BADGE_SLOTS; slot++)
            BB_flag[badgeBase(level) + slot] = PROGRESS_SEEN;
    finish({11, 0, 9500, 100, 0, 0, 20, 1, 0, 0});
    EXPECT_EQ(EPtextIndex, EPBB_LIST_SIZE);
    // Eight badges of level 11 come first, which leaves room for two of the seven all-level ones,
    // 105 and 106.
    EXPECT_EQ(badgeList(), (std::vector<int32_t>{24, 98, 99, 101, 100, 104, 102, 103, 105, 106}));
    for (int id = 105; id <= 111; id++)
        EXPECT_EQ(BB_flag[id], PROGRESS_NEW) << "badge " << id << " is earned though not listed";
    EXPECT_EQ(LEVEL_FLAG[12], PROGRESS_LOCKED) << "an end of level 11 opens no level";
}

TEST_F(LevelEnd, AReplayShowsItsOwnResultsAndWritesNothing)
{
    std::string scores = savePath("scores.bin");
    scoresFileSave();
    FileStamp before = stamp(scores);
    int32_t flags[BB_COUNT];
    memcpy(flags, BB_flag, sizeof flags);
    BestScore best = BESTSCORES[1];
    for (int easy = 0; easy <= 1; easy++) {
        SCOPED_TRACE(easy ? "watched in novice mode" : "watched in standard mode");
        GAME_STATE = GAME_STATE_REPLAY;
        rpST_MAX_KILLS = 4;
        rpST_MAX_PAGES = 1;
        // The 9 kills and 9 pages differ from the replay's own 4 and 1, so the texts "4/4" and
        // "1/1" prove which counts are used. The total is 3000 + 6 * 500, in novice mode as well.
        setUp({1, easy, 3000, 8000, 0, 0, 30, 1, 9, 9});
        EPRank = 3;
        if (easy)
            screenSetFlagsPostEasyLevel();
        else
            screenSetFlagsPostLevel();
        EXPECT_STREQ(rpEPKills, "4/4");
        EXPECT_STREQ(rpEPPages, "1/1");
        EXPECT_STREQ(rpEPtotals[7], "6000");
        EXPECT_EQ(rpEPRank, 1);
        EXPECT_EQ(EPRank, 3) << "the player's results page is left alone";
        EXPECT_EQ(memcmp(flags, BB_flag, sizeof flags), 0);
        EXPECT_EQ(memcmp(&best, &BESTSCORES[1], sizeof best), 0);
        EXPECT_EQ(LEVEL_FLAG[2], PROGRESS_LOCKED);
        EXPECT_EQ(LEVEL_EASY_FLAG[2], PROGRESS_LOCKED);
        EXPECT_EQ(stamp(scores).bytes, before.bytes);
        EXPECT_EQ(TUT_FLAG[7], PROGRESS_NEW) << "the lesson rule holds for a replay, in memory";
        // Locked again for the second pass, which would otherwise find the flag set by the first.
        TUT_FLAG[7] = PROGRESS_LOCKED;
    }
}
