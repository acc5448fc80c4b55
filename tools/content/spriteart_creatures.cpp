// The creatures that are not built on the humanoid rig: the spikeblob (a low dome of ink that shoots its spines
// straight up), the squidy (an ink squid that swims mantle first and dashes) and the ghost (a hooded shroud of
// paper with long claws, passing through walls), and the ghost's torn piece.
#include "content/spriteart.h"

#include "world/agent.h"

#include <algorithm>
#include <cmath>

namespace {

enum : uint8_t {
    C_FAR = 1, // limbs and strands on the far side
    C_TAIL,
    C_BODY,
    C_MARK,
    C_EYE,
    C_NEAR,
    C_SPINE,
    C_TIP,
    C_WISP, // loose ink: motes, streaks, puffs
    C_FACE,
};

constexpr uint32_t GHOST_SHROUD = 0xd9d3c6e0u; // pale paper the light shows through
constexpr uint32_t GHOST_SHADE = 0xa99f8ed8u;
constexpr uint32_t GHOST_TAIL = 0xc9c2b4a0u;

Point polar(Point c, float r, float degrees)
{
    const float a = degrees * RIG_PI / 180.0f;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

uint64_t bits(std::initializer_list<uint8_t> tags)
{
    uint64_t b = 0;
    for (uint8_t t : tags)
        b |= tagBit(t);
    return b;
}

void cross(Sketch& s, Point c, uint32_t colour, uint8_t tag, uint8_t clip)
{
    sketchCapsule(s, {c.x - 0.5f, c.y - 0.5f}, {c.x + 0.5f, c.y + 0.5f}, 0.35f, 0.35f, colour, tag, clip);
    sketchCapsule(s, {c.x - 0.5f, c.y + 0.5f}, {c.x + 0.5f, c.y - 0.5f}, 0.35f, 0.35f, colour, tag, clip);
}

// ================================================================================================ the spikeblob

struct BlobLook {
    Point centre = {0.5f, 2.6f};
    float rx = 4.8f, ry = 3.0f;
    float spines = 1.2f;  // the short spines along its back
    float spike = 0.0f;   // how far its three long spikes stand, texels above its back
    float sway = 0.0f;    // the spines' lean, degrees
    bool dazed = false;
};

BlobLook blobLook(const SpriteFrame& f)
{
    BlobLook l;
    const int k = f.frame;
    switch (f.action) {
    case AN_IDLE: {
        const float breathe[4] = {0.0f, 0.2f, 0.35f, 0.2f};
        l.ry += breathe[k % 4];
        l.rx -= 0.5f * breathe[k % 4];
        l.sway = 8.0f * std::sin(2.0f * RIG_PI * framePhase(f));
        break;
    }
    case AN_WALK: { // an inchworm crawl: reaching forward, then drawing its back end after it
        const float reach[4] = {0.0f, 0.6f, 0.3f, -0.5f}, lift[4] = {0.0f, -0.5f, 0.1f, 0.5f};
        l.centre.x += reach[k % 4];
        l.rx += reach[k % 4];
        l.ry += lift[k % 4];
        l.sway = -6.0f * reach[k % 4] * 2.0f;
        break;
    }
    case AN_ATTACK_UP: { // the spikes thrust up over frames 0-1, stand on 2-4 (held while she is above), sink
        const float up[6] = {5.0f, 14.0f, 19.8f, 19.4f, 19.8f, 7.0f};
        l.spike = up[std::clamp(k, 0, 5)];
        l.ry = k == 0 ? 2.8f : k <= 4 ? 3.6f : 3.2f;
        l.rx = k == 0 ? 5.4f : 4.8f;
        l.spines = 2.0f;
        break;
    }
    case AN_HURT: {
        const float squash[4] = {1.0f, 0.8f, 0.5f, 0.3f};
        l.ry = 3.4f - 1.2f * squash[k % 4];
        l.rx = 5.0f + 0.6f * squash[k % 4];
        l.centre.x += k % 2 ? 0.3f : -0.3f;
        l.spines = 0.8f;
        l.sway = -30.0f;
        l.dazed = true;
        break;
    }
    default: break; // an action it never plays
    }
    return l;
}

void drawSpikeblob(Sketch& s, const BlobLook& l)
{
    const Point c = l.centre;
    // Three long spikes from its back, fanned a little, black with pale iron tips.
    if (l.spike > 0.0f)
        for (int i = -1; i <= 1; i++) {
            const Point root = {c.x + 2.2f * float(i), c.y + l.ry - 0.8f - 0.6f * float(i * i)};
            const Point tip = rigPoint(root, 5.0f * float(i), l.spike - 1.5f * float(i * i));
            sketchCapsule(s, root, tip, 0.75f, 0.45f, SPRITE_INK, C_SPINE);
            sketchCapsule(s, rigPoint(tip, 180.0f + 5.0f * float(i), 1.8f), tip, 0.45f, 0.4f, SPRITE_IRON, C_TIP,
                          C_SPINE);
        }
    // Short spines over its back.
    for (int i = 0; i < 7; i++) {
        const float a = 15.0f + 25.0f * float(i);
        const Point root = {c.x + l.rx * 0.85f * std::cos(a * RIG_PI / 180.0f),
                            c.y + l.ry * 0.85f * std::sin(a * RIG_PI / 180.0f)};
        const float out = 90.0f - a + l.sway; // pointing away from the dome, leaning with the sway
        sketchCapsule(s, root, rigPoint(root, out, l.spines + (i % 2 ? 0.3f : 1.1f)), 0.55f, 0.35f, SPRITE_INK,
                      C_SPINE);
    }
    // The dome, its little feet and its eyes at the front.
    sketchEllipse(s, c, l.rx, l.ry, 0.0f, SPRITE_INK, C_BODY);

    sketchOutline(s, bits({C_BODY}), SPRITE_INK);
    sketchRim(s, bits({C_BODY}), 0, 1, SPRITE_SEPIA_DARK, SPRITE_INK); // its back catches the light
    sketchCapsule(s, {c.x - 2.2f, c.y + l.ry - 1.4f}, {c.x + 0.8f, c.y + l.ry - 1.1f}, 0.45f, 0.45f,
                  SPRITE_SEPIA_MID, C_MARK, C_BODY);
    for (int i = 0; i < 2; i++) {
        const Point e = {c.x + l.rx - 1.4f - 1.6f * float(i), c.y + 0.2f + 0.2f * float(i)};
        if (l.dazed)
            cross(s, e, SPRITE_GLINT, C_EYE, C_BODY);
        else
            sketchEllipse(s, e, 0.45f, 0.8f, 0.0f, SPRITE_GLINT, C_EYE, C_BODY);
    }
    sketchTidy(s, bits({C_BODY}));
}

// ================================================================================================ the squidy

struct SquidLook {
    Point mantle = {1.6f, 6.4f}; // the mantle's middle
    float rx = 4.4f, ry = 4.0f, tilt = 0.0f;
    float wave = 0.0f;   // the arms' wave, turns
    float spread = 1.0f; // how wide the arms fan, 0 together
    float stream = 0.3f; // 0 the arms curling, 1 straight back
    int eye = 0;         // 0 open, 1 narrowed, 2 crossed
    int streaks = 0;     // speed lines behind it, a frame number + 1
    bool inked = false;  // a puff of ink behind it
};

SquidLook squidLook(const SpriteFrame& f)
{
    SquidLook l;
    const int k = f.frame;
    const float ph = framePhase(f);
    switch (f.action) {
    case AN_PUNCH_1: { // gathering for the dash: squeezed short and fat, arms drawn in, eye narrowed
        const float t = float(k + 1) / 3.0f;
        l.rx = 4.2f - 1.0f * t;
        l.ry = 4.0f + 0.6f * t;
        l.mantle.x = 1.6f - 1.0f * t;
        l.spread = 1.0f - 0.8f * t;
        l.stream = 0.1f;
        l.wave = 0.2f * float(k);
        l.eye = 1;
        break;
    }
    case AN_ATTACK_UP: // the dash: drawn out long, arms straight back, ink streaming off it
        l.rx = 5.0f;
        l.ry = 3.2f;
        l.mantle.x = 1.4f;
        l.spread = 0.35f;
        l.stream = 1.0f;
        l.wave = 0.25f * float(k);
        l.eye = 1;
        l.streaks = k + 1;
        break;
    case AN_PUNCH_RECOVER_1: {
        const float t = float(k) / 3.0f;
        l.rx = 4.8f - 0.6f * t;
        l.ry = 3.2f + 0.8f * t;
        l.spread = 0.35f + 0.65f * t;
        l.stream = 1.0f - 0.7f * t;
        l.wave = 0.25f * float(k);
        break;
    }
    case AN_HURT:
    case AN_HURT_AIR:
    case AN_DIE: { // knocked: tumbling, arms flung out, a cloud of its ink
        const float tumble[4] = {-30.0f, -15.0f, 8.0f, 20.0f};
        l.tilt = tumble[k % 4];
        l.mantle = {1.2f, 6.8f};
        l.rx = 3.8f;
        l.ry = 3.8f;
        l.spread = 1.6f;
        l.stream = 0.0f;
        l.wave = 0.3f * float(k);
        l.eye = 2;
        l.inked = true;
        break;
    }
    default: { // swimming, and every action it never plays: a jet stroke a loop, the arms fanning and closing
        const float pulse = std::sin(2.0f * RIG_PI * ph);
        l.rx = 4.4f + 0.4f * pulse;
        l.ry = 4.0f - 0.4f * pulse;
        l.spread = 0.8f + 0.5f * pulse;
        l.wave = ph;
        l.stream = 0.35f;
        break;
    }
    }
    return l;
}

void drawSquidy(Sketch& s, const SquidLook& l)
{
    const float tilt = l.tilt;
    auto on = [&](float u, float v) { return rigLocal(l.mantle, tilt, u, v); };
    if (l.inked) // a puff of its ink hanging behind it
        for (int i = 0; i < 3; i++)
            sketchDisc(s, {-5.6f + 1.4f * float(i), 9.6f - 2.6f * float(i)}, 1.7f - 0.3f * float(i),
                       SPRITE_SEPIA_DARK, C_WISP);
    // Six arms from under its head, trailing back, the far ones in sepia.
    const Point root = on(-l.rx + 0.4f, -0.4f);
    for (int arm = 0; arm < 6; arm++) {
        const float lane = (float(arm) - 2.5f) * 1.1f * l.spread;
        std::vector<Point> pts = {{root.x, root.y + lane * 0.5f}};
        for (int i = 1; i <= 5; i++) {
            const float t = float(i) / 5.0f;
            const float curl = (1.0f - l.stream) * 1.8f * t * t * (arm % 2 ? 1.0f : -1.0f);
            const float wave = (1.0f - 0.6f * l.stream) * std::sin(2.0f * RIG_PI * (l.wave + 0.18f * float(i) +
                                                                                   0.13f * float(arm)));
            pts.push_back({root.x - 1.55f * float(i), root.y + lane * (0.5f + 0.5f * t) + wave + curl});
        }
        const bool near = arm % 2 == 1;
        sketchChain(s, pts, 0.85f, 0.4f, near ? SPRITE_INK : SPRITE_SEPIA_DARK, near ? C_NEAR : C_FAR);
    }
    // The mantle, pointed at the front, with its two fins, and the head where the arms meet.
    sketchEllipse(s, l.mantle, l.rx, l.ry, -tilt, SPRITE_INK, C_BODY);
    sketchPolygon(s, {on(l.rx - 2.2f, 2.2f), on(l.rx + 1.4f, 0.0f), on(l.rx - 2.2f, -2.2f)}, SPRITE_INK, C_BODY);
    sketchPolygon(s, {on(l.rx - 0.6f, 0.8f), on(l.rx - 3.2f, l.ry + 1.4f), on(l.rx - 3.6f, 0.6f)}, SPRITE_INK,
                  C_BODY);
    sketchPolygon(s, {on(l.rx - 0.6f, -0.8f), on(l.rx - 3.2f, -l.ry - 1.4f), on(l.rx - 3.6f, -0.6f)}, SPRITE_INK,
                  C_BODY);
    sketchOutline(s, bits({C_BODY}), SPRITE_INK);
    // Spots along its mantle, its lit back and the great eye.
    sketchRim(s, bits({C_BODY}), 0, -1, SPRITE_SEPIA_DARK, SPRITE_INK);
    for (int i = 0; i < 3; i++)
        sketchDisc(s, sketchSnap(s, on(2.4f - 1.6f * float(i), 1.4f - 0.3f * float(i))), 0.45f, SPRITE_SEPIA_MID,
                   C_MARK, C_BODY);
    const Point eye = sketchSnap(s, on(-l.rx + 1.6f, 0.2f));
    if (l.eye == 2) {
        cross(s, eye, SPRITE_GLINT, C_EYE, C_BODY);
    } else {
        // A round eye of four texels, its pupil looking ahead; narrowed to a slit.
        const Point middle = {eye.x + 0.5f, eye.y + 0.5f};
        if (l.eye == 1)
            sketchCapsule(s, {middle.x - 1.0f, eye.y}, {middle.x + 1.0f, eye.y}, 0.45f, 0.45f, SPRITE_GLINT, C_EYE,
                          C_BODY);
        else
            sketchDisc(s, middle, 1.05f, SPRITE_GLINT, C_EYE, C_BODY);
        sketchPut(s, int(std::floor(s.originU - eye.x - 1.0f)), int(std::floor(s.floorV - eye.y)), SPRITE_INK, C_BODY);
    }
    sketchTidy(s, bits({C_BODY}));
    // Dashing, it leaves lines of ink behind it.
    if (l.streaks)
        for (int i = 0; i < 3; i++) {
            const float y = 3.6f + 3.0f * float(i) + 0.6f * float((l.streaks + i) % 2);
            const float x = -4.0f - 1.2f * float((l.streaks + 2 * i) % 3);
            sketchCapsule(s, {x, y}, {x - 2.6f, y}, 0.35f, 0.3f, SPRITE_SEPIA_MID, C_WISP);
        }
}

// ================================================================================================ the ghost

struct GhostLook {
    Point head = {1.0f, 16.2f};
    float lean = 0.0f;     // degrees, + forward
    float wind = 0.25f;    // how far its tail streams back, 0 hanging
    float wave = 0.0f;     // its hem's ripple, turns
    Point hand[2] = {{4.8f, 7.4f}, {3.4f, 8.0f}}; // near and far claws, from the shoulder's side
    float fade = 0.0f;     // 0 whole, 1 dissolved into motes
    bool shriek = false;   // its mouth torn open
    bool slash = false;    // the arc of a swipe
    int slashFrame = 0;
};

GhostLook ghostLook(const SpriteFrame& f)
{
    GhostLook l;
    const int k = f.frame;
    const float ph = framePhase(f);
    switch (f.action) {
    case AN_IDLE: {
        const float bob[4] = {0.0f, 0.5f, 0.8f, 0.4f};
        l.head.y += bob[k % 4];
        l.hand[0].y += bob[k % 4] - 0.3f * std::sin(2.0f * RIG_PI * ph);
        l.hand[1].y += bob[k % 4];
        l.wave = ph;
        break;
    }
    case AN_WALK: // setting off: leaning in, the claws coming up
    case AN_JUMP: { // and drawing up again at the end of a chase
        const float t = f.action == AN_WALK ? float(k + 1) / 3.0f : 1.0f - float(k + 1) / 3.0f;
        l.lean = 20.0f * t;
        l.wind = 0.25f + 0.5f * t;
        l.hand[0] = {4.8f + 1.4f * t, 7.4f + 3.4f * t};
        l.hand[1] = {3.4f + 1.4f * t, 8.0f + 2.8f * t};
        l.wave = 0.3f * float(k);
        break;
    }
    case AN_RUN: { // the chase: leant into it, its tail streaming straight back
        l.lean = 22.0f;
        l.wind = 0.8f;
        l.head.y += k % 2 ? 0.4f : 0.0f;
        l.hand[0] = {6.2f, 11.0f + 0.4f * float(k % 2)};
        l.hand[1] = {4.8f, 10.4f - 0.4f * float(k % 2)};
        l.wave = ph * 2.0f;
        break;
    }
    case AN_ATTACK_UP: { // the swipe: rears back with its claw raised, rakes it forward and down through her
        static const Point claw[8] = {{1.0f, 17.4f}, {-0.8f, 19.0f}, {-1.4f, 19.2f}, {13.4f, 12.6f},
                                      {14.4f, 8.6f}, {12.8f, 5.2f},  {6.0f, 7.0f},   {4.2f, 7.6f}};
        const float leans[8] = {-6.0f, -14.0f, -16.0f, 18.0f, 24.0f, 20.0f, 10.0f, 4.0f};
        const int i = std::clamp(k, 0, 7);
        l.lean = leans[i];
        l.hand[0] = claw[i];
        l.hand[1] = i >= 3 && i <= 5 ? Point{2.0f, 11.4f} : Point{3.0f, 9.4f};
        l.wind = i >= 3 && i <= 5 ? 0.7f : 0.35f;
        l.wave = 0.25f * float(k);
        l.shriek = i >= 2 && i <= 4;
        l.slash = i >= 3 && i <= 5;
        l.slashFrame = i;
        break;
    }
    case AN_HURT_AIR: { // knocked flying, thrown back and flailing
        const float leans[4] = {-38.0f, -48.0f, -40.0f, -30.0f};
        l.lean = leans[k % 4];
        l.wind = -0.2f;
        l.hand[0] = {1.6f, 13.6f + float(k % 2)};
        l.hand[1] = {-1.0f, 14.4f - float(k % 2)};
        l.wave = 0.3f * float(k);
        l.shriek = true;
        break;
    }
    case AN_GUARD: // the teleport: it comes apart into motes of ink, and gathers again from them
        l.fade = std::min(1.0f, float(k + 1) / 4.0f);
        l.wave = 0.3f * float(k);
        l.wind = 0.1f;
        break;
    case AN_DIE: { // a last shriek, then it tears apart and its rags sink away
        l.shriek = true;
        l.lean = -10.0f - 4.0f * float(k);
        l.hand[0] = {2.6f, 14.0f};
        l.hand[1] = {-0.4f, 14.6f};
        l.fade = k < 2 ? 0.0f : std::min(1.0f, float(k - 1) / 6.0f);
        l.head.y -= 0.8f * float(std::max(0, k - 2));
        l.wave = 0.3f * float(k);
        break;
    }
    default: break; // an action it never plays: hovering
    }
    return l;
}

void drawGhost(Sketch& s, const GhostLook& l, int seed)
{
    const Point head = sketchSnap(s, l.head);
    const float lean = l.lean;
    const Point neck = rigLocal(head, lean, -0.2f, -2.6f);
    auto body = [&](float u, float v) { return rigLocal(neck, lean, u, v); };
    // The far arm, behind the shroud.
    const Point shoulderFar = body(1.2f, -0.8f), shoulderNear = body(1.8f, -1.4f);
    auto arm = [&](Point shoulder, Point hand, uint32_t colour, uint8_t tag, float r) {
        Point end;
        const Point elbow = limbJoint(shoulder, hand, 3.6f, 3.8f + std::max(0.0f, hand.x - 8.0f) * 0.9f, -1.0f, &end);
        sketchCapsule(s, shoulder, elbow, r, r * 0.85f, colour, tag);
        sketchCapsule(s, elbow, end, r * 0.85f, r * 0.7f, colour, tag);
        // Three long claws, on from the forearm.
        Point d = {end.x - elbow.x, end.y - elbow.y};
        const float len = std::max(0.01f, std::sqrt(d.x * d.x + d.y * d.y));
        d = {d.x / len, d.y / len};
        for (int i = -1; i <= 1; i++) {
            const float a = 0.45f * float(i), cs = std::cos(a), sn = std::sin(a);
            const Point c = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
            sketchCapsule(s, end, {end.x + c.x * 2.4f, end.y + c.y * 2.4f}, 0.55f, 0.3f, SPRITE_INK, tag);
        }
    };
    arm(shoulderFar, l.hand[1], GHOST_SHADE, C_FAR, 0.8f);
    // The shroud: from the hood over its shoulders, swelling, then narrowing into a tail that streams back.
    std::vector<Point> shroud = {body(-2.0f, 0.8f), body(2.4f, 0.6f), body(3.4f, -2.6f), body(3.6f, -7.0f)};
    const int hem = 6;
    for (int i = 0; i <= hem; i++) {
        const float t = float(i) / float(hem);
        const float back = -7.6f * t * (0.4f + 0.6f * std::max(0.0f, l.wind)) - 1.0f;
        const float drop = -10.6f - 3.0f * t * (1.0f - std::max(0.0f, l.wind)) + 2.4f * t * l.wind;
        const float rip = 0.8f * std::sin(2.0f * RIG_PI * (l.wave + 0.7f * t)) * t;
        const float tatter = i % 2 ? 1.1f : 0.0f;
        shroud.push_back(body(2.4f - 3.0f * t + back * 0.6f, drop + rip + tatter));
    }
    shroud.push_back(body(-4.8f - 2.0f * std::max(0.0f, l.wind), -3.6f));
    shroud.push_back(body(-3.0f, -0.6f));
    sketchPolygon(s, shroud, GHOST_SHROUD, C_BODY);
    // The last of its tail thins to nothing.
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            const Point p = sketchTexelCentre(s, x, y);
            if (sketchTagAt(s, x, y) == C_BODY && p.y < neck.y - 9.0f - 2.0f * l.wind && p.x < neck.x - 1.0f)
                sketchPut(s, x, y, GHOST_TAIL, C_TAIL);
        }
    // The hood, its face a hollow with two points of light.
    sketchDisc(s, head, 3.4f, GHOST_SHROUD, C_BODY);
    sketchEllipse(s, rigLocal(head, lean, 1.2f, -0.3f), 1.9f, 2.3f, -lean, SPRITE_INK, C_FACE, C_BODY);
    for (float u : {0.6f, 2.0f})
        sketchDisc(s, sketchSnap(s, rigLocal(head, lean, u, 0.3f)), 0.4f, SPRITE_GLINT, C_EYE, C_FACE);
    if (l.shriek)
        sketchEllipse(s, rigLocal(head, lean, 1.4f, -1.4f), 0.5f, 0.8f, -lean, 0x8e6946ffu, C_EYE, C_FACE);
    // Folds of the shroud in its shade.
    sketchCapsule(s, body(0.6f, -1.0f), body(-0.6f, -6.0f), 0.4f, 0.3f, GHOST_SHADE, C_MARK, C_BODY);
    sketchCapsule(s, body(-1.8f, -1.2f), body(-3.2f, -5.0f), 0.4f, 0.3f, GHOST_SHADE, C_MARK, C_BODY);
    arm(shoulderNear, l.hand[0], GHOST_SHROUD, C_NEAR, 0.95f);
    sketchOutline(s, bits({C_BODY, C_TAIL, C_NEAR, C_FAR}), SPRITE_INK);
    sketchTidy(s, bits({C_TAIL}));
    // The swipe's arc, raked through the air behind its claw.
    if (l.slash) {
        const Point c = {6.0f, 13.0f};
        const float from = l.slashFrame == 3 ? 70.0f : l.slashFrame == 4 ? 30.0f : -5.0f;
        for (int i = 0; i < 3; i++) {
            std::vector<Point> arc;
            for (int j = 0; j <= 5; j++)
                arc.push_back(polar(c, 6.0f + 1.2f * float(i), from - 12.0f * float(j) + 50.0f));
            sketchChain(s, arc, 0.3f, 0.3f, SPRITE_SEPIA_LIGHT, C_WISP, TAG_ANY);
        }
    }
    // Dissolving: texel by texel it scatters into motes, the rest blown apart.
    if (l.fade > 0.0f) {
        std::vector<uint32_t> keep = s.colour;
        for (int y = 0; y < s.h; y++)
            for (int x = 0; x < s.w; x++) {
                if (!keep[size_t(y) * s.w + x])
                    continue;
                uint32_t hsh = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(seed) * 83492791u;
                hsh ^= hsh >> 13;
                hsh *= 0x5bd1e995u;
                const float r = float((hsh >> 8) & 0xffffu) / 65535.0f;
                if (r < l.fade)
                    sketchPut(s, x, y, 0, 0);
                if (r < l.fade * 0.18f && r > l.fade * 0.1f) // a mote, drifted up
                    sketchPut(s, x, std::max(0, y - 1 - int(3.0f * l.fade)), SPRITE_INK, C_WISP);
            }
    }
}

} // namespace

