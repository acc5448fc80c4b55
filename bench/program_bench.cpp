// The game program's own start, from exec to its first picture and to the main menu's first input step: the
// real binary of the build folder on the demo content, a fresh per-user folder each run (a first start: the
// settings, save files and checkpoints are written), the sound on SDL's dummy driver. QUORVANE_STARTUP_TIMES makes
// it print the monotonic clock at both points and quit at the second. The loading pictures' fixed waits (3 s,
// then 0.5 s in and 0.5 s out) are counted apart: "menu_work_ms" is the time to the menu less those 4 s.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/program_bench --benchmark_repetitions=3
#include "benchlength.h"
#include "buildfolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double FIXED_WAITS_MS = 3000.0 + 500.0 + 500.0;

uint64_t monotonicNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

struct StartTimes {
    uint64_t exec = 0, firstPicture = 0, menuInput = 0;
    int status = -1;
};

// One start of the game with its clock asked for; the times stay 0 where the game printed nothing.
StartTimes runGameOnce(const std::string& game)
{
    StartTimes times;
    int out[2];
    if (pipe(out) != 0)
        return times;
    char home[] = "/tmp/quorvane-bench-program-XXXXXX";
    if (!mkdtemp(home))
        return times;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(out[0]);
        setenv("HOME", home, 1);
        setenv("XDG_DATA_HOME", home, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("QUORVANE_STARTUP_TIMES", "1", 1);
        char line[64];
        int n = snprintf(line, sizeof line, "exec %llu\n", (unsigned long long)monotonicNs());
        if (write(1, line, (size_t)n) != n)
            _exit(126);
        execl(game.c_str(), game.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, (size_t)n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    times.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string l = text.substr(at, end - at);
        unsigned long long v = 0;
        char key[32] = {};
        if (sscanf(l.c_str(), "%31s %llu", key, &v) == 2) {
            if (!strcmp(key, "exec"))
                times.exec = v;
            else if (!strcmp(key, "first-picture"))
                times.firstPicture = v;
            else if (!strcmp(key, "menu-input"))
                times.menuInput = v;
        }
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    std::string rm = std::string("rm -rf '") + home + "'";
    if (system(rm.c_str()) != 0)
        times.status = -1;
    return times;
}

} // namespace

static void BM_GameStartFromExec(benchmark::State& state)
{
    const std::string game = benchBuildFolder() + "quorvane";
    if (access(game.c_str(), X_OK) != 0) {
        state.SkipWithError(("no game program at " + game).c_str());
        return;
    }
    double firstPictureMs = 0, menuMs = 0;
    for (auto _ : state) {
        StartTimes t = runGameOnce(game);
        // The premise: the game started, showed a picture, reached the menu and quit there by itself.
        if (t.status != 0 || !t.exec || !t.firstPicture || !t.menuInput || t.firstPicture < t.exec ||
            t.menuInput < t.firstPicture) {
            state.SkipWithError(("the game did not reach its menu (exit status " + std::to_string(t.status) +
                                 "); is DISPLAY set?")
                                    .c_str());
            return;
        }
        firstPictureMs = double(t.firstPicture - t.exec) / 1e6;
        menuMs = double(t.menuInput - t.exec) / 1e6;
        state.SetIterationTime(double(t.menuInput - t.exec) / 1e9);
    }
    state.counters["first_picture_ms"] = firstPictureMs;
    state.counters["menu_ms"] = menuMs;
    state.counters["menu_work_ms"] = menuMs - FIXED_WAITS_MS;
}
BENCHMARK(BM_GameStartFromExec)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
