// The figures of the book's small plates: the girl posed joint by joint, the ink creatures, speed lines and bursts;
// and the paper of the large pages.
#include "content/figures.h"

#include <algorithm>
#include <cmath>

namespace {

// A pose: joints in units of her height, x forward (the way she faces), y up, from the point between her soles;
// `wind` is the way her scarf's tails stream (a direction in the same units).
struct Joints {
    Point hip, neck, head;
    Point backElbow, backHand, frontElbow, frontHand;
    Point backKnee, backFoot, frontKnee, frontFoot;
    Point wind;
};

constexpr Joints POSES[] = {
    // stand
    {{0, 0.45f}, {0, 0.78f}, {0.01f, 0.87f}, {-0.04f, 0.64f}, {-0.05f, 0.51f}, {0.04f, 0.64f}, {0.06f, 0.51f},
     {-0.02f, 0.23f}, {-0.04f, 0.02f}, {0.03f, 0.23f}, {0.05f, 0.02f}, {-1.0f, -0.3f}},
    // run
    {{0, 0.43f}, {0.08f, 0.75f}, {0.12f, 0.84f}, {0.15f, 0.65f}, {0.22f, 0.72f}, {-0.03f, 0.63f}, {-0.10f, 0.55f},
     {-0.09f, 0.26f}, {-0.24f, 0.20f}, {0.16f, 0.29f}, {0.14f, 0.03f}, {-1.0f, 0.05f}},
    // slide
    {{0, 0.13f}, {-0.16f, 0.40f}, {-0.20f, 0.49f}, {-0.24f, 0.28f}, {-0.30f, 0.12f}, {-0.06f, 0.28f}, {0.04f, 0.22f},
     {0.14f, 0.16f}, {0.30f, 0.05f}, {0.18f, 0.08f}, {0.38f, 0.03f}, {-1.0f, 0.35f}},
    // jump
    {{0, 0.50f}, {0.02f, 0.83f}, {0.04f, 0.92f}, {-0.07f, 0.90f}, {-0.09f, 1.01f}, {0.09f, 0.90f}, {0.13f, 1.01f},
     {-0.02f, 0.35f}, {-0.13f, 0.21f}, {0.12f, 0.40f}, {0.07f, 0.22f}, {-0.5f, -1.0f}},
    // tuck
    {{0, 0.50f}, {0.06f, 0.74f}, {0.11f, 0.82f}, {0.10f, 0.68f}, {0.20f, 0.60f}, {0.14f, 0.66f}, {0.22f, 0.56f},
     {0.12f, 0.58f}, {0.02f, 0.42f}, {0.17f, 0.62f}, {0.08f, 0.46f}, {-0.8f, -0.8f}},
    // wall: the wall behind her, her back foot and hand against it
    {{0, 0.45f}, {-0.02f, 0.78f}, {0.0f, 0.87f}, {-0.08f, 0.72f}, {-0.11f, 0.83f}, {0.06f, 0.63f}, {0.11f, 0.56f},
     {-0.04f, 0.30f}, {-0.10f, 0.16f}, {0.07f, 0.28f}, {0.03f, 0.08f}, {0.6f, 0.8f}},
    // punch
    {{0, 0.44f}, {0.06f, 0.76f}, {0.09f, 0.85f}, {-0.06f, 0.66f}, {0.00f, 0.61f}, {0.19f, 0.72f}, {0.33f, 0.72f},
     {-0.09f, 0.22f}, {-0.17f, 0.02f}, {0.14f, 0.26f}, {0.21f, 0.02f}, {-1.0f, 0.1f}},
    // low punch
    {{0, 0.27f}, {0.09f, 0.55f}, {0.13f, 0.64f}, {0.02f, 0.44f}, {0.08f, 0.36f}, {0.21f, 0.42f}, {0.34f, 0.36f},
     {-0.07f, 0.12f}, {-0.14f, 0.02f}, {0.15f, 0.21f}, {0.15f, 0.02f}, {-1.0f, 0.2f}},
    // side kick
    {{0, 0.46f}, {-0.08f, 0.76f}, {-0.10f, 0.85f}, {0.02f, 0.68f}, {0.08f, 0.62f}, {-0.13f, 0.66f}, {-0.09f, 0.55f},
     {-0.02f, 0.24f}, {-0.03f, 0.02f}, {0.16f, 0.47f}, {0.35f, 0.47f}, {-1.0f, 0.0f}},
    // up kick
    {{0, 0.46f}, {-0.09f, 0.75f}, {-0.13f, 0.83f}, {0.00f, 0.66f}, {0.05f, 0.58f}, {-0.16f, 0.62f}, {-0.23f, 0.55f},
     {-0.02f, 0.24f}, {-0.04f, 0.02f}, {0.09f, 0.68f}, {0.15f, 0.97f}, {-0.8f, -0.5f}},
    // up strike
    {{0, 0.45f}, {0.02f, 0.78f}, {0.04f, 0.87f}, {-0.05f, 0.64f}, {-0.06f, 0.52f}, {0.06f, 0.92f}, {0.08f, 1.07f},
     {-0.05f, 0.23f}, {-0.09f, 0.02f}, {0.05f, 0.23f}, {0.09f, 0.02f}, {-1.0f, -0.4f}},
    // air strike
    {{0, 0.55f}, {0.07f, 0.86f}, {0.10f, 0.95f}, {-0.04f, 0.76f}, {0.00f, 0.68f}, {0.20f, 0.80f}, {0.34f, 0.77f},
     {0.06f, 0.38f}, {-0.06f, 0.27f}, {-0.04f, 0.40f}, {-0.15f, 0.33f}, {-1.0f, 0.6f}},
    // drop: knees drawn up, both fists driven down
    {{0, 0.55f}, {0.01f, 0.86f}, {0.03f, 0.95f}, {-0.06f, 0.70f}, {-0.02f, 0.46f}, {0.08f, 0.70f}, {0.07f, 0.45f},
     {0.10f, 0.50f}, {0.04f, 0.34f}, {0.13f, 0.54f}, {0.10f, 0.36f}, {-0.15f, 1.0f}},
    // look: a hand at her brow
    {{0, 0.45f}, {0.01f, 0.78f}, {0.03f, 0.87f}, {-0.04f, 0.64f}, {-0.05f, 0.51f}, {0.11f, 0.78f}, {0.08f, 0.88f},
     {-0.02f, 0.23f}, {-0.04f, 0.02f}, {0.03f, 0.23f}, {0.05f, 0.02f}, {-1.0f, -0.3f}},
    // ritual
    {{0, 0.45f}, {0, 0.78f}, {0.0f, 0.88f}, {-0.08f, 0.64f}, {-0.15f, 0.56f}, {0.08f, 0.64f}, {0.15f, 0.56f},
     {-0.03f, 0.23f}, {-0.06f, 0.02f}, {0.03f, 0.23f}, {0.06f, 0.02f}, {-0.3f, 1.0f}},
    // walk
    {{0, 0.45f}, {0.03f, 0.78f}, {0.05f, 0.87f}, {0.05f, 0.64f}, {0.09f, 0.52f}, {-0.04f, 0.64f}, {-0.08f, 0.52f},
     {-0.04f, 0.23f}, {-0.11f, 0.03f}, {0.06f, 0.24f}, {0.10f, 0.02f}, {-1.0f, -0.1f}},
};

float lengthOf(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

} // namespace

void drawGirlPose(Canvas& c, Point feet, float h, GirlPose pose, bool facingRight, uint32_t seed)
{
    const Joints& j = POSES[pose];
    const float f = facingRight ? 1.0f : -1.0f;
    auto at = [&](Point p) { return Point{feet.x + f * p.x * h, feet.y - p.y * h}; };
    auto mid = [](Point a, Point b, float bend) { // a control point off the segment's middle
        return Point{(a.x + b.x) * 0.5f - (b.y - a.y) * bend, (a.y + b.y) * 0.5f + (b.x - a.x) * bend};
    };
    auto segment = [&](Point a, Point b, float w0, float w1, uint32_t colour) {
        Point pa = at(a), pb = at(b);
        Point m = mid(pa, pb, 0.04f);
        inkFill(c, limbPoints(pa, m, m, pb, w0 * h, w1 * h), colour);
    };
    auto limb = [&](Point root, Point joint, Point end, float w0, float w1, float w2, uint32_t colour) {
        segment(root, joint, w0, w1, colour);
        segment(joint, end, w1, w2, colour);
    };
    // Where the scarf wraps and the way its tails go.
    const Point knot = {j.neck.x * 0.8f + j.head.x * 0.2f, j.neck.y * 0.8f + j.head.y * 0.2f};
    const float wl = std::max(1e-3f, std::hypot(j.wind.x, j.wind.y));
    const Point wind = {j.wind.x / wl, j.wind.y / wl};
    auto tail = [&](float len, float wave, float width, uint32_t colour) {
        Point a = at(knot);
        Point e = at({knot.x + wind.x * len, knot.y + wind.y * len});
        Point side = {-(e.y - a.y) * wave, (e.x - a.x) * wave};
        Point c1 = {a.x + (e.x - a.x) * 0.33f + side.x, a.y + (e.y - a.y) * 0.33f + side.y};
        Point c2 = {a.x + (e.x - a.x) * 0.66f - side.x, a.y + (e.y - a.y) * 0.66f - side.y};
        inkFill(c, limbPoints(a, c1, c2, e, width * h, width * 0.3f * h), colour);
    };
    tail(0.46f, 0.18f, 0.045f, INK_RED);
    tail(0.36f, -0.22f, 0.035f, DRIED_RED);
    // Back arm and back leg, in a softer ink so the limbs read apart where they cross.
    const uint32_t back = mixColour(INK, SEPIA, 0.35f);
    limb(j.neck, j.backElbow, j.backHand, 0.042f, 0.036f, 0.030f, back);
    inkFill(c, circlePoints(at(j.backHand), 0.022f * h), back);
    limb(j.hip, j.backKnee, j.backFoot, 0.060f, 0.045f, 0.036f, back);
    // The coat: narrow at the shoulders and the waist, flaring to a hem below the hip.
    {
        Point d = {j.neck.x - j.hip.x, j.neck.y - j.hip.y};
        float dl = std::max(1e-3f, std::hypot(d.x, d.y));
        d = {d.x / dl, d.y / dl};
        const Point n = {d.y, -d.x}; // across the body
        auto off = [&](Point p, float along, float across) {
            return at({p.x + d.x * along + n.x * across, p.y + d.y * along + n.y * across});
        };
        std::vector<Point> coat = {off(j.neck, 0.0f, -0.055f), off(j.neck, 0.0f, 0.05f), off(j.hip, 0.05f, 0.058f),
                                   off(j.hip, -0.13f, 0.12f),  off(j.hip, -0.16f, 0.02f), off(j.hip, -0.12f, -0.13f),
                                   off(j.hip, 0.05f, -0.06f)};
        inkFill(c, coat, INK);
        // A thin pale seam down the coat, so it is not a flat blot.
        inkLine(c, off(j.neck, -0.02f, 0.0f), off(j.hip, -0.10f, 0.01f),
                Pen{colourAlpha(PAPER_LIGHT, 90), std::max(0.8f, h * 0.006f), 0.3f, 0.2f, true, seed + 1});
    }
    limb(j.hip, j.frontKnee, j.frontFoot, 0.062f, 0.046f, 0.038f, INK);
    // Boots.
    for (const Point& foot : {j.backFoot, j.frontFoot}) {
        Point p = at(foot);
        inkFill(c, ellipsePoints({p.x + f * 0.022f * h, p.y}, 0.045f * h, 0.021f * h), foot.x == j.backFoot.x ? back : INK);
    }
    // Neck, head with its bob of hair, the nose and chin in profile.
    segment(j.neck, j.head, 0.036f, 0.036f, INK);
    const Point head = at(j.head);
    inkFill(c, circlePoints(head, 0.058f * h), INK);
    inkFill(c, {{head.x + f * 0.045f * h, head.y - 0.02f * h}, {head.x + f * 0.078f * h, head.y + 0.004f * h},
                {head.x + f * 0.050f * h, head.y + 0.016f * h}, {head.x + f * 0.052f * h, head.y + 0.036f * h},
                {head.x + f * 0.02f * h, head.y + 0.056f * h}},
            INK);
    inkFill(c, blobPoints({head.x - f * 0.022f * h, head.y - 0.012f * h}, 0.066f * h, 0.18f, seed), INK);
    inkFill(c, limbPoints({head.x - f * 0.01f * h, head.y - 0.04f * h}, {head.x - f * 0.07f * h, head.y - 0.03f * h},
                          {head.x - f * 0.10f * h, head.y + 0.02f * h}, {head.x - f * 0.11f * h, head.y + 0.06f * h},
                          0.06f * h, 0.018f * h),
            INK);
    // Front arm over the coat, its fist, and the scarf wound round her neck.
    limb(j.neck, j.frontElbow, j.frontHand, 0.044f, 0.038f, 0.031f, INK);
    inkFill(c, circlePoints(at(j.frontHand), 0.024f * h), INK);
    const Point k = at(knot);
    inkFill(c, ellipsePoints(k, 0.052f * h, 0.024f * h, -0.12f * f), INK_RED);
    inkStroke(c, ellipsePoints(k, 0.052f * h, 0.024f * h, -0.12f * f),
              Pen{DRIED_RED, std::max(0.8f, 0.006f * h), 0.3f, 0.2f, false, seed + 2}, true);
}

void drawCreature(Canvas& c, Point feet, float h, bool facingRight, uint32_t seed)
{
    const float f = facingRight ? 1.0f : -1.0f;
    const Point body = {feet.x, feet.y - 0.58f * h};
    // Thin bent legs first, then the body over their tops.
    for (float side : {-1.0f, 1.0f}) {
        Point top = {feet.x + side * 0.12f * h, feet.y - 0.45f * h};
        Point knee = {feet.x + side * 0.24f * h, feet.y - 0.22f * h};
        Point foot = {feet.x + side * 0.18f * h, feet.y};
        inkFill(c, limbPoints(top, knee, knee, foot, 0.05f * h, 0.025f * h), INK);
        inkFill(c, ellipsePoints({foot.x + f * 0.03f * h, foot.y}, 0.06f * h, 0.02f * h), INK);
    }
    inkFill(c, blobPoints(body, 0.32f * h, 0.22f, seed), INK);
    // A ragged crest along its back and drips under it.
    InkRandom r = inkRandom(seed + 1);
    for (int i = 0; i < 5; i++) {
        float a = -2.6f + 0.35f * float(i) + randomRange(r, -0.05f, 0.05f);
        Point base = {body.x + std::cos(a) * 0.28f * h * -f, body.y + std::sin(a) * 0.28f * h};
        Point tip = {body.x + std::cos(a) * 0.44f * h * -f, body.y + std::sin(a) * 0.44f * h};
        inkFill(c, limbPoints(base, base, tip, tip, 0.06f * h, 0.004f * h), INK);
    }
    // The eye, pale with a red pupil, and a grin of paper teeth.
    const Point eye = {body.x + f * 0.14f * h, body.y - 0.08f * h};
    inkFill(c, circlePoints(eye, 0.07f * h), PAPER_LIGHT);
    inkFill(c, circlePoints({eye.x + f * 0.02f * h, eye.y}, 0.03f * h), INK_RED);
    for (int i = 0; i < 4; i++) {
        float x = body.x + f * (0.04f + 0.05f * float(i)) * h, y = body.y + 0.10f * h;
        inkFill(c, {{x, y}, {x + f * 0.03f * h, y}, {x + f * 0.015f * h, y + 0.045f * h}}, PAPER_LIGHT);
    }
}

void speedLines(Canvas& c, Point from, float dx, float dy, float length, int count, float spread, uint32_t colour,
                uint32_t seed)
{
    const float l = std::max(1e-3f, std::hypot(dx, dy));
    const Point d = {dx / l, dy / l}, n = {-d.y, d.x};
    InkRandom r = inkRandom(seed);
    for (int i = 0; i < count; i++) {
        float t = count > 1 ? float(i) / float(count - 1) - 0.5f : 0.0f;
        float len = length * randomRange(r, 0.6f, 1.0f), back = randomRange(r, 0.0f, length * 0.3f);
        Point a = {from.x + n.x * t * spread - d.x * back, from.y + n.y * t * spread - d.y * back};
        Point b = {a.x - d.x * len, a.y - d.y * len};
        inkLine(c, a, b, Pen{colour, 1.6f, 0.3f, 0.3f, true, seed + 1 + uint32_t(i)});
    }
}

void impactBurst(Canvas& c, Point at, float radius, uint32_t seed)
{
    InkRandom r = inkRandom(seed);
    for (int i = 0; i < 9; i++) {
        float a = float(i) / 9.0f * 6.2831853f + randomRange(r, -0.2f, 0.2f);
        float r0 = radius * randomRange(r, 0.35f, 0.55f), r1 = radius * randomRange(r, 0.8f, 1.1f);
        inkLine(c, {at.x + std::cos(a) * r0, at.y + std::sin(a) * r0}, {at.x + std::cos(a) * r1, at.y + std::sin(a) * r1},
                Pen{INK_RED, std::max(1.4f, radius * 0.09f), 0.3f, 0.3f, true, seed + 1 + uint32_t(i)});
    }
}

void inkArrow(Canvas& c, Point a, Point b, float width, uint32_t colour, uint32_t seed)
{
    const float l = std::max(1e-3f, lengthOf(a, b));
    const Point d = {(b.x - a.x) / l, (b.y - a.y) / l}, n = {-d.y, d.x};
    const float head = std::max(6.0f, width * 3.2f);
    Point neck = {b.x - d.x * head * 0.8f, b.y - d.y * head * 0.8f};
    inkLine(c, a, neck, Pen{colour, width, 0.25f, 0.4f, false, seed});
    inkFill(c, {b, {neck.x + n.x * head * 0.55f - d.x * head * 0.2f, neck.y + n.y * head * 0.55f - d.y * head * 0.2f},
                {neck.x + d.x * head * 0.15f, neck.y + d.y * head * 0.15f},
                {neck.x - n.x * head * 0.55f - d.x * head * 0.2f, neck.y - n.y * head * 0.55f - d.y * head * 0.2f}},
            colour);
}

// Paper for the large pages: drawPaper's mottling and darkened edges and a few fibres, without its texel-fine
// flecks, which would cost a byte a texel in the PNG of a page this large.
void smoothPaper(Canvas& c, AtlasRect r, uint32_t seed, uint32_t colour)
{
    drawPaper(c, r, seed, PaperLook{colour, 0.0f, 0.8f});
    cairo_surface_flush(c.surface.get());
    unsigned char* data = cairo_image_surface_get_data(c.surface.get());
    const int stride = cairo_image_surface_get_stride(c.surface.get());
    for (int y = r.y; y < r.y + r.h; y++) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = r.x; x < r.x + r.w; x++) {
            const float mottle = smoothNoise(float(x), float(y), 170.0f, seed) * 0.6f +
                smoothNoise(float(x), float(y), 37.0f, seed + 1) * 0.4f;
            const float light = 1.0f + 0.05f * (mottle - 0.5f) * 2.0f;
            uint32_t v = row[x], out = v & 0xff000000u;
            for (int k = 0; k < 3; k++) {
                const float ch = float((v >> (16 - 8 * k)) & 255u) * light;
                out |= uint32_t(std::clamp(std::lround(ch), 0L, 255L)) << (16 - 8 * k);
            }
            row[x] = out;
        }
    }
    cairo_surface_mark_dirty(c.surface.get());
    InkRandom rnd = inkRandom(seed + 7);
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    for (int i = 0; i < r.w * r.h / 30000; i++) {
        const float fx = randomRange(rnd, float(r.x), float(r.x + r.w)), fy = randomRange(rnd, float(r.y), float(r.y + r.h));
        const float a = randomRange(rnd, 0.0f, 6.2831853f), len = randomRange(rnd, 4.0f, 12.0f);
        inkLine(c, {fx, fy}, {fx + std::cos(a) * len, fy + std::sin(a) * len},
                Pen{colourAlpha(SEPIA, 34), 0.7f, 0.3f, 0.6f, true, seed + 10 + uint32_t(i)});
    }
    cairo_restore(c.cr);
}
