// The main menu atlas (scr_02_main) and the two loading pages, drawn as pages of an illustrated book: the title,
// an engraved plate for the chosen item with its caption, the item row and its red highlights, the mode choice
// and the quit question.
#include "content/art.h"

#include "content/style.h"
#include "content/texts.h"
#include "content/typeset.h"
#include "frontend/menuatlas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int PAGE_W = 1280, PAGE_H = 720;
constexpr uint32_t PAGE_SEED = 1871; // one paper for every page, so turning between them changes only what differs

// Where the screen puts the item row and each item's label (the row at 285, 546; the labels over it).
constexpr int ROW_X = 285, ROW_Y = 546;
struct Item {
    const char* key;
    AtlasRect white; // the highlighted label in the atlas, drawn over the row at (screenX, ROW_Y)
    int screenX;
};
constexpr Item ITEMS[4] = {
    {"main.play", MAIN_PLAY_WHITE, 285},
    {"main.extras", MAIN_EXTRAS_WHITE, 437},
    {"main.options", MAIN_OPTIONS_WHITE, 654},
    {"main.quit", MAIN_QUIT_WHITE, 886},
};

AtlasRect moved(AtlasRect r, int dx, int dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }

// The item labels, all at one size and on one baseline (the Quit label's box is taller, so they are set from the
// top of their boxes).
TextStyle labelStyle(int language)
{
    TextStyle s;
    s.size = 40.0f;
    s.minSize = 20.0f;
    s.valign = VALIGN_TOP;
    float common = s.size;
    for (const Item& item : ITEMS)
        common = std::min(common, measureText({0, 0, item.white.w, 45}, text(item.key, language), language, s).size);
    s.size = common;
    return s;
}

// A label box of the row, in the row's own coordinates.
AtlasRect rowBox(const Item& item) { return {item.screenX - ROW_X, 0, item.white.w, item.white.h}; }

// ---- figures ----

