// The benchmarks' way into a level: the game's renderer and world up to the first story level, in a window of
// 1280 x 720 without vertical sync, with a fresh per-user folder and the demo content of the build folder.
#pragma once
#include "buildfolder.h"
#include "game/level.h"
#include "game/step.h"
#include "render/display.h"
#include "render/renderer.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/inputstate.h"
#include "world/agent.h"
#include "world/objects.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// The loading waits end at their first frame.
inline uint32_t benchLeapingTicks()
{
    static uint32_t t = 0;
    return t += 10000;
}

// tag names the temporary per-user folder (see benchFreshHome).
inline bool benchStartFirstLevel(const char* tag)
{
    if (!benchFreshHome(tag))
        return false;
    folderResetCache();
    std::string config = std::string(saveDirectory()) + "config.txt";
    FILE* f = fopen(config.c_str(), "w");
    if (!f)
        return false;
    fputs("FULLSCREEN = 0\nSCREEN_X = 1280\nSCREEN_Y = 720\nVSYNCH_FLAG = 0\n", f);
    fclose(f);
    if (!folderSetBaseDirectory(benchBuildFolder().c_str()))
        return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    inputInit();
    uint32_t (*ticks)() = renderTicks;
    renderTicks = benchLeapingTicks;
    renderInit();
    renderTicks = ticks;
    if (GAME_STATE == GAME_STATE_QUIT)
        return false;
    aiInit();
    GAME_STATE = GAME_STATE_PLAY;
    CURRENT_LEVEL = 1;
    startLevel(1, 1);
    return GAME_STATE == GAME_STATE_PLAY && girlAI && window;
}

// One untimed step of play between the frames: she runs right and jumps now and then; a level that ended starts
// again. frame counts the frames drawn so far.
inline void benchStepPlay(int frame)
{
    in_cur->moveX = 1;
    in_cur->jump = frame % 90 < 20 ? 1u : 0u;
    simulationStep(false);
    if (GAME_STATE != GAME_STATE_PLAY)
        startLevel(1, 1);
}
