// The cut-scenes' panels, captions and storyboards, and the page turn's frames: the girl's road from the last
// house to the heart, drawn in ink on the book's paper.
#include "content/movies.h"

#include "content/figures.h"
#include "content/inkscenes.h"
#include "content/texts.h"
#include "content/typeset.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr float W = float(PANEL_W), H = float(PANEL_H);
constexpr float PI = 3.14159265f;

float easeInOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2; }

std::vector<Point> joined(std::initializer_list<std::vector<Point>> parts)
{
    std::vector<Point> all;
    for (const std::vector<Point>& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Ground under a curve through four points, down to the panel's foot.
std::vector<Point> ground(Point a, Point b, Point c, Point d, float foot = H + 4)
{
    std::vector<Point> g = bezierPoints(a, b, c, d);
    g.push_back({d.x, foot});
    g.push_back({a.x, foot});
    return g;
}

// Light thrown round a point: the colour at `alpha` in the middle, fading to nothing at radius r.
void glow(Canvas& c, Point p, float r, uint32_t colour, int alpha)
{
    cairo_pattern_t* g = cairo_pattern_create_radial(p.x, p.y, 0, p.x, p.y, r);
    const double cr = double(colour >> 24) / 255.0, cg = double((colour >> 16) & 255u) / 255.0,
                 cb = double((colour >> 8) & 255u) / 255.0;
    cairo_pattern_add_color_stop_rgba(g, 0.0, cr, cg, cb, alpha / 255.0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, cr, cg, cb, alpha / 255.0 * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1.0, cr, cg, cb, 0.0);
    cairo_set_source(c.cr, g);
    cairo_arc(c.cr, p.x, p.y, r, 0, 2 * 3.14159265);
    cairo_fill(c.cr);
    cairo_pattern_destroy(g);
}

Pen pen(uint32_t colour, float width, uint32_t seed, float wobble = 0.5f)
{
    return Pen{colour, width, 0.3f, wobble, true, seed};
}

// Shade: a wash and one or two layers of hatching.
void shade(Canvas& c, const std::vector<Point>& shape, float wash, float angle, float spacing, uint32_t seed,
           bool cross = false, uint32_t ink = SEPIA)
{
    if (wash > 0)
        flatWash(c, shape, WASH_GREY, wash);
    inkHatch(c, shape, angle, spacing, Pen{colourAlpha(ink, 200), 1.0f, 0.3f, 0.4f, true, seed});
    if (cross)
        inkHatch(c, shape, angle + 70.0f, spacing * 1.4f, Pen{colourAlpha(ink, 170), 0.9f, 0.3f, 0.4f, true, seed + 1});
}

void outline(Canvas& c, const std::vector<Point>& shape, float width, uint32_t seed, bool closed = true)
{
    inkStroke(c, shape, Pen{INK, width, 0.3f, 0.5f, !closed, seed}, closed);
}

// A sky: night (dark, cross-hatched, stars), dusk or morning (pale, a few strokes).
enum Sky { SKY_NIGHT, SKY_DUSK, SKY_MORNING };
void sky(Canvas& c, Sky kind, uint32_t seed)
{
    const std::vector<Point> all = rectPoints({0, 0, PANEL_W, PANEL_H});
    if (kind == SKY_NIGHT) {
        flatWash(c, all, WASH_GREY, 0.42f);
        inkHatch(c, all, 0.0f, 4.5f, Pen{colourAlpha(INK, 120), 0.9f, 0.3f, 0.4f, true, seed});
        inkHatch(c, all, 78.0f, 7.0f, Pen{colourAlpha(SEPIA, 110), 0.8f, 0.3f, 0.4f, true, seed + 1});
        InkRandom r = inkRandom(seed + 2);
        for (int i = 0; i < 40; i++) {
            const Point p = {randomRange(r, 0, W), randomRange(r, 0, H * 0.5f)};
            const float s = randomRange(r, 1.4f, 3.2f);
            inkFill(c, circlePoints(p, s), PAPER_LIGHT);
        }
    } else {
        flatWash(c, all, WASH_GREY, kind == SKY_DUSK ? 0.16f : 0.05f);
        const std::vector<Point> band = rectPoints({0, 0, PANEL_W, int(H * 0.35f)});
        inkHatch(c, band, 0.0f, kind == SKY_DUSK ? 6.0f : 11.0f,
                 Pen{colourAlpha(SEPIA, kind == SKY_DUSK ? 130 : 70), 0.8f, 0.3f, 0.5f, true, seed});
    }
}

void moon(Canvas& c, Point p, float r, uint32_t seed)
{
    glow(c, p, r * 1.9f, PAPER_LIGHT, 120);
    inkFill(c, circlePoints(p, r), PAPER_LIGHT);
    inkStroke(c, circlePoints(p, r), Pen{SEPIA, 1.6f, 0.3f, 0.3f, false, seed}, true);
    inkFill(c, circlePoints({p.x + r * 0.3f, p.y - r * 0.2f}, r * 0.18f), colourAlpha(PAPER_SHADOW, 180));
    inkFill(c, circlePoints({p.x - r * 0.35f, p.y + r * 0.3f}, r * 0.12f), colourAlpha(PAPER_SHADOW, 160));
}

void sun(Canvas& c, Point p, float r, uint32_t seed)
{
    inkStroke(c, circlePoints(p, r), Pen{SEPIA, 2.0f, 0.3f, 0.4f, false, seed}, true);
    for (int k = 0; k < 16; k++) {
        const float a = float(k) * PI / 8.0f;
        inkLine(c, {p.x + std::cos(a) * r * 1.25f, p.y + std::sin(a) * r * 1.25f},
                {p.x + std::cos(a) * r * 1.7f, p.y + std::sin(a) * r * 1.7f}, pen(SEPIA, 1.6f, seed + 1 + uint32_t(k)));
    }
}

void hill(Canvas& c, const std::vector<Point>& shape, float wash, float angle, float spacing, uint32_t seed,
          uint32_t fill = PAPER)
{
    inkFill(c, shape, fill);
    shade(c, shape, wash, angle, spacing, seed);
    // The ridge line only: the rest of the outline is the panel's edge.
    std::vector<Point> ridge(shape.begin(), shape.end() - 2);
    inkStroke(c, ridge, Pen{INK, 2.2f, 0.35f, 0.5f, true, seed + 5});
}

void grass(Canvas& c, float x0, float x1, float y, float height, uint32_t seed, std::function<float(float)> line)
{
    InkRandom r = inkRandom(seed);
    for (float x = x0; x < x1; x += randomRange(r, 6.0f, 14.0f)) {
        const float base = line ? line(x) : y;
        const float h = height * randomRange(r, 0.5f, 1.2f), lean = randomRange(r, -0.4f, 0.4f) * h;
        inkStroke(c, bezierPoints({x, base}, {x + lean * 0.2f, base - h * 0.4f}, {x + lean * 0.7f, base - h * 0.8f},
                                  {x + lean, base - h}),
                  Pen{INK, 1.3f, 0.3f, 0.2f, true, seed + uint32_t(x)});
    }
}

void tree(Canvas& c, Point base, float h, uint32_t seed, bool bare = false)
{
    inkFill(c, limbPoints(base, {base.x - h * 0.02f, base.y - h * 0.3f}, {base.x + h * 0.03f, base.y - h * 0.5f},
                          {base.x, base.y - h * 0.62f}, h * 0.07f, h * 0.03f),
            INK);
    if (bare) {
        InkRandom r = inkRandom(seed);
        for (int k = 0; k < 6; k++) {
            const float y = base.y - h * randomRange(r, 0.35f, 0.6f), s = k % 2 ? 1.0f : -1.0f;
            inkStroke(c, bezierPoints({base.x, y}, {base.x + s * h * 0.1f, y - h * 0.1f},
                                      {base.x + s * h * 0.2f, y - h * 0.15f}, {base.x + s * h * randomRange(r, 0.22f, 0.34f), y - h * 0.3f}),
                      pen(INK, 2.0f, seed + uint32_t(k)));
        }
        return;
    }
    const std::vector<Point> crown = blobPoints({base.x, base.y - h * 0.72f}, h * 0.3f, 0.25f, seed);
    inkFill(c, crown, PAPER);
    shade(c, crown, 0.2f, 50.0f, 4.0f, seed + 1, true);
    outline(c, crown, 2.0f, seed + 2);
}

// The last house on the hill: walls, a steep roof, a chimney, its window lit or dark, its door shut or open.
void house(Canvas& c, Point base, float s, bool lit, bool doorOpen, uint32_t seed)
{
    const float w = s, h = s * 0.62f;
    const std::vector<Point> walls = rectPoints({int(base.x - w / 2), int(base.y - h), int(w), int(h)});
    inkFill(c, walls, PAPER);
    shade(c, walls, 0.3f, 80.0f, 4.0f, seed, true);
    outline(c, walls, 2.4f, seed + 1);
    const std::vector<Point> roof = {{base.x - w * 0.62f, base.y - h}, {base.x, base.y - h - s * 0.55f},
                                     {base.x + w * 0.62f, base.y - h}};
    inkFill(c, roof, INK);
    inkHatch(c, roof, 20.0f, 6.0f, Pen{colourAlpha(SEPIA, 200), 1.0f, 0.3f, 0.4f, true, seed + 2});
    const std::vector<Point> chimney = rectPoints({int(base.x + w * 0.22f), int(base.y - h - s * 0.5f), int(w * 0.1f), int(s * 0.3f)});
    inkFill(c, chimney, INK);
    // The window: a warm pale square in the dark wall, cross-barred.
    const AtlasRect win = {int(base.x - w * 0.34f), int(base.y - h * 0.75f), int(w * 0.22f), int(h * 0.3f)};
    if (lit) {
        glow(c, {win.x + win.w / 2.0f, win.y + win.h / 2.0f}, w * 0.34f, PAPER_LIGHT, 200);
        inkFill(c, rectPoints(win), PAPER_LIGHT);
        inkFill(c, circlePoints({win.x + win.w / 2.0f, win.y + win.h * 0.6f}, win.w * 0.16f), colourAlpha(INK_RED, 200));
    } else {
        inkFill(c, rectPoints(win), INK);
    }
    inkLine(c, {float(win.x + win.w / 2), float(win.y)}, {float(win.x + win.w / 2), float(win.y + win.h)}, pen(INK, 2.0f, seed + 3));
    inkLine(c, {float(win.x), float(win.y + win.h / 2)}, {float(win.x + win.w), float(win.y + win.h / 2)}, pen(INK, 2.0f, seed + 4));
    outline(c, rectPoints(win), 2.0f, seed + 5);
    const AtlasRect door = {int(base.x + w * 0.08f), int(base.y - h * 0.62f), int(w * 0.2f), int(h * 0.62f)};
    if (doorOpen) {
        inkFill(c, rectPoints(door), PAPER_LIGHT);
        inkFill(c, {{float(door.x), float(door.y)}, {float(door.x - door.w * 0.5f), float(door.y + 8)},
                    {float(door.x - door.w * 0.5f), float(door.y + door.h)}, {float(door.x), float(door.y + door.h)}},
                INK);
    } else {
        inkFill(c, rectPoints(door), SEPIA);
        inkHatch(c, rectPoints(door), 90.0f, 5.0f, pen(INK, 1.0f, seed + 6));
        inkFill(c, circlePoints({door.x + door.w * 0.8f, door.y + door.h * 0.55f}, 3.0f), INK);
    }
    outline(c, rectPoints(door), 2.0f, seed + 7);
}

// The far tower drawn large: a stone spire with its one window, lit red or dark, open or shut.
void bigTower(Canvas& c, Point foot, float h, bool lit, uint32_t seed)
{
    const float w = h * 0.13f;
    const std::vector<Point> body = {{foot.x - w, foot.y}, {foot.x - w * 0.8f, foot.y - h * 0.78f},
                                     {foot.x + w * 0.8f, foot.y - h * 0.78f}, {foot.x + w, foot.y}};
    inkFill(c, body, PAPER);
    shade(c, body, 0.35f, 75.0f, 4.0f, seed, true);
    // Courses of stone.
    for (float y = foot.y - 20; y > foot.y - h * 0.78f; y -= h * 0.05f)
        inkLine(c, {foot.x - w * 0.9f, y}, {foot.x + w * 0.9f, y + 2}, pen(colourAlpha(INK, 150), 1.0f, seed + uint32_t(y)));
    outline(c, body, 2.6f, seed + 1);
    const std::vector<Point> cap = {{foot.x - w * 1.3f, foot.y - h * 0.76f}, {foot.x, foot.y - h},
                                    {foot.x + w * 1.3f, foot.y - h * 0.76f}};
    inkFill(c, cap, INK);
    const AtlasRect win = {int(foot.x - w * 0.28f), int(foot.y - h * 0.66f), int(w * 0.56f), int(h * 0.12f)};
    if (lit) {
        glow(c, {win.x + win.w / 2.0f, win.y + win.h / 2.0f}, w * 1.6f, INK_RED, 110);
        inkFill(c, rectPoints(win), INK_RED);
    } else {
        inkFill(c, rectPoints(win), INK);
    }
    outline(c, rectPoints(win), 2.0f, seed + 2);
}

// A creature's pale eyes in the dark.
void eyes(Canvas& c, Point p, float s)
{
    inkFill(c, ellipsePoints({p.x - s, p.y}, s * 0.7f, s * 0.4f), PAPER_LIGHT);
    inkFill(c, ellipsePoints({p.x + s, p.y}, s * 0.7f, s * 0.4f), PAPER_LIGHT);
    inkFill(c, circlePoints({p.x - s, p.y}, s * 0.22f), INK);
    inkFill(c, circlePoints({p.x + s, p.y}, s * 0.22f), INK);
}

void icicles(Canvas& c, float x0, float x1, float top, float length, uint32_t seed)
{
    InkRandom r = inkRandom(seed);
    for (float x = x0; x < x1;) {
        const float w = randomRange(r, 14.0f, 34.0f), l = length * randomRange(r, 0.3f, 1.0f);
        const std::vector<Point> ice = {{x, top - 4}, {x + w, top - 4}, {x + w * 0.55f, top + l}};
        inkFill(c, ice, PAPER_LIGHT);
        inkHatch(c, ice, 90.0f, 6.0f, Pen{colourAlpha(SEPIA, 120), 0.8f, 0.3f, 0.3f, true, seed + uint32_t(x)});
        outline(c, ice, 1.6f, seed + 1 + uint32_t(x));
        x += w * randomRange(r, 0.8f, 1.3f);
    }
}

// A toothed wheel with spokes.
void gear(Canvas& c, Point p, float r, int teeth, float turn, uint32_t seed)
{
    std::vector<Point> rim;
    for (int k = 0; k < teeth * 4; k++) {
        const float a = turn + float(k) * 2.0f * PI / float(teeth * 4);
        const float rr = (k % 4 == 1 || k % 4 == 2) ? r : r * 0.86f;
        rim.push_back({p.x + std::cos(a) * rr, p.y + std::sin(a) * rr});
    }
    inkFill(c, rim, PAPER);
    shade(c, rim, 0.3f, 45.0f, 4.5f, seed, true);
    outline(c, rim, 2.2f, seed + 1);
    inkFill(c, circlePoints(p, r * 0.62f), PAPER_SHADOW);
    outline(c, circlePoints(p, r * 0.62f), 1.8f, seed + 2);
    for (int k = 0; k < 5; k++) {
        const float a = turn + float(k) * 2.0f * PI / 5.0f;
        inkFill(c, limbPoints(p, {p.x + std::cos(a) * r * 0.2f, p.y + std::sin(a) * r * 0.2f},
                              {p.x + std::cos(a) * r * 0.4f, p.y + std::sin(a) * r * 0.4f},
                              {p.x + std::cos(a) * r * 0.6f, p.y + std::sin(a) * r * 0.6f}, r * 0.09f, r * 0.06f),
                INK);
    }
    inkFill(c, circlePoints(p, r * 0.12f), INK);
}

void barrel(Canvas& c, Point base, float h, uint32_t seed)
{
    const float w = h * 0.7f;
    const std::vector<Point> body = joined({bezierPoints({base.x - w * 0.42f, base.y}, {base.x - w * 0.55f, base.y - h * 0.35f},
                                                         {base.x - w * 0.55f, base.y - h * 0.65f}, {base.x - w * 0.42f, base.y - h}),
                                            bezierPoints({base.x + w * 0.42f, base.y - h}, {base.x + w * 0.55f, base.y - h * 0.65f},
                                                         {base.x + w * 0.55f, base.y - h * 0.35f}, {base.x + w * 0.42f, base.y})});
    inkFill(c, body, PAPER);
    shade(c, body, 0.3f, 90.0f, 5.0f, seed);
    // Round: its far side in shadow.
    const std::vector<Point> dark = joined({{{base.x + w * 0.15f, base.y}, {base.x + w * 0.2f, base.y - h * 0.5f}, {base.x + w * 0.15f, base.y - h}},
                                            bezierPoints({base.x + w * 0.42f, base.y - h}, {base.x + w * 0.55f, base.y - h * 0.65f},
                                                         {base.x + w * 0.55f, base.y - h * 0.35f}, {base.x + w * 0.42f, base.y})});
    inkHatch(c, dark, 30.0f, 5.0f, Pen{colourAlpha(INK, 170), 1.0f, 0.3f, 0.4f, true, seed + 5});
    outline(c, body, 2.2f, seed + 1);
    // The hoops, bowed with the staves.
    for (float t : {0.16f, 0.84f}) {
        const float y = base.y - h * t, half = w * (t < 0.5f ? 0.48f : 0.48f);
        inkStroke(c, bezierPoints({base.x - half, y}, {base.x - half * 0.4f, y + h * 0.03f}, {base.x + half * 0.4f, y + h * 0.03f},
                                  {base.x + half, y}),
                  Pen{INK, std::max(2.0f, h * 0.025f), 0.2f, 0.3f, false, seed + 2});
    }
    inkFill(c, ellipsePoints({base.x, base.y - h}, w * 0.42f, h * 0.06f), SEPIA);
    inkStroke(c, ellipsePoints({base.x, base.y - h}, w * 0.42f, h * 0.06f), Pen{INK, 1.6f, 0.2f, 0.3f, false, seed + 3}, true);
}

// The heart: a dark red heart, its light swollen as it beats (beat 0 still, 1 the height of a beat).
void heart(Canvas& c, Point p, float s, float beat, uint32_t seed)
{
    if (beat > 0) {
        glow(c, p, s * (1.6f + beat * 0.8f), INK_RED, int(70 + 110 * beat));
    }
    const float k = s * (1.0f + 0.06f * beat);
    const std::vector<Point> shape = joined({bezierPoints({p.x, p.y + k * 0.7f}, {p.x - k * 0.9f, p.y + k * 0.05f},
                                                          {p.x - k * 0.8f, p.y - k * 0.75f}, {p.x, p.y - k * 0.35f}),
                                             bezierPoints({p.x, p.y - k * 0.35f}, {p.x + k * 0.8f, p.y - k * 0.75f},
                                                          {p.x + k * 0.9f, p.y + k * 0.05f}, {p.x, p.y + k * 0.7f})});
    inkFill(c, shape, beat > 0 ? INK_RED : DRIED_RED);
    inkHatch(c, shape, 40.0f, 5.0f, Pen{colourAlpha(DRIED_RED, 220), 1.2f, 0.3f, 0.4f, true, seed});
    outline(c, shape, 2.6f, seed + 1);
    // The great vessels: a thick arch over the top and a narrower tube beside it.
    const std::vector<Point> arch = limbPoints({p.x - k * 0.05f, p.y - k * 0.3f}, {p.x - k * 0.1f, p.y - k * 0.95f},
                                               {p.x + k * 0.45f, p.y - k * 1.0f}, {p.x + k * 0.42f, p.y - k * 0.45f},
                                               k * 0.24f, k * 0.16f);
    inkFill(c, arch, DRIED_RED);
    inkHatch(c, arch, 70.0f, 5.0f, Pen{colourAlpha(INK, 150), 1.0f, 0.3f, 0.4f, true, seed + 2});
    outline(c, arch, 2.2f, seed + 3);
    const std::vector<Point> tube = limbPoints({p.x - k * 0.32f, p.y - k * 0.38f}, {p.x - k * 0.36f, p.y - k * 0.7f},
                                               {p.x - k * 0.42f, p.y - k * 0.85f}, {p.x - k * 0.5f, p.y - k * 1.02f},
                                               k * 0.16f, k * 0.12f);
    inkFill(c, tube, DRIED_RED);
    outline(c, tube, 2.0f, seed + 4);
}

// Loose pages of the book drifting or lying: pale sheets with a few lines of faded print.
void loosePage(Canvas& c, Point p, float s, float angle, uint32_t seed)
{
    const float ca = std::cos(angle), sa = std::sin(angle);
    auto at = [&](float u, float v) { return Point{p.x + u * ca - v * sa, p.y + u * sa + v * ca}; };
    const std::vector<Point> sheet = {at(-s * 0.5f, -s * 0.35f), at(s * 0.5f, -s * 0.35f), at(s * 0.5f, s * 0.35f),
                                      at(-s * 0.5f, s * 0.35f)};
    inkFill(c, sheet, PAPER_LIGHT);
    outline(c, sheet, 1.4f, seed);
    for (int k = 0; k < 4; k++) {
        const float v = -s * 0.2f + float(k) * s * 0.12f;
        inkLine(c, at(-s * 0.38f, v), at(s * (k == 3 ? 0.1f : 0.38f), v), pen(FADED_INK, 1.0f, seed + uint32_t(k) + 1));
    }
}

Canvas panelCanvas(uint32_t seed)
{
    Canvas c = makeCanvas(PANEL_W, PANEL_H);
    smoothPaper(c, {0, 0, PANEL_W, PANEL_H}, seed, PAPER);
    return c;
}

// ---- the panels of each scene ----

// 1 The Last House: the hill at night with the house and, far off, the tower; the girl at her window; the tower.
Picture lastHousePanel(int panel)
{
    Canvas c = panelCanvas(1101 + uint32_t(panel));
    if (panel == 0) {
        sky(c, SKY_NIGHT, 11);
        moon(c, {W * 0.8f, H * 0.2f}, 46, 12);
        hill(c, ground({0, H * 0.66f}, {W * 0.3f, H * 0.58f}, {W * 0.6f, H * 0.66f}, {W, H * 0.6f}), 0.3f, 30, 5, 13);
        drawTower(c, {W * 0.72f, H * 0.63f}, H * 0.3f);
        hill(c, ground({0, H * 0.78f}, {W * 0.2f, H * 0.62f}, {W * 0.42f, H * 0.6f}, {W * 0.62f, H * 0.9f}), 0.2f, -25, 5, 14);
        house(c, {W * 0.27f, H * 0.645f}, 150, true, false, 15);
        tree(c, {W * 0.44f, H * 0.69f}, 150, 16, true);
    } else if (panel == 1) {
        // Inside, by the window: the lamp, and the girl looking out into the night.
        flatWash(c, rectPoints({0, 0, PANEL_W, PANEL_H}), SEPIA, 0.18f);
        const AtlasRect win = {int(W * 0.46f), int(H * 0.14f), int(W * 0.36f), int(H * 0.52f)};
        inkFill(c, rectPoints(win), PAPER);
        flatWash(c, rectPoints(win), WASH_GREY, 0.5f);
        inkHatch(c, rectPoints(win), 0.0f, 5.0f, pen(colourAlpha(INK, 140), 0.9f, 21));
        drawTower(c, {float(win.x + win.w * 0.7f), float(win.y + win.h * 0.82f)}, win.h * 0.4f);
        hill(c, ground({float(win.x), float(win.y + win.h * 0.85f)}, {float(win.x + win.w * 0.3f), float(win.y + win.h * 0.75f)},
                       {float(win.x + win.w * 0.6f), float(win.y + win.h * 0.84f)}, {float(win.x + win.w), float(win.y + win.h * 0.78f)},
                       float(win.y + win.h)),
             0.3f, 30, 5, 22);
        for (int k = 0; k < 3; k++) {
            const float x = float(win.x) + float(win.w) * float(k) / 2.0f;
            inkLine(c, {x, float(win.y)}, {x, float(win.y + win.h)}, pen(INK, k == 1 ? 6.0f : 10.0f, 23 + uint32_t(k)));
        }
        inkLine(c, {float(win.x), float(win.y + win.h / 2)}, {float(win.x + win.w), float(win.y + win.h / 2)}, pen(INK, 6.0f, 26));
        outline(c, rectPoints(win), 8.0f, 27);
        // The sill, the lamp and its light.
        const std::vector<Point> sill = rectPoints({0, int(H * 0.7f), PANEL_W, int(H * 0.3f) + 2});
        inkFill(c, sill, PAPER_SHADOW);
        shade(c, sill, 0.2f, 0.0f, 5.0f, 28);
        glow(c, {W * 0.26f, H * 0.7f - 110}, 300, PAPER_LIGHT, 230);
        // The oil lamp on the sill: a round font on a foot, its glass chimney, the flame inside.
        const float lx = W * 0.26f, ledge = H * 0.7f;
        const std::vector<Point> foot = {{lx - 46, ledge}, {lx + 46, ledge}, {lx + 20, ledge - 22}, {lx - 20, ledge - 22}};
        inkFill(c, foot, SEPIA);
        outline(c, foot, 2.0f, 29);
        const std::vector<Point> font = ellipsePoints({lx, ledge - 46}, 44, 28);
        inkFill(c, font, SEPIA);
        inkHatch(c, font, 60, 5, pen(INK, 1.0f, 32));
        outline(c, font, 2.0f, 33);
        const std::vector<Point> chimney = joined({bezierPoints({lx - 16, ledge - 72}, {lx - 44, ledge - 100}, {lx - 40, ledge - 140}, {lx - 14, ledge - 158}),
                                                   {{lx - 14, ledge - 200}, {lx + 14, ledge - 200}},
                                                   bezierPoints({lx + 14, ledge - 158}, {lx + 40, ledge - 140}, {lx + 44, ledge - 100}, {lx + 16, ledge - 72})});
        inkFill(c, chimney, PAPER_LIGHT);
        outline(c, chimney, 1.8f, 34);
        inkFill(c, joined({bezierPoints({lx, ledge - 80}, {lx - 14, ledge - 92}, {lx - 8, ledge - 112}, {lx, ledge - 132}),
                           bezierPoints({lx, ledge - 132}, {lx + 8, ledge - 112}, {lx + 14, ledge - 92}, {lx, ledge - 80})}),
                INK_RED);
        drawGirlFigure(c, {W * 0.52f, H * 0.8f}, H * 0.46f, true, 31);
    } else {
        // Across the country of ink: hills on hills, and the tower with its one lit window.
        sky(c, SKY_NIGHT, 41);
        hill(c, ground({0, H * 0.52f}, {W * 0.3f, H * 0.46f}, {W * 0.55f, H * 0.56f}, {W, H * 0.5f}), 0.35f, 35, 6, 42);
        bigTower(c, {W * 0.7f, H * 0.545f}, H * 0.46f, true, 43);
        hill(c, ground({0, H * 0.7f}, {W * 0.35f, H * 0.6f}, {W * 0.6f, H * 0.74f}, {W, H * 0.66f}), 0.25f, -30, 5, 44);
        hill(c, ground({0, H * 0.86f}, {W * 0.4f, H * 0.8f}, {W * 0.7f, H * 0.92f}, {W, H * 0.86f}), 0.15f, 20, 5, 45);
        for (int k = 0; k < 5; k++)
            tree(c, {W * (0.08f + 0.1f * float(k)), H * (0.84f - 0.01f * float(k % 2))}, 90, 46 + uint32_t(k), k % 2 == 1);
    }
    return canvasPicture(c);
}

// 2 Setting Out: the door shut at first light; down into the meadow; the tower small at the world's edge.
Picture settingOutPanel(int panel)
{
    Canvas c = panelCanvas(1201 + uint32_t(panel));
    if (panel == 0) {
        sky(c, SKY_MORNING, 51);
        sun(c, {W * 0.82f, H * 0.2f}, 40, 52);
        hill(c, ground({0, H * 0.86f}, {W * 0.3f, H * 0.8f}, {W * 0.6f, H * 0.84f}, {W, H * 0.82f}), 0.1f, 20, 6, 53);
        house(c, {W * 0.4f, H * 0.84f}, 420, false, false, 54);
        drawGirlPose(c, {W * 0.6f, H * 0.86f}, H * 0.34f, POSE_WALK, true, 55);
        grass(c, 0, W, H * 0.86f, 16, 56, nullptr);
    } else if (panel == 1) {
        sky(c, SKY_MORNING, 61);
        hill(c, ground({0, H * 0.45f}, {W * 0.3f, H * 0.4f}, {W * 0.7f, H * 0.48f}, {W, H * 0.42f}), 0.12f, 30, 7, 62);
        const std::vector<Point> meadow = ground({0, H * 0.62f}, {W * 0.3f, H * 0.55f}, {W * 0.7f, H * 0.7f}, {W, H * 0.6f});
        hill(c, meadow, 0.05f, -15, 9, 63);
        // A path winding down through the grass.
        const std::vector<Point> road = joined({bezierPoints({W * 0.1f, H * 0.6f}, {W * 0.4f, H * 0.7f}, {W * 0.26f, H * 0.9f}, {W * 0.55f, H * 1.01f}),
                                                bezierPoints({W * 0.78f, H * 1.01f}, {W * 0.42f, H * 0.88f}, {W * 0.5f, H * 0.7f}, {W * 0.13f, H * 0.6f})});
        inkFill(c, road, PAPER_LIGHT);
        inkHatch(c, road, 80, 14, pen(colourAlpha(SEPIA, 90), 0.8f, 64));
        inkStroke(c, road, Pen{SEPIA, 1.6f, 0.3f, 0.8f, false, 65}, true);
        InkRandom r = inkRandom(66);
        for (int k = 0; k < 14; k++) {
            const Point p = {randomRange(r, 0, W), randomRange(r, H * 0.66f, H * 0.98f)};
            inkStroke(c, {{p.x, p.y}, {p.x, p.y - 22}}, pen(INK, 1.4f, 67 + uint32_t(k)));
            inkFill(c, blobPoints({p.x, p.y - 24}, 5, 0.3f, 80 + uint32_t(k)), k % 4 == 0 ? INK_RED : PAPER_LIGHT);
            outline(c, blobPoints({p.x, p.y - 24}, 5, 0.3f, 80 + uint32_t(k)), 1.0f, 95 + uint32_t(k));
        }
        grass(c, 0, W, 0, 22, 68, [](float x) { return H * (0.64f + 0.3f * std::fabs(std::sin(x * 0.013f))); });
        drawGirlPose(c, {W * 0.38f, H * 0.84f}, H * 0.3f, POSE_WALK, true, 69);
    } else {
        sky(c, SKY_MORNING, 71);
        hill(c, ground({0, H * 0.5f}, {W * 0.3f, H * 0.47f}, {W * 0.6f, H * 0.52f}, {W, H * 0.49f}), 0.18f, 30, 7, 72);
        drawTower(c, {W * 0.84f, H * 0.5f}, H * 0.16f);
        hill(c, ground({0, H * 0.68f}, {W * 0.3f, H * 0.6f}, {W * 0.6f, H * 0.7f}, {W, H * 0.64f}), 0.06f, -15, 9, 73);
        hill(c, ground({0, H * 0.84f}, {W * 0.25f, H * 0.78f}, {W * 0.5f, H * 0.82f}, {W, H * 0.9f}), 0.04f, 20, 8, 74);
        for (int k = 0; k < 4; k++)
            tree(c, {W * (0.55f + 0.09f * float(k)), H * (0.66f + 0.005f * float(k))}, 70, 75 + uint32_t(k));
        drawGirlFigure(c, {W * 0.2f, H * 0.81f}, H * 0.2f, true, 79);
        grass(c, 0, W, 0, 14, 80, [](float x) { return H * (0.81f + 0.05f * x / W); });
    }
    return canvasPicture(c);
}

// 3 Under the Ice: the road into the hills; the cave's mouth and her lantern; the icicles and what moves there.
Picture underIcePanel(int panel)
{
    Canvas c = panelCanvas(1301 + uint32_t(panel));
    if (panel == 0) {
        sky(c, SKY_DUSK, 81);
        for (int k = 0; k < 3; k++) {
            const float x = W * (0.1f + 0.35f * float(k));
            const Point top = {x, H * (0.18f + 0.06f * float(k))};
            const std::vector<Point> peak = {{x - 300, H * 0.75f}, top, {x + 320, H * 0.75f}};
            inkFill(c, peak, PAPER);
            // Lit from the left: the near face lightly hatched, the far face cross-hatched in shadow.
            shade(c, peak, 0.08f, 60, 8, 82 + uint32_t(k));
            shade(c, {top, {x + 320, H * 0.75f}, {x + 40, H * 0.75f}}, 0.25f, 60, 4.5f, 92 + uint32_t(k), true);
            // Snow on the peak.
            inkFill(c, {{x - 70, H * 0.36f}, {x, H * (0.18f + 0.06f * float(k))}, {x + 75, H * 0.36f}, {x, H * 0.32f}}, PAPER_LIGHT);
            outline(c, peak, 2.2f, 85 + uint32_t(k));
        }
        hill(c, ground({0, H * 0.8f}, {W * 0.3f, H * 0.72f}, {W * 0.6f, H * 0.82f}, {W, H * 0.76f}), 0.15f, -25, 6, 88);
        // The road winding up from the foot of the page towards the passes.
        const std::vector<Point> road = joined({bezierPoints({W * 0.02f, H}, {W * 0.4f, H * 0.86f}, {W * 0.18f, H * 0.74f}, {W * 0.44f, H * 0.76f}),
                                                bezierPoints({W * 0.46f, H * 0.765f}, {W * 0.26f, H * 0.78f}, {W * 0.5f, H * 0.88f}, {W * 0.14f, H})});
        inkFill(c, road, PAPER_LIGHT);
        inkStroke(c, road, Pen{SEPIA, 1.6f, 0.3f, 0.8f, false, 89}, true);
        drawGirlFigure(c, {W * 0.36f, H * 0.79f}, H * 0.12f, true, 90);
    } else if (panel == 1) {
        // The cave's mouth: dark rock round a darker hollow, the lantern's light on her.
        const std::vector<Point> rock = rectPoints({0, 0, PANEL_W, PANEL_H});
        flatWash(c, rock, WASH_GREY, 0.3f);
        inkHatch(c, rock, 60, 5, pen(colourAlpha(SEPIA, 180), 1.0f, 91));
        // An arch in the rock, its roof hung with ice.
        const std::vector<Point> mouth = joined({bezierPoints({W * 0.26f, H * 0.9f}, {W * 0.26f, H * 0.5f},
                                                              {W * 0.3f, H * 0.3f}, {W * 0.4f, H * 0.27f}),
                                                 bezierPoints({W * 0.7f, H * 0.27f}, {W * 0.8f, H * 0.3f},
                                                              {W * 0.84f, H * 0.5f}, {W * 0.84f, H * 0.9f})});
        inkFill(c, mouth, colourAlpha(INK, 235));
        inkHatch(c, mouth, 0, 4, pen(colourAlpha(SEPIA, 90), 1.0f, 93));
        outline(c, mouth, 3.0f, 99);
        icicles(c, W * 0.34f, W * 0.76f, H * 0.27f, 130, 94);
        hill(c, ground({0, H * 0.88f}, {W * 0.3f, H * 0.84f}, {W * 0.6f, H * 0.9f}, {W, H * 0.86f}), 0.1f, 10, 6, 95, PAPER_LIGHT);
        glow(c, {W * 0.45f, H * 0.64f}, 230, PAPER_LIGHT, 170);
        drawGirlPose(c, {W * 0.4f, H * 0.88f}, H * 0.36f, POSE_WALK, true, 96);
        // The lantern in her hand, and her breath.
        const std::vector<Point> lamp = rectPoints({int(W * 0.45f), int(H * 0.62f), 22, 30});
        inkFill(c, lamp, PAPER_LIGHT);
        outline(c, lamp, 1.8f, 97);
        inkFill(c, circlePoints({W * 0.45f + 11, H * 0.62f + 17}, 5), INK_RED);
        for (int k = 0; k < 3; k++)
            inkStroke(c, bezierPoints({W * 0.46f + 10.0f * float(k), H * 0.55f}, {W * 0.47f + 14.0f * float(k), H * 0.53f},
                                      {W * 0.48f + 14.0f * float(k), H * 0.56f}, {W * 0.5f + 16.0f * float(k), H * 0.54f}),
                      pen(colourAlpha(PAPER_LIGHT, 220), 2.4f, 98 + uint32_t(k)));
    } else {
        // Deep in the ice: long icicles from the roof, and a shape with pale eyes between them.
        const std::vector<Point> all = rectPoints({0, 0, PANEL_W, PANEL_H});
        flatWash(c, all, WASH_GREY, 0.5f);
        inkHatch(c, all, 0, 4.5f, pen(colourAlpha(INK, 120), 0.9f, 101));
        icicles(c, 0, W, 0, H * 0.7f, 102);
        hill(c, ground({0, H * 0.9f}, {W * 0.3f, H * 0.86f}, {W * 0.6f, H * 0.92f}, {W, H * 0.88f}), 0.2f, 10, 6, 103, PAPER_LIGHT);
        drawCreature(c, {W * 0.7f, H * 0.9f}, H * 0.32f, false, 104);
        eyes(c, {W * 0.36f, H * 0.55f}, 9);
        icicles(c, W * 0.2f, W * 0.5f, 0, H * 0.62f, 105);
        drawGirlFigure(c, {W * 0.12f, H * 0.9f}, H * 0.3f, true, 106);
    }
    return canvasPicture(c);
}

// 4 The Turning Wheels: the sawmill and its wheel; the clockworks; the tower through the gears, its window red.
Picture turningWheelsPanel(int panel)
{
    Canvas c = panelCanvas(1401 + uint32_t(panel));
    if (panel == 0) {
        sky(c, SKY_DUSK, 111);
        hill(c, ground({0, H * 0.8f}, {W * 0.3f, H * 0.76f}, {W * 0.6f, H * 0.82f}, {W, H * 0.78f}), 0.1f, 15, 7, 112);
        // The mill: a long shed with its water wheel and, on the bench, the round saw.
        const std::vector<Point> shed = rectPoints({int(W * 0.3f), int(H * 0.42f), int(W * 0.45f), int(H * 0.36f)});
        inkFill(c, shed, PAPER);
        shade(c, shed, 0.25f, 90, 6, 113);
        for (float x = W * 0.3f; x < W * 0.75f; x += 22)
            inkLine(c, {x, H * 0.42f}, {x, H * 0.78f}, pen(colourAlpha(INK, 160), 1.2f, 114 + uint32_t(x)));
        outline(c, shed, 2.4f, 115);
        inkFill(c, {{W * 0.27f, H * 0.43f}, {W * 0.52f, H * 0.26f}, {W * 0.78f, H * 0.43f}}, INK);
        // The shed's dark doorway.
        const std::vector<Point> doorway = rectPoints({int(W * 0.44f), int(H * 0.56f), int(W * 0.08f), int(H * 0.22f)});
        inkFill(c, doorway, INK);
        // The water wheel turning in its race: a rim of paddles on spokes, the stream running under it.
        const Point hub = {W * 0.17f, H * 0.64f};
        const float rim = 150;
        for (int k = 0; k < 12; k++) {
            const float ang = float(k) * PI / 6.0f, ca = std::cos(ang), sa = std::sin(ang);
            inkLine(c, hub, {hub.x + ca * rim, hub.y + sa * rim}, pen(INK, 4.0f, 116 + uint32_t(k)));
            const std::vector<Point> paddle = {{hub.x + ca * (rim - 6) - sa * 14, hub.y + sa * (rim - 6) + ca * 14},
                                               {hub.x + ca * (rim + 34) - sa * 14, hub.y + sa * (rim + 34) + ca * 14},
                                               {hub.x + ca * (rim + 34) + sa * 14, hub.y + sa * (rim + 34) - ca * 14},
                                               {hub.x + ca * (rim - 6) + sa * 14, hub.y + sa * (rim - 6) - ca * 14}};
            inkFill(c, paddle, SEPIA);
            outline(c, paddle, 1.6f, 130 + uint32_t(k));
        }
        inkStroke(c, circlePoints(hub, rim), Pen{INK, 6.0f, 0.2f, 0.4f, false, 142}, true);
        inkFill(c, circlePoints(hub, 18), INK);
        const std::vector<Point> stream = ground({0, H * 0.8f}, {W * 0.15f, H * 0.78f}, {W * 0.3f, H * 0.84f}, {W * 0.42f, H});
        inkFill(c, stream, PAPER_LIGHT);
        inkStroke(c, std::vector<Point>(stream.begin(), stream.end() - 2), Pen{INK, 2.0f, 0.3f, 0.5f, true, 149});
        for (int k = 0; k < 6; k++) {
            const float y = H * (0.82f + 0.03f * float(k));
            inkStroke(c, bezierPoints({0, y}, {W * 0.08f, y - 8}, {W * 0.16f, y + 8}, {W * (0.24f + 0.025f * float(k)), y + 6}),
                      pen(SEPIA, 1.4f, 143 + uint32_t(k)));
        }
        // The saw bench: a round blade standing out of the table's top, a log laid to it.
        const std::vector<Point> table = rectPoints({int(W * 0.76f), int(H * 0.62f), int(W * 0.2f), 22});
        const std::vector<Point> blade = circlePoints({W * 0.86f, H * 0.62f}, 70);
        std::vector<Point> teeth;
        for (int k = 0; k < 48; k++) {
            const float ang = float(k) * PI / 24.0f, rr = k % 2 ? 74 : 62;
            teeth.push_back({W * 0.86f + std::cos(ang) * rr, H * 0.62f + std::sin(ang) * rr});
        }
        inkFill(c, teeth, PAPER_LIGHT);
        shade(c, teeth, 0.1f, 30, 5, 117);
        outline(c, teeth, 1.8f, 118);
        inkFill(c, circlePoints({W * 0.86f, H * 0.62f}, 8), INK);
        inkFill(c, table, SEPIA);
        outline(c, table, 2.0f, 150);
        for (float x : {W * 0.78f, W * 0.94f})
            inkFill(c, rectPoints({int(x), int(H * 0.62f) + 22, 14, int(H * 0.16f)}), INK);
        const std::vector<Point> log = rectPoints({int(W * 0.62f), int(H * 0.62f) - 44, int(W * 0.17f), 44});
        inkFill(c, log, PAPER);
        inkHatch(c, log, 0, 6, pen(SEPIA, 1.0f, 151));
        outline(c, log, 2.0f, 152);
        inkStroke(c, ellipsePoints({W * 0.62f, H * 0.62f - 22}, 12, 22), Pen{INK, 1.6f, 0.2f, 0.3f, false, 153}, true);
        drawGirlPose(c, {W * 0.38f, H * 0.8f}, H * 0.26f, POSE_WALK, true, 119);
    } else if (panel == 1) {
        // The clockworks: wheels driving wheels, filling the page.
        flatWash(c, rectPoints({0, 0, PANEL_W, PANEL_H}), SEPIA, 0.12f);
        const struct {
            float x, y, r;
            int teeth;
        } wheels[] = {{0.18f, 0.3f, 190, 16}, {0.46f, 0.52f, 140, 12}, {0.7f, 0.28f, 170, 14}, {0.88f, 0.7f, 150, 12},
                      {0.3f, 0.85f, 120, 10}, {0.62f, 0.92f, 90, 8}};
        for (size_t k = 0; k < std::size(wheels); k++)
            gear(c, {W * wheels[k].x, H * wheels[k].y}, wheels[k].r, wheels[k].teeth, 0.3f * float(k), 121 + uint32_t(k) * 3);
        drawGirlFigure(c, {W * 0.5f, H * 0.74f}, H * 0.2f, true, 140);
    } else {
        sky(c, SKY_DUSK, 141);
        bigTower(c, {W * 0.5f, H * 0.95f}, H * 0.85f, true, 142);
        gear(c, {W * 0.1f, H * 0.85f}, 220, 16, 0.1f, 143);
        gear(c, {W * 0.92f, H * 0.2f}, 200, 14, 0.4f, 144);
        gear(c, {W * 0.9f, H * 0.92f}, 130, 10, 0.7f, 145);
    }
    return canvasPicture(c);
}

// 5 The Powder Mine: the old fort behind her; the shaft down into hollow ground; the barrels and what waits.
Picture powderMinePanel(int panel)
{
    Canvas c = panelCanvas(1501 + uint32_t(panel));
    if (panel == 0) {
        sky(c, SKY_DUSK, 151);
        hill(c, ground({0, H * 0.62f}, {W * 0.3f, H * 0.52f}, {W * 0.6f, H * 0.56f}, {W, H * 0.66f}), 0.15f, 30, 6, 152);
        // The fort: walls and towers with battlements.
        for (int k = 0; k < 3; k++) {
            const float x = W * (0.3f + 0.16f * float(k)), top = H * (k == 1 ? 0.22f : 0.3f);
            const std::vector<Point> tower = rectPoints({int(x - 50), int(top), 100, int(H * 0.56f - top)});
            inkFill(c, tower, PAPER);
            shade(c, tower, 0.3f, 80, 5, 153 + uint32_t(k), true);
            outline(c, tower, 2.4f, 156 + uint32_t(k));
            for (int b = 0; b < 3; b++)
                inkFill(c, rectPoints({int(x - 50 + b * 38), int(top - 18), 24, 20}), INK);
        }
        const std::vector<Point> wall = rectPoints({int(W * 0.3f), int(H * 0.38f), int(W * 0.32f), int(H * 0.18f)});
        inkFill(c, wall, PAPER);
        shade(c, wall, 0.25f, 80, 6, 160);
        outline(c, wall, 2.2f, 161);
        hill(c, ground({0, H * 0.88f}, {W * 0.3f, H * 0.82f}, {W * 0.6f, H * 0.9f}, {W, H * 0.84f}), 0.08f, -20, 7, 162);
        drawGirlPose(c, {W * 0.78f, H * 0.86f}, H * 0.28f, POSE_WALK, true, 163);
    } else if (panel == 1) {
        // The ground in section: the grass line, earth hatched below, a shaft with a ladder into a hollow.
        sky(c, SKY_DUSK, 171);
        const std::vector<Point> earth = ground({0, H * 0.22f}, {W * 0.3f, H * 0.2f}, {W * 0.6f, H * 0.24f}, {W, H * 0.21f});
        hill(c, earth, 0.3f, 45, 5, 172);
        inkHatch(c, earth, -45, 7, pen(colourAlpha(SEPIA, 160), 1.0f, 173));
        const std::vector<Point> hollow = blobPoints({W * 0.6f, H * 0.72f}, H * 0.24f, 0.25f, 174);
        inkFill(c, hollow, colourAlpha(INK, 235));
        // The hollow's floor of trodden earth, where the barrels stand.
        cairo_save(c.cr);
        cairo_new_path(c.cr);
        for (const Point& q : hollow)
            cairo_line_to(c.cr, q.x, q.y);
        cairo_close_path(c.cr);
        cairo_clip(c.cr);
        const std::vector<Point> floor = rectPoints({0, int(H * 0.9f), PANEL_W, int(H * 0.1f) + 2});
        inkFill(c, floor, SEPIA);
        inkHatch(c, floor, 10, 5, pen(INK, 1.0f, 180));
        cairo_restore(c.cr);
        const std::vector<Point> shaft = rectPoints({int(W * 0.45f), int(H * 0.2f), 90, int(H * 0.4f)});
        inkFill(c, shaft, colourAlpha(INK, 235));
        for (float y = H * 0.24f; y < H * 0.66f; y += 26)
            inkLine(c, {W * 0.45f + 18, y}, {W * 0.45f + 72, y}, pen(SEPIA, 3.0f, 175 + uint32_t(y)));
        inkLine(c, {W * 0.45f + 18, H * 0.2f}, {W * 0.45f + 18, H * 0.68f}, pen(SEPIA, 4.0f, 176));
        inkLine(c, {W * 0.45f + 72, H * 0.2f}, {W * 0.45f + 72, H * 0.68f}, pen(SEPIA, 4.0f, 177));
        drawGirlPose(c, {W * 0.45f + 45, H * 0.42f}, H * 0.18f, POSE_WALL, true, 178);
        for (int k = 0; k < 4; k++)
            barrel(c, {W * (0.5f + 0.07f * float(k)), H * 0.9f}, 70, 179 + uint32_t(k) * 3);
    } else if (panel == 2) {
        // The dark of the mine: barrels stacked, one lamp, and eyes waiting.
        const std::vector<Point> all = rectPoints({0, 0, PANEL_W, PANEL_H});
        flatWash(c, all, WASH_GREY, 0.6f);
        inkHatch(c, all, 10, 4, pen(colourAlpha(INK, 150), 1.0f, 191));
        inkHatch(c, all, 80, 6, pen(colourAlpha(INK, 110), 0.9f, 192));
        // Timbers.
        for (float x : {W * 0.1f, W * 0.5f, W * 0.9f}) {
            inkFill(c, rectPoints({int(x - 16), 0, 32, int(H * 0.86f)}), SEPIA);
            outline(c, rectPoints({int(x - 16), 0, 32, int(H * 0.86f)}), 2.0f, 193 + uint32_t(x));
        }
        inkFill(c, rectPoints({0, int(H * 0.08f), PANEL_W, 30}), SEPIA);
        glow(c, {W * 0.5f, H * 0.2f}, 260, PAPER_LIGHT, 150);
        inkFill(c, ellipsePoints({W * 0.5f, H * 0.2f}, 16, 22), PAPER_LIGHT);
        inkFill(c, circlePoints({W * 0.5f, H * 0.21f}, 6), INK_RED);
        hill(c, ground({0, H * 0.86f}, {W * 0.3f, H * 0.84f}, {W * 0.6f, H * 0.88f}, {W, H * 0.85f}), 0.2f, 10, 6, 194);
        // Barrels stacked: a row of five and three more laid in the hollows on top.
        for (int k = 0; k < 5; k++)
            barrel(c, {W * 0.3f + 84.0f * float(k), H * 0.87f}, 110, 195 + uint32_t(k) * 3);
        for (int k = 0; k < 3; k++)
            barrel(c, {W * 0.3f + 42.0f + 84.0f * float(k + (k > 0)), H * 0.87f - 104}, 110, 215 + uint32_t(k) * 3);
        eyes(c, {W * 0.8f, H * 0.5f}, 8);
        eyes(c, {W * 0.72f, H * 0.62f}, 6);
        eyes(c, {W * 0.08f, H * 0.56f}, 7);
        drawGirlFigure(c, {W * 0.66f, H * 0.87f}, H * 0.28f, false, 230);
    } else {
        // One barrel close, its fuse lit.
        const std::vector<Point> all = rectPoints({0, 0, PANEL_W, PANEL_H});
        flatWash(c, all, WASH_GREY, 0.55f);
        inkHatch(c, all, 0, 4, pen(colourAlpha(INK, 150), 1.0f, 231));
        hill(c, ground({0, H * 0.93f}, {W * 0.3f, H * 0.92f}, {W * 0.6f, H * 0.94f}, {W, H * 0.93f}), 0.2f, 10, 6, 235);
        glow(c, {W * 0.66f, H * 0.12f}, 260, PAPER_LIGHT, 150);
        barrel(c, {W * 0.5f, H * 0.95f}, H * 0.7f, 232);
        inkStroke(c, bezierPoints({W * 0.5f, H * 0.25f}, {W * 0.55f, H * 0.15f}, {W * 0.62f, H * 0.2f}, {W * 0.66f, H * 0.12f}),
                  pen(INK, 4.0f, 233));
        impactBurst(c, {W * 0.66f, H * 0.12f}, 40, 234);
        inkFill(c, circlePoints({W * 0.66f, H * 0.12f}, 9), INK_RED);
    }
    return canvasPicture(c);
}

// 6 The Lit Window: the top of the tower, the window open and her climbing; the light within that beats.
Picture litWindowPanel(int panel)
{
    Canvas c = panelCanvas(1601 + uint32_t(panel));
    if (panel == 0) {
        sky(c, SKY_NIGHT, 241);
        moon(c, {W * 0.2f, H * 0.18f}, 40, 242);
        // The tower's top, close: stone, and the open window glowing red.
        const std::vector<Point> wall = rectPoints({int(W * 0.3f), 0, int(W * 0.4f), PANEL_H});
        inkFill(c, wall, PAPER);
        shade(c, wall, 0.35f, 75, 4, 243, true);
        for (float y = 30; y < H; y += 54)
            inkLine(c, {W * 0.3f, y}, {W * 0.7f, y + 3}, pen(INK, 1.4f, 244 + uint32_t(y)));
        outline(c, wall, 3.0f, 245);
        // The window: an arch of red light, the heart's shape dark within it, its shutter swung back on the wall.
        const float wl = W * 0.42f, wr = W * 0.58f, wt = H * 0.3f, wb = H * 0.54f;
        std::vector<Point> win = {{wl, wb}, {wl, wt}};
        for (int k = 1; k < 16; k++) {
            const float a = PI + PI * float(k) / 16.0f;
            win.push_back({(wl + wr) / 2 + std::cos(a) * (wr - wl) / 2, wt + std::sin(a) * (wr - wl) / 2});
        }
        win.push_back({wr, wt});
        win.push_back({wr, wb});
        glow(c, {W * 0.5f, H * 0.38f}, 340, INK_RED, 120);
        inkFill(c, win, INK_RED);
        heart(c, {W * 0.5f, H * 0.42f}, H * 0.07f, 0.0f, 249);
        outline(c, win, 4.0f, 246);
        inkLine(c, {wl, wb}, {wr, wb}, pen(INK, 8.0f, 248));
        const std::vector<Point> shutter = {{wr + 6, wt - 40}, {wr + 70, wt - 20}, {wr + 70, wb + 10}, {wr + 6, wb}};
        inkFill(c, shutter, SEPIA);
        inkHatch(c, shutter, 90, 6, pen(INK, 1.0f, 250));
        outline(c, shutter, 2.2f, 251);
        drawGirlPose(c, {W * 0.47f, H * 0.82f}, H * 0.3f, POSE_WALL, true, 247);
    } else {
        // Inside: the heart hangs in the dark, and beats. Panel 2 is the same with the heart's light swollen.
        const std::vector<Point> all = rectPoints({0, 0, PANEL_W, PANEL_H});
        flatWash(c, all, WASH_GREY, 0.55f);
        inkHatch(c, all, 0, 4, pen(colourAlpha(INK, 140), 1.0f, 251));
        inkHatch(c, all, 75, 7, pen(colourAlpha(DRIED_RED, 90), 1.0f, 252));
        heart(c, {W * 0.58f, H * 0.45f}, H * 0.22f, panel == 2 ? 1.0f : 0.35f, 253);
        hill(c, ground({0, H * 0.86f}, {W * 0.3f, H * 0.85f}, {W * 0.6f, H * 0.86f}, {W, H * 0.85f}), 0.3f, 0, 6, 254);
        drawGirlFigure(c, {W * 0.22f, H * 0.86f}, H * 0.34f, true, 255);
    }
    return canvasPicture(c);
}

// 7 The Heart: the heart gone still and the pages settling; the tower's window dark at last.
Picture heartPanel(int panel)
{
    Canvas c = panelCanvas(1701 + uint32_t(panel));
    if (panel == 0) {
        const std::vector<Point> all = rectPoints({0, 0, PANEL_W, PANEL_H});
        flatWash(c, all, WASH_GREY, 0.3f);
        inkHatch(c, all, 0, 6, pen(colourAlpha(INK, 90), 0.9f, 261));
        heart(c, {W * 0.6f, H * 0.42f}, H * 0.2f, 0.0f, 262);
        hill(c, ground({0, H * 0.84f}, {W * 0.3f, H * 0.83f}, {W * 0.6f, H * 0.84f}, {W, H * 0.83f}), 0.1f, 0, 8, 263, PAPER_LIGHT);
        InkRandom r = inkRandom(264);
        for (int k = 0; k < 9; k++)
            loosePage(c, {randomRange(r, W * 0.05f, W * 0.95f), randomRange(r, H * 0.86f, H * 0.97f)}, 90,
                      randomRange(r, -0.5f, 0.5f), 265 + uint32_t(k));
        drawGirlPose(c, {W * 0.28f, H * 0.86f}, H * 0.26f, POSE_RITUAL, true, 280);
    } else {
        sky(c, SKY_NIGHT, 281);
        hill(c, ground({0, H * 0.8f}, {W * 0.3f, H * 0.72f}, {W * 0.6f, H * 0.78f}, {W, H * 0.74f}), 0.25f, 30, 6, 282);
        bigTower(c, {W * 0.5f, H * 0.8f}, H * 0.66f, false, 283);
        moon(c, {W * 0.8f, H * 0.2f}, 40, 284);
    }
    return canvasPicture(c);
}

// 8 The Way Home: morning over a country gone to paper; the house with its door open; the book closing.
Picture wayHomePanel(int panel)
{
    Canvas c = panelCanvas(1801 + uint32_t(panel));
    if (panel == 0) {
        sky(c, SKY_MORNING, 291);
        sun(c, {W * 0.2f, H * 0.2f}, 44, 292);
        // The country only lines now, no shade: it is paper again.
        for (int k = 0; k < 3; k++) {
            const float y = H * (0.5f + 0.14f * float(k));
            inkStroke(c, bezierPoints({0, y}, {W * 0.3f, y - 30}, {W * 0.6f, y + 30}, {W, y - 10}),
                      Pen{FADED_INK, 2.0f, 0.3f, 0.6f, true, 293 + uint32_t(k)});
        }
        InkRandom r = inkRandom(296);
        for (int k = 0; k < 7; k++)
            loosePage(c, {randomRange(r, 0, W), randomRange(r, H * 0.55f, H * 0.95f)}, 70, randomRange(r, -0.6f, 0.6f),
                      297 + uint32_t(k));
        drawGirlPose(c, {W * 0.55f, H * 0.84f}, H * 0.28f, POSE_WALK, false, 310);
    } else if (panel == 1) {
        sky(c, SKY_MORNING, 311);
        const std::vector<Point> ridge = bezierPoints({0, H * 0.82f}, {W * 0.3f, H * 0.62f}, {W * 0.55f, H * 0.6f}, {W, H * 0.8f});
        // The ridge's height at x, so that what stands on the hill stands on its line.
        auto on = [&ridge](float x) {
            for (size_t k = 1; k < ridge.size(); k++)
                if (ridge[k].x >= x) {
                    const float t = (x - ridge[k - 1].x) / std::max(0.001f, ridge[k].x - ridge[k - 1].x);
                    return ridge[k - 1].y + (ridge[k].y - ridge[k - 1].y) * t;
                }
            return ridge.back().y;
        };
        hill(c, ground({0, H * 0.82f}, {W * 0.3f, H * 0.62f}, {W * 0.55f, H * 0.6f}, {W, H * 0.8f}), 0.08f, -20, 7, 312);
        house(c, {W * 0.45f, on(W * 0.45f) + 6}, 300, false, true, 313);
        tree(c, {W * 0.7f, on(W * 0.7f) + 4}, 200, 314);
        drawGirlFigure(c, {W * 0.25f, on(W * 0.25f) + 30}, H * 0.2f, true, 315);
        grass(c, 0, W, 0, 14, 316, [&on](float x) { return on(x) + 2; });
    } else {
        // The book on the desk, closed: its red cover with the tower on it, the edges of its pages, a ribbon.
        flatWash(c, rectPoints({0, 0, PANEL_W, PANEL_H}), SEPIA, 0.2f);
        const std::vector<Point> desk = rectPoints({0, int(H * 0.62f), PANEL_W, int(H * 0.38f) + 2});
        inkFill(c, desk, PAPER_SHADOW);
        shade(c, desk, 0.25f, 0, 6, 321);
        const Point a = {W * 0.3f, H * 0.5f}, b = {W * 0.74f, H * 0.5f}, d = {W * 0.22f, H * 0.78f}, e = {W * 0.66f, H * 0.78f};
        const float thick = H * 0.06f;
        // The block of pages under the cover, seen at its front and its right side.
        const std::vector<Point> front = {d, e, {e.x, e.y + thick}, {d.x, d.y + thick}};
        const std::vector<Point> side = {e, b, {b.x, b.y + thick}, {e.x, e.y + thick}};
        inkFill(c, front, PAPER_LIGHT);
        inkFill(c, side, PAPER);
        for (int k = 1; k < 6; k++) {
            const float t = float(k) / 6.0f;
            inkLine(c, {d.x + 6, d.y + thick * t}, {e.x - 2, e.y + thick * t}, pen(colourAlpha(SEPIA, 150), 0.8f, 330 + uint32_t(k)));
            inkLine(c, {e.x + 2, e.y + thick * t}, {b.x - 2, b.y + thick * t}, pen(colourAlpha(SEPIA, 150), 0.8f, 340 + uint32_t(k)));
        }
        outline(c, front, 2.0f, 322);
        outline(c, side, 2.0f, 323);
        inkFill(c, {{d.x - 8, d.y - 4}, {d.x - 8, d.y + thick + 4}, {d.x + 4, d.y + thick + 4}, {d.x + 4, d.y}}, DRIED_RED);
        // The cover.
        const std::vector<Point> cover = {a, b, e, d};
        inkFill(c, cover, INK_RED);
        inkHatch(c, cover, 35, 7, pen(colourAlpha(DRIED_RED, 200), 1.0f, 324));
        outline(c, cover, 2.8f, 325);
        const std::vector<Point> plate = {{W * 0.41f, H * 0.56f}, {W * 0.59f, H * 0.56f}, {W * 0.56f, H * 0.72f}, {W * 0.38f, H * 0.72f}};
        inkFill(c, plate, PAPER_LIGHT);
        outline(c, plate, 1.8f, 326);
        drawTower(c, {W * 0.48f, H * 0.71f}, H * 0.13f);
        // The ribbon left between the last pages.
        inkFill(c, limbPoints({W * 0.5f, H * 0.78f + thick}, {W * 0.5f, H * 0.86f}, {W * 0.52f, H * 0.9f},
                              {W * 0.5f, H * 0.96f}, 9, 7),
                INK_RED);
        // The candle beside it, burning low.
        glow(c, {W * 0.86f, H * 0.47f}, 200, PAPER_LIGHT, 200);
        inkFill(c, rectPoints({int(W * 0.86f - 18), int(H * 0.5f), 36, int(H * 0.14f)}), PAPER_LIGHT);
        outline(c, rectPoints({int(W * 0.86f - 18), int(H * 0.5f), 36, int(H * 0.14f)}), 2.0f, 327);
        inkFill(c, ellipsePoints({W * 0.86f, H * 0.64f}, 50, 12), SEPIA);
        inkFill(c, blobPoints({W * 0.86f, H * 0.5f - 12}, 9, 0.3f, 328), INK_RED);
    }
    return canvasPicture(c);
}

// ---- captions ----

// The caption keys of each scene; the intro's first is the book's title.
const std::vector<std::vector<const char*>> CAPTIONS = {
    {"videos.title", "videos.scene1a", "videos.scene1b"},
    {"videos.name2", "videos.scene2a", "videos.scene2b"},
    {"videos.name3", "videos.scene3a", "videos.scene3b"},
    {"videos.name4", "videos.scene4a", "videos.scene4b"},
    {"videos.name5", "videos.scene5a", "videos.scene5b"},
    {"videos.name6", "videos.scene6a"},
    {"videos.name7", "videos.scene7a"},
    {"videos.name8", "videos.scene8a", "videos.end"},
};

} // namespace

Picture cutScenePanel(int scene, int panel)
{
    switch (scene) {
    case 1: return lastHousePanel(panel);
    case 2: return settingOutPanel(panel);
    case 3: return underIcePanel(panel);
    case 4: return turningWheelsPanel(panel);
    case 5: return powderMinePanel(panel);
    case 6: return litWindowPanel(panel);
    case 7: return heartPanel(panel);
    default: return wayHomePanel(panel);
    }
}

// Every caption holds both languages, English over Japanese: the movies are one file for both. A title is large
// in the middle of the picture; a line of the story lies on a band of paper at the foot.
Picture cutSceneCaption(int scene, int caption)
{
    Canvas c = makeCanvas(MOVIE_WIDTH, MOVIE_HEIGHT);
    const std::string key = CAPTIONS[size_t(scene - 1)][size_t(caption)];
    const bool title = caption == 0 || key == "videos.end";
    if (title) {
        // The book's title in the middle of the intro's first picture, a chapter's name and the end at the top.
        const bool middle = scene == 1 || key == "videos.end";
        const AtlasRect band = middle ? AtlasRect{240, 230, 800, 250} : AtlasRect{340, 36, 600, 164};
        quietPanel(c, band, 400 + uint32_t(scene), PanelLook{});
        TextStyle big;
        big.face = FACE_BOOK;
        big.size = scene == 1 ? 104.0f : middle ? 60.0f : 52.0f;
        big.colour = INK;
        const int split = band.h * 55 / 100;
        setText(c, {band.x + 30, band.y + 18, band.w - 60, split - 18}, text(key.c_str(), 0), 0, big);
        inkRule(c, band.x + band.w / 2.0f, float(band.y + split + 4), 300, INK_RED, 401 + uint32_t(scene));
        TextStyle small = big;
        small.size = scene == 1 ? 48.0f : 36.0f;
        small.colour = SEPIA;
        setText(c, {band.x + 30, band.y + split + 12, band.w - 60, band.h - split - 30}, text(key.c_str(), 1), 1, small);
    } else {
        const AtlasRect band = {120, 560, 1040, 136};
        quietPanel(c, band, 410 + uint32_t(scene * 10 + caption), PanelLook{true, PAPER_LIGHT, INK, 2.0f, true, false, INK_RED, true});
        TextStyle line;
        line.face = FACE_BOOK_ITALIC;
        line.size = 34.0f;
        line.minSize = 22.0f;
        line.colour = INK;
        setText(c, {band.x + 30, band.y + 12, band.w - 60, 56}, text(key.c_str(), 0), 0, line);
        line.face = FACE_BOOK;
        line.size = 30.0f;
        line.colour = SEPIA;
        setText(c, {band.x + 30, band.y + 70, band.w - 60, 50}, text(key.c_str(), 1), 1, line);
    }
    return canvasPicture(c);
}

// The storyboards, at 60 frames a second. Every movie opens on its first panel at once; the camera eases slowly
// between framings, and a shot cross-fades into the next.
Storyboard cutSceneStoryboard(int scene)
{
    Storyboard b;
    b.captions = int(CAPTIONS[size_t(scene - 1)].size());
    // The camera's corner runs over 0..320 across and 0..180 down.
    switch (scene) {
    case 1: // 1628 frames: from the house on its hill across to the tower; the girl at her window; the tower
        b.panels = 3;
        b.shots = {{0, 560, {0, 140}, {300, 100}}, {1, 520, {0, 180}, {200, 60}, 30}, {2, 548, {0, 120}, {320, 40}, 30}};
        b.shown = {{0, -1000, 420, 40}, {1, 640, 1040}, {2, 1120, 1560}}; // the title on the first picture already
        break;
    case 2: // 1270: the door; down the meadow path; the tower at the world's edge
        b.panels = 3;
        b.shots = {{0, 420, {60, 180}, {260, 150}}, {1, 420, {0, 60}, {320, 160}, 30}, {2, 430, {0, 160}, {320, 90}, 30}};
        b.shown = {{0, -1000, 330}, {1, 470, 820}, {2, 900, 1230}};
        break;
    case 3: // 1430: the road into the hills; the cave's mouth; between the icicles
        b.panels = 3;
        b.shots = {{0, 460, {0, 180}, {200, 90}}, {1, 480, {160, 0}, {100, 150}, 30}, {2, 490, {0, 120}, {320, 120}, 30}};
        b.shown = {{0, -1000, 360}, {1, 520, 900}, {2, 1000, 1390}};
        break;
    case 4: // 1474: past the mill; over the wheels; up the tower to its window
        b.panels = 3;
        b.shots = {{0, 480, {0, 120}, {320, 150}}, {1, 460, {0, 0}, {320, 180}, 30}, {2, 534, {160, 180}, {160, 0}, 30}};
        b.shown = {{0, -1000, 360}, {1, 520, 900}, {2, 1000, 1430}};
        break;
    case 5: // 1670: the fort; down the shaft; the barrels in the dark; the fuse
        b.panels = 4;
        b.shots = {{0, 420, {0, 60}, {320, 150}},
                   {1, 440, {100, 0}, {200, 180}, 30},
                   {2, 500, {0, 180}, {300, 120}, 30},
                   {3, 310, {100, 180}, {200, 0}, 24}};
        b.shown = {{0, -1000, 340}, {1, 480, 820}, {2, 920, 1320}};
        break;
    case 6: // 928: up the tower's face to the open window; the heart beating within
        b.panels = 3;
        b.shots = {{0, 400, {160, 180}, {160, 0}}, {1, 528, {0, 90}, {250, 90}, 30, 2, 60}};
        b.shown = {{0, -1000, 320}, {1, 460, 880}};
        break;
    case 7: // 601: the still heart; the tower's dark window
        b.panels = 2;
        b.shots = {{0, 330, {0, 150}, {300, 120}}, {1, 271, {160, 40}, {160, 120}, 30}};
        b.shown = {{0, -1000, 240}, {1, 300, 580}};
        break;
    default: // 1031: walking back over the paper country; the open door; the book closed
        b.panels = 3;
        b.shots = {{0, 340, {320, 150}, {0, 150}}, {1, 340, {0, 180}, {250, 90}, 30}, {2, 351, {160, 180}, {160, 60}, 30}};
        b.shown = {{0, -1000, 300}, {1, 360, 660}, {2, 780, 1031}};
        break;
    }
    return b;
}

// ---- the page turn ----

namespace {

// The book's page as the menus show it: the same paper, its ruled border and the red corner marks.
Picture turnPage()
{
    Canvas c = makeCanvas(MOVIE_WIDTH, MOVIE_HEIGHT);
    smoothPaper(c, {0, 0, MOVIE_WIDTH, MOVIE_HEIGHT}, 1871, PAPER);
    inkStroke(c, rectPoints({12, 11, MOVIE_WIDTH - 24, MOVIE_HEIGHT - 22}), Pen{SEPIA, 1.8f, 0.3f, 0.5f, false, 1872}, true);
    inkStroke(c, rectPoints({18, 17, MOVIE_WIDTH - 36, MOVIE_HEIGHT - 34}), Pen{SEPIA, 0.9f, 0.2f, 0.4f, false, 1873}, true);
    for (Point p : {Point{27, 26}, Point{MOVIE_WIDTH - 27.0f, 26}, Point{MOVIE_WIDTH - 27.0f, MOVIE_HEIGHT - 26.0f},
                    Point{27, MOVIE_HEIGHT - 26.0f}})
        inkFill(c, {{p.x, p.y - 4}, {p.x + 4, p.y}, {p.x, p.y + 4}, {p.x - 4, p.y}}, INK_RED);
    return canvasPicture(c);
}

// Reflects a point across the line through a along the unit direction d.
Point reflect(Point p, Point a, Point d)
{
    const float vx = p.x - a.x, vy = p.y - a.y, along = vx * d.x + vy * d.y;
    return {a.x + 2 * along * d.x - vx, a.y + 2 * along * d.y - vy};
}

} // namespace

// The page lies still for the first and last frames (the player fades the movie in and out over them); between,
// the fold sweeps from the right edge to the left, its foot leading, and the turned part of the page shows its
// back, shaded towards the fold, over the page beneath.
Picture pageTurnPicture(bool forward, int frame, int frames)
{
    static const Picture page = turnPage();
    Canvas c = pictureCanvas(page);
    const float t = std::clamp(float(frame - 5) / float(std::max(1, frames - 11)), 0.0f, 1.0f);
    if (t > 0.0f && t < 1.0f) {
        const float p = easeInOutCubic(t);
        const float w = float(MOVIE_WIDTH), h = float(MOVIE_HEIGHT);
        const float slant = 260.0f * std::sin(PI * p);
        const float centre = w + 140.0f - p * (w + 280.0f);
        const Point top = {centre + slant / 2, 0}, foot = {centre - slant / 2, h};
        const float len = std::hypot(foot.x - top.x, foot.y - top.y);
        const Point d = {(foot.x - top.x) / len, (foot.y - top.y) / len};
        // The page beyond the fold, and where it lands turned over.
        std::vector<Point> beyond = {top, {w + 400, 0}, {w + 400, h}, foot};
        std::vector<Point> flap;
        for (const Point& q : std::vector<Point>{top, {w, 0}, {w, h}, foot})
            flap.push_back(reflect(q, top, d));
        cairo_t* cr = c.cr;
        // Under the fold the next page shows, darkened close to the fold by the turning page's shadow.
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, beyond[0].x, beyond[0].y);
        for (const Point& q : beyond)
            cairo_line_to(cr, q.x, q.y);
        cairo_close_path(cr);
        cairo_clip(cr);
        const Point n = {d.y, -d.x}; // the normal, pointing beyond the fold
        cairo_pattern_t* shadow = cairo_pattern_create_linear(top.x, top.y, top.x + n.x * 160, top.y + n.y * 160);
        cairo_pattern_add_color_stop_rgba(shadow, 0.0, 0.24, 0.17, 0.09, 0.45);
        cairo_pattern_add_color_stop_rgba(shadow, 1.0, 0.24, 0.17, 0.09, 0.0);
        cairo_set_source(cr, shadow);
        cairo_paint(cr);
        cairo_pattern_destroy(shadow);
        cairo_restore(cr);
        // The turned part: the paper's back, lighter at its far edge and shaded into the fold, with a soft shadow
        // on the page under its edge.
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, flap[0].x + 10, flap[0].y + 6);
        for (const Point& q : flap)
            cairo_line_to(cr, q.x - 10 * n.x + 6, q.y - 10 * n.y + 6);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.24, 0.17, 0.09, 0.18);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, flap[0].x, flap[0].y);
        for (const Point& q : flap)
            cairo_line_to(cr, q.x, q.y);
        cairo_close_path(cr);
        cairo_clip_preserve(cr);
        const float depth = std::max(40.0f, w - centre);
        cairo_pattern_t* back = cairo_pattern_create_linear(top.x, top.y, top.x - n.x * depth, top.y - n.y * depth);
        cairo_pattern_add_color_stop_rgb(back, 0.0, 0.80, 0.73, 0.58);
        cairo_pattern_add_color_stop_rgb(back, 0.25, 0.93, 0.89, 0.79);
        cairo_pattern_add_color_stop_rgb(back, 1.0, 0.97, 0.94, 0.86);
        cairo_set_source(cr, back);
        cairo_fill(cr);
        cairo_restore(cr);
        inkStroke(c, flap, Pen{SEPIA, 1.6f, 0.3f, 0.3f, false, 1874}, true);
        inkLine(c, top, foot, Pen{colourAlpha(SEPIA, 200), 1.2f, 0.2f, 0.2f, false, 1875});
    }
    Picture out = canvasPicture(c);
    if (!forward) // turning back is the same turn seen in a mirror
        for (int y = 0; y < out.height; y++)
            for (int x = 0; x < out.width / 2; x++)
                for (int k = 0; k < 4; k++)
                    std::swap(out.rgba[(size_t(y) * out.width + x) * 4 + k],
                              out.rgba[(size_t(y) * out.width + (out.width - 1 - x)) * 4 + k]);
    return out;
}
