// The humanoid enemies' frames, each its own silhouette: the stretch (tall, lanky, hunched, a pale mask and arms
// that stretch to strike), the stabby (small, helmeted, its spear longer than itself) and the bomber (a walking
// bomb whose fuse blinks in its lit twins), and the six pieces a stretch bursts into.
#include "content/spriteart.h"

#include "world/agent.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t INK_BLACK = 0x1e1a16ffu;
constexpr uint32_t INK_SOFT = 0x3b322affu;
constexpr uint32_t SEPIA_DARK = 0x5a3c28ffu;
constexpr uint32_t SEPIA_MID = 0x8e6946ffu;
constexpr uint32_t SEPIA_LIGHT = 0xba966effu;
constexpr uint32_t BONE = 0xe6d6baffu;  // the stretch's mask
constexpr uint32_t IRON = 0xd9d2c2ffu;  // a spearhead
constexpr uint32_t GLINT = 0xfff6e4ffu; // an eye in shadow, a spark's heart
constexpr uint32_t EMBER = 0xe08a2effu; // a spark
constexpr uint32_t FLAME = 0xc2261cffu; // what burns, a lit bomber's eyes
constexpr uint32_t BLOOD = 0xa3161cffu;

Point along(Point a, Point b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Keyframes picked by frame: key i for frame i, the last key held.
Pose byFrame(const Pose* keys, int n, const SpriteFrame& f) { return keys[std::clamp(f.frame, 0, n - 1)]; }

// ================================================================================================ the stretch

enum : uint8_t {
    S_FAR_ARM = 1,
    S_FAR_LEG,
    S_RAG,
    S_NEAR_LEG,
    S_BODY,
    S_HEAD,
    S_MASK,
    S_NEAR_ARM,
    S_MARK,
};

// Taller than the girl by a head, thin as a rake, arms that hang to its knees.
constexpr Build STRETCH = {5.6f, 5.6f, 7.2f, 0.6f, 0.9f, 2.7f, 4.8f, 5.0f, 0.95f, 0.7f, 0.62f, 1.0f, 1.6f};

constexpr Pose S_STAND = {{-0.3f, 11.4f}, 14, 26, {{1.4f, -9.0f}, {0.2f, -8.8f}}, {{1.2f, 0.9f}, {-1.4f, 0.9f}},
                          {0, 0}, 20, 0};
constexpr Pose S_CROUCH = {{-2.6f, 5.4f}, 44, 10, {{3.4f, -5.6f}, {2.2f, -6.0f}}, {{2.0f, 0.9f}, {-1.6f, 0.9f}},
                           {0, 30}, 20, 0};
constexpr Pose S_LOW_LURE = {{-2.8f, 5.0f}, 40, 4, {{-5.6f, -3.2f}, {1.6f, -5.8f}}, {{2.2f, 0.9f}, {-2.0f, 0.9f}},
                             {0, 30}, 30, 0};
constexpr Pose S_SAT = {{-1.6f, 2.6f}, -8, 40, {{1.0f, -5.4f}, {-2.0f, -5.0f}}, {{4.6f, 0.8f}, {3.2f, 1.6f}},
                        {-70, -40}, 10, 0};

struct StretchLook {
    Pose pose;
    float reach = 1.0f; // the near arm's length, stretched for a strike
    float melt = 0.0f;  // 0 a body, 1 a pool of ink
    bool dazed = false;
};

Pose stretchGait(float phase, bool run)
{
    // A long loping walk, hunched; running, it leans in and trails its arms.
    const Gait walk = {5.4f, 2.6f, 11.2f, 0.3f, 16.0f, 1.4f, -8.6f, 0.58f, 30.0f};
    const Gait sprint = {8.0f, 4.0f, 11.0f, 0.4f, 26.0f, 2.4f, -7.6f, 0.45f, 80.0f};
    Pose p = gaitPose(run ? sprint : walk, S_STAND, phase);
    p.nod = run ? 16.0f : 22.0f;
    return p;
}

StretchLook stretchLook(const SpriteFrame& f)
{
    StretchLook l;
    switch (f.action) {
    case AN_IDLE: {
        Pose keys[4] = {S_STAND, S_STAND, S_STAND, S_STAND};
        const float sway[4] = {0.0f, 0.3f, 0.1f, -0.2f};
        for (int i = 0; i < 4; i++) {
            keys[i] = movedPose(keys[i], 0.0f, i == 2 ? -0.4f : 0.0f);
            keys[i].hand[0].x += sway[i];
            keys[i].hand[1].x -= sway[i];
            keys[i].nod = 26.0f + 4.0f * sway[i];
            keys[i].ripple = 0.25f * float(i);
        }
        l.pose = loopedPose(keys, 4, f);
        break;
    }
    case AN_WALK: l.pose = stretchGait(framePhase(f), false); break;
    case AN_RUN: l.pose = stretchGait(framePhase(f), true); break;
    case AN_FALL: {
        Pose a = {{-0.2f, 11.8f}, 4, 6, {{2.6f, 4.0f}, {-2.4f, 4.6f}}, {{1.4f, 1.6f}, {-1.2f, 2.8f}}, {30, 40}, 150, 0};
        Pose b = a;
        b.hand[0] = {3.0f, 3.0f};
        b.hand[1] = {-2.0f, 5.4f};
        b.ripple = 0.5f;
        const Pose keys[2] = {a, b};
        l.pose = loopedPose(keys, 2, f);
        break;
    }
    case AN_CROUCH: {
        const Pose keys[2] = {S_CROUCH, rippledPose(movedPose(S_CROUCH, 0.0f, -0.3f), 0.5f)};
        l.pose = loopedPose(keys, 2, f);
        break;
    }
    case AN_PUNCH_1: { // the counter: a short jab, quick after the guard
        Pose pull = S_STAND, jab = S_STAND;
        pull.hip = {-0.8f, 11.2f};
        pull.lean = 8;
        pull.hand[0] = {-1.2f, -2.4f};
        jab.hip = {-1.6f, 11.0f};
        jab.lean = 18;
        jab.nod = 14;
        jab.hand[0] = {7.6f, -1.6f};
        jab.hand[1] = {-1.0f, -6.0f};
        jab.foot[0] = {2.4f, 0.9f};
        const Pose keys[10] = {S_STAND, mixPose(S_STAND, pull, 0.5f), pull, pull, mixPose(pull, jab, 0.5f), jab,
                               rippledPose(jab, 0.5f), jab, mixPose(jab, S_STAND, 0.5f), mixPose(jab, S_STAND, 0.85f)};
        l.pose = byFrame(keys, 10, f);
        l.reach = f.frame >= 5 && f.frame <= 7 ? 1.15f : 1.0f;
        break;
    }
    case AN_ATTACK_UP: { // the level strike: coils for 20 steps, the arm raised back, then whips out at head height
        Pose coil = {{-1.2f, 11.2f}, -10, 10, {{-5.0f, 4.4f}, {2.0f, -6.0f}}, {{2.4f, 0.9f}, {-2.2f, 0.9f}}, {0, 0},
                     30, 0};
        Pose strike = {{-3.4f, 10.8f}, 10, 14, {{10.6f, 0.6f}, {-2.4f, -6.0f}}, {{2.6f, 0.9f}, {-3.4f, 0.9f}},
                       {0, 20}, 70, 0};
        if (f.frame < 10) {
            float t = float(f.frame) / 9.0f;
            l.pose = mixPose(S_STAND, coil, std::min(1.0f, t * 1.6f));
            l.pose.hand[0].x -= 0.6f * std::max(0.0f, t - 0.6f) * 2.0f; // drawn further back as it waits
            l.pose.ripple = 0.15f * float(f.frame);
            l.reach = 1.0f + 0.35f * t;
        } else if (f.frame <= 14) {
            l.pose = strike;
            l.pose.hand[0].y += f.frame % 2 ? 0.4f : 0.0f;
            l.pose.ripple = 0.3f * float(f.frame);
            l.reach = 1.35f;
        } else {
            float t = float(f.frame - 14) / 8.0f;
            l.pose = mixPose(strike, S_STAND, t);
            l.reach = 1.35f - 0.35f * t;
        }
        break;
    }
    case AN_DROP_ATTACK: { // the low strike: down on its haunches, then a sweep along the floor
        Pose sweep = {{-3.6f, 5.2f}, 48, 0, {{8.8f, -3.4f}, {0.8f, -5.4f}}, {{2.6f, 0.9f}, {-2.4f, 0.9f}}, {0, 30},
                      70, 0};
        if (f.frame < 10) {
            float t = float(f.frame) / 9.0f;
            l.pose = mixPose(S_STAND, S_LOW_LURE, std::min(1.0f, t * 1.5f));
            l.reach = 1.0f + 0.3f * t;
        } else {
            l.pose = sweep;
            l.pose.ripple = 0.3f * float(f.frame);
            l.pose.hand[0].y += f.frame % 2 ? 0.4f : 0.0f;
            l.reach = 1.3f;
        }
        break;
    }
    case AN_HURT: {
        Pose hit = {{-1.4f, 11.0f}, -16, -20, {{3.2f, -4.6f}, {2.6f, -4.0f}}, {{2.0f, 0.9f}, {-1.8f, 0.9f}}, {-10, 0},
                    60, 0};
        const Pose keys[4] = {hit, movedPose(hit, -0.4f, -0.3f), mixPose(hit, S_STAND, 0.4f), mixPose(hit, S_STAND, 0.7f)};
        l.pose = byFrame(keys, 4, f);
        break;
    }
    case AN_HURT_AIR: {
        Pose a = {{-0.4f, 11.6f}, -40, -24, {{3.4f, 2.0f}, {2.0f, 3.6f}}, {{3.4f, 3.6f}, {1.2f, 2.0f}}, {-20, 10}, 140,
                  0};
        const float leans[4] = {-40, -58, -48, -34};
        l.pose = a;
        l.pose.lean = leans[std::clamp(f.frame, 0, 3)];
        l.pose.ripple = 0.25f * float(f.frame);
        break;
    }
    case AN_DAZED: {
        Pose keys[4] = {S_SAT, S_SAT, S_SAT, S_SAT};
        const float nods[4] = {40, 20, 44, 60};
        for (int i = 0; i < 4; i++) {
            keys[i].nod = nods[i];
            keys[i].lean = -8.0f + 6.0f * std::sin(float(i) * RIG_PI * 0.5f);
            keys[i].ripple = 0.25f * float(i);
        }
        l.pose = loopedPose(keys, 4, f);
        l.dazed = true;
        break;
    }
    case AN_GUARD:
    case AN_GUARD_HIGH: {
        Pose base = f.action == AN_GUARD ? S_STAND : S_CROUCH;
        Pose guard = base;
        guard.lean = base.lean - 4;
        guard.nod = 30;
        guard.hand[0] = {3.0f, 1.6f};
        guard.hand[1] = {3.4f, 0.6f};
        if (f.action == AN_GUARD_HIGH) {
            guard.hand[0] = {2.0f, 3.4f};
            guard.hand[1] = {2.6f, 2.6f};
        }
        l.pose = mixPose(base, guard, float(f.frame + 1) / float(f.count));
        break;
    }
    case AN_DIE: { // staggers, sags to its knees and melts into a pool of ink
        Pose stagger = {{-1.0f, 11.0f}, -12, -10, {{2.8f, -5.0f}, {1.4f, -6.0f}}, {{2.0f, 0.9f}, {-2.0f, 0.9f}},
                        {0, 0}, 40, 0};
        Pose kneel = {{-0.8f, 6.0f}, 20, 50, {{1.4f, -7.0f}, {0.6f, -7.0f}}, {{3.0f, 0.8f}, {-2.6f, 0.8f}},
                      {-10, -10}, 10, 0};
        const Pose keys[5] = {stagger, movedPose(stagger, -0.3f, -0.6f), kneel, movedPose(kneel, 0.4f, -0.8f),
                              movedPose(kneel, 0.8f, -1.6f)};
        l.pose = trackPose(keys, 5, float(f.frame) * 0.55f, false);
        l.melt = f.frame >= 5 ? float(f.frame - 4) / 4.0f : 0.0f;
        break;
    }
    case AN_IMPALED:
    case AN_SPEAR: {
        Pose thrash = {{0.0f, 11.8f}, -6, -30, {{2.6f, 4.6f}, {-2.6f, 4.0f}}, {{2.4f, 3.6f}, {-1.8f, 3.0f}}, {20, 20},
                       100, 0};
        Pose limp = {{0.0f, 11.2f}, 16, 50, {{1.2f, -9.4f}, {-0.8f, -9.2f}}, {{1.0f, 1.2f}, {-1.0f, 1.8f}}, {70, 70},
                     10, 0};
        l.pose = mixPose(thrash, limp, std::min(1.0f, float(f.frame) / 4.0f));
        l.pose.ripple = 0.1f * float(f.frame);
        break;
    }
    case AN_DIE_SPIKE_UP: {
        Pose hang = {{0.1f, 12.4f}, 4, 44, {{0.8f, -9.4f}, {-0.4f, -9.6f}}, {{0.6f, 2.2f}, {-0.6f, 2.6f}}, {70, 70}, 8,
                     0};
        Pose hit = hang;
        hit.hand[0] = {2.6f, 5.0f};
        hit.hand[1] = {-2.2f, 5.4f};
        hit.nod = -30;
        const Pose keys[6] = {hit, mixPose(hit, hang, 0.5f), hang, movedPose(hang, 0.2f, 0.0f), movedPose(hang, -0.1f, 0.0f),
                              hang};
        l.pose = byFrame(keys, 6, f);
        break;
    }
    case AN_DIE_FLOOR: {
        Pose hit = {{-0.4f, 9.0f}, 20, -30, {{3.0f, 2.4f}, {-2.0f, 3.0f}}, {{2.2f, 0.9f}, {-2.0f, 0.9f}}, {0, 0}, 40, 0};
        Pose slump = {{-1.2f, 3.6f}, 56, 50, {{2.6f, -5.0f}, {1.2f, -5.4f}}, {{2.8f, 0.8f}, {-2.4f, 0.8f}}, {-20, -20},
                      10, 0};
        const Pose keys[6] = {hit, mixPose(hit, slump, 0.4f), mixPose(hit, slump, 0.75f), slump,
                              movedPose(slump, 0.0f, -0.3f), movedPose(slump, 0.0f, -0.5f)};
        l.pose = byFrame(keys, 6, f);
        break;
    }
    case AN_DIE_WALL_L: { // pinned by the spikes behind it
        Pose hit = {{-1.2f, 11.8f}, -16, -30, {{-1.2f, 3.4f}, {-2.6f, 2.4f}}, {{1.8f, 1.6f}, {0.2f, 1.0f}}, {0, 0}, 20,
                    0};
        Pose slump = {{-1.4f, 10.8f}, -6, 50, {{1.0f, -9.0f}, {-1.4f, -8.4f}}, {{1.4f, 1.0f}, {0.0f, 1.0f}}, {30, 30},
                      5, 0};
        const Pose keys[6] = {hit, mixPose(hit, slump, 0.5f), slump, movedPose(slump, 0.0f, -0.3f),
                              movedPose(slump, 0.0f, -0.5f), movedPose(slump, 0.0f, -0.6f)};
        l.pose = byFrame(keys, 6, f);
        break;
    }
    default: l.pose = S_STAND; // an action it never plays
    }
    return l;
}

void drawStretchBody(Sketch& s, const StretchLook& l)
{
    Build b = STRETCH;
    Skeleton k = poseSkeleton(b, l.pose);
    k.head = sketchSnap(s, k.head);
    // The near arm stretches: same shoulder, longer bones toward the same hand.
    Build reach = b;
    reach.upperArm *= l.reach;
    reach.forearm *= l.reach;
    const Skeleton r = poseSkeleton(reach, l.pose);
    const float lean = k.lean;

    sketchLimb(s, k.shoulder, k.elbow[1], k.hand[1], 0.7f, 0.6f, 0.55f, SEPIA_DARK, S_FAR_ARM);
    sketchDisc(s, k.hand[1], 0.85f, SEPIA_DARK, S_FAR_ARM);
    sketchLimb(s, k.hip, k.knee[1], k.ankle[1], b.thighR, 0.75f, b.shinR, SEPIA_DARK, S_FAR_LEG);
    sketchCapsule(s, k.ankle[1], k.toe[1], 0.7f, 0.5f, SEPIA_DARK, S_FAR_LEG);
    // A tattered cloak from its shoulders to its knees, hanging behind it and lifted by the wind, its hem torn
    // into points.
    {
        const float a = l.pose.wind * RIG_PI / 180.0f;
        const Point drop = {-std::sin(a), -std::cos(a)}; // the way it hangs, toward the back as the wind rises
        const Point top = rigLocal(k.shoulder, lean, -0.6f, 0.6f), back = rigLocal(k.shoulder, lean, -1.8f, -0.4f);
        std::vector<Point> cloak = {top, rigLocal(k.hip, lean, 0.6f, 1.0f)};
        const float len = 9.0f;
        for (int i = 0; i <= 6; i++) {
            float t = float(i) / 6.0f;
            float wave = 0.8f * std::sin(2.0f * RIG_PI * (l.pose.ripple + t));
            Point base = along(rigLocal(k.hip, lean, 0.4f, 0.4f), back, t);
            float reach = len * (0.55f + 0.45f * t) + (i % 2 ? -1.6f : 0.0f);
            Point p = {base.x + drop.x * reach - 1.4f * t, base.y + drop.y * reach + wave};
            p.y = std::max(p.y, 0.6f);
            cloak.push_back(p);
        }
        cloak.push_back(back);
        sketchPolygon(s, cloak, INK_SOFT, S_RAG);
    }
    sketchLimb(s, k.hip, k.knee[0], k.ankle[0], b.thighR, 0.75f, b.shinR, INK_BLACK, S_NEAR_LEG);
    sketchCapsule(s, k.ankle[0], k.toe[0], 0.75f, 0.55f, INK_BLACK, S_NEAR_LEG);
    // A narrow, hollow-chested body.
    const std::vector<Point> body = {
        rigLocal(k.neck, lean, 0.9f, -0.2f), rigLocal(k.shoulder, lean, 1.5f, -0.6f), rigLocal(k.hip, lean, 0.9f, 3.0f),
        rigLocal(k.hip, lean, 1.2f, 0.2f),   rigLocal(k.hip, lean, -1.2f, -0.4f),     rigLocal(k.hip, lean, -1.0f, 3.0f),
        rigLocal(k.shoulder, lean, -1.8f, 0.0f), rigLocal(k.neck, lean, -1.0f, 0.0f),
    };
    sketchPolygon(s, body, INK_BLACK, S_BODY);
    // Ribs scratched across its chest in sepia.
    for (int i = 0; i < 3; i++) {
        Point a = rigLocal(k.shoulder, lean, 0.9f, -1.2f - 1.3f * float(i));
        sketchCapsule(s, a, rigLocal(a, lean, -1.4f, 0.3f), 0.4f, 0.4f, SEPIA_MID, S_MARK, S_BODY);
    }
    sketchCapsule(s, k.neck, rigLocal(k.neck, k.headTilt, 0.0f, b.neck), 0.6f, 0.6f, INK_BLACK, S_BODY);
    sketchDisc(s, k.head, b.head, INK_BLACK, S_HEAD);
    // Its face is a blank mask of bone, two holes for eyes.
    sketchEllipse(s, rigLocal(k.head, k.headTilt, 1.1f, -0.5f), 2.1f, 2.6f, -k.headTilt, BONE, S_MASK, S_HEAD);
    if (!l.dazed) {
        sketchDisc(s, rigLocal(k.head, k.headTilt, 1.9f, 0.2f), 0.5f, INK_BLACK, S_HEAD, S_MASK);
        sketchDisc(s, rigLocal(k.head, k.headTilt, 0.4f, 0.3f), 0.5f, INK_BLACK, S_HEAD, S_MASK);
    } else {
        sketchCapsule(s, rigLocal(k.head, k.headTilt, 1.0f, 0.2f), rigLocal(k.head, k.headTilt, 2.0f, 0.2f), 0.35f,
                      0.35f, INK_BLACK, S_HEAD, S_MASK);
    }
    sketchLimb(s, r.shoulder, r.elbow[0], r.hand[0], 0.72f, 0.62f, 0.58f, INK_BLACK, S_NEAR_ARM);
    // A hand of three long fingers.
    Point dir = {r.hand[0].x - r.elbow[0].x, r.hand[0].y - r.elbow[0].y};
    float len = std::max(0.01f, std::sqrt(dir.x * dir.x + dir.y * dir.y));
    dir = {dir.x / len, dir.y / len};
    sketchDisc(s, r.hand[0], 0.8f, INK_BLACK, S_NEAR_ARM);
    for (int i = -1; i <= 1; i++) {
        float c = std::cos(0.5f * float(i)), sn = std::sin(0.5f * float(i));
        Point d = {dir.x * c - dir.y * sn, dir.x * sn + dir.y * c};
        sketchCapsule(s, r.hand[0], {r.hand[0].x + d.x * 1.8f, r.hand[0].y + d.y * 1.8f}, 0.45f, 0.4f, INK_BLACK,
                      S_NEAR_ARM);
    }
    sketchSeparate(s, tagBit(S_NEAR_ARM), tagBit(S_HEAD), SEPIA_MID);
    if (l.dazed) { // two specks of ink circling its head
        const float a = 2.0f * RIG_PI * l.pose.ripple;
        for (int i = 0; i < 2; i++) {
            float t = a + RIG_PI * float(i);
            sketchDisc(s, {k.head.x + 2.6f * std::cos(t), k.head.y + 3.0f + 0.8f * std::sin(t)}, 0.5f, SEPIA_MID,
                       S_MARK);
        }
    }
    // The ink runs and pools as it dies.
    if (l.melt > 0.0f) {
        for (int y = 0; y < s.h; y++)
            for (int x = 0; x < s.w; x++) {
                Point c = sketchTexelCentre(s, x, y);
                float keep = 24.0f * (1.0f - l.melt) + 1.5f;
                if (c.y > keep && sketchAt(s, x, y))
                    sketchPut(s, x, y, 0, 0);
            }
        sketchEllipse(s, {0.0f, 0.3f}, 2.0f + 5.0f * l.melt, 0.9f + 0.6f * l.melt, 0.0f, INK_BLACK, S_BODY);
    }
}

} // namespace

