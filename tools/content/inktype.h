// Type set by its ink rather than its lines, for the strips and signs whose rectangles are shorter than a line of
// type is tall (banners, meter signs, small labels): the text is measured and placed by where its ink lies, and
// recorded on the canvas like any other text.
#pragma once

#include "content/typeset.h"

// Sets the text so that its ink (not its line box) fits the box, at the largest size up to style.size (down to
// style.minSize), centred in the box as style.align says and always in the middle vertically; records it.
TextSet setTextByInk(Canvas& canvas, AtlasRect box, const std::string& text, int language, const TextStyle& style);

// White figures on a transparent ground, for digit cells that the game tints as it draws them: `text` set by its
// ink into the box at the largest size that fits, thickened by `weight` texels of outline.
void whiteFigures(Canvas& canvas, AtlasRect box, const char* text, Face face, float weight,
                  uint32_t colour = 0xffffffffu);

// Figures 5 texels tall drawn texel by texel (4 wide, the 1 two), so that they stay crisp at the three to six
// times the game draws them; '#' is ink.
extern const char* const PIXEL_DIGITS[10][5];
void pixelGlyph(Canvas& canvas, int x, int y, const char* const rows[5], uint32_t colour);
