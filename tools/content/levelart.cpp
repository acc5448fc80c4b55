// Pictures used inside a level that are still placeholders: the tileset and its outlines, and the parallax.
#include "content/art.h"

#include "content/draw.h"
#include "content/levels.h"
#include "render/tileatlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

Picture drawAtlas(const std::vector<AtlasRect>& rects, int minWidth, int minHeight, int seed, uint32_t background)
{
    int w = minWidth, h = minHeight;
    for (const AtlasRect& r : rects) {
        w = std::max(w, r.x + r.w);
        h = std::max(h, r.y + r.h);
    }
    Picture p = makePicture(w, h, background);
    std::vector<int> order(rects.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return int64_t(rects[a].w) * rects[a].h > int64_t(rects[b].w) * rects[b].h; });
    for (int i : order) {
        const AtlasRect& r = rects[i];
        if (r.w <= 0 || r.h <= 0)
            continue;
        uint32_t colour = distinctColour(i + seed * 7);
        if (r.w <= 2 && r.h <= 2)
            fillRect(p, r.x, r.y, r.w, r.h, colour); // a flat-colour texel
        else
            drawCell(p, r.x, r.y, r.w, r.h, colour, i);
    }
    return p;
}

Picture drawPage(int width, int height, const char* title, int number, int seed)
{
    uint32_t colour = distinctColour(seed, 0.35f, 0.85f);
    Picture p = makePicture(width, height, colour);
    uint32_t ink = contrastColour(colour);
    strokeRect(p, 0, 0, width, height, ink, std::max(2, width / 160));
    int scale = std::max(1, std::min(width / (textWidth(title, 1) + 8), height / 24));
    scale = std::min(scale, 16);
    int tw = textWidth(title, scale);
    drawText(p, (width - tw) / 2, height / 3 - DIGIT_HEIGHT * scale / 2, title, scale, ink);
    if (number >= 0) {
        int ns = std::max(1, scale * 2 / 3);
        drawNumber(p, (width - numberWidth(number, ns)) / 2, height * 2 / 3 - DIGIT_HEIGHT * ns / 2, number, ns, ink);
    }
    return p;
}

// ---- tileset ----

// The spike direction of pictures 101..156, as the tile collision reads it; 0 for other pictures.
static int spikeDirection(int picture)
{
    static constexpr int8_t SPIKES[56] = {
        6,  6, 6,  6,  6, 6, 6, 8, 8, 8, 8, 8, 8, 8, 2, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4,
        10, 9, 11, 12, 4, 5, 6, 6, 7, 8, 4, 3, 2, 2, 1, 8, 6, 6, 6, 8, 8, 8, 2, 2, 2, 4, 4, 4,
    };
    int p = picture;
    while (p > 200)
        p -= 100;
    return p >= 101 && p <= 156 ? SPIKES[p - 101] : 0;
}

static uint32_t tileColour(int picture, int set)
{
    int base = picture;
    while (base > 200)
        base -= 100;
    uint32_t c = base == TILE_PICTURE_ROCK_EDGE ? 0x6b5a48ffu
        : base == TILE_PICTURE_ICE              ? 0xa8d8f0ffu
        : base == TILE_PICTURE_ROCK             ? distinctColour(3 + set * 3, 0.4f, 0.7f)
                                                : distinctColour(base + set * 3, 0.4f, 0.7f);
    if (picture > 200) { // stained: the same tile, redder the more it is stained
        int stains = (picture - 101) / 100;
        uint32_t r = std::min(255u, ((c >> 24) & 255) + 40u * stains);
        uint32_t g = ((c >> 16) & 255) * 2 / (2 + stains), b = ((c >> 8) & 255) * 2 / (2 + stains);
        c = r << 24 | g << 16 | b << 8 | 0xffu;
    }
    return c;
}