Picture drawStretchFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    drawStretchBody(s, stretchLook(f));
    if (f.action == AN_SPEAR) { // the front layer of its impaled body
        const uint64_t front = tagBit(S_NEAR_ARM) | tagBit(S_NEAR_LEG);
        for (size_t i = 0; i < s.colour.size(); i++)
            if (!(front & tagBit(s.tag[i])))
                s.colour[i] = 0, s.tag[i] = 0;
    }
    return sketchPicture(s);
}

namespace {

// ================================================================================================ the stabby

enum : uint8_t {
    B_SPEAR_BACK = 1,
    B_FAR_ARM,
    B_FAR_LEG,
    B_NEAR_LEG,
    B_BODY,
    B_BELT,
    B_HEAD,
    B_HELMET,
    B_EYE,
    B_NEAR_ARM,
    B_SPEAR,
    B_IRON,
};

// Small and stocky, a big iron hat: its spear stands taller than it does.
constexpr Build STABBY = {3.4f, 3.2f, 5.0f, 0.7f, 0.2f, 2.5f, 2.6f, 2.4f, 1.15f, 0.9f, 0.8f, 0.85f, 1.3f};

// Its spear: through the near hand at `angle` degrees from upright (+ forward), the hand `grip` texels from the
// butt; `length` texels of shaft and a leaf of iron at the point.
struct Spear {
    float angle, grip, length;
};

struct StabbyLook {
    Pose pose;
    Spear spear;
    bool front = true; // the spear before its body (false: behind it)
};

constexpr Pose B_STAND = {{0.0f, 7.0f}, 4, 0, {{1.6f, -2.0f}, {-0.4f, -3.6f}}, {{1.0f, 0.9f}, {-1.0f, 0.9f}}, {0, 0},
                          20, 0};
constexpr Pose B_AIR = {{0.0f, 8.6f}, 6, -6, {{1.6f, -0.4f}, {-1.4f, 0.6f}}, {{1.2f, 3.2f}, {-1.0f, 2.4f}}, {30, 40},
                        60, 0};

StabbyLook stabbyLook(const SpriteFrame& f)
{
    StabbyLook l;
    l.pose = B_STAND;
    l.spear = {4.0f, 7.4f, 20.0f};
    switch (f.action) {
    case AN_IDLE: {
        Pose keys[4] = {B_STAND, B_STAND, B_STAND, B_STAND};
        keys[1] = movedPose(B_STAND, 0.0f, -0.3f);
        keys[2] = movedPose(B_STAND, 0.0f, -0.5f);
        keys[3] = movedPose(B_STAND, 0.0f, -0.3f);
        l.pose = loopedPose(keys, 4, f);
        l.spear.angle = 4.0f + 2.0f * std::sin(2.0f * RIG_PI * framePhase(f));
        break;
    }
    case AN_RUN: {
        const Gait trot = {4.6f, 2.6f, 7.0f, 0.35f, 12.0f, 0.8f, -2.2f, 0.45f, 60.0f};
        l.pose = gaitPose(trot, B_STAND, framePhase(f));
        l.pose.hand[0] = {1.8f, -1.4f};
        l.spear = {38.0f + 4.0f * std::sin(4.0f * RIG_PI * framePhase(f)), 7.0f, 20.0f};
        break;
    }
    case AN_JUMP_RISE:
    case AN_JUMP_LOOP: {
        l.pose = B_AIR;
        l.pose.foot[0] = {0.6f, 2.0f + 0.6f * float(f.frame)};
        l.pose.hand[0] = {1.4f, 0.6f};
        l.spear = {16.0f, 6.0f, 20.0f};
        break;
    }
    case AN_JUMP_APEX:
    case AN_FALL: {
        l.pose = B_AIR;
        l.pose.hand[1] = {-1.8f, 1.6f};
        l.pose.foot[0] = {1.2f, 1.8f};
        l.pose.foot[1] = {-1.0f, 1.4f + (f.frame % 2 ? 0.6f : 0.0f)};
        l.spear = {30.0f + 10.0f * float(f.frame % 2), 6.6f, 20.0f};
        break;
    }
    case AN_LAND: {
        Pose squat = B_STAND;
        squat.hip = {0.2f, f.frame == 0 ? 5.0f : 6.0f};
        squat.lean = 20;
        l.pose = squat;
        l.spear = {20.0f, 6.6f, 20.0f};
        break;
    }
    case AN_ATTACK_UP: { // the thrust: drawn back, driven out level with her chest, pulled in
        Pose back = {{-0.6f, 7.0f}, 0, -4, {{-1.0f, -1.2f}, {1.4f, -1.4f}}, {{1.6f, 0.9f}, {-1.6f, 0.9f}}, {0, 0}, 30,
                     0};
        Pose lunge = {{-0.8f, 6.4f}, 22, -10, {{0.6f, -0.6f}, {-0.8f, -1.0f}}, {{2.6f, 0.9f}, {-2.4f, 0.9f}}, {0, 20},
                      70, 0};
        const Pose keys[8] = {mixPose(B_STAND, back, 0.5f), back, back, lunge, rippledPose(lunge, 0.5f), lunge,
                              mixPose(lunge, B_STAND, 0.5f), mixPose(lunge, B_STAND, 0.8f)};
        l.pose = byFrame(keys, 8, f);
        // Level, the point drawn back behind its front, then driven out to the picture's front edge; the long shaft
        // trails behind.
        const float tips[8] = {0.0f, 1.0f, 0.6f, 5.8f, 5.8f, 5.8f, 3.6f, 0.0f};
        const float angles[8] = {50.0f, 88.0f, 90.0f, 90.0f, 90.0f, 90.0f, 70.0f, 30.0f};
        const int i = std::clamp(f.frame, 0, 7);
        l.spear = {angles[i], 8.0f, 19.0f};
        if (angles[i] >= 88.0f) {
            const Point hand = poseSkeleton(STABBY, l.pose).hand[0];
            l.spear.grip = hand.x + l.spear.length + 3.2f - tips[i];
        }
        break;
    }
    case AN_DROP_ATTACK: { // falling on her with its spear point down, hugging the shaft
        Pose p = {{0.4f, 9.8f}, 6, 24, {{0.6f, 1.6f}, {0.2f, 2.2f}}, {{1.6f, 5.4f}, {-0.6f, 5.0f}}, {40, 60}, 170,
                  0};
        l.pose = rippledPose(p, 0.5f * float(f.frame));
        l.spear = {180.0f, 9.4f, 18.0f};
        break;
    }
    case AN_AIR_ATTACK_1: { // the spear turns point down
        l.pose = B_AIR;
        l.pose.hand[0] = {0.8f, -0.2f};
        const float angles[3] = {80.0f, 130.0f, 170.0f};
        l.spear = {angles[std::clamp(f.frame, 0, 2)], 9.0f, 18.0f};
        break;
    }
    case AN_AIR_RECOVER_1: { // the point stuck in the floor, it heaves it out
        Pose heave = {{-0.6f, 5.6f}, 26, 10, {{1.6f, -1.4f}, {1.2f, -1.0f}}, {{1.6f, 0.9f}, {-1.6f, 0.9f}}, {0, 0}, 20,
                      0};
        l.pose = mixPose(heave, B_STAND, float(f.frame) / 3.0f);
        l.spear = {180.0f - 44.0f * float(f.frame), 10.0f - 0.6f * float(f.frame), 18.0f};
        break;
    }
    case AN_GUARD: { // crouched behind the shaft held slantwise before it, braced
        Pose guard = {{-0.8f, 6.0f}, 14, -8, {{2.2f, -1.6f}, {2.8f, 1.6f}}, {{1.8f, 0.9f}, {-2.2f, 0.9f}}, {0, 10}, 30,
                      0};
        l.pose = guard;
        l.pose.hip.x -= f.frame % 2 ? 0.3f : 0.0f;
        l.spear = {28.0f, 6.0f, 20.0f};
        break;
    }
    case AN_HURT:
    case AN_HURT_AIR: {
        Pose hit = {{-0.6f, 7.4f}, -24, -20, {{2.0f, -0.6f}, {1.4f, 0.8f}}, {{1.8f, 1.4f}, {-1.2f, 0.9f}}, {-10, 0}, 80,
                    0};
        if (f.action == AN_HURT_AIR) {
            hit.hip.y = 8.6f;
            hit.lean = -30.0f - 12.0f * float(f.frame % 2);
            hit.foot[0] = {2.4f, 3.0f};
            hit.foot[1] = {1.0f, 2.0f};
        }
        l.pose = hit;
        l.spear = {-20.0f - 15.0f * float(f.frame), 7.0f, 20.0f};
        l.front = false;
        break;
    }
    default: l.spear = {4.0f, 7.4f, 20.0f}; // an action it never plays
    }
    return l;
}

void drawSpear(Sketch& s, Point hand, const Spear& sp, uint8_t shaftTag, uint8_t ironTag)
{
    const float a = sp.angle * RIG_PI / 180.0f;
    const Point dir = {std::sin(a), std::cos(a)};
    const Point butt = {hand.x - dir.x * sp.grip, hand.y - dir.y * sp.grip};
    const Point end = {butt.x + dir.x * sp.length, butt.y + dir.y * sp.length};
    sketchCapsule(s, butt, end, 0.5f, 0.5f, SEPIA_MID, shaftTag); // ash wood, so it shows over the dark body
    // The head: a leaf of iron, outlined.
    const Point tip = {end.x + dir.x * 3.2f, end.y + dir.y * 3.2f};
    sketchCapsule(s, end, tip, 1.05f, 0.2f, INK_BLACK, ironTag);
    sketchCapsule(s, along(end, tip, 0.15f), along(end, tip, 0.75f), 0.45f, 0.2f, IRON, ironTag);
}

void drawStabbyBody(Sketch& s, const StabbyLook& l)
{
    const Build& b = STABBY;
    Skeleton k = poseSkeleton(b, l.pose);
    k.head = sketchSnap(s, k.head);
    const float lean = k.lean, tilt = k.headTilt;
    if (!l.front)
        drawSpear(s, k.hand[0], l.spear, B_SPEAR_BACK, B_SPEAR_BACK);
    sketchLimb(s, k.shoulder, k.elbow[1], k.hand[1], 0.8f, 0.7f, 0.7f, SEPIA_DARK, B_FAR_ARM);
    sketchDisc(s, k.hand[1], b.handR, SEPIA_DARK, B_FAR_ARM);
    sketchLimb(s, k.hip, k.knee[1], k.ankle[1], b.thighR, 0.95f, b.shinR, SEPIA_DARK, B_FAR_LEG);
    sketchCapsule(s, k.ankle[1], k.toe[1], 0.85f, 0.7f, SEPIA_DARK, B_FAR_LEG);
    sketchLimb(s, k.hip, k.knee[0], k.ankle[0], b.thighR, 0.95f, b.shinR, INK_BLACK, B_NEAR_LEG);
    sketchCapsule(s, k.ankle[0], k.toe[0], 0.9f, 0.7f, INK_BLACK, B_NEAR_LEG);
    // A round tabard over a barrel body.
    const std::vector<Point> body = {
        rigLocal(k.neck, lean, 1.4f, 0.0f),  rigLocal(k.shoulder, lean, 2.2f, -0.8f), rigLocal(k.hip, lean, 2.4f, 0.6f),
        rigLocal(k.hip, lean, 1.8f, -1.4f),  rigLocal(k.hip, lean, -1.8f, -1.4f),     rigLocal(k.hip, lean, -2.4f, 0.6f),
        rigLocal(k.shoulder, lean, -2.2f, -0.6f), rigLocal(k.neck, lean, -1.4f, 0.0f),
    };
    sketchPolygon(s, body, SEPIA_LIGHT, B_BODY);
    sketchCapsule(s, rigLocal(k.hip, lean, -2.2f, 0.9f), rigLocal(k.hip, lean, 2.2f, 0.9f), 0.5f, 0.5f, INK_BLACK,
                  B_BELT, B_BODY);
    // A shadowed face under a wide iron hat with a point, one eye glinting.
    sketchDisc(s, k.head, b.head, INK_SOFT, B_HEAD);
    const std::vector<Point> helmet = {
        rigLocal(k.head, tilt, -3.2f, 0.0f), rigLocal(k.head, tilt, 3.4f, -0.1f), rigLocal(k.head, tilt, 2.4f, 1.2f),
        rigLocal(k.head, tilt, 0.6f, 3.0f),  rigLocal(k.head, tilt, 0.2f, 4.4f),  rigLocal(k.head, tilt, -0.6f, 3.0f),
        rigLocal(k.head, tilt, -2.6f, 1.4f),
    };
    sketchPolygon(s, helmet, INK_BLACK, B_HELMET);
    sketchDisc(s, rigLocal(k.head, tilt, 1.5f, -0.9f), 0.45f, GLINT, B_EYE, B_HEAD);
    sketchLimb(s, k.shoulder, k.elbow[0], k.hand[0], 0.85f, 0.75f, 0.75f, INK_BLACK, B_NEAR_ARM);
    if (l.front)
        drawSpear(s, k.hand[0], l.spear, B_SPEAR, B_IRON);
    sketchDisc(s, k.hand[0], b.handR, INK_BLACK, B_NEAR_ARM);
    sketchOutline(s, tagBit(B_BODY) | tagBit(B_HEAD), INK_BLACK);
    int dx, dy;
    sketchStep(-1.0f, 0.0f, &dx, &dy);
    sketchRim(s, tagBit(B_BODY), dx, dy, SEPIA_MID, INK_BLACK); // the tabard's shaded back
    sketchRim(s, tagBit(B_HELMET), 0, 1, SEPIA_MID, INK_BLACK); // the hat's brim catches the light
}

} // namespace

