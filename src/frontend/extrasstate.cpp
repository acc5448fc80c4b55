// The extras screen's state, read by its pages and the gallery viewer.
#include "frontend/extrasstate.h"

int32_t EXTRA_INDEX = EXTRA_TAB_LEVELS;
int32_t EXTRA_INDEX_OLD = EXTRA_TAB_LEVELS;
int32_t EXTRA_IN_TOOLBAR = 1;
float extraXOffset = 0.0f;
int32_t EXTRA_LVL_INDEX = 0, EXTRA_BB_INDEX = 0, EXTRA_GAL_INDEX = 0, EXTRA_VID_INDEX = 0;
int32_t extraUpArrowY = 0, extraDnArrowY = 0;

// Rows 0-2: the combo and run badges 7..27; rows 3-4: the either-mode badges 147..156, five a row between blank
// cells; rows 5-21: one level a row in badge-slot order, story levels 1..11, the every-level row 105..111 and
// bonus levels 12..16.
// clang-format off
const int32_t bbPosIndex[BB_GRID_CELLS] = {
      7,   8,   9,  10,  11,  12,  13,
     14,  15,  16,  17,  18,  19,  20,
     21,  22,  23,  24,  25,  26,  27,
      0, 147, 148, 149, 150, 151,   0,
      0, 152, 153, 154, 155, 156,   0,
     28,  29,  30,  31,  32,  33,  34,
     35,  36,  37,  38,  39,  40,  41,
     42,  43,  44,  45,  46,  47,  48,
     49,  50,  51,  52,  53,  54,  55,
     56,  57,  58,  59,  60,  61,  62,
     63,  64,  65,  66,  67,  68,  69,
     70,  71,  72,  73,  74,  75,  76,
     77,  78,  79,  80,  81,  82,  83,
     84,  85,  86,  87,  88,  89,  90,
     91,  92,  93,  94,  95,  96,  97,
     98,  99, 100, 101, 102, 103, 104,
    105, 106, 107, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118,
    119, 120, 121, 122, 123, 124, 125,
    126, 127, 128, 129, 130, 131, 132,
    133, 134, 135, 136, 137, 138, 139,
    140, 141, 142, 143, 144, 145, 146,
};
// clang-format on