// The girl in silhouette, in profile, her red scarf blowing out behind her; `h` tall from her feet.
void drawGirl(Canvas& c, Point feet, float h, bool facingRight, uint32_t seed)
{
    const float f = facingRight ? 1.0f : -1.0f;
    auto at = [&](float dx, float dy) { return Point{feet.x + f * dx * h, feet.y - dy * h}; };
    auto limb = [&](Point a, Point b, Point cc, Point d, float w0, float w1, uint32_t colour) {
        inkFill(c, limbPoints(at(a.x, a.y), at(b.x, b.y), at(cc.x, cc.y), at(d.x, d.y), w0 * h, w1 * h), colour);
    };
    // The scarf's tails go first, behind her, rippling in the wind.
    limb({-0.02f, 0.80f}, {-0.16f, 0.86f}, {-0.28f, 0.74f}, {-0.48f, 0.82f}, 0.05f, 0.016f, INK_RED);
    limb({-0.02f, 0.79f}, {-0.13f, 0.77f}, {-0.25f, 0.66f}, {-0.40f, 0.70f}, 0.04f, 0.012f, DRIED_RED);
    // Legs in a stride, and boots.
    limb({-0.03f, 0.42f}, {-0.04f, 0.28f}, {-0.06f, 0.14f}, {-0.07f, 0.03f}, 0.055f, 0.038f, INK);
    limb({0.03f, 0.42f}, {0.05f, 0.28f}, {0.08f, 0.14f}, {0.10f, 0.03f}, 0.055f, 0.038f, INK);
    inkFill(c, ellipsePoints(at(-0.05f, 0.018f), 0.045f * h, 0.02f * h), INK);
    inkFill(c, ellipsePoints(at(0.125f, 0.02f), 0.045f * h, 0.02f * h), INK);
    // The coat: close at the waist, flared to the knee, its hem lifted by the wind at the back.
    std::vector<Point> coat = bezierPoints(at(-0.06f, 0.78f), at(-0.08f, 0.68f), at(-0.07f, 0.58f), at(-0.10f, 0.50f));
    for (const std::vector<Point>& part :
         {bezierPoints(at(-0.10f, 0.50f), at(-0.14f, 0.44f), at(-0.20f, 0.38f), at(-0.24f, 0.35f)),
          bezierPoints(at(-0.24f, 0.35f), at(-0.10f, 0.39f), at(0.02f, 0.34f), at(0.13f, 0.38f)),
          bezierPoints(at(0.13f, 0.38f), at(0.10f, 0.46f), at(0.07f, 0.54f), at(0.06f, 0.60f)),
          bezierPoints(at(0.06f, 0.60f), at(0.07f, 0.68f), at(0.07f, 0.74f), at(0.05f, 0.78f))})
        coat.insert(coat.end(), part.begin(), part.end());
    inkFill(c, coat, INK);
    // Arms hanging a little away from her, hands closed.
    limb({-0.04f, 0.76f}, {-0.08f, 0.68f}, {-0.10f, 0.60f}, {-0.10f, 0.53f}, 0.045f, 0.032f, INK);
    limb({0.03f, 0.76f}, {0.07f, 0.68f}, {0.10f, 0.61f}, {0.12f, 0.55f}, 0.045f, 0.032f, INK);
    inkFill(c, circlePoints(at(-0.10f, 0.52f), 0.022f * h), INK);
    inkFill(c, circlePoints(at(0.125f, 0.54f), 0.022f * h), INK);
    // Neck, head in profile with nose and chin, and a short bob of hair blown back.
    limb({0.0f, 0.78f}, {0.0f, 0.80f}, {0.005f, 0.82f}, {0.01f, 0.84f}, 0.035f, 0.035f, INK);
    inkFill(c, circlePoints(at(0.01f, 0.87f), 0.058f * h), INK);
    inkFill(c, {at(0.055f, 0.89f), at(0.088f, 0.868f), at(0.06f, 0.855f), at(0.064f, 0.835f), at(0.03f, 0.815f)}, INK);
    inkFill(c, blobPoints(at(-0.015f, 0.885f), 0.066f * h, 0.18f, seed), INK);
    limb({0.0f, 0.91f}, {-0.06f, 0.90f}, {-0.09f, 0.85f}, {-0.10f, 0.81f}, 0.07f, 0.02f, INK);
    limb({-0.02f, 0.88f}, {-0.08f, 0.87f}, {-0.12f, 0.86f}, {-0.16f, 0.87f}, 0.02f, 0.004f, INK);
    // The scarf wound round her neck.
    inkFill(c, ellipsePoints(at(0.0f, 0.79f), 0.05f * h, 0.022f * h, -0.12f * f), INK_RED);
}

// A plate: the engraved picture's double frame.
void plateFrame(Canvas& c, AtlasRect r, uint32_t seed)
{
    Pen outer{INK, 2.4f, 0.25f, 0.35f, false, seed};
    inkStroke(c, rectPoints(r), outer, true);
    Pen inner{SEPIA, 1.0f, 0.2f, 0.3f, false, seed + 1};
    inkStroke(c, rectPoints({r.x + 6, r.y + 6, r.w - 12, r.h - 12}), inner, true);
}

