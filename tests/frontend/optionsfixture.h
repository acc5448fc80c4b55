// What the option pages' tests share: a fresh per-user folder, the GL recorder in place of a window, the video
// and the music recorded instead of played, and the menu presses of one update.
#pragma once
#include "audio/sound.h"
#include "audio/video.h"
#include "frontend/nameentry.h"
#include "frontend/options.h"
#include "frontend/optionscontrol.h"
#include "frontend/optionsshared.h"
#include "frontend/optionsvideo.h"
#include "frontend/screens.h"
#include "render/display.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/input.h"
#include "shell/inputstate.h"
#include "support/glrecorder.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// What the menus asked of the video player and the music.
inline std::vector<int> videosStarted;
inline std::vector<int> musicPlayed;

inline int fakeVideoStart(int id)
{
    videosStarted.push_back(id);
    return 20;
}
inline int fakeVideoPlay() { return -1; } // over at once: the page turns in the same pass
inline void fakeVideoDraw(float) {}
inline void fakeVideoStop() {}
inline void fakeMusic(int id) { musicPlayed.push_back(id); }
inline void fakeCheckpointFiles() {}

// One update's menu input: a press is held now and not before, a hold only held.
enum Menu { NONE, ACCEPT, CANCEL, ESCAPE, LEFT, RIGHT, UP, DOWN, HOLD_LEFT, HOLD_RIGHT };

inline void setMenu(Menu m)
{
    menuAcceptFlag = menuCancelFlag = menuEscapeFlag = menuLeftFlag = menuRightFlag = menuOtherFlag = 0;
    menuUp = menuDown = menuLeft = menuRight = 0;
    menuUpOld = menuDownOld = 0;
    switch (m) {
    case ACCEPT: menuAcceptFlag = 1; break;
    case CANCEL: menuCancelFlag = 1; break;
    case ESCAPE: menuEscapeFlag = menuCancelFlag = 1; break;
    case LEFT: menuLeft = menuLeftFlag = 1; break;
    case RIGHT: menuRight = menuRightFlag = 1; break;
    case UP: menuUp = 1; break;
    case DOWN: menuDown = 1; break;
    case HOLD_LEFT: menuLeft = 1; break;
    case HOLD_RIGHT: menuRight = 1; break;
    default: break;
    }
}

// One menu pass with that input: the update, then the drawing (which ends a page turn at once).
inline void pass(Menu m = NONE)
{
    setMenu(m);
    updateScreens();
    renderScreens();
    setMenu(NONE);
}

inline void passes(std::initializer_list<Menu> ms)
{
    for (Menu m : ms)
        pass(m);
}

inline int soundsRaised(int id) { return playSound[id]; }

struct OptionsTest : ::testing::Test {
    void SetUp() override
    {
        freshHome();
        glRecorderInstall();
        screenCalls = {fakeVideoStart, fakeVideoPlay, fakeVideoDraw, fakeVideoStop, fakeMusic, fakeCheckpointFiles};
        videosStarted.clear();
        musicPlayed.clear();
        FULLSCREEN = 0;
        DO_VIDEO_FLAG[0] = 1;
        SHOW_VIDEO_FLAG = 0;
        CURRENT_SCREEN = SCREEN_OPTIONS;
        PREPAUSE_SCREEN = SCREEN_MAIN;
        opMainIndex = OPT_VIDEO;
        VOL_ACCEL = 0.0f;
        opLeftOffset = opRightOffset = 0.0f;
        OPTION_DELETE_CONFIRM_FLAG = 0;
        LANG_STEP = -1;
        LANGUAGE_OLD = 0;
        NAMEINPUT_FLAG = 0;
        NAMEINPUT_KEY = 0;
        NAMEINPUT_ENTER_FLAG = 1;
        NAME_STRING[0] = NAME_EDIT_STRING[0] = '\0';
        opVideoIndex = VOPT_RESOLUTION;
        RES_TIMER = 0;
        opContIndex = COPT_KEY_LOOK_UP;
        opCONT_IN_FLAG = 0;
        inLastKey = inLastButton = -1;
        INPUT_TYPE = 0;
        INPUT_GLYPHS = 0;
        INPUT_GLYPHREGION = 0;
        memset(playSound, 0, sizeof(int32_t) * SOUND_IDS);
        renderBuildModeLists(nullptr, 0);
    }
    void TearDown() override { screenCalls = SCREEN_CALLS_OF_THE_GAME; }
    static std::string config() { return readFile(userDir() + "config.txt"); }
};
