// Rectangles of the extras atlas (scr_04_extra).
#pragma once

#include "render/atlasrect.h"

// Tab pages: the pieces drawn after the shared atlas's plain page (one-texel pieces are flat colours).
struct ExtrasPiece {
    AtlasRect atlas;
    int32_t x, y, w, h; // screen rectangle
};
constexpr ExtrasPiece EXTRAS_TAB_PIECES[] = {
    {{1120, 1, 129, 592}, 1151, 128, 129, 592},   {{575, 272, 124, 90}, 1091, 547, 124, 90},    // tab 0
    {{900, 1, 349, 592}, 931, 128, 349, 592},     {{1710, 1267, 199, 199}, 951, 151, 199, 199}, // tab 1
    {{1911, 1268, 211, 131}, 931, 508, 211, 131}, {{1235, 1352, 1, 1}, 950, 406, 192, 2},
    {{1120, 1, 129, 592}, 1151, 128, 129, 592},   {{992, 25, 128, 251}, 1023, 152, 128, 251}, // tab 2
    {{2232, 1270, 138, 99}, 1078, 591, 138, 99},  {{1235, 1352, 1, 1}, 622, 635, 400, 2},
    {{813, 1, 436, 592}, 844, 128, 436, 592},     {{1235, 1352, 1, 1}, 871, 335, 343, 2}, // tab 3
    {{1400, 2440, 427, 92}, 399, 200, 427, 92}, // tab 3: the list's heading, above its first scene
    {{924, 1, 325, 592}, 955, 128, 325, 592},   // tab 4
};
// Tab t has the pieces from EXTRAS_TAB_FIRST_PIECE[t] up to, not including, EXTRAS_TAB_FIRST_PIECE[t + 1].
constexpr int EXTRAS_TAB_FIRST_PIECE[6] = {0, 2, 6, 10, 13, 14};

constexpr AtlasRect EXTRAS_TOOLBAR = {11, 941, 1280, 152};
// Highlighted tab labels [language][tab].
constexpr AtlasRect EXTRAS_TOOLBAR_WHITE[2][5] = {
    {{830, 1760, 216, 30}, {1047, 1760, 115, 30}, {1163, 1760, 197, 30}, {1361, 1760, 106, 30}, {1468, 1760, 125, 30}},
    {{790, 1759, 211, 31}, {1002, 1759, 179, 31}, {1182, 1759, 202, 31}, {1385, 1759, 83, 31}, {1469, 1759, 125, 31}},
};
constexpr int32_t EXTRAS_TOOLBAR_WHITE_X[2][5] = {{128, 410, 591, 854, 1027}, {145, 408, 638, 892, 1027}};

// Bonus-level side panels: four flat colours at texels (B + 5 i, 598) of a base column B.
constexpr int32_t EXTRAS_SIDEBAR_COLOUR_Y = 598;
constexpr int32_t EXTRAS_SIDEBAR_LOCKED_BASE = 1157;
constexpr int32_t extrasSidebarBase(int k) { return 1177 + 20 * k; }
constexpr AtlasRect EXTRAS_SIDEBAR_PICTURE[5] = {
    {38, 1403, 324, 348}, {363, 1403, 370, 348}, {735, 1403, 279, 354}, {75, 1758, 329, 327}, {405, 1758, 333, 327},
};
constexpr AtlasRect EXTRAS_SIDEBAR_LABEL = {1911, 1400, 90, 35};

// Bonus-level cells of the first tab: the picture of level 12 + i, and the locked pictures.
constexpr AtlasRect extrasLevelPicture(int i) { return {47 + 249 * i, 603, 248, 217}; }
constexpr AtlasRect extrasLockedPicture(int i) { return {0, 242 * i, 270, 242}; }
constexpr AtlasRect extrasLockedPictureWhite(int i) { return {270, 242 * i, 270, 242}; }
constexpr AtlasRect EXTRAS_NO_TOKEN_MARK = {571, 81, 132, 133};

