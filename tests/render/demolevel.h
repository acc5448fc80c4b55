// The demo's first level, built from the content the build writes, ready to draw in a test's window; with the
// post-effect programs and render targets when asked for.
#pragma once
#include "rendertest.h"
#include "support/testhome.h"

#include "effects/particle.h"
#include "frontend/screens.h"
#include "game/level.h"
#include "render/frames.h"
#include "render/posteffects.h"
#include "render/renderer.h"
#include "render/rendertarget.h"
#include "render/tilemap.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/objects.h"
#include "world/registry.h"

#include <gtest/gtest.h>

#include <string>

inline std::string buildDir()
{
    const char* b = getenv("QUORVANE_BUILD_DIR");
    return b ? std::string(b) + "/" : std::string("./");
}

// Story level 1 in standard play, from its start, over the frame table, the agents and the input already made.
inline void playFirstLevel()
{
    TUTORIAL_FLAG = 0;
    EASY_FLAG = 0;
    CURRENT_SCREEN = 0;
    GAME_STATE = GAME_STATE_PLAY;
    CURRENT_LEVEL = 1;
    cellClear();
    startLevel(1, 1);
    ASSERT_NE(girlAI, nullptr);
}

// Starts story level 1 in play; a test checks HasFatalFailure after it.
inline void startDemoLevel(const PrivateHome& home, bool shaders)
{
    ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
    ASSERT_TRUE(fileExists(buildDir() + "Content/frameData.bin")) << "the build writes the demo content";
    renderSetFixedState();
    if (shaders) {
        glslInit();
        fboInit();
        glslMakeScreen();
        ASSERT_TRUE(glslProgramLinked[0] && glslProgramLinked[1]) << home.log();
    }
    initParticle();
    initMap();
    initObjects();
    aiInit();
    inputInit();
    ASSERT_EQ(errorRaised, 0) << home.log();
    SHADER_FLAG = 0;
    DRAW_PAPER_TEXTURE = 0;
    playFirstLevel();
}

// Called while the window's context still exists.
inline void endDemoLevel()
{
    glslCleanup();
    fboCleanup();
    inputCleanup();
    cleanupObjects();
    cleanupMap();
    cleanupParticle();
    cellClear();
    SHADER_FLAG = 0;
    GAME_STATE = GAME_STATE_MENU;
}
