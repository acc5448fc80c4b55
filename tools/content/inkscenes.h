// Figures and scenes the option, extras and lesson pictures share: the page with its ruled border, plates framed
// as engravings, the girl in her red scarf, the far tower on its hill, the study's book and candle, keys.
#pragma once

#include "content/style.h"

// A whole book page at (ox, oy), 1280 x 720: paper, a double ruled border and red fleurons in its corners.
void bookPage(Canvas& canvas, int ox, int oy, uint32_t seed);
// A framed panel as inkPanel draws it, on paper with little grain: for pictures whose panels are many and large
// (every texel of grain costs bytes in the PNG).
void quietPanel(Canvas& canvas, AtlasRect r, uint32_t seed, PanelLook look = {}, float grain = 0.0f);
// A wash of thinned ink over a shape without the paper's grain in it (inkWash's grain costs bytes in every texel
// of a PNG): an even tint, darker where it pooled at its edge.
void flatWash(Canvas& canvas, const std::vector<Point>& shape, uint32_t colour, float opacity);
// The engraved picture's double frame.
void plateFrame(Canvas& canvas, AtlasRect r, uint32_t seed);
// Clips drawing to a rectangle until the matching unclip.
void clipTo(Canvas& canvas, AtlasRect r);
void unclip(Canvas& canvas);

// The girl in silhouette, `h` tall from her feet, her red scarf blowing out behind her.
void drawGirlFigure(Canvas& canvas, Point feet, float h, bool facingRight, uint32_t seed);
// A key lying at an angle (radians): bow, shaft and bit.
void drawKeyFigure(Canvas& canvas, Point centre, float length, float angle, uint32_t colour, uint32_t seed);
// The far tower: a slim dark spire with its one lit window, its foot at `foot`, `h` tall.
void drawTower(Canvas& canvas, Point foot, float h);

// Evening country inside the rectangle: a hatched sky and its moon, far hills with the tower, a near hill.
// `girl` puts her on the near hill looking at the tower.
void towerScene(Canvas& canvas, AtlasRect r, uint32_t seed, bool girl);
// The study: an open book on a desk, a candle burning beside it and a quill laid across.
void studyScene(Canvas& canvas, AtlasRect r, uint32_t seed);
