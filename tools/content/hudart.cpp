// The HUD's pictures: the frame laid over every level (paper cartouches behind the meter, the score, the clocks
// and the health) and the HUD atlas of each set and language (meter, icons, pips, combo bar, digits, signs,
// banners, the badge corner, the replay caption and the confirm glyphs). Each bonus set has its own look: the
// Inkwell's dark plates and drips, the Lantern Fair's night blue and lanterns, the Margins' pencil, the Bindery's
// stitched leather and the Last Page's scorched edges.
#include "content/art.h"

#include "content/inktype.h"
#include "content/style.h"
#include "content/texts.h"
#include "content/typeset.h"
#include "effects/hudatlas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float TAU = 6.2831853f;

// The look of one set: plates and their ink, the accent that fills the meter and marks what matters.
struct HudLook {
    uint32_t paper;      // the plates
    uint32_t ink;        // outlines and marks on the plates
    uint32_t hatch;      // shading
    uint32_t accent;     // the meter's fill, the full icons, the signs' ribbons
    uint32_t accentDark; // the accent's shade
    uint32_t onAccent;   // words on the accent
    bool dark;           // dark plates: the game's light tints for this set read on them
    float digitGrey;     // the small digits' grey: the game tints them, so this sets how dark pop-ups print
    float wobble;        // how unsteady the hand
    uint32_t seed;
};

HudLook hudLook(int set)
{
    switch (set) {
    case 12: // the Inkwell: blue-black plates, cream lines, pale gold for the meter
        return {0x1b1e2bffu, 0xe9e0c8ffu, 0x8f8a7affu, 0xe3c35cffu, 0x9c7d2affu, 0x1b1e2bffu, true, 0.92f, 0.7f, 1200};
    case 13: // the Lantern Fair: night-blue plates, warm lantern light, pink paper lanterns
        return {0x1f2647ffu, 0xf5dfa8ffu, 0x7d86b8ffu, 0xb02c78ffu, 0x6a1446ffu, 0xfff3dcffu, true, 0.7f, 0.6f, 1300};
    case 14: // the Margins: white paper, graphite, red pencil
        return {0xf8f5ecffu, 0x46464affu, 0x8d8d92ffu, 0xc23a2effu, 0x7e1f18ffu, 0xfffdf6ffu, false, 0.4f, 1.1f, 1400};
    case 15: // the Bindery: parchment, brown ink, oxblood leather and its stitches
        return {0xecdcbcffu, 0x3a2415ffu, 0x7a5534ffu, 0x8c2a1cffu, 0x52150cffu, 0xf7ecd4ffu, false, 0.45f, 0.5f, 1500};
    case 16: // the Last Page: an old page, black ink, red, scorched at the edges
        return {0xe9d6adffu, 0x17120effu, 0x5a3a22ffu, 0xa3161cffu, 0x5c0b0fffu, 0xf6eed9ffu, false, 0.45f, 0.6f, 1600};
    default:
        return {PAPER_LIGHT, INK, SEPIA, INK_RED, DRIED_RED, PAPER_LIGHT, false, 0.45f, 0.6f, 1000};
    }
}

Point at(float x, float y) { return {x, y}; }

// A closed path through the points, for clipping.
void tracePath(cairo_t* cr, const std::vector<Point>& shape)
{
    cairo_new_path(cr);
    for (size_t i = 0; i < shape.size(); i++)
        (i ? cairo_line_to : cairo_move_to)(cr, shape[i].x, shape[i].y);
    cairo_close_path(cr);
}

// A rectangle with rounded, slightly uneven corners, as cut from paper by hand.
std::vector<Point> plateShape(float x, float y, float w, float h, float round, uint32_t seed)
{
    InkRandom r = inkRandom(seed);
    std::vector<Point> s;
    const Point corners[4] = {{x + w - round, y + round}, {x + w - round, y + h - round}, {x + round, y + h - round},
                              {x + round, y + round}};
    for (int k = 0; k < 4; k++) {
        float a0 = -TAU / 4 + k * TAU / 4;
        for (int i = 0; i <= 6; i++) {
            float a = a0 + TAU / 4 * float(i) / 6.0f, j = randomRange(r, -0.4f, 0.4f);
            s.push_back({corners[k].x + std::cos(a) * (round + j), corners[k].y + std::sin(a) * (round + j)});
        }
    }
    return s;
}

// Paper of the look's colour inside a shape: drawn on a canvas of its own and painted through the shape.
void fillPaper(Canvas& c, const std::vector<Point>& shape, uint32_t colour, float grain, float edge, uint32_t seed)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point& p : shape)
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    const int bx = int(std::floor(x0)), by = int(std::floor(y0));
    const int bw = int(std::ceil(x1)) - bx + 1, bh = int(std::ceil(y1)) - by + 1;
    Canvas paper = makeCanvas(bw, bh);
    drawPaper(paper, {0, 0, bw, bh}, seed, PaperLook{colour, grain, edge});
    cairo_save(c.cr);
    tracePath(c.cr, shape);
    cairo_clip(c.cr);
    cairo_set_source_surface(c.cr, paper.surface.get(), bx, by);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
}

// A plate of the look: paper cut to shape, a hand-drawn double frame and, on the light sets, a little shade.
void plate(Canvas& c, AtlasRect r, const HudLook& look, uint32_t seed, bool doubleFrame = true, float round = 6.0f)
{
    std::vector<Point> shape = plateShape(float(r.x) + 1.5f, float(r.y) + 1.5f, float(r.w) - 3, float(r.h) - 3, round, seed);
    fillPaper(c, shape, look.paper, look.dark ? 0.35f : 0.6f, look.dark ? 0.0f : 0.35f, seed + 1);
    inkStroke(c, shape, Pen{look.ink, 1.8f, 0.3f, look.wobble * 0.4f, false, seed + 2}, true);
    if (doubleFrame && r.w > 24 && r.h > 18) {
        std::vector<Point> inner =
            plateShape(float(r.x) + 4.5f, float(r.y) + 4.5f, float(r.w) - 9, float(r.h) - 9, std::max(2.0f, round - 3), seed + 3);
        inkStroke(c, inner, Pen{colourAlpha(look.hatch, 200), 0.8f, 0.2f, look.wobble * 0.3f, false, seed + 4}, true);
    }
}

