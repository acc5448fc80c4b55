// The level's things in ink: the saw spinning (bloody after a cut), the spear and its point, the platform (a
// closed book), the page, the blood bubble, the checkpoint's bookmark, the level end (a lit doorway, an open book,
// the beating heart), the breakable door, the floor lever and wall button with their red knobs, and the blade doors.
#include "content/spriteart.h"

#include "world/agent.h"

#include <algorithm>
#include <cmath>

namespace {

enum : uint8_t {
    O_BACK = 1, // what lies behind the thing (a shadow, a wall plate)
    O_BODY,
    O_DETAIL,
    O_METAL,
    O_LIGHT,
    O_RED,
    O_SPECK, // loose bits: splinters, drops, dust
    O_GLOW,  // light that is not outlined
};

constexpr uint64_t OUTLINED = (uint64_t(1) << O_BACK) | (uint64_t(1) << O_BODY) | (uint64_t(1) << O_METAL) |
    (uint64_t(1) << O_RED);

Point polar(Point c, float r, float degrees)
{
    const float a = degrees * RIG_PI / 180.0f;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// A small deterministic scatter: 0..1 from a few integers.
float scatter(int a, int b, int c = 0)
{
    uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u ^ uint32_t(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffu) / 65535.0f;
}

// The frame that an action a kind never plays shows: its resting picture.
SpriteFrame restingFrame(const SpriteFrame& f, int action)
{
    SpriteFrame r = f;
    r.action = action;
    r.frame = 0;
    r.count = 1;
    return r;
}

void finish(Sketch& s, uint64_t tags = OUTLINED) { sketchOutline(s, tags, SPRITE_INK); }

// A rectangle in rig units, from (x0, y0) to (x1, y1).
void sketchBox(Sketch& s, float x0, float y0, float x1, float y1, uint32_t colour, uint8_t tag,
               uint8_t clip = TAG_ANY)
{
    sketchPolygon(s, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, colour, tag, clip);
}

// ================================================================================================ the saw

// A circular saw of twenty hooked teeth turning a quarter tooth a frame (so the four frames of its spin run on
// into each other), four bright streaks on its face and a bolted hub. After a cut its teeth and face are red,
// drops flung off its rim; the blood darkens as the bloody spin plays out.
void drawSaw(Sketch& s, int frame, int bloody)
{
    const Point c = {0.5f, 0.0f};
    const float turn = 22.5f * float(frame % 4);
    std::vector<Point> rim;
    for (int i = 0; i < 20; i++) {
        const float a = turn + 18.0f * float(i);
        rim.push_back(polar(c, 9.6f, a));
        rim.push_back(polar(c, 11.7f, a + 4.0f));
        rim.push_back(polar(c, 10.6f, a + 10.0f));
    }
    sketchPolygon(s, rim, SPRITE_IRON, O_METAL);
    sketchDisc(s, c, 9.7f, SPRITE_STEEL, O_BODY);
    sketchDisc(s, c, 7.6f, SPRITE_INK_SOFT, O_DETAIL, O_BODY);
    sketchDisc(s, c, 6.8f, SPRITE_STEEL, O_BODY, O_DETAIL);
    for (int k = 0; k < 4; k++) {
        std::vector<Point> arc;
        for (int i = 0; i <= 5; i++)
            arc.push_back(polar(c, 5.0f, turn + 90.0f * float(k) + 8.0f * float(i)));
        sketchChain(s, arc, 0.55f, 0.3f, SPRITE_IRON, O_LIGHT, O_BODY);
    }
    sketchDisc(s, c, 2.8f, SPRITE_INK, O_DETAIL);
    sketchDisc(s, c, 1.6f, SPRITE_SEPIA_MID, O_DETAIL);
    for (int k = 0; k < 3; k++)
        sketchDisc(s, polar(c, 2.0f, turn + 120.0f * float(k) + 30.0f), 0.45f, SPRITE_IRON, O_LIGHT, O_DETAIL);
    if (bloody) {
        const int age = frame; // 0..15: fresh at the cut, dark by the end of the bloody spin
        const uint32_t blood = age < 9 ? SPRITE_BLOOD : SPRITE_BLOOD_DARK;
        // The teeth that went through, red, and the smear they dragged round the face.
        for (int i = 0; i < 20; i += 2)
            if (scatter(i, 7) < 0.75f) {
                const float a = turn + 18.0f * float(i);
                sketchCapsule(s, polar(c, 9.8f, a), polar(c, 11.2f, a + 5.0f), 0.8f, 0.5f, blood, O_RED,
                              O_METAL);
            }
        std::vector<Point> smear;
        for (int i = 0; i <= 8; i++)
            smear.push_back(polar(c, 8.4f, turn + 150.0f + 14.0f * float(i)));
        sketchChain(s, smear, 0.9f, 0.4f, blood, O_RED, O_BODY);
        // Drops flung off the rim along its turn, fewer as it slows.
        const int drops = std::max(0, 4 - age / 4);
        for (int d = 0; d < drops; d++) {
            const float a = turn + 70.0f * float(d) + 40.0f * scatter(age, d);
            const Point p = polar(c, 10.9f + 0.4f * float(d % 2), a + 12.0f);
            sketchDisc(s, p, 0.6f, SPRITE_BLOOD, O_SPECK);
        }
    }
    finish(s, (uint64_t(1) << O_METAL) | (uint64_t(1) << O_BODY) | (uint64_t(1) << O_RED));
}

// ================================================================================================ the spear

// A spear planted point up: an ash shaft bound with cord under a leaf of iron. Its back half is the whole spear,
// behind the body it holds; its front half is the shaft above the hips and the point, drawn over that body, so
// the spear is seen to go through it.
void drawSpear(Sketch& s, bool front)
{
    const float axis = 0.5f;
    const float from = front ? 9.0f : 0.0f;
    sketchBox(s, axis - 1.0f, from, axis + 1.0f, 17.0f, SPRITE_INK, O_BODY);
    if (!front) // driven into the ground: a foot of earth round it
        sketchPolygon(s, {{axis - 2.1f, 0.0f}, {axis - 1.0f, 1.6f}, {axis + 1.0f, 1.6f}, {axis + 2.1f, 0.0f}},
                      SPRITE_SEPIA_DARK, O_BACK);
    // The cord binding the head on, and the leaf of iron: widest above its socket, to a point at the top.
    sketchBox(s, axis - 1.0f, 15.4f, axis + 1.0f, 17.0f, SPRITE_SEPIA_MID, O_DETAIL);
    sketchPolygon(s,
                  {{axis - 1.0f, 16.8f}, {axis - 2.1f, 19.0f}, {axis - 0.6f, 24.1f}, {axis + 0.6f, 24.1f},
                   {axis + 2.1f, 19.0f}, {axis + 1.0f, 16.8f}},
                  SPRITE_STEEL, O_METAL);
    // Its lit edge and the ridge down its middle.
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            const Point p = sketchTexelCentre(s, x, y);
            if (sketchTagAt(s, x, y) == O_METAL && p.x > axis && (p.x > axis + 1.0f || p.y > 21.0f))
                sketchPut(s, x, y, SPRITE_IRON, O_METAL);
        }
}

// ================================================================================================ the platform

// A closed book lying flat, carried along its path: its dark cover above and below, the cream edges of its pages
// between, a rounded spine at one end and a red bookmark hanging out of it.
void drawPlatform(Sketch& s)
{
    const float x0 = -11.5f, x1 = 12.5f; // the picture's width, texel edges
    sketchBox(s, x0, -4.0f, x1, 1.0f, SPRITE_SEPIA_DARK, O_BODY);
    sketchBox(s, x0, -3.0f, x1 - 2.0f, 0.0f, SPRITE_PAGE, O_LIGHT, O_BODY);
    // The spine, rounded, with its raised bands.
    sketchEllipse(s, {x1 - 1.4f, -1.5f}, 1.4f, 2.6f, 0.0f, SPRITE_SEPIA_DARK, O_BODY);
    sketchBox(s, x1 - 1.0f, -4.0f, x1, 1.0f, SPRITE_SEPIA_MID, O_DETAIL, O_BODY);
    // The bookmark, hanging out over the page edges.
    sketchPolygon(s, {{-4.0f, -0.6f}, {-2.6f, -0.6f}, {-2.6f, -6.0f}, {-3.3f, -5.2f}, {-4.0f, -6.0f}}, SPRITE_BLOOD,
                  O_RED);
    finish(s, (uint64_t(1) << O_BODY) | (uint64_t(1) << O_RED));
    // The page edges, in fine lines.
    for (int x = 0; x < s.w; x++)
        for (int y = 0; y < s.h; y++) {
            const Point p = sketchTexelCentre(s, x, y);
            if (sketchTagAt(s, x, y) == O_LIGHT && int(std::floor(p.y)) == -2 && int(std::floor(p.x)) % 4 != 0)
                sketchPut(s, x, y, SPRITE_BONE, O_LIGHT);
        }
}

// ================================================================================================ the page

// A page torn from a book, floating: cream paper with lines of text and a red initial, its torn corner curling
// as it turns in the air.
void drawPage(Sketch& s, const SpriteFrame& f)
{
    const int k = f.frame % 4;
    const float bob[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float y0 = 2.0f + bob[k], x0 = -2.5f, x1 = 3.5f;
    // The page, its lower back corner torn away; the corner lifts and falls as it drifts.
    sketchPolygon(s, {{x1, y0 + 7.0f}, {x0, y0 + 7.0f}, {x0, y0 + 2.0f}, {x0 + 1.0f, y0 + 1.2f},
                      {x0 + 1.8f, y0 + 0.2f}, {x1, y0}},
                  SPRITE_PAGE, O_BODY);
    if (k == 1 || k == 2)
        sketchPolygon(s, {{x0, y0 + 2.6f}, {x0 + 2.2f, y0 + 2.4f}, {x0 + 1.2f, y0 + 1.0f}}, SPRITE_SEPIA_LIGHT,
                      O_BODY);
    finish(s, uint64_t(1) << O_BODY);
    // The red initial and three lines of text.
    sketchBox(s, x1 - 2.0f, y0 + 4.0f, x1 - 0.9f, y0 + 6.0f, SPRITE_BLOOD, O_RED, O_BODY);
    for (int line = 0; line < 3; line++) {
        const float v = y0 + 5.5f - 2.0f * float(line);
        sketchCapsule(s, {line == 0 ? x1 - 2.6f : x1 - 1.4f, v}, {x0 + (line == 2 ? 2.2f : 1.4f), v}, 0.3f, 0.3f,
                      SPRITE_SEPIA_MID, O_DETAIL, O_BODY);
    }
}

// ================================================================================================ the bubble

// A bubble of blood hanging in the air, wobbling: red with a dark underside and a bright glint.
void drawBubble(Sketch& s, int frame)
{
    const int k = frame % 4;
    const float rx[4] = {2.9f, 3.1f, 2.9f, 2.7f}, ry[4] = {2.9f, 2.7f, 2.9f, 3.1f};
    const Point c = sketchSnap(s, {0.5f, 4.0f});
    const Point centre = {c.x + 0.5f, c.y};
    sketchEllipse(s, centre, rx[k], ry[k], 0.0f, SPRITE_BLOOD, O_RED);
    sketchEllipse(s, {centre.x - 0.6f, centre.y - 1.0f}, rx[k] - 0.6f, ry[k] - 1.2f, 0.0f, SPRITE_BLOOD_DARK,
                  O_DETAIL, O_RED);
    sketchEllipse(s, {centre.x, centre.y + 0.6f}, rx[k] - 0.9f, ry[k] - 1.2f, 0.0f, SPRITE_BLOOD, O_RED,
                  O_DETAIL);
    finish(s, uint64_t(1) << O_RED);
    sketchDisc(s, {centre.x + 1.0f, centre.y + 1.1f}, 0.6f, SPRITE_GLINT, O_LIGHT);
    // A drop gathering under it, falling back in.
    if (k == 1 || k == 2)
        sketchPut(s, int(std::floor(s.originU - centre.x)), int(std::floor(s.floorV - (centre.y - ry[k] - 0.7f))),
                  SPRITE_BLOOD, O_SPECK);
}

// ================================================================================================ the marker

// The checkpoint's mark: a red silk bookmark tied to an iron pin driven into the ground, its two tails lifting in
// the wind. It is never mirrored, so its wind always blows one way. It drops in when a checkpoint is made and
// its tails unfurl.
void drawMarker(Sketch& s, const SpriteFrame& f)
{
    const bool appear = f.action == AN_APPEAR;
    const int k = appear ? std::min(f.frame, 5) : f.frame % 4;
    const float drop = appear ? std::max(0.0f, 4.0f - 2.0f * float(k)) : 0.0f;
    const float unfurl = appear ? std::clamp(float(k - 1) / 4.0f, 0.0f, 1.0f) : 1.0f;
    const Point top = {1.0f, 7.2f + drop};
    sketchCapsule(s, {1.0f, std::max(0.0f, drop)}, top, 0.45f, 0.45f, SPRITE_STEEL, O_METAL);
    sketchDisc(s, {top.x, top.y - 0.2f}, 0.7f, SPRITE_IRON, O_METAL);
    // The knot, then two tails blowing back (toward fx -) and down.
    const float wave = appear ? 0.0f : 0.6f * std::sin(2.0f * RIG_PI * framePhase(f));
    for (int tail = 0; tail < 2; tail++) {
        std::vector<Point> pts = {{top.x - 0.3f, top.y - 1.0f}};
        const int links = 1 + int(std::round(4.0f * unfurl));
        for (int i = 1; i <= links; i++) {
            const float t = float(i) / 5.0f;
            const float lift = tail ? -1.4f : -0.4f;
            pts.push_back({top.x - 0.3f - 1.4f * float(i), top.y - 1.0f + lift * t * 3.0f +
                                                               wave * std::sin(RIG_PI * (t + 0.5f * float(tail)))});
        }
        sketchChain(s, pts, 0.75f, 0.55f, tail ? SPRITE_BLOOD_DARK : SPRITE_BLOOD, O_RED);
    }
    sketchDisc(s, {top.x - 0.3f, top.y - 1.0f}, 0.8f, SPRITE_BLOOD, O_RED);
    if (!appear || k >= 2)
        sketchPolygon(s, {{-0.4f, 0.0f}, {0.2f, 0.8f}, {1.8f, 0.8f}, {2.4f, 0.0f}}, SPRITE_SEPIA_DARK, O_BACK);
    finish(s, (uint64_t(1) << O_METAL) | (uint64_t(1) << O_BACK));
}

// ================================================================================================ the level end

// A lit doorway standing on its own: an arch of dark stones on its step, its door swung open on warm light that
// breathes, a red keystone over it.
void drawDoorway(Sketch& s, int frame)
{
    const float cx = 0.5f;
    auto archPoints = [&](float r, float bottom) {
        std::vector<Point> pts = {{cx - r, bottom}, {cx - r, 14.6f}};
        for (int i = 0; i <= 12; i++)
            pts.push_back(polar({cx, 14.6f}, r, 180.0f - 15.0f * float(i)));
        pts.push_back({cx + r, bottom});
        return pts;
    };
    sketchPolygon(s, archPoints(7.6f, 1.0f), SPRITE_INK, O_BODY);
    sketchPolygon(s, archPoints(4.9f, 1.0f), SPRITE_LAMP, O_LIGHT, O_BODY);
    // The step it stands on.
    sketchBox(s, cx - 8.0f, 0.0f, cx + 8.0f, 1.2f, SPRITE_SEPIA_DARK, O_BACK);
    // Stones of the arch in sepia, the joints left in ink.
    for (int i = 0; i < 7; i++) {
        const float a = 180.0f - 30.0f * float(i) - 15.0f;
        sketchCapsule(s, polar({cx, 14.6f}, 5.9f, a), polar({cx, 14.6f}, 6.8f, a), 0.55f, 0.55f, SPRITE_SEPIA_DARK,
                      O_DETAIL, O_BODY);
    }
    for (float y : {3.0f, 7.0f, 11.0f})
        for (float x : {cx - 6.3f, cx + 6.3f})
            sketchBox(s, x - 0.9f, y - 0.8f, x + 0.9f, y + 1.2f, SPRITE_SEPIA_DARK, O_DETAIL, O_BODY);
    sketchBox(s, cx - 1.0f, 19.6f, cx + 2.0f, 22.4f, SPRITE_BLOOD, O_RED, O_BODY);
    // The light within: brightest low in the doorway, breathing from frame to frame, rays across it.
    const float breathe = 0.7f * std::sin(2.0f * RIG_PI * float(frame % 4) / 4.0f);
    sketchEllipse(s, {cx + 0.5f, 4.0f}, 2.6f + breathe, 6.4f + breathe, 0.0f, SPRITE_GLINT, O_GLOW, O_LIGHT);
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            const Point p = sketchTexelCentre(s, x, y);
            if (sketchTagAt(s, x, y) == O_LIGHT && (int(std::floor(p.x * 0.7f + p.y * 0.45f)) + frame) % 4 == 0)
                sketchPut(s, x, y, SPRITE_BONE, O_LIGHT);
        }
    // The door swung in against the far jamb, seen edge on.
    sketchBox(s, cx - 4.9f, 1.0f, cx - 3.4f, 16.4f, SPRITE_SEPIA_MID, O_METAL);
    finish(s);
}

// An open book standing on a reading stand, its light on the pages; a page lifts and turns over the loop.
void drawOpenBook(Sketch& s, int frame)
{
    const float cx = 0.5f;
    // The stand: a post and feet.
    sketchBox(s, cx - 0.9f, 0.0f, cx + 0.9f, 10.0f, SPRITE_SEPIA_DARK, O_BACK);
    sketchPolygon(s, {{cx - 4.5f, 0.0f}, {cx - 3.5f, 1.4f}, {cx + 3.5f, 1.4f}, {cx + 4.5f, 0.0f}}, SPRITE_SEPIA_DARK,
                  O_BACK);
    // The covers, tilted back on the stand, and the two leaves.
    sketchPolygon(s, {{cx - 8.0f, 9.0f}, {cx + 8.0f, 9.0f}, {cx + 7.6f, 21.4f}, {cx - 7.6f, 21.4f}},
                  SPRITE_SEPIA_DARK, O_BODY);
    sketchPolygon(s, {{cx - 6.4f, 10.8f}, {cx - 0.2f, 10.2f}, {cx - 0.2f, 21.2f}, {cx - 6.2f, 21.6f}}, SPRITE_PAGE,
                  O_LIGHT);
    sketchPolygon(s, {{cx + 0.2f, 10.2f}, {cx + 6.4f, 10.8f}, {cx + 6.2f, 21.6f}, {cx + 0.2f, 21.2f}}, SPRITE_PAGE,
                  O_LIGHT);
    // Lines of text on both leaves, a red initial on the left one.
    for (int side = 0; side < 2; side++)
        for (int line = 0; line < 4; line++) {
            const float y = 19.4f - 2.5f * float(line);
            const float a = side ? cx + 1.2f : cx - 5.8f, b = side ? cx + 5.8f : cx - 1.2f;
            sketchCapsule(s, {a + (side == 0 && line == 0 ? 2.0f : 0.0f), y}, {b - float(line % 2), y}, 0.3f, 0.3f,
                          SPRITE_SEPIA_LIGHT, O_DETAIL, O_LIGHT);
        }
    sketchBox(s, cx - 6.0f, 18.6f, cx - 4.2f, 20.6f, SPRITE_BLOOD, O_RED, O_LIGHT);
    // The turning page: from the right leaf, up over the spine, down onto the left.
    const int k = frame % 4;
    if (k > 0) {
        const float lift[4] = {0.0f, 55.0f, 90.0f, 130.0f};
        const float a = lift[k] * RIG_PI / 180.0f;
        const Point spine = {cx, 10.8f};
        const float reach = 6.4f * std::cos(a), rise = 3.0f * std::sin(a);
        sketchPolygon(s, {spine, {spine.x + reach, spine.y + rise + 0.3f}, {spine.x + reach, spine.y + rise + 10.2f},
                          {spine.x, 21.2f}},
                      SPRITE_GLINT, O_METAL);
    }
    finish(s, (uint64_t(1) << O_BACK) | (uint64_t(1) << O_BODY) | (uint64_t(1) << O_LIGHT) |
                  (uint64_t(1) << O_METAL));
    // A glow standing over the open pages.
    for (int i = 0; i < 3; i++) {
        const Point p = {cx - 3.0f + 3.0f * float(i), 22.4f + float((frame + i) % 2)};
        if (sketchInside(s, int(std::floor(s.originU - p.x)), int(std::floor(s.floorV - p.y))))
            sketchPut(s, int(std::floor(s.originU - p.x)), int(std::floor(s.floorV - p.y)), SPRITE_LAMP, O_GLOW);
    }
}

// The heart of level 11: a great heart hung in its chamber, its vessels above, beating once a loop: clenched on
// the first frame, swollen on the second, easing back on the last two.
void drawHeart(Sketch& s, int frame)
{
    const float size[4] = {0.86f, 1.06f, 1.0f, 0.95f};
    const float k = size[frame % 4];
    const Point c = {0.5f, 10.5f};
    auto at = [&](float u, float v) { return Point{c.x + u * k, c.y + v * k}; };
    // The vessels: the arch of the great artery and the veins beside it, behind the heart.
    sketchChain(s, {at(-1.0f, 4.0f), at(-1.4f, 9.0f), at(0.6f, 12.0f), at(3.6f, 11.0f), at(4.6f, 8.4f)}, 1.7f * k,
                1.2f * k, SPRITE_BLOOD_DARK, O_BACK);
    sketchChain(s, {at(2.6f, 4.0f), at(3.0f, 8.4f), at(2.4f, 12.6f)}, 1.2f * k, 0.9f * k, SPRITE_SEPIA_DARK, O_BACK);
    sketchChain(s, {at(-3.6f, 4.0f), at(-4.8f, 8.0f), at(-6.0f, 10.0f)}, 1.1f * k, 0.8f * k, SPRITE_SEPIA_DARK,
                O_BACK);
    // The heart: two swells above, to a point below, leaning.
    sketchEllipse(s, at(-1.8f, 1.2f), 4.6f * k, 5.6f * k, 20.0f, SPRITE_BLOOD, O_BODY);
    sketchEllipse(s, at(2.2f, 0.8f), 4.0f * k, 5.0f * k, -15.0f, SPRITE_BLOOD, O_BODY);
    sketchPolygon(s, {at(-6.0f, 0.0f), at(6.0f, 0.0f), at(2.4f, -6.8f), at(-0.6f, -9.4f)}, SPRITE_BLOOD, O_BODY);
    // Its shade, the groove between its chambers and a wet glint.
    sketchEllipse(s, at(-2.6f, -3.0f), 3.0f * k, 4.0f * k, 30.0f, SPRITE_BLOOD_DARK, O_DETAIL, O_BODY);
    sketchChain(s, {at(0.8f, 5.0f), at(0.2f, 0.0f), at(-0.6f, -5.0f)}, 0.45f, 0.35f, SPRITE_BLOOD_DARK, O_DETAIL,
                O_BODY);
    finish(s, (uint64_t(1) << O_BODY) | (uint64_t(1) << O_BACK));
    sketchCapsule(s, at(3.4f, 3.4f), at(4.2f, 1.4f), 0.5f, 0.4f, 0xe8868aff, O_LIGHT, O_BODY);
    // The clench throws drops of blood off it.
    if (frame % 4 == 0)
        for (int d = 0; d < 3; d++)
            sketchDisc(s, at(-6.4f + 6.0f * float(d), 7.6f - 3.0f * float(d % 2)), 0.5f, SPRITE_BLOOD, O_SPECK);
}

// ================================================================================================ the door

// A heavy plank door, iron-banded, a ring for a handle. Struck or kicked it rattles in its place; broken it
// cracks down its middle, its two halves fall apart and lie in splinters.
void drawDoorLeaf(Sketch& s, Point at, float angle, float u0, float u1, float v0, float v1, bool ring)
{
    auto on = [&](float u, float v) { return rigLocal(at, angle, u, v); };
    sketchPolygon(s, {on(u0, v0), on(u1, v0), on(u1, v1), on(u0, v1)}, SPRITE_SEPIA_MID, O_BODY);
    for (float u : {-1.0f, 1.5f})
        if (u > u0 + 0.5f && u < u1 - 0.5f)
            sketchCapsule(s, on(u, v0 + 0.5f), on(u, v1 - 0.5f), 0.3f, 0.3f, SPRITE_SEPIA_DARK, O_DETAIL, O_BODY);
    for (float v : {5.0f, 26.0f})
        if (v > v0 + 1.0f && v < v1 - 1.0f) {
            sketchPolygon(s, {on(u0, v - 1.0f), on(u1, v - 1.0f), on(u1, v + 1.0f), on(u0, v + 1.0f)},
                          SPRITE_INK_SOFT, O_METAL, O_BODY);
            for (float u : {-2.3f, 0.2f, 2.7f})
                if (u > u0 && u < u1)
                    sketchDisc(s, sketchSnap(s, on(u, v)), 0.4f, SPRITE_IRON, O_LIGHT, O_METAL);
        }
    if (ring) {
        sketchDisc(s, on(2.4f, 13.6f), 1.5f, SPRITE_INK, O_METAL, O_BODY);
        sketchDisc(s, on(2.4f, 13.6f), 0.7f, SPRITE_SEPIA_MID, O_BODY, O_METAL);
        sketchDisc(s, sketchSnap(s, on(2.4f, 15.0f)), 0.4f, SPRITE_IRON, O_LIGHT, O_METAL);
    }
}

void drawDoor(Sketch& s, const SpriteFrame& f)
{
    const int k = f.frame;
    if (f.action != AN_DIE) {
        const bool shake = f.action == AN_HURT;
        const float sway[4] = {-1.0f, 1.0f, -0.6f, 0.4f};
        const float dx = shake ? sway[k % 4] : 0.0f;
        drawDoorLeaf(s, {0.5f + dx, 0.0f}, 0.0f, -3.5f, 4.0f, 0.0f, 31.6f, true);
        finish(s, uint64_t(1) << O_BODY);
        if (shake) // dust shaken off its top, splinters off its edge
            for (int d = 0; d < 3; d++)
                sketchDisc(s, {-2.0f + 2.5f * float(d) - dx, 30.4f - 1.5f * float((k + d) % 3)}, 0.45f,
                           SPRITE_SEPIA_LIGHT, O_SPECK);
        return;
    }
    // Breaking: a crack down its middle, then the two halves tip away from each other and fall, the first
    // faster; the last frames leave a heap of splinters.
    const float t = float(k) / 7.0f;
    for (int half = 0; half < 2; half++) {
        const float fall = std::clamp(1.25f * t - 0.15f * float(half) - 0.1f, 0.0f, 1.0f);
        if (fall >= 1.0f)
            continue;
        const float u0 = half ? -3.5f : 0.4f, u1 = half ? 0.2f : 4.0f;
        const float tip = (half ? -1.0f : 1.0f) * 80.0f * fall * fall;
        const float drop = 12.0f * fall * fall;
        const Point foot = {0.5f + (half ? -1.0f : 1.0f) * 5.0f * fall * fall - (half ? 1.5f : 0.0f) * fall,
                            std::max(0.0f, 0.0f - drop * 0.0f)};
        // Each half is broken short at a ragged line that rises as it goes.
        const float top = 31.6f - drop - 6.0f * float(half) * fall;
        drawDoorLeaf(s, foot, tip, u0, u1, 0.0f, std::max(6.0f, top), half == 0);
    }
    finish(s, uint64_t(1) << O_BODY);
    if (k <= 1) // the crack opening down it
        sketchCapsule(s, {0.7f, 31.0f}, {0.2f, 31.0f - 14.0f * float(k + 1)}, 0.4f, 0.3f, SPRITE_INK, O_DETAIL);
    // Splinters flying and a heap of broken wood at its foot.
    const int heap = std::min(k, 6);
    for (int d = 0; d < 2 + 2 * heap; d++) {
        const float x = -6.0f + 11.0f * scatter(d, 3);
        const float y = 0.6f + (d >= heap ? 14.0f * (1.0f - t) * scatter(d, k + 5) : 0.0f);
        sketchCapsule(s, {x, y}, {x + 1.4f - 2.8f * scatter(d, 9), y + 0.6f}, 0.5f, 0.4f,
                      d % 2 ? SPRITE_SEPIA_MID : SPRITE_SEPIA_DARK, O_BACK);
    }
    sketchOutline(s, uint64_t(1) << O_BACK, SPRITE_INK);
}

// ================================================================================================ the switches

// A floor lever: an iron housing on the floor, a handle with a red knob. At rest in its first pose it leans
// back (the side a kick comes from), in its other forward; a kick or a signal throws it over, past the middle,
// overshooting and settling to rest on frame 6.
void drawLever(Sketch& s, const SpriteFrame& f)
{
    const bool forward = f.action == AN_PUNCH_3;
    const float rest = forward ? 34.0f : -34.0f, from = -rest;
    const float swing[7] = {0.15f, 0.45f, 0.8f, 1.12f, 1.04f, 0.98f, 1.0f};
    const float t = swing[std::clamp(f.frame, 0, 6)];
    const float angle = from + (rest - from) * t;
    const Point pivot = {0.5f, 2.0f};
    const Point knob = rigPoint(pivot, angle, 6.2f);
    sketchCapsule(s, pivot, knob, 0.55f, 0.5f, SPRITE_STEEL, O_METAL);
    sketchDisc(s, knob, 1.25f, SPRITE_BLOOD, O_RED);
    // The housing, half round over its base plate.
    sketchEllipse(s, {0.5f, 1.2f}, 2.9f, 2.0f, 0.0f, SPRITE_INK_SOFT, O_BODY);
    sketchBox(s, -3.2f, 0.0f, 4.2f, 1.0f, SPRITE_INK, O_BODY);
    finish(s);
    sketchDisc(s, {pivot.x, pivot.y + 0.2f}, 0.5f, SPRITE_IRON, O_LIGHT);
    sketchDisc(s, {knob.x + 0.35f, knob.y + 0.35f}, 0.35f, 0xe8868aff, O_LIGHT, O_RED);
    // A thrown lever leaves a whisk of motion behind it.
    if (f.frame >= 1 && f.frame <= 3) {
        const Point trail = rigPoint(pivot, angle - (rest - from) * 0.22f, 6.0f);
        sketchDisc(s, trail, 0.5f, SPRITE_SEPIA_LIGHT, O_SPECK);
    }
}

// A wall button: a riveted iron plate, a red button that an up kick drives in; it springs back out over the
// frames and rests on frame 11.
void drawButton(Sketch& s, const SpriteFrame& f)
{
    const Point c = {0.5f, 10.0f};
    sketchBox(s, c.x - 3.9f, c.y - 3.9f, c.x + 3.9f, c.y + 3.9f, SPRITE_INK_SOFT, O_BACK);
    sketchBox(s, c.x - 3.0f, c.y - 3.0f, c.x + 3.0f, c.y + 3.0f, SPRITE_STEEL, O_DETAIL, O_BACK);
    for (float u : {-2.9f, 2.9f})
        for (float v : {-2.9f, 2.9f})
            sketchDisc(s, sketchSnap(s, {c.x + u, c.y + v}), 0.4f, SPRITE_IRON, O_LIGHT, O_BACK);
    const int k = std::clamp(f.frame, 0, 11);
    const float out = k <= 2 ? 0.0f : std::min(1.0f, float(k - 2) / 7.0f); // 0 pressed, 1 out
    sketchDisc(s, c, 2.1f, SPRITE_INK, O_BODY);
    sketchDisc(s, c, 1.2f + 0.8f * out, out > 0.5f ? SPRITE_BLOOD : SPRITE_BLOOD_DARK, O_RED);
    finish(s, uint64_t(1) << O_BACK);
    if (out > 0.5f)
        sketchDisc(s, {c.x + 0.6f, c.y + 0.7f}, 0.45f, 0xe8868aff, O_LIGHT, O_RED);
    // The press rings the plate: sparks of light round it on the first frames.
    if (k <= 1)
        for (int i = 0; i < 4; i++) {
            const Point p = polar(c, 4.9f - 0.3f * float(k), 45.0f + 90.0f * float(i));
            sketchDisc(s, p, 0.5f, SPRITE_LAMP, O_GLOW);
        }
}

// ================================================================================================ blade doors

// A blade door: a slab of riveted iron whose shutting edge is a row of teeth, stained with what they have cut.
// The vertical one drops, teeth down; the horizontal ones slide, teeth on the side they shut toward (the one
// opening left shuts to the right, the other to the left).
void drawBladeDoor(Sketch& s, int kind)
{
    if (kind == AI_VBLADEDOOR) {
        const float x0 = -3.0f, x1 = 4.0f;
        sketchBox(s, x0, 4.0f, x1, 32.0f, SPRITE_INK_SOFT, O_BODY);
        std::vector<Point> teeth = {{x1, 4.2f}};
        for (int i = 0; i < 3; i++) {
            const float x = x1 - 7.0f / 3.0f * float(i);
            teeth.push_back({x - 7.0f / 6.0f, -0.2f});
            teeth.push_back({x - 7.0f / 3.0f, 3.2f});
        }
        teeth.push_back({x0, 4.2f});
        sketchPolygon(s, teeth, SPRITE_STEEL, O_METAL);
        for (float y = 7.0f; y < 31.0f; y += 6.0f) {
            sketchCapsule(s, {x0 + 0.8f, y}, {x1 - 0.8f, y}, 0.3f, 0.3f, SPRITE_INK_SOFT, O_DETAIL, O_BODY);
            for (float x : {x0 + 1.4f, x1 - 1.4f})
                sketchDisc(s, sketchSnap(s, {x, y + 1.6f}), 0.4f, SPRITE_IRON, O_LIGHT, O_BODY);
        }
        finish(s, uint64_t(1) << O_BODY);
        sketchRim(s, uint64_t(1) << O_METAL, 0, 1, SPRITE_IRON, SPRITE_INK); // the teeth's honed edges
        for (float x : {x0 + 1.2f, x1 - 1.2f})
            sketchCapsule(s, {x, 1.6f}, {x, 3.6f}, 0.45f, 0.4f, SPRITE_BLOOD_DARK, O_RED, O_METAL);
        return;
    }
    const bool teethBack = kind == AI_HLBLADEDOOR; // shuts toward the picture's right, rig fx -
    const float x0 = -11.5f, x1 = 12.5f, y0 = 0.0f, y1 = 8.0f;
    const float bodyBack = teethBack ? x0 + 4.0f : x0, bodyFront = teethBack ? x1 : x1 - 4.0f;
    sketchBox(s, bodyBack, y0, bodyFront, y1, SPRITE_INK_SOFT, O_BODY);
    std::vector<Point> teeth;
    const float edge = teethBack ? bodyBack + 0.2f : bodyFront - 0.2f, tip = teethBack ? x0 - 0.2f : x1 + 0.2f;
    teeth.push_back({edge, y1});
    for (int i = 0; i < 3; i++) {
        const float y = y1 - 8.0f / 3.0f * float(i);
        teeth.push_back({tip, y - 4.0f / 3.0f});
        teeth.push_back({edge, y - 8.0f / 3.0f});
    }
    sketchPolygon(s, teeth, SPRITE_STEEL, O_METAL);
    for (float x = x0 + 4.5f; x < x1 - 3.0f; x += 5.0f) {
        sketchCapsule(s, {x, y0 + 1.0f}, {x, y1 - 1.0f}, 0.3f, 0.3f, SPRITE_INK_SOFT, O_DETAIL, O_BODY);
        sketchDisc(s, sketchSnap(s, {x + 1.6f, y1 - 1.6f}), 0.4f, SPRITE_IRON, O_LIGHT, O_BODY);
        sketchDisc(s, sketchSnap(s, {x + 1.6f, y0 + 1.6f}), 0.4f, SPRITE_IRON, O_LIGHT, O_BODY);
    }
    finish(s, uint64_t(1) << O_BODY);
    int dx, dy;
    sketchStep(teethBack ? -1.0f : 1.0f, 0.0f, &dx, &dy);
    sketchRim(s, uint64_t(1) << O_METAL, dx, dy, SPRITE_IRON, SPRITE_INK); // the teeth's honed edges
    for (float y : {1.4f, 6.6f})
        sketchCapsule(s, {edge + (teethBack ? -1.6f : 1.6f), y}, {edge + (teethBack ? -3.0f : 3.0f), y}, 0.45f,
                      0.4f, SPRITE_BLOOD_DARK, O_RED, O_METAL);
}

} // namespace

