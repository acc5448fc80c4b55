// Rectangles of the options atlas (scr_05_options) and the option page backgrounds (scr_06_optionsback).
#pragma once

#include "render/atlasrect.h"

// Background pages, 1280 x 720 each.
constexpr AtlasRect OPTIONS_BACK_CONTROL = {0, 0, 1280, 720};
constexpr AtlasRect OPTIONS_BACK_CONTROL_GREY = {0, 720, 1280, 720};
constexpr AtlasRect OPTIONS_BACK_VIDEO = {0, 1440, 1280, 720};
constexpr AtlasRect OPTIONS_BACK_MAIN[2] = {{1280, 0, 1280, 720}, {1280, 720, 1280, 720}};

// The flat colour of the selector frames.
constexpr AtlasRect OPTIONS_SELECTOR_TEXEL = {744, 121, 1, 1};

constexpr AtlasRect OPTIONS_PRESS_KEY = {1193, 146, 54, 34};
constexpr AtlasRect OPTIONS_ARROW_LARGE = {503, 146, 15, 25};
constexpr AtlasRect OPTIONS_LEFT_ARROW = {481, 147, 10, 24};
constexpr AtlasRect OPTIONS_RIGHT_ARROW = {492, 147, 10, 24};
constexpr AtlasRect OPTIONS_BUTTON[3] = {{1152, 48, 48, 48}, {1056, 0, 48, 48}, {432, 48, 48, 48}};

// Option value labels [language][k], 31 high.
constexpr int OPTIONS_LABELS = 10;
constexpr int32_t OPTIONS_LABEL_XYW[2][OPTIONS_LABELS][3] = {
    {{519, 146, 40},
     {560, 146, 58},
     {619, 146, 222},
     {842, 146, 208},
     {519, 178, 240},
     {1051, 146, 67},
     {1083, 178, 108},
     {969, 178, 113},
     {760, 178, 90},
     {851, 178, 117}},
    {{519, 146, 40},
     {560, 146, 58},
     {620, 146, 166},
     {787, 146, 166},
     {954, 146, 193},
     {511, 178, 67},
     {996, 178, 112},
     {842, 178, 153},
     {579, 178, 104},
     {684, 178, 157}},
};
constexpr AtlasRect optionsLabel(int language, int k)
{
    return {OPTIONS_LABEL_XYW[language][k][0], OPTIONS_LABEL_XYW[language][k][1], OPTIONS_LABEL_XYW[language][k][2],
            31};
}

// Video option side pictures 0..7.
constexpr AtlasRect OPTIONS_VIDEO_SIDE[8] = {
    {703, 210, 537, 145}, {1, 360, 524, 194},   {1, 685, 298, 54},    {1, 194, 338, 165},
    {1, 555, 564, 129},   {340, 210, 362, 129}, {566, 360, 524, 215}, {566, 576, 549, 138},
};

// Key tiles 0..60, rows of 26.
constexpr int OPTIONS_KEY_TILES = 61;
constexpr AtlasRect optionsKeyTile(int i) { return {48 * (i % 26), 48 * (i / 26), 48, 48}; }

// Pad button glyphs [label set][button A, B, X, Y, LB, RB, LT, RT].
constexpr int32_t OPTIONS_PAD_GLYPH_Y[3] = {845, 749, 797};
constexpr AtlasRect optionsPadGlyph(int set, int button) { return {8 + 48 * button, OPTIONS_PAD_GLYPH_Y[set], 48, 48}; }
