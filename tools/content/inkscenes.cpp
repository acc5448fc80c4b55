// Figures and scenes shared by the option, extras and lesson pictures, in the book style.
#include "content/inkscenes.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws page grounds, panels, frames, figures and two framed scenes onto a Cairo canvas. The
// scenes paint from back to front within a clip, so each filled shape hides what lies behind it,
// and they take the clip off before drawing the frame. Outlines are lists of points, often several
// curves run together end to end by this helper, which keeps every point in the order given. Sizes
// in the figures and most of the scenes are fractions of a height or a rectangle, so they scale
// with it. The caller's seed, with a different number added for different strokes, sets the
// hand-drawn variation.
std::vector<Point> joined(std::initializer_list<std::vector<Point>> parts)
{
    std::vector<Point> all;
    for (const std::vector<Point>& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

// Saves the Cairo state and narrows drawing to r, within whatever clip is already set. Every call
// needs one unclip, in nested order. The current path should be empty on entry, because
// cairo_rectangle adds to it and cairo_clip takes the whole path and then clears it.
void clipTo(Canvas& c, AtlasRect r)
{
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
}

// Restores the state clipTo saved. Colour, line width and any other Cairo setting changed in
// between go back as well, not just the clip.
void unclip(Canvas& c) { cairo_restore(c.cr); }

void bookPage(Canvas& c, int ox, int oy, uint32_t seed)
{
    // The page has a fixed size; only its top left corner is chosen by the caller. The two borders
    // are inset evenly: 12 + 1256 + 12 = 1280 across and 11 + 698 + 11 = 720 down for the outer
    // one.
    constexpr int W = 1280, H = 720;
    drawPaper(c, {ox, oy, W, H}, seed);
    inkStroke(c, rectPoints({ox + 12, oy + 11, W - 24, H - 22}), Pen{SEPIA, 1.8f, 0.3f, 0.5f, false, seed + 1}, true);
    inkStroke(c, rectPoints({ox + 18, oy + 17, W - 36, H - 34}), Pen{SEPIA, 0.9f, 0.2f, 0.4f, false, seed + 2}, true);
    // The inner border's corners, clockwise from the top left. The sign tests in the loop rely on
    // this order.
    const Point corners[4] = {{float(ox + 18), float(oy + 17)},
                              {float(ox + W - 18), float(oy + 17)},
                              {float(ox + W - 18), float(oy + H - 17)},
                              {float(ox + 18), float(oy + H - 17)}};
    for (int k = 0; k < 4; k++) {
        // The signs point from a corner into the page: sx is -1 for the two right-hand corners (1
        // and 2) and sy is -1 for the two lower ones (2 and 3). One set of offsets then serves all
        // four corners, mirrored.
        const float sx = k == 1 || k == 2 ? -1.0f : 1.0f, sy = k >= 2 ? -1.0f : 1.0f;
        // The ornament's centre lies 9 units in from the corner both ways. On a page at 0, 0 the
        // first corner is 18, 17 and the centre 27, 26, and the sprig along the top runs from x =
        // 33 to x = 49.
        const Point p = {corners[k].x + sx * 9, corners[k].y + sy * 9};
        inkFill(c, {{p.x, p.y - 4}, {p.x + 4, p.y}, {p.x, p.y + 4}, {p.x - 4, p.y}}, INK_RED);
        inkFill(c, limbPoints({p.x + sx * 6, p.y}, {p.x + sx * 10, p.y - sy * 3}, {p.x + sx * 16, p.y - sy * 2},
                              {p.x + sx * 22, p.y}, 3.0f, 0.5f),
                SEPIA);
        inkFill(c, limbPoints({p.x, p.y + sy * 6}, {p.x - sx * 3, p.y + sy * 10}, {p.x - sx * 2, p.y + sy * 16},
                              {p.x, p.y + sy * 22}, 3.0f, 0.5f),
                SEPIA);
    }
}

void quietPanel(Canvas& c, AtlasRect r, uint32_t seed, PanelLook look, float grain)
{
    // The panel and its shadow together stay within r: with a shadow the body shrinks by the drop,
    // and the paper and the border below use the body, not r.
    AtlasRect body = r;
    if (look.shadow) {
        // The shadow inkPanel casts, down and right, fading outwards.
        const int drop = std::clamp(std::min(r.w, r.h) / 40, 3, 8);
        body.w -= drop, body.h -= drop;
        for (int k = 0; k < drop; k++) {
            setColour(c.cr, colourAlpha(PAPER_SHADOW, uint8_t(45)));
            // The right edge falls at r's right edge less k, and the left edge moves in by k as
            // well, so each rectangle lies inside the one before. The thin layers add up: with a
            // drop of 5, the outermost strip on the right is painted once and the strip beside the
            // body five times.
            cairo_rectangle(c.cr, body.x + k + 1, body.y + k + 1, body.w + drop - 2 * k - 1, body.h + drop - 2 * k - 1);
            cairo_fill(c.cr);
        }
    }
    // The paper goes on after the shadow, to cover the part of it that lies beneath the body.
    if (look.filled)
        drawPaper(c, body, seed, PaperLook{look.fill, grain, grain > 0.0f ? 0.25f : 0.0f});
    // The fill and the shadow are done by now, so inkPanel is asked for neither. The look was
    // passed by value, so the caller's own copy keeps its settings.
    look.filled = false;
    look.shadow = false;
    inkPanel(c, body, seed, look);
}

void flatWash(Canvas& c, const std::vector<Point>& shape, uint32_t colour, float opacity)
{
    // Fewer than three points enclose no area, and a wash of no opacity would leave no mark, so
    // both return before Cairo's state is touched.
    if (shape.size() < 3 || opacity <= 0.0f)
        return;
    // Starts with a new path, so nothing left on the canvas joins the shape. It is called twice
    // because cairo_clip uses up the path that the stroke needs again.
    auto trace = [&] {
        cairo_new_path(c.cr);
        cairo_move_to(c.cr, shape[0].x, shape[0].y);
        for (const Point& p : shape)
            cairo_line_to(c.cr, p.x, p.y);
        cairo_close_path(c.cr);
    };
    cairo_save(c.cr);
    trace();
    // The clamp keeps the product within 0 to 255 before it is cut to a byte. An opacity of 0.22
    // gives 56 for the fill, and 0.22 * 0.45 gives 25 for the edge below.
    setColour(c.cr, colourAlpha(colour, uint8_t(std::clamp(opacity, 0.0f, 1.0f) * 255.0f)));
    // The path is kept so that the same outline can become the clip.
    cairo_fill_preserve(c.cr);
    cairo_clip(c.cr);
    trace();
    // The clip hides the outer half of this stroke, so a rim about 2.5 units wide is left inside
    // the shape, darker than the middle, as where a wash dries at its edge.
    cairo_set_line_width(c.cr, 5.0);
    setColour(c.cr, colourAlpha(colour, uint8_t(std::clamp(opacity * 0.45f, 0.0f, 1.0f) * 255.0f)));
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
}

void plateFrame(Canvas& c, AtlasRect r, uint32_t seed)
{
    // The outer line follows r's own edge and the finer one lies 5 units inside it. Two seeds are
    // used, seed and seed + 1, which callers have to count in when they choose their next one.
    inkStroke(c, rectPoints(r), Pen{INK, 2.4f, 0.25f, 0.35f, false, seed}, true);
    inkStroke(c, rectPoints({r.x + 5, r.y + 5, r.w - 10, r.h - 10}), Pen{SEPIA, 1.0f, 0.2f, 0.3f, false, seed + 1}, true);
}

void drawGirlFigure(Canvas& c, Point feet, float h, bool facingRight, uint32_t seed)
{
    // The figure is laid out facing right, and f mirrors it for the left.
    const float f = facingRight ? 1.0f : -1.0f;
    // Offsets are in figure heights, forward and up from the feet. With h = 100 and the feet at
    // 200, 300, the offset 0.1, 0.5 lands at 210, 250 facing right and at 190, 250 facing left.
    auto at = [&](float dx, float dy) { return Point{feet.x + f * dx * h, feet.y - dy * h}; };
    // The points and both widths are fractions of h. The third point is called cc because c is the
    // canvas, which the body uses.
    auto limb = [&](Point a, Point b, Point cc, Point d, float w0, float w1, uint32_t colour) {
        inkFill(c, limbPoints(at(a.x, a.y), at(b.x, b.y), at(cc.x, cc.y), at(d.x, d.y), w0 * h, w1 * h), colour);
    };
    // The scarf's tails behind her.
    limb({-0.02f, 0.80f}, {-0.15f, 0.85f}, {-0.26f, 0.75f}, {-0.44f, 0.81f}, 0.05f, 0.016f, INK_RED);
    // Both tails are painted before the coat and head, so their near ends disappear behind her.
    limb({-0.02f, 0.79f}, {-0.12f, 0.77f}, {-0.23f, 0.67f}, {-0.37f, 0.70f}, 0.04f, 0.012f, DRIED_RED);
    // Legs and boots, the coat flared to the knee.
    limb({-0.03f, 0.42f}, {-0.04f, 0.28f}, {-0.05f, 0.14f}, {-0.06f, 0.03f}, 0.055f, 0.038f, INK);
    limb({0.03f, 0.42f}, {0.05f, 0.28f}, {0.07f, 0.14f}, {0.09f, 0.03f}, 0.055f, 0.038f, INK);
    inkFill(c, ellipsePoints(at(-0.04f, 0.018f), 0.045f * h, 0.02f * h), INK);
    inkFill(c, ellipsePoints(at(0.115f, 0.02f), 0.045f * h, 0.02f * h), INK);
    // Five curves go round the coat: down the back, out to the flared hem, along it and up the
    // front. Each starts where the last one ends, and the fill closes the gap across the
    // shoulders.
    inkFill(c,
            joined({bezierPoints(at(-0.06f, 0.78f), at(-0.08f, 0.68f), at(-0.07f, 0.58f), at(-0.10f, 0.50f)),
                    bezierPoints(at(-0.10f, 0.50f), at(-0.14f, 0.44f), at(-0.19f, 0.38f), at(-0.22f, 0.35f)),
                    bezierPoints(at(-0.22f, 0.35f), at(-0.09f, 0.39f), at(0.02f, 0.34f), at(0.13f, 0.38f)),
                    bezierPoints(at(0.13f, 0.38f), at(0.10f, 0.46f), at(0.07f, 0.54f), at(0.06f, 0.60f)),
                    bezierPoints(at(0.06f, 0.60f), at(0.07f, 0.68f), at(0.07f, 0.74f), at(0.05f, 0.78f))}),
            INK);
    limb({-0.04f, 0.76f}, {-0.08f, 0.68f}, {-0.10f, 0.60f}, {-0.10f, 0.53f}, 0.045f, 0.032f, INK);
    limb({0.03f, 0.76f}, {0.07f, 0.68f}, {0.10f, 0.61f}, {0.12f, 0.55f}, 0.045f, 0.032f, INK);
    inkFill(c, circlePoints(at(-0.10f, 0.52f), 0.022f * h), INK);
    inkFill(c, circlePoints(at(0.125f, 0.54f), 0.022f * h), INK);
    // Neck, head in profile and her short hair blown back.
    limb({0.0f, 0.78f}, {0.0f, 0.80f}, {0.005f, 0.82f}, {0.01f, 0.84f}, 0.035f, 0.035f, INK);
    inkFill(c, circlePoints(at(0.01f, 0.87f), 0.058f * h), INK);
    inkFill(c, {at(0.055f, 0.89f), at(0.088f, 0.868f), at(0.06f, 0.855f), at(0.064f, 0.835f), at(0.03f, 0.815f)}, INK);
    // The only part shaped by the seed; the rest of the figure is the same for every seed.
    inkFill(c, blobPoints(at(-0.015f, 0.885f), 0.066f * h, 0.18f, seed), INK);
    limb({0.0f, 0.91f}, {-0.06f, 0.90f}, {-0.09f, 0.85f}, {-0.10f, 0.81f}, 0.07f, 0.02f, INK);
    // Painted last so that the red band lies over the neck and coat. The tilt takes f too, because
    // at() mirrors only the centre and not the angle.
    inkFill(c, ellipsePoints(at(0.0f, 0.79f), 0.05f * h, 0.022f * h, -0.12f * f), INK_RED);
}

void drawKeyFigure(Canvas& c, Point centre, float length, float angle, uint32_t colour, uint32_t seed)
{
    const float ca = std::cos(angle), sa = std::sin(angle);
    // Turns the key's own axes, u along the shaft and v across it, by the angle in radians about
    // the centre. As y runs downwards on the canvas, a positive angle turns the key clockwise.
    auto at = [&](float u, float v) { return Point{centre.x + u * ca - v * sa, centre.y + u * sa + v * ca}; };
    // The ring's radius. For a length of 100 it is 16, the ring is centred at u = -34 and the
    // shaft runs from -18, the ring's edge, to 50, so the key spans -50 to 50 apart from the pen's
    // width.
    const float bow = length * 0.16f;
    inkStroke(c, circlePoints(at(-length * 0.5f + bow, 0), bow), Pen{colour, length * 0.06f, 0.2f, 0.3f, false, seed},
              true);
    inkLine(c, at(-length * 0.5f + 2 * bow, 0), at(length * 0.5f, 0),
            Pen{colour, length * 0.065f, 0.15f, 0.3f, false, seed + 1});
    // The bit hangs from the last fifth of the shaft as one outline: two teeth, 0.15 and 0.17 of
    // the length deep, with a notch between them that goes only to 0.08.
    inkFill(c,
            {at(length * 0.30f, 0), at(length * 0.30f, length * 0.15f), at(length * 0.37f, length * 0.15f),
             at(length * 0.37f, length * 0.08f), at(length * 0.43f, length * 0.08f), at(length * 0.43f, length * 0.17f),
             at(length * 0.5f, length * 0.17f), at(length * 0.5f, 0)},
            colour);
}

void drawTower(Canvas& c, Point foot, float h)
{
    // Half the width at the foot. The foot point is the middle of the base, and h reaches the tip
    // of the roof.
    const float w = h * 0.1f;
    inkFill(c,
            {{foot.x - w, foot.y}, {foot.x - w * 0.78f, foot.y - h * 0.74f}, {foot.x, foot.y - h},
             {foot.x + w * 0.78f, foot.y - h * 0.74f}, {foot.x + w, foot.y}},
            INK);
    inkFill(c,
            {{foot.x - w * 1.45f, foot.y - h * 0.72f}, {foot.x + w * 1.45f, foot.y - h * 0.72f},
             {foot.x + w * 1.2f, foot.y - h * 0.65f}, {foot.x - w * 1.2f, foot.y - h * 0.65f}},
            INK);
    // The window keeps a radius of at least 1.6 so that it still shows on a small tower: with h =
    // 50, w is 5 and 0.26 * 5 would be only 1.3.
    inkFill(c, circlePoints({foot.x + w * 0.1f, foot.y - h * 0.48f}, std::max(1.6f, w * 0.26f)), INK_RED);
}

void towerScene(Canvas& c, AtlasRect r, uint32_t seed, bool girl)
{
    clipTo(c, r);
    const float x0 = float(r.x), y0 = float(r.y), w = float(r.w), h = float(r.h);
    std::vector<Point> sky = rectPoints(r);
    inkFill(c, sky, PAPER_LIGHT);
    flatWash(c, sky, WASH_GREY, 0.10f);
    inkHatch(c, sky, 0.0f, 5.0f, Pen{colourAlpha(SEPIA, 160), 0.8f, 0.35f, 0.3f, true, seed + 1});
    const Point moon = {x0 + w * 0.72f, y0 + h * 0.24f};
    const float mr = std::min(w, h) * 0.11f;
    // Filling the moon with paper wipes out the sky's hatching inside it, so this has to come
    // after the hatch.
    inkFill(c, circlePoints(moon, mr), PAPER_LIGHT);
    inkStroke(c, circlePoints(moon, mr), Pen{SEPIA, 1.3f, 0.3f, 0.3f, false, seed + 2}, true);
    std::vector<Point> far = bezierPoints({x0, y0 + h * 0.64f}, {x0 + w * 0.25f, y0 + h * 0.50f},
                                          {x0 + w * 0.55f, y0 + h * 0.62f}, {x0 + w, y0 + h * 0.54f});
    // The curve is only the skyline; the two lower corners turn it into an area that can be
    // filled.
    far.push_back({x0 + w, y0 + h});
    far.push_back({x0, y0 + h});
    inkFill(c, far, PAPER);
    flatWash(c, far, WASH_GREY, 0.22f);
    inkHatch(c, far, 35.0f, 4.0f, Pen{SEPIA, 0.9f, 0.3f, 0.4f, true, seed + 4});
    drawTower(c, {x0 + w * 0.26f, y0 + h * 0.56f}, h * 0.36f);
    // One generator serves all three birds, so the same seed gives the same flock. Each bird draws
    // x, y and then size, and the braces round the point fix that order; a change in the draws
    // would move the later birds.
    InkRandom rnd = inkRandom(seed + 5);
    for (int i = 0; i < 3; i++) {
        Point b = {x0 + w * randomRange(rnd, 0.38f, 0.6f), y0 + h * randomRange(rnd, 0.14f, 0.32f)};
        float s = randomRange(rnd, 4.0f, 7.0f);
        inkBird(c, b, s, 1.2f, seed + 10 + uint32_t(i), seed + 20 + uint32_t(i));
    }
    std::vector<Point> near = bezierPoints({x0, y0 + h * 0.88f}, {x0 + w * 0.35f, y0 + h * 0.81f},
                                           {x0 + w * 0.60f, y0 + h * 0.71f}, {x0 + w, y0 + h * 0.75f});
    // The crest is copied before the lower corners are added, so that the heavy line further down
    // follows the hilltop and not the sides and bottom of the picture.
    std::vector<Point> ridge = near;
    near.push_back({x0 + w, y0 + h});
    near.push_back({x0, y0 + h});
    inkFill(c, near, PAPER);
    inkHatch(c, near, -20.0f, 5.0f, Pen{SEPIA, 1.0f, 0.3f, 0.4f, true, seed + 6});
    // The second hatch is moved 16 units down, which leaves a lighter band below the crest. What
    // runs past the bottom is cut off by the clip.
    inkHatch(c, movedPoints(near, 0, 16), 60.0f, 7.0f, Pen{INK, 0.8f, 0.3f, 0.4f, true, seed + 7});
    inkStroke(c, ridge, Pen{INK, 2.4f, 0.35f, 0.6f, true, seed + 8});
    // She stands on the near hill at 0.68 of the width and faces left, towards the tower at 0.26.
    if (girl)
        drawGirlFigure(c, {x0 + w * 0.68f, y0 + h * 0.735f}, h * 0.46f, false, seed + 9);
    // The clip comes off first, as the frame follows r's own edge and would lose whatever falls
    // outside it.
    unclip(c);
    plateFrame(c, r, seed + 30);
}

void studyScene(Canvas& c, AtlasRect r, uint32_t seed)
{
    clipTo(c, r);
    const float x0 = float(r.x), y0 = float(r.y), w = float(r.w), h = float(r.h);
    // The wall, hatched, and the desk's edge.
    inkFill(c, rectPoints(r), PAPER_LIGHT);
    // The hatch covers the whole picture; the desk is filled over its lower part next.
    inkHatch(c, rectPoints(r), 90.0f, 6.0f, Pen{colourAlpha(SEPIA, 140), 0.8f, 0.3f, 0.3f, true, seed});
    std::vector<Point> desk = {{x0, y0 + h * 0.66f}, {x0 + w, y0 + h * 0.63f}, {x0 + w, y0 + h}, {x0, y0 + h}};
    inkFill(c, desk, PAPER);
    flatWash(c, desk, SEPIA, 0.22f);
    inkHatch(c, desk, 2.0f, 5.0f, Pen{SEPIA, 1.0f, 0.4f, 0.6f, true, seed + 2});
    inkLine(c, {x0, y0 + h * 0.66f}, {x0 + w, y0 + h * 0.63f}, Pen{INK, 2.2f, 0.3f, 0.5f, false, seed + 3});

    // The candle's light on the wall: away from it the wall is cross-hatched into shade.
    const Point flame = {x0 + w * 0.80f, y0 + h * 0.30f};
    cairo_save(c.cr);
    cairo_rectangle(c.cr, x0, y0, w, h * 0.66f);
    // Without a new sub-path, cairo_arc would draw a line from the rectangle's corner to the start
    // of the circle.
    cairo_new_sub_path(c.cr);
    cairo_arc(c.cr, flame.x, flame.y, h * 0.42f, 0, 2 * 3.14159265);
    // With the even-odd rule the overlap of rectangle and circle is left out, so the wall within
    // 0.42 of the height from the flame stays free of this hatch. The restore below brings back
    // both the clip and the fill rule.
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(c.cr);
    inkHatch(c, rectPoints(r), 40.0f, 5.0f, Pen{colourAlpha(INK, 110), 0.8f, 0.3f, 0.3f, true, seed + 60});
    cairo_restore(c.cr);
    cairo_save(c.cr);
    cairo_rectangle(c.cr, x0, y0, w, h * 0.66f);
    cairo_new_sub_path(c.cr);
    // The same again with a wider circle and the hatch crossed the other way. With h = 400 the
    // circles have radii 168 and 280, so the wall has neither layer within 168 units, one between
    // 168 and 280, and both beyond.
    cairo_arc(c.cr, flame.x, flame.y, h * 0.7f, 0, 2 * 3.14159265);
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(c.cr);
    inkHatch(c, rectPoints(r), -40.0f, 5.0f, Pen{colourAlpha(INK, 110), 0.8f, 0.3f, 0.3f, true, seed + 61});
    cairo_restore(c.cr);
    const float cw = w * 0.035f, top = y0 + h * 0.36f, base = y0 + h * 0.64f;
    // Here cw is half the candle's width. The casts are needed because braces do not let a float
    // narrow to an int.
    inkFill(c, rectPoints({int(flame.x - cw), int(top), int(2 * cw), int(base - top)}), PAPER_LIGHT);
    inkHatch(c, rectPoints({int(flame.x + cw * 0.2f), int(top), int(cw * 0.8f), int(base - top)}), 90.0f, 2.5f,
             Pen{SEPIA, 0.8f, 0.2f, 0.2f, true, seed + 5});
    // A run of wax down its side.
    inkFill(c, limbPoints({flame.x - cw * 0.6f, top}, {flame.x - cw * 0.8f, top + h * 0.05f}, {flame.x - cw * 0.5f, top + h * 0.08f},
                          {flame.x - cw * 0.7f, top + h * 0.12f}, cw * 0.35f, cw * 0.25f),
            PAPER);
    // The outline follows the fill, the shading and the wax, so that none of them covers it.
    inkStroke(c, rectPoints({int(flame.x - cw), int(top), int(2 * cw), int(base - top)}),
              Pen{INK, 1.6f, 0.3f, 0.3f, false, seed + 6}, true);
    inkFill(c, ellipsePoints({flame.x, base + 3}, cw * 3.0f, h * 0.025f), INK);
    inkLine(c, {flame.x, top}, {flame.x, top - h * 0.03f}, Pen{INK, 1.2f, 0.2f, 0.1f, false, seed + 7});
    // Two mirrored curves, from the tip down the right side and back up the left. They are painted
    // over the upper end of the wick.
    inkFill(c, joined({bezierPoints({flame.x, top - h * 0.12f}, {flame.x + cw * 1.1f, top - h * 0.06f},
                                    {flame.x + cw * 0.9f, top - h * 0.01f}, {flame.x, top - h * 0.015f}),
                       bezierPoints({flame.x, top - h * 0.015f}, {flame.x - cw * 0.9f, top - h * 0.01f},
                                    {flame.x - cw * 1.1f, top - h * 0.06f}, {flame.x, top - h * 0.12f})}),
            INK_RED);

    // An inkwell beside the book.
    const Point well = {x0 + w * 0.9f, y0 + h * 0.84f};
    // The inkwell is sized in fixed units, 52 across at its base, and only its place follows the
    // picture. The outline goes up the left side, across the neck and down the right, and closes
    // along the bottom.
    std::vector<Point> glass = joined({bezierPoints({well.x - 26, well.y + 20}, {well.x - 32, well.y - 4}, {well.x - 18, well.y - 16},
                                                    {well.x - 9, well.y - 17}),
                                       bezierPoints({well.x + 9, well.y - 17}, {well.x + 18, well.y - 16}, {well.x + 32, well.y - 4},
                                                    {well.x + 26, well.y + 20})});
    inkFill(c, glass, PAPER_LIGHT);
    inkHatch(c, glass, 80.0f, 2.5f, Pen{INK, 0.8f, 0.3f, 0.3f, true, seed + 62});
    inkStroke(c, glass, Pen{INK, 1.8f, 0.3f, 0.3f, false, seed + 63}, true);
    inkFill(c, ellipsePoints({well.x, well.y - 17}, 10, 3.5f), INK);

    // The open book: two pages curving up from the gutter, lines of writing on them.
    const float bx = x0 + w * 0.40f, by = y0 + h * 0.70f, bw = w * 0.30f, bh = h * 0.24f;
    // One page's outline, mirrored at the gutter by the sign of side. A size other than 1
    // stretches the width alone: 1.04 gives the cover, which shows a little beyond the leaves.
    auto page = [&](float side) {
        std::vector<Point> p = joined({bezierPoints({bx, by}, {bx + side * bw * 0.3f, by - bh * 0.18f},
                                                    {bx + side * bw * 0.7f, by - bh * 0.16f}, {bx + side * bw, by - bh * 0.06f}),
                                       bezierPoints({bx + side * bw, by - bh * 0.06f}, {bx + side * bw * 1.02f, by + bh * 0.3f},
                                                    {bx + side * bw * 1.02f, by + bh * 0.6f}, {bx + side * bw * 0.98f, by + bh * 0.8f}),
                                       bezierPoints({bx + side * bw * 0.98f, by + bh * 0.8f}, {bx + side * bw * 0.6f, by + bh * 0.7f},
                                                    {bx + side * bw * 0.3f, by + bh * 0.75f}, {bx, by + bh * 0.92f})});
        return p;
    };
    // Its shadow on the desk, its red cover, and the edges of its leaves below the open pages.
    std::vector<Point> shadow = ellipsePoints({bx + bw * 0.08f, by + bh * 1.02f}, bw * 1.12f, bh * 0.2f);
    inkHatch(c, shadow, 10.0f, 2.5f, Pen{INK, 0.9f, 0.3f, 0.3f, true, seed + 64});
    // The book is built from below: the cover 9 units down, the leaves at 2, 4 and 6, and the open
    // pages last at 0, hiding all but the edges.
    inkFill(c, movedPoints(page(-1.04f), 0, 9), DRIED_RED);
    inkFill(c, movedPoints(page(1.04f), 0, 9), DRIED_RED);
    for (int k = 1; k <= 3; k++) {
        inkFill(c, movedPoints(page(-1.0f), 0, 2.0f * float(k)), PAPER_SHADOW);
        inkFill(c, movedPoints(page(1.0f), 0, 2.0f * float(k)), PAPER_SHADOW);
        inkStroke(c, movedPoints(page(-1.0f), 0, 2.0f * float(k)), Pen{SEPIA, 0.7f, 0.2f, 0.2f, false, seed + 70 + uint32_t(k)}, true);
        inkStroke(c, movedPoints(page(1.0f), 0, 2.0f * float(k)), Pen{SEPIA, 0.7f, 0.2f, 0.2f, false, seed + 80 + uint32_t(k)}, true);
    }
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Point> p = page(side);
        inkFill(c, p, PAPER_LIGHT);
        for (int line = 0; line < 5; line++) {
            // The five lines lie at 0.18, 0.31, 0.44, 0.57 and 0.70 of the page's height, and the
            // last is shorter. Their lift, bh * 0.05 * (1 - t), lessens down the page.
            const float t = 0.18f + 0.13f * float(line);
            const float ly = by + bh * t, lx0 = bx + side * bw * 0.12f, lx1 = bx + side * bw * (line == 4 ? 0.5f : 0.86f);
            inkLine(c, {lx0, ly - bh * 0.05f * (1 - t)}, {lx1, ly - bh * 0.05f * (1 - t) + bh * 0.02f},
                    Pen{FADED_INK, 1.0f, 0.4f, 0.5f, true, seed + 10 + uint32_t(line) + (side > 0 ? 20u : 0u)});
        }
        inkStroke(c, p, Pen{INK, 1.8f, 0.3f, 0.4f, false, seed + (side > 0 ? 31u : 32u)}, true);
    }
    inkLine(c, {bx, by}, {bx, by + bh * 0.92f}, Pen{INK, 1.6f, 0.3f, 0.2f, false, seed + 33});
    // A red ribbon marks the page, and a quill lies across the desk.
    inkFill(c, limbPoints({bx + 2, by + bh * 0.7f}, {bx + 6, by + bh * 0.95f}, {bx + 2, by + bh * 1.1f},
                          {bx + 9, by + bh * 1.25f}, 4.0f, 3.0f),
            INK_RED);
    const Point nib = {x0 + w * 0.08f, y0 + h * 0.93f}, tip = {x0 + w * 0.36f, y0 + h * 0.74f};
    std::vector<Point> vane;
    // Walks out along one edge of the feather from t = 0.3 to the tip and back along the other
    // from the tip to 0.3, 17 points each way, so the outline does not cross itself. The quill
    // below 0.3 stays a bare shaft.
    for (int side : {1, -1})
        for (int k = 0; k <= 16; k++) {
            float t = side > 0 ? 0.3f + 0.7f * float(k) / 16.0f : 1.0f - 0.7f * float(k) / 16.0f;
            Point p = {nib.x + (tip.x - nib.x) * t, nib.y + (tip.y - nib.y) * t};
            float dx = tip.x - nib.x, dy = tip.y - nib.y, l = std::hypot(dx, dy);
            // The sine is nearly zero at both ends and greatest where u to the power 0.7 is one
            // half, at u of about 0.37, so the vane is widest nearer the nib. The second edge has
            // 0.6 of the first one's width.
            float u = (t - 0.3f) / 0.7f, width = h * 0.05f * std::sin(3.14159f * std::pow(u, 0.7f)) * (side > 0 ? 1.0f : 0.6f);
            // Steps off the shaft at a right angle: the shaft's direction over its length, turned
            // a quarter, times the width. The nib and tip must be apart, or the length would be
            // zero.
            vane.push_back({p.x - dy / l * width * float(side), p.y + dx / l * width * float(side)});
        }
    inkFill(c, vane, PAPER_LIGHT);
    inkHatch(c, vane, -35.0f, 2.5f, Pen{SEPIA, 0.7f, 0.3f, 0.2f, true, seed + 40});
    inkStroke(c, vane, Pen{INK, 1.2f, 0.3f, 0.3f, false, seed + 41}, true);
    inkLine(c, nib, tip, Pen{INK, 1.8f, 0.3f, 0.2f, true, seed + 42});
    unclip(c);
    plateFrame(c, r, seed + 50);
}