Picture drawStabbyFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    drawStabbyBody(s, stabbyLook(f));
    return sketchPicture(s);
}

namespace {

// ================================================================================================ the bomber

enum : uint8_t {
    M_FAR_LIMB = 1,
    M_NEAR_LEG,
    M_BOMB,
    M_SHINE,
    M_EYE,
    M_CAP,
    M_FUSE,
    M_SPARK,
    M_NEAR_ARM,
    M_MITT,
    M_BLAST,
};

// A bomb on legs: its body, how it is tilted and squashed, where its feet and mitts go, its face.
struct BomberLook {
    Point centre = {-0.6f, 11.4f};
    float radius = 6.0f;
    float tilt = 0.0f;                 // degrees, + forward
    Point foot[2] = {{0.6f, 0.9f}, {-1.8f, 0.9f}};
    Point hand[2] = {{2.8f, -1.6f}, {-2.6f, -1.4f}}; // from the body's side
    float toe[2] = {0.0f, 0.0f};
    bool lit = false;                  // the fuse's spark shows: the second member of each twin
    int eyes = 0;                      // 0 open, 1 crosses (dazed, hurt)
    float sway = 0.0f;                 // the fuse's sway, turns
    int blast = -1;                    // the blast's frame, -1 none
};

bool bomberLit(int action)
{
    switch (action) {
    case AN_WALK:
    case AN_JUMP:
    case AN_LAND:
    case AN_WALL_CLING:
    case AN_HURT_AIR_ALT:
    case AN_GUARD: return true;
    default: return false;
    }
}

BomberLook bomberLook(const SpriteFrame& f)
{
    BomberLook l;
    l.lit = bomberLit(f.action);
    const float ph = framePhase(f);
    l.sway = ph;
    switch (f.action) {
    case AN_IDLE:
    case AN_WALK:
        l.centre.y = 11.4f - 0.4f * std::sin(2.0f * RIG_PI * ph);
        break;
    case AN_RUN:
    case AN_JUMP: { // a waddle: rocking from foot to foot
        const float c = std::cos(2.0f * RIG_PI * ph), sn = std::sin(2.0f * RIG_PI * ph);
        l.tilt = 8.0f + 7.0f * sn;
        l.centre = {-0.4f, 11.6f - 0.6f * std::fabs(c)};
        l.foot[0] = {-0.4f + 2.6f * c, 0.9f + 1.8f * std::max(0.0f, sn)};
        l.foot[1] = {-0.4f - 2.6f * c, 0.9f + 1.8f * std::max(0.0f, -sn)};
        l.hand[0] = {2.6f - 1.2f * c, -1.2f};
        l.hand[1] = {-2.4f + 1.2f * c, -1.2f};
        break;
    }
    case AN_FALL:
    case AN_LAND:
        l.centre.y = 12.4f;
        l.tilt = -8.0f;
        l.foot[0] = {0.8f, 2.4f};
        l.foot[1] = {-1.6f, 3.2f};
        l.hand[0] = {3.0f, 2.6f + 0.6f * float(f.frame % 2)};
        l.hand[1] = {-3.0f, 3.0f - 0.6f * float(f.frame % 2)};
        break;
    case AN_SKID:
    case AN_WALL_CLING:
        l.centre = {-1.4f, 11.0f};
        l.tilt = -16.0f + 5.0f * float(f.frame);
        l.foot[0] = {2.4f, 0.9f};
        l.foot[1] = {0.2f, 0.9f};
        l.toe[0] = -30.0f;
        l.hand[0] = {1.8f, 1.6f};
        l.hand[1] = {-3.2f, 0.6f};
        break;
    case AN_HURT:
        l.radius = 5.8f;
        l.centre.y = 11.0f;
        l.tilt = -14.0f;
        l.eyes = 1;
        l.hand[0] = {3.2f, 1.0f};
        l.hand[1] = {-3.0f, 1.4f};
        break;
    case AN_HURT_AIR:
    case AN_HURT_AIR_ALT: // tumbling over
        l.centre.y = 12.0f;
        l.tilt = -90.0f * float(f.frame);
        l.eyes = 1;
        l.foot[0] = {2.4f, 3.2f};
        l.foot[1] = {-1.8f, 2.2f};
        l.hand[0] = {3.2f, 2.4f};
        l.hand[1] = {-3.2f, 1.6f};
        break;
    case AN_DAZED:
    case AN_GUARD: // sat down hard, legs out, rocking
        l.centre = {-1.2f, 7.2f};
        l.tilt = -10.0f + 8.0f * std::sin(2.0f * RIG_PI * ph);
        l.eyes = 1;
        l.foot[0] = {4.2f, 0.8f};
        l.foot[1] = {2.6f, 1.2f};
        l.toe[0] = l.toe[1] = -60.0f;
        l.hand[0] = {2.0f, -4.0f};
        l.hand[1] = {-2.6f, -4.0f};
        break;
    case AN_DIE:
        l.blast = f.frame;
        l.lit = true;
        l.radius = 6.0f + 0.5f * float(std::min(f.frame, 3));
        break;
    default: break; // an action it never plays
    }
    return l;
}

void drawBlastCloud(Sketch& s, int frame)
{
    // Frame 3 bursts: an ink cloud round a fierce heart; then smoke thins away.
    const Point c = {-0.6f, 11.0f};
    if (frame == 3) {
        for (int i = 0; i < 7; i++) {
            float a = 2.0f * RIG_PI * float(i) / 7.0f;
            sketchDisc(s, {c.x + 3.6f * std::cos(a), c.y + 4.2f * std::sin(a)}, 2.8f, INK_BLACK, M_BLAST);
        }
        sketchDisc(s, c, 4.4f, FLAME, M_BLAST);
        sketchDisc(s, c, 2.4f, EMBER, M_BLAST);
        sketchDisc(s, c, 1.2f, GLINT, M_BLAST);
    } else if (frame == 4) {
        for (int i = 0; i < 8; i++) {
            float a = 2.0f * RIG_PI * (float(i) + 0.3f) / 8.0f;
            sketchDisc(s, {c.x + 4.6f * std::cos(a), c.y + 5.4f * std::sin(a)}, 1.9f, SEPIA_DARK, M_BLAST);
        }
        sketchDisc(s, c, 1.6f, FLAME, M_BLAST);
    } else {
        for (int i = 0; i < 6; i++) {
            float a = 2.0f * RIG_PI * (float(i) + 0.6f) / 6.0f;
            sketchDisc(s, {c.x + 5.2f * std::cos(a), c.y + 6.4f * std::sin(a) + 1.0f}, 1.0f, SEPIA_MID, M_BLAST);
        }
    }
}

void drawBomberBody(Sketch& s, const BomberLook& l)
{
    if (l.blast >= 3) {
        drawBlastCloud(s, l.blast);
        return;
    }
    const Point c = sketchSnap(s, l.centre);
    const float tilt = l.tilt;
    auto onBomb = [&](float fwd, float up) { return rigLocal(c, tilt, fwd * l.radius / 5.2f, up * l.radius / 5.2f); };
    // Short legs from under the bomb.
    const Point hips[2] = {onBomb(0.9f, -4.4f), onBomb(-0.9f, -4.4f)};
    for (int i = 1; i >= 0; i--) {
        Point ankle;
        Point knee = limbJoint(hips[i], l.foot[i], 3.2f, 3.0f, 1.0f, &ankle);
        uint32_t colour = i ? SEPIA_DARK : INK_BLACK;
        uint8_t tag = i ? M_FAR_LIMB : M_NEAR_LEG;
        sketchLimb(s, hips[i], knee, ankle, 1.0f, 0.9f, 0.85f, colour, tag);
        const float toe = l.toe[i] * RIG_PI / 180.0f;
        sketchCapsule(s, ankle, {ankle.x + std::cos(toe) * 1.6f, ankle.y - std::sin(toe) * 1.6f}, 1.0f, 0.8f, colour, tag);
        if (i == 1) { // the far mitt, behind the bomb
            Point sh = onBomb(-2.0f, 0.6f), hand;
            Point el = limbJoint(sh, {sh.x + l.hand[1].x, sh.y + l.hand[1].y}, 2.4f, 2.2f, -1.0f, &hand);
            sketchLimb(s, sh, el, hand, 0.8f, 0.7f, 0.7f, SEPIA_DARK, M_FAR_LIMB);
            sketchDisc(s, hand, 1.1f, SEPIA_LIGHT, M_MITT);
        }
    }
    // The bomb: black iron, a cap and fuse on top, its shine on the upper front.
    sketchDisc(s, c, l.radius, INK_BLACK, M_BOMB);
    sketchEllipse(s, onBomb(0.0f, 5.0f), 1.5f, 1.0f, -tilt, INK_SOFT, M_CAP);
    std::vector<Point> fuse = {onBomb(0.0f, 5.6f)};
    for (int i = 1; i <= 3; i++) {
        float a = (tilt - 30.0f * float(i) + 18.0f * std::sin(2.0f * RIG_PI * (l.sway + 0.2f * float(i)))) *
            RIG_PI / 180.0f;
        Point p = fuse.back();
        fuse.push_back({p.x + std::sin(a) * 1.3f, p.y + std::cos(a) * 1.3f});
    }
    sketchChain(s, fuse, 0.5f, 0.45f, SEPIA_MID, M_FUSE);
    const Point end = fuse.back();
    if (l.lit) { // a live spark: a burst of light at the fuse's end
        sketchDisc(s, end, 1.6f, FLAME, M_SPARK);
        sketchDisc(s, end, 0.9f, EMBER, M_SPARK);
        sketchDisc(s, end, 0.45f, GLINT, M_SPARK);
    } else {
        sketchDisc(s, end, 0.6f, SEPIA_DARK, M_FUSE);
    }
    if (l.blast >= 0) { // swelling, cracks glowing through the iron
        const uint32_t crack = l.blast == 2 ? GLINT : l.blast == 1 ? EMBER : FLAME;
        for (int i = 0; i < 3 + l.blast; i++) {
            float a = 2.0f * RIG_PI * (float(i) + 0.25f) / float(3 + l.blast);
            Point p0 = {c.x + 1.0f * std::cos(a), c.y + 1.0f * std::sin(a)};
            Point p1 = {c.x + (l.radius - 0.8f) * std::cos(a + 0.3f), c.y + (l.radius - 0.8f) * std::sin(a + 0.3f)};
            sketchCapsule(s, p0, p1, 0.45f, 0.4f, crack, M_SHINE, M_BOMB);
        }
    } else {
        sketchCapsule(s, onBomb(-1.6f, 3.8f), onBomb(-3.0f, 2.6f), 0.5f, 0.45f, SEPIA_MID, M_SHINE, M_BOMB);
        // Two eyes on its front: pale, or red while the fuse is lit; crosses when it is dazed.
        for (int i = 0; i < 2; i++) {
            Point e = onBomb(i ? 2.2f : 3.9f, 0.6f);
            if (l.eyes == 1) {
                sketchCapsule(s, {e.x - 0.5f, e.y - 0.5f}, {e.x + 0.5f, e.y + 0.5f}, 0.4f, 0.4f, GLINT, M_EYE, M_BOMB);
                sketchCapsule(s, {e.x - 0.5f, e.y + 0.5f}, {e.x + 0.5f, e.y - 0.5f}, 0.4f, 0.4f, GLINT, M_EYE, M_BOMB);
            } else {
                sketchEllipse(s, e, 0.5f, 0.9f, -tilt, l.lit ? FLAME : GLINT, M_EYE, M_BOMB);
            }
        }
    }
    // The near mitt, before the bomb.
    Point sh = onBomb(1.4f, 0.2f), hand;
    Point el = limbJoint(sh, {sh.x + l.hand[0].x, sh.y + l.hand[0].y}, 2.4f, 2.2f, -1.0f, &hand);
    sketchLimb(s, sh, el, hand, 0.85f, 0.75f, 0.75f, INK_BLACK, M_NEAR_ARM);
    sketchDisc(s, hand, 1.2f, BONE, M_MITT);
    sketchOutline(s, tagBit(M_MITT), INK_BLACK); // pale mitts, inked round
}

} // namespace

