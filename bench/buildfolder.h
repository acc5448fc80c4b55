// Where the benchmarks find the demo content: the build folder, which the build writes it into.
#pragma once
#include <cstdlib>
#include <string>
#include <unistd.h>

// The parent of this program's folder (build/bench/..), with a trailing '/'.
inline std::string benchBuildFolder()
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "./";
    std::string p(self, (size_t)n);
    p = p.substr(0, p.rfind('/'));
    return p.substr(0, p.rfind('/') + 1);
}

// A new empty per-user folder, /tmp/quorvane-bench-<tag>-XXXXXX, made the current HOME; false when none could be
// made.
inline bool benchFreshHome(const char* tag)
{
    std::string home = std::string("/tmp/quorvane-bench-") + tag + "-XXXXXX";
    if (!mkdtemp(home.data()))
        return false;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    return true;
}
