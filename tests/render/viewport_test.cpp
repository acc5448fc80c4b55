// Fitting the virtual screen into windows of many sizes, the supersample factor, the display-mode lists
// and when the buffer swap may pace the loop.
#include "render/display.h"
#include "rendertest.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/glrecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks the arithmetic that places the 16:9 picture in a window, picks the supersample factor,
// builds the size lists and decides whether the swap paces the loop. No test here opens a window:
// sizes, modes and set results go in as plain numbers, and the viewport helpers run against
// recorded GL calls. The viewport, the screen size, the scales and the mode lists are globals, so
// a test sets those its function reads before the call and then compares the globals or the
// returned value.
TEST(Viewport, FittingTable)
{
    // The offsets are the picture's edges as fractions of the window, and the scale is their
    // difference: 720 rows at y 40 in a window of 800 give 40/800 = 0.05, 760/800 = 0.95 and 0.9.
    struct Case {
        int32_t W, H, fit;
        int32_t x, y, w, h;
        float o1x, o1y, o2x, o2y;
        float sx, sy;
        int32_t supersample; // with FORCE_SUPERSAMPLE 0
    };
    // Mode 0 takes the largest fixed size that fits, so 1279 x 720, one pixel too narrow for 1280,
    // drops to 853 x 480. Halves round down, also below zero: (2560 - 2133) / 2 gives 213 and (400
    // - 427) / 2 gives -14.
    const Case cases[] = {
        {1280, 720, 0, 0, 0, 1280, 720, 0, 0, 1, 1, 1, 1, 1},
        {1280, 800, 1, 0, 40, 1280, 720, 0, 0.05f, 1, 0.95f, 1, 0.9f, 1},
        // 1.7777778 x 1080 is exactly 1920 in single precision: the window counts as 16:9.
        {1920, 1080, 1, 0, 0, 1920, 1080, 0, 0, 1, 1, 1, 1, 1},
        {2560, 1440, 0, 213, 120, 2133, 1200, 0.083203125f, 0.0833333f, 0.91640625f, 0.9166667f, 0.83320312f,
         0.8333333f, 1},
        {2560, 1440, 1, 0, 0, 2560, 1440, 0, 0, 1, 1, 1, 1, 2},
        // Smaller than the smallest size: centred at a negative offset.
        {400, 200, 0, -14, -20, 427, 240, -0.035f, -0.1f, 1.0325f, 1.1f, 1.0675f, 1.2f, 1},
        {1024, 768, 1, 0, 96, 1024, 576, 0, 0.125f, 1, 0.875f, 1, 0.75f, 1},
        {1280, 1024, 1, 0, 152, 1280, 720, 0, 0.1484375f, 1, 0.8515625f, 1, 0.703125f, 1},
        {1366, 768, 1, 0, 0, 1365, 768, 0, 0, 0.99926793f, 1, 0.99926793f, 1, 1},
        {1279, 720, 0, 213, 120, 853, 480, 0.16653636f, 0.1666667f, 0.83346364f, 0.8333333f, 0.66692728f, 0.6666667f,
         1},
        {800, 600, 0, 186, 180, 427, 240, 0.2325f, 0.3f, 0.76625f, 0.7f, 0.53375f, 0.4f, 1},
        {3840, 2160, 1, 0, 0, 3840, 2160, 0, 0, 1, 1, 1, 1, 3},
        {2000, 500, 2, 0, 0, 2000, 500, 0, 0, 1, 1, 1, 1, 1},
        // Any other mode fits like 0.
        {2560, 1440, 7, 213, 120, 2133, 1200, 0.083203125f, 0.0833333f, 0.91640625f, 0.9166667f, 0.83320312f,
         0.8333333f, 1},
        {1707, 960, -1, 0, 0, 1707, 960, 0, 0, 1, 1, 1, 1, 1},
    };
    configResetDefaults();
    FORCE_SUPERSAMPLE = 0;
    for (const Case& c : cases) {
        ViewportFit f = fitViewport(c.W, c.H, c.fit);
        SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H) + " FIT_TO_SCREEN " + std::to_string(c.fit));
        EXPECT_EQ(f.x, c.x);
        EXPECT_EQ(f.y, c.y);
        EXPECT_EQ(f.w, c.w);
        EXPECT_EQ(f.h, c.h);
        EXPECT_NEAR(f.offset1x, c.o1x, 1e-6);
        EXPECT_NEAR(f.offset1y, c.o1y, 1e-6);
        EXPECT_NEAR(f.offset2x, c.o2x, 1e-6);
        EXPECT_NEAR(f.offset2y, c.o2y, 1e-6);
        EXPECT_NEAR(f.scaleX, c.sx, 1e-6);
        EXPECT_NEAR(f.scaleY, c.sy, 1e-6);
        // The factor is worked out from the global width, which the fit's result has to be copied
        // into first.
        vpW = f.w;
        EXPECT_EQ(determineSupersample(), c.supersample);
    }
}

