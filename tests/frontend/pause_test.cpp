// The pause screen: every sub-state under every key, the cursor's wrap over five items or a lesson's four, the
// restart with and without its box, the exit that writes the checkpoint file only for a story level after a
// checkpoint, the arrows' bump, and the page each state draws.
#include "frontend/menulists.h"
#include "frontend/pause.h"
#include "frontend/progress.h"
#include "frontend/selectionlists.h"
#include "screenfixture.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/filedata.h"
#include "shell/stats.h"
#include "support/testhome.h"
#include "tutorial/lessonstate.h"
#include "tutorial/overlay.h"
#include "world/agent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A restore point of four bytes, so the file's length and first word show whether it was written.
int32_t payloadLength() { return 4; }
// Writes exactly the four bytes payloadLength() announces; the two must change together.
void payloadWrite(uint8_t* out) { putI32(out, 77); }
int32_t payloadScore() { return 0; }

struct Pause : ::testing::Test {
    // Copied when the fixture is constructed, once per test. Saving it in SetUp() would go wrong,
    // because the tests call SetUp() again after the hooks have been replaced, and TearDown()
    // would then put the fakes back.
    GameHooks kept = gameHooks;
    // Also called by the table tests before each case, so whatever a case can change has to be set
    // here and not only once per test. The fresh folder comes before initCheckpointFile(), so that
    // the files belong to this case.
    void SetUp() override
    {
        freshHome();
        initCheckpointFile();
        installScreenRecorders();
        gameHooks.checkpointPayloadLength = payloadLength;
        gameHooks.checkpointPayloadWrite = payloadWrite;
        gameHooks.checkpointScore = payloadScore;
        girlAI = nullptr; // no level behind the page: the frozen frame is left out
        CURRENT_SCREEN = SCREEN_PAUSE;
        // The screen that leaving the level goes back to; the exit cases compare CURRENT_SCREEN
        // with it.
        OLD_SCREEN = SCREEN_SELECTION;
        GAME_STATE_OLD = GAME_STATE_PLAY;
        CURRENT_LEVEL = 3;
        TUTORIAL_FLAG = EASY_FLAG = 0;
        ST_NUM_SAVES = 0;
        RESTART_WARNING_FLAG = 1;
        PAUSE_INDEX = 0;
        // -1 means no instructions page is open; 0 to 2 are the pages.
        pauseInstIndex = -1;
        PAUSE_EXIT_CONFIRM_FLAG = PAUSE_RESTART_FLAG = 0;
        instLeftArrowBump = instRightArrowBump = 0;
    }
    void TearDown() override
    {
        removeScreenRecorders();
        gameHooks = kept;
        TUTORIAL_FLAG = 0;
        CURRENT_SCREEN = SCREEN_MAIN;
    }
    // One update with the key pressed, then the keys cleared so the press does not last into the
    // next one. Nothing is drawn, so checks on drawing call renderSCPause() themselves.
    void step(MenuKey k)
    {
        menuKeys(k);
        updateSCPause();
        menuKeys(KEY_NONE);
    }
};

} // namespace

