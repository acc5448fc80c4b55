// Whole files and their little-endian fields read back in tests, apart from the readers under test.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The file's bytes; empty when it cannot be opened.
std::vector<uint8_t> readAll(const std::string& path);

// Reads little-endian fields and remembers when it ran past the end (a short read gives 0).
struct ByteReader {
    const std::vector<uint8_t>& b;
    size_t pos = 0;
    bool shortRead = false;

    uint32_t u32()
    {
        if (pos + 4 > b.size()) {
            shortRead = true;
            pos = b.size();
            return 0;
        }
        uint32_t v =
            uint32_t(b[pos]) | uint32_t(b[pos + 1]) << 8 | uint32_t(b[pos + 2]) << 16 | uint32_t(b[pos + 3]) << 24;
        pos += 4;
        return v;
    }
    int32_t i32() { return int32_t(u32()); }
    float f32()
    {
        uint32_t v = u32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    uint8_t u8()
    {
        if (pos >= b.size()) {
            shortRead = true;
            return 0;
        }
        return b[pos++];
    }
    bool atEnd() const { return pos == b.size() && !shortRead; }
};
