// A frame of play at 1280 x 720 on the first demo level, the girl running right with the camera following: the
// frame (every layer, the swap and the wait until it is drawn) must stay below 8 ms on Mesa's software
// renderer, on the plain path and through either post-effect program, with the full parallax layers and with
// their simple set. Needs a display (xvfb-run -a -s "-screen 0 1280x720x24" build/bench/playframe_bench).
//
// Wall time moves with the machine's load, so each frame also reports the processor time of the whole process
// (every thread of the driver included), which does not. Run with one rasterising thread on one core,
//   LP_NUM_THREADS=1 taskset -c 3 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/playframe_bench
// the wall time is the whole work done one thing after another: a frame under 8 ms there is under 8 ms with
// more threads too.
#include "game/level.h"
#include "game/step.h"
#include "render/camera.h"
#include "render/display.h"
#include "render/frame.h"
#include "render/renderer.h"
#include "render/tilemap.h"
#include "render/viewport.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/inputstate.h"
#include "world/agent.h"
#include "world/objects.h"

#include "benchcpu.h"
#include "benchlength.h"
#include "benchlevel.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The game's renderer and world up to the first story level, in a window of 1280 x 720 without vertical sync.
bool startFirstLevel() { return benchStartFirstLevel("frame"); }

} // namespace

// The arguments are PARALLAX_FLAG (1 the full parallax layers, the default setting; 0 their simple set) and
// SHADER_FLAG (0 the plain path; 1 and 2 the post-effect programs, 2 the default setting), at supersample 1.
static void BM_LevelFrame(benchmark::State& state)
{
    static bool started = startFirstLevel();
    if (!started) {
        state.SkipWithError("no display, or the demo content is missing (build it first)");
        return;
    }
    PARALLAX_FLAG = (int32_t)state.range(0);
    SHADER_FLAG = (int32_t)state.range(1);
    startLevel(1, 1);
    double load[1] = {0.0};
    getloadavg(load, 1);
    double total = 0.0, worst = 0.0, cpu = 0.0;
    int frames = 0;
    for (auto _ : state) {
        benchStepPlay(frames);
        auto start = std::chrono::steady_clock::now();
        double cpuStart = processCpuMs();
        render();
        renderSwapBuffers();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        cpu += processCpuMs() - cpuStart;
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        worst = ms > worst ? ms : worst;
        frames++;
    }
    state.counters["mean_frame_ms"] = total / frames;
    state.counters["worst_frame_ms"] = worst;
    state.counters["cpu_frame_ms"] = cpu / frames;
    state.counters["load_avg"] = load[0];
    state.counters["supersample"] = determineSupersample();
    benchLabelThreads(state);
    state.counters["camera_x"] = cameraPosition[0];
}
BENCHMARK(BM_LevelFrame)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({0, 2})
    ->UseManualTime()
    ->Apply(benchIterations<1200>)
    ->Unit(benchmark::kMillisecond);
