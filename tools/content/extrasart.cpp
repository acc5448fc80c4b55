// The extras atlas (scr_04_extra): the toolbar with its tabs, the page's side leaf and shades (cut from the shared
// atlas's plain page, so that they join it without a seam), the bonus levels' plates and seals, the counters, the
// gallery's thumbnails and overlays, the cut-scenes' plates, the prompts, the selectors and the artists' panels.
#include "content/art.h"

#include "content/inkscenes.h"
#include "content/keyart.h"
#include "content/style.h"
#include "content/texts.h"
#include "content/typeset.h"
#include "frontend/extrasatlas.h"
#include "frontend/menuatlas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int ATLAS_W = 3331, ATLAS_H = 2640;
constexpr uint32_t EXTRAS_SEED = 3301;
// The side leaf lies in the atlas 31 texels left of and 127 above where the pages draw it.
constexpr int LEAF_DX = 31, LEAF_DY = 127;
constexpr AtlasRect LEAF = {813, 1, 436, 592};
// The flat colour of the rules the pages draw (one texel, in the middle of the up arrow).
constexpr int RULE_X = 1235, RULE_Y = 1352;

std::vector<Point> joined(std::initializer_list<std::vector<Point>> parts)
{
    std::vector<Point> all;
    for (const std::vector<Point>& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::string numberedKey(const char* prefix, int n, const char* suffix = "")
{
    return std::string(prefix) + std::to_string(n) + suffix;
}

std::string roman(int n)
{
    static const struct {
        int value;
        const char* text;
    } DIGITS[] = {{10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}};
    std::string s;
    for (const auto& d : DIGITS)
        while (n >= d.value) {
            s += d.text;
            n -= d.value;
        }
    return s;
}

// A part of a picture, without its texts.
Picture cropOf(const Picture& p, AtlasRect r)
{
    Picture out = makePicture(r.w, r.h, 0);
    for (int y = 0; y < r.h; y++)
        for (int x = 0; x < r.w; x++) {
            const int sx = r.x + x, sy = r.y + y;
            if (sx < 0 || sy < 0 || sx >= p.width || sy >= p.height)
                continue;
            std::copy_n(&p.rgba[(size_t(sy) * p.width + sx) * 4], 4, &out.rgba[(size_t(y) * r.w + x) * 4]);
        }
    return out;
}

// Draws a picture at (x, y) through a vertical ramp of opacity: `a0` at row y0 of the picture to `a1` at row y1,
// held beyond.
void drawRamped(Canvas& c, const Picture& p, int x, int y, float y0, float a0, float y1, float a1)
{
    Canvas source = pictureCanvas(p);
    cairo_save(c.cr);
    cairo_set_source_surface(c.cr, source.surface.get(), x, y);
    cairo_pattern_t* mask = cairo_pattern_create_linear(0, y + y0, 0, y + y1);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, a0);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, a1);
    cairo_rectangle(c.cr, x, y, p.width, p.height);
    cairo_clip(c.cr);
    cairo_mask(c.cr, mask);
    cairo_pattern_destroy(mask);
    cairo_restore(c.cr);
}

// A picture scaled to cover the rectangle (cropped to its shape, centred), smoothed.
void drawCover(Canvas& c, const Picture& p, AtlasRect r)
{
    if (p.width <= 0 || p.height <= 0)
        return;
    Canvas source = pictureCanvas(p);
    const double s = std::max(double(r.w) / p.width, double(r.h) / p.height);
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    cairo_translate(c.cr, r.x + (r.w - p.width * s) * 0.5, r.y + (r.h - p.height * s) * 0.5);
    cairo_scale(c.cr, s, s);
    cairo_set_source_surface(c.cr, source.surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(c.cr), CAIRO_FILTER_GOOD);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
}

void fill(Canvas& c, AtlasRect r, uint32_t colour)
{
    setColour(c.cr, colour);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_fill(c.cr);
}

TextStyle style(float size, uint32_t colour = INK, Face face = FACE_BOOK)
{
    TextStyle t;
    t.face = face;
    t.size = size;
    t.colour = colour;
    return t;
}

// ---- the frame of the screen: leaf, toolbar, shades, arrows ----

void sideLeaf(Canvas& c, const Picture& page)
{
    drawPicture(c, cropOf(page, {LEAF.x + LEAF_DX, LEAF.y + LEAF_DY, LEAF.w, LEAF.h}), LEAF.x, LEAF.y);
    // A red ribbon marker hangs from under the toolbar at the leaf's right, over every tab's page.
    const float rx = 1200.0f, top = float(LEAF.y), bottom = float(LEAF.y + 150);
    std::vector<Point> ribbon = {{rx, top}, {rx + 18, top}, {rx + 18, bottom}, {rx + 9, bottom - 10}, {rx, bottom}};
    inkFill(c, ribbon, INK_RED);
    inkFill(c, {{rx + 12, top}, {rx + 18, top}, {rx + 18, bottom}, {rx + 12, bottom - 4}}, DRIED_RED);
    inkStroke(c, ribbon, Pen{DRIED_RED, 1.0f, 0.2f, 0.2f, false, EXTRAS_SEED + 1}, true);
}

// The tabs' labels at one size, set from the top of their boxes, so the highlighted label matches the plain one.
TextStyle tabStyle(int language)
{
    TextStyle t = style(30.0f);
    t.minSize = 18.0f;
    t.valign = VALIGN_TOP;
    for (int k = 0; k < 5; k++) {
        const AtlasRect& w = EXTRAS_TOOLBAR_WHITE[language][k];
        t.size = std::min(t.size, measureText({0, 0, w.w, w.h}, text(numberedKey("extras.tab", k).c_str(), language),
                                              language, t)
                                      .size);
    }
    return t;
}

// The toolbar: a strip of paper lying over the top of the page, casting its shadow on it, with the title and the
// five tabs.
void toolbar(Canvas& c, int language)
{
    const int ox = EXTRAS_TOOLBAR.x, oy = EXTRAS_TOOLBAR.y;
    constexpr int STRIP = 126;
    cairo_save(c.cr);
    cairo_pattern_t* shadow = cairo_pattern_create_linear(0, oy + STRIP, 0, oy + STRIP + 14);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0.25, 0.18, 0.1, 0.35);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0.25, 0.18, 0.1, 0.0);
    cairo_set_source(c.cr, shadow);
    cairo_rectangle(c.cr, ox, oy + STRIP, 1280, 14);
    cairo_fill(c.cr);
    cairo_pattern_destroy(shadow);
    cairo_restore(c.cr);
    drawPaper(c, {ox, oy, 1280, STRIP}, EXTRAS_SEED + 3, PaperLook{PAPER, 0.6f, 0.35f});
    inkLine(c, {float(ox), float(oy + STRIP - 1)}, {float(ox + 1280), float(oy + STRIP - 1)},
            Pen{INK, 1.8f, 0.2f, 0.3f, false, EXTRAS_SEED + 4});
    inkLine(c, {float(ox + 40), float(oy + STRIP - 7)}, {float(ox + 1240), float(oy + STRIP - 7)},
            Pen{SEPIA, 0.9f, 0.2f, 0.3f, false, EXTRAS_SEED + 5});
    TextStyle title = style(language == 1 ? 40.0f : 48.0f);
    setText(c, {ox + 440, oy + 12, 400, 56}, text("extras.title", language), language, title);
    const TextStyle tab = tabStyle(language);
    for (int k = 0; k < 5; k++) {
        const AtlasRect& w = EXTRAS_TOOLBAR_WHITE[language][k];
        const int x = EXTRAS_TOOLBAR_WHITE_X[language][k];
        setText(c, {ox + x, oy + 84, w.w, w.h}, text(numberedKey("extras.tab", k).c_str(), language), language, tab);
        if (k < 4) {
            const float mid = float(ox + (x + w.w + EXTRAS_TOOLBAR_WHITE_X[language][k + 1]) / 2), y = float(oy + 100);
            inkFill(c, {{mid, y - 5}, {mid + 5, y}, {mid, y + 5}, {mid - 5, y}}, INK_RED);
        }
    }
    // The highlighted labels: the same words in red, where the pages lay them over the toolbar.
    TextStyle red = tab;
    red.colour = INK_RED;
    for (int k = 0; k < 5; k++)
        setText(c, EXTRAS_TOOLBAR_WHITE[language][k], text(numberedKey("extras.tab", k).c_str(), language), language,
                red);
}