// Evening: a hatched sky and its moon, hills, a far tower, and the girl on the near hill looking at it.
void playPlate(Canvas& c, AtlasRect r, uint32_t seed)
{
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    const float x0 = float(r.x), y0 = float(r.y), w = float(r.w), h = float(r.h);
    std::vector<Point> sky = rectPoints(r);
    inkWash(c, sky, WASH_GREY, 0.10f, seed);
    inkHatch(c, sky, 0.0f, 5.0f, Pen{colourAlpha(SEPIA, 170), 0.8f, 0.35f, 0.3f, true, seed + 1});
    Point moon = {x0 + w * 0.70f, y0 + h * 0.26f};
    inkFill(c, circlePoints(moon, h * 0.13f), PAPER_LIGHT);
    inkStroke(c, circlePoints(moon, h * 0.13f), Pen{SEPIA, 1.4f, 0.3f, 0.3f, false, seed + 2}, true);
    // The far hills with the tower.
    std::vector<Point> far = bezierPoints({x0, y0 + h * 0.62f}, {x0 + w * 0.25f, y0 + h * 0.48f},
                                          {x0 + w * 0.55f, y0 + h * 0.60f}, {x0 + w, y0 + h * 0.52f});
    far.push_back({x0 + w, y0 + h});
    far.push_back({x0, y0 + h});
    inkFill(c, far, PAPER);
    inkWash(c, far, WASH_GREY, 0.22f, seed + 3);
    inkHatch(c, far, 35.0f, 4.0f, Pen{SEPIA, 1.0f, 0.3f, 0.4f, true, seed + 4});
    const float tx = x0 + w * 0.24f, ty = y0 + h * 0.52f;
    inkFill(c, {{tx - 9, ty + 8}, {tx - 7, ty - 62}, {tx, ty - 84}, {tx + 7, ty - 62}, {tx + 9, ty + 8}}, INK);
    inkFill(c, {{tx - 13, ty - 60}, {tx + 13, ty - 60}, {tx + 11, ty - 54}, {tx - 11, ty - 54}}, INK);
    inkFill(c, circlePoints({tx + 1, ty - 40}, 2.2f), INK_RED); // a lit window
    // Birds.
    InkRandom rnd = inkRandom(seed + 5);
    for (int i = 0; i < 4; i++) {
        Point b = {x0 + w * randomRange(rnd, 0.35f, 0.6f), y0 + h * randomRange(rnd, 0.15f, 0.35f)};
        float s = randomRange(rnd, 5.0f, 8.0f);
        inkBird(c, b, s, 1.3f, seed + 10 + uint32_t(i), seed + 20 + uint32_t(i));
    }
    // The near hill, shaded by cross-hatching, and the girl on it.
    std::vector<Point> near = bezierPoints({x0, y0 + h * 0.86f}, {x0 + w * 0.35f, y0 + h * 0.80f},
                                           {x0 + w * 0.60f, y0 + h * 0.70f}, {x0 + w, y0 + h * 0.74f});
    std::vector<Point> ridge = near;
    near.push_back({x0 + w, y0 + h});
    near.push_back({x0, y0 + h});
    inkFill(c, near, PAPER);
    inkHatch(c, near, -20.0f, 5.0f, Pen{SEPIA, 1.1f, 0.3f, 0.4f, true, seed + 6});
    inkHatch(c, movedPoints(near, 0, 18), 60.0f, 7.0f, Pen{INK, 0.9f, 0.3f, 0.4f, true, seed + 7});
    inkStroke(c, ridge, Pen{INK, 2.6f, 0.35f, 0.6f, true, seed + 8});
    drawGirl(c, {x0 + w * 0.66f, y0 + h * 0.73f}, h * 0.50f, false, seed + 9);
    cairo_restore(c.cr);
    plateFrame(c, r, seed + 30);
}

// A key lying at an angle: bow, shaft and bit.
void drawKey(Canvas& c, Point centre, float length, float angle, uint32_t colour, uint32_t seed)
{
    const float ca = std::cos(angle), sa = std::sin(angle);
    auto at = [&](float u, float v) { return Point{centre.x + u * ca - v * sa, centre.y + u * sa + v * ca}; };
    const float bow = length * 0.16f;
    inkStroke(c, circlePoints(at(-length * 0.5f + bow, 0), bow), Pen{colour, length * 0.05f, 0.2f, 0.3f, false, seed},
              true);
    inkLine(c, at(-length * 0.5f + 2 * bow, 0), at(length * 0.5f, 0), Pen{colour, length * 0.06f, 0.15f, 0.3f, false, seed + 1});
    inkFill(c, {at(length * 0.30f, 0), at(length * 0.30f, length * 0.14f), at(length * 0.38f, length * 0.14f),
                at(length * 0.38f, length * 0.07f), at(length * 0.44f, length * 0.07f), at(length * 0.44f, length * 0.16f),
                at(length * 0.5f, length * 0.16f), at(length * 0.5f, 0)},
            colour);
}

