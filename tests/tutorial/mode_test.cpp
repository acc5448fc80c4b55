// The lesson mode: where the end of a lesson leads, the lesson badges, and the first run's chain through the
// lessons into story level 1, whose steps then match a fresh start's.
#include "effects/badges.h"
#include "frontend/frontstate.h"
#include "frontend/screens.h"
#include "frontend/selection.h"
#include "game/hooks.h"
#include "support/worldstate.h"
#include "tutorial/lessonfixture.h"
#include "tutorial/lessonstate.h"
#include "world/girl.h"

#include <utility>

namespace {

// Each pair is a level and its reload argument, as recordLevel got them through
// gameHooks.startLevel. The list is global because the hook gets a plain function, so each case
// has to clear it before it ends its lesson.
std::vector<std::pair<int, int>> levelsStarted;
void recordLevel(int level, int reload) { levelsStarted.emplace_back(level, reload); }

// One way to end a lesson: the progress at that moment, and where endTutorial() must lead from it.
struct EndCase {
    const char* name;
    int32_t lesson;
    // Written over the flags that scoresSetInitialProgress() has just set, so an empty list means
    // a first run's progress.
    std::vector<std::pair<int, int32_t>> flags; // TUT_FLAG entries changed from a first run's
    int32_t badge26;
    int32_t easy;
    // Goes into LEVEL_EASY_FLAG[1] when easy is set, else into LEVEL_FLAG[1]; the other mode's
    // flag gets 1.
    int32_t levelFlag1; // of the mode played
    bool levelOneFails;
    // expected
    enum { NEXT, LEVEL_ONE, SELECTION } outcome;
};

} // namespace

