// Drives the input step in tests: SDL's event queue under the dummy video driver, events pushed
// with SDL_PushEvent, a scripted pad in place of the controller read and a scripted checkpoint
// request.
#pragma once
#include "frontend/screens.h"
#include "game/hooks.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "support/loopdriver.h"
#include "world/agent.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// What the scripted pad holds; copied into in_cur in every step, as a real pad read would.
struct FakePad {
    InputState in;
    int32_t accept;
};
inline FakePad fakePad;
inline int32_t fakeRestoreAtStep = -1; // the step whose checkpoint request restores the world
inline int32_t stepCount = 0;          // steps run by runStep

inline void fakePadRead()
{
    const InputState& p = fakePad.in;
    in_cur->start = p.start;
    in_cur->moveX = p.moveX;
    in_cur->moveXf = p.moveXf;
    in_cur->moveY = p.moveY;
    in_cur->moveYf = p.moveYf;
    in_cur->lookX = p.lookX;
    in_cur->lookXf = p.lookXf;
    in_cur->lookY = p.lookY;
    in_cur->lookYf = p.lookYf;
    in_cur->jump = p.jump;
    in_cur->attack = p.attack;
    menuAccept |= fakePad.accept;
}

inline int32_t fakeCheckPoint() { return stepCount == fakeRestoreAtStep ? 1 : 0; }

inline void pushWindow(uint8_t windowEvent)
{
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// One input step; stepCount counts them from 0.
inline void runStep()
{
    input();
    stepCount++;
}

// Every input value back to its start, the scripted sources in place, SDL's queue empty.
inline void resetInputState()
{
    configResetDefaults();
    nukeInput();
    leftFlag = rightFlag = upFlag = downFlag = 0;
    gameFocused = 1;
    NAMEINPUT_FLAG = 0;
    NAMEINPUT_ENTER_FLAG = 1;
    NAMEINPUT_KEY = 0;
    NAMEINPUT_TIME = 0;
    NAME_STRING[0] = NAME_EDIT_STRING[0] = '\0';
    NAME_EDIT_STRING_IND = 0;
    opCONT_IN_FLAG = 0;
    inLastKey = 0;
    TUTORIAL_PLAYBACK = 0;
    CURRENT_SCREEN = 0;
    SELECT_INDEX = 0;
    GAME_STATE = GAME_STATE_MENU;
    REPLAY_SPEED = 1;
    CURRENT_FRAME = TOTAL_FRAME = 0;
    RawInputIndex = RawInputStep = 0;
    RawInputLevel = 0;
    RawInputOverflow = 0;
    errorRaised = 0;
    girlAI = nullptr;
    fakePad = {};
    fakeRestoreAtStep = -1;
    stepCount = 0;
    inputReadController = fakePadRead;
    connectGameHooks(); // the girl's state the recording reads
    gameHooks.checkPoint = fakeCheckPoint;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// SDL's events under the dummy video driver, the recording buffers, and a fresh input state.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        inputInit();
        ASSERT_NE(RawInput, nullptr);
        ASSERT_NE(RecCompressed, nullptr);
        resetInputState();
    }
    void TearDown() override
    {
        inputCleanup();
        SDL_Quit();
    }
};

// The six fields the world reads, as text for failure messages.
inline std::string worldFields(const InputState& s)
{
    char t[128];
    snprintf(t, sizeof t, "move (%d,%d) look (%d,%d) jump %u attack %u", s.moveX, s.moveY, s.lookX, s.lookY, s.jump,
             s.attack);
    return t;
}
