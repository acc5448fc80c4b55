// The levels' backdrops: the picture's layout, the drawing kit the themes share, each level's picture and
// element files from its theme's layers, and the same scene drawn finer for the gallery.
#include "content/backdrop.h"
#include "content/backdropkit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace backdrop {

// ---- the picture's layout, shared by every level ----

constexpr AtlasRect SLOT_RECTS[SLOTS] = {
    {0, 0, 427, 240},      // SKY: 1281 x 720 on screen
    {0, 240, BAND_W, 120}, // FAR
    {0, 360, BAND_W, 130}, // MID
    {0, 490, BAND_W, 110}, // NEAR
    {0, 600, BAND_W, 80},  // TOP
    {0, 680, BAND_W, 40},  // MIST
    {427, 0, 64, 64},      // GLOW
    {491, 0, 200, 40},     // CLOUD_A
    {491, 40, 200, 40},    // CLOUD_B
    {691, 0, 163, 240},    // MOTIF_A
    {427, 80, 264, 160},   // MOTIF_B
    {0, 240, 427, 130},    // SIMPLE_BAND
};

AtlasRect slotRect(Slot s) { return SLOT_RECTS[s]; }

// ---- the toolkit: every band repeats over its own width, so each shape here is periodic in it ----

// A wave in [-1, 1] over x that repeats every w: sines of whole frequencies from `lowest` up.
float wave(float x, float w, uint32_t seed, int lowest, int octaves)
{
    InkRandom rnd = inkRandom(seed);
    float v = 0, amp = 1, norm = 0;
    for (int k = 0; k < octaves; k++) {
        const float f = float(lowest * (1 << k)) + float(int(randomRange(rnd, 0, 2)));
        const float phase = randomRange(rnd, 0, TAU);
        v += amp * std::sin(TAU * f * x / w + phase);
        norm += amp;
        amp *= 0.55f;
    }
    return v / norm;
}

// The land's outline across the band: y at each x, `base` down from the band's top, rising up to `amp`.
std::vector<Point> ridgeLine(AtlasRect r, float base, float amp, uint32_t seed, int lowest)
{
    std::vector<Point> line;
    for (int x = 0; x <= r.w; x += 2)
        line.push_back(
            {float(r.x + x), float(r.y) + base - amp * (0.5f + 0.5f * wave(float(x), float(r.w), seed, lowest, 4))});
    return line;
}

// The land under a ridge down to the band's foot (or, hanging, above it up to the band's top).
std::vector<Point> landUnder(AtlasRect r, std::vector<Point> line, bool hanging)
{
    const float edge = hanging ? float(r.y) - 2.0f : float(r.y + r.h) + 2.0f;
    line.push_back({line.back().x, edge});
    line.push_back({line.front().x, edge});
    return line;
}

void clipTo(Canvas& c, AtlasRect r)
{
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
}

// Hatching whose strokes repeat with the band: placed every w / n along it and drawn again a band's width either
// side, so the seam never shows. `angle` in degrees from the horizontal, as inkHatch takes it.
void bandHatch(Canvas& c, AtlasRect r, const std::vector<Point>& shape, float angle, float spacing, Pen pen)
{
    const int n = std::max(1, int(std::lround(float(r.w) / spacing)));
    const float step = float(r.w) / float(n);
    const float a = angle * TAU / 360.0f;
    float dx = std::cos(a), dy = std::sin(a);
    if (std::fabs(dy) < 0.2f)
        dy = dy < 0 ? -0.2f : 0.2f; // nearly level strokes would not cross the band: keep them a little steep
    const float reach = float(r.h) / std::fabs(dy) + 4.0f;
    cairo_save(c.cr);
    clipTo(c, r);
    cairo_new_path(c.cr);
    cairo_move_to(c.cr, shape[0].x, shape[0].y);
    for (const Point& p : shape)
        cairo_line_to(c.cr, p.x, p.y);
    cairo_close_path(c.cr);
    cairo_clip(c.cr);
    const uint32_t seed = pen.seed;
    for (int k = -n; k < 2 * n; k++) {
        const int own = ((k % n) + n) % n;
        InkRandom rnd = inkRandom(seed * 977u + uint32_t(own));
        const float cx = float(r.x) + step * (float(k) + randomRange(rnd, -0.2f, 0.2f));
        const float cy = float(r.y) + float(r.h) * 0.5f;
        const float s0 = reach * randomRange(rnd, 0.35f, 0.55f), s1 = reach * randomRange(rnd, 0.35f, 0.55f);
        pen.seed = seed + uint32_t(own) * 13u;
        inkLine(c, {cx - dx * s0, cy - dy * s0}, {cx + dx * s1, cy + dy * s1}, pen);
    }
    cairo_restore(c.cr);
}