Picture drawSpikeblobFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    drawSpikeblob(s, blobLook(f));
    return sketchPicture(s);
}

Picture drawSquidyFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    SpriteFrame at = f;
    switch (f.action) {
    case AN_RUN:
    case AN_PUNCH_1:
    case AN_ATTACK_UP:
    case AN_PUNCH_RECOVER_1:
    case AN_HURT:
    case AN_HURT_AIR:
    case AN_DIE: break;
    default: at.action = AN_RUN, at.frame = 0, at.count = 4; // an action it never plays
    }
    drawSquidy(s, squidLook(at));
    return sketchPicture(s);
}

Picture drawGhostFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    SpriteFrame at = f;
    switch (f.action) {
    case AN_IDLE:
    case AN_WALK:
    case AN_RUN:
    case AN_JUMP:
    case AN_ATTACK_UP:
    case AN_HURT_AIR:
    case AN_GUARD:
    case AN_DIE: break;
    default: at.action = AN_IDLE, at.frame = 0, at.count = 4;
    }
    drawGhost(s, ghostLook(at), at.action * 31 + at.frame);
    return sketchPicture(s);
}

Picture drawGhostGib(const SpriteFrame& f, int w, int h)
{
    // The ghost's piece: a torn rag of its hood with the hollow of its face, the tear red.
    Sketch s = makeSketch(f, w, h);
    sketchPolygon(s, {{2.4f, 1.8f}, {0.6f, 2.6f}, {-1.8f, 2.2f}, {-2.4f, -0.2f}, {-1.4f, -2.2f}, {0.2f, -1.4f},
                      {1.2f, -2.4f}, {2.6f, -0.6f}},
                  GHOST_SHROUD | 0xffu, C_BODY);
    sketchEllipse(s, {0.6f, 0.4f}, 1.1f, 1.4f, 0.0f, SPRITE_INK, C_FACE, C_BODY);
    sketchDisc(s, sketchSnap(s, {0.4f, 0.6f}), 0.4f, SPRITE_GLINT, C_EYE, C_FACE);
    sketchOutline(s, bits({C_BODY}), SPRITE_INK);
    sketchCapsule(s, {-1.4f, -2.2f}, {1.2f, -2.4f}, 0.6f, 0.6f, SPRITE_BLOOD, C_MARK);
    return sketchPicture(s);
}