// Stitches along a path, as on bound leather: short dashes with gaps.
void stitches(Canvas& c, const std::vector<Point>& path, uint32_t colour, float every, uint32_t seed)
{
    float carried = 0;
    for (size_t i = 0; i + 1 < path.size(); i++) {
        Point a = path[i], b = path[i + 1];
        float len = std::hypot(b.x - a.x, b.y - a.y);
        for (float t = carried; t < len; t += every) {
            float u = t / len, v = std::min(1.0f, (t + every * 0.55f) / len);
            inkLine(c, {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u}, {a.x + (b.x - a.x) * v, a.y + (b.y - a.y) * v},
                    Pen{colour, 1.1f, 0.2f, 0.1f, false, seed + uint32_t(i * 31 + t)});
        }
        carried = std::fmod(carried + len, every);
        carried = every - carried;
        if (carried >= every)
            carried = 0;
    }
}

// Scorch along the inside of a rectangle's edge, as a page's that was held to a candle.
void scorch(Canvas& c, AtlasRect r, float depth, uint32_t seed)
{
    cairo_save(c.cr);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_ATOP); // only on what is drawn there already
    for (int y = r.y; y < r.y + r.h; y += 2)
        for (int x = r.x; x < r.x + r.w; x += 2) {
            float d = float(std::min(std::min(x - r.x, r.x + r.w - 1 - x), std::min(y - r.y, r.y + r.h - 1 - y)));
            float n = smoothNoise(float(x), float(y), 9.0f, seed);
            float v = 1.0f - d / (depth * (0.6f + 0.8f * n));
            if (v <= 0)
                continue;
            setColour(c.cr, colourAlpha(0x3a1e0cffu, uint8_t(std::min(1.0f, v) * 110)));
            cairo_rectangle(c.cr, x, y, 2, 2);
            cairo_fill(c.cr);
        }
    cairo_restore(c.cr);
}