void shades(Canvas& c, const Picture& page)
{
    // The page itself, opaque under the toolbar and fading out below it; and fading in at the foot.
    drawRamped(c, cropOf(page, {0, 0, EXTRAS_TOP_SHADE.w, EXTRAS_TOP_SHADE.h}), EXTRAS_TOP_SHADE.x, EXTRAS_TOP_SHADE.y,
               132, 1.0f, 196, 0.0f);
    drawRamped(c, cropOf(page, {0, 609, EXTRAS_BOTTOM_SHADE.w, EXTRAS_BOTTOM_SHADE.h}), EXTRAS_BOTTOM_SHADE.x,
               EXTRAS_BOTTOM_SHADE.y, 0, 0.0f, 50, 1.0f);
}

void arrow(Canvas& c, AtlasRect r, bool up)
{
    const float cx = float(r.x) + 50.0f, cy = float(r.y) + 15.5f, s = up ? -1.0f : 1.0f;
    inkFill(c, {{cx - 14, cy - s * 8}, {cx + 14, cy - s * 8}, {cx, cy + s * 10}}, INK_RED);
    // Flourishes either side.
    for (float side : {-1.0f, 1.0f}) {
        inkFill(c, limbPoints({cx + side * 20, cy}, {cx + side * 28, cy - s * 5}, {cx + side * 38, cy - s * 4},
                              {cx + side * 48, cy + s * 1}, 3.0f, 0.6f),
                SEPIA);
        inkFill(c, circlePoints({cx + side * 18, cy - s * 1}, 2.0f), SEPIA);
    }
}

// ---- the bonus levels ----

