// What the drawing benchmarks report beside the wall time: the processor time of the whole process, and the
// rasterising threads the GL driver was given.
#pragma once
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

// User and system time of every thread of the process so far: the driver's rasterising threads included, and
// hardly moved by the machine's load.
inline double processCpuMs()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (double)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
        (double)(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

// The run's label: what it leaves out, when it is told, then LP_NUM_THREADS as set, or "default".
inline void benchLabelThreads(benchmark::State& state, const char* what = nullptr)
{
    const char* threads = getenv("LP_NUM_THREADS");
    state.SetLabel(std::string(what ? what : "") + (what ? " " : "") +
                   "LP_NUM_THREADS=" + (threads ? threads : "default"));
}
