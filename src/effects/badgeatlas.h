// The blood badge atlas: 96 x 96 icons on a 97-texel grid, 21 a row, and the locked icon.
#pragma once

#include "render/atlasrect.h"

constexpr int BADGE_CELLS = 150;
constexpr int BADGE_CELLS_PER_ROW = 21;
constexpr int BADGE_PITCH = 97;
constexpr int BADGE_SIZE = 96;

constexpr AtlasRect badgeCellRect(int cell)
{
    return {1 + BADGE_PITCH * (cell % BADGE_CELLS_PER_ROW), 1 + BADGE_PITCH * (cell / BADGE_CELLS_PER_ROW), BADGE_SIZE,
            BADGE_SIZE};
}

// The cell of badge id 0..156, or -1 for the ids without an icon (0 to 6).
constexpr int badgeCell(int id)
{
    if (id >= 7 && id <= 27)
        return id - 7;
    if (id >= 28 && id <= 146)
        return id + 3;
    if (id >= 147 && id <= 156)
        return id - 126;
    return -1;
}

// Drawn by the extras for a badge not yet earned.
constexpr AtlasRect BADGE_LOCKED_RECT = {1941, 680, 96, 96};
