// Texel helpers for the builder's pictures: single texels, flat rectangles and copies between pictures.
#pragma once

#include "content/writers.h"

#include <cstdint>

// Colours are 0xRRGGBBAA.
constexpr uint32_t COLOUR_CLEAR = 0x00000000u;

// Everything clips to the picture.
void putTexel(Picture& p, int x, int y, uint32_t rgba);
uint32_t getTexel(const Picture& p, int x, int y);
void fillRect(Picture& p, int x, int y, int w, int h, uint32_t rgba);

// Copies src into dst with its top-left corner at (x, y), clipped.
void blit(Picture& dst, const Picture& src, int x, int y);
