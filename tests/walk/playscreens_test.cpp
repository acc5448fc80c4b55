// A level in play as a player sees it, in both languages, through the game's own start-up on the content the
// build writes: the HUD with the meter filling, a combo and its banner, the clocks, blood sprayed and stained and
// sparks, a badge arriving in the corner, the meter full with its flame, a checkpoint being made with its ring,
// the replay caption, and the HUD of three bonus levels. Every screen is saved as a picture for a person to look
// at, and the HUD's pieces must show where the game draws them.
#include "effects/badges.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/frontstate.h"
#include "frontend/screens.h"
#include "game/level.h"
#include "game/mainloop.h"
#include "game/startup.h"
#include "render/posteffects.h"
#include "render/frame.h"
#include "render/renderer.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "shell/scores.h"
#include "support/loopdriver.h"
#include "support/owndisplay.h"
#include "support/screenshot.h"
#include "support/testhome.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/girl.h"
#include "world/registry.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string buildDir()
{
    const char* b = getenv("QUORVANE_BUILD_DIR");
    return b ? std::string(b) + "/" : std::string("./");
}


uint32_t leapingTicks()
{
    static uint32_t t = 0;
    return t += 10000;
}

struct Rgb {
    int r, g, b;
};

struct PlayScreens : ::testing::TestWithParam<int> {
    OwnDisplay display;
    std::string shots;
    std::vector<uint8_t> last;
    int w = 0, h = 0;

