// Drawing helpers for the builder's pictures.
#include "content/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

uint32_t distinctColour(int n, float saturation, float value)
{
    float h = std::fmod(0.137f + n * 0.6180339887f, 1.0f) * 6.0f;
    int sector = int(h);
    float f = h - sector;
    float p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    float r, g, b;
    switch (sector % 6) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    default: r = value, g = p, b = q; break;
    }
    auto c = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return c(r) << 24 | c(g) << 16 | c(b) << 8 | 0xffu;
}

uint32_t contrastColour(uint32_t rgba)
{
    int luma = int((rgba >> 24) & 255) * 3 + int((rgba >> 16) & 255) * 6 + int((rgba >> 8) & 255);
    return luma > 1280 ? COLOUR_BLACK : COLOUR_WHITE;
}

void putTexel(Picture& p, int x, int y, uint32_t rgba)
{
    if (x < 0 || y < 0 || x >= p.width || y >= p.height)
        return;
    uint8_t* t = &p.rgba[(size_t(y) * p.width + x) * 4];
    t[0] = uint8_t(rgba >> 24);
    t[1] = uint8_t(rgba >> 16);
    t[2] = uint8_t(rgba >> 8);
    t[3] = uint8_t(rgba);
}

uint32_t getTexel(const Picture& p, int x, int y)
{
    if (x < 0 || y < 0 || x >= p.width || y >= p.height)
        return 0;
    const uint8_t* t = &p.rgba[(size_t(y) * p.width + x) * 4];
    return uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | t[3];
}

void fillRect(Picture& p, int x, int y, int w, int h, uint32_t rgba)
{
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, p.width), y1 = std::min(y + h, p.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    // One row of the colour, copied into every row of the rectangle.
    const size_t rowBytes = size_t(x1 - x0) * 4;
    uint8_t* first = &p.rgba[(size_t(y0) * p.width + x0) * 4];
    const uint8_t texel[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    for (size_t i = 0; i < rowBytes; i += 4)
        std::memcpy(first + i, texel, 4);
    for (int j = y0 + 1; j < y1; j++)
        std::memcpy(&p.rgba[(size_t(j) * p.width + x0) * 4], first, rowBytes);
}

void strokeRect(Picture& p, int x, int y, int w, int h, uint32_t rgba, int thickness)
{
    thickness = std::min({thickness, (w + 1) / 2, (h + 1) / 2});
    if (thickness <= 0)
        return;
    fillRect(p, x, y, w, thickness, rgba);
    fillRect(p, x, y + h - thickness, w, thickness, rgba);
    fillRect(p, x, y, thickness, h, rgba);
    fillRect(p, x + w - thickness, y, thickness, h, rgba);
}

// Rows of each digit, three bits per row, most significant bit on the left.
static constexpr uint8_t DIGITS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Capital letters of the same font.
static constexpr uint8_t LETTERS[26][5] = {
    {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
    {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2}, {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7},
    {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2}, {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5},
    {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2}, {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5},
    {5, 5, 2, 2, 2}, {7, 1, 2, 4, 7},
};

static const uint8_t* glyphRows(char ch)
{
    if (ch >= '0' && ch <= '9')
        return DIGITS[ch - '0'];
    if (ch >= 'a' && ch <= 'z')
        ch = char(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z')
        return LETTERS[ch - 'A'];
    return nullptr;
}

int textWidth(const char* text, int scale)
{
    int n = int(std::strlen(text));
    return n > 0 ? (n * 4 - 1) * scale : 0;
}

int drawText(Picture& p, int x, int y, const char* text, int scale, uint32_t rgba)
{
    int cx = x;
    for (const char* c = text; *c; c++) {
        if (const uint8_t* rows = glyphRows(*c))
            for (int r = 0; r < 5; r++)
                for (int col = 0; col < 3; col++)
                    if (rows[r] & (4 >> col))
                        fillRect(p, cx + col * scale, y + r * scale, scale, scale, rgba);
        cx += 4 * scale;
    }
    return cx - x - scale;
}

int numberWidth(int number, int scale)
{
    return textWidth(std::to_string(number < 0 ? -number : number).c_str(), scale);
}

int drawNumber(Picture& p, int x, int y, int number, int scale, uint32_t rgba)
{
    return drawText(p, x, y, std::to_string(number < 0 ? -number : number).c_str(), scale, rgba);
}

void drawCell(Picture& p, int x, int y, int w, int h, uint32_t fill, int number, int maxScale)
{
    fillRect(p, x, y, w, h, fill);
    uint32_t ink = contrastColour(fill);
    strokeRect(p, x, y, w, h, ink, w >= 24 && h >= 24 ? 2 : 1);
    if (number < 0)
        return;
    // The largest scale at which the number fits inside the outline with a texel of margin.
    for (int scale = maxScale; scale >= 1; scale--) {
        if (numberWidth(number, scale) + 4 <= w && DIGIT_HEIGHT * scale + 4 <= h) {
            drawNumber(p, x + 2 + (w >= 24 ? 1 : 0), y + 2 + (h >= 24 ? 1 : 0), number, scale, ink);
            return;
        }
    }
}

void blit(Picture& dst, const Picture& src, int x, int y)
{
    for (int j = 0; j < src.height; j++)
        for (int i = 0; i < src.width; i++)
            putTexel(dst, x + i, y + j, getTexel(src, i, j));
}