TEST_F(Pause, EachStateUnderEachKey)
{
    enum Sub { LIST, INSTRUCTIONS, EXIT_BOX, RESTART_BOX };
    struct Case {
        const char* what;
        Sub sub;
        int32_t index; // PAUSE_INDEX, or the page shown
        MenuKey key;
        std::vector<int> sounds;
        int32_t state;  // GAME_STATE after
        int32_t index2; // PAUSE_INDEX after (the page after in INSTRUCTIONS)
        int32_t exitBox, restartBox;
        size_t restarts;
        int32_t screen; // CURRENT_SCREEN after
    };
    const int M = GAME_STATE_MENU, P = GAME_STATE_PLAY, S = SND_MENU_SELECTED, U = SND_MENU_UPLEFT,
              D = SND_MENU_DOWNRIGHT;
    // The list wraps over five items, so up from 0 gives 4 and down from 4 gives 0; the pages wrap
    // over three, so left from 0 gives 2. Resuming by escape or cancel keeps the cursor where it
    // was. Accepting options is left to the next test, because it turns a page and this table
    // expects no video.
    const Case cases[] = {
        {"resume", LIST, 0, KEY_ACCEPT, {S}, P, 0, 0, 0, 0, SCREEN_PAUSE},
        {"escape resumes", LIST, 2, KEY_ESCAPE, {S}, P, 2, 0, 0, 0, SCREEN_PAUSE},
        {"cancel resumes", LIST, 3, KEY_CANCEL, {S}, P, 3, 0, 0, 0, SCREEN_PAUSE},
        {"up wraps to restart", LIST, 0, KEY_UP, {U}, M, 4, 0, 0, 0, SCREEN_PAUSE},
        {"down wraps to resume", LIST, 4, KEY_DOWN, {D}, M, 0, 0, 0, 0, SCREEN_PAUSE},
        {"left and right do nothing", LIST, 1, KEY_LEFT, {}, M, 1, 0, 0, 0, SCREEN_PAUSE},
        {"instructions open", LIST, 2, KEY_ACCEPT, {S}, M, 2, 0, 0, 0, SCREEN_PAUSE},
        {"exit opens its box", LIST, 3, KEY_ACCEPT, {S}, M, 3, 1, 0, 0, SCREEN_PAUSE},
        {"restart opens its box", LIST, 4, KEY_ACCEPT, {S}, M, 4, 0, 1, 0, SCREEN_PAUSE},
        {"page left", INSTRUCTIONS, 0, KEY_LEFT, {U}, M, 2, 0, 0, 0, SCREEN_PAUSE},
        {"page right", INSTRUCTIONS, 2, KEY_RIGHT, {D}, M, 0, 0, 0, 0, SCREEN_PAUSE},
        {"escape closes the page only", INSTRUCTIONS, 1, KEY_ESCAPE, {S}, M, -1, 0, 0, 0, SCREEN_PAUSE},
        {"accept on a page does nothing", INSTRUCTIONS, 1, KEY_ACCEPT, {}, M, 1, 0, 0, 0, SCREEN_PAUSE},
        {"exit box cancelled", EXIT_BOX, 3, KEY_CANCEL, {S}, M, 3, 0, 0, 0, SCREEN_PAUSE},
        {"exit box accepted", EXIT_BOX, 3, KEY_ACCEPT, {S}, M, 3, 0, 0, 0, SCREEN_SELECTION},
        {"exit box ignores down", EXIT_BOX, 3, KEY_DOWN, {}, M, 3, 1, 0, 0, SCREEN_PAUSE},
        {"restart box escaped", RESTART_BOX, 4, KEY_ESCAPE, {S}, M, 4, 0, 0, 0, SCREEN_PAUSE},
        {"restart box accepted", RESTART_BOX, 4, KEY_ACCEPT, {S}, P, 4, 0, 0, 1, SCREEN_PAUSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // An open page belongs to item 2, so the cursor is put there and the case's index selects
        // the page instead.
        PAUSE_INDEX = c.sub == INSTRUCTIONS ? 2 : c.index;
        pauseInstIndex = c.sub == INSTRUCTIONS ? c.index : -1;
        PAUSE_EXIT_CONFIRM_FLAG = c.sub == EXIT_BOX;
        PAUSE_RESTART_FLAG = c.sub == RESTART_BOX;
        step(c.key);
        EXPECT_EQ(soundsRaised(), c.sounds);
        EXPECT_EQ(GAME_STATE, c.state);
        EXPECT_EQ(c.sub == INSTRUCTIONS ? pauseInstIndex : PAUSE_INDEX, c.index2);
        // Opening the instructions is the one case from the list that changes pauseInstIndex, from
        // -1 to the first page; the other list and box cases must leave it at -1.
        const bool opensPage = c.sub == LIST && c.key == KEY_ACCEPT && c.index == PAUSE_INSTRUCTIONS;
        EXPECT_EQ(pauseInstIndex, opensPage ? 0 : c.sub == INSTRUCTIONS ? c.index2 : -1);
        EXPECT_EQ(PAUSE_EXIT_CONFIRM_FLAG, c.exitBox);
        EXPECT_EQ(PAUSE_RESTART_FLAG, c.restartBox);
        // Fatal on a mismatch, since the next check reads the first entry.
        ASSERT_EQ(seen.levels.size(), c.restarts);
        if (c.restarts) {
            EXPECT_EQ(seen.levels[0], std::make_pair(3, 1)) << "the level from its start";
        }
        EXPECT_EQ(CURRENT_SCREEN, c.screen);
        // Music is asked for only when the exit box really leaves for the selection screen;
        // resuming, restarting and closing a box ask for none.
        EXPECT_EQ(seen.music, c.screen == SCREEN_SELECTION ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_TRUE(seen.videos.empty()) << "no page turn";
    }
}

TEST_F(Pause, OptionsTurnThePageAndComeBackHere)
{
    PAUSE_INDEX = PAUSE_OPTIONS;
    step(KEY_ACCEPT);
    EXPECT_EQ(seen.videos, std::vector<int>{VIDEO_PAGEFLIP});
    EXPECT_EQ(NEXT_SCREEN, SCREEN_OPTIONS);
    // Records where the options were opened from, so that leaving them can lead back to the pause
    // instead of the main menu.
    EXPECT_EQ(PREPAUSE_SCREEN, SCREEN_PAUSE);
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
}

TEST_F(Pause, ALessonWrapsOverFourItemsAndHasNoRestart)
{
    TUTORIAL_FLAG = 1;
    PAUSE_INDEX = 0;
    // With four items, up from 0 lands on exit at 3, and down from there returns to 0; restart at
    // 4 is never reached by the arrows.
    step(KEY_UP);
    EXPECT_EQ(PAUSE_INDEX, PAUSE_EXIT);
    step(KEY_DOWN);
    EXPECT_EQ(PAUSE_INDEX, PAUSE_RESUME);
    PAUSE_INDEX = PAUSE_RESTART; // left over from a level's restart
    // The cursor can still stand on 4, since a restart keeps it there. Accepting it in a lesson
    // must neither restart, nor open the box, nor resume.
    step(KEY_ACCEPT);
    EXPECT_TRUE(seen.levels.empty());
    EXPECT_EQ(PAUSE_RESTART_FLAG, 0);
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
}

TEST_F(Pause, RestartWithoutTheWarningIsAtOnce)
{
    RESTART_WARNING_FLAG = 0;
    PAUSE_INDEX = PAUSE_RESTART;
    step(KEY_ACCEPT);
    // A single select sound, although this one press does what otherwise takes a press for the
    // item and another for the box.
    EXPECT_EQ(soundsRaised(), std::vector<int>{SND_MENU_SELECTED});
    EXPECT_EQ(seen.levels, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY);
    EXPECT_EQ(PAUSE_RESTART_FLAG, 0);
    EXPECT_EQ(PAUSE_INDEX, PAUSE_RESTART) << "the next pause opens on restart";
}

TEST_F(Pause, ExitWritesTheCheckpointFileOnlyForAStoryLevelAfterACheckpoint)
{
    struct Case {
        int32_t lesson, level, saves, easy;
        bool written;
    };
    // Written needs all three: no lesson, a level up to 11 and at least one save. Level 11 with
    // one save is written and level 12 with two is not, which fixes the upper edge; the novice
    // flag only picks another file.
    const Case cases[] = {
        {0, 3, 1, 0, true},  {0, 3, 0, 0, false}, {0, 12, 2, 0, false}, {1, 3, 1, 0, false},
        {0, 11, 1, 0, true}, {0, 3, 1, 1, true},  {0, 16, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lesson " + std::to_string(c.lesson) + " level " + std::to_string(c.level) + " saves " +
                     std::to_string(c.saves) + " novice " + std::to_string(c.easy));
        SetUp();
        TUTORIAL_FLAG = c.lesson;
        CURRENT_LEVEL = c.level;
        ST_NUM_SAVES = c.saves;
        EASY_FLAG = c.easy;
        OLD_SCREEN = c.level >= 12 ? SCREEN_EXTRAS : SCREEN_SELECTION;
        // Levels 12 and 16 are expected to write nothing, so level 3's file is watched for them,
        // as one that must stay unchanged.
        const std::string path = checkpointFilePath(c.level <= 11 ? c.level : 3, c.easy);
        // Read before the exit, because the cases without a write compare the whole content and
        // not just the size.
        const std::string before = readFile(path);
        // The predicate is checked on its own before the exit, so a failure tells a wrong decision
        // from a wrong write.
        EXPECT_EQ(pauseExitSaves(), c.written);
        PAUSE_INDEX = PAUSE_EXIT;
        // The first accept opens the box and the second confirms it; only then is the file read
        // again.
        step(KEY_ACCEPT);
        ASSERT_EQ(PAUSE_EXIT_CONFIRM_FLAG, 1);
        step(KEY_ACCEPT);
        const std::string after = readFile(path);
        if (c.written) {
            // A header of 36 bytes plus the four of payloadWrite(). The assertion also keeps the
            // reads below inside the string.
            ASSERT_EQ(after.size(), 36u + 4u);
            // The header opens with the level at byte 0 and the number of saves at byte 4.
            EXPECT_EQ(readI32((const uint8_t*)after.data()), c.level);
            EXPECT_EQ(readI32((const uint8_t*)after.data() + 4), c.saves);
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(CURRENT_SCREEN, OLD_SCREEN);
        EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
        EXPECT_EQ(seen.music, std::vector<int>{0});
        // The refresh is asked for once on every exit, whether or not a file was written.
        EXPECT_EQ(seen.checkpointRefreshes, 1);
        EXPECT_EQ(TUTORIAL_FLAG, c.lesson) << "a lesson's flag stays until the next start";
    }
}

TEST_F(Pause, TheArrowsBumpOnAPageTurnAndSettle)
{
    pauseInstIndex = 0;
    step(KEY_RIGHT);
    EXPECT_EQ(instRightArrowBump, 8) << "first drawn one less";
    EXPECT_EQ(instLeftArrowBump, 0);
    std::vector<int32_t> bumps;
    // The bump drops by one per update, so 8 reaches 0 after eight idle steps; the last two show
    // that it stops there and does not go negative.
    for (int i = 0; i < 10; i++) {
        step(KEY_NONE);
        bumps.push_back(instRightArrowBump);
    }
    EXPECT_EQ(bumps, (std::vector<int32_t>{7, 6, 5, 4, 3, 2, 1, 0, 0, 0}));
    step(KEY_LEFT);
    EXPECT_EQ(instLeftArrowBump, 8);
    EXPECT_EQ(pauseInstIndex, 0) << "right then left is back on the first page";
}

// What each state draws: the page of the level's kind with the item's highlight, the boxes with their glyphs,
// and an instructions page alone.
TEST_F(Pause, EachStateDrawsItsPage)
{
    // Stand-in list names, so the trace tells them apart.
    globalPauseDL = 101, globalPauseNonGmLvlDL = 102, globalPauseTutorialDL = 103;
    // The last digit is the item, so 112 is item 2 highlighted on a level whose exit saves and 124
    // is item 4 on one whose exit does not.
    for (int k = 0; k < 5; k++)
        globalPauseWhiteDL[k] = 110 + k, globalPauseWhiteNonGmLvlDL[k] = 120 + k;
    pauseExitnSaveConfirmDL = 131, pauseExitConfirmDL = 132, globalRestartConfDL = 133;
    instDL[0] = 140, instDL[1] = 141, instDL[2] = 142, instLeftArrowDL = 145, instRightArrowDL = 146;
    globalSpaceDL = 150, globalEscapeDL = 151;
    for (int g = 0; g < 5; g++)
        selectBackDL[g] = 160;
    // Input type 0 makes the boxes show the space and escape glyphs, 150 and 151.
    INPUT_TYPE = 0;
    struct Case {
        const char* what;
        int32_t lesson, saves, index, page, exitBox, restartBox;
        std::vector<unsigned> lists;
    };
    // The lists are compared in drawing order: panel, highlight, then the box and its glyphs on
    // top. The level stays 3 from SetUp(), so saves alone chooses between 101 and 102. A lesson
    // has its own panel, 103, but shares the 120s highlights even with a save.
    const Case cases[] = {
        {"a level whose exit saves", 0, 1, 2, -1, 0, 0, {101, 112}},
        {"a level whose exit does not", 0, 0, 4, -1, 0, 0, {102, 124}},
        {"a lesson: its title over the frozen room, then the panel", 1, 1, 3, -1, 0, 0, {170, 103, 123}},
        {"the exit box that saves", 0, 1, 3, -1, 1, 0, {101, 113, 131, 150, 151}},
        {"the exit box that does not", 0, 0, 3, -1, 1, 0, {102, 123, 132, 150, 151}},
        {"the restart box", 0, 0, 4, -1, 0, 1, {102, 124, 133, 150, 151}},
        {"an instructions page", 0, 1, 2, 1, 0, 0, {141, 145, 146, 160}},
    };
    TUTORIAL_MESSAGE[0] = -1; // no lesson panel shown: the lesson's title
    SELECT_TUT_INDEX = 0;
    TUT_F_DL[0] = 170;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TUTORIAL_FLAG = c.lesson;
        ST_NUM_SAVES = c.saves;
        PAUSE_INDEX = c.index;
        pauseInstIndex = c.page;
        PAUSE_EXIT_CONFIRM_FLAG = c.exitBox;
        PAUSE_RESTART_FLAG = c.restartBox;
        glRecorderInstall();
        renderSCPause();
        std::vector<unsigned> lists;
        // Other GL calls are skipped. The prefix includes the bracket and is 11 characters long,
        // so the number starts at position 11 and stoul stops at the closing bracket.
        for (const std::string& call : glTrace)
            if (call.rfind("glCallList(", 0) == 0)
                lists.push_back((unsigned)std::stoul(call.substr(11)));
        EXPECT_EQ(lists, c.lists);
    }
    glRecorderInstall();
    // The boxes are still closed from the last case, so only the page and the bump need setting.
    // No update runs before the drawing, so the bump is still 5 and the shift is exactly -5.
    pauseInstIndex = 0;
    instLeftArrowBump = 5;
    renderSCPause();
    EXPECT_NE(std::find(glTrace.begin(), glTrace.end(), glCallText("glTranslatef", -5.0f, 0.0f, 0.0f)), glTrace.end())
        << "the left arrow pushed out by its bump";
}