    void SetUp() override
    {
        ASSERT_FALSE(display.name.empty()) << "Xvfb starts";
        setenv("DISPLAY", display.name.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("LP_NUM_THREADS", "4", 1);
        freshHome();
        // The player's settings: this language, the run's clock shown.
        std::filesystem::create_directories(userDir());
        writeFile(userDir() + "config.txt", "LANGUAGE = " + std::to_string(GetParam()) +
                                                "\nFULLSCREEN = 0\nSCREEN_X = 1280\nSCREEN_Y = 720\nRESTART_WARNING_FLAG = 0\n");
        shots = buildDir() + "test-home/play-" + std::to_string(GetParam()) + "-";
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        installSteppedClocks();
        renderTicks = leapingTicks;
    }
    void TearDown() override
    {
        GAME_STATE = GAME_STATE_QUIT;
        cleanup();
        SDL_Quit();
        TUTORIAL_FLAG = 0;
        GAME_STATE = GAME_STATE_MENU;
    }
    void pass()
    {
        keepWindowFocus();
        mainLoopPass();
    }
    void passes(int n)
    {
        for (int i = 0; i < n; i++)
            pass();
    }
    void startPlay(int level)
    {
        TUTORIAL_FLAG = 0;
        EASY_FLAG = 0;
        SHOW_VIDEO_FLAG = 0;
        CURRENT_SCREEN = 0;
        CURRENT_LEVEL = level;
        startLevel(level, 1);
        GAME_STATE = GAME_STATE_PLAY;
        ASSERT_NE(girlAI, nullptr);
    }
    // The frame as it stands, drawn again and saved.
    void shot(const std::string& name)
    {
        render();
        last = readWindow(&w, &h);
        saveScreenshot(shots + name + ".png");
        ASSERT_EQ(w, 1280) << name;
        ASSERT_EQ(h, 720) << name;
    }
    Rgb at(int x, int y) const
    {
        const uint8_t* p = &last[((size_t)y * 1280 + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

} // namespace

TEST_P(PlayScreens, ALevelInPlayWithItsHudBloodBadgesFlameRingAndTheBonusSets)
{
    init();
    ASSERT_EQ(errorRaised, 0) << readFile(userDir() + "errorLog.txt");
    ASSERT_EQ(LANGUAGE, GetParam());
    ASSERT_EQ(RESTART_WARNING_FLAG, 0);
    passes(5);
    startPlay(1);
    passes(30);
    shot("level1-start");

    // The meter two-thirds full with motes on their way, a combo of 5 with its clock running, blood and sparks.
    GIRL_POWER = GIRL_POWER_DISPLAY = 1600;
    girlAI->comboCount = 5;
    girlAI->scoreTimer = 70;
    float at0[2] = {girlAI->x + 60.0f, girlAI->y - 120.0f};
    spawnGmp(4, at0, 400);
    addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, girlAI->x + 120.0f, girlAI->y - 80.0f, 3.0f, 0.0f);
    addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, girlAI->x + 40.0f, girlAI->y - 60.0f, -3.0f, 0.0f);
    addParticle(PARTICLE_SPARKS_BIG, nullptr, girlAI->x - 40.0f, girlAI->y - 50.0f, 1.0f, -1.0f);
    addParticle(PARTICLE_MULTIPLIERBURST, nullptr, girlAI->x + 90.0f, girlAI->y - 140.0f, 0.0f, 0.0f);
    if (AiAgent* enemy = aiTypeHead[AI_STRETCH]) {
        enemy->scorePoints = 250;
        enemy->comboCount = 4;
    }
    passes(8);
    girlAI->comboCount = 5;
    shot("hud-meter-combo-blood");
    // The meter's level strip is the accent where it is filled and not where it is empty.
    Rgb filled = at(155 + 60, 14 + 22), empty = at(155 + 330, 14 + 22);
    EXPECT_GT(filled.r, filled.g + 60) << "the filled meter is red";
    EXPECT_LT(std::abs(empty.r - empty.g), 60) << "the empty meter is paper";
    addParticle(PARTICLE_SPARKS_BIG, nullptr, girlAI->x - 40.0f, girlAI->y - 50.0f, 1.0f, -1.0f);
    passes(40);
    shot("blood-stained");

    // A badge arrives in the corner: it fades in, then shows its icon.
    BB_flag[30] = PROGRESS_LOCKED;
    BBAdd(30);
    passes(30);
    shot("badge-corner");
    Rgb corner = at(1212, 654);
    EXPECT_FALSE(corner.r > 200 && corner.g > 200 && corner.b > 200 && std::abs(corner.r - corner.b) < 8)
        << "the badge's icon lies in the corner";

    // The meter full: it blinks, its sign stands over it, and the flame burns round her.
    GIRL_POWER = GIRL_POWER_DISPLAY = 2400;
    passes(12);
    shot("meter-full-flame");

    // A checkpoint made: the meter spent, the ring opening round her, the sign over it.
    GIRL_POWER = GIRL_POWER_DISPLAY = 0;
    EF_ring_actual_pos[0] = girlAI->x;
    EF_ring_actual_pos[1] = girlAI->y - 40.0f;
    EF_ring_timer = 0.3f;
    EF_ring_timer_message = 100;
    addParticle(PARTICLE_CHECKPOINTFLASH, nullptr, girlAI->x, girlAI->y - 60.0f, 0.0f, 0.0f);
    shot("checkpoint-made");

    // The replay caption over the same frame.
    GAME_STATE = GAME_STATE_REPLAY;
    snprintf(REPLAY_DETAILS, sizeof REPLAY_DETAILS, "%s", "Walker - 0:01:23.45");
    REPLAY_SPEED = 2;
    shot("replay-caption");
    GAME_STATE = GAME_STATE_PLAY;
    REPLAY_SPEED = 1;

    // The bonus levels' HUDs, each in its own look.
    for (int level : {12, 13, 14, 15, 16}) {
        startPlay(level);
        passes(20);
        GIRL_POWER = GIRL_POWER_DISPLAY = 1200;
        girlAI->comboCount = 3;
        girlAI->scoreTimer = 50;
        passes(2);
        shot("bonus" + std::to_string(level));
    }
    startPlay(1);
    EXPECT_EQ(errorRaised, 0) << readFile(userDir() + "errorLog.txt");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PlayScreens, ::testing::Values(0, 1));