// Keepsakes: an oval portrait of the girl in its frame, a key and a red ribbon.
void extrasPlate(Canvas& c, AtlasRect r, uint32_t seed)
{
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    const float x0 = float(r.x), y0 = float(r.y), w = float(r.w), h = float(r.h);
    inkHatch(c, rectPoints(r), 90.0f, 7.0f, Pen{colourAlpha(SEPIA, 150), 0.8f, 0.3f, 0.3f, true, seed}); // the wall
    // The frame, its wood hatched, and the portrait inside on a cross-hatched ground.
    Point centre = {x0 + w * 0.40f, y0 + h * 0.46f};
    const float rx = w * 0.21f, ry = h * 0.36f;
    std::vector<Point> outer = ellipsePoints(centre, rx, ry), inner = ellipsePoints(centre, rx * 0.8f, ry * 0.84f);
    inkFill(c, outer, PAPER_LIGHT);
    inkWash(c, outer, SEPIA, 0.35f, seed + 1);
    inkHatch(c, outer, 45.0f, 3.5f, Pen{INK, 0.9f, 0.3f, 0.3f, true, seed + 2});
    inkFill(c, inner, PAPER_LIGHT);
    inkHatch(c, inner, 30.0f, 4.0f, Pen{SEPIA, 0.9f, 0.3f, 0.3f, true, seed + 3});
    inkHatch(c, inner, -30.0f, 4.0f, Pen{SEPIA, 0.9f, 0.3f, 0.3f, true, seed + 4});
    cairo_save(c.cr);
    cairo_new_path(c.cr);
    cairo_move_to(c.cr, inner[0].x, inner[0].y);
    for (const Point& p : inner)
        cairo_line_to(c.cr, p.x, p.y);
    cairo_close_path(c.cr);
    cairo_clip(c.cr);
    drawGirl(c, {centre.x + 4, centre.y + ry * 1.35f}, ry * 1.9f, true, seed + 5);
    cairo_restore(c.cr);
    inkStroke(c, outer, Pen{INK, 2.6f, 0.3f, 0.3f, false, seed + 6}, true);
    inkStroke(c, inner, Pen{INK, 1.6f, 0.3f, 0.3f, false, seed + 7}, true);
    // The ribbon it hangs from, and the key on the shelf below.
    inkFill(c, limbPoints({centre.x, centre.y - ry}, {centre.x - 10, centre.y - ry - 30}, {centre.x + 6, y0 + 30},
                          {centre.x, y0 - 4}, 7.0f, 5.0f),
            INK_RED);
    inkFill(c, circlePoints({centre.x, centre.y - ry - 2}, 6.0f), DRIED_RED);
    drawKey(c, {x0 + w * 0.78f, y0 + h * 0.78f}, w * 0.26f, -0.5f, INK, seed + 8);
    drawKey(c, {x0 + w * 0.80f, y0 + h * 0.55f}, w * 0.18f, 0.9f, SEPIA, seed + 9);
    cairo_restore(c.cr);
    plateFrame(c, r, seed + 30);
}

