// A rectangle of an atlas picture, in texels of the picture as stored (before any shrinking to the texture size).
#pragma once

#include <cstdint>

struct AtlasRect {
    int32_t x, y, w, h;
};

constexpr bool operator==(const AtlasRect& a, const AtlasRect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
