// The processor time a drawn frame costs the whole process (every rasterising thread of the GL driver
// included) at 1280 x 720 with the default settings: a frame of the first story level with the girl running
// through it, and a frame of the main menu; each timed from before the drawing to after the driver's finish.
// Each first checks that it draws what its name says. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/framecpu_bench
#include "benchcpu.h"
#include "benchlength.h"
#include "benchlevel.h"

#include "effects/hudlists.h"
#include "frontend/frontstate.h"
#include "frontend/mainmenu.h"
#include "frontend/pagecache.h"
#include "frontend/resources.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "render/frame.h"
#include "render/gldevice.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "world/agent.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

bool started = false;
std::string failure;

int noVideo(int) { return -1; }

bool start()
{
    if (started || !failure.empty())
        return started;
    if (!benchStartFirstLevel("framecpu")) {
        failure = "no display, or the demo content is missing (build it first)";
        return false;
    }
    // The screens, without the intro video, so that the main menu shows.
    screenCalls.videoStart = noVideo;
    initScreens();
    screenCalls = SCREEN_CALLS_OF_THE_GAME;
    SHOW_VIDEO_FLAG = 0;
    GAME_STATE = GAME_STATE_PLAY;
    started = GAME_STATE != GAME_STATE_QUIT;
    if (!started)
        failure = "the screens did not load";
    return started;
}

// Times frames drawn by draw(), between which step() runs untimed; the process's processor time per frame.
template <typename Step, typename Draw>
void timeFrames(benchmark::State& state, Step step, Draw draw)
{
    double cpu = 0.0;
    int frames = 0;
    for (auto _ : state) {
        step(frames);
        GLDevice.glFinish();
        double before = processCpuMs();
        draw();
        renderSwapBuffers();
        GLDevice.glFinish();
        cpu += processCpuMs() - before;
        frames++;
    }
    state.counters["cpu_frame_ms"] = cpu / frames;
    benchLabelThreads(state);
}

// The switches of the savings that leave out of a level frame work whose pixels would not change, by name: a
// switch at 1 turns its saving off.
struct LevelSaving {
    const char* name;
    int32_t* drawn;
};
const LevelSaving LEVEL_SAVINGS[] = {
    {"PARALLAX_HIDDEN_DRAWN", &PARALLAX_HIDDEN_DRAWN},
    {"PARALLAX_SOLID_BLENDED", &PARALLAX_SOLID_BLENDED},
    {"TILE_OPAQUE_BLENDED", &TILE_OPAQUE_BLENDED},
    {"PAPER_OWN_PASS", &PAPER_OWN_PASS},
    {"POST_QUAD_BLENDED", &POST_QUAD_BLENDED},
    {"GRADE_ALWAYS_READ", &GRADE_ALWAYS_READ},
    {"TARGET_CLEARED_FIRST", &TARGET_CLEARED_FIRST},
    {"HUD_COVERED_DRAWN", &HUD_COVERED_DRAWN},
    {"POST_EFFECTS_EVERYWHERE", &POST_EFFECTS_EVERYWHERE},
    {"PARALLAX_BACKDROP_DRAWN", &PARALLAX_BACKDROP_DRAWN},
    {"TILE_RUNS_SPLIT", &TILE_RUNS_SPLIT},
    {"PARALLAX_OFF_UNITS_WHOLE", &PARALLAX_OFF_UNITS_WHOLE},
    {"FILM_READ_TWICE", &FILM_READ_TWICE},
    {"TILE_PICTURES_DRAWN", &TILE_PICTURES_DRAWN},
    {"PARALLAX_SLOW_DRAWN", &PARALLAX_SLOW_DRAWN},
    {"GRADE_BRANCHED", &GRADE_BRANCHED},
    {"PAPER_TIES_DRAWN", &PAPER_TIES_DRAWN},
    {"PARALLAX_SLIDES_WHOLE", &PARALLAX_SLIDES_WHOLE},
    {"PARALLAX_PARTS_COPIED", &PARALLAX_PARTS_COPIED},
    {"HUD_PANELS_DRAWN", &HUD_PANELS_DRAWN},
    {"PARALLAX_SLOW_COVERED_DRAWN", &PARALLAX_SLOW_COVERED_DRAWN},
    {"PAPER_KEPT_PLACED", &PAPER_KEPT_PLACED},
};
constexpr int LEVEL_SAVING_COUNT = (int)(sizeof LEVEL_SAVINGS / sizeof LEVEL_SAVINGS[0]);

