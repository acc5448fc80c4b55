// The bitmap font drawn from one of the builder's faces.
#pragma once

#include "content/typeset.h"
#include "content/writers.h"

// Sets the printable ASCII characters of the face at `size` texels in white, a little emboldened, into an atlas and fills the glyph
// data: codes 32..126 have pictures as wide as their advance (and any ink past it), glyph 0 is a box (the
// fallback for codes without a picture), the others none. The advance table holds each pair's kerned distance.
void buildBitmapFont(Face face, float size, Picture& atlas, FontData& font);