// The five bonus levels' pictures, drawn to any rectangle: 12 the Inkwell, 13 the Lantern Fair, 14 the Margins,
// 15 the Bindery, 16 the Last Page, each with its number on a small plate.
void bonusScene(Canvas& c, AtlasRect r, int level, uint32_t seed)
{
    clipTo(c, r);
    const float x0 = float(r.x), y0 = float(r.y), w = float(r.w), h = float(r.h);
    auto P = [&](float u, float v) { return Point{x0 + u * w, y0 + v * h}; };
    inkFill(c, rectPoints(r), PAPER_LIGHT);
    if (level == 12) {
        // A great inkwell at night: a squat bottle with its neck and rim, ink welling over and pooling at its
        // foot, the girl standing on the rim.
        flatWash(c, rectPoints(r), WASH_GREY, 0.35f);
        inkHatch(c, rectPoints(r), 15.0f, 6.0f, Pen{INK, 0.8f, 0.3f, 0.3f, true, seed + 1});
        std::vector<Point> pool = ellipsePoints(P(0.5f, 0.95f), w * 0.46f, h * 0.06f);
        inkFill(c, pool, INK);
        std::vector<Point> body = joined({bezierPoints(P(0.2f, 0.95f), P(0.1f, 0.8f), P(0.14f, 0.62f), P(0.34f, 0.56f)),
                                          bezierPoints(P(0.34f, 0.56f), P(0.38f, 0.55f), P(0.39f, 0.5f), P(0.39f, 0.44f)),
                                          bezierPoints(P(0.61f, 0.44f), P(0.61f, 0.5f), P(0.62f, 0.55f), P(0.66f, 0.56f)),
                                          bezierPoints(P(0.66f, 0.56f), P(0.86f, 0.62f), P(0.9f, 0.8f), P(0.8f, 0.95f))});
        inkFill(c, body, PAPER);
        // Shading round the glass: hatching that follows its curve, darker on the right.
        std::vector<Point> right = body;
        for (Point& p : right)
            p.x = std::max(p.x, x0 + w * 0.58f);
        inkHatch(c, right, 75.0f, 3.0f, Pen{INK, 0.9f, 0.3f, 0.3f, true, seed + 2});
        inkHatch(c, body, 95.0f, 5.0f, Pen{SEPIA, 0.8f, 0.3f, 0.3f, true, seed + 3});
        inkStroke(c, body, Pen{INK, 2.4f, 0.3f, 0.4f, false, seed + 4}, true);
        // The light on the glass, and its label.
        inkStroke(c, bezierPoints(P(0.24f, 0.86f), P(0.21f, 0.76f), P(0.24f, 0.66f), P(0.32f, 0.61f)),
                  Pen{PAPER_LIGHT, w * 0.012f, 0.3f, 0.2f, true, seed + 5});
        const AtlasRect label = {int(x0 + w * 0.36f), int(y0 + h * 0.7f), int(w * 0.28f), int(h * 0.13f)};
        inkFill(c, rectPoints(label), PAPER_LIGHT);
        inkStroke(c, rectPoints(label), Pen{INK, 1.2f, 0.2f, 0.2f, false, seed + 6}, true);
        inkLine(c, {float(label.x + label.w * 0.2f), float(label.y + label.h * 0.5f)},
                {float(label.x + label.w * 0.8f), float(label.y + label.h * 0.5f)}, Pen{FADED_INK, 1.0f, 0.3f, 0.3f, true, seed + 7});
        // The rim and the ink brimming in it, running down the glass.
        inkFill(c, ellipsePoints(P(0.5f, 0.44f), w * 0.13f, h * 0.035f), INK);
        inkStroke(c, ellipsePoints(P(0.5f, 0.44f), w * 0.14f, h * 0.042f), Pen{INK, 2.0f, 0.3f, 0.3f, false, seed + 8}, true);
        inkFill(c, limbPoints(P(0.42f, 0.45f), P(0.40f, 0.52f), P(0.34f, 0.58f), P(0.30f, 0.70f), w * 0.025f, w * 0.012f), INK);
        inkFill(c, limbPoints(P(0.60f, 0.45f), P(0.62f, 0.5f), P(0.7f, 0.6f), P(0.74f, 0.74f), w * 0.02f, w * 0.009f), INK);
        drawGirlFigure(c, {x0 + w * 0.57f, y0 + h * 0.415f}, h * 0.26f, false, seed + 9);
    } else if (level == 13) {
        // Strings of paper lanterns over the stalls of a fair at night.
        flatWash(c, rectPoints(r), WASH_GREY, 0.28f);
        inkHatch(c, rectPoints(r), 0.0f, 6.0f, Pen{colourAlpha(INK, 180), 0.8f, 0.3f, 0.3f, true, seed + 1});
        for (int k = 0; k < 3; k++) {
            const float sx = 0.12f + 0.28f * float(k);
            std::vector<Point> stall = {P(sx, 0.72f), P(sx + 0.11f, 0.56f), P(sx + 0.22f, 0.72f), P(sx + 0.22f, 1.0f),
                                        P(sx, 1.0f)};
            inkFill(c, stall, PAPER);
            inkHatch(c, stall, 90.0f, 5.0f, Pen{SEPIA, 1.0f, 0.3f, 0.3f, true, seed + 10 + uint32_t(k)});
            inkStroke(c, stall, Pen{INK, 1.8f, 0.3f, 0.3f, false, seed + 20 + uint32_t(k)}, true);
        }
        for (int line = 0; line < 2; line++) {
            const float y = 0.16f + 0.2f * float(line);
            std::vector<Point> rope = bezierPoints(P(0.0f, y), P(0.3f, y + 0.14f), P(0.7f, y + 0.14f), P(1.0f, y));
            inkStroke(c, rope, Pen{INK, 1.2f, 0.3f, 0.3f, false, seed + 30 + uint32_t(line)});
            for (int k = 1; k < 6; k++) {
                const Point p = rope[rope.size() * k / 6];
                flatWash(c, circlePoints({p.x, p.y + h * 0.05f}, h * 0.07f), 0xf3dfb0ffu, 0.6f);
                std::vector<Point> lantern = ellipsePoints({p.x, p.y + h * 0.05f}, w * 0.025f, h * 0.04f);
                inkFill(c, lantern, (k + line) % 2 ? INK_RED : DRIED_RED);
                inkStroke(c, lantern, Pen{INK, 1.0f, 0.2f, 0.2f, false, seed + 50 + uint32_t(k)}, true);
            }
        }
        drawGirlFigure(c, {x0 + w * 0.5f, y0 + h * 0.98f}, h * 0.3f, true, seed + 5);
    } else if (level == 14) {
        // The margin of a page: its ruled lines, notes in a faded hand, and the girl walking the margin's rule.
        for (int k = 0; k < 9; k++)
            inkLine(c, P(0.0f, 0.12f + 0.1f * float(k)), P(1.0f, 0.12f + 0.1f * float(k)),
                    Pen{colourAlpha(SEPIA, 120), 0.9f, 0.2f, 0.3f, false, seed + uint32_t(k)});
        inkLine(c, P(0.3f, 0.0f), P(0.3f, 1.0f), Pen{INK_RED, 1.6f, 0.2f, 0.3f, false, seed + 20});
        InkRandom rnd = inkRandom(seed + 21);
        for (int k = 0; k < 9; k++) {
            const float y = 0.12f + 0.1f * float(k) - 0.025f;
            float x = 0.36f;
            while (x < 0.94f) {
                const float len = randomRange(rnd, 0.04f, 0.12f);
                inkStroke(c, bezierPoints(P(x, y), P(x + len * 0.3f, y - 0.02f), P(x + len * 0.7f, y + 0.02f), P(x + len, y)),
                          Pen{FADED_INK, 1.0f, 0.4f, 0.4f, true, seed + 30 + uint32_t(k) * 7 + uint32_t(x * 100)});
                x += len + 0.03f;
            }
        }
        // A doodled spiral and an arrow in the margin.
        std::vector<Point> spiral;
        for (int k = 0; k < 60; k++) {
            float a = float(k) * 0.32f, rr = float(k) * 0.0009f * w;
            spiral.push_back({x0 + w * 0.14f + rr * std::cos(a), y0 + h * 0.3f + rr * std::sin(a)});
        }
        inkStroke(c, spiral, Pen{SEPIA, 1.2f, 0.3f, 0.2f, true, seed + 40});
        drawGirlFigure(c, {x0 + w * 0.17f, y0 + h * 0.92f}, h * 0.3f, true, seed + 41);
    } else if (level == 15) {
        // The bindery: stacks of books, sewing threads hanging, a press's great screw.
        inkHatch(c, rectPoints(r), 90.0f, 6.0f, Pen{colourAlpha(SEPIA, 140), 0.8f, 0.3f, 0.3f, true, seed});
        InkRandom rnd = inkRandom(seed + 1);
        for (int stack = 0; stack < 3; stack++) {
            float y = 0.98f;
            const float sx = 0.08f + 0.32f * float(stack);
            for (int k = 0; k < 6 - stack; k++) {
                const float bh = randomRange(rnd, 0.05f, 0.08f), bw = randomRange(rnd, 0.18f, 0.24f);
                const float off = randomRange(rnd, -0.02f, 0.02f);
                AtlasRect b = {int(x0 + w * (sx + off)), int(y0 + h * (y - bh)), int(w * bw), int(h * bh)};
                inkFill(c, rectPoints(b), k % 3 == 1 ? DRIED_RED : PAPER);
                if (k % 3 != 1)
                    inkHatch(c, rectPoints(b), 0.0f, 3.0f, Pen{SEPIA, 0.8f, 0.2f, 0.2f, true, seed + 10 + uint32_t(k)});
                inkStroke(c, rectPoints(b), Pen{INK, 1.4f, 0.2f, 0.2f, false, seed + 20 + uint32_t(k)}, true);
                y -= bh;
            }
        }
        for (int k = 0; k < 5; k++)
            inkLine(c, P(0.12f + 0.18f * float(k), 0.0f), P(0.13f + 0.18f * float(k), 0.22f + 0.05f * float(k % 3)),
                    Pen{INK_RED, 1.0f, 0.2f, 0.4f, false, seed + 30 + uint32_t(k)});
        inkFill(c, rectPoints({int(x0 + w * 0.74f), int(y0), int(w * 0.05f), int(h * 0.4f)}), INK);
        for (int k = 0; k < 8; k++)
            inkLine(c, P(0.735f, 0.04f + 0.045f * float(k)), P(0.795f, 0.06f + 0.045f * float(k)),
                    Pen{PAPER_LIGHT, 1.0f, 0.1f, 0.1f, false, seed + 40 + uint32_t(k)});
        drawGirlFigure(c, {x0 + w * 0.62f, y0 + h * 0.98f}, h * 0.32f, false, seed + 50);
    } else {
        // The last page: a leaf of text breaking off at its foot, the torn edge, and the girl at the last line.
        std::vector<Point> leaf = {P(0.1f, 0.06f), P(0.9f, 0.06f), P(0.9f, 0.7f)};
        InkRandom rnd = inkRandom(seed + 1);
        for (float u = 0.9f; u > 0.1f; u -= 0.04f)
            leaf.push_back(P(u, 0.7f + randomRange(rnd, -0.03f, 0.04f)));
        leaf.push_back(P(0.1f, 0.72f));
        inkFill(c, movedPoints(leaf, 4, 5), PAPER_SHADOW);
        inkFill(c, leaf, PAPER);
        inkStroke(c, leaf, Pen{INK, 1.6f, 0.3f, 0.4f, false, seed + 2}, true);
        for (int k = 0; k < 7; k++) {
            const float y = 0.14f + 0.07f * float(k), end = k == 6 ? 0.45f : 0.82f;
            inkLine(c, P(0.18f, y), P(end, y), Pen{FADED_INK, 1.2f, 0.4f, 0.4f, true, seed + 10 + uint32_t(k)});
        }
        inkFill(c, circlePoints(P(0.48f, 0.56f), std::min(w, h) * 0.012f), INK_RED);
        drawGirlFigure(c, {x0 + w * 0.7f, y0 + h * 0.95f}, h * 0.3f, false, seed + 20);
        inkStroke(c, bezierPoints(P(0.0f, 0.95f), P(0.3f, 0.92f), P(0.6f, 0.97f), P(1.0f, 0.95f)),
                  Pen{INK, 2.0f, 0.3f, 0.5f, true, seed + 21});
    }
    unclip(c);
    plateFrame(c, r, seed + 60);
    // The plate's number in a small cartouche at its top right (the play prompt lies at its foot).
    const AtlasRect tag = {r.x + r.w - 80, r.y + 10, 68, 26};
    inkFill(c, rectPoints(tag), PAPER_LIGHT);
    inkStroke(c, rectPoints(tag), Pen{INK, 1.2f, 0.2f, 0.2f, false, seed + 61}, true);
    TextStyle t = style(20.0f);
    t.minSize = 16.0f;
    setText(c, tag, roman(level), 0, t);
}

