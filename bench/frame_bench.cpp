// One drawn frame of the demo's first level in a 1280 x 720 window, on the plain path and through each post-effect
// program at supersample 1, still and with the ripple and the flame live, the swap and the driver's finish
// included. Needs a display: under Xvfb with Mesa's
// software renderer each must stay below 8 ms.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/frame_bench
#include "benchlength.h"
#include "benchwindow.h"
#include "effects/score.h"
#include "game/level.h"
#include "render/display.h"
#include "render/frame.h"
#include "render/frames.h"
#include "render/gldevice.h"
#include "render/posteffects.h"
#include "render/renderer.h"
#include "render/rendertarget.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "world/agent.h"
#include "world/objects.h"
#include "world/registry.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using Finish = void(APIENTRY*)();
Finish glFinishNow = nullptr;
bool ready = false;
std::string failure;

// The game's own start-up of the window and of the modules a level frame draws, then story level 1.
bool openLevel()
{
    if (!benchOpenWindow("frame", &failure))
        return false;
    glslInit();
    fboInit();
    initMap();
    initObjects();
    aiInit();
    inputInit();
    glslMakeScreen();
    if (GAME_STATE == GAME_STATE_QUIT || !glslProgramLinked[0] || !glslProgramLinked[1]) {
        failure = "the start-up failed; is the demo content built at " + benchBuildFolder() + "?";
        return false;
    }
    GAME_STATE = GAME_STATE_PLAY;
    CURRENT_LEVEL = 1;
    cellClear();
    startLevel(1, 1);
    glFinishNow = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    return girlAI != nullptr && glFinishNow != nullptr;
}

// The effects a frame shows: none beyond the parked ring, or the ripple and the power flame live (held part-way
// through, as in the step after she lands a drop attack with her power burning).
enum Effects { STILL, LIVE };

void holdEffects(Effects effects)
{
    EF_ripple_timer = effects == LIVE ? 0.4f : 1.0f;
    EF_flame_timer = effects == LIVE ? 1.0f : 0.0f;
    EF_flame_timer_accl = effects == LIVE ? -0.05f : 0.0f;
    GIRL_POWER = effects == LIVE ? 2400 : 0; // the flame burns while the meter is full
}

bool liveAsAsked(Effects effects)
{
    const int32_t live = glslActiveEffects();
    return effects == LIVE ? (live & (FX_RIPPLE | FX_FLAME)) == (FX_RIPPLE | FX_FLAME) : (live & ~FX_RING) == 0;
}

void drawFrames(benchmark::State& state, int32_t shaderFlag, Effects effects = STILL)
{
    if (!ready && failure.empty())
        ready = openLevel();
    if (!ready) {
        state.SkipWithError(failure.c_str());
        return;
    }
    SHADER_FLAG = shaderFlag;
    if (renderTakesShaderPath() != (shaderFlag != 0)) {
        state.SkipWithError("the frame did not take the path asked for");
        return;
    }
    holdEffects(effects);
    render(); // the first frame of a path may rebuild its targets
    renderSwapBuffers();
    const bool heldBefore = liveAsAsked(effects);
    for (auto _ : state) {
        render();
        renderSwapBuffers();
        glFinishNow();
    }
    state.counters["supersample"] = determineSupersample();
    state.counters["effects"] = glslActiveEffects();
    if (!heldBefore || !liveAsAsked(effects))
        state.SkipWithError(effects == LIVE ? "the ripple and the flame were not live" : "an effect was live");
    holdEffects(STILL);
}

} // namespace

static void BM_FramePlainPath(benchmark::State& state) { drawFrames(state, 0); }
static void BM_FrameProgram1(benchmark::State& state) { drawFrames(state, 1); }
static void BM_FrameProgram2(benchmark::State& state) { drawFrames(state, 2); }
BENCHMARK(BM_FramePlainPath)->Unit(benchmark::kMillisecond)->Apply(benchMinTime<2000>);
BENCHMARK(BM_FrameProgram1)->Unit(benchmark::kMillisecond)->Apply(benchMinTime<2000>);
BENCHMARK(BM_FrameProgram2)->Unit(benchmark::kMillisecond)->Apply(benchMinTime<2000>);
static void BM_FrameProgram1Live(benchmark::State& state) { drawFrames(state, 1, LIVE); }
static void BM_FrameProgram2Live(benchmark::State& state) { drawFrames(state, 2, LIVE); }
BENCHMARK(BM_FrameProgram1Live)->Unit(benchmark::kMillisecond)->Apply(benchMinTime<2000>);
BENCHMARK(BM_FrameProgram2Live)->Unit(benchmark::kMillisecond)->Apply(benchMinTime<2000>);
