// The lesson overlay's sheet and display lists, and the glyph of a control as the player has bound it.
#pragma once
#include "tutorial/tutorialatlas.h"

#include <cstdint>

extern unsigned int tutorialGL;
extern uint32_t tutorialWidth, tutorialHeight;   // the sheet's picture size, which the lists' coordinates divide by
extern uint32_t TUT_M_DL[42];                    // message panels
extern uint32_t TUT_F_DL[12];                    // lesson title panels (11 used)
extern uint32_t tutKBDL[70];                     // control glyphs
extern const int32_t controlDisplayIndex[2][10]; // per input type, the tutKBDL cell of each control

// The list that draws a control's glyph for the input in use, 0 when there is none to draw.
uint32_t controlGlyphList(int32_t control);
// Draws a control's glyph at (x, y) inside its own matrix push and pop.
void drawButton(int32_t control, float x, float y);
