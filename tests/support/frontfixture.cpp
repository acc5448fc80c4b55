// The front end tests' shared set-up.
#include "support/frontfixture.h"

#include "support/worldfixture.h"
#include "tutorial/tutorial.h"

// Runs the front end with its outward calls replaced by stubs that append text to one shared list.
// SetUp prepares the folders, resets progress and menu state and installs the stubs; a test then
// presses flags, runs screens and compares the list. TearDown puts the real calls back, since the
// tables are global.
std::vector<std::string> frontCalls;

namespace {

int recordVideo(int id)
{
    // NEXT_SCREEN is read at the moment of the call, so the text shows where the screen meant to
    // go when it asked for the video.
    frontCalls.push_back("video " + std::to_string(id) + " -> " + std::to_string(NEXT_SCREEN));
    return 100;
}
int videoLeft() { return -1; }
void noDraw(float) {}
void noStop() {}
void recordMusic(int id) { frontCalls.push_back("music " + std::to_string(id)); }
void noCheckpoints() {}
void recordStartLevel(int level, int reload)
{
    frontCalls.push_back("startLevel " + std::to_string(level) + " " + std::to_string(reload));
}

} // namespace

void FrontTest::SetUp()
{
    home = freshHome();
    glRecorderInstall();
    ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
    initCheckpointFile();
    scoresSetInitialProgress();
    scoresResetBest();
    memset(CHECKPOINT_FILES, 0, sizeof CHECKPOINT_FILES);
    CHECKPOINT_FROM_FILE = 0;
    // The entries are positional and must keep the member order of ScreenCalls.
    screenCalls = {recordVideo, videoLeft, noDraw, noStop, recordMusic, noCheckpoints};
    tutorialCalls.music = recordMusic; // a lesson started from the selection
    gameHooks.startLevel = recordStartLevel;
    frontCalls.clear();
    memset(playSound, 0, sizeof(int32_t) * SOUND_IDS);
    GAME_STATE = GAME_STATE_PLAY;
    EASY_FLAG = TUTORIAL_FLAG = 0;
    CURRENT_LEVEL = SELECT_INDEX = 1;
    SELECT_TUT_INDEX = 0;
    CURRENT_SCREEN = SCREEN_SELECTION;
    SHOW_VIDEO_FLAG = 0;
    levelStatsClear();
    registryClear();
    CURRENT_SCORE = CURRENT_FRAME = TOTAL_FRAME = 0;
    NAMEINPUT_FLAG = 0;
    clearPresses();
    // Runs last, once the level, screen and flags above hold their starting values.
    screenSetFlagsPreSelection();
}

void FrontTest::TearDown()
{
    // The saved copies were taken when the fixture was constructed, before SetUp replaced
    // anything, so this also holds when SetUp stopped at its assertion.
    screenCalls = savedCalls;
    tutorialCalls = TUTORIAL_CALLS_OF_THE_GAME;
    gameHooks.startLevel = savedStartLevel;
    NAMEINPUT_FLAG = 0;
    registryClear();
}

void FrontTest::clearPresses()
{
    for (int32_t* f : {&menuAcceptFlag, &menuCancelFlag, &menuEscapeFlag, &menuOtherFlag, &menuLeftFlag, &menuRightFlag,
                       &menuUp, &menuDown, &menuUpOld, &menuDownOld})
        *f = 0;
    NAMEINPUT_KEY = 0;
    NAME_STRING[0] = '\0';
}

// The flag stays 1 until the code under test or clearPresses resets it.
void FrontTest::press(int32_t* flag) { *flag = 1; }
