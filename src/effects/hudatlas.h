// The HUD atlas (hudDetails): every picture the HUD lists cut from it.
#pragma once

#include "render/atlasrect.h"

constexpr AtlasRect HUD_VIEWING_REPLAY = {1, 420, 638, 73};
constexpr AtlasRect HUD_VIEWING_REPLAY_SIGN[3] = {{314, 395, 32, 24}, {347, 395, 32, 24}, {380, 395, 32, 24}};

// hudDetailsDL 0..19; entry 8 has no picture (w 0).
constexpr int HUD_DETAILS = 20;
constexpr AtlasRect HUD_DETAILS_RECTS[HUD_DETAILS] = {
    {1, 1, 372, 41},     // 0 power meter
    {1, 43, 372, 41},    // 1 meter preview strip
    {1, 85, 372, 41},    // 2 meter full
    {1, 127, 372, 41},   // 3 meter pulse
    {219, 169, 37, 38},  // 4 power icon
    {259, 169, 37, 38},  // 5 power icon, meter full
    {298, 170, 29, 27},  // 6 empty health pip
    {328, 170, 31, 29},  // 7 full health pip
    {0, 0, 0, 0},        // 8 none
    {73, 169, 71, 34},   // 9 combo bar
    {145, 169, 71, 35},  // 10 combo-break sign
    {1, 206, 121, 53},   // 11 checkpoint-blocked sign
    {123, 208, 150, 51}, // 12 checkpoint-made sign
    {437, 276, 152, 80}, // 13 meter-full sign
    {437, 210, 150, 10}, // 14 strip after the score
    {1, 260, 66, 67},    // 15 confirm glyph: controller, other label sets
    {1, 497, 66, 67},    // 16 Nintendo-style
    {67, 497, 66, 67},   // 17 PlayStation-style
    {133, 497, 66, 67},  // 18 PlayStation-style, region swap
    {67, 260, 66, 67},   // 19 keyboard
};

constexpr AtlasRect HUD_POWER_MOTE = {387, 210, 49, 49};
// The combo bar as the combo clock runs down: the full bar, cut from the left, beside the empty bar of
// HUD_DETAILS_RECTS[9], cut from the right.
constexpr AtlasRect HUD_COMBO_BAR_FULL = {1, 169, 71, 34};

// Small digits 0..9 (the 1 is narrower) and the times sign.
constexpr AtlasRect hudSmallDigit(int d)
{
    return d == 0 ? AtlasRect{437, 221, 4, 5} : d == 1 ? AtlasRect{442, 221, 2, 5} : AtlasRect{435 + 5 * d, 221, 4, 5};
}
constexpr AtlasRect HUD_SMALL_TIMES = {485, 221, 3, 5};
// The same figures and sign in the book's type at six times their size, which the small digits' lists draw
// into the small boxes above, smoothed: the game shows them three to six times their size.
constexpr AtlasRect hudFineDigit(int d) { return {205 + 26 * d, 500, d == 1 ? 12 : 24, 30}; }
constexpr AtlasRect HUD_FINE_TIMES = {465, 500, 18, 30};

// Large digits 0..9 and the slash.
constexpr AtlasRect hudLargeDigit(int d)
{
    return d == 0 ? AtlasRect{437, 227, 14, 22}
        : d == 1  ? AtlasRect{453, 227, 8, 22}
                  : AtlasRect{431 + 16 * d, 227, 14, 22};
}
constexpr AtlasRect HUD_LARGE_SLASH = {437, 250, 12, 24};

// Combo banners 0..12.
constexpr int HUD_SHOUTOUTS = 13;
constexpr AtlasRect hudShoutout(int i) { return {374, 1 + 16 * i, 260, 15}; }

constexpr AtlasRect HUD_PAGE_NOTICE = {314, 260, 96, 96};
constexpr AtlasRect HUD_FRAME_CORNER = {135, 260, 178, 159};