// A wash laid flat, a little darker where it pooled at its edge: a backdrop's large areas stay flat, which keeps
// its picture small (the paper laid over the whole frame gives them their grain).
void flatWash(Canvas& c, const std::vector<Point>& shape, uint32_t colour, float opacity, uint32_t seed)
{
    if (shape.size() < 3 || opacity <= 0.0f)
        return;
    inkFill(c, shape, colourAlpha(colour, uint8_t(std::clamp(opacity * 0.85f, 0.0f, 1.0f) * 255.0f)));
    cairo_save(c.cr);
    cairo_new_path(c.cr);
    cairo_move_to(c.cr, shape[0].x, shape[0].y);
    for (const Point& p : shape)
        cairo_line_to(c.cr, p.x, p.y);
    cairo_close_path(c.cr);
    cairo_clip_preserve(c.cr);
    cairo_set_line_width(c.cr, 2.0);
    setColour(c.cr, colourAlpha(colour, uint8_t(std::clamp(opacity * 0.4f, 0.0f, 1.0f) * 255.0f)));
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
    (void)seed;
}

// The band's pixels faded out between two heights (fractions of its height): opaque at `from`, gone at `to`.
void fade(Canvas& c, AtlasRect r, float from, float to)
{
    cairo_save(c.cr);
    clipTo(c, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, r.y + from * r.h, 0, r.y + to * r.h);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source(c.cr, g);
    cairo_paint(c.cr);
    cairo_pattern_destroy(g);
    cairo_restore(c.cr);
}

// A sky: a wash from one tone at the top to another at the foot, a few broad soft patches in it as a wash dries.
// Drawn with Cairo's own gradients, so it is as fine as the canvas it is drawn on.
void skyWash(Canvas& c, AtlasRect r, uint32_t top, uint32_t bottom, uint32_t seed)
{
    auto rgb = [](uint32_t v, int shift) { return double((v >> shift) & 255u) / 255.0; };
    cairo_save(c.cr);
    clipTo(c, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, r.y, 0, r.y + r.h);
    cairo_pattern_add_color_stop_rgb(g, 0, rgb(top, 24), rgb(top, 16), rgb(top, 8));
    cairo_pattern_add_color_stop_rgb(g, 1, rgb(bottom, 24), rgb(bottom, 16), rgb(bottom, 8));
    cairo_set_source(c.cr, g);
    cairo_paint(c.cr);
    cairo_pattern_destroy(g);
    InkRandom rnd = inkRandom(seed);
    for (int k = 0; k < 5; k++) {
        const float x = randomRange(rnd, float(r.x), float(r.x + r.w)),
                    y = randomRange(rnd, float(r.y), float(r.y + r.h));
        const float rad = randomRange(rnd, 0.2f, 0.4f) * float(r.w);
        const bool dark = k % 2 == 0;
        cairo_pattern_t* patch = cairo_pattern_create_radial(x, y, 0, x, y, rad);
        const uint32_t tone = dark ? mixColour(bottom, 0x000000ffu, 0.05f) : mixColour(top, 0xffffffffu, 0.25f);
        cairo_pattern_add_color_stop_rgba(patch, 0, rgb(tone, 24), rgb(tone, 16), rgb(tone, 8), 0.35);
        cairo_pattern_add_color_stop_rgba(patch, 1, rgb(tone, 24), rgb(tone, 16), rgb(tone, 8), 0.0);
        cairo_set_source(c.cr, patch);
        cairo_paint(c.cr);
        cairo_pattern_destroy(patch);
    }
    cairo_restore(c.cr);
}

