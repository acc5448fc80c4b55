// The sprite frames' part of the start-up: initObjects on the demo content in a 1280 x 720 window, the atlas
// decoded and uploaded, the table read and its lists compiled, the driver's finish included. It runs before the
// first loading picture, so it bounds how soon that picture can show.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/startup_bench
#include "benchlength.h"
#include "benchwindow.h"
#include "render/frames.h"
#include "render/gldevice.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The frames the table holds, over every kind and action.
int32_t framesHeld()
{
    int32_t n = 0;
    for (int t = 0; t < FR_MAX_TYPES; t++)
        for (int a = 0; a < AN_ACTION_MAX; a++)
            n += frameCount(t, a);
    return n;
}

} // namespace

static void BM_FrameTableStartUp(benchmark::State& state)
{
    std::string failure;
    if (!benchOpenWindow("startup", &failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    for (auto _ : state) {
        initObjects();
        GLDevice.glFinish();
        state.PauseTiming();
        const int32_t held = framesHeld();
        const bool drawable = frameGL != 0 && frameListAt(AI_GIRL, AN_IDLE, 0, 0) != 0;
        cleanupObjects();
        state.ResumeTiming();
        if (held < 1000 || !drawable) {
            state.SkipWithError(("the demo frame table did not load: " + std::to_string(held) + " frames").c_str());
            return;
        }
        state.counters["frames"] = held;
    }
}
BENCHMARK(BM_FrameTableStartUp)->Unit(benchmark::kMillisecond)->Apply(benchMinTime<3000>);
