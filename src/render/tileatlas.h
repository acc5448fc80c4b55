// The tileset atlas: 20 x 25 cells 11 texels apart, each a tile picture and a tile outline.
#pragma once

#include "render/atlasrect.h"

constexpr int TILESET_COLUMNS = 20;
constexpr int TILESET_ROWS = 25;
constexpr int TILESET_CELLS = TILESET_COLUMNS * TILESET_ROWS;
constexpr int TILESET_PITCH = 11;

// Cell c (0..499), drawn for picture number c + 1: the picture is the 8 x 8 texels 2 into the cell.
constexpr AtlasRect tilePictureRect(int c)
{
    return {TILESET_PITCH * (c % TILESET_COLUMNS) + 2, TILESET_PITCH * (c / TILESET_COLUMNS) + 2, 8, 8};
}
// The outline is the 10 x 10 texels 1 into the cell.
constexpr AtlasRect tileOutlineRect(int c)
{
    return {TILESET_PITCH * (c % TILESET_COLUMNS) + 1, TILESET_PITCH * (c / TILESET_COLUMNS) + 1, 10, 10};
}
