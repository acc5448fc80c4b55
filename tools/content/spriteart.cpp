// The sprite pictures' framework: the sketch at the texel grid, the humanoid rig, the table of who draws each kind
// and bonus set, and the packing of frames.png.
#include "content/spriteart.h"

#include "content/draw.h"
#include "render/guestsets.h"
#include "world/agent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---- the frame ----

float framePhase(const SpriteFrame& f) { return f.count > 0 ? float(f.frame) / float(f.count) : 0.0f; }

float frameProgress(const SpriteFrame& f) { return f.count > 1 ? float(f.frame) / float(f.count - 1) : 0.0f; }

bool frameStrikes(const SpriteFrame& f) { return f.attack.present != 0; }

// ---- the sketch ----

Sketch makeSketch(const SpriteFrame& f, int w, int h)
{
    Sketch s;
    s.w = w;
    s.h = h;
    // Texel column -offX holds the agent's x; the picture mirrors about the middle of that column, so rig fx 0
    // lies there. The floor (the agent's y + 1) is the bottom edge of texel row -offY - 1.
    s.originU = 0.5f - float(f.offX);
    s.floorV = -float(f.offY);
    s.colour.assign(size_t(w) * size_t(h), 0u);
    s.tag.assign(size_t(w) * size_t(h), 0);
    return s;
}

Point sketchTexelCentre(const Sketch& s, int x, int y)
{
    return {s.originU - (float(x) + 0.5f), s.floorV - (float(y) + 0.5f)};
}

Point sketchSnap(const Sketch& s, Point p)
{
    return sketchTexelCentre(s, int(std::floor(s.originU - p.x)), int(std::floor(s.floorV - p.y)));
}

bool sketchInside(const Sketch& s, int x, int y) { return x >= 0 && y >= 0 && x < s.w && y < s.h; }

uint32_t sketchAt(const Sketch& s, int x, int y) { return sketchInside(s, x, y) ? s.colour[size_t(y) * s.w + x] : 0u; }

uint8_t sketchTagAt(const Sketch& s, int x, int y) { return sketchInside(s, x, y) ? s.tag[size_t(y) * s.w + x] : 0; }

void sketchPut(Sketch& s, int x, int y, uint32_t colour, uint8_t tag)
{
    if (!sketchInside(s, x, y))
        return;
    s.colour[size_t(y) * s.w + x] = colour;
    s.tag[size_t(y) * s.w + x] = colour ? tag : 0;
}

namespace {

constexpr float EPS = 1e-4f;

// Paints every texel whose centre the test accepts, within the rig-unit box (x0..x1, y0..y1).
template <typename Inside>
void paint(Sketch& s, float x0, float y0, float x1, float y1, uint32_t colour, uint8_t tag, uint8_t clip,
           Inside inside)
{
    // Rig fx grows toward the picture's left, fy toward its top.
    int tx0 = std::max(0, int(std::floor(s.originU - x1 - 1.0f)));
    int tx1 = std::min(s.w - 1, int(std::ceil(s.originU - x0 + 1.0f)));
    int ty0 = std::max(0, int(std::floor(s.floorV - y1 - 1.0f)));
    int ty1 = std::min(s.h - 1, int(std::ceil(s.floorV - y0 + 1.0f)));
    for (int y = ty0; y <= ty1; y++)
        for (int x = tx0; x <= tx1; x++) {
            size_t i = size_t(y) * s.w + x;
            if (clip != TAG_ANY && s.tag[i] != clip)
                continue;
            if (inside(sketchTexelCentre(s, x, y))) {
                s.colour[i] = colour;
                s.tag[i] = tag;
            }
        }
}

float dist2(Point a, Point b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

} // namespace

void sketchDisc(Sketch& s, Point c, float r, uint32_t colour, uint8_t tag, uint8_t clip)
{
    paint(s, c.x - r, c.y - r, c.x + r, c.y + r, colour, tag, clip,
          [&](Point p) { return dist2(p, c) <= r * r + EPS; });
}

void sketchEllipse(Sketch& s, Point c, float rx, float ry, float degrees, uint32_t colour, uint8_t tag, uint8_t clip)
{
    const float a = degrees * RIG_PI / 180.0f, cs = std::cos(a), sn = std::sin(a), r = std::max(rx, ry);
    paint(s, c.x - r, c.y - r, c.x + r, c.y + r, colour, tag, clip, [&](Point p) {
        float dx = p.x - c.x, dy = p.y - c.y;
        float u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
        return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0f + EPS;
    });
}

void sketchCapsule(Sketch& s, Point a, Point b, float ra, float rb, uint32_t colour, uint8_t tag, uint8_t clip)
{
    const float r = std::max(ra, rb);
    const float vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
    paint(s, std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, colour,
          tag, clip, [&](Point p) {
              float t = len2 > EPS ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0.0f;
              t = std::clamp(t, 0.0f, 1.0f);
              Point q = {a.x + vx * t, a.y + vy * t};
              float rr = ra + (rb - ra) * t;
              return dist2(p, q) <= rr * rr + EPS;
          });
}

void sketchChain(Sketch& s, const std::vector<Point>& points, float ra, float rb, uint32_t colour, uint8_t tag,
                 uint8_t clip)
{
    if (points.size() == 1)
        sketchDisc(s, points[0], ra, colour, tag, clip);
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; i++) {
        float t0 = float(i) / float(n - 1), t1 = float(i + 1) / float(n - 1);
        sketchCapsule(s, points[i], points[i + 1], ra + (rb - ra) * t0, ra + (rb - ra) * t1, colour, tag, clip);
    }
}