// Gallery thumbnails, four a row.
constexpr int EXTRAS_GALLERY_PICTURES = 19;
constexpr AtlasRect extrasGalleryThumb(int i) { return {1292 + 402 * (i % 4), 1 + 252 * (i / 4), 401, 251}; }
constexpr AtlasRect EXTRAS_GALLERY_LOCKED_TEXEL = {1311, 282, 1, 1};
// The gallery page's grid: small thumbnails four a row, the overlays of a locked one, and the large lock.
constexpr AtlasRect extrasGalleryCell(int i) { return {2900 + 105 * (i % 4), 1 + 106 * (i / 4), 104, 105}; }
constexpr AtlasRect EXTRAS_GALLERY_LOCK_OVERLAY = {2425, 1270, 104, 105};
constexpr AtlasRect EXTRAS_GALLERY_KEY_OVERLAY_NONE = {2530, 1270, 104, 105}; // the cursor's, no key in hand
constexpr AtlasRect EXTRAS_GALLERY_KEY_OVERLAY = {2635, 1270, 104, 105};      // the cursor's, a key in hand
constexpr AtlasRect EXTRAS_GALLERY_LOCK = {2371, 1270, 53, 124};

// Cut-scene icons.
constexpr AtlasRect EXTRAS_VIDEO_ICON[8] = {
    {1594, 1497, 427, 239}, {2022, 1497, 427, 239}, {2450, 1497, 427, 239}, {2878, 1497, 427, 239},
    {1594, 1737, 427, 239}, {2022, 1737, 427, 239}, {2450, 1737, 427, 239}, {2878, 1257, 427, 239},
};

// Prompt buttons [button][glyph set]: unlock, view, play.
constexpr int32_t EXTRAS_BUTTON_X[5] = {1392, 1498, 117, 223, 329};
constexpr AtlasRect extrasButton(int b, int g)
{
    const int32_t y = b == 0 ? (g < 2 ? 1268 : 2438) : b == 1 ? (g < 2 ? 1326 : 2496) : (g < 2 ? 1373 : 2543);
    const int32_t w = b == 0 ? 101 : b == 1 ? 105 : 95, h = b == 0 ? 57 : b == 1 ? 46 : 49;
    return {EXTRAS_BUTTON_X[g], y, w, h};
}

// Gallery caption boxes by glyph set.
constexpr AtlasRect EXTRAS_GALLERY_CAPTION[5] = {
    {1025, 1791, 284, 195}, {740, 1791, 284, 195}, {474, 2445, 284, 195}, {759, 2445, 284, 195}, {1044, 2445, 284, 195},
};

// Selectors.
constexpr AtlasRect EXTRAS_LEVEL_PLAY_SELECTOR = {3004, 557, 260, 229};
constexpr AtlasRect EXTRAS_LEVEL_TEAR_SELECTOR = {1322, 1498, 270, 242};
constexpr AtlasRect EXTRAS_BADGE_SELECTOR = {2123, 1268, 108, 108};
constexpr AtlasRect EXTRAS_GALLERY_SELECTOR = {2740, 1268, 116, 117};
constexpr AtlasRect EXTRAS_VIDEO_SELECTOR = {2878, 1737, 440, 252};

// Shades and arrows of the scrolled pages (the shades are as wide as the page needs, at most 955).
constexpr AtlasRect EXTRAS_TOP_SHADE = {230, 1094, 955, 196};
constexpr AtlasRect EXTRAS_BOTTOM_SHADE = {230, 1291, 955, 111};
constexpr AtlasRect EXTRAS_UP_ARROW = {1186, 1339, 102, 31};
constexpr AtlasRect EXTRAS_DOWN_ARROW = {1186, 1371, 102, 31};

// The gallery artists' panels (430 x 216) for pictures 0..18.
constexpr AtlasRect extrasArtistPanel(int x, int y) { return {x, y, 430, 216}; }
constexpr int32_t EXTRAS_ARTIST_PANEL_XY[19][2] = {
    {2901, 788},  {2901, 1005}, {746, 1990},  {746, 1990},  {2901, 1005}, {1177, 1990}, {1608, 1990},
    {2039, 1990}, {2470, 1990}, {2901, 1990}, {315, 2207},  {746, 2207},  {1177, 2207}, {1608, 2207},
    {2039, 2207}, {2901, 1005}, {2901, 1005}, {2470, 2207}, {2901, 2207},
};
