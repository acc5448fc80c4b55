// The extras screen's state: five tabs (bonus levels, blood badges, gallery, cut-scenes, credits) under a
// toolbar, each page with its own cursor, and the sideways slide between pages. The screen keeps its tab, cursors
// and focus between visits.
#pragma once
#include "frontend/endings.h"
#include <cstdint>

enum ExtrasTab : int32_t {
    EXTRA_TAB_LEVELS = 0,
    EXTRA_TAB_BADGES = 1,
    EXTRA_TAB_GALLERY = 2,
    EXTRA_TAB_VIDEOS = 3,
    EXTRA_TAB_CREDITS = 4,
};

extern int32_t EXTRA_INDEX;      // the current tab
extern int32_t EXTRA_INDEX_OLD;  // the tab shown before the last change, drawn beside it while the slide runs
extern int32_t EXTRA_IN_TOOLBAR; // 1 while the cursor is on the toolbar, 0 while it is in the page
extern float extraXOffset;       // the current page's offset during a slide, 0 without one
extern int32_t EXTRA_LVL_INDEX;  // 0..4: bonus level 12 + i, two a row
extern int32_t EXTRA_BB_INDEX;   // 0..153: the badge grid, seven a row
extern int32_t EXTRA_GAL_INDEX;  // 0..18: gallery picture g, four a row
extern int32_t EXTRA_VID_INDEX;  // 0..extraVID_MAX - 1: cut-scene v + 1
// The credits' scroll (extraCrdOffsetY, extraCrdBottomY) is shared with the credits roll: frontend/endings.h.
extern int32_t extraUpArrowY, extraDnArrowY; // the arrows' nudges, 9 after a move, one less each drawn frame

// The badge id of each cell of the grid, 0 for a blank cell.
constexpr int BB_GRID_CELLS = 154;
extern const int32_t bbPosIndex[BB_GRID_CELLS];