// The same motif drawn at x and a band's width either side of it, inside the band: it wraps round the seam.
void wrapped(Canvas& c, AtlasRect r, const std::function<void(float)>& draw)
{
    cairo_save(c.cr);
    clipTo(c, r);
    for (float off : {-float(r.w), 0.0f, float(r.w)})
        draw(off);
    cairo_restore(c.cr);
}

// A land band: its ridge, washed and hatched, the ridge drawn in ink, faded out towards its foot.
std::vector<Point> land(Canvas& c, AtlasRect r, float base, float amp, uint32_t seed, const LandLook& look, int lowest)
{
    std::vector<Point> ridge = ridgeLine(r, base, amp, seed, lowest);
    std::vector<Point> body = landUnder(r, ridge);
    inkFill(c, body, PAPER);
    flatWash(c, body, look.wash, look.washOpacity, seed + 1);
    if (look.hatchSpacing > 0)
        bandHatch(c, r, body, look.hatchAngle, look.hatchSpacing, Pen{look.ink, 0.7f, 0.3f, 0.3f, true, seed + 2});
    inkStroke(c, ridge, Pen{look.ink, look.line, 0.35f, 0.4f, false, seed + 3});
    return ridge;
}

float ridgeY(const std::vector<Point>& ridge, float x, const AtlasRect& r)
{
    float fx = std::fmod(x - float(r.x) + 4.0f * float(r.w), float(r.w));
    size_t i = std::min(ridge.size() - 2, size_t(fx / 2.0f));
    float t = (fx - 2.0f * float(i)) / 2.0f;
    return ridge[i].y + (ridge[i + 1].y - ridge[i].y) * t;
}

// ---- figures of the land ----

void tree(Canvas& c, Point foot, float h, uint32_t ink, uint32_t wash, uint32_t seed)
{
    inkFill(c,
            limbPoints(foot, {foot.x + 0.02f * h, foot.y - 0.2f * h}, {foot.x - 0.03f * h, foot.y - 0.35f * h},
                       {foot.x, foot.y - 0.55f * h}, 0.09f * h, 0.05f * h),
            ink);
    std::vector<Point> crown = blobPoints({foot.x, foot.y - 0.68f * h}, 0.32f * h, 0.35f, seed);
    inkFill(c, crown, PAPER);
    flatWash(c, crown, wash, 0.35f, seed + 1);
    std::vector<Point> shade = crown;
    for (Point& p : shade)
        p.x = std::max(p.x, foot.x + 0.02f * h);
    inkHatch(c, shade, 60.0f, std::max(1.6f, 0.06f * h), Pen{ink, 0.6f, 0.3f, 0.2f, true, seed + 2});
    inkStroke(c, crown, Pen{ink, std::max(0.7f, 0.03f * h), 0.35f, 0.3f, false, seed + 3}, true);
}

void pine(Canvas& c, Point foot, float h, uint32_t ink, uint32_t wash, uint32_t seed)
{
    inkLine(c, foot, {foot.x, foot.y - 0.3f * h}, Pen{ink, std::max(0.8f, 0.05f * h), 0.2f, 0.1f, false, seed});
    for (int k = 0; k < 3; k++) {
        const float y = foot.y - 0.2f * h - 0.27f * h * float(k), wdt = 0.32f * h * (1.0f - 0.25f * float(k));
        std::vector<Point> tier = {{foot.x - wdt, y}, {foot.x, y - 0.42f * h}, {foot.x + wdt, y}};
        inkFill(c, tier, PAPER);
        flatWash(c, tier, wash, 0.4f, seed + uint32_t(k));
        inkStroke(c, tier, Pen{ink, std::max(0.6f, 0.025f * h), 0.3f, 0.2f, false, seed + 5 + uint32_t(k)}, true);
    }
}