// A sealed bonus level: a folded sheet over its picture, tied and sealed in red; the highlighted one has its
// tearing line marked.
void sealedPage(Canvas& c, AtlasRect r, bool highlighted, int language, uint32_t seed)
{
    const AtlasRect sheet = {r.x + 7, r.y + 7, r.w - 14, r.h - 14};
    inkFill(c, movedPoints(rectPoints(sheet), 3, 4), colourAlpha(PAPER_SHADOW, 200));
    inkFill(c, rectPoints(sheet), highlighted ? PAPER_LIGHT : PAPER);
    inkHatch(c, rectPoints(sheet), 45.0f, highlighted ? 9.0f : 6.0f,
             Pen{colourAlpha(SEPIA, highlighted ? 70 : 120), 0.8f, 0.3f, 0.3f, true, seed});
    // The folded corner.
    const float fx = float(sheet.x + sheet.w), fy = float(sheet.y);
    inkFill(c, {{fx - 34, fy}, {fx, fy + 34}, {fx - 34, fy + 34}}, PAPER_SHADOW);
    inkStroke(c, {{fx - 34, fy}, {fx - 34, fy + 34}, {fx, fy + 34}}, Pen{SEPIA, 1.0f, 0.2f, 0.2f, false, seed + 1});
    inkStroke(c, rectPoints(sheet), Pen{INK, 1.8f, 0.3f, 0.3f, false, seed + 2}, true);
    // The cord crossing it and the seal where it is tied.
    const Point seal = {float(r.x + r.w / 2), float(r.y + 138)};
    inkLine(c, {float(sheet.x), seal.y - 20}, {float(sheet.x + sheet.w), seal.y + 14}, Pen{DRIED_RED, 2.0f, 0.2f, 0.4f, false, seed + 3});
    inkLine(c, {seal.x - 10, float(sheet.y)}, {seal.x + 8, float(sheet.y + sheet.h)}, Pen{DRIED_RED, 2.0f, 0.2f, 0.4f, false, seed + 4});
    inkFill(c, blobPoints(seal, 30.0f, 0.14f, seed + 5), INK_RED);
    inkStroke(c, circlePoints(seal, 19.0f), Pen{DRIED_RED, 2.0f, 0.3f, 0.3f, false, seed + 6}, true);
    inkFill(c, {{seal.x, seal.y - 9}, {seal.x + 8, seal.y}, {seal.x, seal.y + 9}, {seal.x - 8, seal.y}}, DRIED_RED);
    if (highlighted)
        for (float x = float(sheet.x + 6); x < float(sheet.x + sheet.w - 6); x += 9.0f)
            inkLine(c, {x, float(sheet.y + sheet.h - 12)}, {x + 4, float(sheet.y + sheet.h - 12)},
                    Pen{INK_RED, 1.4f, 0.1f, 0.1f, false, seed + 7 + uint32_t(x)});
    // The words on slips of paper pasted over the cord.
    auto slip = [&](AtlasRect box) {
        inkFill(c, rectPoints(box), PAPER_LIGHT);
        inkStroke(c, rectPoints(box), Pen{SEPIA, 1.0f, 0.2f, 0.2f, false, seed + 8 + uint32_t(box.y)}, true);
    };
    const AtlasRect title = {sheet.x + 60, sheet.y + 10, sheet.w - 120, 40};
    slip(title);
    setText(c, {title.x + 4, title.y + 2, title.w - 8, title.h - 4}, text("extras.sealed", language), language,
            style(30.0f, INK, FACE_BOOK));
    // What opens it, at the foot on the right: the unlock prompt lies at the left and the no-token mark over
    // the seal.
    TextStyle note = style(19.0f, SEPIA, FACE_BOOK_ITALIC);
    note.minSize = 16.0f;
    const AtlasRect foot = {sheet.x + 108, sheet.y + sheet.h - 46, sheet.w - 116, 30};
    slip(foot);
    setText(c, {foot.x + 4, foot.y + 2, foot.w - 8, foot.h - 4}, text("extras.sealed_note", language), language, note);
}

// No token in hand: the seal's place left empty and struck through.
void noTokenMark(Canvas& c, AtlasRect r, int language)
{
    const Point centre = {float(r.x + r.w / 2), float(r.y + 56)};
    inkFill(c, circlePoints(centre, 46.0f), colourAlpha(PAPER_LIGHT, 235));
    for (int k = 0; k < 24; k += 2) {
        float a0 = float(k) * 3.14159f / 12.0f, a1 = float(k + 1) * 3.14159f / 12.0f;
        inkLine(c, {centre.x + 38 * std::cos(a0), centre.y + 38 * std::sin(a0)},
                {centre.x + 38 * std::cos(a1), centre.y + 38 * std::sin(a1)}, Pen{INK, 2.2f, 0.1f, 0.1f, false, 900 + uint32_t(k)});
    }
    inkLine(c, {centre.x - 30, centre.y + 30}, {centre.x + 30, centre.y - 30}, Pen{INK_RED, 5.0f, 0.2f, 0.3f, false, 930});
    const AtlasRect label = {r.x + 4, r.y + 104, r.w - 8, 28};
    inkFill(c, rectPoints(label), PAPER_LIGHT);
    inkStroke(c, rectPoints(label), Pen{INK, 1.2f, 0.2f, 0.2f, false, 931}, true);
    TextStyle t = style(20.0f);
    t.minSize = 16.0f;
    setText(c, label, text("extras.no_token", language), language, t);
}

// A counter's plate: a dark roundel where the game writes the count in cream, the counted thing beside it, and
// its name.
void counterPlate(Canvas& c, AtlasRect r, Point roundel, bool keys, int language, uint32_t seed)
{
    const AtlasRect card = {r.x + 2, r.y + 2, r.w - 5, r.h - 5};
    inkFill(c, movedPoints(rectPoints(card), 2, 3), colourAlpha(PAPER_SHADOW, 220));
    inkFill(c, rectPoints(card), PAPER_LIGHT);
    inkStroke(c, rectPoints(card), Pen{INK, 1.6f, 0.2f, 0.3f, false, seed}, true);
    inkFill(c, circlePoints(roundel, 20.0f), INK);
    inkStroke(c, circlePoints(roundel, 23.0f), Pen{SEPIA, 1.0f, 0.2f, 0.2f, false, seed + 1}, true);
    const float tx = float(r.x + r.w) - 38.0f, ty = roundel.y;
    if (keys) {
        drawKeyFigure(c, {tx, ty}, 52.0f, -0.6f, INK, seed + 2);
    } else {
        inkFill(c, blobPoints({tx, ty}, 22.0f, 0.12f, seed + 3), INK_RED);
        inkStroke(c, circlePoints({tx, ty}, 14.0f), Pen{DRIED_RED, 1.8f, 0.3f, 0.3f, false, seed + 4}, true);
        inkFill(c, {{tx, ty - 7}, {tx + 6, ty}, {tx, ty + 7}, {tx - 6, ty}}, DRIED_RED);
    }
    TextStyle t = style(18.0f, SEPIA, FACE_BOOK_ITALIC);
    t.minSize = 16.0f;
    const int top = keys ? int(roundel.y) + 26 : r.y + 6;
    setText(c, {r.x + 6, top, r.w - 12, 22}, text(keys ? "extras.keys" : "extras.tokens", language), language, t);
}

// ---- selectors: a pulsing frame in the band round the piece it marks ----

void selectorFrame(Canvas& c, AtlasRect r, int band, uint32_t seed)
{
    const float b = float(band);
    inkStroke(c, rectPoints({r.x + 1, r.y + 1, r.w - 2, r.h - 2}), Pen{INK_RED, b * 0.55f, 0.2f, 0.2f, false, seed}, true);
    inkStroke(c, rectPoints({int(r.x + b - 1), int(r.y + b - 1), int(r.w - 2 * b + 2), int(r.h - 2 * b + 2)}),
              Pen{DRIED_RED, 1.0f, 0.1f, 0.1f, false, seed + 1}, true);
    for (Point p : {Point{float(r.x) + b * 0.5f, float(r.y) + b * 0.5f}, Point{float(r.x + r.w) - b * 0.5f, float(r.y) + b * 0.5f},
                    Point{float(r.x + r.w) - b * 0.5f, float(r.y + r.h) - b * 0.5f},
                    Point{float(r.x) + b * 0.5f, float(r.y + r.h) - b * 0.5f}})
        inkFill(c, {{p.x, p.y - b}, {p.x + b, p.y}, {p.x, p.y + b}, {p.x - b, p.y}}, INK_RED);
}

