// The level-end rules: results texts, bonuses, rank, badges, best results, unlocks and the save.
#include "frontend/levelendrules.h"

#include "audio/sound.h"
#include "effects/score.h"
#include "frontend/endtitle.h"
#include "frontend/frontstate.h"
#include "frontend/progress.h"
#include "shell/gamestate.h"
#include "shell/replay.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "world/agent.h"
#include "world/registry.h"

#include <cstdio>
#include <cstring>

char EPTime[EP_TEXT_SIZE], EPTotalTime[EP_TEXT_SIZE], EPDeaths[EP_TEXT_SIZE], EPKills[EP_TEXT_SIZE],
    EPSaves[EP_TEXT_SIZE], EPPages[EP_TEXT_SIZE], EPCombo[EP_TEXT_SIZE];
char EPBonus[BONUS_KINDS][EP_TEXT_SIZE];
char EPtotals[10][EP_TEXT_SIZE];
char rpEPTime[EP_TEXT_SIZE], rpEPTotalTime[EP_TEXT_SIZE], rpEPDeaths[EP_TEXT_SIZE], rpEPKills[EP_TEXT_SIZE],
    rpEPSaves[EP_TEXT_SIZE], rpEPPages[EP_TEXT_SIZE], rpEPCombo[EP_TEXT_SIZE];
char rpEPBonus[BONUS_KINDS][EP_TEXT_SIZE];
char rpEPtotals[10][EP_TEXT_SIZE];
int32_t rpEPRank = RANK_NONE;
int32_t ST_TOTAL_SCORE = 0;
int32_t rpST_NUM_KILLS = 0, rpST_NUM_PAGES = 0, rpST_TOTAL_TIME = 0;

// Time limit, deaths, kills, checkpoints, pages, combo; the kill and page targets are the level's own counts.
int32_t bonusToBeat[17][BONUS_KINDS] = {
    {0, 0, 0, 0, 0, 0},      {9000, 0, 1, 0, 1, 20},  {6300, 0, 1, 0, 1, 20},  {6300, 0, 1, 0, 1, 20},
    {9000, 0, 1, 0, 1, 20},  {10800, 0, 1, 0, 1, 20}, {15300, 0, 1, 0, 1, 20}, {31500, 0, 1, 0, 1, 20},
    {23400, 0, 1, 0, 1, 20}, {22500, 0, 1, 0, 1, 20}, {25200, 0, 1, 0, 1, 20}, {23400, 0, 1, 0, 1, 20},
    {24300, 0, 1, 0, 1, 20}, {19800, 0, 1, 0, 1, 20}, {36000, 0, 1, 0, 1, 20}, {18000, 0, 1, 0, 1, 20},
    {25200, 0, 1, 0, 1, 20},
};

#define BONUS_ROW                                                                                                      \
    {                                                                                                                  \
        500, 500, 500, 500, 500, 500                                                                                   \
    }
const int32_t bonus[17][BONUS_KINDS] = {
    {0, 0, 0, 0, 0, 0}, BONUS_ROW, BONUS_ROW, BONUS_ROW, BONUS_ROW, BONUS_ROW, BONUS_ROW, BONUS_ROW, BONUS_ROW,
    BONUS_ROW,          BONUS_ROW, BONUS_ROW, BONUS_ROW, BONUS_ROW, BONUS_ROW, BONUS_ROW, BONUS_ROW,
};
#undef BONUS_ROW

// S, A, B, C, D (D is the floor) and one unused column.
const int32_t rankRequirements[17][BONUS_KINDS] = {
    {0, 0, 0, 0, 0, 0},
    {7500, 3750, 2000, 1000, 0, 0},
    {5000, 2500, 1500, 750, 0, 0},
    {3500, 2000, 1500, 1000, 0, 0},
    {3000, 2000, 1500, 1000, 0, 0},
    {5000, 2500, 1250, 1000, 0, 0},
    {3500, 2000, 1500, 1000, 0, 0},
    {5000, 2500, 1500, 1000, 0, 0},
    {6000, 3000, 1500, 1000, 0, 0},
    {4500, 2500, 1500, 1000, 0, 0},
    {7000, 3500, 1750, 1000, 0, 0},
    {10000, 5000, 2500, 1250, 0, 0},
    {3000, 1500, 1500, 375, 0, 0},
    {7000, 3500, 1750, 875, 0, 0},
    {5000, 4000, 3000, 2000, 0, 0},
    {24000, 18000, 9000, 4500, 0, 0},
    {11000, 8000, 5000, 3000, 0, 0},
};