Picture tilesetPicture(int set)
{
    Picture p = makePicture(TILESET_COLUMNS * TILESET_PITCH, TILESET_ROWS * TILESET_PITCH, COLOUR_CLEAR);
    for (int c = 0; c < TILESET_CELLS; c++) {
        AtlasRect r = tilePictureRect(c);
        int picture = c + 1;
        uint32_t colour = tileColour(picture, set);
        int dir = spikeDirection(picture);
        if (dir == 0) {
            fillRect(p, r.x, r.y, r.w, r.h, colour);
            // A lighter top edge so that floors read as floors.
            fillRect(p, r.x, r.y, r.w, 1, withAlpha(COLOUR_WHITE, 120));
            continue;
        }
        // Spikes: teeth on the half of the tile the direction names, pointing away from it.
        uint32_t steel = 0xd8d8e0ffu;
        bool down = dir == 6 || dir == 5 || dir == 7 || dir == 10 || dir == 12;
        bool up = dir == 2 || dir == 1 || dir == 3 || dir == 9 || dir == 11;
        bool left = dir == 8 || dir == 1 || dir == 7 || dir == 9 || dir == 10;
        bool right = dir == 4 || dir == 3 || dir == 5 || dir == 11 || dir == 12;
        for (int i = 0; i < 4; i++) {
            int len = (i % 2) ? 3 : 4;
            if (down) // floor spikes: on the lower half, pointing up
                fillRect(p, r.x + 2 * i, r.y + 8 - len, 1 + (i % 2), len, steel);
            if (up)
                fillRect(p, r.x + 2 * i, r.y, 1 + (i % 2), len, steel);
            if (left)
                fillRect(p, r.x, r.y + 2 * i, len, 1 + (i % 2), steel);
            if (right)
                fillRect(p, r.x + 8 - len, r.y + 2 * i, len, 1 + (i % 2), steel);
        }
        if (picture > 200)
            fillRect(p, r.x + 3, r.y + 3, 2, 2, 0xa00000ffu);
    }
    return p;
}

Picture tilesetOutlinePicture(int set)
{
    Picture p = makePicture(TILESET_COLUMNS * TILESET_PITCH, TILESET_ROWS * TILESET_PITCH, COLOUR_CLEAR);
    for (int c = 0; c < TILESET_CELLS; c++) {
        AtlasRect r = tileOutlineRect(c);
        if (spikeDirection(c + 1) != 0)
            continue; // spikes draw no outline
        strokeRect(p, r.x, r.y, r.w, r.h, set == 0 ? 0x100c08ffu : withAlpha(distinctColour(set), 255));
    }
    return p;
}

// ---- parallax ----

Picture parallaxPicture(int level, bool simple)
{
    // The rectangles of ParallaxData.bin: the sky, two strips of hills, clouds and the sun's glow.
    Picture p = makePicture(428, 480, COLOUR_CLEAR);
    uint32_t sky = distinctColour(level * 3 + (simple ? 1 : 0), 0.25f, 0.95f);
    for (int y = 0; y < 240; y++) // a vertical gradient reads better than a flat colour
        fillRect(p, 0, y, 427, 1, withAlpha(sky, uint8_t(255 - y / 4)));
    drawNumber(p, 8, 8, level, 4, contrastColour(sky));
    uint32_t far = distinctColour(level * 3 + 20, 0.4f, 0.6f), near = distinctColour(level * 3 + 21, 0.5f, 0.4f);
    for (int x = 0; x < 427; x++) {
        int hf = 40 + int(20 * std::sin(x * 0.05) + 10 * std::sin(x * 0.13));
        int hn = 45 + int(15 * std::sin(x * 0.03 + 1) + 8 * std::sin(x * 0.21));
        fillRect(p, x, 240 + 80 - hf, 1, hf, far);
        fillRect(p, x, 320 + 80 - hn, 1, hn, near);
    }
    for (int i = 0; i < 6; i++)
        fillRect(p, 10 + i * 20, 410 + (i % 2) * 4, 30, 16, withAlpha(COLOUR_WHITE, 200));
    for (int y = 0; y < 40; y++) // drawn additively: the glow fades out to nothing
        for (int x = 0; x < 40; x++) {
            float v = std::clamp(1.0f - std::hypot(x - 19.5f, y - 19.5f) / 20.0f, 0.0f, 1.0f);
            putTexel(p, x, 440 + y, withAlpha(0xffe8a0ffu, uint8_t(255 * v * v)));
        }
    return p;
}