// A dead or thorny tree: a crooked trunk and branches forking twice, thorns along them when `thorns`.
void bareTree(Canvas& c, Point foot, float h, uint32_t ink, bool thorns, uint32_t seed)
{
    InkRandom rnd = inkRandom(seed);
    std::function<void(Point, float, float, float, int)> branch = [&](Point p, float angle, float len, float w,
                                                                      int depth) {
        Point e = {p.x + std::cos(angle) * len, p.y + std::sin(angle) * len};
        Point m = {(p.x + e.x) * 0.5f + randomRange(rnd, -0.15f, 0.15f) * len, (p.y + e.y) * 0.5f};
        inkFill(c, limbPoints(p, m, m, e, w, w * 0.55f), ink);
        if (thorns)
            for (float t = 0.25f; t < 0.95f; t += 0.22f) {
                Point q = {p.x + (e.x - p.x) * t, p.y + (e.y - p.y) * t};
                float side = randomUnit(rnd) < 0.5f ? -1.0f : 1.0f, ta = angle + side * 1.1f;
                inkLine(c, q, {q.x + std::cos(ta) * w * 2.2f, q.y + std::sin(ta) * w * 2.2f},
                        Pen{ink, w * 0.5f, 0.2f, 0.0f, true, seed});
            }
        if (depth > 0) {
            branch(e, angle - randomRange(rnd, 0.3f, 0.7f), len * 0.68f, w * 0.6f, depth - 1);
            branch(e, angle + randomRange(rnd, 0.3f, 0.7f), len * 0.62f, w * 0.6f, depth - 1);
        }
    };
    branch(foot, -TAU / 4 + randomRange(rnd, -0.1f, 0.1f), 0.42f * h, std::max(1.0f, 0.08f * h), 3);
}

void reeds(Canvas& c, float x, float ground, float h, uint32_t ink, uint32_t seed)
{
    InkRandom rnd = inkRandom(seed);
    for (int k = 0; k < 5; k++) {
        float bx = x + randomRange(rnd, -0.25f, 0.25f) * h, lean = randomRange(rnd, -0.25f, 0.25f) * h;
        float top = ground - h * randomRange(rnd, 0.6f, 1.0f);
        inkStroke(
            c, bezierPoints({bx, ground}, {bx, (ground + top) * 0.5f}, {bx + lean * 0.5f, top + 4}, {bx + lean, top}),
            Pen{ink, std::max(0.8f, 0.02f * h), 0.3f, 0.2f, true, seed + uint32_t(k)});
        if (k % 2 == 0)
            inkFill(c, ellipsePoints({bx + lean * 0.95f, top + 0.1f * h}, 0.035f * h + 0.5f, 0.09f * h, 0.0f), ink);
    }
}

void grass(Canvas& c, float x, float ground, float h, uint32_t ink, uint32_t seed)
{
    InkRandom rnd = inkRandom(seed);
    for (int k = 0; k < 6; k++) {
        float bx = x + randomRange(rnd, -0.4f, 0.4f) * h, lean = randomRange(rnd, -0.5f, 0.5f) * h;
        inkStroke(c,
                  bezierPoints({bx, ground}, {bx, ground - h * 0.5f}, {bx + lean * 0.5f, ground - h * 0.8f},
                               {bx + lean, ground - h}),
                  Pen{ink, 0.7f, 0.3f, 0.1f, true, seed + uint32_t(k)});
    }
}

