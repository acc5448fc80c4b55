// The button glyphs of the input device in use, and the scrolling lesson names of the level selection.
#pragma once
#include <cstdint>

enum ButtonKind : int32_t { BUTTON_ACCEPT = 0, BUTTON_CANCEL = 1, BUTTON_OTHER = 2, BUTTON_BACK = 3 };
// The large glyph list of a menu button for the input device in use, or 0 for none.
uint32_t buttonGlyph(int32_t kind);
// The large glyph of a menu button for the input device in use, at (x, y).
void renderButton(int32_t kind, float x, float y);
// The small glyph of a button (the screens draw the accept button with it), at (x, y).
void renderSmButton(int32_t kind, float x, float y);
// One name of the scrolling lesson row of the level selection, with the selection atlas bound.
void renderTutorialName(int32_t lesson);

// Where each lesson name lies in the lesson row: its left end, and its right end per language (the atlas
// rectangles are selectionatlas.h's).
extern const float selectTutStartX[11];
extern const float selectTutStartY[2][11];
