// The particle sheet (13 x 13 cells of 3 x 3 texels, the centre texel sampled) and the effect sheet's cells.
#pragma once

#include "render/atlasrect.h"

constexpr int PARTICLE_SHEET_CELLS = 13; // rows and columns
constexpr int PARTICLE_CELL_TEXELS = 3;

// The one texel of cell (row, column) that a particle shows.
constexpr AtlasRect particleCellTexel(int row, int column)
{
    return {PARTICLE_CELL_TEXELS * column + 1, PARTICLE_CELL_TEXELS * row + 1, 1, 1};
}

// Effect sheet kinds: `rows` x `columns` cells, cell (r, c) at (x0 + xStep c, y0 + yStep r), w x h texels.
// The multiplier burst's eight rows share one row of pictures (mirrored by the drawing code).
struct EffectSheetKind {
    int32_t rows, columns;
    int32_t x0, xStep, y0, yStep, w, h;
};

constexpr int EFFECT_SHEET_KINDS = 7;
constexpr EffectSheetKind EFFECT_SHEET[EFFECT_SHEET_KINDS] = {
    {1, 12, 1, 28, 452, 0, 27, 11},  // 0 jump dust
    {12, 7, 1, 6, 1, 5, 5, 4},       // 1 small splat: rows are colours, columns animation frames
    {12, 9, 1, 10, 61, 9, 9, 8},     // 2 medium splat
    {12, 9, 1, 14, 169, 11, 13, 10}, // 3 large splat
    {1, 6, 1, 32, 388, 0, 31, 31},   // 4 block flash
    {1, 6, 1, 32, 420, 0, 31, 31},   // 5 checkpoint flash
    {8, 6, 1, 87, 301, 0, 86, 86},   // 6 multiplier burst
};

constexpr AtlasRect effectSheetCell(int kind, int row, int column)
{
    const EffectSheetKind& k = EFFECT_SHEET[kind];
    return {k.x0 + k.xStep * column, k.y0 + k.yStep * row, k.w, k.h};
}