// ---- prompts: a paper tag with the button and its word ----

void prompt(Canvas& c, AtlasRect r, int glyphSet, const char* wordKey, int language, uint32_t seed)
{
    const AtlasRect tag = {r.x + 1, r.y + 1, r.w - 3, r.h - 3};
    inkFill(c, movedPoints(roundedRectPoints(float(tag.x), float(tag.y), float(tag.w), float(tag.h), 8), 1.5f, 2),
            colourAlpha(PAPER_SHADOW, 220));
    inkFill(c, roundedRectPoints(float(tag.x), float(tag.y), float(tag.w), float(tag.h), 8), PAPER_LIGHT);
    inkStroke(c, roundedRectPoints(float(tag.x), float(tag.y), float(tag.w), float(tag.h), 8),
              Pen{INK, 1.4f, 0.2f, 0.2f, false, seed}, true);
    const int g = std::min(tag.h - 6, glyphSet == 0 ? 44 : 40);
    const int gw = glyphSet == 0 ? 48 : g;
    drawPromptGlyph(c, glyphSet, PROMPT_CONFIRM, {tag.x + 4, tag.y + (tag.h - g) / 2, gw, g});
    TextStyle t = style(22.0f, INK);
    t.minSize = 16.0f;
    setText(c, {tag.x + gw + 6, tag.y + 3, tag.w - gw - 10, tag.h - 6}, text(wordKey, language), language, t);
}

// The gallery viewer's caption: the artist's name and address at its top (the game writes them), and what each
// button does.
void captionBox(Canvas& c, AtlasRect r, int glyphSet, int language, uint32_t seed)
{
    PanelLook look;
    look.border = 2.0f;
    look.corners = true;
    quietPanel(c, r, seed, look);
    inkLine(c, {float(r.x + 12), float(r.y + 52)}, {float(r.x + r.w - 16), float(r.y + 52)},
            Pen{SEPIA, 1.0f, 0.3f, 0.4f, true, seed + 1});
    static const struct {
        PromptButton button;
        const char* key;
    } ROWS[3] = {{PROMPT_CONFIRM, "extras.zoom"}, {PROMPT_OTHER, "extras.hide"}, {PROMPT_CANCEL, "extras.back"}};
    for (int k = 0; k < 3; k++) {
        const int y = r.y + 60 + 42 * k;
        const int gw = glyphSet == 0 ? 58 : 38;
        drawPromptGlyph(c, glyphSet, ROWS[k].button, {r.x + 16, y, gw, 38});
        TextStyle t = style(24.0f);
        t.align = ALIGN_LEFT;
        t.minSize = 16.0f;
        setText(c, {r.x + 16 + gw + 12, y, r.w - gw - 52, 38}, text(ROWS[k].key, language), language, t);
    }
}

// ---- the gallery ----

struct Thumbs {
    std::vector<Picture> large, small;
};

// The thumbnails of the gallery's pictures, scaled from the pictures themselves; the same in both languages.
const Thumbs& galleryThumbs()
{
    static const Thumbs thumbs = [] {
        Thumbs t;
        for (int g = 0; g < EXTRAS_GALLERY_PICTURES; g++) {
            const Picture picture = galleryPicture(g);
            // The preview: the picture on a dark mount, which is also the colour of a locked preview.
            Canvas large = makeCanvas(401, 251);
            fill(large, {0, 0, 401, 251}, INK);
            drawCover(large, picture, {20, 18, 361, 215});
            inkStroke(large, rectPoints({20, 18, 361, 215}), Pen{SEPIA, 1.2f, 0.1f, 0.1f, false, 1000 + uint32_t(g)}, true);
            t.large.push_back(canvasPicture(large));
            Canvas small = makeCanvas(104, 105);
            drawCover(small, picture, {2, 2, 100, 101});
            inkStroke(small, rectPoints({1, 1, 102, 103}), Pen{INK, 2.0f, 0.1f, 0.1f, false, 1100 + uint32_t(g)}, true);
            t.small.push_back(canvasPicture(small));
        }
        return t;
    }();
    return thumbs;
}

void padlock(Canvas& c, Point centre, float s, uint32_t body, uint32_t line, uint32_t seed)
{
    inkStroke(c, bezierPoints({centre.x - s * 0.28f, centre.y}, {centre.x - s * 0.28f, centre.y - s * 0.62f},
                              {centre.x + s * 0.28f, centre.y - s * 0.62f}, {centre.x + s * 0.28f, centre.y}),
              Pen{line, s * 0.11f, 0.1f, 0.1f, false, seed});
    std::vector<Point> box = roundedRectPoints(centre.x - s * 0.42f, centre.y - s * 0.05f, s * 0.84f, s * 0.62f, s * 0.08f);
    inkFill(c, box, body);
    inkStroke(c, box, Pen{line, s * 0.06f, 0.1f, 0.1f, false, seed + 1}, true);
    inkFill(c, circlePoints({centre.x, centre.y + s * 0.2f}, s * 0.08f), line);
    inkFill(c, {{centre.x - s * 0.04f, centre.y + s * 0.22f}, {centre.x + s * 0.04f, centre.y + s * 0.22f},
                {centre.x + s * 0.06f, centre.y + s * 0.42f}, {centre.x - s * 0.06f, centre.y + s * 0.42f}},
            line);
}

void galleryPieces(Canvas& c, const Thumbs& thumbs)
{
    for (int g = 0; g < EXTRAS_GALLERY_PICTURES; g++) {
        const AtlasRect t = extrasGalleryThumb(g), cell = extrasGalleryCell(g);
        drawPicture(c, thumbs.large[size_t(g)], t.x, t.y);
        drawPicture(c, thumbs.small[size_t(g)], cell.x, cell.y);
    }
    // A locked preview's panel is this one texel of the mount, filled over the preview's place.
    fill(c, {EXTRAS_GALLERY_LOCKED_TEXEL.x - 1, EXTRAS_GALLERY_LOCKED_TEXEL.y - 1, 3, 3}, INK);
    // The overlays of a locked cell (drawn over its darkened thumbnail): a lock; under the cursor a key, greyed
    // while none is in hand.
    const AtlasRect lock = EXTRAS_GALLERY_LOCK_OVERLAY;
    padlock(c, {lock.x + 52.0f, lock.y + 48.0f}, 50.0f, colourAlpha(PAPER_LIGHT, 235), INK, 1200);
    const AtlasRect none = EXTRAS_GALLERY_KEY_OVERLAY_NONE, key = EXTRAS_GALLERY_KEY_OVERLAY;
    padlock(c, {none.x + 40.0f, none.y + 42.0f}, 44.0f, colourAlpha(PAPER_LIGHT, 235), INK, 1210);
    drawKeyFigure(c, {none.x + 70.0f, none.y + 78.0f}, 44.0f, -0.7f, colourAlpha(PAPER_SHADOW, 255), 1220);
    inkStroke(c, rectPoints({none.x + 2, none.y + 2, none.w - 4, none.h - 4}), Pen{SEPIA, 2.0f, 0.1f, 0.1f, false, 1221},
              true);
    padlock(c, {key.x + 40.0f, key.y + 42.0f}, 44.0f, colourAlpha(PAPER_LIGHT, 235), INK, 1230);
    drawKeyFigure(c, {key.x + 70.0f, key.y + 78.0f}, 50.0f, -0.7f, INK_RED, 1240);
    inkStroke(c, rectPoints({key.x + 2, key.y + 2, key.w - 4, key.h - 4}), Pen{INK_RED, 2.4f, 0.1f, 0.1f, false, 1241},
              true);
    // The large keyhole behind a locked preview's captions: the mount's own dark, a little lighter.
    const AtlasRect hole = EXTRAS_GALLERY_LOCK;
    const float hx = hole.x + hole.w * 0.5f;
    std::vector<Point> keyhole = circlePoints({hx, hole.y + 34.0f}, 22.0f);
    inkFill(c, rectPoints(hole), INK);
    inkFill(c, keyhole, 0x3a3029ffu);
    inkFill(c, {{hx - 9, hole.y + 40.0f}, {hx + 9, hole.y + 40.0f}, {hx + 18, hole.y + 118.0f}, {hx - 18, hole.y + 118.0f}},
            0x3a3029ffu);
}