// The writing desk: an inkwell, a quill standing in it, blots and a red wax seal.
void optionsPlate(Canvas& c, AtlasRect r, uint32_t seed)
{
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    const float x0 = float(r.x), y0 = float(r.y), w = float(r.w), h = float(r.h);
    // The desk's edge and its grain.
    std::vector<Point> desk = {{x0, y0 + h * 0.72f}, {x0 + w, y0 + h * 0.68f}, {x0 + w, y0 + h}, {x0, y0 + h}};
    inkWash(c, desk, SEPIA, 0.25f, seed);
    inkHatch(c, desk, 2.0f, 5.0f, Pen{SEPIA, 1.0f, 0.4f, 0.6f, true, seed + 1});
    inkLine(c, {x0, y0 + h * 0.72f}, {x0 + w, y0 + h * 0.68f}, Pen{INK, 2.2f, 0.3f, 0.5f, false, seed + 2});
    // The inkwell: a squat body shaded on its right, a neck and a rim.
    const float cx = x0 + w * 0.36f, base = y0 + h * 0.76f;
    std::vector<Point> body = bezierPoints({cx - 60, base}, {cx - 70, base - 50}, {cx - 40, base - 80}, {cx - 22, base - 82});
    std::vector<Point> top = bezierPoints({cx + 22, base - 82}, {cx + 40, base - 80}, {cx + 70, base - 50}, {cx + 60, base});
    body.insert(body.end(), top.begin(), top.end());
    inkFill(c, body, PAPER_LIGHT);
    std::vector<Point> shade = body;
    for (Point& p : shade)
        p.x = std::max(p.x, cx + 5);
    inkHatch(c, shade, 80.0f, 3.0f, Pen{INK, 0.9f, 0.3f, 0.3f, true, seed + 3});
    inkHatch(c, body, 10.0f, 6.0f, Pen{SEPIA, 0.8f, 0.3f, 0.3f, true, seed + 4});
    inkStroke(c, body, Pen{INK, 2.4f, 0.3f, 0.4f, false, seed + 5}, true);
    inkFill(c, ellipsePoints({cx, base - 84}, 24, 7), INK);
    inkStroke(c, ellipsePoints({cx, base - 84}, 27, 9), Pen{INK, 2.0f, 0.3f, 0.3f, false, seed + 6}, true);
    // The quill, leaning out of the well: a shaft, and its vane of fine barbs along the upper part of the shaft.
    const Point nib = {cx - 4, base - 80}, c1 = {cx + 30, base - 190}, c2 = {x0 + w * 0.62f, y0 + h * 0.12f},
                tip = {x0 + w * 0.80f, y0 + h * 0.06f};
    auto along = [&](float t) {
        float u = 1 - t;
        return Point{u * u * u * nib.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * tip.x,
                     u * u * u * nib.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * tip.y};
    };
    std::vector<Point> vane;
    for (int side : {1, -1})
        for (int k = 0; k <= 24; k++) {
            float t = side > 0 ? 0.35f + 0.65f * float(k) / 24.0f : 1.0f - 0.65f * float(k) / 24.0f;
            Point p = along(t), q = along(std::min(1.0f, t + 0.01f));
            float dx = q.x - p.x, dy = q.y - p.y, l = std::max(1e-3f, std::hypot(dx, dy));
            // Widest a third of the way up, narrowing to the tip; the lower side a little narrower.
            float u = (t - 0.35f) / 0.65f, width = 26.0f * std::sin(3.14159f * std::pow(u, 0.7f)) * (side > 0 ? 1.0f : 0.7f);
            vane.push_back({p.x - dy / l * width * float(side), p.y + dx / l * width * float(side)});
        }
    inkFill(c, vane, PAPER_LIGHT);
    inkHatch(c, vane, -35.0f, 3.0f, Pen{SEPIA, 0.8f, 0.3f, 0.2f, true, seed + 7});
    inkStroke(c, vane, Pen{INK, 1.3f, 0.3f, 0.4f, false, seed + 8}, true);
    inkStroke(c, bezierPoints(nib, c1, c2, tip), Pen{INK, 2.2f, 0.3f, 0.2f, true, seed + 9});
    // A blot, the key of the house, and the seal.
    inkFill(c, blobPoints({x0 + w * 0.16f, y0 + h * 0.88f}, 6.0f, 0.35f, seed + 10), INK);
    drawKey(c, {x0 + w * 0.55f, y0 + h * 0.88f}, w * 0.22f, -0.12f, INK, seed + 11);
    Point seal = {x0 + w * 0.74f, y0 + h * 0.82f};
    inkFill(c, blobPoints(seal, 24.0f, 0.18f, seed + 12), INK_RED);
    inkStroke(c, circlePoints(seal, 15.0f), Pen{DRIED_RED, 2.2f, 0.3f, 0.3f, false, seed + 13}, true);
    inkFill(c, {{seal.x, seal.y - 7}, {seal.x + 6, seal.y}, {seal.x, seal.y + 7}, {seal.x - 6, seal.y}}, DRIED_RED);
    cairo_restore(c.cr);
    plateFrame(c, r, seed + 30);
}