Picture drawBomberFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    drawBomberBody(s, bomberLook(f));
    return sketchPicture(s);
}

// ================================================================================================ the gibs

Picture drawGibFrame(const SpriteFrame& f, int w, int h)
{
    if (f.action == AN_WALK)
        return drawGhostGib(f, w, h);
    // The six pieces of a burst stretch, each with its torn end red: its masked head, its chest, an arm with its
    // hand, a forearm, a thigh, a shin and its foot.
    Sketch s = makeSketch(f, w, h);
    switch (f.action == AN_IDLE ? f.frame : 0) { // the actions no gib plays show its head
    case 0:
        sketchDisc(s, {-0.2f, 0.2f}, 2.3f, INK_BLACK, 1);
        sketchEllipse(s, {0.7f, 0.0f}, 1.3f, 1.7f, 0.0f, BONE, 2, 1);
        sketchDisc(s, {1.1f, 0.4f}, 0.45f, INK_BLACK, 1, 2);
        sketchDisc(s, {-0.6f, -2.0f}, 0.9f, BLOOD, 3);
        break;
    case 1:
        sketchEllipse(s, {0.0f, 0.0f}, 2.5f, 1.8f, 20.0f, INK_BLACK, 1);
        for (int i = 0; i < 2; i++)
            sketchCapsule(s, {-1.0f, 0.6f - 1.1f * float(i)}, {1.2f, 0.9f - 1.1f * float(i)}, 0.4f, 0.4f, SEPIA_MID,
                          2, 1);
        sketchDisc(s, {-2.2f, -0.4f}, 0.9f, BLOOD, 3);
        break;
    case 2:
        sketchCapsule(s, {-2.2f, -1.8f}, {1.4f, 1.4f}, 0.7f, 0.6f, INK_BLACK, 1);
        sketchCapsule(s, {1.4f, 1.4f}, {2.4f, 2.4f}, 1.0f, 0.5f, INK_BLACK, 1);
        sketchDisc(s, {-2.2f, -1.8f}, 0.8f, BLOOD, 3);
        break;
    case 3:
        sketchCapsule(s, {-2.0f, 0.6f}, {1.6f, -0.6f}, 0.7f, 0.7f, SEPIA_DARK, 1);
        sketchDisc(s, {2.0f, -0.8f}, 1.0f, SEPIA_DARK, 1);
        sketchDisc(s, {-2.2f, 0.7f}, 0.8f, BLOOD, 3);
        break;
    case 4:
        sketchCapsule(s, {-1.6f, 1.8f}, {1.2f, -1.6f}, 1.0f, 0.8f, INK_BLACK, 1);
        sketchDisc(s, {-1.6f, 1.8f}, 0.9f, BLOOD, 3);
        break;
    default:
        sketchCapsule(s, {-0.4f, 2.4f}, {-0.2f, -1.6f}, 0.8f, 0.7f, INK_BLACK, 1);
        sketchCapsule(s, {-0.2f, -1.6f}, {2.0f, -2.0f}, 0.8f, 0.6f, INK_BLACK, 1);
        sketchDisc(s, {-0.4f, 2.4f}, 0.8f, BLOOD, 3);
        break;
    }
    return sketchPicture(s);
}
