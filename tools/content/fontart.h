// The bitmap font drawn from a TrueType font.
#pragma once

#include "content/writers.h"

// Renders the printable ASCII characters of the font file in white into an atlas and fills the glyph data:
// codes 32..126 have pictures, glyph 0 is a box (the fallback for codes without a picture), the others none.
// False when SDL2_ttf cannot open the font.
bool buildBitmapFont(const char* ttfPath, int pointSize, Picture& atlas, FontData& font);