// The far tower with its one lit window, the end of the girl's road.
void farTower(Canvas& c, Point foot, float h, uint32_t ink, uint32_t light)
{
    const float w = 0.09f * h;
    std::vector<Point> body = {{foot.x - w, foot.y},
                               {foot.x - w * 0.8f, foot.y - 0.78f * h},
                               {foot.x + w * 0.8f, foot.y - 0.78f * h},
                               {foot.x + w, foot.y}};
    inkFill(c, body, ink);
    inkFill(c,
            {{foot.x - w * 1.3f, foot.y - 0.76f * h},
             {foot.x + w * 1.3f, foot.y - 0.76f * h},
             {foot.x + w * 1.1f, foot.y - 0.82f * h},
             {foot.x - w * 1.1f, foot.y - 0.82f * h}},
            ink);
    inkFill(c, {{foot.x - w, foot.y - 0.82f * h}, {foot.x, foot.y - h}, {foot.x + w, foot.y - 0.82f * h}}, ink);
    inkFill(
        c,
        ellipsePoints({foot.x + 0.1f * w, foot.y - 0.62f * h}, std::max(0.7f, 0.28f * w), std::max(1.0f, 0.045f * h)),
        light);
}

void gear(Canvas& c, Point centre, float radius, int teeth, uint32_t ink, uint32_t wash, float washOpacity, float turn,
          uint32_t seed)
{
    std::vector<Point> outline;
    const int n = teeth * 4;
    for (int i = 0; i < n; i++) {
        float a = TAU * float(i) / float(n) + turn;
        float rr = (i % 4 == 1 || i % 4 == 2) ? radius : radius * 0.86f;
        outline.push_back({centre.x + std::cos(a) * rr, centre.y + std::sin(a) * rr});
    }
    inkFill(c, outline, PAPER);
    flatWash(c, outline, wash, washOpacity, seed);
    inkStroke(c, outline, Pen{ink, std::max(0.8f, radius * 0.04f), 0.3f, 0.2f, false, seed + 1}, true);
    inkStroke(c, circlePoints(centre, radius * 0.62f),
              Pen{ink, std::max(0.6f, radius * 0.03f), 0.3f, 0.2f, false, seed + 2}, true);
    inkFill(c, circlePoints(centre, radius * 0.14f), ink);
    for (int k = 0; k < 5; k++) {
        float a = TAU * float(k) / 5.0f + turn;
        inkLine(c, {centre.x + std::cos(a) * radius * 0.14f, centre.y + std::sin(a) * radius * 0.14f},
                {centre.x + std::cos(a) * radius * 0.62f, centre.y + std::sin(a) * radius * 0.62f},
                Pen{ink, std::max(0.8f, radius * 0.06f), 0.2f, 0.1f, false, seed + 3 + uint32_t(k)});
    }
}

void lantern(Canvas& c, Point top, float h, uint32_t ink, uint32_t paper)
{
    inkLine(c, {top.x, top.y}, {top.x, top.y + 0.2f * h}, Pen{ink, 0.6f, 0.1f, 0.0f, false, 5});
    std::vector<Point> body = ellipsePoints({top.x, top.y + 0.6f * h}, 0.32f * h, 0.4f * h);
    inkFill(c, body, paper);
    inkStroke(c, body, Pen{ink, 0.8f, 0.2f, 0.1f, false, 6}, true);
    for (float f : {-0.16f, 0.0f, 0.16f})
        inkLine(c, {top.x + f * h, top.y + 0.24f * h}, {top.x + f * h, top.y + 0.96f * h},
                Pen{colourAlpha(ink, 120), 0.5f, 0.1f, 0.1f, false, 7});
}

