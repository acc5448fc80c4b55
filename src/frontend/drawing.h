// The menus' drawing primitives over atlas pictures: quads and display lists cut from an atlas, placing a list
// and the shared pulse of the selected item.
#pragma once
#include "render/atlasrect.h"

#include <cstdint>

// One quad in the bound texture: the atlas rectangle (x, y, w, h) of an atlas of atlasW x atlasH texels onto the
// screen rectangle (dx, dy)-(dx + dw, dy + dh), corners top-left, top-right, bottom-right, bottom-left, with its
// own begin and end.
void addImagePart(uint32_t atlasW, uint32_t atlasH, float x, float y, float w, float h, float dx, float dy, float dw,
                  float dh);
// A new display list that binds the texture and draws the atlas rectangle at atlas size at (dx, dy).
uint32_t makeDisplayList(uint32_t texture, float x, float y, float w, float h, float atlasW, float atlasH, float dx,
                         float dy);

// An atlas texture with the size of its picture as decoded (texture coordinates divide by that size, so a
// texture the loader shrank is addressed in the picture's own texels).
struct MenuAtlas {
    const unsigned int* texture;
    const int32_t* width;
    const int32_t* height;
};
// One piece of a composite list: an atlas rectangle at a screen place, at atlas size unless w and h are given.
struct ListPiece {
    MenuAtlas atlas;
    AtlasRect rect;
    float x, y;
    float w = 0.0f, h = 0.0f;
};
// A new display list of the pieces in order, each its own quad; it binds the first piece's atlas and every
// other atlas before the first piece cut from it. bindFirst false: the list binds nothing before its first
// piece and draws with the texture its caller left bound.
uint32_t makePieceList(const ListPiece* pieces, int count, bool bindFirst = true);
uint32_t makePieceList(const ListPiece& piece, bool bindFirst = true);

// Draws a list moved by (x, y).
void renderDL(uint32_t list, float x, float y);
// The shared pulse of the selected item: every call advances it (fade -128..768 in steps of 32) and draws the
// list at (x, y) with alpha fade / 255 clamped; the fast one turns at 384 and fades the colour too.
extern int32_t fade, fadeInc;
void renderMenuItemPulseSlow(uint32_t list, float x, float y);
void renderMenuItemPulseFast(uint32_t list, float x, float y);
