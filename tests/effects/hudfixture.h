// What the HUD and badge tests share: the HUD's lists built from the demo content through the recording GLDevice,
// a girl, empty kind lists and an empty badge ring, in standard play; and pages to collect.
#pragma once
#include "effects/badges.h"
#include "effects/hudlists.h"
#include "frontend/frontstate.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "support/glrecorder.h"
#include "support/testhome.h"
#include "support/worldfixture.h"
#include "world/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

inline bool traced(const std::string& call) { return std::find(glTrace.begin(), glTrace.end(), call) != glTrace.end(); }

struct HudFixture : ::testing::Test {
    AiAgent girl{};
    AiAgent pages[5] = {};
    void SetUp() override
    {
        freshHome();
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        glRecorderInstall();
        LANGUAGE = 0;
        snprintf(LANG_DIR, sizeof LANG_DIR, "Content/0/");
        ASSERT_EQ(initHud(), 0u);
        memset(bbList, 0, sizeof bbList);
        bbIndex = bbTimer = bbRenderIndex = 0;
        for (AiAgent*& h : aiTypeHead)
            h = nullptr;
        girl.health = 100;
        girlAI = &girl;
        GAME_STATE = GAME_STATE_PLAY;
        TUTORIAL_FLAG = EASY_FLAG = 0;
        ST_MAX_PAGES = 0;
    }
    void TearDown() override
    {
        cleanupHUD();
        girlAI = nullptr;
        for (AiAgent*& h : aiTypeHead)
            h = nullptr;
        GAME_STATE = GAME_STATE_MENU;
        CURRENT_SCREEN = 0;
        TUTORIAL_FLAG = EASY_FLAG = 0;
        ST_MAX_PAGES = 0;
        scoresSetInitialProgress();
        configResetDefaults();
    }
    // n pages in the level (at most 5), `alive` of them still to collect.
    void placePages(int n, int alive)
    {
        for (int i = 0; i < n; i++) {
            pages[i] = AiAgent{};
            pages[i].health = i < alive ? 1 : 0;
            pages[i].typeNext = i + 1 < n ? &pages[i + 1] : nullptr;
        }
        aiTypeHead[AI_PAGE] = n ? &pages[0] : nullptr;
        ST_MAX_PAGES = n;
    }
};