TEST(Viewport, SupersampleFactor)
{
    configResetDefaults();
    // A positive force wins whatever the width; zero or less falls back to whole multiples of
    // 1280, at least 1, so 2559 still gives 1 and 2560 gives 2.
    const struct {
        int32_t force, width, factor;
    } cases[] = {
        {3, 1280, 3}, {3, 427, 3}, {0, 1280, 1}, {0, 1281, 1}, {0, 2559, 1}, {0, 2560, 2}, {0, 3840, 3}, {-2, 2560, 2},
    };
    for (const auto& c : cases) {
        FORCE_SUPERSAMPLE = c.force;
        vpW = c.width;
        EXPECT_EQ(determineSupersample(), c.factor) << "FORCE_SUPERSAMPLE " << c.force << ", viewport " << c.width;
    }
}

TEST(Viewport, SmallWindowSizesFallBackTo1280x720)
{
    // The smallest size accepted is 320 x 180, and one bad dimension replaces both: 319 x 720
    // loses its valid height too.
    const struct {
        int32_t x, y, wantX, wantY;
    } cases[] = {
        {0, 0, 1280, 720},      {-5, 900, 1280, 720}, {319, 720, 1280, 720},
        {4000, 179, 1280, 720}, {320, 180, 320, 180}, {1920, 1080, 1920, 1080},
    };
    for (const auto& c : cases) {
        SCREEN_X = c.x;
        SCREEN_Y = c.y;
        renderCheckScreenSize();
        EXPECT_EQ(SCREEN_X, c.wantX) << c.x << " x " << c.y;
        EXPECT_EQ(SCREEN_Y, c.wantY) << c.x << " x " << c.y;
    }
}

namespace {

SDL_DisplayMode mode(int w, int h, int hz, Uint32 format = SDL_PIXELFORMAT_RGB888)
{
    SDL_DisplayMode m = {};
    m.format = format;
    m.w = w;
    m.h = h;
    m.refresh_rate = hz;
    return m;
}

// The entries in stored order, so one comparison covers a list's count, order and contents.
std::string listText(int list)
{
    std::string s;
    for (int i = 0; i < modeK[list]; i++)
        s += (i ? " " : "") + std::to_string(modeX[list][i]) + "x" + std::to_string(modeY[list][i]);
    return s;
}

} // namespace

TEST(Viewport, ModeLists)
{
    PrivateHome home;
    DEBUG_FLAG = 1;
    // The 30 Hz entry repeats a size and the RGB565 one has another pixel format; both are left
    // out, hence the log's indices 0, 2 and 4.
    const SDL_DisplayMode modes[] = {
        mode(1920, 1080, 60), mode(1920, 1080, 30), mode(1366, 768, 60), mode(800, 600, 60, SDL_PIXELFORMAT_RGB565),
        mode(1280, 1024, 75),
    };
    renderBuildModeLists(modes, 5);
    EXPECT_EQ(listText(0), "1920x1080 1366x768 1280x1024") << "display modes, unsorted, once each";
    EXPECT_EQ(listText(1), "427x240 853x480 1280x720 1707x960 2133x1200");
    // 1366 x 768 is cut to 1365 x 768, while 1280 x 1024 becomes 1280 x 720 and merges with the
    // fixed size.
    EXPECT_EQ(listText(2), "427x240 853x480 1280x720 1365x768 1707x960 1920x1080 2133x1200") << "cut to 16:9";
    EXPECT_EQ(listText(3), "427x240 853x480 1280x720 1280x1024 1366x768 1707x960 1920x1080 2133x1200");
    std::string f = std::to_string(SDL_PIXELFORMAT_RGB888);
    EXPECT_EQ(home.log(),
              "DisplayMode: 0 " + f + "\t1920 X 1080\t 60\n" + "DisplayMode: 2 " + f + "\t1366 X 768\t 60\n" +
                  "DisplayMode: 4 " + f + "\t1280 X 1024\t 75\n")
        << "one line per distinct size, with the mode's own index";
}