// ---- the cut-scenes' plates ----

void sceneFrame(Canvas& c, AtlasRect r, int scene)
{
    plateFrame(c, r, 1500 + uint32_t(scene));
    const AtlasRect tag = {r.x + 12, r.y + 12, 64, 28};
    inkFill(c, rectPoints(tag), PAPER_LIGHT);
    inkStroke(c, rectPoints(tag), Pen{INK, 1.2f, 0.2f, 0.2f, false, 1510 + uint32_t(scene)}, true);
    TextStyle t = style(21.0f);
    t.minSize = 16.0f;
    setText(c, tag, roman(scene), 0, t);
}

// Cut-scene `scene` (1 to 8) as a plate: the last house at night, setting out, the ice caves, the clockworks, the
// powder mine, the lit window, the heart, and the way home.
void cutScenePlate(Canvas& c, AtlasRect r, int scene)
{
    const uint32_t seed = 1600 + 50 * uint32_t(scene);
    const float x0 = float(r.x), y0 = float(r.y), w = float(r.w), h = float(r.h);
    auto P = [&](float u, float v) { return Point{x0 + u * w, y0 + v * h}; };
    auto house = [&](Point base, float s, bool lit) {
        std::vector<Point> body = {{base.x - s, base.y}, {base.x - s, base.y - s * 0.9f}, {base.x, base.y - s * 1.6f},
                                   {base.x + s, base.y - s * 0.9f}, {base.x + s, base.y}};
        inkFill(c, body, INK);
        inkFill(c, rectPoints({int(base.x + s * 0.35f), int(base.y - s * 1.7f), int(s * 0.25f), int(s * 0.5f)}), INK);
        AtlasRect window = {int(base.x - s * 0.35f), int(base.y - s * 0.7f), int(s * 0.4f), int(s * 0.35f)};
        inkFill(c, rectPoints(window), lit ? 0xe9b44cffu : PAPER_SHADOW);
    };
    clipTo(c, r);
    inkFill(c, rectPoints(r), PAPER_LIGHT);
    if (scene == 1 || scene == 2 || scene == 8) {
        // The last house on the hill: at night, at dawn as she leaves, at dawn as she comes back.
        const bool night = scene == 1;
        flatWash(c, rectPoints(r), WASH_GREY, night ? 0.4f : 0.1f);
        inkHatch(c, rectPoints(r), 0.0f, 6.0f, Pen{colourAlpha(night ? INK : SEPIA, 150), 0.8f, 0.3f, 0.3f, true, seed + 1});
        if (night)
            for (int k = 0; k < 14; k++) {
                InkRandom rnd = inkRandom(seed + 2 + uint32_t(k));
                inkFill(c, circlePoints(P(randomRange(rnd, 0.05f, 0.95f), randomRange(rnd, 0.05f, 0.4f)), 1.6f), PAPER_LIGHT);
            }
        else
            inkFill(c, circlePoints(P(0.8f, 0.55f), h * 0.14f), PAPER_LIGHT);
        drawTower(c, P(0.82f, 0.62f), h * 0.3f);
        std::vector<Point> hill = bezierPoints(P(0.0f, 0.7f), P(0.3f, 0.5f), P(0.55f, 0.55f), P(1.0f, 0.72f));
        hill.push_back(P(1.0f, 1.0f));
        hill.push_back(P(0.0f, 1.0f));
        inkFill(c, hill, PAPER);
        inkHatch(c, hill, -25.0f, 4.5f, Pen{SEPIA, 1.0f, 0.3f, 0.4f, true, seed + 20});
        inkStroke(c, bezierPoints(P(0.0f, 0.7f), P(0.3f, 0.5f), P(0.55f, 0.55f), P(1.0f, 0.72f)),
                  Pen{INK, 2.2f, 0.3f, 0.5f, true, seed + 21});
        house(P(0.28f, 0.58f), h * 0.12f, true);
        if (scene == 2)
            drawGirlFigure(c, P(0.5f, 0.56f), h * 0.32f, true, seed + 22);
        if (scene == 8)
            drawGirlFigure(c, P(0.46f, 0.56f), h * 0.32f, false, seed + 22);
    } else if (scene == 3) {
        // Down into the ice: a cave's dark arch under a ledge of rock hung with icicles, her lantern inside.
        flatWash(c, rectPoints(r), WASH_GREY, 0.15f);
        inkHatch(c, rectPoints(r), 60.0f, 6.0f, Pen{SEPIA, 0.9f, 0.3f, 0.4f, true, seed + 1});
        std::vector<Point> arch = joined({bezierPoints(P(0.22f, 1.0f), P(0.2f, 0.55f), P(0.34f, 0.36f), P(0.5f, 0.35f)),
                                          bezierPoints(P(0.5f, 0.35f), P(0.68f, 0.34f), P(0.8f, 0.58f), P(0.78f, 1.0f))});
        inkFill(c, arch, INK);
        std::vector<Point> ledge = {P(0.0f, 0.0f), P(1.0f, 0.0f), P(1.0f, 0.14f), P(0.7f, 0.18f), P(0.4f, 0.15f),
                                    P(0.0f, 0.19f)};
        inkFill(c, ledge, PAPER);
        inkHatch(c, ledge, 20.0f, 3.0f, Pen{INK, 0.9f, 0.3f, 0.3f, true, seed + 2});
        inkStroke(c, ledge, Pen{INK, 1.8f, 0.3f, 0.4f, false, seed + 3}, true);
        InkRandom rnd = inkRandom(seed + 4);
        for (int k = 0; k < 14; k++) {
            const float u = 0.05f + 0.066f * float(k) + randomRange(rnd, -0.015f, 0.015f);
            const float top = 0.14f + 0.04f * std::abs(std::sin(float(k) * 1.7f)), len = randomRange(rnd, 0.06f, 0.22f);
            std::vector<Point> ice = {P(u - 0.012f, top), P(u + 0.012f, top), P(u + 0.002f, top + len)};
            inkFill(c, ice, PAPER_LIGHT);
            inkStroke(c, ice, Pen{INK, 0.9f, 0.2f, 0.2f, false, seed + 10 + uint32_t(k)}, true);
        }
        // Her lantern's light round her on the cave's dark, so that she shows against it.
        flatWash(c, circlePoints(P(0.5f, 0.84f), h * 0.22f), 0xe9b44cffu, 0.55f);
        flatWash(c, circlePoints(P(0.5f, 0.84f), h * 0.14f), 0xf3dfb0ffu, 0.6f);
        drawGirlFigure(c, P(0.5f, 0.98f), h * 0.3f, true, seed + 5);
        inkFill(c, circlePoints(P(0.535f, 0.82f), h * 0.025f), 0xe9b44cffu);
    } else if (scene == 4) {
        // The clockworks: great wheels turning behind her.
        inkHatch(c, rectPoints(r), 90.0f, 6.0f, Pen{colourAlpha(SEPIA, 130), 0.8f, 0.3f, 0.3f, true, seed});
        auto wheel = [&](Point centre, float radius, int teeth, uint32_t s) {
            std::vector<Point> rim;
            for (int k = 0; k < teeth * 4; k++) {
                float a = float(k) * 3.14159f * 2.0f / float(teeth * 4);
                float rr = (k % 4 == 0 || k % 4 == 1) ? radius : radius * 0.86f;
                rim.push_back({centre.x + rr * std::cos(a), centre.y + rr * std::sin(a)});
            }
            inkFill(c, rim, PAPER);
            inkHatch(c, rim, 40.0f, 3.5f, Pen{SEPIA, 0.8f, 0.2f, 0.3f, true, s});
            inkStroke(c, rim, Pen{INK, 1.8f, 0.2f, 0.3f, false, s + 1}, true);
            inkFill(c, circlePoints(centre, radius * 0.18f), INK);
            for (int k = 0; k < 5; k++) {
                float a = float(k) * 3.14159f * 0.4f;
                inkLine(c, centre, {centre.x + radius * 0.8f * std::cos(a), centre.y + radius * 0.8f * std::sin(a)},
                        Pen{INK, 2.4f, 0.2f, 0.2f, false, s + 2 + uint32_t(k)});
            }
        };
        wheel(P(0.28f, 0.42f), h * 0.36f, 12, seed + 1);
        wheel(P(0.64f, 0.3f), h * 0.24f, 9, seed + 10);
        wheel(P(0.8f, 0.68f), h * 0.3f, 10, seed + 20);
        inkFill(c, rectPoints({r.x, int(y0 + h * 0.86f), r.w, int(h * 0.14f) + 1}), INK);
        drawGirlFigure(c, P(0.46f, 0.86f), h * 0.34f, true, seed + 30);
    } else if (scene == 5) {
        // The powder mine: a gallery shored with timbers, rails running into the dark, a powder keg.
        flatWash(c, rectPoints(r), WASH_GREY, 0.3f);
        inkHatch(c, rectPoints(r), 30.0f, 6.0f, Pen{INK, 0.8f, 0.3f, 0.3f, true, seed + 1});
        std::vector<Point> tunnel = {P(0.3f, 1.0f), P(0.3f, 0.3f), P(0.7f, 0.3f), P(0.7f, 1.0f)};
        inkFill(c, tunnel, INK);
        for (float u : {0.26f, 0.7f})
            inkFill(c, rectPoints({int(x0 + w * u), int(y0 + h * 0.25f), int(w * 0.04f), int(h * 0.75f)}), 0x5a3b22ffu);
        inkFill(c, rectPoints({int(x0 + w * 0.24f), int(y0 + h * 0.22f), int(w * 0.52f), int(h * 0.06f)}), 0x5a3b22ffu);
        inkLine(c, P(0.1f, 1.0f), P(0.45f, 0.62f), Pen{PAPER_SHADOW, 2.0f, 0.2f, 0.2f, false, seed + 2});
        inkLine(c, P(0.9f, 1.0f), P(0.55f, 0.62f), Pen{PAPER_SHADOW, 2.0f, 0.2f, 0.2f, false, seed + 3});
        std::vector<Point> keg = roundedRectPoints(x0 + w * 0.78f, y0 + h * 0.66f, w * 0.12f, h * 0.24f, 8);
        inkFill(c, keg, DRIED_RED);
        inkStroke(c, keg, Pen{INK, 1.8f, 0.2f, 0.2f, false, seed + 4}, true);
        drawGirlFigure(c, P(0.22f, 0.98f), h * 0.36f, true, seed + 5);
    } else if (scene == 6) {
        // The lit window: the tower close at last, its window the one warm light.
        flatWash(c, rectPoints(r), WASH_GREY, 0.3f);
        inkHatch(c, rectPoints(r), 0.0f, 6.0f, Pen{colourAlpha(INK, 160), 0.8f, 0.3f, 0.3f, true, seed + 1});
        std::vector<Point> tower = {P(0.42f, 1.0f), P(0.45f, 0.2f), P(0.5f, 0.04f), P(0.55f, 0.2f), P(0.58f, 1.0f)};
        inkFill(c, tower, INK);
        flatWash(c, circlePoints(P(0.505f, 0.4f), h * 0.16f), 0xe9b44cffu, 0.45f);
        inkFill(c, rectPoints({int(x0 + w * 0.49f), int(y0 + h * 0.35f), int(w * 0.03f), int(h * 0.1f)}), 0xe9b44cffu);
        drawGirlFigure(c, P(0.25f, 0.98f), h * 0.3f, true, seed + 3);
    } else {
        // The heart's chamber, red and dark.
        fill(c, r, 0x2a0e0fffu);
        inkHatch(c, rectPoints(r), 45.0f, 6.0f, Pen{DRIED_RED, 1.0f, 0.3f, 0.3f, true, seed});
        const Point hc = P(0.5f, 0.48f);
        const float s = h * 0.3f;
        std::vector<Point> heart = joined({bezierPoints({hc.x, hc.y + s}, {hc.x - s * 1.4f, hc.y}, {hc.x - s * 0.8f, hc.y - s},
                                                        {hc.x, hc.y - s * 0.45f}),
                                           bezierPoints({hc.x, hc.y - s * 0.45f}, {hc.x + s * 0.8f, hc.y - s},
                                                        {hc.x + s * 1.4f, hc.y}, {hc.x, hc.y + s})});
        inkFill(c, heart, INK_RED);
        inkHatch(c, heart, -30.0f, 3.0f, Pen{DRIED_RED, 1.0f, 0.3f, 0.3f, true, seed + 1});
        inkStroke(c, heart, Pen{INK, 2.4f, 0.3f, 0.4f, false, seed + 2}, true);
        for (int k = 0; k < 6; k++) {
            const float a = -2.6f + 0.5f * float(k);
            inkStroke(c, bezierPoints({hc.x + s * 0.6f * std::cos(a), hc.y + s * 0.6f * std::sin(a)},
                                      {hc.x + s * 1.3f * std::cos(a), hc.y + s * 1.1f * std::sin(a)},
                                      {hc.x + s * 1.6f * std::cos(a + 0.2f), hc.y + s * 1.5f * std::sin(a + 0.2f)},
                                      {hc.x + s * 2.4f * std::cos(a + 0.1f), hc.y + s * 2.2f * std::sin(a + 0.1f)}),
                      Pen{INK, 3.0f, 0.4f, 0.5f, true, seed + 10 + uint32_t(k)});
        }
        drawGirlFigure(c, P(0.2f, 0.98f), h * 0.3f, true, seed + 20);
    }
    unclip(c);
    sceneFrame(c, r, scene);
}