void sketchPolygon(Sketch& s, const std::vector<Point>& points, uint32_t colour, uint8_t tag, uint8_t clip)
{
    if (points.size() < 3)
        return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    paint(s, x0, y0, x1, y1, colour, tag, clip, [&](Point p) {
        bool in = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point &a = points[i], &b = points[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    });
}

void sketchLimb(Sketch& s, Point root, Point joint, Point end, float r0, float r1, float r2, uint32_t colour,
                uint8_t tag)
{
    sketchCapsule(s, root, joint, r0, r1, colour, tag);
    sketchCapsule(s, joint, end, r1, r2, colour, tag);
}

uint64_t tagBit(uint8_t tag) { return tag < 64 ? uint64_t(1) << tag : 0; }

void sketchOutline(Sketch& s, uint64_t tags, uint32_t ink)
{
    std::vector<uint32_t> out = s.colour;
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            size_t i = size_t(y) * s.w + x;
            if (!s.colour[i] || !(tags & tagBit(s.tag[i])))
                continue;
            if (!sketchAt(s, x - 1, y) || !sketchAt(s, x + 1, y) || !sketchAt(s, x, y - 1) || !sketchAt(s, x, y + 1))
                out[i] = ink;
        }
    s.colour = out;
}

void sketchRim(Sketch& s, uint64_t tags, int dx, int dy, uint32_t colour, uint32_t ink)
{
    std::vector<uint32_t> out = s.colour;
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            size_t i = size_t(y) * s.w + x;
            if (!s.colour[i] || s.colour[i] == ink || !(tags & tagBit(s.tag[i])))
                continue;
            uint32_t n = sketchAt(s, x + dx, y + dy);
            if (!n || (n == ink && (tags & tagBit(sketchTagAt(s, x + dx, y + dy)))))
                out[i] = colour;
        }
    s.colour = out;
}

void sketchSeparate(Sketch& s, uint64_t front, uint64_t behind, uint32_t colour)
{
    std::vector<uint32_t> out = s.colour;
    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            size_t i = size_t(y) * s.w + x;
            if (!s.colour[i] || !(behind & tagBit(s.tag[i])))
                continue;
            bool edge = false, over = false;
            for (int d = 0; d < 4; d++) {
                if (!sketchAt(s, x + dx[d], y + dy[d]))
                    edge = true;
                else if (front & tagBit(sketchTagAt(s, x + dx[d], y + dy[d])))
                    over = true;
            }
            if (over && !edge)
                out[i] = colour;
        }
    s.colour = out;
}

void sketchTidy(Sketch& s, uint64_t tags)
{
    std::vector<uint32_t> colour = s.colour;
    std::vector<uint8_t> tag = s.tag;
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            size_t i = size_t(y) * s.w + x;
            if (!s.colour[i] || !(tags & tagBit(s.tag[i])))
                continue;
            int n = (sketchAt(s, x - 1, y) != 0) + (sketchAt(s, x + 1, y) != 0) + (sketchAt(s, x, y - 1) != 0) +
                (sketchAt(s, x, y + 1) != 0);
            if (n <= 1)
                colour[i] = 0, tag[i] = 0;
        }
    s.colour = colour;
    s.tag = tag;
}

