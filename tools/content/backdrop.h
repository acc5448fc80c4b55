// The levels' backdrops: each level's layers of distance in its theme, as the parallax files and pictures hold
// them, and the same scene drawn whole and finer for the gallery's plates.
#pragma once

#include "content/style.h"
#include "content/writers.h"

#include <vector>

// The rectangles every level's picture shares: the sky, three bands of distance, hanging things, mist, small
// motifs and glows.
std::vector<ParallaxRectRecord> backdropRects();

struct Backdrop {
    std::vector<ParallaxElementRecord> elements; // back to front
    Picture picture;
};
// Level 0 (the lessons) to 16; `simple` the lighter set for the low-effect setting (levels 1 to 16).
Backdrop levelBackdrop(int level, bool simple);

// The level's backdrop as it stands behind the girl when the level starts, drawn over the canvas `scale` times
// as fine as the game's picture (3 draws one texel a screen pixel) and shifted `shift` screen units to the left,
// as though the camera had moved on.
void drawBackdropScene(Canvas& c, int level, float scale, float shift);

// A pointed arch from the middle of its sill, `w` wide and `h` high: a window, a door, a vault.
std::vector<Point> archPoints(Point sill, float w, float h);
