// Rectangles of the tutorial sheet (tutorial.png): message panels, lesson title panels and control glyphs, and
// where the overlay sets the player's glyphs into the panels that name a control.
#pragma once

#include "render/atlasrect.h"

constexpr int TUTORIAL_PANELS = 42;
constexpr int TUTORIAL_TITLES = 11;
constexpr int TUTORIAL_GLYPHS = 70;

constexpr AtlasRect tutorialPanelRect(int i)
{
    return i < 14 ? AtlasRect{0, 180 * i, 989, 180}
        : i < 32  ? AtlasRect{989, 140 * (i - 14), 464, 140}
                  : AtlasRect{1453, 140 * (i - 32), 464, 140};
}
constexpr AtlasRect tutorialTitleRect(int i)
{
    return i < 7 ? AtlasRect{273 * i, 2520, 273, 131} : AtlasRect{1453, 2389 - 131 * (i - 7), 273, 131};
}
constexpr AtlasRect tutorialGlyphRect(int i)
{
    return i < 38 ? AtlasRect{48 * i, 2651, 48, 48} : AtlasRect{48 * (i - 38), 2699, 48, 48};
}

// The controls of the glyph table: the fixed direction pictures 0 to 7, the bound attack and jump controls.
enum TutorialControl : int32_t {
    CONTROL_UP = 0,
    CONTROL_DOWN = 1,
    CONTROL_SIDEWAYS = 3,
    CONTROL_ATTACK = 8,
    CONTROL_JUMP = 9,
};

// The glyphs set into the panels that name a control, per language, from the panel's origin; the sheet leaves
// their places clear.
struct TutorialGlyphPlace {
    int32_t control;
    float x, y;
};
struct TutorialPanelGlyphs {
    int32_t panel;
    int32_t over; // a panel drawn over it first, -1 none
    TutorialGlyphPlace glyphs[2][3];
    int32_t count;
};
constexpr TutorialPanelGlyphs TUTORIAL_PANEL_GLYPHS[] = {
    {18, -1, {{{CONTROL_SIDEWAYS, 338, 18}, {CONTROL_ATTACK, 311, 60}}, {{CONTROL_ATTACK, 81, 18}, {CONTROL_SIDEWAYS, 92, 60}}}, 2},
    {19, -1, {{{CONTROL_UP, 173, 58}, {CONTROL_ATTACK, 328, 58}}, {{CONTROL_UP, 25, 58}, {CONTROL_ATTACK, 252, 58}}}, 2},
    {26, -1, {{{CONTROL_DOWN, 307, 42}}, {{CONTROL_DOWN, 188, 42}}}, 1},
    {28, 34, {{{CONTROL_DOWN, 308, 19}, {CONTROL_ATTACK, 271, 58}}, {{CONTROL_DOWN, 156, 19}, {CONTROL_ATTACK, 140, 58}}}, 2},
    {30, -1, {{{CONTROL_JUMP, 311, 44}}, {{CONTROL_JUMP, 185, 44}}}, 1},
    {31, -1, {{{CONTROL_ATTACK, 273, 58}}, {{CONTROL_ATTACK, 145, 58}}}, 1},
    {33, -1, {{{CONTROL_SIDEWAYS, 247, 19}, {CONTROL_ATTACK, 271, 58}}, {{CONTROL_SIDEWAYS, 138, 19}, {CONTROL_ATTACK, 138, 58}}}, 2},
    {34, -1, {{{CONTROL_UP, 308, 19}, {CONTROL_ATTACK, 271, 58}}, {{CONTROL_UP, 156, 19}, {CONTROL_ATTACK, 140, 58}}}, 2},
    {37, -1, {{{CONTROL_ATTACK, 270, 58}}, {{CONTROL_ATTACK, 144, 58}}}, 1},
    {38, -1, {{{CONTROL_ATTACK, 229, 44}, {CONTROL_ATTACK, 281, 44}, {CONTROL_ATTACK, 333, 44}},
              {{CONTROL_ATTACK, 121, 44}, {CONTROL_ATTACK, 173, 44}, {CONTROL_ATTACK, 225, 44}}}, 3},
};
constexpr int TUTORIAL_GLYPH_SIZE = 48;