// ---- pages ----

// A book page: paper, a ruled border, the title and its subtitle under a flourish.
void titledPage(Canvas& c, int ox, int oy, int language, const char* titleKey, const char* subtitleKey)
{
    drawPaper(c, {ox, oy, PAGE_W, PAGE_H}, PAGE_SEED);
    inkStroke(c, rectPoints({ox + 26, oy + 24, PAGE_W - 52, PAGE_H - 48}), Pen{SEPIA, 1.8f, 0.3f, 0.5f, false, 11},
              true);
    inkStroke(c, rectPoints({ox + 33, oy + 31, PAGE_W - 66, PAGE_H - 62}), Pen{SEPIA, 0.9f, 0.2f, 0.4f, false, 12},
              true);
    // Small fleurons in the border's corners: a red lozenge between two ink leaves.
    const Point corners[4] = {{float(ox + 33), float(oy + 31)}, {float(ox + PAGE_W - 33), float(oy + 31)},
                              {float(ox + PAGE_W - 33), float(oy + PAGE_H - 31)}, {float(ox + 33), float(oy + PAGE_H - 31)}};
    for (int k = 0; k < 4; k++) {
        const float sx = k == 1 || k == 2 ? -1.0f : 1.0f, sy = k >= 2 ? -1.0f : 1.0f;
        const Point p = {corners[k].x + sx * 16, corners[k].y + sy * 16};
        inkFill(c, {{p.x, p.y - 6}, {p.x + 6, p.y}, {p.x, p.y + 6}, {p.x - 6, p.y}}, INK_RED);
        inkFill(c, limbPoints({p.x + sx * 8, p.y}, {p.x + sx * 14, p.y - sy * 5}, {p.x + sx * 22, p.y - sy * 3},
                              {p.x + sx * 30, p.y}, 4.0f, 0.5f),
                SEPIA);
        inkFill(c, limbPoints({p.x, p.y + sy * 8}, {p.x - sx * 5, p.y + sy * 14}, {p.x - sx * 3, p.y + sy * 22},
                              {p.x, p.y + sy * 30}, 4.0f, 0.5f),
                SEPIA);
    }
    TextStyle title;
    title.size = language == 1 ? 64.0f : 88.0f;
    setText(c, {ox + 240, oy + 40, 800, 96}, text(titleKey, language), language, title);
    TextStyle sub;
    sub.face = FACE_BOOK_ITALIC;
    sub.size = 30.0f;
    sub.colour = SEPIA;
    setText(c, {ox + 340, oy + 134, 600, 40}, text(subtitleKey, language), language, sub);
}

