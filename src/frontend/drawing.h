// The menus' drawing primitives over atlas pictures.
#pragma once
#include <cstdint>

// One quad in the bound texture: the atlas rectangle (x, y, w, h) of an atlas of atlasW x atlasH texels onto the
// screen rectangle (dx, dy)-(dx + dw, dy + dh), corners top-left, top-right, bottom-right, bottom-left, with its
// own begin and end.
void addImagePart(uint32_t atlasW, uint32_t atlasH, float x, float y, float w, float h, float dx, float dy, float dw,
                  float dh);
