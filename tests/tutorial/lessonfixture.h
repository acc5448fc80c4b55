// The lessons headless on the demo's lesson rooms: the real level start and the lesson's world step, with the
// end of a lesson's calls outside the tutorial recorded.
#pragma once
#include "effects/score.h"
#include "frontend/frontstate.h"
#include "game/level.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/inputstate.h"
#include "shell/log.h"
#include "shell/scores.h"
#include "support/worlddriver.h"
#include "support/worldfixture.h"
#include "tutorial/lessonplayer.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/attack.h"
#include "world/objects.h"
#include "world/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The recorded calls of the lesson's end.
struct TutorialCallLog {
    std::vector<int> music;
    std::vector<int> levelOneStarts;
    int newFlags = 0;
    int captures = 0;
    bool levelOneFails = false; // the start of level 1 cannot load its picture: it does nothing
};
inline TutorialCallLog tutorialLog;
// The level selection's start, as far as the lesson's end sees it: a start that works marks level 1 seen.
inline void installTutorialRecorders()
{
    tutorialLog = TutorialCallLog{};
    tutorialCalls.music = [](int id) { tutorialLog.music.push_back(id); };
    tutorialCalls.startLevelOne = [](int32_t withVideo) {
        tutorialLog.levelOneStarts.push_back(withVideo);
        if (!tutorialLog.levelOneFails)
            (EASY_FLAG ? LEVEL_EASY_FLAG : LEVEL_FLAG)[1] = PROGRESS_SEEN;
    };
    tutorialCalls.newFlags = [] { return ++tutorialLog.newFlags, 0; };
    tutorialCalls.capture = [] { tutorialLog.captures++; };
}

struct LessonTest : ::testing::Test {
    void SetUp() override
    {
        resetForDemoPlay();
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        aiInit();
        ASSERT_EQ(errorRaised, 0) << "the demo's object files load";
        scoresSetInitialProgress();
        gameHooks.startLevel = startLevel;
        installTutorialRecorders();
        GAME_STATE = GAME_STATE_MENU;
        CURRENT_LEVEL = 1;
        menuAccept = menuEscape = 0;
    }
    void TearDown() override
    {
        tutorialCalls = TUTORIAL_CALLS_OF_THE_GAME;
        gameHooks.startLevel = nullptr;
        TUTORIAL_FLAG = 0;
        TUTORIAL_PLAYBACK = 0;
        menuAccept = menuEscape = 0;
        cellClear();
        GAME_STATE = GAME_STATE_MENU;
    }
    // One lesson step with these held controls.
    void step(uint8_t byte = IN_NONE, int32_t accept = 0, int32_t escape = 0)
    {
        menuAccept = accept;
        menuEscape = escape;
        worldStep(byte, applyRecordedByte, true);
    }
    // Steps with nothing held until the state is reached (at most `limit`); true when it was.
    bool stepUntilState(int32_t state, int limit)
    {
        for (int i = 0; i < limit && TUTORIAL_STATE != state; i++)
            step();
        return TUTORIAL_STATE == state;
    }
    // Confirm pressed for one step and let go in the next.
    void accept()
    {
        step(IN_NONE, 1);
        step();
    }
};