void sketchRecolour(Sketch& s, uint64_t tags, uint32_t colour)
{
    for (size_t i = 0; i < s.colour.size(); i++)
        if (s.colour[i] && (tags & tagBit(s.tag[i])))
            s.colour[i] = colour;
}

void sketchStep(float forward, float up, int* dx, int* dy)
{
    *dx = forward > 0.0f ? -1 : forward < 0.0f ? 1 : 0;
    *dy = up > 0.0f ? -1 : up < 0.0f ? 1 : 0;
}

Picture sketchPicture(const Sketch& s)
{
    Picture p = makePicture(s.w, s.h, COLOUR_CLEAR);
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++)
            putTexel(p, x, y, s.colour[size_t(y) * s.w + x]);
    return p;
}

// ---- the rig ----

Point rigPoint(Point base, float degrees, float length)
{
    const float a = degrees * RIG_PI / 180.0f;
    return {base.x + std::sin(a) * length, base.y + std::cos(a) * length};
}

Point rigLocal(Point origin, float degrees, float fwd, float up)
{
    const float a = degrees * RIG_PI / 180.0f;
    return {origin.x + std::cos(a) * fwd + std::sin(a) * up, origin.y - std::sin(a) * fwd + std::cos(a) * up};
}

Point limbJoint(Point root, Point target, float a, float b, float bendSign, Point* end)
{
    float dx = target.x - root.x, dy = target.y - root.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len < EPS) {
        dx = 0.0f, dy = -1.0f, len = 1.0f;
    }
    dx /= len, dy /= len;
    const float reach = std::clamp(len, std::fabs(a - b) + 0.01f, a + b - 0.001f);
    const float cosA = std::clamp((a * a + reach * reach - b * b) / (2.0f * a * reach), -1.0f, 1.0f);
    const float sinA = std::sqrt(1.0f - cosA * cosA);
    // The side of the line: its direction turned a quarter toward the front of a limb hanging down.
    const float nx = -dy * bendSign, ny = dx * bendSign;
    if (end)
        *end = {root.x + dx * reach, root.y + dy * reach};
    return {root.x + dx * a * cosA + nx * a * sinA, root.y + dy * a * cosA + ny * a * sinA};
}

Pose mixPose(const Pose& a, const Pose& b, float t)
{
    auto mixf = [t](float p, float q) { return p + (q - p) * t; };
    auto mixp = [&](Point p, Point q) { return Point{mixf(p.x, q.x), mixf(p.y, q.y)}; };
    Pose r;
    r.hip = mixp(a.hip, b.hip);
    r.lean = mixf(a.lean, b.lean);
    r.nod = mixf(a.nod, b.nod);
    for (int i = 0; i < 2; i++) {
        r.hand[i] = mixp(a.hand[i], b.hand[i]);
        r.foot[i] = mixp(a.foot[i], b.foot[i]);
        r.toe[i] = mixf(a.toe[i], b.toe[i]);
    }
    r.wind = mixf(a.wind, b.wind);
    r.ripple = mixf(a.ripple, b.ripple);
    return r;
}

Pose trackPose(const Pose* keys, int count, float t, bool loop)
{
    if (count <= 1)
        return keys[0];
    int i, j;
    if (loop) {
        t = std::fmod(t, float(count));
        if (t < 0.0f)
            t += float(count);
        i = int(t) % count;
        j = (i + 1) % count;
    } else {
        t = std::clamp(t, 0.0f, float(count - 1));
        i = std::min(int(t), count - 2);
        j = i + 1;
    }
    return mixPose(keys[i], keys[j], t - float(i));
}

Pose playedPose(const Pose* keys, int count, const SpriteFrame& f)
{
    return trackPose(keys, count, frameProgress(f) * float(count - 1), false);
}

Pose loopedPose(const Pose* keys, int count, const SpriteFrame& f)
{
    return trackPose(keys, count, framePhase(f) * float(count), true);
}

Pose rippledPose(Pose p, float ripple)
{
    p.ripple = ripple;
    return p;
}

Pose movedPose(Pose p, float dx, float dy)
{
    p.hip.x += dx, p.hip.y += dy;
    for (Point& f : p.foot)
        f.x += dx, f.y += dy;
    return p;
}

