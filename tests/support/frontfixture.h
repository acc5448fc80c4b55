// What the front end's tests share: a fresh per-user folder with its save folder, the demo content as the
// content folder, a recording GL table, every progress array and statistic at its start, and recorders in place
// of the videos, the music and the level start.
#pragma once
#include "support/glrecorder.h"
#include "support/testhome.h"

#include "audio/sound.h"
#include "effects/score.h"
#include "frontend/endtitle.h"
#include "frontend/frontstate.h"
#include "frontend/levelendrules.h"
#include "frontend/progress.h"
#include "frontend/screens.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/input.h"
#include "shell/inputstate.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "world/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// What the screens asked of the video player, the music and the level start, in order: "video 2 -> 8 music 1",
// "music -3", "startLevel 1 0".
extern std::vector<std::string> frontCalls;

struct FrontTest : testing::Test {
    std::string home;
    ScreenCalls savedCalls = screenCalls;
    void (*savedStartLevel)(int, int) = gameHooks.startLevel;

    void SetUp() override;
    void TearDown() override;
    std::string savePath(const char* name) const { return userDir() + "savedata/" + name; }
    // The menu presses of one step, as the input step leaves them.
    static void press(int32_t* flag);
    static void clearPresses();
};
