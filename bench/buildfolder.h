// Where the benchmarks find the demo content: the build folder, which the build writes it into.
#pragma once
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
