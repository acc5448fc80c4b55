// Every level as a player sees it, through the game's own start-up on the content the build writes: its backdrop
// at two places of the camera, its rock, ice and spikes on every side of a block, and blood stained onto them.
// Every screen is saved as a picture for a person to look at; the backdrop must lie paler than the rock in
// front of it, show its depth by moving less than the tiles, and stains must show on the tiles they mark.
#include "audio/sound.h"
#include "effects/particle.h"
#include "frontend/frontstate.h"
#include "frontend/screens.h"
#include "game/level.h"
#include "game/mainloop.h"
#include "game/startup.h"
#include "game/step.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/parallax.h"
#include "render/renderer.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/log.h"
#include "support/loopdriver.h"
#include "support/owndisplay.h"
#include "support/screenshot.h"
#include "support/testhome.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

struct WorldScreens : ::testing::Test {
    OwnDisplay display;
    std::string shots;
    std::vector<uint8_t> last;

    void SetUp() override
    {
        ASSERT_FALSE(display.name.empty()) << "Xvfb starts";
        setenv("DISPLAY", display.name.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("LP_NUM_THREADS", "4", 1);
        freshHome();
        std::filesystem::create_directories(userDir());
        writeFile(userDir() + "config.txt",
                  "FULLSCREEN = 0\nSCREEN_X = 1280\nSCREEN_Y = 720\nRESTART_WARNING_FLAG = 0\n");
        shots = buildDir() + "test-home/world-";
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
    void passes(int n)
    {
        for (int i = 0; i < n; i++) {
            keepWindowFocus();
            mainLoopPass();
        }
    }
    // Steps of play as the main loop's pass runs them, but without drawing the frame: for the stretches whose
    // frames nothing reads (the world reads nothing of a drawn frame, so it steps alike either way).
    void steps(int n)
    {
        for (int i = 0; i < n; i++) {
            keepWindowFocus();
            input();
            simulationStep(false);
            sndUpdate();
        }
    }
    void startPlay(int level, bool lesson = false)
    {
        TUTORIAL_FLAG = lesson ? 1 : 0;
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
        int w = 0, h = 0;
        last = readWindow(&w, &h);
        saveScreenshot(shots + name + ".png");
        ASSERT_EQ(w, 1280) << name;
        ASSERT_EQ(h, 720) << name;
    }
    float luminance(int x, int y) const
    {
        const uint8_t* p = &last[((size_t)y * 1280 + x) * 4];
        return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
    }
    // The screen point of the middle of tile (c, r) under the camera as the frame places it.
    static void tileCentre(int c, int r, int* x, int* y)
    {
        *x = (int)((32.0f * c + 16.0f - std::trunc(cameraPosition[0])) * 0.75f);
        *y = (int)((32.0f * r + 16.0f - std::trunc(cameraPosition[1])) * 0.75f) - 1;
    }
    // The median brightness of the screen at the middles of the tiles showing picture 0 (the backdrop) and of
    // those of solid rock, clear of the HUD's plates.
    void backdropAndRock(float* backdrop, float* rock) const
    {
        std::vector<float> open, solid;
        for (int r = 0; r < TILEMAP_Y; r++)
            for (int c = 0; c < TILEMAP_X; c++) {
                int x, y;
                tileCentre(c, r, &x, &y);
                if (x < 8 || x >= 1272 || y < 90 || y >= 600)
                    continue;
                int kind = mapLogical[r * TILEMAP_X + c], picture = mapGraphical[r * TILEMAP_X + c];
                if (kind == TILE_NONE && picture == 0)
                    open.push_back(luminance(x, y));
                else if (kind == TILE_SOLID)
                    solid.push_back(luminance(x, y));
            }
        auto median = [](std::vector<float>& v) {
            if (v.empty())
                return -1.0f;
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return v[v.size() / 2];
        };
        *backdrop = median(open);
        *rock = median(solid);
    }
    // The mean absolute change of the open backdrop between this screen and another, at the same screen points.
    float backdropChange(const std::vector<uint8_t>& before) const
    {
        double sum = 0;
        int n = 0;
        for (int y = 100; y < 600; y += 7)
            for (int x = 10; x < 1270; x += 7) {
                const uint8_t *a = &last[((size_t)y * 1280 + x) * 4], *b = &before[((size_t)y * 1280 + x) * 4];
                sum += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
                n++;
            }
        return (float)(sum / n);
    }
};

} // namespace

TEST_F(WorldScreens, EveryLevelsBackdropLiesPaleBehindItsRockAndMovesWithDepth)
{
    init();
    ASSERT_EQ(errorRaised, 0) << readFile(userDir() + "errorLog.txt");
    passes(5);
    for (int level = 0; level <= 16; level++) {
        SCOPED_TRACE("level " + std::to_string(level));
        startPlay(level, level == 0);
        if (level != 0)
            passes(20);
        std::string name = "level" + std::to_string(level);
        // Open country round her, as a level's wide places are: everything from a tile below her feet up to
        // the top of the screen, and a screen to either side, cleared, but for a floor under her.
        const int gc = (int)girlAI->x / 32, gr = (int)girlAI->y / 32;
        for (int r = std::max(1, gr - 26); r <= gr; r++)
            for (int c = std::max(1, gc - 40); c <= std::min(TILEMAP_X - 2, gc + 80); c++) {
                mapLogical[r * TILEMAP_X + c] = TILE_NONE;
                mapGraphical[r * TILEMAP_X + c] = 0;
            }
        for (int c = std::max(1, gc - 40); c <= std::min(TILEMAP_X - 2, gc + 80); c++) {
            mapLogical[(gr + 1) * TILEMAP_X + c] = TILE_SOLID;
            mapGraphical[(gr + 1) * TILEMAP_X + c] = 157;
        }
        shot(name + "-a");
        float backdrop, rock;
        backdropAndRock(&backdrop, &rock);
        ASSERT_GE(backdrop, 0.0f) << "some backdrop shows";
        ASSERT_GE(rock, 0.0f) << "some rock shows";
        EXPECT_GT(backdrop, rock + 40.0f) << "the backdrop is paler than the rock in front of it";
        // The camera a screen's width on: the backdrop moves, but by less than the tiles, which would have
        // moved a whole screen.
        std::vector<uint8_t> before = last;
        cameraPosition[0] += 400.0f;
        cameraPosition[1] -= 160.0f;
        shot(name + "-b");
        EXPECT_GT(backdropChange(before), 2.0f) << "the backdrop follows the camera";
        cameraPosition[0] -= 400.0f;
        cameraPosition[1] += 160.0f;
        PARALLAX_FLAG = 0;
        loadParallax(level);
        shot(name + "-simple");
        PARALLAX_FLAG = 1;
        loadParallax(level);
    }
    TUTORIAL_FLAG = 0;
    EXPECT_EQ(errorRaised, 0) << readFile(userDir() + "errorLog.txt");
}

TEST_F(WorldScreens, SpikesOnEverySideOfABlockAndIceTakeStainsThatShow)
{
    init();
    ASSERT_EQ(errorRaised, 0) << readFile(userDir() + "errorLog.txt");
    passes(5);
    for (int level : {1, 12, 13, 14, 16}) {
        SCOPED_TRACE("level " + std::to_string(level));
        startPlay(level);
        passes(20);
        // A block of rock ahead of her, above her head, spikes on its four sides and an ice ledge under it.
        const int gc = (int)girlAI->x / 32, gr = (int)girlAI->y / 32;
        const int c0 = gc + 9, r0 = gr - 9;
        auto set = [](int c, int r, int kind, int picture) {
            mapLogical[r * TILEMAP_X + c] = kind;
            mapGraphical[r * TILEMAP_X + c] = picture;
        };
        for (int r = r0 - 1; r <= r0 + 5; r++)
            for (int c = c0 - 2; c <= c0 + 6; c++)
                set(c, r, TILE_NONE, 0);
        for (int r = r0 + 1; r <= r0 + 3; r++)
            for (int c = c0; c <= c0 + 4; c++)
                set(c, r, TILE_SOLID, r == r0 + 2 && c > c0 && c < c0 + 4 ? 159 : 157);
        for (int c = c0; c <= c0 + 4; c++) {
            set(c, r0, TILE_SPIKE, 101 + c - c0);     // on its top, pointing up
            set(c, r0 + 4, TILE_SPIKE, 115 + c - c0); // under it, pointing down
            set(c, r0 + 5, TILE_ICE, 158);
        }
        for (int r = r0 + 1; r <= r0 + 3; r++) {
            set(c0 - 1, r, TILE_SPIKE, 122 + r - r0); // its left face, pointing left
            set(c0 + 5, r, TILE_SPIKE, 108 + r - r0); // its right face, pointing right
        }
        const std::string name = "spikes" + std::to_string(level);
        shot(name + "-clean");
        std::vector<uint8_t> clean = last;
        // Blood thrown at it from every side.
        const float bx = 32.0f * (c0 + 2.5f), by = 32.0f * (r0 + 2.5f);
        for (int k = 0; k < 6; k++) {
            addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, bx - 150.0f, by, 6.0f, -1.0f);
            addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, bx + 150.0f, by, -6.0f, -1.0f);
            addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, bx, by - 130.0f, 0.5f, 4.0f);
            addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, bx, by + 120.0f, 0.5f, -7.0f);
            steps(6);
        }
        steps(200); // the blood settles and dries
        shot(name + "-stained");
        // Wherever a tile's picture took a stain, the tile shows it: its colours change from the clean tile's.
        int stained = 0, shown = 0;
        for (int r = r0; r <= r0 + 4; r++)
            for (int c = c0 - 1; c <= c0 + 5; c++) {
                if (mapGraphical[r * TILEMAP_X + c] <= 200)
                    continue;
                stained++;
                int x, y, changed = 0;
                tileCentre(c, r, &x, &y);
                for (int dy = -10; dy <= 10; dy += 3)
                    for (int dx = -10; dx <= 10; dx += 3) {
                        size_t at = ((size_t)(y + dy) * 1280 + x + dx) * 4;
                        changed += std::abs(last[at] - clean[at]) + std::abs(last[at + 1] - clean[at + 1]) +
                                std::abs(last[at + 2] - clean[at + 2]) >
                            60;
                    }
                shown += changed >= 3;
            }
        EXPECT_GE(stained, 4) << "the blood stained the block";
        EXPECT_GE(shown, stained * 3 / 4) << "the stains show on the tiles they mark";
    }
    EXPECT_EQ(errorRaised, 0) << readFile(userDir() + "errorLog.txt");
}
