// The bitmap font drawn from a TrueType font with SDL2_ttf.
#include "content/fontart.h"

#include "content/draw.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>

bool buildBitmapFont(const char* ttfPath, int pointSize, Picture& atlas, FontData& font)
{
    if (!TTF_WasInit() && TTF_Init() != 0)
        return false;
    TTF_Font* ttf = TTF_OpenFont(ttfPath, pointSize);
    if (!ttf)
        return false;

    constexpr int GLYPHS = 256, COLUMNS = 16, FIRST = 32, LAST = 126;
    const int lineHeight = TTF_FontHeight(ttf);
    int cellW = 1;
    for (int c = FIRST; c <= LAST; c++) {
        int minx, maxx, miny, maxy, advance;
        if (TTF_GlyphMetrics(ttf, Uint16(c), &minx, &maxx, &miny, &maxy, &advance) == 0)
            cellW = std::max({cellW, advance, maxx});
    }
    cellW += 2;
    const int cellH = lineHeight + 2;
    // Row 0 holds glyph 0 (the box); the printable characters follow, sixteen a row.
    const int rows = 1 + (LAST - FIRST + COLUMNS) / COLUMNS;
    atlas = makePicture(COLUMNS * cellW, rows * cellH, COLOUR_CLEAR);
    font = FontData{};
    font.lineHeight = lineHeight;
    font.glyphs.assign(GLYPHS, FontGlyph{});

    // Glyph 0: a hollow box as wide as a digit.
    int boxW = std::max(4, pointSize / 2);
    font.glyphs[0] = {1, 1, boxW, lineHeight, 0};
    strokeRect(atlas, 1 + 1, 1 + lineHeight / 4, boxW - 2, lineHeight / 2, COLOUR_WHITE);

    SDL_Color white = {255, 255, 255, 255};
    for (int c = FIRST; c <= LAST; c++) {
        int i = c - FIRST;
        int x = (i % COLUMNS) * cellW + 1, y = (1 + i / COLUMNS) * cellH + 1;
        char text[2] = {char(c), 0};
        SDL_Surface* rendered = TTF_RenderText_Blended(ttf, text, white);
        if (!rendered)
            continue;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!s)
            continue;
        int w = std::min(s->w, cellW - 2), h = std::min(s->h, cellH - 2);
        SDL_LockSurface(s);
        for (int yy = 0; yy < h; yy++) {
            const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(yy) * s->pitch;
            for (int xx = 0; xx < w; xx++)
                putTexel(atlas, x + xx, y + yy, 0xffffff00u | row[xx * 4 + 3]);
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        font.glyphs[c] = {x, y, w, h, 0};
    }
    TTF_CloseFont(ttf);

    // Advances by the width of the glyph before: one advance row per distinct width. The game adds 3 texels of
    // spacing to every table advance, so the table holds the width less 3.
    std::map<int, int> rowOfWidth;
    for (int c = 0; c < GLYPHS; c++)
        if (font.glyphs[c].x >= 0)
            rowOfWidth.emplace(font.glyphs[c].w, 0);
    int row = 0;
    for (auto& [width, r] : rowOfWidth)
        r = row++;
    font.advanceRows = row;
    font.advances.assign(size_t(row) * GLYPHS, 0.0f);
    for (auto& [width, r] : rowOfWidth)
        for (int c = 0; c < GLYPHS; c++)
            font.advances[size_t(r) * GLYPHS + c] = float(width - 3);
    for (int c = 0; c < GLYPHS; c++)
        font.glyphs[c].advanceRow = rowOfWidth[font.glyphs[c].x >= 0 ? font.glyphs[c].w : font.glyphs[0].w];
    return true;
}