Picture drawSawFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    const bool bloody = f.action == AN_HURT || f.action == AN_HURT_AIR;
    drawSaw(s, f.action == AN_IDLE || bloody ? f.frame : 0, bloody);
    return sketchPicture(s);
}

Picture drawSpearFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    drawSpear(s, f.action == AN_SPEAR);
    return sketchPicture(s);
}

Picture drawPlatformFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    drawPlatform(s);
    return sketchPicture(s);
}

Picture drawPageFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    drawPage(s, f.action == AN_IDLE ? f : restingFrame(f, AN_IDLE));
    return sketchPicture(s);
}

Picture drawBubbleFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    drawBubble(s, f.action == AN_IDLE ? f.frame : 0);
    return sketchPicture(s);
}

Picture drawCheckpointFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    drawMarker(s, f.action == AN_IDLE || f.action == AN_APPEAR ? f : restingFrame(f, AN_IDLE));
    return sketchPicture(s);
}

Picture drawLevelEndFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    switch (f.action) {
    case AN_WALK: drawOpenBook(s, f.frame); break;
    case AN_RUN: drawHeart(s, f.frame); break;
    case AN_IDLE: drawDoorway(s, f.frame); break;
    default: drawDoorway(s, 0); // an action it never plays
    }
    return sketchPicture(s);
}

Picture drawDoorFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    drawDoor(s, f.action == AN_HURT || f.action == AN_DIE ? f : restingFrame(f, AN_IDLE));
    return sketchPicture(s);
}

Picture drawLeverFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    // Its two poses are its two actions; any other shows the first at rest.
    SpriteFrame at = f;
    if (f.action != AN_PUNCH_2 && f.action != AN_PUNCH_3)
        at.action = AN_PUNCH_2, at.frame = 6;
    drawLever(s, at);
    return sketchPicture(s);
}

Picture drawButtonFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    SpriteFrame at = f;
    if (f.action != AN_PUNCH_2 && f.action != AN_PUNCH_3)
        at.frame = 11; // at rest
    drawButton(s, at);
    return sketchPicture(s);
}

Picture drawBladeDoorFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    drawBladeDoor(s, f.kind);
    return sketchPicture(s);
}
