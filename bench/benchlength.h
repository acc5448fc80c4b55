// How long a benchmark runs: its own length, or the shorter one asked for on the command line with
// --benchmark_min_time, which a benchmark's own MinTime or Iterations would otherwise outweigh. CI runs every
// benchmark briefly this way, so one that crashes fails it.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

// The seconds of --benchmark_min_time on this program's command line, or 0 when it is not there. The flags are
// read from /proc before main, where the benchmarks are registered; once, for every benchmark of the program.
inline double benchMinTimeAsked()
{
    static const double asked = [] {
        std::ifstream f("/proc/self/cmdline", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const std::string flag = "--benchmark_min_time=";
        for (size_t at = 0; at < all.size(); at += strlen(all.c_str() + at) + 1) {
            const char* arg = all.c_str() + at;
            if (strncmp(arg, flag.c_str(), flag.size()) == 0)
                return atof(arg + flag.size());
        }
        return 0.0;
    }();
    return asked;
}

// For Apply: the benchmark's own minimum time in milliseconds, unless a shorter run is asked for.
template <int Milliseconds>
void benchMinTime(benchmark::internal::Benchmark* b)
{
    double own = Milliseconds / 1000.0, asked = benchMinTimeAsked();
    b->MinTime(asked > 0.0 && asked < own ? asked : own);
}

// For Apply: the benchmark's own count of iterations, unless a shorter run is asked for: then as many as fill
// that time.
template <int Count>
void benchIterations(benchmark::internal::Benchmark* b)
{
    double asked = benchMinTimeAsked();
    if (asked > 0.0)
        b->MinTime(asked);
    else
        b->Iterations(Count);
}

// A measurement's own length in seconds inside one iteration, unless a shorter run is asked for.
inline double benchSeconds(double seconds)
{
    double asked = benchMinTimeAsked();
    return asked > 0.0 && asked < seconds ? asked : seconds;
}