// ---- the bonus-level side panels: four flat colours each ----

void sidebarColours(Canvas& c, int base, const uint32_t (&colours)[4])
{
    for (int k = 0; k < 4; k++)
        fill(c, {base + 5 * k - 1, EXTRAS_SIDEBAR_COLOUR_Y - 1, 3, 3}, colours[k]);
}

void artistPanel(Canvas& c, AtlasRect r, int artist, int language)
{
    PanelLook look;
    look.border = 2.0f;
    quietPanel(c, r, 1800 + uint32_t(artist), look);
    TextStyle name = style(language == 1 ? 26.0f : 30.0f);
    name.align = ALIGN_LEFT;
    name.minSize = 18.0f;
    setText(c, {r.x + 22, r.y + 14, r.w - 48, 40}, text(numberedKey("extras.artist", artist).c_str(), language), language,
            name);
    // The plates of the gallery that are this artist's (pictures sharing the panel), numbered from I.
    std::string plates;
    int count = 0;
    for (int g = 0; g < EXTRAS_GALLERY_PICTURES; g++)
        if (EXTRAS_ARTIST_PANEL_XY[g][0] == EXTRAS_ARTIST_PANEL_XY[artist][0] &&
            EXTRAS_ARTIST_PANEL_XY[g][1] == EXTRAS_ARTIST_PANEL_XY[artist][1]) {
            plates += (count ? (language == 1 ? "・" : ", ") : "") + roman(g + 1);
            count++;
        }
    TextStyle italic = style(21.0f, SEPIA, FACE_BOOK_ITALIC);
    italic.align = ALIGN_LEFT;
    italic.minSize = 16.0f;
    setText(c, {r.x + 22, r.y + 56, r.w - 48, 28},
            std::string(text(count > 1 ? "extras.plates" : "extras.plate", language)) + " " + plates, language, italic);
    inkLine(c, {float(r.x + 22), float(r.y + 88)}, {float(r.x + r.w - 30), float(r.y + 88)},
            Pen{SEPIA, 1.0f, 0.3f, 0.4f, true, 1850 + uint32_t(artist)});
    TextStyle about = style(21.0f);
    about.align = ALIGN_LEFT;
    about.valign = VALIGN_TOP;
    about.wrap = true;
    about.minSize = 16.0f;
    setText(c, {r.x + 22, r.y + 96, r.w - 48, r.h - 112},
            text(numberedKey("extras.artist", artist, "_about").c_str(), language), language, about);
}

} // namespace

