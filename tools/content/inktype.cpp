// Type placed by its ink, for rectangles shorter than a line of type.
#include "content/inktype.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace {

// What the text sets as at `size` in a box three times the height, where the lines always fit.
TextSet measureTall(AtlasRect box, const std::string& text, int language, TextStyle style, float size)
{
    // Equal size and minSize leave the measuring no room to shrink the text, so the search in
    // setTextByInk alone decides the size.
    style.size = style.minSize = size;
    style.valign = VALIGN_MIDDLE;
    style.wrap = false;
    return measureText({0, 0, box.w, box.h * 3}, text, language, style);
}

bool inkFits(const TextSet& t, AtlasRect box) { return t.ink.w <= box.w && t.ink.h <= box.h && t.fits; }

} // namespace

// Tries the largest size first and bisects down to minSize only if its ink overflows. If even the
// smallest overflows, it is set anyway, cut off by the clip and recorded with fits false.
TextSet setTextByInk(Canvas& canvas, AtlasRect box, const std::string& text, int language, const TextStyle& style)
{
    // Clamping bottom against top keeps the range valid when minSize is above size, and neither
    // end goes below 1.
    const float top = std::max(style.size, 1.0f), bottom = std::clamp(style.minSize, 1.0f, top);
    float size = top;
    TextSet t = measureTall(box, text, language, style, size);
    if (!inkFits(t, box)) {
        float lo = bottom, hi = top;
        size = bottom;
        while (hi - lo > 0.125f) {
            float mid = 0.5f * (lo + hi);
            if (inkFits(measureTall(box, text, language, style, mid), box))
                lo = size = mid;
            else
                hi = mid;
        }
        t = measureTall(box, text, language, style, size);
    }
    // Set it on a tall scratch canvas and move its ink into the middle of the box.
    Canvas scratch = makeCanvas(box.w, box.h * 3);
    TextStyle s = style;
    s.size = s.minSize = size;
    s.valign = VALIGN_MIDDLE;
    s.wrap = false;
    setText(scratch, {0, 0, box.w, box.h * 3}, text, language, s);
    // t.ink is measured from the top of the tall scratch box, so its own y is taken off again.
    // With box.y 100, box.h 20, ink.h 12 and ink.y 24, dy is 80 and the ink starts at 104, 4
    // texels clear above and below.
    const int dy = box.y + (box.h - t.ink.h) / 2 - t.ink.y;
    cairo_save(canvas.cr);
    cairo_rectangle(canvas.cr, box.x, box.y, box.w, box.h);
    cairo_clip(canvas.cr);
    cairo_set_source_surface(canvas.cr, scratch.surface.get(), box.x, dy);
    cairo_paint(canvas.cr);
    cairo_restore(canvas.cr);
    TextSet out = t;
    out.size = size;
    // Moves the ink from scratch to canvas coordinates and holds it to the box, since the clip has
    // cut whatever went past it.
    out.ink = {box.x + t.ink.x, std::max(box.y, dy + t.ink.y), std::min(t.ink.w, box.w), std::min(t.ink.h, box.h)};
    out.fits = inkFits(t, box);
    canvas.texts.push_back({text, box, out.ink, size, style.colour, out.fits});
    return out;
}

void whiteFigures(Canvas& canvas, AtlasRect box, const char* text, Face face, float weight, uint32_t colour)
{
    auto hold = holdType();
    // The largest size whose ink, thickened, fits the box.
    auto inkAt = [&](float size, PangoRectangle& ink) {
        PangoLayout* layout = faceLayout(face, 0, size);
        pango_layout_set_text(layout, text, -1);
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        return layout;
    };
    // size starts at 4 untested, so that is what gets drawn when nothing in the range fits.
    float lo = 4.0f, hi = float(box.h) * 2.0f, size = lo;
    while (hi - lo > 0.125f) {
        float mid = 0.5f * (lo + hi);
        PangoRectangle ink;
        g_object_unref(inkAt(mid, ink));
        // The outline adds `weight` on both sides of the ink, hence twice in each direction.
        if (float(ink.width) + 2 * weight <= float(box.w) && float(ink.height) + 2 * weight <= float(box.h))
            lo = size = mid;
        else
            hi = mid;
    }
    PangoRectangle ink;
    PangoLayout* layout = inkAt(size, ink);
    cairo_t* cr = canvas.cr;
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    const double x = box.x + (box.w - ink.width) * 0.5 - ink.x, y = box.y + (box.h - ink.height) * 0.5 - ink.y;
    cairo_move_to(cr, std::round(x), std::round(y));
    pango_cairo_layout_path(cr, layout);
    setColour(cr, colour);
    // A stroke lies half inside its path, so double the width thickens the figures outward by
    // exactly `weight`.
    cairo_set_line_width(cr, weight * 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_fill_preserve(cr);
    if (weight > 0)
        cairo_stroke(cr);
    // Cairo's save and restore leave the path alone; with weight 0 the preserved outline would
    // otherwise leak into the next drawing.
    cairo_new_path(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

const char* const PIXEL_DIGITS[10][5] = {
    {".##.", "#..#", "#..#", "#..#", ".##."}, {".#", "##", ".#", ".#", ".#"},
    {"###.", "...#", ".##.", "#...", "####"}, {"###.", "...#", ".##.", "...#", "###."},
    {"#..#", "#..#", "####", "...#", "...#"}, {"####", "#...", "###.", "...#", "###."},
    {".##.", "#...", "###.", "#..#", ".##."}, {"####", "...#", "..#.", ".#..", ".#.."},
    {".##.", "#..#", ".##.", "#..#", ".##."}, {".##.", "#..#", ".###", "...#", ".##."},
};

// Reads exactly five rows, each up to its own terminator, so glyphs may differ in width: the 1
// covers two columns.
void pixelGlyph(Canvas& canvas, int x, int y, const char* const rows[5], uint32_t colour)
{
    setColour(canvas.cr, colour);
    for (int j = 0; j < 5; j++)
        for (int i = 0; rows[j][i]; i++)
            if (rows[j][i] == '#') {
                cairo_rectangle(canvas.cr, x + i, y + j, 1, 1);
                cairo_fill(canvas.cr);
            }
}