// A main menu page with item `item`'s plate and the mark under its label.
void menuPage(Canvas& c, int ox, int oy, int item, int language)
{
    titledPage(c, ox, oy, language, "main.title", "main.subtitle");
    inkRule(c, float(ox + 640), float(oy + 182), 320.0f, SEPIA, 40);
    const AtlasRect plate = {ox + 440, oy + 198, 400, 290};
    static const char* const CAPTIONS[3] = {"main.play_caption", "main.extras_caption", "main.options_caption"};
    if (item == 0)
        playPlate(c, plate, 100);
    else if (item == 1)
        extrasPlate(c, plate, 200);
    else
        optionsPlate(c, plate, 300);
    TextStyle caption;
    caption.face = FACE_BOOK_ITALIC;
    caption.size = 26.0f;
    caption.colour = SEPIA;
    setText(c, {ox + 340, oy + 494, 600, 36}, text(CAPTIONS[item], language), language, caption);
    // The tale's opening on either side of the plate, as the text of the page.
    TextStyle body;
    body.size = language == 1 ? 21.0f : 23.0f;
    body.minSize = 18.0f;
    body.align = ALIGN_LEFT;
    body.valign = VALIGN_TOP;
    body.wrap = true;
    body.lineSpacing = 1.15f;
    setText(c, {ox + 84, oy + 206, 320, 290}, text("main.prologue_left", language), language, body);
    setText(c, {ox + 876, oy + 206, 320, 290}, text("main.prologue_right", language), language, body);
    // The chosen item's mark: a red stroke under its label, where the row will lie over the page.
    const Item& chosen = ITEMS[item];
    AtlasRect box = {ox + chosen.screenX, oy + ROW_Y, chosen.white.w, chosen.white.h};
    TextSet ink = measureText(box, text(chosen.key, language), language, labelStyle(language));
    const float y = float(oy + ROW_Y + 47);
    inkLine(c, {float(ink.ink.x - 6), y + 1}, {float(ink.ink.x + ink.ink.w + 6), y - 1},
            Pen{INK_RED, 3.4f, 0.35f, 0.6f, true, uint32_t(50 + item)});
    for (float side : {-1.0f, 1.0f}) {
        float dx = side < 0 ? float(ink.ink.x - 14) : float(ink.ink.x + ink.ink.w + 14);
        inkFill(c, {{dx, y - 4}, {dx + 4, y}, {dx, y + 4}, {dx - 4, y}}, INK_RED);
    }
    // The folio.
    static const char* const FOLIOS[3] = {"i", "ii", "iii"};
    TextStyle folio;
    folio.face = FACE_BOOK_ITALIC;
    folio.size = 22.0f;
    folio.colour = SEPIA;
    setText(c, {ox + 600, oy + 640, 80, 30}, FOLIOS[item], 0, folio);
}

// The mode choice: two columns, the chosen one in full ink and underlined in red, the other faded.
void modeBox(Canvas& c, AtlasRect r, int chosen, int language)
{
    inkPanel(c, r, uint32_t(400 + chosen));
    static const char* const KEYS[2][2] = {{"main.standard", "main.standard_about"}, {"main.novice", "main.novice_about"}};
    const AtlasRect labels[2] = {moved({0, 0, MAIN_CONFIRM_STANDARD_WHITE.w, MAIN_CONFIRM_STANDARD_WHITE.h}, r.x + 32, r.y + 50),
                                 moved({0, 0, MAIN_CONFIRM_NOVICE_WHITE.w, MAIN_CONFIRM_NOVICE_WHITE.h}, r.x + 526, r.y + 51)};
    TextStyle label;
    label.size = 42.0f;
    label.minSize = 20.0f;
    label.align = ALIGN_LEFT;
    label.valign = VALIGN_TOP;
    for (int k = 0; k < 2; k++)
        label.size = std::min(label.size, measureText(labels[k], text(KEYS[k][0], language), language, label).size);
    // The two descriptions at one size, the larger that both fit.
    TextStyle about;
    about.size = 31.0f;
    about.minSize = 18.0f;
    about.align = ALIGN_LEFT;
    about.valign = VALIGN_TOP;
    about.wrap = true;
    about.face = FACE_BOOK_ITALIC;
    for (int k = 0; k < 2; k++)
        about.size = std::min(about.size, measureText({0, 0, 440, 150}, text(KEYS[k][1], language), language, about).size);
    inkLine(c, {float(r.x + 500), float(r.y + 44)}, {float(r.x + 500), float(r.y + r.h - 44)},
            Pen{SEPIA, 1.2f, 0.3f, 0.5f, true, 420});
    for (int k = 0; k < 2; k++) {
        label.colour = k == chosen ? INK : FADED_INK;
        TextSet set = setText(c, labels[k], text(KEYS[k][0], language), language, label);
        if (k == chosen) {
            float y = float(labels[k].y + labels[k].h + 4);
            inkLine(c, {float(set.ink.x - 2), y}, {float(set.ink.x + set.ink.w + 10), y - 1},
                    Pen{INK_RED, 3.0f, 0.35f, 0.5f, true, uint32_t(430 + k)});
        }
        about.colour = k == chosen ? INK : FADED_INK;
        setText(c, {labels[k].x, r.y + 122, 440, 150}, text(KEYS[k][1], language), language, about);
    }
}

} // namespace

