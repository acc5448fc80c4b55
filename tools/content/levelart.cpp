// Pictures used inside a level: particle and effect sheets, tileset, HUD, badges, labels, parallax, and the
// renderer's own pictures (flames, checkpoint ring, paper, film grain).
#include "content/art.h"

#include "content/draw.h"
#include "content/levels.h"
#include "effects/badgeatlas.h"
#include "effects/hudatlas.h"
#include "effects/labelatlas.h"
#include "effects/particleatlas.h"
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

// ---- particle and effect sheets ----

// Sheet rows: 0-1 enemy blood, 2-3 the girl's blood, 4-11 the girl's shatter colours, 12 sparks.
static uint32_t particleRowColour(int row, int set)
{
    static constexpr uint32_t ROWS[PARTICLE_SHEET_CELLS] = {
        0x8a0b0bffu, 0x6e0808ffu, 0xb0102effu, 0x900a26ffu, 0xe8c8b0ffu, 0x4a2a1affu, 0x202020ffu,
        0xd0d0d0ffu, 0x802020ffu, 0x305080ffu, 0xa08040ffu, 0x606060ffu, 0xffe080ffu,
    };
    uint32_t c = ROWS[row];
    if (set == 12) // a bonus set recolours its blood
        c = distinctColour(row + 40);
    else if (set == 13)
        c = distinctColour(row + 60, 0.8f, 0.9f);
    else if (set == 14)
        c = (c & 0xfefefe00u) >> 1 | 0xffu;
    return c;
}

Picture particleSheetPicture(int set)
{
    Picture p = makePicture(PARTICLE_SHEET_CELLS * PARTICLE_CELL_TEXELS, PARTICLE_SHEET_CELLS * PARTICLE_CELL_TEXELS,
                            COLOUR_CLEAR);
    for (int r = 0; r < PARTICLE_SHEET_CELLS; r++)
        for (int c = 0; c < PARTICLE_SHEET_CELLS; c++) {
            // Columns are fade stages: each further column a little more transparent.
            uint8_t alpha = uint8_t(255 - c * 15);
            fillRect(p, c * PARTICLE_CELL_TEXELS, r * PARTICLE_CELL_TEXELS, PARTICLE_CELL_TEXELS, PARTICLE_CELL_TEXELS,
                     withAlpha(particleRowColour(r, set), alpha));
        }
    return p;
}

