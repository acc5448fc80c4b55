// One movie frame through the player: BnkPlay reads and decodes the next 1280 x 720 picture and uploads its
// planes, BnkDraw converts it to RGB over the virtual screen, and glFinish waits until the GL has drawn it; and
// the reading and the conversion alone. Pictures full of moving detail (the decoding load of film) and the
// demo's flat page turns. Needs a display (run under xvfb-run for Mesa's software renderer).
#include "audio/video.h"
#include "content/writers.h"
#include "render/display.h"
#include "render/gldevice.h"
#include "render/renderer.h"
#include "shell/config.h"
#include "shell/folders.h"

#include "benchcpu.h"

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

uint64_t benchClock = 0;
uint64_t benchCounter() { return benchClock; }
uint64_t benchFrequency() { return 1000000; }

bool windowOpen()
{
    static bool open = [] {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return false;
        FULLSCREEN = 0;
        VSYNCH_FLAG = 0;
        SCREEN_X = 1280;
        SCREEN_Y = 720;
        if (!renderOpenWindow())
            return false;
        renderSetFixedState();
        return BnkInit() == 1;
    }();
    return open;
}

// A cut-scene of 60 frames at 30 per second in its own content folder.
bool writeMovie(bool busy)
{
    std::string dir = "/tmp/quorvane-video-bench-" + std::to_string(getpid()) + (busy ? "-busy/" : "-flat/");
    if (!makeDirectories(dir + "Content/Videos") || !folderSetBaseDirectory(dir.c_str()))
        return false;
    VideoSpec spec;
    spec.frames = 60;
    spec.busy = busy;
    spec.quality = busy ? 40 : 0;
    return writeVideoFile((dir + "Content/Videos/cs_1.ogv").c_str(), spec);
}

// What one iteration does: the whole frame, or one part of it.
enum Part { WHOLE_FRAME, READ_ONLY, DRAW_ONLY };

void run(benchmark::State& state, bool busy, Part part)
{
    if (!windowOpen()) {
        state.SkipWithError("no GL window (run under xvfb-run)");
        return;
    }
    if (!writeMovie(busy)) {
        state.SkipWithError("cannot write the movie");
        return;
    }
    using Finish = void(APIENTRY*)();
    Finish glFinish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    videoClockCounter = benchCounter;
    videoClockFrequency = benchFrequency;
    // Each BnkPlay finds the clock one frame period on: one packet decoded, copied and uploaded.
    auto start = [] {
        benchClock = 0;
        BnkStart(1);
        BnkPlay();
    };
    start();
    double cpuStart = processCpuMs();
    for (auto _ : state) {
        if (part == READ_ONLY) {
            tf_readvideo(&theora, YUVData, 1);
        } else if (part == DRAW_ONLY) {
            BnkDraw(1.0f);
            glFinish();
            continue;
        } else {
            benchClock += 1000000 / 30 + 1;
            BnkPlay();
            BnkDraw(1.0f);
            glFinish();
        }
        if (tf_eos(&theora) || currentFrame >= 58) {
            state.PauseTiming();
            BnkStop();
            start();
            state.ResumeTiming();
        }
    }
    state.counters["cpu_frame_ms"] = (processCpuMs() - cpuStart) / (double)state.iterations();
    benchLabelThreads(state);
    BnkStop();
}

void BM_MovieFrameBusy(benchmark::State& state) { run(state, true, WHOLE_FRAME); }
void BM_MovieFrameFlat(benchmark::State& state) { run(state, false, WHOLE_FRAME); }
void BM_MovieReadBusy(benchmark::State& state) { run(state, true, READ_ONLY); }
void BM_MovieReadFlat(benchmark::State& state) { run(state, false, READ_ONLY); }
void BM_MovieConvertDraw(benchmark::State& state) { run(state, false, DRAW_ONLY); }

} // namespace

// Wall time: Mesa may draw on threads of its own.
BENCHMARK(BM_MovieFrameBusy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MovieFrameFlat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MovieReadBusy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MovieReadFlat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MovieConvertDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