// A teardrop standing on its round end, its tip up: `height` from the tip to the bottom.
std::vector<Point> dropShape(Point centre, float radius, float height)
{
    const Point tip = {centre.x, centre.y + radius - height};
    std::vector<Point> s = bezierPoints(tip, {centre.x + radius * 0.2f, tip.y + (centre.y - tip.y) * 0.4f},
                                        {centre.x + radius, centre.y - radius * 0.6f}, {centre.x + radius, centre.y});
    for (int i = 1; i < 16; i++) {
        float a = TAU * 0.5f * float(i) / 16.0f;
        s.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    std::vector<Point> left = bezierPoints({centre.x - radius, centre.y}, {centre.x - radius, centre.y - radius * 0.6f},
                                           {centre.x - radius * 0.2f, tip.y + (centre.y - tip.y) * 0.4f}, tip);
    s.insert(s.end(), left.begin(), left.end() - 1);
    return s;
}

// A heart, its point down.
std::vector<Point> heartShape(Point centre, float size)
{
    std::vector<Point> s;
    for (int i = 0; i < 48; i++) {
        float t = TAU * float(i) / 48.0f;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        s.push_back({centre.x + x * size / 34.0f, centre.y - y * size / 34.0f - size * 0.05f});
    }
    return s;
}

// ---- the meter ----

// The meter's tube and, at its end, the ring that a full meter lets the girl make.
constexpr float TUBE_X0 = 3, TUBE_X1 = 346, TUBE_Y0 = 9, TUBE_Y1 = 32;
constexpr Point RING_AT = {356, 20.5f};
constexpr float RING_R = 13.5f;

std::vector<Point> tubeShape(float dx, float dy, uint32_t seed)
{
    return plateShape(dx + TUBE_X0, dy + TUBE_Y0, TUBE_X1 - TUBE_X0, TUBE_Y1 - TUBE_Y0, 8.0f, seed);
}

// stage 0 empty, 1 the preview (power on its way), 2 full; the frame is the same in all three, so that a strip of
// one cut into another shows no seam.
void meter(Canvas& c, AtlasRect r, int stage, const HudLook& look)
{
    const float x = float(r.x), y = float(r.y);
    const uint32_t s = look.seed + 40;
    std::vector<Point> tube = tubeShape(x, y, s);
    std::vector<Point> inner = tubeShape(x + 0, y + 0, s);
    // The inside: paper, then what fills it.
    fillPaper(c, tube, look.dark ? mixColour(look.paper, 0x000000ffu, 0.3f) : mixColour(look.paper, PAPER_SHADOW, 0.25f),
              0.5f, 0.0f, s + 1);
    if (stage == 0)
        inkHatch(c, tube, 60.0f, 4.0f, Pen{colourAlpha(look.hatch, 70), 0.7f, 0.3f, 0.3f, true, s + 2});
    if (stage == 1) {
        inkWash(c, tube, look.accent, 0.35f, s + 3);
        inkHatch(c, tube, 60.0f, 4.0f, Pen{colourAlpha(look.accent, 150), 0.8f, 0.3f, 0.3f, true, s + 4});
    }
    if (stage == 2) {
        inkFill(c, tube, look.accent);
        inkHatch(c, tube, 60.0f, 3.5f, Pen{colourAlpha(look.accentDark, 150), 0.9f, 0.35f, 0.3f, true, s + 5});
        // A highlight along the top, as on a filled glass.
        inkLine(c, {x + 12, y + 13.5f}, {x + 330, y + 13.5f}, Pen{colourAlpha(0xffffffffu, 80), 2.0f, 0.4f, 0.3f, true, s + 6});
    }
    // Quarter marks, and the frame.
    for (int q = 1; q < 4; q++) {
        float mx = x + TUBE_X0 + (TUBE_X1 - TUBE_X0) * float(q) / 4.0f;
        inkLine(c, {mx, y + TUBE_Y1 - 7}, {mx, y + TUBE_Y1 + 3}, Pen{look.ink, 1.3f, 0.2f, 0.2f, true, s + 10 + uint32_t(q)});
    }
    inkStroke(c, inner, Pen{look.ink, 2.4f, 0.3f, look.wobble * 0.4f, false, s + 7}, true);
    // The ring: hatched and empty until the meter is full, then red, with its flame.
    Point ring = {x + RING_AT.x, y + RING_AT.y};
    std::vector<Point> disc = circlePoints(ring, RING_R);
    fillPaper(c, disc, look.paper, 0.4f, 0.0f, s + 20);
    if (stage == 2) {
        inkFill(c, circlePoints(ring, RING_R - 2), look.accent);
        inkFill(c, circlePoints(ring, RING_R - 7), look.paper);
        inkFill(c, circlePoints(ring, 2.5f), look.accent);
    } else {
        inkHatch(c, circlePoints(ring, RING_R - 2), -45.0f, 3.0f, Pen{colourAlpha(look.hatch, 150), 0.7f, 0.3f, 0.2f, true, s + 21});
        inkFill(c, circlePoints(ring, RING_R - 7), look.paper);
    }
    inkStroke(c, circlePoints(ring, RING_R), Pen{look.ink, 2.0f, 0.3f, 0.3f, false, s + 22}, true);
    inkStroke(c, circlePoints(ring, RING_R - 7), Pen{look.ink, 1.2f, 0.2f, 0.2f, false, s + 23}, true);
}

// The flash when a mote arrives: a light sheen over the tube and a glow round its frame.
void meterPulse(Canvas& c, AtlasRect r, const HudLook& look)
{
    const float x = float(r.x), y = float(r.y);
    std::vector<Point> tube = tubeShape(x, y, look.seed + 40);
    inkFill(c, tube, colourAlpha(0xfffaf0ffu, 90));
    for (int k = 0; k < 3; k++)
        inkStroke(c, tube, Pen{colourAlpha(look.accent, uint8_t(140 - 40 * k)), 2.0f + 2.0f * k, 0.2f, 0.3f, false,
                               look.seed + 50 + uint32_t(k)},
                  true);
}

// Small tongues of flame licking up, for the full icon and the sign over a full meter.
void flames(Canvas& c, float x0, float x1, float base, float height, const HudLook& look, uint32_t seed)
{
    InkRandom rnd = inkRandom(seed);
    for (float x = x0; x < x1; x += randomRange(rnd, 7.0f, 12.0f)) {
        float h = height * randomRange(rnd, 0.55f, 1.0f), w = randomRange(rnd, 3.0f, 5.0f), lean = randomRange(rnd, -3.0f, 3.0f);
        std::vector<Point> t = bezierPoints({x - w, base}, {x - w, base - h * 0.5f}, {x + lean, base - h * 0.7f}, {x + lean * 1.5f, base - h});
        std::vector<Point> back = bezierPoints({x + lean * 1.5f, base - h}, {x + w * 0.6f + lean, base - h * 0.5f}, {x + w, base - h * 0.3f}, {x + w, base});
        t.insert(t.end(), back.begin(), back.end());
        inkFill(c, t, look.accent);
        inkStroke(c, t, Pen{look.accentDark, 0.9f, 0.3f, 0.2f, false, seed + uint32_t(x)}, true);
    }
}

// ---- the icons ----

void powerIcon(Canvas& c, AtlasRect r, bool full, const HudLook& look)
{
    const Point centre = {r.x + r.w * 0.5f, r.y + r.h * 0.62f};
    std::vector<Point> drop = dropShape(centre, 10.5f, 27.0f);
    if (full) {
        inkFill(c, circlePoints(centre, 15.5f), colourAlpha(look.accent, 60));
        inkFill(c, drop, look.accent);
        inkHatch(c, drop, 70.0f, 3.0f, Pen{colourAlpha(look.accentDark, 170), 0.8f, 0.3f, 0.2f, true, look.seed + 60});
        inkFill(c, ellipsePoints({centre.x - 4, centre.y - 1}, 2.0f, 4.0f, 0.3f), colourAlpha(0xffffffffu, 150));
    } else {
        fillPaper(c, drop, look.paper, 0.5f, 0.0f, look.seed + 61);
        std::vector<Point> low = drop;
        for (Point& p : low)
            p.y = std::max(p.y, centre.y + 2);
        inkFill(c, low, colourAlpha(look.accent, 170));
        inkHatch(c, drop, 70.0f, 3.5f, Pen{colourAlpha(look.hatch, 140), 0.7f, 0.3f, 0.2f, true, look.seed + 62});
    }
    inkStroke(c, drop, Pen{look.ink, 2.0f, 0.3f, 0.3f, false, look.seed + 63}, true);
}

void healthPip(Canvas& c, AtlasRect r, bool full, const HudLook& look)
{
    const Point centre = {r.x + r.w * 0.5f, r.y + r.h * 0.5f + 1};
    std::vector<Point> heart = heartShape(centre, float(r.h) * 0.95f);
    if (full) {
        inkFill(c, heart, look.accent);
        inkHatch(c, heart, 45.0f, 3.0f, Pen{colourAlpha(look.accentDark, 160), 0.8f, 0.3f, 0.2f, true, look.seed + 70});
        inkFill(c, ellipsePoints({centre.x - 6, centre.y - 4}, 3.0f, 2.0f, -0.6f), colourAlpha(0xffffffffu, 140));
    } else {
        fillPaper(c, heart, look.paper, 0.5f, 0.0f, look.seed + 71);
        inkHatch(c, heart, -45.0f, 3.5f, Pen{colourAlpha(look.hatch, 120), 0.7f, 0.3f, 0.2f, true, look.seed + 72});
    }
    inkStroke(c, heart, Pen{look.ink, full ? 2.0f : 1.6f, 0.3f, 0.3f, false, look.seed + 73}, true);
}

// The combo bar: a trough along the top that the combo's clock drains, full or empty, over a plate for the
// counter, which the game prints over the plate's lower right (three times its small digits, from 21 texels in).
void comboBar(Canvas& c, AtlasRect r, bool full, const HudLook& look)
{
    const float x = float(r.x), y = float(r.y);
    plate(c, {r.x, r.y + 15, r.w, 19}, look, look.seed + 80, false, 5.0f);
    // A small red diamond before the count: the mark of a chain of blows.
    inkFill(c, {{x + 10, y + 19}, {x + 14, y + 24}, {x + 10, y + 29}, {x + 6, y + 24}}, look.accent);
    std::vector<Point> trough = plateShape(x + 2, y + 2, float(r.w) - 4, 11, 4.0f, look.seed + 81);
    fillPaper(c, trough, look.dark ? mixColour(look.paper, 0x000000ffu, 0.3f) : mixColour(look.paper, PAPER_SHADOW, 0.3f),
              0.4f, 0.0f, look.seed + 82);
    if (full) {
        inkFill(c, trough, look.accent);
        inkHatch(c, trough, 60.0f, 3.0f, Pen{colourAlpha(look.accentDark, 150), 0.8f, 0.3f, 0.2f, true, look.seed + 83});
    }
    inkStroke(c, trough, Pen{look.ink, 1.6f, 0.3f, 0.3f, false, look.seed + 84}, true);
}

// The sign of a broken combo: the bar's plate torn across, its trough empty, a red cross over the tear.
void comboBreak(Canvas& c, AtlasRect r, const HudLook& look)
{
    const float x = float(r.x), y = float(r.y);
    cairo_save(c.cr);
    // The left half tilts down and the right half up, as two pieces of a torn strip.
    for (int half = 0; half < 2; half++) {
        cairo_save(c.cr);
        const float pivotX = x + (half ? 50.0f : 20.0f), pivotY = y + 17;
        std::vector<Point> clip = half ? std::vector<Point>{{x + 37, y}, {x + 33, y + 9}, {x + 38, y + 18}, {x + 34, y + 35}, {x + 71, y + 35}, {x + 71, y}}
                                       : std::vector<Point>{{x, y}, {x + 37, y}, {x + 33, y + 9}, {x + 38, y + 18}, {x + 34, y + 35}, {x, y + 35}};
        tracePath(c.cr, clip);
        cairo_clip(c.cr);
        cairo_translate(c.cr, pivotX, pivotY);
        cairo_rotate(c.cr, half ? -0.10 : 0.10);
        cairo_translate(c.cr, -pivotX + (half ? 2 : -2), -pivotY);
        Canvas piece = makeCanvas(r.w, r.h);
        comboBar(piece, {0, 0, r.w, 34}, false, look);
        cairo_set_source_surface(c.cr, piece.surface.get(), x, y);
        cairo_paint(c.cr);
        cairo_restore(c.cr);
    }
    cairo_restore(c.cr);
    Pen cross{look.accent, 3.2f, 0.35f, 0.4f, true, look.seed + 90};
    inkLine(c, {x + 26, y + 5}, {x + 46, y + 27}, cross);
    cross.seed++;
    inkLine(c, {x + 46, y + 5}, {x + 26, y + 27}, cross);
}

// ---- digits ----

constexpr const char* SMALL_TIMES[5] = {"...", "#.#", ".#.", "#.#", "..."};

// ---- signs ----

// A paper note with words, for the signs at the checkpoint ring.
void noteSign(Canvas& c, AtlasRect r, const char* key, int language, const HudLook& look, bool crossed)
{
    plate(c, r, look, look.seed + 100 + uint32_t(r.w));
    TextStyle t;
    t.size = 24.0f;
    t.minSize = 16.0f;
    t.colour = crossed ? look.accent : look.ink;
    if (look.dark && crossed)
        t.colour = look.ink;
    t.wrap = true;
    t.face = FACE_BOOK;
    AtlasRect box = {r.x + 8, r.y + 5, r.w - 16, r.h - 10};
    if (crossed) {
        // A struck-through ring in the note's corner.
        Point ring = {float(r.x) + 10, float(r.y) + 10};
        inkStroke(c, circlePoints(ring, 5.5f), Pen{look.ink, 1.6f, 0.3f, 0.3f, false, look.seed + 110}, true);
        inkLine(c, {ring.x - 7, ring.y + 7}, {ring.x + 7, ring.y - 7}, Pen{look.accent, 2.2f, 0.3f, 0.3f, true, look.seed + 111});
        box = {r.x + 18, r.y + 5, r.w - 23, r.h - 10};
        t.colour = look.ink;
    }
    setText(c, box, text(key, language), language, t);
}

// The sign over a full meter: red flames licking above it and a red ribbon beneath with its words.
void powerFullSign(Canvas& c, AtlasRect r, int language, const HudLook& look)
{
    const float x = float(r.x), y = float(r.y);
    flames(c, x + 6, x + 146, y + 20, 15.0f, look, look.seed + 120);
    // The ribbon, with forked ends.
    const float top = y + 59, bottom = y + 79;
    std::vector<Point> ribbon = {{x + 2, top}, {x + 150, top}, {x + 143, (top + bottom) * 0.5f}, {x + 150, bottom},
                                 {x + 2, bottom}, {x + 9, (top + bottom) * 0.5f}};
    inkFill(c, ribbon, look.accent);
    inkHatch(c, ribbon, 0.0f, 4.0f, Pen{colourAlpha(look.accentDark, 90), 0.6f, 0.3f, 0.2f, true, look.seed + 121});
    inkStroke(c, ribbon, Pen{look.accentDark, 1.2f, 0.2f, 0.2f, false, look.seed + 122}, true);
    TextStyle t;
    t.face = FACE_BOOK;
    t.size = 22.0f;
    t.colour = look.onAccent;
    setTextByInk(c, {r.x + 14, int(top) + 2, r.w - 28, 17}, text("hud.power_full", language), language, t);
}

// A combo banner: a ribbon of the accent with its word in capitals.
void shoutout(Canvas& c, AtlasRect r, int index, int language, const HudLook& look)
{
    const float x = float(r.x), y = float(r.y), w = float(r.w), h = float(r.h);
    // The ribbon grows redder and its ends longer as the combo climbs.
    const float tail = 6 + index;
    std::vector<Point> ribbon = {{x + 1, y}, {x + w - 1, y}, {x + w - tail, y + h * 0.5f}, {x + w - 1, y + h},
                                 {x + 1, y + h}, {x + tail, y + h * 0.5f}};
    inkFill(c, ribbon, mixColour(look.accentDark, look.accent, 0.35f + 0.05f * float(index)));
    inkStroke(c, ribbon, Pen{look.accentDark, 1.0f, 0.2f, 0.2f, false, look.seed + 130 + uint32_t(index)}, true);
    TextStyle t;
    t.face = language == 0 ? FACE_BOOK_BOLD : FACE_BOOK;
    t.size = 26.0f;
    t.minSize = 14.0f; // a kanji's ink is as tall as its size, and the strip is 15 texels
    t.colour = look.onAccent;
    const std::string key = "hud.shout" + std::to_string(index);
    setTextByInk(c, {r.x + int(tail) + 6, r.y, r.w - 2 * int(tail) - 12, r.h}, text(key.c_str(), language), language, t);
}

// The strip after the score: a quill's flourish trailing from the last digit.
void scoreStrip(Canvas& c, AtlasRect r, const HudLook& look)
{
    const float x = float(r.x), y = float(r.y) + 5;
    inkStroke(c, bezierPoints({x + 2, y + 2}, {x + 40, y - 4}, {x + 90, y + 5}, {x + 136, y - 1}),
              Pen{look.dark ? look.ink : SEPIA, 1.8f, 0.5f, 0.3f, true, look.seed + 140});
    inkFill(c, {{x + 142, y - 4}, {x + 146, y}, {x + 142, y + 4}, {x + 138, y}}, look.accent);
}

// The plate behind the page counter: a page with its folded corner above a label for the count.
void pageNotice(Canvas& c, AtlasRect r, const HudLook& look)
{
    const float x = float(r.x), y = float(r.y);
    // The page, a little askew, its lines of writing and a red initial.
    std::vector<Point> page = {{x + 30, y + 8}, {x + 60, y + 6}, {x + 69, y + 15}, {x + 70, y + 50}, {x + 31, y + 52}};
    fillPaper(c, page, look.dark ? 0xe9e0c8ffu : PAPER_LIGHT, 0.6f, 0.2f, look.seed + 150);
    inkStroke(c, page, Pen{INK, 1.6f, 0.3f, 0.3f, false, look.seed + 151}, true);
    inkStroke(c, {{x + 60, y + 6}, {x + 60, y + 15}, {x + 69, y + 15}}, Pen{INK, 1.2f, 0.2f, 0.2f, false, look.seed + 152});
    for (int l = 0; l < 5; l++)
        inkLine(c, {x + 36 + (l == 0 ? 8 : 0), y + 20 + 6.0f * l}, {x + 64 - (l == 4 ? 10 : 0), y + 19.5f + 6.0f * l},
                Pen{SEPIA, 1.0f, 0.4f, 0.3f, true, look.seed + 153 + uint32_t(l)});
    inkFill(c, rectPoints({int(x) + 35, int(y) + 17, 6, 6}), INK_RED);
    // The label the game prints the count on.
    plate(c, {r.x + 8, r.y + 53, 80, 31}, look, look.seed + 160, true, 5.0f);
}

// The badge corner: a bookplate in the screen's corner with a frame round the place of the badge's icon.
void frameCorner(Canvas& c, AtlasRect r, const HudLook& look)
{
    const float x = float(r.x), y = float(r.y);
    // The plate runs off the screen's right and bottom edges.
    std::vector<Point> shape = {{x + 44, y + 30}, {x + 178, y + 22}, {x + 178, y + 159}, {x + 36, y + 159}};
    fillPaper(c, shape, look.paper, look.dark ? 0.35f : 0.7f, 0.0f, look.seed + 170);
    inkStroke(c, {{x + 36, y + 159}, {x + 44, y + 30}, {x + 178, y + 22}}, Pen{look.ink, 2.4f, 0.3f, 0.5f, false, look.seed + 171});
    inkStroke(c, {{x + 44, y + 159}, {x + 50, y + 36}, {x + 178, y + 29}}, Pen{look.hatch, 1.0f, 0.2f, 0.4f, false, look.seed + 172});
    // The window: a double frame with the red corner lozenges.
    const AtlasRect w = {r.x + 58, r.y + 41, 104, 104};
    inkStroke(c, rectPoints(w), Pen{look.ink, 2.2f, 0.3f, 0.3f, false, look.seed + 173}, true);
    inkStroke(c, rectPoints({w.x - 5, w.y - 5, w.w + 10, w.h + 10}), Pen{look.hatch, 1.0f, 0.2f, 0.3f, false, look.seed + 174}, true);
    for (Point p : {at(w.x - 5, w.y - 5), at(w.x + w.w + 5, w.y - 5), at(w.x + w.w + 5, w.y + w.h + 5), at(w.x - 5, w.y + w.h + 5)})
        inkFill(c, {{p.x, p.y - 5}, {p.x + 5, p.y}, {p.x, p.y + 5}, {p.x - 5, p.y}}, look.accent);
    // A sprig of leaves up the plate's left, in the hatch ink.
    for (int k = 0; k < 5; k++) {
        Point p = {x + 50, y + 50 + 18.0f * k};
        inkFill(c, limbPoints(p, {p.x - 2, p.y - 5}, {p.x + 1, p.y - 9}, {p.x + 4, p.y - 12}, 3.0f, 0.5f), look.hatch);
    }
    inkLine(c, {x + 50, y + 40}, {x + 50, y + 140}, Pen{look.hatch, 1.0f, 0.3f, 0.4f, true, look.seed + 175});
}

// The replay caption: a paper banner along the bottom, its title above the line the game prints the details on.
void replayPlate(Canvas& c, AtlasRect r, int language, const HudLook& look)
{
    const float x = float(r.x), y = float(r.y), w = float(r.w);
    std::vector<Point> banner = {{x + 14, y + 2}, {x + w - 14, y + 2}, {x + w - 2, y + 73}, {x + 2, y + 73}};
    fillPaper(c, banner, PAPER_LIGHT, 0.6f, 0.3f, look.seed + 180);
    inkStroke(c, {{x + 2, y + 73}, {x + 14, y + 2}, {x + w - 14, y + 2}, {x + w - 2, y + 73}},
              Pen{INK, 2.2f, 0.3f, 0.5f, false, look.seed + 181});
    inkStroke(c, {{x + 12, y + 73}, {x + 21, y + 8}, {x + w - 21, y + 8}, {x + w - 12, y + 73}},
              Pen{SEPIA, 0.9f, 0.2f, 0.4f, false, look.seed + 182});
    inkRule(c, x + w * 0.5f, y + 40, 300, SEPIA, look.seed + 183);
    TextStyle t;
    t.face = FACE_BOOK_ITALIC;
    t.size = 26.0f;
    t.minSize = 18.0f;
    t.colour = INK;
    t.align = ALIGN_RIGHT;
    setTextByInk(c, {r.x + 100, r.y + 10, 336, 22}, text("hud.replay", language), language, t);
}

// The replay's speed: paused, playing, fast.
void replaySign(Canvas& c, AtlasRect r, int speed)
{
    const float x = float(r.x), y = float(r.y);
    if (speed == 0) {
        inkFill(c, rectPoints({r.x + 9, r.y + 4, 5, 16}), INK);
        inkFill(c, rectPoints({r.x + 18, r.y + 4, 5, 16}), INK);
    } else if (speed == 1) {
        inkFill(c, {{x + 10, y + 3}, {x + 25, y + 12}, {x + 10, y + 21}}, INK);
    } else {
        inkFill(c, {{x + 3, y + 4}, {x + 16, y + 12}, {x + 3, y + 20}}, INK);
        inkFill(c, {{x + 16, y + 4}, {x + 29, y + 12}, {x + 16, y + 20}}, INK_RED);
    }
}

// A confirm glyph: a pad's button with its label and, small at its corner, where that button sits among the four;
// or the keyboard's key.
void confirmGlyph(Canvas& c, AtlasRect r, int kind, int language)
{
    const Point centre = {r.x + 33.0f, r.y + 34.0f};
    if (kind == 4) { // the keyboard's Enter key
        std::vector<Point> key = plateShape(float(r.x) + 4, float(r.y) + 12, 58, 44, 7.0f, 190);
        inkFill(c, movedPoints(key, 2, 3), colourAlpha(INK, 120));
        fillPaper(c, key, PAPER_LIGHT, 0.5f, 0.3f, 191);
        inkStroke(c, key, Pen{INK, 2.4f, 0.3f, 0.3f, false, 192}, true);
        inkStroke(c, plateShape(float(r.x) + 9, float(r.y) + 16, 48, 33, 5.0f, 193), Pen{SEPIA, 1.0f, 0.2f, 0.3f, false, 194}, true);
        TextStyle t;
        t.size = 20.0f;
        t.colour = INK;
        setTextByInk(c, {r.x + 12, r.y + 19, 42, 19}, text("hud.enter", language), language, t);
        // The return arrow.
        inkStroke(c, {{centre.x + 12, centre.y + 6}, {centre.x + 12, centre.y + 13}, {centre.x - 8, centre.y + 13}},
                  Pen{INK_RED, 2.0f, 0.2f, 0.2f, false, 195});
        inkFill(c, {{centre.x - 12, centre.y + 13}, {centre.x - 6, centre.y + 9}, {centre.x - 6, centre.y + 17}}, INK_RED);
        return;
    }
    const float radius = 24.0f;
    inkFill(c, circlePoints({centre.x + 2, centre.y + 3}, radius), colourAlpha(INK, 110));
    fillPaper(c, circlePoints(centre, radius), PAPER_LIGHT, 0.5f, 0.3f, 200 + uint32_t(kind));
    inkStroke(c, circlePoints(centre, radius), Pen{INK, 2.6f, 0.3f, 0.3f, false, 201}, true);
    inkStroke(c, circlePoints(centre, radius - 4), Pen{SEPIA, 1.0f, 0.2f, 0.2f, false, 202}, true);
    if (kind == 2) { // a cross
        inkLine(c, {centre.x - 10, centre.y - 10}, {centre.x + 10, centre.y + 10}, Pen{INK, 4.0f, 0.2f, 0.2f, false, 203});
        inkLine(c, {centre.x + 10, centre.y - 10}, {centre.x - 10, centre.y + 10}, Pen{INK, 4.0f, 0.2f, 0.2f, false, 204});
    } else if (kind == 3) { // a circle
        inkStroke(c, circlePoints(centre, 11.0f), Pen{INK, 4.0f, 0.2f, 0.2f, false, 205}, true);
    } else {
        TextStyle t;
        t.face = FACE_FIGURES;
        t.size = 32.0f;
        t.colour = INK;
        setTextByInk(c, {int(centre.x) - 14, int(centre.y) - 14, 28, 28}, "A", 0, t);
    }
    // Where the button lies: bottom of the four for the usual pads and the cross, right for the Nintendo-style A,
    // right for the circle that confirms in the swapped region.
    const int place = kind == 1 || kind == 3 ? 1 : 2; // 0 top, 1 right, 2 bottom, 3 left
    const Point d = {r.x + 58.0f, r.y + 9.0f};
    const Point spots[4] = {{d.x, d.y - 5}, {d.x + 5, d.y}, {d.x, d.y + 5}, {d.x - 5, d.y}};
    for (int k = 0; k < 4; k++)
        inkFill(c, circlePoints(spots[k], k == place ? 2.6f : 1.6f), k == place ? INK_RED : INK);
}

// ---- the frame over the level ----

void frameCartouche(Canvas& c, AtlasRect r, const HudLook& look, bool dark, uint32_t seed)
{
    HudLook l = look;
    if (!dark && look.dark) { // a light label pasted on a dark set, for what the game prints dark
        l.paper = 0xe9e0c8ffu;
        l.ink = 0x1b1e2bffu;
        l.hatch = 0x6b6658ffu;
        l.dark = false;
    }
    std::vector<Point> shape = plateShape(float(r.x), float(r.y), float(r.w), float(r.h), 9.0f, seed);
    inkFill(c, movedPoints(shape, 3, 3), colourAlpha(l.dark ? 0x000000ffu : PAPER_SHADOW, 110));
    fillPaper(c, shape, l.paper, l.dark ? 0.35f : 0.6f, l.dark ? 0.0f : 0.4f, seed + 1);
    inkStroke(c, shape, Pen{l.ink, 2.0f, 0.3f, l.wobble * 0.5f, false, seed + 2}, true);
    inkStroke(c, plateShape(float(r.x) + 4, float(r.y) + 4, float(r.w) - 8, float(r.h) - 8, 6.0f, seed + 3),
              Pen{colourAlpha(l.hatch, 190), 0.8f, 0.2f, l.wobble * 0.4f, false, seed + 4}, true);
}

} // namespace

