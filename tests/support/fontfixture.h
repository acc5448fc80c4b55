// A small bitmap font whose every figure is known, and the TrueType font, written as a content tree's fonts for
// the text tests and for start-ups on generated content.
#pragma once
#include "content/writers.h"

#include <string>

// 128 glyphs in a 128 x 80 atlas of solid white texels: glyph i at ((i % 16) x 8, (i / 16) x 10), 4 + i % 5
// wide and 10 high, advance row i % 4 of 4, every table entry [r][c] = 100 r + c (so each pair has its own),
// 'Q' without a picture; line height 10.
constexpr int TEST_FONT_GLYPHS = 128, TEST_FONT_ROWS = 4, TEST_FONT_LINE = 10;
constexpr int TEST_FONT_ATLAS_W = 128, TEST_FONT_ATLAS_H = 80;
FontData testFontData();
inline float testGlyphWidth(int c) { return c == 'Q' ? 0.0f : (float)(4 + c % 5); }
inline float testAdvance(int row, int column) { return (float)(100 * row + column); }
inline int testRow(int c) { return c % 4; }

// Writes root + "Content/Fonts/": the test font's atlas and data, and the TrueType font the build's content holds
// (IPAex Mincho under the game's name). False when a file fails.
bool writeTestFonts(const std::string& root);
// The TrueType font file the build's content holds.
std::string buildTrueTypeFont();
