// The frame limiter's pacing with vertical sync off: over 10 seconds of menu passes with a few
// milliseconds of work each, the mean pass must stay within 0.5% of 16.67 ms. The menu reads the demo
// content beside the game (the build writes it).
#include "frontend/screens.h"
#include "game/hooks.h"
#include "game/mainloop.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/limiter.h"
#include "shell/log.h"
#include "world/objects.h"

#include "benchlength.h"
#include "buildfolder.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

static uint64_t (*realMicros)() = nullptr;
static std::chrono::milliseconds work(0);
static int clockCalls = 0;

// The loop reads the clock at the start and at the end of each pass's work; the work is
// stood for by a sleep just before the second reading.
static uint64_t microsWithWork()
{
    if (++clockCalls % 2 == 0)
        std::this_thread::sleep_for(work);
    return realMicros();
}

static void BM_LimiterPace(benchmark::State& state)
{
    static bool started = false;
    if (!started) {
        char home[] = "/tmp/quorvane-limiter-bench-XXXXXX";
        if (!mkdtemp(home) || !folderSetBaseDirectory(benchBuildFolder().c_str())) {
            state.SkipWithError("no folders");
            return;
        }
        setenv("HOME", home, 1);
        setenv("XDG_DATA_HOME", home, 1);
        folderResetCache();
        SDL_Init(SDL_INIT_TIMER);
        connectGameHooks();
        aiInit();
        started = true;
    }
    configResetDefaults();
    FULLSCREEN = 0; // no window: the menu pass has no full-screen page to clear
    VSYNCH_FLAG = 0;
    GAME_STATE = GAME_STATE_MENU;
    // The pacing is measured alone: no video, and the one screen id that updates and draws nothing.
    SHOW_VIDEO_FLAG = 0;
    CURRENT_SCREEN = SCREEN_UNUSED;
    if (!realMicros)
        realMicros = loopMicros;
    loopMicros = microsWithWork;
    work = std::chrono::milliseconds(state.range(0));
    for (auto _ : state) {
        int passes = 0;
        auto start = std::chrono::steady_clock::now();
        auto end = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(benchSeconds(10.0)));
        while (std::chrono::steady_clock::now() < end) {
            mainLoopPass();
            passes++;
        }
        double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        double mean = elapsed / passes;
        state.counters["mean_pass_ms"] = mean;
        state.counters["error_percent"] = (mean - 1000.0 / 60.0) / (1000.0 / 60.0) * 100.0;
    }
    loopMicros = realMicros;
    if (errorRaised)
        state.SkipWithError("the menu failed: is the demo content beside the game? (see the error log)");
}
BENCHMARK(BM_LimiterPace)->Arg(0)->Arg(5)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);
