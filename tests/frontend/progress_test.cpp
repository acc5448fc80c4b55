// The progress rules: the counters and NEW markers derived from the progress arrays, the highest level and the
// cut-scenes, the badge award's refusals and the reset.
#include "support/frontfixture.h"

namespace {

using Progress = FrontTest;

// One snapshot of the derived globals, in the order in which measure fills it.
struct Counters {
    int32_t tokens, tokensEarned, badges, keys, needed;
    int32_t newLevels, newBadges, newArt, newExtras, newPlay;
    int32_t available, availableNovice, videos;
};

// Derives the counters twice, once for each mode. All but availableNovice are copied after the
// standard pass, before the novice pass overwrites the globals, and the caller's mode is put back
// at the end.
Counters measure()
{
    int32_t easy = EASY_FLAG;
    EASY_FLAG = 0;
    screenSetFlagsPreSelection();
    // Filled by position, so the order must match the fields of Counters. The 0 stands where
    // availableNovice goes until the second pass supplies it.
    Counters c = {extraLVL_NUM,      extraLVL_NEEDED,   extraBB_NUM,    extraGAL_KEYS,   extraGAL_BB_NEEDED,
                  NEW_extras_levels, NEW_extras_badges, NEW_extras_art, NEW_main_extras, NEW_main_play,
                  AVAILABLE_LEVEL,   0,                 extraVID_MAX};
    EASY_FLAG = 1;
    screenSetFlagsPreSelection();
    c.availableNovice = AVAILABLE_LEVEL;
    EASY_FLAG = easy;
    return c;
}

// Marks n badges from id 28 upwards; sixty reach id 87, well short of badge 105, which has an
// effect of its own.
void earnBadges(int n, int32_t value = PROGRESS_SEEN)
{
    for (int id = 28; id < 28 + n; id++)
        BB_flag[id] = value;
}

// Turns the counters into one line, so a row needs a single expected string and a failure shows
// all the values side by side.
std::string text(const Counters& c)
{
    char b[256];
    snprintf(b, sizeof b,
             "tokens %d/%d badges %d keys %d needed %d new L%d B%d A%d E%d P%d available %d/%d videos %d", c.tokens,
             c.tokensEarned, c.badges, c.keys, c.needed, c.newLevels, c.newBadges, c.newArt, c.newExtras, c.newPlay,
             c.available, c.availableNovice, c.videos);
    return b;
}

} // namespace

TEST_F(Progress, CountersAndMarkersFromTheArrays)
{
    struct Row {
        const char* what;
        void (*arrange)();
        const char* counters;
    } rows[] = {
        {"fresh progress", [] {}, "tokens 0/0 badges 0 keys 0 needed 3 new L0 B0 A0 E0 P1 available 1/1 videos 1"},
        {"level 1 started: a token and its cut-scene",
         [] { LEVEL_FLAG[1] = PROGRESS_SEEN; },
         "tokens 1/1 badges 0 keys 0 needed 3 new L1 B0 A0 E1 P1 available 1/1 videos 2"},
        {"levels 1 and 4 started, bonus levels 12 and 13 opened",
         [] {
             // Levels 1 and 4 each bring a token, and the two bonus levels opened below use both
             // up: 0 left of 2 earned.
             for (int l = 1; l <= 4; l++)
                 LEVEL_FLAG[l] = PROGRESS_SEEN;
             LEVEL_FLAG[12] = LEVEL_FLAG[13] = PROGRESS_SEEN;
         },
         "tokens 0/2 badges 0 keys 0 needed 3 new L0 B0 A0 E0 P1 available 4/1 videos 3"},
        {"two badges", [] { earnBadges(2); },
         "tokens 0/0 badges 2 keys 0 needed 1 new L0 B0 A0 E0 P1 available 1/1 videos 1"},
        {"three badges, one new", [] {
             earnBadges(3);
             // A new badge counts like a seen one, so three still make a key; it only adds the
             // badge marker.
             BB_flag[28] = PROGRESS_NEW;
         },
         "tokens 0/0 badges 3 keys 1 needed 3 new L0 B1 A1 E1 P1 available 1/1 videos 1"},
        {"sixty badges and two pictures open",
         [] {
             // Three badges make a key, so sixty would give 20, but there are only 19 pictures.
             // With two open, 17 keys remain.
             earnBadges(60);
             ART_FLAG[0] = ART_FLAG[5] = PROGRESS_SEEN;
         },
         "tokens 0/0 badges 60 keys 17 needed 3 new L0 B0 A1 E1 P1 available 1/1 videos 1"},
        {"all nineteen pictures open",
         [] {
             earnBadges(60);
             for (int g = 0; g < 19; g++)
                 ART_FLAG[g] = PROGRESS_SEEN;
         },
         "tokens 0/0 badges 60 keys 0 needed 3 new L0 B0 A0 E0 P1 available 1/1 videos 1"},
        {"levels 1-4 started, 5 new: three cut-scenes; no lesson new",
         [] {
             for (int l = 1; l <= 4; l++)
                 LEVEL_FLAG[l] = PROGRESS_SEEN;
             // A new level counts as available but not as started: 5 is the highest level, yet the
             // cut-scenes stay at 3. The next case, with level 5 started, gives 4.
             LEVEL_FLAG[5] = PROGRESS_NEW;
             // With every lesson seen the play marker goes out, even though level 5 is new.
             for (int i = 0; i <= 10; i++)
                 TUT_FLAG[i] = PROGRESS_SEEN;
         },
         "tokens 2/2 badges 0 keys 0 needed 3 new L1 B0 A0 E1 P0 available 5/1 videos 3"},
        {"level 5 started: four",
         [] {
             for (int l = 1; l <= 5; l++)
                 LEVEL_FLAG[l] = PROGRESS_SEEN;
         },
         "tokens 2/2 badges 0 keys 0 needed 3 new L1 B0 A0 E1 P1 available 5/1 videos 4"},
        {"novice further than standard",
         [] {
             // Novice progress earns no tokens and leaves the standard level at 1, but the
             // cut-scenes follow whichever mode is further on.
             for (int l = 1; l <= 8; l++)
                 LEVEL_EASY_FLAG[l] = PROGRESS_SEEN;
         },
         "tokens 0/0 badges 0 keys 0 needed 3 new L0 B0 A0 E0 P1 available 1/8 videos 5"},
        {"badge 105: every level and every cut-scene",
         [] { BB_flag[105] = PROGRESS_SEEN; },
         "tokens 0/0 badges 1 keys 0 needed 2 new L0 B0 A0 E0 P1 available 11/1 videos 8"},
    };
    for (const Row& r : rows) {
        // Each row arranges only what differs from fresh progress, so the arrays are reset first.
        scoresSetInitialProgress();
        r.arrange();
        EXPECT_EQ(text(measure()), r.counters) << r.what;
    }
}

