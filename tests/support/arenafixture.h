// The fixture of the tests that play in the arena: the demo's object files loaded, play in the arena's slot, and
// the arena ended afterwards.
#pragma once
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/arenalevel.h"
#include "support/worldfixture.h"
#include "world/objects.h"
#include "world/registry.h"

#include <gtest/gtest.h>

struct ArenaFixture : ::testing::Test {
    void SetUp() override
    {
        resetForDemoPlay();
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        aiInit();
        ASSERT_EQ(errorRaised, 0) << "the demo's object files load";
        GAME_STATE = GAME_STATE_PLAY;
        CURRENT_LEVEL = ARENA_SLOT;
    }
    void TearDown() override
    {
        arenaLevelEnd();
        cellClear();
        GAME_STATE = GAME_STATE_MENU;
    }
};