Picture hudFramePicture(int set)
{
    const HudLook look = hudLook(set);
    Canvas c = makeCanvas(1280, 720);
    // The page's border: a double rule round the whole screen.
    const uint32_t rule = set == 12 ? 0x1b1e2bffu : set == 13 ? 0x1f2647ffu : set == 14 ? 0x6a6a70ffu : SEPIA;
    inkStroke(c, rectPoints({6, 6, 1268, 708}), Pen{colourAlpha(rule, 200), set == 14 ? 1.2f : 2.0f, 0.3f, look.wobble, false, look.seed + 1}, true);
    inkStroke(c, rectPoints({11, 11, 1258, 698}), Pen{colourAlpha(rule, 140), 0.9f, 0.2f, look.wobble, false, look.seed + 2}, true);
    // The corners of the page darkened a little, as an old page's are.
    for (int k = 0; k < 4; k++) {
        const float cx = k % 2 ? 1280.0f : 0.0f, cy = k / 2 ? 720.0f : 0.0f;
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 150);
        const uint32_t shade = look.dark ? 0x000000ffu : 0x5a3a1cffu;
        cairo_pattern_add_color_stop_rgba(g, 0, ((shade >> 24) & 255) / 255.0, ((shade >> 16) & 255) / 255.0, ((shade >> 8) & 255) / 255.0, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 1, ((shade >> 24) & 255) / 255.0, ((shade >> 16) & 255) / 255.0, ((shade >> 8) & 255) / 255.0, 0.0);
        cairo_set_source(c.cr, g);
        cairo_rectangle(c.cr, cx ? 1130 : 0, cy ? 570 : 0, 150, 150);
        cairo_fill(c.cr);
        cairo_pattern_destroy(g);
    }
    // The set's own marks, drawn before the plates so that they hang behind them.
    if (set == 13) { // a garland of paper lanterns on a sagging string across the top
        std::vector<Point> string = bezierPoints({14, 8}, {400, 40}, {880, 40}, {1266, 8});
        inkStroke(c, string, Pen{0x2a2a38ffu, 1.2f, 0.2f, 0.3f, false, look.seed + 3});
        InkRandom rnd = inkRandom(look.seed + 4);
        for (int k = 1; k < 20; k++) {
            const Point p = string[size_t(k * string.size() / 20)];
            if ((p.x > 14 && p.x < 560) || (p.x > 630 && p.x < 950) || p.x > 980)
                continue;
            const uint32_t colour = k % 2 ? look.accent : 0xf2b94bffu;
            inkFill(c, circlePoints({p.x, p.y + 14}, 15), colourAlpha(0xf2b94bffu, 60));
            inkFill(c, ellipsePoints({p.x, p.y + 14}, 7, 9), colour);
            inkStroke(c, ellipsePoints({p.x, p.y + 14}, 7, 9), Pen{0x2a2a38ffu, 1.0f, 0.2f, 0.2f, false, look.seed + 5 + uint32_t(k)}, true);
            inkLine(c, {p.x - 3, p.y + 4}, {p.x + 3, p.y + 4}, Pen{0x2a2a38ffu, 2.0f, 0.1f, 0.1f, false, look.seed + 30 + uint32_t(k)});
            (void)randomUnit(rnd);
        }
    }
    // The plates: the meter's, the score's, the clocks' with the health; light under what the game prints dark.
    frameCartouche(c, {18, 4, 528, 60}, look, look.dark, look.seed + 10);
    frameCartouche(c, {646, 12, 292, 46}, look, look.dark, look.seed + 20);
    frameCartouche(c, {988, 2, 280, 56}, look, false, look.seed + 30);
    if (set == 12) { // ink running down from the plates' lower edges
        InkRandom rnd = inkRandom(look.seed + 40);
        for (float x : {60.0f, 210.0f, 330.0f, 470.0f, 700.0f, 880.0f, 1040.0f, 1200.0f}) {
            const float top = x < 560 ? 62.0f : x < 950 ? 56.0f : 56.0f, len = randomRange(rnd, 14.0f, 46.0f);
            inkFill(c, limbPoints({x, top - 4}, {x + 1, top + len * 0.3f}, {x - 1, top + len * 0.7f}, {x, top + len}, 5.0f, 2.5f), 0x14161fffu);
            inkFill(c, circlePoints({x, top + len + 3}, 3.6f), 0x14161fffu);
        }
    }
    if (set == 14) { // pencil notes in the margins: a cross, an arrow and a little star, as a reader leaves them
        const Pen pencil{0x6a6a70ffu, 1.1f, 0.3f, 1.0f, true, look.seed + 50};
        inkLine(c, {24, 690}, {40, 706}, pencil);
        inkLine(c, {40, 690}, {24, 706}, pencil);
        inkStroke(c, bezierPoints({1240, 120}, {1250, 150}, {1248, 190}, {1236, 220}), pencil);
        inkStroke(c, {{1230, 210}, {1236, 221}, {1244, 212}}, pencil);
        for (int k = 0; k < 5; k++) {
            float a = TAU * float(k) / 5.0f - TAU / 4, b = a + TAU * 2.0f / 5.0f;
            inkLine(c, {30 + 9 * std::cos(a), 100 + 9 * std::sin(a)}, {30 + 9 * std::cos(b), 100 + 9 * std::sin(b)}, pencil);
        }
    }
    return canvasPicture(c);
}