// Hanging points along the band's top: icicles, drips, roots; each tapered to its tip.
void hangingPoints(Canvas& c, AtlasRect r, int count, float minLen, float maxLen, float width, uint32_t ink,
                   uint32_t fill, uint32_t seed)
{
    InkRandom rnd = inkRandom(seed);
    for (int k = 0; k < count; k++) {
        const float x = float(r.x) + (float(k) + randomRange(rnd, 0.1f, 0.9f)) * float(r.w) / float(count);
        const float len = randomRange(rnd, minLen, maxLen), w = width * randomRange(rnd, 0.6f, 1.4f);
        wrapped(c, r, [&](float off) {
            std::vector<Point> shape = {
                {x + off - w, float(r.y)}, {x + off + w, float(r.y)}, {x + off + w * 0.15f, float(r.y) + len}};
            inkFill(c, shape, fill);
            inkStroke(c, shape, Pen{ink, 0.7f, 0.3f, 0.1f, false, seed + uint32_t(k)}, true);
        });
    }
}

// A soft light for additive drawing: bright in the middle, gone at its edge.
void glow(Canvas& c, AtlasRect r, uint32_t colour)
{
    cairo_save(c.cr);
    clipTo(c, r);
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r.w * 0.5f);
    const double cr = ((colour >> 24) & 255) / 255.0, cg = ((colour >> 16) & 255) / 255.0,
                 cb = ((colour >> 8) & 255) / 255.0;
    cairo_pattern_add_color_stop_rgba(g, 0.0, cr, cg, cb, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.35, cr, cg, cb, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1.0, cr, cg, cb, 0.0);
    cairo_set_source(c.cr, g);
    cairo_paint(c.cr);
    cairo_pattern_destroy(g);
    cairo_restore(c.cr);
}

// A cloud: round lobes heaped on a flat foot, outlined only where they meet the sky, shaded under.
void cloud(Canvas& c, AtlasRect r, uint32_t ink, uint32_t wash, uint32_t seed)
{
    InkRandom rnd = inkRandom(seed);
    cairo_save(c.cr);
    const float base = r.y + r.h * 0.86f;
    cairo_rectangle(c.cr, r.x, r.y, r.w, base - r.y + 1.0f);
    cairo_clip(c.cr);
    struct Lobe {
        Point o;
        float rad;
    };
    std::vector<Lobe> lobes;
    const int n = 7;
    for (int k = 0; k < n; k++) {
        const float t = float(k) / float(n - 1), hump = std::sin(t * TAU * 0.5f);
        const float rad = std::min(r.w * 0.11f, r.h * (0.2f + 0.28f * hump)) * randomRange(rnd, 0.85f, 1.1f);
        lobes.push_back({{r.x + r.w * (0.16f + 0.68f * t), base - rad * (0.3f + 0.45f * hump)}, rad});
    }
    for (const Lobe& l : lobes)
        inkStroke(c, circlePoints(l.o, l.rad), Pen{ink, 1.0f, 0.3f, 0.2f, false, seed + uint32_t(l.o.x)}, true);
    for (const Lobe& l : lobes) // the inner arcs painted out: one outline round the heap
        inkFill(c, circlePoints(l.o, l.rad - 0.6f), PAPER_LIGHT);
    std::vector<Point> shade = {{float(r.x), base - r.h * 0.22f},
                                {float(r.x + r.w), base - r.h * 0.22f},
                                {float(r.x + r.w), base + 1},
                                {float(r.x), base + 1}};
    cairo_save(c.cr);
    cairo_new_path(c.cr);
    for (const Lobe& l : lobes)
        cairo_arc(c.cr, l.o.x, l.o.y, l.rad - 0.6f, 0, TAU), cairo_close_path(c.cr);
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(c.cr);
    flatWash(c, shade, wash, 0.22f, seed + 20);
    inkHatch(c, shade, 0.0f, 2.2f, Pen{colourAlpha(ink, 70), 0.5f, 0.3f, 0.2f, true, seed + 21});
    cairo_restore(c.cr);
    inkLine(c, {lobes.front().o.x - lobes.front().rad * 0.6f, base}, {lobes.back().o.x + lobes.back().rad * 0.6f, base},
            Pen{colourAlpha(ink, 120), 0.7f, 0.3f, 0.3f, true, seed + 30});
    cairo_restore(c.cr);
}

