// The covered units of the screen, a bit each, rows of 1280.
#include "render/covermask.h"

#include <cstring>

namespace {

constexpr int32_t MASK_W = 1280, MASK_H = 720;
constexpr int MASK_WORDS = MASK_W / 64;
uint64_t coverMask[MASK_H][MASK_WORDS];

// The rectangle clipped to the screen; false when nothing of it is on the screen.
bool clipToScreen(int64_t* x0, int64_t* y0, int64_t* x1, int64_t* y1)
{
    *x0 = *x0 > 0 ? *x0 : 0, *y0 = *y0 > 0 ? *y0 : 0;
    *x1 = *x1 < MASK_W ? *x1 : MASK_W, *y1 = *y1 < MASK_H ? *y1 : MASK_H;
    return *x0 < *x1 && *y0 < *y1;
}

// The bits of columns x0..x1 - 1 that fall in word k.
uint64_t wordBits(int k, int32_t x0, int32_t x1)
{
    int32_t lo = x0 - 64 * k > 0 ? x0 - 64 * k : 0, hi = x1 - 64 * k < 64 ? x1 - 64 * k : 64;
    if (hi <= lo)
        return 0;
    uint64_t below = hi == 64 ? ~0ull : (1ull << hi) - 1;
    return below & ~((1ull << lo) - 1);
}

// The words a run of columns on the screen falls in and the bits of its first and last; the words between are
// whole. Reckoned once a rectangle: every row of it takes the same.
struct ColumnWords {
    int first, last;
    uint64_t firstBits, lastBits;
};
ColumnWords columnWords(int64_t x0, int64_t x1)
{
    const int first = (int)(x0 >> 6), last = (int)((x1 - 1) >> 6);
    return {first, last, wordBits(first, (int32_t)x0, (int32_t)x1), wordBits(last, (int32_t)x0, (int32_t)x1)};
}

} // namespace

void coverMaskClear() { memset(coverMask, 0, sizeof coverMask); }

void coverMaskAdd(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    if (!clipToScreen(&x0, &y0, &x1, &y1))
        return;
    const ColumnWords w = columnWords(x0, x1);
    for (int64_t y = y0; y < y1; y++) {
        uint64_t* row = coverMask[y];
        row[w.first] |= w.firstBits;
        for (int k = w.first + 1; k < w.last; k++)
            row[k] = ~0ull;
        row[w.last] |= w.lastBits;
    }
}

bool coverMaskHides(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    if (!clipToScreen(&x0, &y0, &x1, &y1))
        return true;
    const ColumnWords w = columnWords(x0, x1);
    for (int64_t y = y0; y < y1; y++) {
        const uint64_t* row = coverMask[y];
        if ((row[w.first] & w.firstBits) != w.firstBits || (row[w.last] & w.lastBits) != w.lastBits)
            return false;
        for (int k = w.first + 1; k < w.last; k++)
            if (row[k] != ~0ull)
                return false;
    }
    return true;
}
