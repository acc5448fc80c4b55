// One drawn frame of the main menu in a 1280 x 720 window, as a menu pass draws it (the page, the labels, the
// pulsing item and the version text), the swap and the driver's finish included; and one frame of each extras
// page with the cursor in the page (the badge grid draws 154 cells). Needs a display: under Xvfb with Mesa's
// software renderer the main menu must stay below 4 ms.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/menu_bench
#include "benchlength.h"
#include "benchwindow.h"
#include "effects/hudlists.h"
#include "frontend/extrasstate.h"
#include "frontend/mainmenu.h"
#include "frontend/resources.h"
#include "frontend/screens.h"
#include "render/display.h"
#include "render/gldevice.h"
#include "render/renderer.h"
#include "render/text.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

bool ready = false;
std::string failure;

int noVideo(int) { return -1; }

// The window, the fonts and the screens' pictures and lists; the intro is left out, so the menu is shown.
bool openMenu()
{
    if (!benchOpenWindow("menu", &failure))
        return false;
    initText();
    screenCalls.videoStart = noVideo;
    initScreens();
    initHud(); // the badge atlas of the extras
    screenCalls = SCREEN_CALLS_OF_THE_GAME;
    SHOW_VIDEO_FLAG = 0;
    CURRENT_SCREEN = SCREEN_MAIN;
    MAIN_INDEX = MAIN_PLAY;
    if (GAME_STATE == GAME_STATE_QUIT) {
        failure = "the start-up failed; is the demo content built at " + benchBuildFolder() + "?";
        return false;
    }
    return true;
}

} // namespace

// The frames of the current screen, one drawn first outside the timing; false when the menu could not open.
static bool drawFrames(benchmark::State& state, void (*setUp)())
{
    if (!ready && failure.empty())
        ready = openMenu();
    if (!ready) {
        state.SkipWithError(failure.c_str());
        return false;
    }
    setUp();
    renderScreens();
    renderSwapBuffers();
    for (auto _ : state) {
        renderScreens();
        renderSwapBuffers();
        GLDevice.glFinish();
    }
    return true;
}

static void BM_MainMenuFrame(benchmark::State& state)
{
    drawFrames(state, [] { CURRENT_SCREEN = SCREEN_MAIN; });
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->Apply(benchMinTime<2000>);

static int32_t extrasTab = 0;
static void BM_ExtrasFrame(benchmark::State& state)
{
    extrasTab = (int32_t)state.range(0);
    drawFrames(state, [] {
        CURRENT_SCREEN = SCREEN_EXTRAS;
        EXTRA_INDEX = extrasTab;
        EXTRA_IN_TOOLBAR = 0;
    });
}
BENCHMARK(BM_ExtrasFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Apply(benchMinTime<1000>);