Picture mainAtlasPicture(int language)
{
    Canvas c = makeCanvas(1292, 2869);
    const AtlasRect pages[3] = {MAIN_PLAY_PAGE, MAIN_EXTRAS_PAGE, MAIN_OPTIONS_PAGE};
    for (int i = 0; i < 3; i++)
        menuPage(c, pages[i].x, pages[i].y, i, language);

    // The row of items in ink, each highlighted label the same text in red at the same place, so the pulse
    // between them only changes the colour.
    const TextStyle plain = labelStyle(language);
    TextStyle red = plain;
    red.colour = INK_RED;
    for (const Item& item : ITEMS) {
        setText(c, moved(rowBox(item), MAIN_TEXT.x, MAIN_TEXT.y), text(item.key, language), language, plain);
        setText(c, item.white, text(item.key, language), language, red);
    }

    TextStyle caption;
    caption.face = FACE_BOOK_ITALIC;
    caption.size = 24.0f;
    caption.colour = SEPIA;
    setText(c, MAIN_QUIT_LABEL, text("main.quit_caption", language), language, caption);
    TextStyle question;
    question.size = 32.0f;
    setText(c, MAIN_QUIT_QUESTION, text("main.quit_question", language), language, question);

    modeBox(c, MAIN_CONFIRM_STANDARD, 0, language);
    modeBox(c, MAIN_CONFIRM_NOVICE, 1, language);
    // The highlighted mode labels: the box's label in red, set as in the box.
    static const char* const MODES[2] = {"main.standard", "main.novice"};
    const AtlasRect whites[2] = {MAIN_CONFIRM_STANDARD_WHITE, MAIN_CONFIRM_NOVICE_WHITE};
    TextStyle label;
    label.size = 42.0f;
    label.minSize = 20.0f;
    label.align = ALIGN_LEFT;
    label.valign = VALIGN_TOP;
    for (int k = 0; k < 2; k++)
        label.size = std::min(label.size, measureText({0, 0, whites[k].w, whites[k].h}, text(MODES[k], language),
                                                      language, label)
                                              .size);
    label.colour = INK_RED;
    for (int k = 0; k < 2; k++)
        setText(c, whites[k], text(MODES[k], language), language, label);
    return canvasPicture(c);
}

Picture loadingPicture(int language, bool second)
{
    Canvas c = makeCanvas(PAGE_W, PAGE_H);
    titledPage(c, 0, 0, language, "loading.title", "loading.subtitle");
    inkRule(c, 640.0f, 182.0f, 320.0f, SEPIA, 60);
    if (!second) {
        // The title page: the girl large on her hill under the moon.
        playPlate(c, {390, 204, 500, 360}, 600);
        TextStyle imprint;
        imprint.face = FACE_BOOK_ITALIC;
        imprint.size = 26.0f;
        imprint.colour = SEPIA;
        setText(c, {340, 590, 600, 40}, text("loading.imprint", language), language, imprint);
    } else {
        // While the rest loads: a blot of red on an empty page, and a word on what is happening.
        inkSplatter(c, {640.0f, 380.0f}, 26.0f, INK_RED, 610);
        TextStyle waiting;
        waiting.face = FACE_BOOK_ITALIC;
        waiting.size = 36.0f;
        waiting.colour = INK;
        setText(c, {290, 470, 700, 56}, text("loading.waiting", language), language, waiting);
    }
    return canvasPicture(c);
}