// Puts the game on a lesson's summary page by setting the globals directly, then calls
// endTutorial() once per case. No lesson is played and no level is loaded, since the recorders and
// recordLevel take the calls. It is a plain TEST without the fixture, so it sets up and restores
// the globals itself.
TEST(LessonEnd, ChainsToTheNextLessonIntoLevelOneOrBackToTheSelection)
{
    // Most rows differ in one value from a row that goes on. Lesson 3 chains with first-run flags,
    // but not once TUT_FLAG[5] is 0 or TUT_FLAG[4] is 2. Lesson 6 goes into level 1 with badge 26
    // at 1 or 0, but not at 2.
    const EndCase cases[] = {
        {"first run, lesson 3 chains", 3, {}, 2, 0, 1, false, EndCase::NEXT},
        {"lesson 3 after lesson 5 was entered", 3, {{5, 0}}, 2, 0, 1, false, EndCase::SELECTION},
        {"lesson 3 with lesson 4 locked", 3, {{4, 2}}, 2, 0, 1, false, EndCase::SELECTION},
        {"lesson 5 chains into 6", 5, {}, 2, 0, 1, false, EndCase::NEXT},
        {"lesson 5 with lesson 6 played", 5, {{6, 0}}, 2, 0, 1, false, EndCase::SELECTION},
        {"lesson 6, first run, into level 1", 6, {}, 1, 0, 1, false, EndCase::LEVEL_ONE},
        {"lesson 6 with level 1 played", 6, {}, 1, 0, 0, false, EndCase::SELECTION},
        {"lesson 6 in novice mode reads the novice flag", 6, {}, 1, 1, 1, false, EndCase::LEVEL_ONE},
        {"lesson 6 in novice mode, novice level 1 played", 6, {}, 1, 1, 0, false, EndCase::SELECTION},
        {"lesson 6 without badge 26", 6, {}, 2, 0, 1, false, EndCase::SELECTION},
        {"lesson 6 with badge 26 seen", 6, {}, 0, 0, 1, false, EndCase::LEVEL_ONE},
        {"lesson 6, level 1 cannot start", 6, {}, 1, 0, 1, true, EndCase::SELECTION},
        {"lesson 7 never chains", 7, {{8, 1}}, 1, 0, 1, false, EndCase::SELECTION},
        {"lesson 10 never chains", 10, {}, 1, 0, 1, false, EndCase::SELECTION},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        scoresSetInitialProgress();
        for (auto [i, v] : c.flags)
            TUT_FLAG[i] = v;
        BB_flag[26] = c.badge26;
        EASY_FLAG = c.easy;
        // The mode not played keeps a 1, so reading the wrong array shows up: in the row with
        // novice level 1 played, LEVEL_EASY_FLAG[1] is 0 and LEVEL_FLAG[1] is 1, and a look at the
        // latter would lead into level 1 instead of the selection.
        LEVEL_FLAG[1] = c.easy ? 1 : c.levelFlag1;
        LEVEL_EASY_FLAG[1] = c.easy ? c.levelFlag1 : 1;
        installTutorialRecorders();
        // Has to follow installTutorialRecorders(), which starts a fresh log and would set this
        // back to false.
        tutorialLog.levelOneFails = c.levelOneFails;
        levelsStarted.clear();
        gameHooks.startLevel = recordLevel;
        SELECT_TUT_INDEX = c.lesson;
        TUTORIAL_FLAG = 1;
        // Playback and the message below start at values the end must change, so that the checks
        // for 0 and -1 prove a reset and not a leftover.
        TUTORIAL_PLAYBACK = 1;
        TUTORIAL_STATE = TUTSTATE_SUMMARY;
        TUTORIAL_MESSAGE[0] = 5;
        GAME_STATE = GAME_STATE_PLAY;
        CURRENT_SCREEN = SCREEN_SELECTION;
        endTutorial();
        // The ended lesson counts as seen whatever the outcome, even when level 1 cannot start.
        EXPECT_EQ(TUT_FLAG[c.lesson], PROGRESS_SEEN);
        EXPECT_EQ(tutorialLog.newFlags, 1);
        switch (c.outcome) {
        case EndCase::NEXT:
            EXPECT_EQ(SELECT_TUT_INDEX, c.lesson + 1);
            // A lesson is started by its own number as the level, without reload: after lesson 3
            // the one recorded call is {4, 0}.
            EXPECT_EQ(levelsStarted, (std::vector<std::pair<int, int>>{{c.lesson + 1, 0}}));
            EXPECT_EQ(TUTORIAL_FLAG, 1);
            EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY);
            EXPECT_TRUE(tutorialLog.music.empty()) << "the music goes on";
            EXPECT_EQ(TUTORIAL_STATE, TUTSTATE_START);
            EXPECT_EQ(TUTORIAL_MESSAGE[0], -1);
            EXPECT_EQ(TUTORIAL_PLAYBACK, 0);
            break;
        case EndCase::LEVEL_ONE:
            EXPECT_EQ(tutorialLog.captures, 1);
            // One start, with the video argument at 1.
            EXPECT_EQ(tutorialLog.levelOneStarts, std::vector<int>{1});
            EXPECT_EQ(SELECT_INDEX, 1);
            EXPECT_EQ(TUTORIAL_FLAG, 0);
            EXPECT_EQ(TUTORIAL_PLAYBACK, 0) << "level 1 is played under her own input, whatever the videos do";
            EXPECT_EQ(CURRENT_SCREEN, SCREEN_TUTORIAL);
            EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
            EXPECT_TRUE(tutorialLog.music.empty());
            break;
        case EndCase::SELECTION:
            // Going back to the selection asks for music 0 exactly once, while the two other
            // outcomes ask for none.
            EXPECT_EQ(tutorialLog.music, std::vector<int>{0});
            EXPECT_EQ(TUTORIAL_FLAG, 0);
            EXPECT_EQ(TUTORIAL_PLAYBACK, 0);
            EXPECT_EQ(CURRENT_SCREEN, SCREEN_SELECTION);
            EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
            EXPECT_TRUE(levelsStarted.empty());
            // The recorder logs a start before it fails it, so the failing row shows one attempt
            // and still ends on the selection. The other rows must not try at all.
            EXPECT_EQ(tutorialLog.levelOneStarts.size(), c.levelOneFails ? 1u : 0u);
            break;
        }
    }
    // There is no TearDown here, so the hooks and flags are put back by hand for the tests that
    // follow.
    tutorialCalls = TUTORIAL_CALLS_OF_THE_GAME;
    gameHooks.startLevel = nullptr;
    TUTORIAL_FLAG = 0;
    EASY_FLAG = 0;
    GAME_STATE = GAME_STATE_MENU;
}

// A sequence of passed lessons and the passes at which the two badges must come.
struct BadgeCase {
    const char* name;
    std::vector<int32_t> order; // lessons passed, in order
    int32_t level;              // CURRENT_LEVEL while they are played
    // Only at27 may be -1: the check on at26 always expects exactly one award.
    int32_t at26, at27;         // the pass (index into order) that awards the badge, -1 none
};