void screenTimeTextHead(int32_t t, char* out, size_t size)
{
    int32_t minutes = (t / 3600) % 60, seconds = (t / 60) % 60;
    if (t <= 215999 && t >= -215999)
        snprintf(out, size, "%d:%02d.", minutes, seconds);
    else
        snprintf(out, size, "%d:%02d:%02d.", t / 216000, minutes, seconds);
}

int32_t screenTimeHundredths(int32_t t) { return (t % 60) * 100 / 60; }

void screenTimeText(int32_t t, char* out, size_t size)
{
    char head[64];
    screenTimeTextHead(t, head, sizeof head);
    snprintf(out, size, "%s%02d", head, screenTimeHundredths(t));
}

int32_t screenRankOf(int32_t level, int32_t total)
{
    if (level < 1 || level > 16)
        return RANK_NONE;
    for (int32_t rank = 0; rank < RANK_NONE; rank++)
        if (total >= rankRequirements[level][rank])
            return rank;
    return RANK_NONE; // a negative total reaches no threshold
}

namespace {

// The level's statistics as one variant of the rules reads and writes them.
struct LevelEnd {
    int32_t kills, pages, time; // counted at the end
    int32_t maxKills, maxPages; // the targets counted at the start
    char* timeText;
    char* totalTimeText;
    char* deathsText;
    char* killsText;
    char* savesText;
    char* pagesText;
    char* comboText;
    char (*bonusTexts)[EP_TEXT_SIZE];
    char (*totals)[EP_TEXT_SIZE];
};

// The enemies and pages still alive at the end.
int32_t alive(const int* kinds, int count)
{
    int32_t n = 0;
    for (int i = 0; i < count; i++)
        for (const AiAgent* a = aiTypeHead[kinds[i]]; a; a = a->typeNext)
            if (a->health > 0)
                n++;
    return n;
}

void countAndWrite(LevelEnd& e)
{
    static constexpr int ENEMIES[] = {AI_BOMBER, AI_STRETCH, AI_SQUIDY, AI_SPIKEBLOB, AI_STABBY, AI_GHOST};
    static constexpr int PAGES[] = {AI_PAGE};
    e.kills = e.maxKills - alive(ENEMIES, 6);
    e.pages = e.maxPages - alive(PAGES, 1);
    e.time = CURRENT_FRAME;
    snprintf(e.totals[0], EP_TEXT_SIZE, "%d", CURRENT_SCORE);
    screenTimeText(e.time, e.timeText, EP_TEXT_SIZE);
    screenTimeText(TOTAL_FRAME, e.totalTimeText, EP_TEXT_SIZE);
    snprintf(e.deathsText, EP_TEXT_SIZE, "%d", ST_NUM_DEATHS);
    snprintf(e.killsText, EP_TEXT_SIZE, "%d/%d", e.kills, e.maxKills);
    snprintf(e.savesText, EP_TEXT_SIZE, "%d", ST_NUM_SAVES);
    snprintf(e.pagesText, EP_TEXT_SIZE, "%d/%d", e.pages, e.maxPages);
    snprintf(e.comboText, EP_TEXT_SIZE, "%d", ST_MAX_COMBO);
}

// The six bonuses in order onto the level's score; returns the final total and which were earned.
int32_t addBonuses(int32_t level, const LevelEnd& e, bool earned[BONUS_KINDS])
{
    const int32_t* target = bonusToBeat[level];
    earned[BONUS_TIME] = e.time <= target[BONUS_TIME];
    earned[BONUS_DEATHS] = ST_NUM_DEATHS <= target[BONUS_DEATHS];
    earned[BONUS_KILLS] = e.kills >= target[BONUS_KILLS]; // a level without enemies always earns it
    earned[BONUS_SAVES] = ST_NUM_SAVES <= target[BONUS_SAVES];
    earned[BONUS_PAGES] = e.pages >= target[BONUS_PAGES];
    earned[BONUS_COMBO] = ST_MAX_COMBO >= target[BONUS_COMBO];
    int32_t total = CURRENT_SCORE;
    for (int k = 0; k < BONUS_KINDS; k++) {
        e.bonusTexts[k][0] = '\0';
        if (!earned[k])
            continue;
        total += bonus[level][k];
        snprintf(e.totals[k + 1], EP_TEXT_SIZE, "%d", total);
        snprintf(e.bonusTexts[k], EP_TEXT_SIZE, "BONUS +%d!", bonus[level][k]);
    }
    snprintf(e.totals[7], EP_TEXT_SIZE, "%d", total);
    return total;
}

LevelEnd playerLevelEnd()
{
    return {0,        0,       0,       ST_MAX_KILLS, ST_MAX_PAGES, EPTime,  EPTotalTime,
            EPDeaths, EPKills, EPSaves, EPPages,      EPCombo,      EPBonus, EPtotals};
}

// Steps 2 to 5 of every player variant: the results page starts, the badge list empties, the pending pop-ups
// are banked, the statistics counted and the texts written.
LevelEnd startResults()
{
    loadEndTitlePage();
    EPtextIndex = 0;
    memset(EPBBList, 0, sizeof EPBBList);
    ScoreAddAtEnd();
    LevelEnd e = playerLevelEnd();
    countAndWrite(e);
    ST_NUM_KILLS = e.kills;
    ST_NUM_PAGES = e.pages;
    ST_TOTAL_TIME = e.time;
    return e;
}

// The lesson a level's first end opens: levels 1, 2, 5 and 7 open lessons 7 to 10 when still locked. True when
// one was opened.
bool unlockLesson(int32_t level)
{
    static constexpr int32_t LESSON_OF_LEVEL[][2] = {{1, 7}, {2, 8}, {5, 9}, {7, 10}};
    for (const auto& pair : LESSON_OF_LEVEL)
        if (level == pair[0] && TUT_FLAG[pair[1]] == PROGRESS_LOCKED) {
            TUT_FLAG[pair[1]] = PROGRESS_NEW;
            SELECT_TUT_INDEX = pair[1];
            return true;
        }
    return false;
}

// The lesson the end opens, then the save, which holds it with the badges and best results of this end, so it is
// never lost with the session.
void openLessonAndSave(int32_t level, bool save)
{
    EPRipTutorial_FLAG = unlockLesson(level);
    if (save || EPRipTutorial_FLAG)
        scoresFileSave();
}

// The unlock pages of the gallery and the bonus levels: shown when the recompute turns the marker on.
void setUnlockPages(bool withLevels)
{
    int32_t art = NEW_extras_art, levels = NEW_extras_levels;
    screenSetExtrasNEWFlags();
    EPRipArt_FLAG = !art && NEW_extras_art;
    EPRipLevel_FLAG = withLevels && !levels && NEW_extras_levels;
}

} // namespace