// Mist: soft pale drifts along a strip, thick in its middle and thin at its edges.
void mist(Canvas& c, AtlasRect r, uint32_t colour, uint32_t seed)
{
    auto rgb = [](uint32_t v, int shift) { return double((v >> shift) & 255u) / 255.0; };
    InkRandom rnd = inkRandom(seed);
    const int drifts = std::max(3, r.w / 60);
    for (int k = 0; k < drifts; k++) {
        const float x = r.x + r.w * (float(k) + randomRange(rnd, 0, 1)) / float(drifts),
                    y = r.y + r.h * randomRange(rnd, 0.4f, 0.6f);
        const float rx = randomRange(rnd, 40, 90), ry = r.h * randomRange(rnd, 0.3f, 0.5f);
        const double a = randomRange(rnd, 0.35f, 0.7f);
        wrapped(c, r, [&](float off) {
            cairo_save(c.cr);
            cairo_translate(c.cr, x + off, y);
            cairo_scale(c.cr, rx, ry);
            cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
            cairo_pattern_add_color_stop_rgba(g, 0, rgb(colour, 24), rgb(colour, 16), rgb(colour, 8), a);
            cairo_pattern_add_color_stop_rgba(g, 1, rgb(colour, 24), rgb(colour, 16), rgb(colour, 8), 0);
            cairo_set_source(c.cr, g);
            cairo_arc(c.cr, 0, 0, 1, 0, TAU);
            cairo_fill(c.cr);
            cairo_pattern_destroy(g);
            cairo_restore(c.cr);
        });
    }
}

// ---- the layers of a level ----

ParallaxElementRecord fixed(int x, int y)
{
    ParallaxElementRecord e;
    e.x = x, e.y = y;
    return e;
}

// A band that repeats sideways, `y` its top from the screen's middle, at depth dx (and a little less upwards).
ParallaxElementRecord band(int y, float dx, float dy, int width)
{
    ParallaxElementRecord e;
    e.y = y, e.dx = dx, e.dy = dy;
    e.scrW = width * 3;
    e.tileLeft = e.tileRight = 1;
    return e;
}

ParallaxElementRecord drifting(int x, int y, float speed, float dx, float dy)
{
    ParallaxElementRecord e = band(y, dx, dy);
    e.x = x;
    e.scrW = 1280 + 700; // comes round again after leaving the screen
    e.scrollX = speed;
    return e;
}

// Opacity that rises, holds, falls and rests: a flicker, a pulse, a heartbeat.
ParallaxElementRecord pulsing(ParallaxElementRecord e, float low, float high, int rise, int hold, int fall, int rest,
                              int phase)
{
    e.alphaMin = low, e.alphaMax = high;
    e.alphaDRise = rise, e.alphaDMax = hold, e.alphaDFall = fall, e.alphaDMin = rest;
    e.alphaOffset = phase;
    return e;
}

ParallaxElementRecord light(ParallaxElementRecord e, float strength)
{
    e.alphaMax = -strength; // additive
    if (e.alphaMin < 1.0f)
        e.alphaMin = std::min(e.alphaMin, strength);
    return e;
}

} // namespace backdrop

using namespace backdrop;

// A pointed arch: the opening of a window or a vault, from its sill's middle.
std::vector<Point> archPoints(Point sill, float w, float h)
{
    std::vector<Point> p = {{sill.x - w * 0.5f, sill.y}};
    std::vector<Point> left =
        bezierPoints({sill.x - w * 0.5f, sill.y - h * 0.6f}, {sill.x - w * 0.5f, sill.y - h * 0.85f},
                     {sill.x - w * 0.2f, sill.y - h * 0.97f}, {sill.x, sill.y - h});
    std::vector<Point> right =
        bezierPoints({sill.x, sill.y - h}, {sill.x + w * 0.2f, sill.y - h * 0.97f},
                     {sill.x + w * 0.5f, sill.y - h * 0.85f}, {sill.x + w * 0.5f, sill.y - h * 0.6f});
    p.insert(p.end(), left.begin(), left.end());
    p.insert(p.end(), right.begin(), right.end());
    p.push_back({sill.x + w * 0.5f, sill.y});
    return p;
}