// Calls checkForBBTutAdv() once per pass and notes the passes at which a badge's flag changes. In
// the shuffled row lessons 7 to 10 are done at index 9, but lesson 3 comes at index 10, and both
// badges are expected there: badge 27 waits for the basic lessons too. The repeats at 11 and 12
// must award nothing.
TEST_F(LessonTest, LessonBadgesComeOnceWithTheLastLessonOfTheirSet)
{
    const BadgeCase cases[] = {
        {"in order", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 6, 10},
        {"shuffled", {6, 2, 9, 0, 4, 10, 1, 7, 5, 8, 3, 6, 0}, 1, 10, 10},
        {"the basic ones twice", {0, 1, 2, 3, 4, 5, 6, 0, 3}, 3, 6, -1},
        {"after a bonus level", {5, 4, 3, 2, 1, 0, 6}, 14, 6, -1},
    };
    startLesson(LESSON_BASIC_ATTACK); // a girl with health, as a lesson has
    ASSERT_NE(girlAI, nullptr);
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        scoresSetInitialProgress();
        CURRENT_LEVEL = c.level;
        std::vector<int> awarded26, awarded27;
        for (size_t k = 0; k < c.order.size(); k++) {
            SELECT_TUT_INDEX = c.order[k];
            // Read anew before each pass, so a change is pinned to the pass that caused it.
            int32_t before26 = BB_flag[26], before27 = BB_flag[27];
            checkForBBTutAdv();
            EXPECT_EQ(TUT_FLAG[c.order[k]], PROGRESS_SEEN);
            if (BB_flag[26] != before26)
                awarded26.push_back((int)k);
            if (BB_flag[27] != before27)
                awarded27.push_back((int)k);
        }
        EXPECT_EQ(awarded26, std::vector<int>{c.at26});
        EXPECT_EQ(awarded27, c.at27 < 0 ? std::vector<int>{} : std::vector<int>{c.at27});
        EXPECT_EQ(BB_flag[26], PROGRESS_NEW);
    }
}

// Every first lesson passed in turn by the real step (the pass, then Escape on the passed page), lesson 6 into
// level 1 through the level selection's own start, and level 1's first steps against a fresh start's.
TEST_F(LessonTest, TheFirstRunChainsFromLessonZeroIntoLevelOneAsFreshAsAColdStart)
{
    // The game's own hooks go in first and the music and capture calls are replaced after that, so
    // the replacements are the ones in force.
    connectGameHooks();
    tutorialCalls.music = [](int) {};
    tutorialCalls.capture = [] { tutorialLog.captures++; };
    screenCalls.music = [](int) {};
    CURRENT_SCREEN = SCREEN_SELECTION;
    startLesson(LESSON_BASIC_ATTACK);
    ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
    // Only the first lesson is started by hand. Each later round relies on the Escape of the round
    // before having led on to the next lesson, hence the ASSERTs at its top.
    for (int32_t lesson = 0; lesson <= 6; lesson++) {
        SCOPED_TRACE(lesson);
        ASSERT_EQ(SELECT_TUT_INDEX, lesson);
        ASSERT_EQ(TUTORIAL_FLAG, 1);
        for (int i = 0; i < 30; i++)
            step(IN_RIGHT); // some of the demonstration, whatever it does
        // Passes the lesson directly, without the player's turn being played.
        pass();
        ASSERT_EQ(TUTORIAL_STATE, TUTSTATE_PASSED);
        // Escape is held for this one step, and step() sets it anew on each call. In the round of
        // lesson 6 this same step leads into level 1.
        step(IN_NONE, 0, 1);
        EXPECT_EQ(tutorialEndRequested, 0) << "carried out in the step that asked for it";
    }
    EXPECT_EQ(BB_flag[26], PROGRESS_NEW);
    EXPECT_EQ(tutorialLog.captures, 1);
    EXPECT_EQ(TUTORIAL_FLAG, 0);
    EXPECT_EQ(TUTORIAL_PLAYBACK, 0);
    EXPECT_EQ(CURRENT_LEVEL, 1);
    EXPECT_EQ(LEVEL_FLAG[1], PROGRESS_SEEN);
    EXPECT_EQ(NEXT_SCREEN, SCREEN_START_TITLE) << "level 1's cut-scene, then its title card, then play";

    // 240 steps of walking right, with attack added for single steps at 60, 80 and so on up to
    // 220, nine presses in all. Each is let go in the next step.
    std::vector<uint8_t> bytes(240, IN_RIGHT);
    for (size_t i = 60; i < bytes.size(); i += 20)
        bytes[i] = IN_RIGHT + IN_ATTACK;
    // One snapshot per step, taken before startLevel() below replaces this world. The second run
    // looks them up by its step number, so both runs must use the same bytes.
    std::vector<WorldState> handedOver;
    driveWorld(bytes, applyRecordedByte, [&](int) { handedOver.push_back(captureWorld()); });

    // A cold start of level 1, as a replay of it starts.
    startLevel(1, 0);
    // Only the first differing step is reported, as one difference tends to carry on into the
    // steps after it.
    bool reported = false;
    driveWorld(bytes, applyRecordedByte, [&](int s) {
        std::string diff = worldDifferenceNow(handedOver[(size_t)s]);
        if (!reported && !diff.empty()) {
            reported = true;
            ADD_FAILURE() << "step " << s << ": " << diff;
        }
    });
    // TearDown puts back tutorialCalls and the level hook but not screenCalls, so that is done
    // here.
    screenCalls = SCREEN_CALLS_OF_THE_GAME;
}
