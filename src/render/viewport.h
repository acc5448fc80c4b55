// The viewport of the virtual screen in the window, its fractions and scales, and the supersample factor.
#pragma once
#include <cstdint>

// A rectangle of the virtual screen, units x0..x1 - 1 by y0..y1 - 1.
struct ScreenRect {
    int32_t x0, y0, x1, y1;
};

// The viewport in window texels, GL convention (origin at the lower left).
extern int32_t vpX, vpY, vpW, vpH;
// The viewport's left, lower, right and upper edges as fractions of the window.
extern float OverlayOffset1x, OverlayOffset1y, OverlayOffset2x, OverlayOffset2y;
// The viewport's width and height as fractions of the window's.
extern float EF_scaleX, EF_scaleY;

// Sets the GL viewport and keeps it in vpX .. vpH.
void applyViewport(int32_t x, int32_t y, int32_t w, int32_t h);
// Set while the level is drawn shifted by part of a unit (the title card's slide): its pixel centres can then
// fall on texel edges, where a cut quad or a draw without the blend could pick another texel.
extern bool viewportShiftedByPart;
// Whether a unit of the virtual screen is a whole number of the viewport's pixels, the same each way, and
// nothing is shifted by part of one: then quads cut at whole units sample the texels the uncut quad gives
// every pixel.
bool viewportWholeScale();
// The viewport of the scene target, with the effect scales set aside and both made 1; popViewport undoes both.
void pushViewport();
void popViewport();
// The scene target's whole-number multiple of 1280 x 720: FORCE_SUPERSAMPLE when set, else as many as the
// viewport's width holds, at most what the driver's largest texture allows.
int32_t determineSupersample();