Picture extrasAtlasPicture(int language)
{
    Canvas c = makeCanvas(ATLAS_W, ATLAS_H);
    const Picture global = globalAtlasPicture(language);
    const Picture page = cropOf(global, GLOBAL_PLAIN_PAGE);

    sideLeaf(c, page);
    toolbar(c, language);
    shades(c, page);
    arrow(c, EXTRAS_UP_ARROW, true);
    arrow(c, EXTRAS_DOWN_ARROW, false);
    fill(c, {RULE_X - 1, RULE_Y - 1, 3, 3}, INK_RED);

    // The side panels of the bonus levels: the frame, the gaps, the picture's mount, the band of results (dark
    // in the panel without a picture, where the captions are white).
    static const uint32_t PANEL_WITHOUT[4] = {INK, SEPIA, PAPER_SHADOW, 0x2e2520ffu};
    sidebarColours(c, EXTRAS_SIDEBAR_LOCKED_BASE, PANEL_WITHOUT);
    static const uint32_t MOUNTS[5] = {0x23262bffu, 0x3b1c17ffu, 0x4a3a28ffu, 0x3a2a1effu, 0x3c3a36ffu};
    for (int s = 0; s < 5; s++) {
        const uint32_t colours[4] = {INK, SEPIA, MOUNTS[s], PAPER_LIGHT};
        sidebarColours(c, extrasSidebarBase(s), colours);
    }
    for (int i = 0; i < 5; i++) {
        bonusScene(c, extrasLevelPicture(i), 12 + i, EXTRAS_SEED + 100 * uint32_t(i));
        bonusScene(c, EXTRAS_SIDEBAR_PICTURE[i], 12 + i, EXTRAS_SEED + 100 * uint32_t(i) + 50);
    }
    TextStyle scores = style(24.0f);
    scores.align = ALIGN_LEFT;
    scores.minSize = 16.0f;
    setText(c, EXTRAS_SIDEBAR_LABEL, text("extras.scores", language), language, scores);
    for (int i = 0; i < 2; i++) {
        sealedPage(c, extrasLockedPicture(i), false, language, EXTRAS_SEED + 600 + uint32_t(i));
        sealedPage(c, extrasLockedPictureWhite(i), true, language, EXTRAS_SEED + 610 + uint32_t(i));
    }
    noTokenMark(c, EXTRAS_NO_TOKEN_MARK, language);
    // The token counter (its count at 1111, 608 on the screen) and the key counter (at 1120, 629).
    const ExtrasPiece& tokens = EXTRAS_TAB_PIECES[1];
    counterPlate(c, tokens.atlas, {float(tokens.atlas.x + 1111 - tokens.x), float(tokens.atlas.y + 608 - tokens.y)}, false,
                 language, EXTRAS_SEED + 700);
    const ExtrasPiece& keys = EXTRAS_TAB_PIECES[8];
    counterPlate(c, keys.atlas, {float(keys.atlas.x + 1120 - keys.x), float(keys.atlas.y + 629 - keys.y)}, true, language,
                 EXTRAS_SEED + 710);

    // The badge page: the large badge's mount, and the card under it for the count and the next key.
    const AtlasRect mount = EXTRAS_TAB_PIECES[3].atlas;
    inkFill(c, rectPoints({mount.x + 5, mount.y + 6, 194, 193}), colourAlpha(PAPER_SHADOW, 230));
    inkFill(c, rectPoints({mount.x, mount.y + 1, 193, 193}), PAPER_LIGHT);
    inkStroke(c, rectPoints({mount.x, mount.y + 1, 193, 193}), Pen{INK, 1.6f, 0.2f, 0.2f, false, EXTRAS_SEED + 720}, true);
    const AtlasRect card = EXTRAS_TAB_PIECES[4].atlas;
    inkFill(c, movedPoints(rectPoints({card.x + 1, card.y + 1, card.w - 5, card.h - 5}), 3, 3), colourAlpha(PAPER_SHADOW, 220));
    inkFill(c, rectPoints({card.x + 1, card.y + 1, card.w - 5, card.h - 5}), PAPER_LIGHT);
    inkStroke(c, rectPoints({card.x + 1, card.y + 1, card.w - 5, card.h - 5}), Pen{INK, 1.5f, 0.2f, 0.2f, false, EXTRAS_SEED + 721},
              true);
    inkRule(c, float(card.x + 106), float(card.y + 52), 150.0f, SEPIA, EXTRAS_SEED + 722);

    galleryPieces(c, galleryThumbs());
    for (int v = 0; v < 8; v++)
        cutScenePlate(c, EXTRAS_VIDEO_ICON[v], v + 1);
    // The scenes' heading, above the first scene where the list of scenes begins; later scenes scroll over it.
    const AtlasRect heading = EXTRAS_TAB_PIECES[12].atlas;
    setText(c, {heading.x, heading.y + 2, heading.w, 44}, text("extras.scenes_heading", language), language,
            style(34.0f));
    inkRule(c, float(heading.x) + heading.w * 0.5f, float(heading.y + 54), float(heading.w - 176), SEPIA,
            EXTRAS_SEED + 730);
    setText(c, {heading.x, heading.y + 62, heading.w, 28}, text("extras.scenes_note", language), language,
            style(20.0f, SEPIA, FACE_BOOK_ITALIC));

    static const char* const PROMPTS[3] = {"extras.unlock", "extras.view", "extras.play"};
    for (int b = 0; b < 3; b++)
        for (int g = 0; g < 5; g++)
            prompt(c, extrasButton(b, g), g, PROMPTS[b], language, EXTRAS_SEED + 800 + uint32_t(5 * b + g));
    for (int g = 0; g < 5; g++)
        captionBox(c, EXTRAS_GALLERY_CAPTION[g], g, language, EXTRAS_SEED + 850 + uint32_t(g));

    selectorFrame(c, EXTRAS_LEVEL_PLAY_SELECTOR, 6, EXTRAS_SEED + 900);
    selectorFrame(c, EXTRAS_LEVEL_TEAR_SELECTOR, 6, EXTRAS_SEED + 901);
    selectorFrame(c, EXTRAS_BADGE_SELECTOR, 5, EXTRAS_SEED + 902);
    selectorFrame(c, EXTRAS_GALLERY_SELECTOR, 5, EXTRAS_SEED + 903);
    selectorFrame(c, EXTRAS_VIDEO_SELECTOR, 6, EXTRAS_SEED + 904);

    // One panel per artist: the first picture of each names its place.
    for (int g = 0; g < EXTRAS_GALLERY_PICTURES; g++) {
        bool first = true;
        for (int e = 0; e < g; e++)
            first = first && !(EXTRAS_ARTIST_PANEL_XY[e][0] == EXTRAS_ARTIST_PANEL_XY[g][0] &&
                               EXTRAS_ARTIST_PANEL_XY[e][1] == EXTRAS_ARTIST_PANEL_XY[g][1]);
        if (first)
            artistPanel(c, extrasArtistPanel(EXTRAS_ARTIST_PANEL_XY[g][0], EXTRAS_ARTIST_PANEL_XY[g][1]), g, language);
    }
    return canvasPicture(c);
}