TEST(Viewport, ModeListsStopAt256)
{
    PrivateHome home;
    std::vector<SDL_DisplayMode> modes;
    // 300 distinct sizes, 44 more than a list holds.
    for (int i = 0; i < 300; i++)
        modes.push_back(mode(1000 + i, 500 + i, 60));
    renderBuildModeLists(modes.data(), (int)modes.size());
    for (int list : {0, 2, 3})
        EXPECT_EQ(modeK[list], MODE_CAPACITY) << "list " << list;
    EXPECT_EQ(modeX[0][255], 1255) << "the first 256 sizes are kept, in order";
    EXPECT_EQ(modeY[0][255], 755);
    // The lists lie side by side: a list that ran over would have overwritten the next one.
    EXPECT_EQ(listText(1), "427x240 853x480 1280x720 1707x960 2133x1200");
    // 427 x 240 would sort first had it been added.
    EXPECT_EQ(modeX[3][0], 1000) << "the fixed sizes find no room in a full list";
    // 1000 x 500 is wider than 16:9, so its width is cut: 500 x 16 / 9 = 888.
    EXPECT_EQ(modeX[2][0], 888);
    EXPECT_EQ(modeY[2][0], 500);
    // Width x 10000 + height is the sort key, and its strict rise also rules out duplicates.
    for (int i = 1; i < modeK[2]; i++)
        ASSERT_LT(modeX[2][i - 1] * 10000 + modeY[2][i - 1], modeX[2][i] * 10000 + modeY[2][i]) << "list 2 entry " << i;
}

TEST(Viewport, SwapPacesTheLoopOnlyWhenReallySetOnA60HzDisplay)
{
    // A failed set, sync off, an unknown rate of 0 or a rate far from 60 leaves the pacing
    // elsewhere; 59 still counts as 60.
    const struct {
        int result, vsync, hz, paces;
    } cases[] = {
        {0, 1, 60, 1}, {0, 1, 59, 1}, {-1, 1, 60, 0}, {0, 0, 60, 0}, {0, 1, 0, 0}, {0, 1, 144, 0}, {0, 1, 30, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(swapPacesFor(c.result, c.vsync, c.hz), c.paces)
            << "set result " << c.result << ", VSYNCH_FLAG " << c.vsync << ", " << c.hz << " Hz";
}

TEST(Viewport, HelpersSetKeepAndRestoreTheViewportAndTheEffectScales)
{
    configResetDefaults();
    glRecorderInstall();
    applyViewport(160, 40, 960, 540);
    EXPECT_EQ(glTraceMismatch(glTrace, {"glViewport(160,40,960,540)"}), "");
    EXPECT_EQ(vpX, 160);
    EXPECT_EQ(vpY, 40);
    EXPECT_EQ(vpW, 960);
    EXPECT_EQ(vpH, 540);

    // The scene target's viewport with the scales made 1, then both back.
    EF_scaleX = 0.75f;
    EF_scaleY = 0.9f;
    FORCE_SUPERSAMPLE = 2;
    glTrace.clear();
    pushViewport();
    // Twice 1280 x 720, from the forced factor and not from the 960-wide viewport.
    EXPECT_EQ(glTraceMismatch(glTrace, {"glViewport(0,0,2560,1440)"}), "");
    EXPECT_EQ(EF_scaleX, 1.0f);
    EXPECT_EQ(EF_scaleY, 1.0f);
    EXPECT_EQ(vpW, 960) << "the window's viewport is kept";
    glTrace.clear();
    popViewport();
    EXPECT_EQ(glTraceMismatch(glTrace, {"glViewport(160,40,960,540)"}), "");
    EXPECT_EQ(EF_scaleX, 0.75f);
    EXPECT_EQ(EF_scaleY, 0.9f);
    // Globals outlive the test, so the defaults are put back for those that run after it.
    FORCE_SUPERSAMPLE = 0;
    EF_scaleX = EF_scaleY = 1.0f;
}