void screenSetFlagsPostLevel()
{
    // 1.
    if (GAME_STATE == GAME_STATE_REPLAY) {
        screenSetFlagsPostReplayLevel();
        return;
    }
    const int32_t L = CURRENT_LEVEL;
    if (L < 1 || L > 16)
        return;
    const int32_t base = badgeBase(L);
    BestScore& best = BESTSCORES[L];
    bool save = false;
    auto award = [&](int32_t id) { save |= BB_Add_True(id) == 1; };

    // 2.-5.
    LevelEnd e = startResults();
    // 6.
    bonusToBeat[L][BONUS_KILLS] = ST_MAX_KILLS;
    bonusToBeat[L][BONUS_PAGES] = ST_MAX_PAGES;
    // 7.
    if (ST_UNTOUCHED)
        award(BADGE_UNTOUCHED);
    award(base + BADGE_FINISHED);
    if (L <= 10)
        award(BADGE_EITHER_MODE_BASE + L);
    if (e.kills == ST_MAX_KILLS)
        award(base + BADGE_ALL_KILLS);
    if (ST_NUM_DEATHS == 0)
        award(base + BADGE_NO_DEATHS);
    if (e.pages == ST_MAX_PAGES)
        award(base + BADGE_ALL_PAGES);
    // 8. The bonuses; the best time and pages are improved only, on strict comparisons.
    bool earned[BONUS_KINDS];
    int32_t total = addBonuses(L, e, earned);
    if (earned[BONUS_TIME])
        award(base + BADGE_TIME);
    if (e.time < best.bestTime) {
        best.bestTime = e.time;
        save = true;
    }
    if (e.pages > best.bestPages) {
        best.bestPages = e.pages;
        save = true;
    }
    // 9.
    if (total > best.bestScore) {
        best.bestScore = total;
        save = true;
    }
    // 10.
    int32_t rank = screenRankOf(L, total);
    if (rank == 0) {
        award(base + BADGE_RANK_A);
        award(base + BADGE_RANK_S);
    } else if (rank == 1) {
        award(base + BADGE_RANK_A);
    }
    EPRank = rank;
    if (rank < best.bestRank) {
        best.bestRank = rank;
        save = true;
    }
    // 11. A slot earned on every story level.
    for (int32_t slot = 0; slot < BADGE_SLOTS; slot++) {
        bool all = true;
        for (int32_t level = 1; level <= 11; level++)
            all = all && BB_flag[badgeBase(level) + slot] != PROGRESS_LOCKED;
        if (all)
            award(BADGE_ALL_LEVELS_FIRST + slot);
    }
    // 12.
    ST_TOTAL_SCORE = total;
    // 13. The next level opens, in both modes.
    if (L <= 10 && LEVEL_FLAG[L + 1] == PROGRESS_LOCKED && GAME_STATE == GAME_STATE_PLAY) {
        LEVEL_EASY_FLAG[L] = PROGRESS_SEEN;
        if (L <= 9 && LEVEL_EASY_FLAG[L + 1] == PROGRESS_LOCKED)
            LEVEL_EASY_FLAG[L + 1] = PROGRESS_NEW;
        LEVEL_FLAG[L + 1] = PROGRESS_NEW;
        AVAILABLE_LEVEL = L + 1;
    }
    // 14.
    setUnlockPages(true);
    // 15.-16.
    openLessonAndSave(L, save);
    // 17.
    if (L == 11)
        playSound[SND_GIBBING] = 1;
}