TEST_F(Progress, TheBadgeAwardRefusesWhatItMust)
{
    // before is the badge's state ahead of the call; awarded is both the expected return value and
    // the expected length of the badge list.
    struct Row {
        const char* what;
        int32_t easy, state, id, before;
        int awarded;
    } rows[] = {
        {"a level badge in standard play", 0, GAME_STATE_PLAY, 30, PROGRESS_LOCKED, 1},
        {"an either-mode badge in novice play", 1, GAME_STATE_PLAY, 150, PROGRESS_LOCKED, 1},
        {"a level badge in novice play", 1, GAME_STATE_PLAY, 30, PROGRESS_LOCKED, 0},
        {"any badge in a replay", 0, GAME_STATE_REPLAY, 30, PROGRESS_LOCKED, 0},
        {"an earned badge", 0, GAME_STATE_PLAY, 30, PROGRESS_SEEN, 0},
        {"a new badge", 0, GAME_STATE_PLAY, 30, PROGRESS_NEW, 0},
        {"an id outside the array", 0, GAME_STATE_PLAY, 157, PROGRESS_LOCKED, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        scoresSetInitialProgress();
        EASY_FLAG = r.easy;
        GAME_STATE = r.state;
        // Id 157 lies outside the array, so the test must not touch that entry itself, neither
        // here nor in the check below.
        if (r.id < BB_COUNT)
            BB_flag[r.id] = r.before;
        EPtextIndex = 0;
        memset(EPBBList, 0, sizeof EPBBList);
        // An award does three things together: it returns 1, puts the id on the results list and
        // marks the badge new. A refusal leaves the list empty and the badge as it was.
        EXPECT_EQ(BB_Add_True(r.id), r.awarded);
        EXPECT_EQ(EPtextIndex, r.awarded);
        EXPECT_EQ(EPBBList[0], r.awarded ? r.id : 0);
        if (r.id < BB_COUNT) {
            EXPECT_EQ(BB_flag[r.id], r.awarded ? PROGRESS_NEW : r.before);
        }
    }
}

TEST_F(Progress, ResetLeavesTheBonusLevelsFourteenToSixteenOpenAndTheBestResults)
{
    // Covers ids 28 to 57, so badge 40, checked below, really was earned before the reset.
    earnBadges(30);
    LEVEL_FLAG[5] = LEVEL_FLAG[12] = PROGRESS_SEEN;
    TUT_FLAG[8] = PROGRESS_SEEN;
    BESTSCORES[3].bestScore = 1234;
    ResetFlags();
    EXPECT_EQ(BB_flag[40], PROGRESS_LOCKED);
    // After a reset the first level and the first lesson are new rather than locked, so there is
    // something to play.
    EXPECT_EQ(LEVEL_FLAG[1], PROGRESS_NEW);
    EXPECT_EQ(LEVEL_FLAG[5], PROGRESS_LOCKED);
    EXPECT_EQ(LEVEL_FLAG[12], PROGRESS_LOCKED);
    for (int l = 14; l <= 16; l++)
        EXPECT_EQ(LEVEL_FLAG[l], PROGRESS_SEEN) << l;
    EXPECT_EQ(TUT_FLAG[0], PROGRESS_NEW);
    EXPECT_EQ(TUT_FLAG[8], PROGRESS_LOCKED);
    EXPECT_EQ(BESTSCORES[3].bestScore, 1234);
    // Nothing here calls screenSetFlagsPreSelection, so the reset has to bring the counters up to
    // date itself.
    EXPECT_EQ(extraBB_NUM, 0) << "the markers are recomputed";
}
