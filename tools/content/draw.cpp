// Drawing helpers for the builder's pictures.
#include "content/draw.h"

#include <algorithm>
#include <cstring>

void putTexel(Picture& p, int x, int y, uint32_t rgba)
{
    if (x < 0 || y < 0 || x >= p.width || y >= p.height)
        return;
    // The top byte of the packed colour is stored first: 0x11223344 becomes 11 22 33 44 in memory.
    uint8_t* t = &p.rgba[(size_t(y) * p.width + x) * 4];
    t[0] = uint8_t(rgba >> 24);
    t[1] = uint8_t(rgba >> 16);
    t[2] = uint8_t(rgba >> 8);
    t[3] = uint8_t(rgba);
}

uint32_t getTexel(const Picture& p, int x, int y)
{
    // Reads outside the picture give 0, which a caller cannot tell from a stored texel of four
    // zero bytes.
    if (x < 0 || y < 0 || x >= p.width || y >= p.height)
        return 0;
    const uint8_t* t = &p.rgba[(size_t(y) * p.width + x) * 4];
    return uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | t[3];
}

void fillRect(Picture& p, int x, int y, int w, int h, uint32_t rgba)
{
    // Clips to the picture: x = -2 with w = 5 gives x0 = 0 and x1 = 3, so three columns remain.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, p.width), y1 = std::min(y + h, p.height);
    // Empty or fully outside rectangles must stop here, before their corner is used as an index.
    if (x0 >= x1 || y0 >= y1)
        return;
    // One row of the colour, copied into every row of the rectangle.
    const size_t rowBytes = size_t(x1 - x0) * 4;
    uint8_t* first = &p.rgba[(size_t(y0) * p.width + x0) * 4];
    const uint8_t texel[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    for (size_t i = 0; i < rowBytes; i += 4)
        std::memcpy(first + i, texel, 4);
    for (int j = y0 + 1; j < y1; j++)
        std::memcpy(&p.rgba[(size_t(j) * p.width + x0) * 4], first, rowBytes);
}

void blit(Picture& dst, const Picture& src, int x, int y)
{
    // Replaces texels without blending; putTexel drops whatever hangs over an edge of dst.
    for (int j = 0; j < src.height; j++)
        for (int i = 0; i < src.width; i++)
            putTexel(dst, x + i, y + j, getTexel(src, i, j));
}