std::vector<ParallaxRectRecord> backdropRects()
{
    std::vector<ParallaxRectRecord> rects;
    for (const AtlasRect& r : SLOT_RECTS) {
        ParallaxRectRecord rec;
        rec.recX = r.x, rec.recY = r.y, rec.recW = r.w, rec.recH = r.h;
        rects.push_back(rec);
    }
    return rects;
}

namespace {

constexpr const char* THEME_WORDS[BACKDROP_THEMES] = {
    "study",  "meadow", "caves", "forest",  "mill",         "clockwork", "marsh",   "fort",      "mine",
    "chapel", "tower",  "heart", "inkwell", "lantern-fair", "margins",   "bindery", "last-page",
};

} // namespace

const char* backdropThemeWord(int theme) { return theme >= 0 && theme < BACKDROP_THEMES ? THEME_WORDS[theme] : ""; }

int levelBackdropTheme(int level, const std::string& word)
{
    if (word.empty())
        return level >= 0 && level < BACKDROP_THEMES ? level : THEME_STUDY;
    for (int t = 0; t < BACKDROP_THEMES; t++)
        if (word == THEME_WORDS[t])
            return t;
    return -1;
}

Backdrop levelBackdrop(int level, int theme, bool simple)
{
    std::vector<Layer> layers = themeLayers(theme, level, simple && level != 0);
    // The picture only as large as the slots its layers use.
    int w = 1, h = 1;
    for (const Layer& l : layers) {
        const AtlasRect r = slotRect(l.slot);
        w = std::max(w, r.x + r.w);
        h = std::max(h, r.y + r.h);
    }
    Canvas c = makeCanvas(w, h);
    Backdrop b;
    std::vector<bool> painted(SLOTS, false);
    for (Layer& l : layers) {
        if (!painted[l.slot]) { // a second element may show a slot painted for the first
            cairo_save(c.cr);
            l.paint(c, slotRect(l.slot));
            cairo_restore(c.cr);
            painted[l.slot] = true;
        }
        l.element.index = l.slot;
        b.elements.push_back(l.element);
    }
    b.picture = canvasPicture(c);
    return b;
}

void drawBackdropScene(Canvas& c, int theme, float scale, float shift)
{
    std::vector<Layer> layers = themeLayers(theme, theme, false);
    std::vector<bool> painted(SLOTS, false);
    for (Layer& l : layers) {
        if (l.additive || painted[l.slot])
            continue;
        painted[l.slot] = true;
        const AtlasRect r = slotRect(l.slot);
        const ParallaxElementRecord& e = l.element;
        // Where the game puts it at the start, moved by the shift as its depth moves it.
        const float x = float(e.x) - shift * e.dx, y = float(e.y) + 360.0f;
        const float repeat = e.tileLeft || e.tileRight ? float(e.scrW > 0 ? e.scrW : 1280) : 0.0f;
        float x0 = x;
        if (repeat > 0)
            x0 = std::fmod(x, repeat) - (std::fmod(x, repeat) > 0 ? repeat : 0.0f);
        for (float px = x0; px<float(c.width) / scale * 3.0f; px += repeat> 0 ? repeat : 1e9f) {
            cairo_save(c.cr);
            cairo_scale(c.cr, scale / 3.0f, scale / 3.0f);
            cairo_translate(c.cr, px, y);
            cairo_scale(c.cr, 3.0f, 3.0f);
            cairo_translate(c.cr, -r.x, -r.y);
            // Painted on a layer of its own, so its fades take only its own pixels.
            cairo_push_group(c.cr);
            l.paint(c, r);
            cairo_pop_group_to_source(c.cr);
            cairo_paint(c.cr);
            cairo_restore(c.cr);
        }
    }
}