// Frames of play on story level 1 with the settings at their defaults, after `drawn` has set the savings'
// switches from the benchmark's argument; every saving is on again afterwards.
void levelFrames(benchmark::State& state, void (*drawn)(int64_t arg))
{
    if (!start()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    GAME_STATE = GAME_STATE_PLAY;
    CURRENT_LEVEL = 1;
    startLevel(1, 1);
    if (GAME_STATE != GAME_STATE_PLAY || !girlAI || TILEMAP_X <= 0 || !renderTakesShaderPath() || SHADER_FLAG != 2 ||
        PARALLAX_FLAG != 1 || DRAW_PAPER_TEXTURE != 1) {
        state.SkipWithError("not a frame of level 1 in play with the default settings");
        return;
    }
    drawn(state.range(0));
    timeFrames(
        state, [](int frame) { benchStepPlay(frame); }, [] { render(); });
    for (const LevelSaving& s : LEVEL_SAVINGS)
        *s.drawn = 0;
    if (GAME_STATE != GAME_STATE_PLAY)
        state.SkipWithError("the level left play");
}

} // namespace

// A frame of play on story level 1 with the settings at their defaults (full parallax layers, the film program,
// the paper). The argument 1 draws the frame whole, without leaving out the work whose pixels would not
// change: the drawing the lighter frame is measured against, under the same load.
static void BM_LevelFrameCpu(benchmark::State& state)
{
    levelFrames(state, [](int64_t whole) {
        for (const LevelSaving& s : LEVEL_SAVINGS)
            *s.drawn = (int32_t)whole;
    });
}
BENCHMARK(BM_LevelFrameCpu)->Arg(0)->Arg(1)->Apply(benchIterations<1200>)->Unit(benchmark::kMillisecond);

// The same frames with one saving off, the one the argument numbers (the label names its switch), and every
// other on: what each saving is worth against BM_LevelFrameCpu/0, under the load of the same run.
static void BM_LevelFrameCpuOneSavingOff(benchmark::State& state)
{
    if (state.range(0) < 0 || state.range(0) >= LEVEL_SAVING_COUNT) {
        state.SkipWithError("no such saving");
        return;
    }
    levelFrames(state, [](int64_t k) { *LEVEL_SAVINGS[k].drawn = 1; });
    benchLabelThreads(state, LEVEL_SAVINGS[state.range(0)].name);
}
BENCHMARK(BM_LevelFrameCpuOneSavingOff)
    ->DenseRange(0, LEVEL_SAVING_COUNT - 1)
    ->Apply(benchIterations<1200>)
    ->Unit(benchmark::kMillisecond);

// A frame of the main menu, as a menu pass draws it. The argument 1 draws its page blended and in place every
// frame, as the frame the lighter one is measured against.
static void BM_MainMenuFrameCpu(benchmark::State& state)
{
    if (!start()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    GAME_STATE = GAME_STATE_MENU;
    CURRENT_SCREEN = SCREEN_MAIN;
    MAIN_INDEX = MAIN_PLAY;
    SHOW_VIDEO_FLAG = 0;
    if (!mainPageOpaque[MAIN_PLAY]) {
        state.SkipWithError("the main menu's page is not known to be opaque");
        return;
    }
    const int32_t whole = (int32_t)state.range(0);
    MENU_PAGE_BLENDED = MENU_PAGE_REDRAWN = whole;
    pageCacheForget();
    timeFrames(
        state, [](int) {}, [] { renderScreens(); });
    MENU_PAGE_BLENDED = MENU_PAGE_REDRAWN = 0;
    if (GAME_STATE != GAME_STATE_MENU || CURRENT_SCREEN != SCREEN_MAIN || SHOW_VIDEO_FLAG)
        state.SkipWithError("the frames were not the main menu's");
    else if (pageCacheHolds() == (whole != 0))
        state.SkipWithError(whole ? "the whole frame copied its page" : "the lighter frame drew its page in place");
    GAME_STATE = GAME_STATE_PLAY;
}
BENCHMARK(BM_MainMenuFrameCpu)->Arg(0)->Arg(1)->Apply(benchIterations<1200>)->Unit(benchmark::kMillisecond);
