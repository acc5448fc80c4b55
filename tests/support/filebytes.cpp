// Whole files read back in tests.
#include "support/filebytes.h"

#include <cstdio>

// Gathers the file in binary mode, up to 64 KiB at a time, appending only what each fread
// returned, so a short last chunk adds no padding.
std::vector<uint8_t> readAll(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}