Picture effectSheetPicture(int set)
{
    std::vector<AtlasRect> rects;
    std::vector<uint32_t> colours;
    for (int k = 0; k < EFFECT_SHEET_KINDS; k++) {
        const EffectSheetKind& kind = EFFECT_SHEET[k];
        // The multiplier burst's rows share one row of pictures.
        int rows = k == 6 ? 1 : kind.rows;
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < kind.columns; c++) {
                rects.push_back(effectSheetCell(k, r, c));
                uint32_t colour = k >= 1 && k <= 3 ? particleRowColour(r % 4, set)
                    : k == 0                       ? 0xb0a090ffu
                    : k == 6                       ? distinctColour(c + set)
                                                   : 0xfff8e0ffu;
                colours.push_back(withAlpha(colour, uint8_t(255 - 160 * c / std::max(1, kind.columns))));
            }
    }
    Picture p = drawAtlas({}, 522, 463, set, COLOUR_CLEAR);
    for (size_t i = 0; i < rects.size(); i++) {
        const AtlasRect& r = rects[i];
        if (r.w >= 16)
            drawCell(p, r.x, r.y, r.w, r.h, colours[i], int(i % 100));
        else {
            // Splats: a blob that fades over the animation frames.
            fillRect(p, r.x + 1, r.y, r.w - 2, r.h, colours[i]);
            fillRect(p, r.x, r.y + 1, r.w, r.h - 2, colours[i]);
        }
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

// ---- HUD ----

Picture hudFramePicture(int set)
{
    Picture p = makePicture(1280, 720, COLOUR_CLEAR);
    uint32_t colour = set == 0 ? 0x2c2922c0u : withAlpha(distinctColour(set), 0xc0);
    strokeRect(p, 0, 0, 1280, 720, colour, 6);
    return p;
}

Picture hudDetailsPicture(int set, int language)
{
    std::vector<AtlasRect> rects = {HUD_VIEWING_REPLAY};
    for (const AtlasRect& r : HUD_VIEWING_REPLAY_SIGN)
        rects.push_back(r);
    for (const AtlasRect& r : HUD_DETAILS_RECTS)
        rects.push_back(r);
    rects.push_back(HUD_POWER_MOTE);
    rects.push_back(HUD_COMBO_BAR_FULL);
    for (int d = 0; d < 10; d++) {
        rects.push_back(hudSmallDigit(d));
        rects.push_back(hudLargeDigit(d));
    }
    rects.push_back(HUD_SMALL_TIMES);
    rects.push_back(HUD_LARGE_SLASH);
    for (int i = 0; i < HUD_SHOUTOUTS; i++)
        rects.push_back(hudShoutout(i));
    rects.push_back(HUD_PAGE_NOTICE);
    rects.push_back(HUD_FRAME_CORNER);
    Picture p = drawAtlas(rects, 639, 564, set + language * 5, COLOUR_CLEAR);
    // Digits show their value, so counters read as numbers in a screenshot.
    for (int d = 0; d < 10; d++) {
        AtlasRect s = hudSmallDigit(d), l = hudLargeDigit(d);
        fillRect(p, s.x, s.y, s.w, s.h, COLOUR_CLEAR);
        fillRect(p, l.x, l.y, l.w, l.h, COLOUR_CLEAR);
        drawNumber(p, s.x + (s.w - 3) / 2, s.y, d, 1, COLOUR_WHITE);
        drawNumber(p, l.x + (l.w - 6) / 2, l.y + 3, d, 2, COLOUR_WHITE);
    }
    return p;
}

// ---- badges and labels ----

Picture badgeAtlasPicture()
{
    std::vector<AtlasRect> rects;
    for (int c = 0; c < BADGE_CELLS; c++)
        rects.push_back(badgeCellRect(c));
    rects.push_back(BADGE_LOCKED_RECT);
    return drawAtlas(rects, BADGE_LOCKED_RECT.x + BADGE_LOCKED_RECT.w, BADGE_LOCKED_RECT.y + BADGE_LOCKED_RECT.h, 3,
                     COLOUR_CLEAR);
}

Picture labelAtlasPicture()
{
    std::vector<AtlasRect> rects;
    for (int language = 0; language < 2; language++)
        for (int k = 0; k < LABEL_KINDS; k++)
            rects.push_back(labelRect(k, language));
    Picture p = drawAtlas(rects, 489, 269, 11, COLOUR_CLEAR);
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

// ---- renderer pictures ----

Picture flameSheetPicture()
{
    // The sprite the plain path draws around the girl: 8 x 8 cells of 32 x 32, each a radial glow that grows cell
    // by cell.
    Picture p = makePicture(256, 256, COLOUR_CLEAR);
    for (int cell = 0; cell < 64; cell++) {
        int cx = (cell % 8) * 32, cy = (cell / 8) * 32;
        float radius = 6 + 10 * (cell / 63.0f);
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++) {
                float d = std::hypot(x - 15.5f, y - 15.5f) / radius;
                uint8_t a = uint8_t(255 * std::clamp(1.0f - d, 0.0f, 1.0f));
                putTexel(p, cx + x, cy + y, 0xff000000u | uint32_t(a * 0.6f) << 16 | uint32_t(a * 0.2f) << 8 | a);
            }
    }
    return p;
}

Picture flameTonguesPicture()
{
    // The sheet the post effect bends the scene by, one cell per frame of a 60-frame loop. Across a cell runs
    // the angle around the girl, up a cell the distance out from the flame's inner edge, so each cell shows a
    // row of tongues rising from its bottom edge. The red channel is what bends and reddens the scene. The waves
    // fit a whole number of times into a cell's width, so the tongues close up around the circle, and a whole
    // number of times into the 60 frames, so the loop has no seam.
    constexpr float TAU = 6.2831853f;
    Picture p = makePicture(256, 256, COLOUR_BLACK);
    for (int cell = 0; cell < 64; cell++) {
        int cx = (cell % 8) * 32, cy = (cell / 8) * 32;
        float t = TAU * float(cell % 60) / 60.0f;
        for (int x = 0; x < 32; x++) {
            float a = TAU * float(x) / 32.0f;
            float height = 0.55f + 0.22f * std::sin(3 * a + 2 * t) + 0.14f * std::sin(5 * a - 3 * t + 1.3f) +
                0.08f * std::sin(8 * a + 5 * t + 0.4f);
            for (int y = 0; y < 32; y++) {
                float up = float(31 - y) / 31.0f; // 0 at the cell's bottom edge, 1 at its top
                float v = std::clamp(1.0f - up / std::max(height, 0.05f), 0.0f, 1.0f);
                v = v * v * (3 - 2 * v);
                uint32_t r = uint32_t(255 * v), g = uint32_t(190 * v * v), b = uint32_t(60 * v * v * v);
                putTexel(p, cx + x, cy + y, r << 24 | g << 16 | b << 8 | 0xffu);
            }
        }
    }
    return p;
}

Picture checkpointRingPicture()
{
    Picture p = makePicture(128, 128, COLOUR_CLEAR);
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 128; x++) {
            float d = std::hypot(x - 63.5f, y - 63.5f);
            float v = std::clamp(1.0f - std::fabs(d - 56) / 6, 0.0f, 1.0f);
            if (v > 0)
                putTexel(p, x, y, withAlpha(0xfff0c0ffu, uint8_t(255 * v)));
        }
    return p;
}

