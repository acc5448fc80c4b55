// The girl's frames: her rig posed for every action she plays (each its own pose, each frame of a loop a step of
// its motion), the front layer of her impaled body and the streaks of her dash trail, in ink and sepia with her
// red scarf.
#include "content/spriteart.h"

#include "world/agent.h"

#include <algorithm>
#include <cmath>

namespace {

// Her colours. Each is one that her shatter knows by its red (255, 230, 145, 186, 142, 90, 59, anything else),
// so the blood bits of a burst take her picture's tones from the particle sheet.
constexpr uint32_t INK_BLACK = 0x1e1a16ffu;  // outline, hair, stockings, boots, the near arm
// The first byte of each colour is its red, the value the shatter matches on: 0x5a is 90, 0x8e is
// 142, 0xba is 186, 0xe6 is 230 and 0x91 is 145. Changing that byte moves the tone to another
// entry or to the fallback.
constexpr uint32_t FAR_SIDE = 0x5a3c28ffu;   // the limbs on her far side, in sepia
constexpr uint32_t COAT = 0x8e6946ffu;       // her coat, in sepia
constexpr uint32_t COAT_SHADE = 0x5a3c28ffu; // its side away from the light
constexpr uint32_t LINE = 0xba966effu;       // the light lines between her parts
constexpr uint32_t STREAK = 0xba966effu;     // the dash trail's pale sepia
constexpr uint32_t SKIN = 0xe6d6baffu;       // her face
constexpr uint32_t SCARF = 0x91141affu;      // the scarf, the one strong colour

// Tags start at 1 because 0 marks an empty texel, as the clearing loop in drawGirlFrame writes it.
// Each tag is also a bit in a 64-bit mask through tagBit, so the values must stay below 64.
enum : uint8_t {
    T_FAR_ARM = 1,
    T_FAR_LEG,
    T_TAIL,
    T_NEAR_LEG,
    T_BOOT,
    T_COAT,
    T_HAIR,
    T_HEAD,
    T_FACE,
    T_SCARF,
    T_NEAR_ARM,
    T_STREAK,
};

// Her build, texels: 22 texels tall standing, a head of six, limbs two texels thick.
constexpr Build GIRL = {5.0f, 4.6f, 6.2f, 0.9f, 0.3f, 2.85f, 3.2f, 3.0f, 1.2f, 0.9f, 0.62f, 0.8f, 1.5f};

// Pose rows: {hip}, lean, nod, {{near hand}, {far hand}} from the shoulder, {{near ankle}, {far ankle}},
// {toes}, wind, ripple.
constexpr Pose STAND = {{0.1f, 10.1f}, 4, 0, {{1.5f, -5.7f}, {-0.9f, -6.0f}}, {{1.2f, 0.9f}, {-1.1f, 0.9f}},
                        {0, 0}, 25, 0};
// The guard. The standing punches begin and end on it, both kicks come down through it, and the
// recoveries mix from it back to STAND, so a change here shows in all of those.
constexpr Pose FIGHT = {{-0.4f, 9.5f}, 10, -4, {{2.2f, -2.0f}, {1.8f, -1.5f}}, {{2.0f, 0.9f}, {-2.0f, 0.9f}},
                        {0, 10}, 50, 0};
constexpr Pose CROUCH = {{-1.8f, 4.6f}, 40, -24, {{1.5f, -3.6f}, {0.6f, -3.9f}}, {{1.7f, 0.9f}, {-1.5f, 0.9f}},
                         {0, 25}, 30, 0};
// A wind of 160 sends the scarf almost straight up: before the ripple, each link in scarfTail
// rises by -cos(160) * 1.25, about 1.17 texels.
constexpr Pose FALL = {{0.0f, 10.8f}, -4, -10, {{5.0f, 2.4f}, {-4.8f, 3.0f}}, {{1.8f, 1.4f}, {-1.4f, 3.0f}},
                       {30, 40}, 160, 0};
constexpr Pose AIR = {{0.0f, 11.0f}, 8, -4, {{2.0f, -1.2f}, {1.4f, -0.8f}}, {{1.6f, 4.2f}, {-1.2f, 3.0f}},
                      {30, 45}, 120, 0};
// Shared by the three save actions, so the kneeling down, the held ring and the rising meet on the
// same pose.
constexpr Pose KNEEL = {{-1.0f, 4.2f}, 40, -10, {{1.4f, -6.4f}, {-0.8f, -3.8f}}, {{2.2f, 0.9f}, {-3.4f, 0.9f}},
                        {0, 75}, 140, 0};
// A negative lean tips her toward her back, so -92 lays her flat. AN_DIE_FLOOR ends on this pose
// and AN_DIE_REST holds it.
constexpr Pose LYING = {{-3.0f, 1.7f}, -92, 6, {{0.6f, -3.0f}, {-3.5f, -1.0f}}, {{4.4f, 0.8f}, {3.4f, 2.6f}},
                        {-60, -30}, 10, 0};

constexpr Gait RUN = {7.6f, 4.8f, 9.9f, 0.5f, 18.0f, 3.0f, -3.8f, 0.4f, 85.0f};


// ---- the actions ----

Pose punchPose(int arm, int kind, float t)
{
    // kind 0 a straight punch, 1 a rising hook; t runs 0 (wind-up) .. 4 (back on guard) over the five frames.
    Pose base = FIGHT;
    // The keys start as copies of the guard, so a field that no branch sets keeps its guard value.
    // They are copied into the keys array at the end, so changes to them must come before it.
    Pose pull = base, hit = base, back = base;
    pull.hand[arm] = {0.2f, -2.4f};
    pull.lean = 6;
    // Defaults for the moment of the blow. The jab keeps this hip and lean, the other two branches
    // replace them, and the wind of 95 holds for all three.
    hit.hip = {-1.0f, 9.6f};
    hit.lean = 16;
    hit.wind = 95;
    // Arm 0 is the near one and 1 the far one, so 1 - arm is the hand that does not strike.
    if (kind == 0 && arm == 0) { // the jab, from the near side
        hit.hand[arm] = {5.7f, -0.9f};
        hit.hand[1 - arm] = {0.6f, -2.4f};
    } else if (kind == 0) { // the cross: from the far side, stepping in lower, aimed higher
        hit.hip = {-1.4f, 9.0f};
        hit.lean = 24;
        hit.nod = -18;
        hit.hand[arm] = {5.2f, 0.8f};
        hit.hand[1 - arm] = {-0.6f, -2.2f};
        hit.foot[0] = {2.6f, 0.9f};
    } else {
        // Any kind other than 0 lands here, including the kind 2 that airPunchPose passes. The hip
        // rises from the guard's 9.5 to 10.3 and the far heel lifts, which carries the fist above
        // the shoulder.
        hit.hip = {-0.6f, 10.3f};
        hit.lean = 6;
        hit.nod = -16;
        hit.hand[arm] = {3.6f, 2.4f};
        hit.hand[1 - arm] = {0.8f, -2.6f};
        hit.foot[1] = {-2.0f, 1.4f};
        hit.toe[1] = 50;
    }
    back.hand[arm] = {3.0f, -1.8f};
    // One key for each whole t. The blow lands at t = 1, at t = 2 it has slid only a quarter of
    // the way back, so the extended arm reads for two frames, and t = 4 is exactly FIGHT, where
    // recoverPose takes over.
    const Pose keys[5] = {pull, hit, rippledPose(mixPose(hit, back, 0.25f), 0.5f), back, base};
    return trackPose(keys, 5, t, false);
}

// Takes arms, lean, nod and the hip's x from the standing punch, then overwrites hip height, feet,
// toes and wind. The cross's step and the hook's lifted heel therefore never show in the air.
Pose airPunchPose(int arm, int kind, float t)
{
    Pose p = punchPose(arm, kind, t);
    // Her legs tucked under her, the scarf lifted.
    p.hip.y = 11.0f;
    p.foot[0] = {1.6f, 4.4f};
    p.foot[1] = {-1.3f, 3.2f};
    p.toe[0] = 30;
    p.toe[1] = 45;
    p.wind = 120;
    // The other hand is taken from a second, straight punch thrown by the other arm at the same t.
    // With arm 0 at t = 1 the near fist is at the hook's {3.6, 2.4} and the far one at the cross's
    // {5.2, 0.8}.
    if (kind == 2) // both fists together
        p.hand[1 - arm] = punchPose(1 - arm, 0, t).hand[1 - arm];
    return p;
}

// The crouching counterpart of punchPose, with the same five keys over t 0 to 4. The feet stay as
// CROUCH has them; hip, lean and hands do the work.
Pose lowPunchPose(int arm, float t)
{
    Pose guard = CROUCH;
    guard.hand[0] = {2.2f, -1.4f};
    guard.hand[1] = {1.6f, -1.6f};
    Pose pull = guard, hit = guard;
    pull.hand[arm] = {0.4f, -1.8f};
    hit.hip = {-2.4f, 4.2f};
    hit.lean = 46;
    hit.hand[arm] = {4.2f, -2.6f};
    hit.hand[1 - arm] = {0.6f, -2.0f};
    hit.wind = 70;
    // The last key is the raised guard and not CROUCH itself, and it is the same for either arm.
    // The low recoveries rely on that when they ask for t = 4.
    const Pose keys[5] = {pull, hit, rippledPose(hit, 0.5f), mixPose(hit, guard, 0.6f), guard};
    return trackPose(keys, 5, t, false);
}

// Adding one to both frame and count keeps the weight strictly between 0 and 1, so neither the
// pose before nor the pose after is shown twice. Three frames give 0.25, 0.5 and 0.75.
Pose recoverPose(const Pose& from, const Pose& to, const SpriteFrame& f)
{
    return mixPose(from, to, float(f.frame + 1) / float(f.count + 1));
}

// The kick: her near leg is chambered while she winds up, thrown out for the side kick or swung high for the up
// kick; her body leans back against it.
constexpr Pose CHAMBER = {{-1.8f, 10.2f}, -16, -6, {{1.6f, -1.0f}, {-1.6f, -3.6f}}, {{2.2f, 6.4f}, {-2.0f, 0.9f}},
                          {40, 0}, 60, 0};

Pose windupPose(const SpriteFrame& f)
{
    // Key 2 is the chamber itself and key 3 the same pose slightly shifted with its scarf half a
    // wave on, so the hold does not freeze.
    const Pose keys[4] = {FIGHT, mixPose(FIGHT, CHAMBER, 0.45f), CHAMBER, rippledPose(movedPose(CHAMBER, -0.2f, 0.3f), 0.5f)};
    // Frames 0-4 gather, 5 and 6 hold the chamber ready for either kick.
    float t = std::min(float(f.frame) / 4.0f * 2.0f, 2.0f) + (f.frame >= 5 ? float(f.frame - 4) * 0.5f : 0.0f);
    // Frames 0 to 6 give t = 0, 0.5, 1, 1.5, 2, 2.5 and 3: the first term stops at 2 from frame 4
    // on, and the second then adds half a key per frame.
    return trackPose(keys, 4, t, false);
}

// Opens on CHAMBER, the pose the wind-up gathers into, then throws the near ankle out at height
// 9.2 against a hip at 10.8, draws the leg back through the chamber and sets it down.
Pose sideKickPose(const SpriteFrame& f)
{
    Pose out = {{-2.8f, 10.8f}, -30, -4, {{-2.4f, -3.6f}, {1.8f, -1.2f}}, {{6.0f, 9.2f}, {-2.4f, 0.9f}},
                {-80, 0}, 100, 0};
    Pose back = out;
    back.foot[0] = {4.6f, 9.0f};
    back.lean = -22;
    Pose rechamber = CHAMBER;
    rechamber.lean = -12;
    Pose down = FIGHT;
    down.foot[0] = {1.8f, 2.8f};
    const Pose keys[8] = {CHAMBER, out, rippledPose(out, 0.5f), back, rechamber, down, FIGHT, mixPose(FIGHT, STAND, 0.5f)};
    // The index is clamped, so a frame number past the table holds the last pose, already halfway
    // to STAND, and does not read outside the array.
    return keys[std::clamp(f.frame, 0, 7)];
}

Pose upKickPose(const SpriteFrame& f)
{
    Pose high = {{-2.6f, 9.8f}, -34, -18, {{-2.6f, -3.0f}, {1.6f, -4.2f}}, {{3.0f, 20.4f}, {-2.6f, 0.9f}},
                 {-70, 0}, 40, 0};
    // Six copies of the top of the kick, edited below so that the leg swings down. The near
    // ankle's height runs 20.4, 19.6, 17.8, 13.6, 8.4 and 3.4, then the guard's 0.9, while her
    // lean comes up from -34.
    Pose keys[8] = {high, high, high, high, high, high, FIGHT, mixPose(FIGHT, STAND, 0.5f)};
    keys[1].foot[0] = {3.6f, 19.6f};
    keys[1].ripple = 0.5f;
    keys[2].foot[0] = {4.4f, 17.8f};
    keys[2].lean = -28;
    keys[3].foot[0] = {5.0f, 13.6f};
    keys[3].lean = -20;
    keys[4].foot[0] = {4.2f, 8.4f};
    keys[4].lean = -10;
    // The copy of the high kick is replaced whole here: by this frame her body is back in the
    // guard and only the near foot is still off the ground.
    keys[5] = FIGHT;
    keys[5].foot[0] = {2.6f, 3.4f};
    return keys[std::clamp(f.frame, 0, 7)];
}

Pose upAttackPose(const SpriteFrame& f)
{
    // Down into a crouch, then up with her fist driven over her head, her scarf whipped up after it.
    Pose dip = CROUCH;
    dip.hip = {-0.8f, 6.4f};
    dip.lean = 26;
    dip.nod = -30;
    dip.hand[0] = {1.0f, -3.6f};
    Pose rise = {{-0.4f, 8.2f}, 10, -30, {{2.2f, 1.6f}, {-0.6f, -4.4f}}, {{1.4f, 0.9f}, {-1.4f, 0.9f}}, {0, 20}, 120, 0};
    Pose up = {{-0.6f, 8.6f}, -8, -34, {{1.6f, 6.4f}, {-1.6f, -3.8f}}, {{1.4f, 0.9f}, {-1.4f, 0.9f}}, {0, 30}, 175, 0};
    Pose keys[10] = {dip, rise, up, up, up, up, up, mixPose(up, STAND, 0.4f), mixPose(up, STAND, 0.75f), STAND};
    // Frames 2 to 6 hold the raised fist. The ripple goes 0, 0.25, 0.5, 0.75, 1, one full wave of
    // the scarf, and the small hand changes below keep the arm from looking frozen.
    for (int i = 3; i <= 6; i++)
        keys[i].ripple = 0.25f * float(i - 2);
    keys[4].hand[0] = {1.4f, 6.6f};
    keys[5].hand[0] = {1.8f, 6.2f};
    return keys[std::clamp(f.frame, 0, 9)];
}

Pose dropPose(const SpriteFrame& f)
{
    // One leg driven straight down, the other knee drawn up, arms thrown up and out, the scarf streaming up.
    Pose p = {{0.2f, 10.4f}, -2, 16, {{3.4f, 4.0f}, {-3.2f, 4.2f}}, {{0.4f, 0.6f}, {2.2f, 6.2f}}, {70, 30}, 178, 0};
    // Only the frame's parity matters, so the two poses alternate for any frame count. Half a turn
    // of ripple flips the sign of the sine in scarfTail, which mirrors the scarf's wave.
    if (f.frame % 2) {
        p.hand[0] = {3.6f, 3.4f};
        p.hand[1] = {-3.4f, 3.6f};
        p.ripple = 0.5f;
    }
    return p;
}

// Turns an action and frame into a pose. Some cases hand their keys to loopedPose or playedPose,
// some index a table with a clamped frame, and some compute a mixing weight straight from the
// frame number; these last depend on the action's frame count staying as it is.
Pose girlPose(const SpriteFrame& f)
{
    switch (f.action) {
    case AN_IDLE: {
        Pose keys[4] = {STAND, STAND, STAND, STAND};
        // These heights replace STAND's 10.1, with the deepest point of the breath at key 2. The
        // ripple advances a quarter turn per key, so the step from 0.75 back to 0 is as large as
        // the others and the scarf loops without a jump.
        const float hips[4] = {10.2f, 10.0f, 9.6f, 10.0f};
        for (int i = 0; i < 4; i++) {
            keys[i].hip.y = hips[i];
            keys[i].ripple = 0.25f * float(i);
            keys[i].wind = 22.0f + 6.0f * float(i % 2);
        }
        keys[2].hand[0] = {1.7f, -5.4f};
        return loopedPose(keys, 4, f);
    }
    case AN_RUN: return gaitPose(RUN, STAND, framePhase(f));
    case AN_JUMP: {
        // She gathers before leaving the ground: the hip sinks from 8.6 to 7.8 and the arms swing
        // back, ready for the hip at 11.0 and raised hands that open AN_JUMP_RISE.
        const Pose keys[2] = {{{0.4f, 8.6f}, 16, -6, {{-1.5f, -5.0f}, {-2.0f, -4.8f}}, {{1.2f, 0.9f}, {-0.8f, 0.9f}},
                               {0, 0}, 30, 0},
                              {{0.5f, 7.8f}, 22, -10, {{-2.6f, -4.0f}, {-3.0f, -3.6f}}, {{1.2f, 0.9f}, {-0.8f, 0.9f}},
                               {0, 20}, 34, 0.3f}};
        return playedPose(keys, 2, f);
    }
    case AN_JUMP_RISE: {
        const Pose keys[3] = {{{0.3f, 11.0f}, 8, -10, {{1.8f, 4.0f}, {1.0f, 3.0f}}, {{-0.6f, 1.4f}, {1.4f, 4.6f}},
                               {60, 30}, 12, 0},
                              {{0.2f, 11.4f}, 6, -8, {{1.6f, 4.4f}, {0.8f, 3.6f}}, {{-0.6f, 2.6f}, {1.6f, 5.6f}},
                               {55, 30}, 14, 0.3f},
                              {{0.2f, 11.4f}, 4, -6, {{1.8f, 3.6f}, {0.6f, 3.2f}}, {{0.2f, 3.6f}, {1.6f, 6.0f}},
                               {40, 30}, 16, 0.6f}};
        return playedPose(keys, 3, f);
    }
    case AN_JUMP_LOOP: {
        Pose a = {{0.2f, 11.4f}, 6, -6, {{1.6f, 2.6f}, {0.6f, 2.2f}}, {{1.2f, 4.8f}, {-0.2f, 3.8f}}, {40, 40}, 18, 0};
        const Pose keys[2] = {a, rippledPose(movedPose(a, 0.0f, 0.2f), 0.5f)};
        return loopedPose(keys, 2, f);
    }
    case AN_JUMP_APEX: {
        // Carries the scarf over the top of the jump. The wind of 70, 110 and 140 bridges the 18
        // of the rising loop and the 160 of FALL, and her arms open out on the way.
        const Pose keys[3] = {{{0.2f, 11.3f}, 8, -4, {{2.2f, -1.4f}, {-1.8f, -0.6f}}, {{1.8f, 5.8f}, {0.4f, 4.8f}},
                               {30, 40}, 70, 0},
                              {{0.1f, 11.1f}, 4, -4, {{2.2f, 0.4f}, {-2.0f, 0.8f}}, {{1.4f, 4.0f}, {-0.2f, 3.4f}},
                               {30, 40}, 110, 0.3f},
                              {{0.0f, 10.9f}, 0, -6, {{1.8f, 2.0f}, {-1.7f, 2.6f}}, {{1.0f, 2.4f}, {-0.9f, 2.2f}},
                               {30, 40}, 140, 0.6f}};
        return playedPose(keys, 3, f);
    }
    case AN_FALL: {
        Pose b = FALL;
        b.hand[0] = {4.8f, 3.2f};
        b.hand[1] = {-5.0f, 2.2f};
        b.foot[1] = {-1.0f, 2.4f};
        b.ripple = 0.5f;
        const Pose keys[2] = {FALL, b};
        return loopedPose(keys, 2, f);
    }
    case AN_LAND: {
        // The first frame is the deepest, with the hip at 6.8 and the scarf still lifted by the
        // fall. The later keys go only 0.85 of the way to STAND, leaving the last small step to
        // the action that follows.
        Pose squat = {{0.5f, 6.8f}, 26, -12, {{2.2f, -3.2f}, {1.0f, -3.8f}}, {{1.7f, 0.9f}, {-1.5f, 0.9f}}, {0, 10},
                      120, 0};
        const Pose keys[4] = {squat, movedPose(squat, 0.0f, 0.4f), mixPose(squat, STAND, 0.5f),
                              mixPose(squat, STAND, 0.85f)};
        return keys[std::clamp(f.frame, 0, 3)];
    }
    case AN_SKID: {
        Pose skid = {{-1.0f, 9.0f}, -14, -4, {{-1.4f, -4.8f}, {-2.4f, -4.2f}}, {{2.6f, 0.9f}, {-0.8f, 0.9f}},
                     {-25, 0}, 100, 0};
        // The power holds the braced pose longer and then lets her up faster: halfway through the
        // frames the weight is only about 0.33.
        float t = std::pow(frameProgress(f), 1.6f);
        return rippledPose(mixPose(skid, STAND, t), float(f.frame) * 0.2f);
    }
    case AN_ICE_SKID: {
        Pose a = {{-0.3f, 9.6f}, -6, -4, {{2.6f, -2.4f}, {-2.6f, -2.0f}}, {{2.4f, 0.9f}, {-1.8f, 0.9f}}, {-10, 0},
                  70, 0};
        Pose b = a;
        b.hand[0] = {2.8f, -1.4f};
        b.hand[1] = {-2.4f, -3.0f};
        b.lean = -8;
        b.ripple = 0.5f;
        const Pose keys[2] = {a, b};
        return loopedPose(keys, 2, f);
    }
    case AN_SLIP: {
        const Pose keys[3] = {{{-0.4f, 9.2f}, -18, -14, {{1.5f, 2.5f}, {-2.5f, 1.5f}}, {{3.0f, 1.8f}, {0.4f, 0.9f}},
                               {-30, 0}, 60, 0},
                              {{-0.6f, 9.0f}, -24, -20, {{2.2f, 3.3f}, {-2.8f, 2.4f}}, {{3.4f, 2.8f}, {0.2f, 0.9f}},
                               {-40, 0}, 70, 0.4f},
                              {{-0.2f, 9.6f}, -10, -8, {{2.2f, -1.0f}, {-2.4f, -0.6f}}, {{2.0f, 1.1f}, {-0.6f, 0.9f}},
                               {-10, 0}, 50, 0.8f}};
        return playedPose(keys, 3, f);
    }
    case AN_LOOK_UP: {
        // A negative nod tips the head back. The lean is cleared so that she looks up from an
        // upright body.
        Pose a = STAND;
        a.nod = -38;
        a.lean = 0;
        a.hand[0] = {1.0f, -6.0f};
        Pose b = movedPose(a, 0.0f, -0.4f);
        b.ripple = 0.5f;
        const Pose keys[2] = {a, b};
        return loopedPose(keys, 2, f);
    }
    // The weight comes from the frame number and not from the count: frames 0 and 1 give 0.45 and
    // 0.85. A third frame would give 1.25, past the crouch, so a longer action needs new factors.
    case AN_CROUCH_DOWN: return mixPose(STAND, CROUCH, 0.45f + 0.4f * float(f.frame));
    case AN_CROUCH: {
        const Pose keys[2] = {CROUCH, rippledPose(movedPose(CROUCH, 0.0f, -0.3f), 0.5f)};
        return loopedPose(keys, 2, f);
    }
    case AN_STAND_UP: return mixPose(CROUCH, STAND, 0.35f + 0.35f * float(f.frame));
    case AN_SLIDE_START: {
        // Leads into AN_SLIDE by steps: the hip drops 6.4, 3.8 and then 2.2, while the lean goes
        // -12, -38 and then -62.
        const Pose keys[2] = {{{-0.6f, 6.4f}, -12, 10, {{-1.0f, -4.4f}, {-2.2f, -3.6f}}, {{3.2f, 1.8f}, {0.0f, 0.9f}},
                               {-20, 20}, 80, 0},
                              {{-1.4f, 3.8f}, -38, 24, {{1.6f, -2.0f}, {0.6f, -4.2f}}, {{4.4f, 1.1f}, {0.4f, 0.9f}},
                               {-30, 20}, 90, 0.3f}};
        return playedPose(keys, 2, f);
    }
    case AN_SLIDE: {
        Pose a = {{-2.4f, 2.2f}, -62, 40, {{3.0f, 1.0f}, {1.2f, -4.0f}}, {{5.0f, 1.0f}, {0.6f, 0.8f}}, {-30, 30},
                  95, 0};
        const Pose keys[2] = {a, rippledPose(movedPose(a, 0.0f, 0.2f), 0.5f)};
        return loopedPose(keys, 2, f);
    }
    case AN_SLIDE_END: {
        // The same numbers as the pose in AN_SLIDE; the two must be changed together or she jumps
        // when the slide ends. Three frames give weights of 1/3, 2/3 and 1, so the last one is
        // CROUCH.
        Pose slide = {{-2.4f, 2.2f}, -62, 40, {{3.0f, 1.0f}, {1.2f, -4.0f}}, {{5.0f, 1.0f}, {0.6f, 0.8f}}, {-30, 30},
                      95, 0};
        return mixPose(slide, CROUCH, float(f.frame + 1) / 3.0f);
    }
    // The punch cases pass the frame number as t, so frame 1 is the blow and frame 4 the guard.
    case AN_PUNCH_1: return punchPose(0, 0, float(f.frame));
    case AN_PUNCH_2: return punchPose(1, 0, float(f.frame));
    case AN_PUNCH_3: return punchPose(0, 1, float(f.frame));
    // One recovery serves the three punches because punchPose ends on FIGHT whichever arm or kind
    // was thrown.
    case AN_PUNCH_RECOVER_1:
    case AN_PUNCH_RECOVER_2:
    case AN_PUNCH_RECOVER_3: return recoverPose(FIGHT, STAND, f);
    case AN_KICK_WINDUP: return windupPose(f);
    case AN_SIDE_KICK: return sideKickPose(f);
    case AN_UP_KICK: return upKickPose(f);
    case AN_LOW_PUNCH_1: return lowPunchPose(0, float(f.frame));
    case AN_LOW_PUNCH_2: return lowPunchPose(1, float(f.frame));
    case AN_LOW_PUNCH_3: return lowPunchPose(0, float(f.frame) * 1.0f);
    // The arm passed here makes no difference, since at t = 4 both arms' tracks are on the same
    // raised guard.
    case AN_LOW_RECOVER_1:
    case AN_LOW_RECOVER_2: return recoverPose(lowPunchPose(0, 4.0f), CROUCH, f);
    case AN_ATTACK_UP: return upAttackPose(f);
    case AN_DROP_ATTACK: return dropPose(f);
    case AN_HURT: {
        Pose hit = {{-1.3f, 9.4f}, -26, -28, {{2.2f, -1.2f}, {2.6f, -0.2f}}, {{1.8f, 0.9f}, {-1.4f, 0.9f}}, {-10, 0},
                    80, 0};
        const Pose keys[5] = {hit, movedPose(rippledPose(hit, 0.3f), -0.3f, -0.3f), mixPose(hit, STAND, 0.35f),
                              mixPose(hit, STAND, 0.65f), mixPose(hit, STAND, 0.9f)};
        Pose p = keys[std::clamp(f.frame, 0, 4)];
        // The second frame throws her further back than the hit's own -26 before the remaining
        // keys bring her upright, so the blow seems to carry through.
        if (f.frame == 1)
            p.lean = -32;
        return p;
    }
    case AN_HURT_AIR: {
        Pose a = {{-0.5f, 11.0f}, -36, -30, {{2.6f, 1.5f}, {1.5f, 2.8f}}, {{2.6f, 3.2f}, {1.0f, 1.6f}}, {-20, 10},
                  140, 0};
        // These replace the pose's own lean: she is thrown out to -50 and swings back to -30. A
        // frame past 3 keeps the last lean while the ripple goes on.
        const float leans[4] = {-36, -50, -42, -30};
        Pose p = a;
        p.lean = leans[std::clamp(f.frame, 0, 3)];
        p.ripple = 0.25f * float(f.frame);
        return p;
    }
    case AN_AIR_ATTACK_1: return airPunchPose(0, 0, float(f.frame));
    case AN_AIR_ATTACK_2: return airPunchPose(1, 0, float(f.frame));
    case AN_AIR_ATTACK_3: return airPunchPose(0, 2, float(f.frame));
    case AN_AIR_RECOVER_1:
    case AN_AIR_RECOVER_2: return recoverPose(AIR, FALL, f);
    case AN_SAVE_START: // she kneels and sets her fist to the ground
        // Unlike recoverPose, this reaches a weight of 1 on the last frame, so she is fully in
        // KNEEL when AN_SAVE_RING begins.
        return mixPose(STAND, KNEEL, float(f.frame + 1) / float(f.count));
    case AN_SAVE_RING: { // held while the ring grows, her scarf lifted by it
        Pose keys[4] = {KNEEL, KNEEL, KNEEL, KNEEL};
        for (int i = 0; i < 4; i++) {
            keys[i].ripple = 0.25f * float(i);
            keys[i].wind = 150.0f + 14.0f * float(i % 2);
            keys[i].hip.y += 0.25f * float(i % 2);
        }
        return loopedPose(keys, 4, f);
    }
    case AN_SAVE_DONE: { // the ring closes; she rises
        // Frames 0 to 4 stay kneeling, frame 5 is a ninth of the way up and frame 13 reaches
        // STAND. The wind drops by 12 a frame from 150 and is held at STAND's 25 from frame 11 on.
        Pose p = f.frame < 5 ? KNEEL : mixPose(KNEEL, STAND, float(f.frame - 4) / 9.0f);
        p.wind = std::max(25.0f, 150.0f - 12.0f * float(f.frame));
        p.ripple = 0.2f * float(f.frame);
        return p;
    }
    case AN_DIE_SPIKE_UP: {
        Pose hit = {{0.0f, 11.4f}, 2, -30, {{1.6f, 4.8f}, {-1.2f, 5.0f}}, {{1.6f, 2.4f}, {-1.2f, 1.6f}}, {40, 40},
                    20, 0};
        Pose limp = {{0.1f, 10.9f}, 6, 36, {{0.6f, -6.4f}, {-0.4f, -6.6f}}, {{0.6f, 1.5f}, {-0.4f, 1.8f}}, {70, 70},
                     5, 0.4f};
        // Thrown up by the hit, limp by frame 2, then a small sway to either side that settles
        // back on the limp pose.
        const Pose keys[6] = {hit, mixPose(hit, limp, 0.5f), limp, movedPose(limp, 0.2f, 0.0f),
                              movedPose(limp, -0.1f, 0.0f), limp};
        return keys[std::clamp(f.frame, 0, 5)];
    }
    case AN_DIE_FLOOR: {
        Pose buckle = {{0.3f, 8.0f}, 20, 30, {{1.2f, -4.4f}, {0.4f, -5.0f}}, {{1.4f, 0.9f}, {-1.2f, 0.9f}}, {0, 0},
                       30, 0};
        Pose kneel = {{-0.4f, 4.6f}, 6, 40, {{0.8f, -5.0f}, {0.2f, -5.2f}}, {{2.4f, 0.8f}, {-1.8f, 0.8f}},
                      {-20, -20}, 20, 0};
        Pose tip = {{-1.4f, 3.2f}, -46, 24, {{1.6f, -3.6f}, {-0.6f, -4.4f}}, {{3.6f, 0.8f}, {1.2f, 1.6f}},
                    {-40, -30}, 15, 0};
        // The hip goes down in steps of 8.0, 4.6 and 3.2 before she tips over into LYING, which is
        // repeated so that she rests before the table ends.
        const Pose keys[6] = {buckle, kneel, tip, mixPose(tip, LYING, 0.6f), LYING, LYING};
        return keys[std::clamp(f.frame, 0, 5)];
    }
    case AN_DIE_WALL_L: { // spikes behind her: her back pinned to the wall
        Pose hit = {{-0.4f, 10.6f}, -14, -30, {{-1.6f, 1.6f}, {-2.4f, 0.6f}}, {{1.6f, 1.6f}, {0.4f, 0.9f}},
                    {0, 0}, 20, 0};
        Pose slump = {{-0.6f, 9.8f}, -6, 40, {{0.4f, -5.6f}, {-1.2f, -5.0f}}, {{1.4f, 1.0f}, {0.2f, 1.0f}},
                      {30, 30}, 5, 0.3f};
        // After the slump she slides down the wall by 0.3, 0.5 and 0.6, each step smaller than the
        // last, so the body comes to rest.
        const Pose keys[6] = {hit, mixPose(hit, slump, 0.5f), slump, movedPose(slump, 0.0f, -0.3f),
                              movedPose(slump, 0.0f, -0.5f), movedPose(slump, 0.0f, -0.6f)};
        return keys[std::clamp(f.frame, 0, 5)];
    }
    case AN_DIE_WALL_R: { // spikes in front: slumped face first into the wall
        Pose hit = {{0.6f, 10.4f}, 16, -24, {{2.2f, 2.4f}, {2.0f, 1.2f}}, {{2.0f, 1.4f}, {0.0f, 0.9f}}, {0, 0},
                    20, 0};
        Pose slump = {{0.5f, 9.2f}, 24, 30, {{1.8f, -2.8f}, {1.0f, -4.6f}}, {{1.6f, 0.9f}, {-0.2f, 0.9f}},
                      {30, 30}, 5, 0.3f};
        const Pose keys[6] = {hit, mixPose(hit, slump, 0.5f), slump, movedPose(slump, 0.0f, -0.4f),
                              movedPose(slump, 0.0f, -0.7f), movedPose(slump, 0.0f, -0.9f)};
        return keys[std::clamp(f.frame, 0, 5)];
    }
    case AN_TITLE_POSE:
    case AN_APPEAR: {
        Pose title = STAND;
        title.lean = 0;
        title.nod = -10;
        title.hand[1] = {-1.0f, -4.0f};
        title.foot[0] = {1.6f, 0.9f};
        title.wind = 80;
        if (f.action == AN_TITLE_POSE)
            return rippledPose(title, 0.5f * float(f.frame));
        // The last frame has a weight of 1, so her body lands on STAND. Starting the ripple at 1
        // leaves the wave where 0 would have it, since it is counted in whole turns.
        Pose p = mixPose(title, STAND, float(f.frame + 1) / float(f.count));
        p.ripple = 1.0f + 0.25f * float(f.frame);
        return p;
    }
    case AN_DIE_HIT: {
        Pose a = {{-0.8f, 10.6f}, -44, -34, {{2.8f, 0.6f}, {2.2f, 2.4f}}, {{2.6f, 2.2f}, {0.8f, 1.2f}}, {-20, 0},
                  120, 0};
        Pose p = a;
        // She turns 12 degrees further back each frame: -44, -56, -68. That meets the -66 at which
        // AN_DIE_FALL begins.
        p.lean = -44.0f - 12.0f * float(f.frame);
        p.ripple = 0.3f * float(f.frame);
        return p;
    }
    case AN_DIE_FALL: {
        Pose a = {{-1.0f, 9.6f}, -66, -20, {{2.4f, 1.4f}, {1.6f, 2.6f}}, {{3.0f, 3.4f}, {1.6f, 2.0f}}, {-20, 0},
                  110, 0};
        Pose b = {{-2.4f, 4.4f}, -90, -6, {{1.6f, 2.2f}, {0.0f, 2.8f}}, {{3.8f, 4.2f}, {2.6f, 3.0f}}, {-40, -20},
                  100, 0};
        Pose p = mixPose(a, b, frameProgress(f));
        p.ripple = 0.3f * float(f.frame);
        return p;
    }
    case AN_DIE_REST: {
        Pose p = LYING;
        p.ripple = 0.15f * float(f.frame);
        // On the first frame the near hand is still a little higher, then it drops to where LYING
        // has it.
        if (f.frame == 0)
            p.hand[0] = {0.8f, -2.2f};
        return p;
    }
    case AN_WALL_GRAB: {
        const Pose keys[2] = {{{0.6f, 10.8f}, 6, -10, {{2.6f, 1.6f}, {2.6f, 0.4f}}, {{2.8f, 3.4f}, {0.6f, 1.4f}},
                               {-20, 30}, 60, 0},
                              {{0.8f, 10.6f}, 10, -12, {{2.4f, 2.4f}, {2.6f, 1.2f}}, {{3.0f, 3.8f}, {2.4f, 1.8f}},
                               {-40, 0}, 30, 0.3f}};
        return playedPose(keys, 2, f);
    }
    case AN_WALL_CLING: {
        Pose a = {{0.8f, 10.4f}, 12, -14, {{2.2f, 2.8f}, {2.6f, 1.4f}}, {{3.2f, 4.0f}, {2.6f, 1.8f}}, {-50, 0}, 12,
                  0};
        const Pose keys[2] = {a, rippledPose(movedPose(a, 0.0f, -0.3f), 0.5f)};
        return loopedPose(keys, 2, f);
    }
    case AN_WALL_SLIDE: {
        // The wind of 165 blows the scarf up past her as she slides down; in AN_WALL_CLING it
        // hangs at 12.
        Pose a = {{0.8f, 10.4f}, 8, -16, {{2.4f, 4.2f}, {1.6f, 0.6f}}, {{3.2f, 2.6f}, {2.4f, 0.9f}}, {-50, 0}, 165,
                  0};
        const Pose keys[2] = {a, rippledPose(a, 0.5f)};
        return loopedPose(keys, 2, f);
    }
    case AN_WALLJUMP_START: {
        const Pose keys[2] = {{{1.0f, 9.0f}, 24, -14, {{2.4f, 0.4f}, {2.6f, -0.4f}}, {{3.2f, 3.6f}, {3.0f, 2.2f}},
                               {-60, -30}, 20, 0},
                              {{1.2f, 8.2f}, 32, -18, {{2.0f, -0.4f}, {2.4f, -1.2f}}, {{3.2f, 3.2f}, {3.0f, 2.0f}},
                               {-70, -40}, 20, 0.3f}};
        return playedPose(keys, 2, f);
    }
    case AN_WALLJUMP: {
        Pose push = {{0.0f, 10.6f}, 22, -12, {{3.0f, 2.2f}, {2.2f, 1.4f}}, {{-3.0f, 4.2f}, {-3.4f, 2.8f}},
                     {60, 60}, 70, 0};
        Pose rise = {{0.2f, 11.2f}, 8, -8, {{1.8f, 4.0f}, {1.0f, 3.0f}}, {{-0.6f, 1.6f}, {1.4f, 4.4f}}, {60, 30},
                     30, 0.6f};
        // Frames 0, 1 and 2 give 0, 0.45 and 0.9, so the push off the wall ends just short of the
        // rising pose.
        return mixPose(push, rise, 0.45f * float(f.frame));
    }
    // Both actions must give the same pose for the same frame: AN_SPEAR is the front layer of this
    // body, and its near arm and leg would slip off the rest if the two differed.
    case AN_IMPALED:
    case AN_SPEAR: {
        // Come down on the point, the body jerks, then hangs limp as it sinks along the shaft.
        Pose jerk = {{0.0f, 11.0f}, -8, -34, {{1.6f, 3.6f}, {-1.6f, 3.2f}}, {{1.8f, 3.4f}, {-1.4f, 2.8f}}, {30, 30},
                     120, 0};
        Pose limp = {{0.0f, 10.2f}, 10, 40, {{1.0f, -6.0f}, {-1.0f, -6.2f}}, {{1.2f, 1.2f}, {-1.0f, 1.6f}},
                     {70, 70}, 10, 0.5f};
        // She goes limp over frames 0 to 5 in steps of 0.2. From there the hip sinks 0.05 texels a
        // frame, so frame 15 hangs half a texel lower; the sinking has no limit here.
        float t = f.frame < 5 ? float(f.frame) / 5.0f : 1.0f;
        Pose p = mixPose(jerk, limp, t);
        p.ripple = 0.1f * float(f.frame);
        if (f.frame >= 5)
            p.hip.y -= 0.05f * float(f.frame - 5);
        return p;
    }
    default: return STAND; // never played: set-up, walk, 29, the enemies' daze, guard and death
    }
}

// ---- drawing her ----

// A tail of the scarf from `root`: hanging at `wind` degrees from straight down toward her back, rippling.
std::vector<Point> scarfTail(Point root, float wind, float ripple, int links, float amplitude)
{
    // Returns links + 1 points, the root included.
    std::vector<Point> pts = {root};
    Point p = root;
    for (int i = 0; i < links; i++) {
        // The swing grows along the tail, so it stays still at the knot and whips at its end. With
        // 7 links and an amplitude of 26 the first link swings at most about 3.7 degrees and the
        // last the full 26.
        float a = (wind + amplitude * float(i + 1) / float(links) *
                              std::sin(2.0f * RIG_PI * (ripple + 0.2f * float(i)))) *
            RIG_PI / 180.0f;
        // An angle of 0 hangs the link straight down, 90 lays it out behind her and 180 stands it
        // up. Each link starts from the point before it, floor limit included, so a tail that
        // reaches the floor goes on along it.
        p = {p.x - std::sin(a) * 1.25f, p.y - std::cos(a) * 1.25f};
        p.y = std::max(p.y, 0.6f); // lying on the floor, not through it
        pts.push_back(p);
    }
    return pts;
}

// A t outside 0 to 1 runs on past the ends, which drawLeg uses to find the heel.
Point along(Point a, Point b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
Point offset(Point a, float dx, float dy) { return {a.x + dx, a.y + dy}; }
void drawLeg(Sketch& s, const Skeleton& k, int i, uint32_t colour, uint8_t tag, uint8_t bootTag)
{
    sketchCapsule(s, k.hip, k.knee[i], GIRL.thighR, 0.85f, colour, tag);
    sketchCapsule(s, k.knee[i], k.ankle[i], 0.85f, GIRL.shinR, colour, tag);
    // The boot starts a quarter of the foot's length behind the ankle, which gives it a heel. Only
    // the near boot is always black; the far one takes the colour of its leg.
    sketchCapsule(s, along(k.ankle[i], k.toe[i], -0.25f), k.toe[i], 0.78f, 0.6f, i == 0 ? INK_BLACK : colour,
                  bootTag);
}

void drawArm(Sketch& s, const Skeleton& k, int i, uint32_t colour, uint8_t tag)
{
    sketchCapsule(s, k.shoulder, k.elbow[i], GIRL.armR + 0.08f, GIRL.armR, colour, tag);
    sketchCapsule(s, k.elbow[i], k.hand[i], GIRL.armR, GIRL.armR - 0.05f, colour, tag);
    sketchDisc(s, k.hand[i], GIRL.handR, colour, tag);
}

void drawCoat(Sketch& s, const Skeleton& k, const Pose& p)
{
    const float lean = k.lean;
    // Which thigh is further forward in her own frame decides the coat's front.
    const float a = lean * RIG_PI / 180.0f;
    // The distance ahead of the hip along her own forward axis, so it still holds when she lies
    // down. Upright it is plain x; at a lean of -90 it becomes the height above the hip. On a tie
    // the near leg counts as the front one.
    auto ahead = [&](Point q) { return (q.x - k.hip.x) * std::cos(a) - (q.y - k.hip.y) * std::sin(a); };
    int front = ahead(k.knee[0]) >= ahead(k.knee[1]) ? 0 : 1;
    Point hemFront = along(k.hip, k.knee[front], 0.7f), hemBack = along(k.hip, k.knee[1 - front], 0.7f);
    hemFront = rigLocal(hemFront, lean, 1.0f, 0.0f);
    hemBack = rigLocal(hemBack, lean, -1.3f, 0.0f);
    // The wind lifts the hem behind her.
    const float lift = std::clamp(p.wind / 180.0f, 0.0f, 1.0f);
    // At a wind of 90 the lift is 0.5, which moves the back of the hem 0.4 backward and 0.45 up.
    hemBack = offset(hemBack, -0.8f * lift, 0.9f * lift);
    // An A-line coat: narrow at the shoulders, flared to the knee.
    const std::vector<Point> coat = {
        rigLocal(k.neck, lean, 1.2f, -0.2f),     rigLocal(k.shoulder, lean, 1.9f, -0.8f), rigLocal(k.hip, lean, 1.7f, 2.2f),
        rigLocal(k.hip, lean, 1.9f, 0.6f),       rigLocal(hemFront, lean, 0.6f, 0.0f),    along(hemFront, hemBack, 0.5f),
        rigLocal(hemBack, lean, -0.6f, 0.0f),    rigLocal(k.hip, lean, -2.0f, 0.8f),      rigLocal(k.hip, lean, -1.8f, 2.4f),
        rigLocal(k.shoulder, lean, -1.9f, 0.0f), rigLocal(k.neck, lean, -1.3f, -0.1f),
    };
    // The points go down the front, across the hem and up the back. They must stay in that order
    // round the coat, or its outline crosses itself.
    sketchPolygon(s, coat, COAT, T_COAT);
}

// The skeleton is taken by value because the head is moved onto the texel grid here; the caller's
// copy keeps its exact position.
void drawHead(Sketch& s, Skeleton k, const Pose& p, bool eyeOpen)
{
    const float tilt = k.headTilt, r = GIRL.head;
    k.head = sketchSnap(s, k.head); // the same head in every frame
    // A bob cut to the jaw, its ends lifted by the wind; her face at the front under the fringe.
    const float lift = std::clamp(p.wind / 180.0f, 0.0f, 1.0f);
    sketchDisc(s, k.head, r, INK_BLACK, T_HEAD);
    sketchCapsule(s, rigLocal(k.head, tilt, -1.0f, -0.6f),
                  offset(rigLocal(k.head, tilt, -1.8f, -2.0f), -1.0f * lift, 1.2f * lift), 1.3f, 0.8f, INK_BLACK,
                  T_HAIR);
    // Clipped to the skull's tag, so the skin neither spills outside the head nor covers the hair
    // drawn just before it. The fringe is then clipped to the face and tagged as head again, so
    // the later passes treat it as hair.
    sketchDisc(s, rigLocal(k.head, tilt, 1.3f, -0.8f), 2.3f, SKIN, T_FACE, T_HEAD);
    sketchDisc(s, rigLocal(k.head, tilt, 0.0f, 2.1f), 1.8f, INK_BLACK, T_HEAD, T_FACE);
    if (eyeOpen)
        sketchDisc(s, sketchSnap(s, rigLocal(k.head, tilt, 1.3f, -0.5f)), 0.45f, INK_BLACK, T_HEAD, T_FACE);
}

// Two tails from one knot, about 8.75 and 6.25 texels long. The second hangs 16 degrees further
// round and runs 0.35 of a turn ahead, so they do not wave as one.
void drawScarf(Sketch& s, const Skeleton& k, const Pose& p)
{
    const float lean = k.lean;
    Point knot = rigLocal(k.neck, lean, -1.0f, -0.2f);
    sketchChain(s, scarfTail(knot, p.wind, p.ripple, 7, 26.0f), 1.0f, 0.6f, SCARF, T_TAIL);
    sketchChain(s, scarfTail(rigLocal(knot, lean, 0.2f, -0.6f), p.wind + 16.0f, p.ripple + 0.35f, 5, 30.0f), 0.8f,
                0.55f, SCARF, T_TAIL);
}

void drawScarfWrap(Sketch& s, const Skeleton& k)
{
    sketchEllipse(s, rigLocal(k.neck, k.lean, 0.1f, -0.2f), 1.8f, 1.15f, -k.lean, SCARF, T_SCARF);
}

bool eyesOpen(int action)
{
    switch (action) {
    case AN_HURT:
    case AN_HURT_AIR:
    case AN_DIE_HIT:
    case AN_DIE_FALL:
    case AN_DIE_REST:
    case AN_DIE_FLOOR:
    case AN_DIE_SPIKE_UP:
    case AN_DIE_WALL_L:
    case AN_DIE_WALL_R:
    case AN_IMPALED:
    case AN_SPEAR: return false;
    default: return true;
    }
}

// Paints from back to front: far limbs, the scarf's tails, near leg, coat, the scarf's wrap, head,
// near arm. Later parts cover earlier ones, so the order decides what hides what; the line work
// comes last because it works on the finished tags.
void drawGirl(Sketch& s, const Pose& p, int action)
{
    const Skeleton k = poseSkeleton(GIRL, p);
    drawArm(s, k, 1, FAR_SIDE, T_FAR_ARM);
    drawLeg(s, k, 1, FAR_SIDE, T_FAR_LEG, T_FAR_LEG);
    drawScarf(s, k, p);
    drawLeg(s, k, 0, INK_BLACK, T_NEAR_LEG, T_BOOT);
    drawCoat(s, k, p);
    drawScarfWrap(s, k);
    drawHead(s, k, p, eyesOpen(action));
    drawArm(s, k, 0, INK_BLACK, T_NEAR_ARM);
    // Ink round her (her face and the scarf keep their colours to their edges), and thin sepia lines where one
    // part of her lies over another, as an ink drawing leaves the paper showing between its strokes.
    const uint64_t nearLeg = tagBit(T_NEAR_LEG) | tagBit(T_BOOT), coat = tagBit(T_COAT),
                   head = tagBit(T_HAIR) | tagBit(T_HEAD), nearArm = tagBit(T_NEAR_ARM);
    sketchTidy(s, coat | head);
    sketchOutline(s, nearLeg | coat | head | nearArm, INK_BLACK);
    int dx, dy;
    // A direction in her own frame, here toward her back, is turned into a texel step for
    // sketchRim. Her back edge gets the shade and her front edge the light line.
    sketchStep(-1.0f, 0.0f, &dx, &dy);
    sketchRim(s, coat, dx, dy, COAT_SHADE, INK_BLACK);
    sketchStep(1.0f, 0.0f, &dx, &dy);
    sketchRim(s, coat, dx, dy, LINE, INK_BLACK);
    // The near arm and the hair are both INK_BLACK, so without this line an arm raised across the
    // head would melt into it.
    sketchSeparate(s, nearArm, head, LINE);
}

// The trail's pictures: the pose of the action it follows in one pale tone, the scarf still red, with streaks
// left behind by the dash (back along her for the punches, up above her for the drop and the fall).
void drawStreak(Sketch& s, const SpriteFrame& f, int followed)
{
    // The trail frame is rewritten as a frame of the action it follows, with that action's own
    // count: 2 for the drop and the fall, 5 for the punches. A trail with more frames than that
    // holds the last pose.
    SpriteFrame like = f;
    like.action = followed;
    like.count = followed == AN_DROP_ATTACK || followed == AN_FALL ? 2 : 5;
    like.frame = std::min(f.frame, like.count - 1);
    drawGirl(s, girlPose(like), followed);
    // The mask is inverted: everything but the two scarf tags turns to the pale tone.
    sketchRecolour(s, ~(tagBit(T_TAIL) | tagBit(T_SCARF)), STREAK);
    const bool down = followed == AN_DROP_ATTACK || followed == AN_FALL;
    std::vector<uint32_t> before = s.colour;
    // Every second line is used, so gaps stay between the streaks. The lines are columns for the
    // drop and the fall, and rows for the punches.
    for (int a = 0; a < (down ? s.w : s.h); a += 2) {
        // The last painted texel along the line, looking from the side the streak leaves by.
        int last = -1;
        for (int b = 0; b < (down ? s.h : s.w); b++) {
            int x = down ? a : b, y = down ? b : a;
            if (before[size_t(y) * s.w + x]) {
                last = b;
                // Going down a column, the first painted texel is her top edge, so the search
                // stops there. Along a row it runs on, and ends with the painted texel of the
                // highest x.
                if (down)
                    break;
            }
        }
        if (last < 0)
            continue;
        const int len = 2 + int((uint32_t(a) * 2654435761u >> 13) % 4u);
        for (int i = 1; i <= len; i++) {
            int x = down ? a : last + i, y = down ? last - i : a;
            // Streaks fill only empty texels inside the picture, so they never paint over her.
            if (sketchInside(s, x, y) && !sketchAt(s, x, y))
                sketchPut(s, x, y, STREAK, T_STREAK);
        }
    }
}

} // namespace

// The trail actions are drawn as streaks of the action they follow, AN_SPEAR as a cut-down layer,
// and the rest as her whole figure.
Picture drawGirlFrame(const SpriteFrame& f, int w, int h)
{
    Sketch s = makeSketch(f, w, h);
    switch (f.action) {
    case AN_TRAIL_PUNCH_1: drawStreak(s, f, AN_PUNCH_1); break;
    case AN_TRAIL_PUNCH_2: drawStreak(s, f, AN_PUNCH_2); break;
    case AN_TRAIL_PUNCH_3: drawStreak(s, f, AN_PUNCH_3); break;
    case AN_TRAIL_DROP: drawStreak(s, f, AN_DROP_ATTACK); break;
    case AN_TRAIL_FALL: drawStreak(s, f, AN_FALL); break;
    case AN_SPEAR: {
        // The front layer of her impaled body: what of her lies before the shaft, her near arm and leg.
        drawGirl(s, girlPose(f), f.action);
        const uint64_t front = tagBit(T_NEAR_ARM) | tagBit(T_NEAR_LEG) | tagBit(T_BOOT);
        // She is drawn whole first and then cut down, so the limbs that remain have the position
        // and line work of the full figure. Colour and tag are cleared together so that an emptied
        // texel keeps no tag.
        for (size_t i = 0; i < s.colour.size(); i++)
            if (!(front & tagBit(s.tag[i])))
                s.colour[i] = 0, s.tag[i] = 0;
        break;
    }
    default: drawGirl(s, girlPose(f), f.action);
    }
    return sketchPicture(s);
}