void screenSetFlagsPostEasyLevel()
{
    // A replay is the replay's own results whatever mode was chosen before it.
    if (GAME_STATE == GAME_STATE_REPLAY) {
        screenSetFlagsPostReplayLevel();
        return;
    }
    const int32_t L = CURRENT_LEVEL;
    if (L < 1 || L > 16)
        return;
    // 1.
    startResults();
    // 2.
    bool save = L <= 10 && BB_Add_True(BADGE_EITHER_MODE_BASE + L) == 1;
    // 3.
    for (auto& text : EPBonus)
        text[0] = '\0';
    snprintf(EPtotals[7], EP_TEXT_SIZE, "%d", CURRENT_SCORE);
    // 4.
    if (EASY_FLAG && L <= 9 && LEVEL_EASY_FLAG[L + 1] == PROGRESS_LOCKED) {
        LEVEL_EASY_FLAG[L + 1] = PROGRESS_NEW;
        AVAILABLE_LEVEL = L + 1;
    }
    // 5.
    setUnlockPages(false);
    // 6.-7.
    openLessonAndSave(L, save);
}

void screenSetFlagsPostReplayLevel()
{
    const int32_t L = CURRENT_LEVEL;
    if (L < 1 || L > 16)
        return;
    // 1.-4.
    loadEndTitleImages();
    ScoreAddAtEnd();
    LevelEnd e = {0,          0,         0,         rpST_MAX_KILLS, rpST_MAX_PAGES, rpEPTime,  rpEPTotalTime,
                  rpEPDeaths, rpEPKills, rpEPSaves, rpEPPages,      rpEPCombo,      rpEPBonus, rpEPtotals};
    countAndWrite(e);
    rpST_NUM_KILLS = e.kills;
    rpST_NUM_PAGES = e.pages;
    rpST_TOTAL_TIME = e.time;
    // 5.-6.
    bonusToBeat[L][BONUS_KILLS] = rpST_MAX_KILLS;
    bonusToBeat[L][BONUS_PAGES] = rpST_MAX_PAGES;
    bool earned[BONUS_KINDS];
    int32_t total = addBonuses(L, e, earned);
    rpEPRank = screenRankOf(L, total);
    // 7. Only in memory: a replay writes no file.
    unlockLesson(L);
    // 8.
    if (L == 11)
        playSound[SND_GIBBING] = 1;
}
