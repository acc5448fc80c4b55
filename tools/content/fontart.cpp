// The bitmap font drawn from one of the builder's faces with Pango.
#include "content/fontart.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int GLYPHS = 256, COLUMNS = 16, FIRST = 32, LAST = 126;
constexpr float SPACING = 3.0f; // the game adds this to every table advance

float units(int pango) { return float(pango) / float(PANGO_SCALE); }

// The advance row of glyph 0 (row 0) and of each printable character. When a character the bitmap font does
// not hold follows an ASCII one, the game advances by the entry of the previous glyph's row in the column of
// that same row number; rows are therefore numbered where the column is a code no text holds (below 32, or 127
// and above), and there the entry is the glyph's plain advance.
int rowNumber(int order) { return order < FIRST ? order : order + (LAST + 1 - FIRST); }

} // namespace

void buildBitmapFont(Face face, float size, Picture& atlas, FontData& font)
{
    auto hold = holdType();
    PangoLayout* layout = faceLayout(face, 0, size);
    struct Glyph {
        PangoRectangle ink, logical;
    };
    Glyph glyphs[LAST + 1];
    int left = 0, top = 0, bottom = 0;
    for (int c = FIRST; c <= LAST; c++) {
        char s[2] = {char(c), 0};
        pango_layout_set_text(layout, s, 1);
        pango_layout_get_extents(layout, &glyphs[c].ink, &glyphs[c].logical);
        if (c == ' ')
            continue;
        // Ink left of the pen or above the line widens every cell the same, so no glyph is cut.
        left = std::max(left, int(std::ceil(-units(glyphs[c].ink.x))));
        top = std::max(top, int(std::ceil(-units(glyphs[c].ink.y))));
        bottom = std::max(bottom, int(std::ceil(units(glyphs[c].ink.y + glyphs[c].ink.height))));
    }
    const int lineHeight = top + std::max(bottom, int(std::ceil(units(glyphs['M'].logical.height))));
    auto cellWidth = [&](int c) {
        float right = std::max(units(glyphs[c].logical.width), units(glyphs[c].ink.x + glyphs[c].ink.width));
        return std::max(1, left + int(std::ceil(right)));
    };
    int widest = 0;
    for (int c = FIRST; c <= LAST; c++)
        widest = std::max(widest, cellWidth(c));
    const int cellW = widest + 2, cellH = lineHeight + 2;
    // Row 0 holds glyph 0 (the box); the printable characters follow, sixteen a row.
    const int rows = 1 + (LAST - FIRST + COLUMNS) / COLUMNS;
    Canvas canvas = makeCanvas(COLUMNS * cellW, rows * cellH);
    font = FontData{};
    font.lineHeight = lineHeight;
    font.glyphs.assign(GLYPHS, FontGlyph{});

    // Glyph 0: a hollow box as wide as a digit.
    const int boxW = std::max(4, cellWidth('0'));
    font.glyphs[0] = {1, 1, boxW, lineHeight, 0};
    setColour(canvas.cr, 0xffffffffu);
    cairo_set_line_width(canvas.cr, std::max(1.0f, size / 16.0f));
    cairo_rectangle(canvas.cr, 1 + 2, 1 + lineHeight / 4, boxW - 4, lineHeight / 2);
    cairo_stroke(canvas.cr);

    for (int c = FIRST; c <= LAST; c++) {
        int i = c - FIRST;
        int x = (i % COLUMNS) * cellW + 1, y = (1 + i / COLUMNS) * cellH + 1;
        char s[2] = {char(c), 0};
        pango_layout_set_text(layout, s, 1);
        cairo_save(canvas.cr);
        cairo_rectangle(canvas.cr, x, y, cellWidth(c), lineHeight);
        cairo_clip(canvas.cr);
        // Filled and traced with a hair of a line, which carries the face's thin strokes through the game's
        // drawing at half size and less.
        cairo_move_to(canvas.cr, x + left, y + top);
        pango_cairo_layout_path(canvas.cr, layout);
        cairo_set_line_width(canvas.cr, size / 36.0f);
        cairo_set_line_join(canvas.cr, CAIRO_LINE_JOIN_ROUND);
        cairo_fill_preserve(canvas.cr);
        cairo_stroke(canvas.cr);
        cairo_restore(canvas.cr);
        font.glyphs[c] = {x, y, cellWidth(c), lineHeight, rowNumber(1 + i)};
    }
    for (int c = 1; c < GLYPHS; c++)
        if (font.glyphs[c].x < 0)
            font.glyphs[c].advanceRow = 0;

    // Entry [row of p][c]: where c starts after p, kerning included, less the game's spacing.
    const int printable = LAST - FIRST + 1;
    font.advanceRows = rowNumber(printable) + 1;
    font.advances.assign(size_t(font.advanceRows) * GLYPHS, 0.0f);
    auto row = [&](int r) { return &font.advances[size_t(r) * GLYPHS]; };
    for (int c = 0; c < GLYPHS; c++)
        row(0)[c] = float(boxW) - SPACING;
    for (int p = FIRST; p <= LAST; p++) {
        float* entries = row(font.glyphs[p].advanceRow);
        const float plain = units(glyphs[p].logical.width) - SPACING;
        for (int c = 0; c < GLYPHS; c++)
            entries[c] = plain;
        for (int c = FIRST; c <= LAST; c++) {
            char pair[3] = {char(p), char(c), 0};
            pango_layout_set_text(layout, pair, 2);
            PangoRectangle at;
            pango_layout_index_to_pos(layout, 1, &at);
            entries[c] = units(at.x) - SPACING;
        }
    }
    g_object_unref(layout);
    atlas = canvasPicture(canvas);
}