Pose gaitPose(const Gait& g, const Pose& base, float phase)
{
    Pose p = base;
    p.lean = g.lean;
    p.hip = {base.hip.x, g.hipY - g.bob * std::cos(4.0f * RIG_PI * phase)};
    const float ground = base.foot[0].y;
    for (int leg = 0; leg < 2; leg++) {
        float q = std::fmod(phase + 0.5f * float(leg), 1.0f);
        if (q < g.stance) { // on the ground, pushed back under the body, rolling onto the toes
            float s = q / g.stance;
            p.foot[leg] = {base.hip.x + g.stride * (0.5f - s), ground};
            p.toe[leg] = s > 0.7f ? 35.0f * (s - 0.7f) / 0.3f : 0.0f;
        } else { // swung through: the heel kicks up behind, the knee drives forward
            float s = (q - g.stance) / (1.0f - g.stance);
            float ease = 0.5f - 0.5f * std::cos(RIG_PI * s);
            p.foot[leg] = {base.hip.x + g.stride * (-0.5f + ease) - 0.18f * g.stride * std::sin(RIG_PI * s),
                           ground + g.lift * std::sin(RIG_PI * s)};
            p.toe[leg] = 40.0f * (1.0f - s);
        }
    }
    // The near arm swings back while the near leg reaches forward.
    const float arm = std::cos(2.0f * RIG_PI * phase);
    p.hand[0] = {-g.swing * arm, g.handY + 0.3f * g.swing * std::max(0.0f, -arm)};
    p.hand[1] = {g.swing * arm, g.handY + 0.3f * g.swing * std::max(0.0f, arm)};
    p.wind = g.wind;
    p.ripple = phase * 2.0f;
    return p;
}

Skeleton poseSkeleton(const Build& b, const Pose& p)
{
    Skeleton k;
    k.hip = p.hip;
    k.lean = p.lean;
    k.headTilt = p.lean + p.nod;
    k.neck = rigPoint(p.hip, p.lean, b.torso);
    k.shoulder = rigPoint(p.hip, p.lean, b.torso - b.shoulderDrop);
    k.head = rigPoint(k.neck, k.headTilt, b.neck + b.head);
    for (int i = 0; i < 2; i++) {
        k.knee[i] = limbJoint(k.hip, p.foot[i], b.thigh, b.shin, 1.0f, &k.ankle[i]);
        const float toe = p.toe[i] * RIG_PI / 180.0f;
        k.toe[i] = {k.ankle[i].x + std::cos(toe) * b.foot, k.ankle[i].y - std::sin(toe) * b.foot};
        Point target = {k.shoulder.x + p.hand[i].x, k.shoulder.y + p.hand[i].y};
        k.elbow[i] = limbJoint(k.shoulder, target, b.upperArm, b.forearm, -1.0f, &k.hand[i]);
    }
    return k;
}

// ---- who draws what ----

namespace {

// Picture sizes: the humanoids are wider than their body boxes behind them (a picture can only grow away from its
// fixed top-left corner: right and down as it faces left), which gives a scarf, a coat, a spear, a trailing tail
// or a fallen body room behind the figure; the rest keep the size of their body boxes.
constexpr KindArt KIND_ART[AI_TYPE_COUNT] = {
    {22, 24, drawGirlFrame},       // 0 girl
    {20, 26, drawStretchFrame},    // 1 stretch
    {12, 8, drawSpikeblobFrame},   // 2 spikeblob
    {8, 8, drawNothingFrame},      // 3 a body without behaviour, never drawn
    {24, 24, drawSawFrame},        // 4 saw
    {4, 24, drawSpearFrame},       // 5 spear
    {24, 7, drawPlatformFrame},    // 6 platform, its bookmark hanging below
    {8, 10, drawPageFrame},        // 7 page
    {8, 8, drawCheckpointFrame},   // 8 checkpoint marker
    {8, 8, drawNothingFrame},      // 9 a kind without behaviour
    {16, 24, drawLevelEndFrame},   // 10 level end
    {15, 12, drawSquidyFrame},     // 11 squidy, its arms trailing behind
    {12, 32, drawDoorFrame},       // 12 door, its pieces falling behind it
    {8, 10, drawLeverFrame},       // 13 floor lever
    {8, 12, drawButtonFrame},      // 14 wall button
    {8, 32, drawBladeDoorFrame},   // 15 vertical blade door
    {24, 8, drawBladeDoorFrame},   // 16 horizontal blade door (opens left)
    {24, 8, drawBladeDoorFrame},   // 17 horizontal blade door (opens right)
    {8, 8, drawBubbleFrame},       // 18 blood bubble
    {16, 24, drawBomberFrame},     // 19 bomber
    {24, 24, drawStabbyFrame},     // 20 stabby
    {14, 20, drawGhostFrame},      // 21 ghost, its tail trailing behind
    {4, 4, drawNothingFrame},      // 22 timer
    {4, 4, drawNothingFrame},      // 23 trigger
    {4, 4, drawNothingFrame},      // 24 horizon
    {4, 4, drawNothingFrame},      // 25 splitter
    {6, 6, drawGibFrame},          // 26 gib
};

struct KindReach {
    int kind, action;
    ArtReach reach;
};

// The strikes that land past their kind's picture, drawn out to their attack boxes: the stretch's arm at head
// height and along the floor (120 units ahead) and its counter (64), the stabby's thrust (64) and its spear
// point under it as it drops, the spikeblob's spikes (100 units up), the ghost's swipe (60).
constexpr KindReach KIND_REACH[] = {
    {AI_STRETCH, AN_ATTACK_UP, {24, 0, 0}},
    {AI_STRETCH, AN_DROP_ATTACK, {24, 0, 0}},
    {AI_STRETCH, AN_PUNCH_1, {10, 0, 0}},
    {AI_STABBY, AN_ATTACK_UP, {10, 0, 0}},
    {AI_STABBY, AN_DROP_ATTACK, {0, 0, 4}},
    {AI_SPIKEBLOB, AN_ATTACK_UP, {0, 18, 0}},
    {AI_GHOST, AN_ATTACK_UP, {9, 0, 0}},
};

// Each bonus set's look over every kind it dresses (the frame tells the kind).
constexpr SpriteArtist SET_ART[GUEST_LEVELS] = {drawInkwellFrame, drawLanternFrame, drawMarginsFrame,
                                                drawBinderyFrame, drawLastPageFrame};

} // namespace

