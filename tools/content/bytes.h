// A little-endian byte buffer the writers fill before writing a file whole.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

struct ByteBuffer {
    std::vector<uint8_t> bytes;

    void u8(uint8_t v) { bytes.push_back(v); }
    // Appends the lowest byte first whatever the host's byte order, so 0x11223344 goes out as 44
    // 33 22 11.
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; i++)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f32(float v)
    {
        // Copies the bit pattern, because a cast to uint32_t would convert the value and lose the
        // fraction.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void raw(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
};

bool writeBuffer(const char* path, const ByteBuffer& buffer);
