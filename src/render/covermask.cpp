// The covered units of the screen, a bit each, rows of 1280; and masks of the same units.
#include "render/covermask.h"

#include <cstring>

namespace {

constexpr int32_t MASK_W = UNIT_MASK_W, MASK_H = UNIT_MASK_H;
constexpr int MASK_WORDS = MASK_W / 64;
UnitMask coverMask;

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

// The first column at or after x whose bit in the row is `set`, or the row's width.
int32_t nextColumn(const uint64_t* row, int32_t x, bool set)
{
    for (int k = x >> 6; k < MASK_WORDS; k++) {
        const uint64_t bits = (set ? row[k] : ~row[k]) & (k == x >> 6 ? ~0ull << (x & 63) : ~0ull);
        if (bits)
            return 64 * k + __builtin_ctzll(bits);
    }
    return MASK_W;
}

// The rectangles that reach the row above and those that reach this one, left to right.
std::vector<size_t> reachingAbove, reachingHere;

} // namespace

void unitMaskClear(UnitMask& mask) { memset(mask.rows, 0, sizeof mask.rows); }

void unitMaskAdd(UnitMask& mask, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    if (!clipToScreen(&x0, &y0, &x1, &y1))
        return;
    const ColumnWords w = columnWords(x0, x1);
    for (int64_t y = y0; y < y1; y++) {
        uint64_t* row = mask.rows[y];
        row[w.first] |= w.firstBits;
        for (int k = w.first + 1; k < w.last; k++)
            row[k] = ~0ull;
        row[w.last] |= w.lastBits;
    }
}

void unitMaskRemove(UnitMask& mask, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    if (!clipToScreen(&x0, &y0, &x1, &y1))
        return;
    const ColumnWords w = columnWords(x0, x1);
    for (int64_t y = y0; y < y1; y++) {
        uint64_t* row = mask.rows[y];
        row[w.first] &= ~w.firstBits;
        for (int k = w.first + 1; k < w.last; k++)
            row[k] = 0;
        row[w.last] &= ~w.lastBits;
    }
}

bool unitMaskAny(const UnitMask& mask)
{
    for (const uint64_t(&row)[MASK_WORDS] : mask.rows)
        for (uint64_t word : row)
            if (word)
                return true;
    return false;
}

void coverMaskClear() { unitMaskClear(coverMask); }

void coverMaskAdd(int64_t x0, int64_t y0, int64_t x1, int64_t y1) { unitMaskAdd(coverMask, x0, y0, x1, y1); }

bool coverMaskHides(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    if (!clipToScreen(&x0, &y0, &x1, &y1))
        return true;
    const ColumnWords w = columnWords(x0, x1);
    for (int64_t y = y0; y < y1; y++) {
        const uint64_t* row = coverMask.rows[y];
        if ((row[w.first] & w.firstBits) != w.firstBits || (row[w.last] & w.lastBits) != w.lastBits)
            return false;
        for (int k = w.first + 1; k < w.last; k++)
            if (row[k] != ~0ull)
                return false;
    }
    return true;
}

void coverMaskOpen(int32_t gap, std::vector<ScreenRect>& out, const UnitMask* within)
{
    out.clear();
    reachingAbove.clear();
    uint64_t open[2][MASK_WORDS]; // this row's units asked for, and the row above's
    for (int32_t y = 0; y < MASK_H; y++) {
        uint64_t* row = open[y & 1];
        for (int k = 0; k < MASK_WORDS; k++)
            row[k] = ~coverMask.rows[y][k] & (within ? within->rows[y][k] : ~0ull);
        // A row as the one above lengthens the rectangles that reach it.
        if (y > 0 && memcmp(row, open[(y - 1) & 1], sizeof open[0]) == 0) {
            for (size_t k : reachingAbove)
                out[k].y1 = y + 1;
            continue;
        }
        reachingHere.clear();
        size_t match = 0;
        for (int32_t x = nextColumn(row, 0, true); x < MASK_W;) {
            int32_t end = nextColumn(row, x, false);
            while (end < MASK_W) {
                const int32_t next = nextColumn(row, end, true);
                if (next >= MASK_W || next - end >= gap)
                    break;
                end = nextColumn(row, next, false);
            }
            while (match < reachingAbove.size() && out[reachingAbove[match]].x0 < x)
                match++;
            if (match < reachingAbove.size() && out[reachingAbove[match]].x0 == x &&
                out[reachingAbove[match]].x1 == end) {
                out[reachingAbove[match]].y1 = y + 1;
                reachingHere.push_back(reachingAbove[match]);
            } else {
                out.push_back({x, y, end, y + 1});
                reachingHere.push_back(out.size() - 1);
            }
            x = end < MASK_W ? nextColumn(row, end, true) : MASK_W;
        }
        reachingAbove.swap(reachingHere);
    }
}