const KindArt& kindArt(int kind) { return KIND_ART[std::clamp(kind, 0, AI_TYPE_COUNT - 1)]; }

ArtReach actionReach(int kind, int action)
{
    for (const KindReach& r : KIND_REACH)
        if (r.kind == kind && r.action == action)
            return r.reach;
    return {};
}

SpriteArtist guestArtist(int set, int kind)
{
    if (set < GUEST_FIRST_LEVEL || set > GUEST_LAST_LEVEL)
        return kindArt(kind).draw;
    return SET_ART[set - GUEST_FIRST_LEVEL];
}

Picture drawNothingFrame(const SpriteFrame& f, int w, int h)
{
    (void)f;
    return makePicture(w, h, COLOUR_CLEAR);
}

// ---- packing ----

namespace {

uint64_t pictureHash(const Picture& p)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    for (int v : {p.width, p.height})
        for (int i = 0; i < 4; i++)
            mix(uint8_t(v >> (8 * i)));
    for (uint8_t b : p.rgba)
        mix(b);
    return h;
}

bool samePicture(const Picture& a, const Picture& b)
{
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

} // namespace

int addSpritePicture(SpriteAtlas& atlas, Picture picture)
{
    const uint64_t h = pictureHash(picture);
    auto it = std::lower_bound(atlas.index.begin(), atlas.index.end(), std::make_pair(h, 0));
    for (; it != atlas.index.end() && it->first == h; ++it)
        if (samePicture(atlas.pictures[size_t(it->second)], picture))
            return it->second;
    const int n = int(atlas.pictures.size());
    atlas.pictures.push_back(std::move(picture));
    atlas.index.insert(it, {h, n});
    return n;
}

Picture packSpriteAtlas(SpriteAtlas& atlas, int width)
{
    const size_t n = atlas.pictures.size();
    std::vector<int> order(n);
    for (size_t i = 0; i < n; i++)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Picture &p = atlas.pictures[size_t(a)], &q = atlas.pictures[size_t(b)];
        return p.height != q.height ? p.height > q.height : p.width > q.width;
    });
    // Shelves of the tallest pictures first, one clear texel round every picture.
    atlas.placed.assign(n, AtlasRect{0, 0, 0, 0});
    int x = 1, y = 1, shelf = 0;
    for (int i : order) {
        const Picture& p = atlas.pictures[size_t(i)];
        if (x + p.width + 1 > width) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        atlas.placed[size_t(i)] = {x, y, p.width, p.height};
        x += p.width + 1;
        shelf = std::max(shelf, p.height);
    }
    Picture out = makePicture(width, y + shelf + 1, COLOUR_CLEAR);
    for (size_t i = 0; i < n; i++)
        blit(out, atlas.pictures[i], atlas.placed[i].x, atlas.placed[i].y);
    return out;
}
