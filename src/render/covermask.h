// What the parts of a frame drawn after the parallax cover with opaque texels: one bit a screen unit, which the
// layer pass sets from the nearer layers, the tiles and the HUD, and asks before it draws a block.
#pragma once
#include <cstdint>

// Clears every unit.
void coverMaskClear();
// Marks units x0..x1 - 1 by y0..y1 - 1 covered; what lies off the 1280 x 720 screen is left out.
void coverMaskAdd(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
// Whether nothing of the rectangle would show: it lies off the screen, or every unit of it on the screen is covered.
bool coverMaskHides(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
