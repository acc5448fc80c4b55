// What the parts of a frame drawn after the parallax cover with opaque texels: one bit a screen unit, which the
// layer pass sets from the nearer layers, the tiles and the HUD, and asks before it draws a block; and masks of
// the same units of its own, as a kept target's units that no longer hold what it keeps.
#pragma once
#include <cstdint>
#include <vector>

#include "render/viewport.h"

constexpr int32_t UNIT_MASK_W = 1280, UNIT_MASK_H = 720;

// A bit a unit of the 1280 x 720 screen, rows of 64-unit words.
struct UnitMask {
    uint64_t rows[UNIT_MASK_H][UNIT_MASK_W / 64];
};

// Clears every unit of the mask.
void unitMaskClear(UnitMask& mask);
// Sets or clears units x0..x1 - 1 by y0..y1 - 1; what lies off the screen is left out.
void unitMaskAdd(UnitMask& mask, int64_t x0, int64_t y0, int64_t x1, int64_t y1);
void unitMaskRemove(UnitMask& mask, int64_t x0, int64_t y0, int64_t x1, int64_t y1);
// Whether any unit of the mask is set.
bool unitMaskAny(const UnitMask& mask);

// Clears every unit.
void coverMaskClear();
// Marks units x0..x1 - 1 by y0..y1 - 1 covered; what lies off the 1280 x 720 screen is left out.
void coverMaskAdd(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
// Whether nothing of the rectangle would show: it lies off the screen, or every unit of it on the screen is covered.
bool coverMaskHides(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
// Rectangles, none overlapping, that together hold every unit left uncovered, of those set in `within` where it
// is given, into `out`: within a row its runs of such units, two less than `gap` apart taken as one with the
// units between, and a run right under one of the same columns lengthening it.
void coverMaskOpen(int32_t gap, std::vector<ScreenRect>& out, const UnitMask* within = nullptr);
