// Drawing helpers for the builder's pictures: filled and outlined rectangles, numbers and distinct colours,
// so that every rectangle the game addresses can be read off a screenshot.
#pragma once

#include "content/writers.h"

#include <cstdint>

// Colours are 0xRRGGBBAA.
constexpr uint32_t COLOUR_CLEAR = 0x00000000u;
constexpr uint32_t COLOUR_BLACK = 0x000000ffu;
constexpr uint32_t COLOUR_WHITE = 0xffffffffu;

// The n-th of a sequence of well-separated hues (golden-ratio steps), fully opaque.
uint32_t distinctColour(int n, float saturation = 0.6f, float value = 0.9f);
// A colour with its alpha replaced.
constexpr uint32_t withAlpha(uint32_t rgba, uint8_t alpha) { return (rgba & 0xffffff00u) | alpha; }
// Black or white, whichever reads better on the colour.
uint32_t contrastColour(uint32_t rgba);

// Everything clips to the picture.
void putTexel(Picture& p, int x, int y, uint32_t rgba);
uint32_t getTexel(const Picture& p, int x, int y);
void fillRect(Picture& p, int x, int y, int w, int h, uint32_t rgba);
void strokeRect(Picture& p, int x, int y, int w, int h, uint32_t rgba, int thickness = 1);
// A cell: filled, outlined, and its number written in its top-left corner as large as fits (up to maxScale).
void drawCell(Picture& p, int x, int y, int w, int h, uint32_t fill, int number, int maxScale = 8);

// Digits of a 3 x 5 texel font, each texel drawn scale x scale; returns the width drawn.
int drawNumber(Picture& p, int x, int y, int number, int scale, uint32_t rgba);
int numberWidth(int number, int scale);
// Digits, capital letters (lower case is drawn as capitals) and blanks of the same font.
int drawText(Picture& p, int x, int y, const char* text, int scale, uint32_t rgba);
int textWidth(const char* text, int scale);
constexpr int DIGIT_HEIGHT = 5;

// Copies src into dst with its top-left corner at (x, y), clipped.
void blit(Picture& dst, const Picture& src, int x, int y);