Picture paperTexturePicture()
{
    // Multiplied over the scene: nearly white, with a faint fibre so the layer can be seen to be there.
    Picture p = makePicture(256, 256, 0xf8f6f0ffu);
    for (int i = 0; i < 256; i += 16)
        fillRect(p, 0, i, 256, 1, 0xefece4ffu);
    return p;
}

Picture filmGrainPicture()
{
    // Blended over the scene as an overlay: mid grey leaves a texel as it is, lighter brightens and darker
    // darkens. Fine grain around mid grey, a few vertical scratches and dust specks, and corners a little darker.
    constexpr int SIZE = 256;
    Picture p = makePicture(SIZE, SIZE, 0x808080ffu);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    std::vector<float> grey(SIZE * SIZE);
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            float dx = (x - 127.5f) / 127.5f, dy = (y - 127.5f) / 127.5f;
            float vignette = 14.0f * std::clamp(dx * dx + dy * dy - 0.6f, 0.0f, 1.4f);
            grey[y * SIZE + x] = 112.0f + float(next() & 31) - vignette;
        }
    for (int k = 0; k < 5; k++) {
        int x = int(next() % SIZE);
        float shade = k % 2 ? 38.0f : -34.0f;
        for (int y = 0; y < SIZE; y++)
            if (next() % 7 != 0) // broken now and then, as a scratch is
                grey[y * SIZE + x] += shade;
    }
    for (int k = 0; k < 24; k++) {
        int x = int(next() % SIZE), y = int(next() % SIZE), r = 1 + int(next() % 2);
        float shade = k % 3 ? -45.0f : 40.0f;
        for (int j = -r; j <= r; j++)
            for (int i = -r; i <= r; i++)
                if (i * i + j * j <= r * r)
                    grey[((y + j + SIZE) % SIZE) * SIZE + (x + i + SIZE) % SIZE] += shade;
    }
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            uint32_t v = uint32_t(std::clamp(grey[y * SIZE + x], 0.0f, 255.0f));
            putTexel(p, x, y, v << 24 | v << 16 | v << 8 | 0xffu);
        }
    return p;
}