Picture hudDetailsPicture(int set, int language)
{
    const HudLook look = hudLook(set);
    Canvas c = makeCanvas(639, 564);
    meter(c, HUD_DETAILS_RECTS[0], 0, look);
    meter(c, HUD_DETAILS_RECTS[1], 1, look);
    meter(c, HUD_DETAILS_RECTS[2], 2, look);
    meterPulse(c, HUD_DETAILS_RECTS[3], look);
    powerIcon(c, HUD_DETAILS_RECTS[4], false, look);
    { // the full icon: the drop ablaze
        const AtlasRect r = HUD_DETAILS_RECTS[5];
        cairo_save(c.cr);
        cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
        cairo_clip(c.cr);
        flames(c, float(r.x) + 6, float(r.x) + 32, float(r.y) + 16, 12.0f, look, look.seed + 65);
        cairo_restore(c.cr);
        powerIcon(c, r, true, look);
    }
    healthPip(c, HUD_DETAILS_RECTS[6], false, look);
    healthPip(c, HUD_DETAILS_RECTS[7], true, look);
    comboBar(c, HUD_COMBO_BAR_FULL, true, look);
    comboBar(c, HUD_DETAILS_RECTS[9], false, look);
    comboBreak(c, HUD_DETAILS_RECTS[10], look);
    noteSign(c, HUD_DETAILS_RECTS[11], "hud.checkpoint_blocked", language, look, true);
    noteSign(c, HUD_DETAILS_RECTS[12], "hud.checkpoint_made", language, look, false);
    powerFullSign(c, HUD_DETAILS_RECTS[13], language, look);
    scoreStrip(c, HUD_DETAILS_RECTS[14], look);
    for (int k = 0; k < 5; k++)
        confirmGlyph(c, HUD_DETAILS_RECTS[15 + k], k == 0 ? 0 : k == 1 ? 1 : k == 2 ? 2 : k == 3 ? 3 : 4, language);

    // The power mote: a bead of the accent with a soft glow, drawn centred where the mote flies.
    const AtlasRect m = HUD_POWER_MOTE;
    const Point mc = {m.x + m.w * 0.5f, m.y + m.h * 0.5f};
    for (int k = 0; k < 6; k++)
        inkFill(c, circlePoints(mc, 22.0f - 3.0f * k), colourAlpha(look.accent, uint8_t(18 + 10 * k)));
    inkFill(c, blobPoints(mc, 7.0f, 0.15f, look.seed + 191), look.accent);
    inkFill(c, circlePoints({mc.x - 2, mc.y - 2}, 2.2f), colourAlpha(0xffffffffu, 170));

    // Digits: white, so that the game's tint gives them their colour; the small ones in a grey that prints as ink.
    const uint8_t grey = uint8_t(std::lround(255 * look.digitGrey));
    const uint32_t small = uint32_t(grey) << 24 | uint32_t(grey) << 16 | uint32_t(grey) << 8 | 0xffu;
    for (int d = 0; d < 10; d++) {
        const AtlasRect r = hudSmallDigit(d);
        pixelGlyph(c, r.x, r.y, PIXEL_DIGITS[d], small);
        const char s[2] = {char('0' + d), 0};
        whiteFigures(c, hudLargeDigit(d), s, FACE_BOOK, 0.6f);
        whiteFigures(c, hudFineDigit(d), s, FACE_BOOK, 0.9f, small);
    }
    pixelGlyph(c, HUD_SMALL_TIMES.x, HUD_SMALL_TIMES.y, SMALL_TIMES, small);
    whiteFigures(c, HUD_FINE_TIMES, "\u00d7", FACE_BOOK, 0.9f, small);
    whiteFigures(c, HUD_LARGE_SLASH, "/", FACE_BOOK, 0.6f);

    for (int i = 0; i < HUD_SHOUTOUTS; i++)
        shoutout(c, hudShoutout(i), i, language, look);
    pageNotice(c, HUD_PAGE_NOTICE, look);
    frameCorner(c, HUD_FRAME_CORNER, look);
    replayPlate(c, HUD_VIEWING_REPLAY, language, look);
    for (int k = 0; k < 3; k++)
        replaySign(c, HUD_VIEWING_REPLAY_SIGN[k], k);

    // The sets' own touches on their plates.
    if (set == 15)
        for (AtlasRect r : {HUD_DETAILS_RECTS[11], HUD_DETAILS_RECTS[12], AtlasRect{HUD_PAGE_NOTICE.x + 8, HUD_PAGE_NOTICE.y + 53, 80, 31}})
            stitches(c, rectPoints({r.x + 3, r.y + 3, r.w - 6, r.h - 6}), look.accent, 5.0f, look.seed + 300 + uint32_t(r.x));
    if (set == 16)
        for (AtlasRect r : {HUD_DETAILS_RECTS[11], HUD_DETAILS_RECTS[12], HUD_FRAME_CORNER})
            scorch(c, r, 9.0f, look.seed + 310 + uint32_t(r.x));
    return canvasPicture(c);
}
