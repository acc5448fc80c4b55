// The girl's fighting: the punch chain with its dash, crouching punches, the kick wind-up and its kicks, the up
// attack, the air chain, the drop attack with its hit test, and her side of being hurt: the hit reaction, spikes,
// the hurt states and the spear.
#include "world/girlattack.h"

#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/frames.h"
#include "render/posteffects.h"
#include "shell/inputstate.h"
#include "shell/random.h"
#include "world/attack.h"
#include "world/girllife.h"
#include "world/hazard.h"
#include "world/kickup.h"
#include "world/motion.h"
#include "world/registry.h"

#include <cmath>

namespace {

constexpr int RUMBLE_SPEARED = 0;
constexpr int RUMBLE_BLOCK = 6;
constexpr int RUMBLE_HIT = 7;
constexpr int RUMBLE_UP_HIT = 8;
constexpr int RUMBLE_KICK = 9;
constexpr int RUMBLE_DROP_HEAVY = 10;
constexpr int RUMBLE_DROP_MEDIUM = 14;
constexpr int RUMBLE_DROP_LIGHT = 15;
constexpr int BADGE_STABBY_DROP_CHAIN = 16;

constexpr int32_t DASH_METER_FRESH = 68; // a fresh punch dashes while the meter is 60 or more: 8 steps
constexpr int32_t DASH_METER_BLOCKED = 60;
constexpr int32_t HIT_DAMAGE = 35;
constexpr int32_t HIT_COOLDOWN = 10;
constexpr int32_t HURT_STEPS = 15;
constexpr int32_t INVINCIBLE_STEPS = 30;
constexpr int32_t HURT_PULSE = 30;
constexpr int32_t DROP_HOVER_STEPS = 5;
constexpr int32_t DROP_FRAMES_CAP = 30;
constexpr int32_t DROP_STREAK_FRAMES = 22; // from here on the streak shows when ground lies below
constexpr int DROP_PROBE_TILES = 16;
constexpr int32_t AIR_HIT_NO_LIFT = 100000;

void rumble(int k) { vib[k] = 1; }
bool direction(const AiAgent* a) { return a->inputX != 0 || a->inputY != 0; }

// One swing of a chain: the action it plays into, the swing a queued press chains to, and its crouched or
// standing twin.
struct SwingRow {
    int32_t action, recover, next, twin;
};
constexpr SwingRow PUNCHES[] = {
    {AN_PUNCH_1, AN_PUNCH_RECOVER_1, AN_PUNCH_2, AN_LOW_PUNCH_1},
    {AN_PUNCH_2, AN_PUNCH_RECOVER_2, AN_PUNCH_3, AN_LOW_PUNCH_2},
    {AN_PUNCH_3, AN_PUNCH_RECOVER_1, AN_PUNCH_2, AN_LOW_PUNCH_3},
};
constexpr SwingRow LOW_PUNCHES[] = {
    {AN_LOW_PUNCH_1, AN_LOW_RECOVER_1, AN_LOW_PUNCH_2, AN_PUNCH_1},
    {AN_LOW_PUNCH_2, AN_LOW_RECOVER_2, AN_LOW_PUNCH_3, AN_PUNCH_2},
    {AN_LOW_PUNCH_3, AN_LOW_RECOVER_1, AN_LOW_PUNCH_2, AN_PUNCH_3},
};
constexpr SwingRow AIR_ATTACKS[] = {
    {AN_AIR_ATTACK_1, AN_AIR_RECOVER_1, AN_AIR_ATTACK_2, AN_AIR_ATTACK_1},
    {AN_AIR_ATTACK_2, AN_AIR_RECOVER_2, AN_AIR_ATTACK_3, AN_AIR_ATTACK_2},
    {AN_AIR_ATTACK_3, AN_AIR_RECOVER_1, AN_AIR_ATTACK_2, AN_AIR_ATTACK_3},
};

// A swing that has just played into its recover chains when a press was queued during it: a new serial.
bool chains(AiAgent* a, const SwingRow& r)
{
    if (a->action != r.recover || !a->attackQueued)
        return false;
    AttackNum[a->id]++;
    a->attackQueued = 0;
    a->attackHeld = 1;
    return true;
}

void landedBlow(AiAgent* a)
{
    sndStartSound(SND_HIT_IMPACT, a);
    rumble(RUMBLE_HIT);
}

void blockedBlow(AiAgent* a)
{
    sndStartSound(SND_CLAWBLOCK, a);
    rumble(RUMBLE_BLOCK);
}

// A punch that landed ends the dash and keeps the combo going.
void landedPunch(AiAgent* a)
{
    landedBlow(a);
    a->dashMeter = 0;
    a->scoreTimer = COMBO_TIMER;
}

// The standing punches' results: a landed punch ends the dash, a blocked one recoils.
void aiGirlCheckForHit(AiAgent* a, Vec2f* vel)
{
    switch (aiCheckForAttackSuccess(a)) {
    case ATTACK_HIT: landedPunch(a); break;
    case ATTACK_MISSED: sndStartSound(SND_MISS, a); break;
    case ATTACK_BLOCKED:
        blockedBlow(a);
        vel->x = -a->maxSpeed * facingSign(a);
        break;
    case ATTACK_PUSHED:
        blockedBlow(a);
        vel->x = -0.5f * a->maxSpeed * facingSign(a);
        break;
    default: break;
    }
}

// The crouching punches resolve only at the start of each frame.
void aiGirlCheckForNonMoveHit(AiAgent* a)
{
    if (a->frameTick != 0)
        return;
    switch (aiCheckForAttackSuccess(a)) {
    case ATTACK_HIT: landedPunch(a); break;
    case ATTACK_MISSED: sndStartSound(SND_MISS, a); break;
    case ATTACK_BLOCKED:
        a->dashMeter = DASH_METER_BLOCKED;
        blockedBlow(a);
        break;
    case ATTACK_PUSHED: blockedBlow(a); break;
    default: break;
    }
}

// The air attacks resolve at the start of each frame; a landed one ends the lift, a launching one throws her
// up after the enemy and starts bullet time, a miss ends it.
void aiGirlCheckForAirHit(AiAgent* a, Vec2f* vel)
{
    if (a->frameTick != 0)
        return;
    switch (aiCheckForAttackSuccess(a)) {
    case ATTACK_HIT:
        landedBlow(a);
        a->jumpHold = 0;
        a->jumpFrames = AIR_HIT_NO_LIFT;
        a->scoreTimer = COMBO_TIMER;
        break;
    case ATTACK_MISSED:
        sndStartSound(SND_MISS, a);
        GLOBAL_SPEED_TIMER = -1;
        break;
    case ATTACK_BLOCKED: blockedBlow(a); break;
    case ATTACK_PUSHED:
        landedBlow(a);
        vel->y = -10.0f * a->jumpSpeed;
        vel->x = static_cast<float>(a->moveX) * 120.0f;
        a->jumpHold = 0;
        a->jumpFrames = AIR_HIT_NO_LIFT;
        GLOBAL_SPEED_TIMER = 15;
        break;
    default: break;
    }
}

void aiGirlCheckForDropHit(AiAgent* a)
{
    if (aiCheckForAttackSuccess(a) == ATTACK_HIT)
        landedBlow(a);
}

void kickSounds(AiAgent* a)
{
    switch (aiCheckForKickSuccess(a)) {
    case KICK_LANDED:
        sndStartSound(SND_KICKHIT, a);
        rumble(RUMBLE_KICK);
        break;
    case KICK_MISSED: sndStartSound(SND_KICKMISS, a); break;
    default: break;
    }
}

// ---- the attack states ----

void punchState(AiAgent* a, Vec2f* vel, const SwingRow& r)
{
    aiAnimateTo(a, r.recover);
    if (chains(a, r)) {
        if (a->moveX == 0) {
            aiSetAnAction(a, a->moveY < 1 ? AN_KICK_WINDUP : AN_ATTACK_UP);
        } else {
            a->action = r.next;
            if (a->dashMeter == 0)
                a->dashMeter = DASH_METER_FRESH;
        }
    }
    aiDashAndSlip(a, vel);
    // Holding down turns the swing into its crouched twin at the same frame.
    if (a->action == r.action && a->moveY < 0)
        a->action = r.twin;
    aiGirlCheckForHit(a, vel);
    if (!GIRL_DRAW_DASH)
        aiNoFloorFall(a);
    if (r.action == AN_PUNCH_1)
        aiFloorJump(a);
}

// The swing plays into its recover, or chains straight into the next swing.
void playSwing(AiAgent* a, const SwingRow& r)
{
    aiAnimateTo(a, r.recover);
    if (chains(a, r))
        a->action = r.next;
}

void lowPunchState(AiAgent* a, Vec2f* vel, const SwingRow& r)
{
    playSwing(a, r);
    girlDryStop(a, vel);
    if (a->action == r.action && a->moveY >= 0)
        a->action = r.twin;
    aiGirlCheckForNonMoveHit(a);
    aiNoFloorFall(a);
}

void airAttackState(AiAgent* a, Vec2f* vel, const SwingRow& r)
{
    playSwing(a, r);
    aiJump(a, vel);
    aiAirSteer(a, vel);
    aiGirlCheckForAirHit(a, vel);
    aiDoubleJump(a);
    aiLand(a, vel);
    aiCheckForSpearHit(a);
}

void airRecoverState(AiAgent* a, Vec2f* vel)
{
    aiAnimateTo(a, AN_FALL);
    if (!a->onFloor)
        girlFallGravity(a, vel, true);
    if (a->moveX != 0) {
        vel->x += static_cast<float>(a->moveX) * a->accel;
        vel->x = Maxf(Minf(vel->x, a->maxSpeed), -a->maxSpeed);
    }
    aiSimpleAttackCheckGirl(a);
    aiLand(a, vel);
    aiCheckForSpearHit(a);
}

// Released early the wind-up becomes a quick side kick, later a side kick from its start, at frame 6 the up
// kick; held through, it plays into the up kick.
void kickWindupState(AiAgent* a, Vec2f* vel)
{
    aiAnimateTo(a, AN_UP_KICK);
    girlDryStop(a, vel);
    if (a->action == AN_KICK_WINDUP && a->attackHeld == 0) {
        int32_t frame = a->frame;
        if (frame <= 4) {
            a->action = AN_SIDE_KICK;
            a->frame = 1;
        } else if (frame == 5) {
            a->action = AN_SIDE_KICK;
            a->frame = 0;
        } else if (frame == 6) {
            a->action = AN_UP_KICK;
            a->frame = 0;
        }
        // A release at frame 7 or later lets the wind-up play out into the up kick: stopping its clock there
        // would hold her in the wind-up for as long as she stands.
        if (frame <= 6) {
            a->frameTick = 0;
            a->frameTimer = 0.0f;
        }
    }
    aiNoFloorFall(a);
}

// When a kick may give way to a new attack (without a direction held, and with one), when a held direction cuts
// it short, on which frame it strikes (at its tick 1), and from which frame she may crouch or jump out of it.
struct KickRow {
    int32_t action, newAttackFrom, newAttackWithDirectionFrom, cutFrom, strikeFrame, crouchFrom;
};
// The side kick flips floor switches and knocks enemies sideways, the up kick presses wall switches and knocks
// them up.
constexpr KickRow KICKS[] = {
    {AN_SIDE_KICK, 7, 2, 7, 1, 2},
    {AN_UP_KICK, 1, 1, 6, 0, 3},
};

void kickState(AiAgent* a, Vec2f* vel, const KickRow& k)
{
    aiAnimateTo(a, AN_IDLE);
    girlDryStop(a, vel);
    if (a->frame >= (direction(a) ? k.newAttackWithDirectionFrom : k.newAttackFrom))
        aiSimpleAttackCheckGirl(a);
    if (direction(a) && !a->inputAttack && a->frame >= k.cutFrom)
        aiSetAnAction(a, AN_IDLE);
    if (a->action == k.action && a->frame == k.strikeFrame && a->frameTick == 1)
        kickSounds(a);
    if (a->frame >= k.crouchFrom) {
        aiCrouchCheck(a);
        aiFloorJump(a);
    }
    aiNoFloorFall(a);
}

void attackUpState(AiAgent* a, Vec2f* vel)
{
    aiAnimateTo(a, a->moveY == 1 ? AN_LOOK_UP : AN_IDLE);
    girlDryStop(a, vel);
    if (a->action != AN_ATTACK_UP)
        return;
    if (a->frame >= 2 && a->frame <= 6) {
        switch (aiCheckForAttackSuccess(a)) {
        case ATTACK_BLOCKED: blockedBlow(a); break;
        case ATTACK_MISSED: sndStartSound(SND_MISS, a); break;
        case ATTACK_HIT:
            sndStartSound(SND_HIT_IMPACT, a);
            rumble(RUMBLE_UP_HIT);
            break;
        default: break;
        }
    }
    // Late in the swing a move, a duck or a jump cuts it short.
    if (a->frame >= 9 && (a->moveX != 0 || a->moveY < 0 || a->inputJump)) {
        aiSetAnAction(a, AN_IDLE);
    } else if (a->frame >= 7) {
        aiSimpleAttackCheckGirl(a);
        aiNoFloorFall(a);
    }
}

// ---- the hurt states ----

// The checkpoint ring goes back to the marker while she is hurt.
void ringToMarker() { postEffectsRingRest(checkpointAI.x, checkpointAI.y); }

GirlStateEnd hurtState(AiAgent* a, Vec2f* vel)
{
    ringToMarker();
    aiAnimateTo(a, AN_IDLE);
    if (!a->onFloor)
        a->action = AN_HURT_AIR;
    if (a->onFloor && !a->onIce)
        vel->x = towardZero(vel->x, a->decel);
    if (vel->y > 0.0f)
        vel->y = 0.0f;
    if (a->action == AN_HURT_AIR)
        return GIRL_FACING_FORCED;
    aiNoFloorFall(a);
    return GIRL_FACING_RULE;
}

void hurtAirState(AiAgent* a, Vec2f* vel)
{
    ringToMarker();
    aiAnimateTo(a, AN_FALL);
    girlFallGravity(a, vel, a->health > 0); // a dead body falls without the cap
    if (a->hurtTimer == 0)
        aiAirSteer(a, vel);
    if (a->onFloor) {
        if (a->health < 1) {
            aiSetAnAction(a, AN_DIE_FLOOR);
        } else {
            if (vel->y > 0.0f)
                vel->y = 0.0f;
            a->action = AN_HURT;
        }
    }
    aiCheckForSpearHit(a);
}

// She sinks along the spear: fast over frames 0 to 4, slowly over 5 to 14.
void impaledState(AiAgent* a, Vec2f* pos, Vec2f* vel)
{
    if (aiAnimateAndHoldEnd(a)) {
        a->impaledOn = nullptr;
        girlDeathGateOpens(a);
    }
    *vel = {0.0f, 0.0f};
    if (a->frame > 14)
        return;
    bool fast = a->frame <= 4;
    float slide = fast ? 1.0f : 0.1f;
    if (a->impaledOn && std::fabs(pos->x - a->impaledOn->x) > 5.0f)
        pos->x += pos->x < a->impaledOn->x ? slide : -slide;
    pos->y += fast ? 5.0f : 0.5f;
}

// Five sparks fanned upward from the landing of a drop attack.
constexpr Vec2f LANDING_SPARKS[5] = {{-6.0f, -6.0f}, {-5.0f, -7.0f}, {0.0f, -8.0f}, {5.0f, -7.0f}, {6.0f, -6.0f}};

void dropLanding(AiAgent* a, const Vec2f* vel)
{
    for (int i = 0; i < 5; i++)
        aiKickUpMoreBlood(a, vel->x, -5.0f);
    sndStartSound(SND_CHARGEDOWNATTACKEND, a);
    if (a->dropFrames > 21 || (EF_ripple_size > 0.35f && EF_ripple_timer == 0.0f))
        rumble(RUMBLE_DROP_HEAVY);
    else if (a->dropFrames >= 18)
        rumble(RUMBLE_DROP_MEDIUM);
    else
        rumble(RUMBLE_DROP_LIGHT);
    for (const Vec2f& v : LANDING_SPARKS)
        addParticle(PARTICLE_SPARKS_BIG, a, a->x, a->y, v.x, v.y);
    a->dropFrames = Mini(a->dropFrames, DROP_FRAMES_CAP);
    // The shock wave of the landing, the larger the longer the drop.
    EF_ripple_timer = 0.0f;
    EF_ripple_size = static_cast<float>(a->dropFrames) / 60.0f;
    EF_ripple_actual_pos[0] = a->x;
    EF_ripple_actual_pos[1] = a->y;
    a->dropFrames = 0;
    aiSetAnAction(a, AN_CROUCH);
    GIRL_DRAW_DASH = 0;
}

// The streak of a long drop shows only when ground lies within 16 tiles below her.
void dropFloorProbe(const AiAgent* a)
{
    dashChecker.frame = a->frame;
    dashChecker.facingRight = a->facingRight;
    dashChecker.onFloor = 0;
    dashChecker.inFloor = 0;
    for (int i = 0; i < DROP_PROBE_TILES; i++) {
        aiCheckForAgentCollisionWithTiles(&dashChecker, nullptr, {a->x, a->y + 32.0f * static_cast<float>(i)});
        if (dashChecker.inFloor || dashChecker.onFloor) {
            GIRL_DRAW_DASH = 1;
            return;
        }
    }
}

// A victim's guard against the drop attack.
bool guardsDrop(const AiAgent* v)
{
    switch (v->type) {
    case AI_GHOST: return v->action == AN_GUARD;
    case AI_STABBY: return v->action == AN_DROP_ATTACK || v->action == AN_GUARD;
    case AI_BOMBER: return v->action == AN_DAZED || v->action == AN_GUARD || v->onFloor;
    default: return false;
    }
}

void dropListHit(AiAgent* g, AiAgent* v, const WorldBox& ab, const WorldBox& hb)
{
    sndStartSound(SND_HIT_IMPACT, g);
    rumble(RUMBLE_HIT);
    v->hitState = 100;
    float hx = static_cast<float>(hb.left + hb.right) * 0.5f - v->x;
    float hy = static_cast<float>(ab.top + 16) - v->y;
    float dy = hy - (static_cast<float>(hb.top + hb.bottom) * 0.5f - v->y);
    float len = std::sqrt(hx * hx + dy * dy);
    v->hitX = hx;
    v->hitY = hy;
    // A hit point on the hurt box's centre has no direction: no blood velocity.
    v->hitVx = len > 0.0f ? 0.2f * hx / len * -0.2f / len : 0.0f;
    v->hitVy = dy;
    if (v->type == AI_STABBY && g->dropHitCount++ >= 3)
        BBAdd(BADGE_STABBY_DROP_CHAIN);
}

void dropListBlock(AiAgent* g, AiAgent* v, const WorldBox& ab, const WorldBox& hb)
{
    v->hitState = 0;
    float hx = static_cast<float>((hb.left + ab.right) >> 1) - v->x;
    float hy = static_cast<float>((ab.top + ab.bottom) >> 1) - v->y;
    float x = v->x + hx, y = v->y + hy;
    // 3 + 3r one way and -3 - 3r the other; each spark draws its x velocity, then its y.
    if (v->type == AI_STABBY && v->action == AN_DROP_ATTACK) {
        float vx = 3.0f + 3.0f * randUnit();
        float vy = 6.0f * randUnit() - 3.0f;
        addParticle(PARTICLE_SPARKS_BIG, g, x, y, vx, vy);
        vx = -3.0f - 3.0f * randUnit();
        vy = 6.0f * randUnit() - 3.0f;
        addParticle(PARTICLE_SPARKS_BIG, g, x, y, vx, vy);
    } else {
        float vx = (3.0f + 3.0f * randUnit()) * -facingSign(g);
        float vy = 6.0f * randUnit() - 3.0f;
        addParticle(PARTICLE_SPARKS_BIG, g, x, y, vx, vy);
    }
    addParticle(PARTICLE_BLOCKFLASH, nullptr, static_cast<float>((ab.left + ab.right) >> 1),
                static_cast<float>(ab.bottom), 0.0f, 0.0f);
    if (v->type == AI_BOMBER)
        v->hitFrom = 0;
    bool guardingStabby = v->type == AI_STABBY && v->action == AN_GUARD;
    if (g->onIce && (v->type == AI_STRETCH || v->type == AI_BOMBER || guardingStabby))
        v->vx = 0.5f * g->maxSpeed * facingSign(g);
    else if (!g->onIce && guardingStabby)
        v->vx = 0.25f * g->maxSpeed * facingSign(g);
    v->hitX = hx;
    v->hitY = hy;
    v->hitVx = v->hitVy = 0.0f;
}

// Spike blood and the push away from side spikes, on every step she survives them.
void spikeSurvived(AiAgent* a, Vec2f* pos)
{
    const FrameRecord* f = agentFrame(a);
    int32_t top = f ? f->body.y0 : 0;
    float len = std::sqrt(a->spikeVx * a->spikeVx + a->spikeVy * a->spikeVy);
    float u = len > 0.0f ? a->spikeVy / len : a->spikeVy;
    if ((a->spikeBelow || a->spikeAbove) && a->spikeLeft == a->spikeRight) {
        float offsetY = a->spikeBelow ? 0.0f : static_cast<float>(top);
        addParticle(PARTICLE_WBLOOD_SPIKEUDBURST, a, 0.0f, offsetY, 0.0f, -10.0f * u);
        return;
    }
    if (!a->spikeLeft && !a->spikeRight)
        return;
    addParticle(PARTICLE_WBLOOD_SPIKESIDEBURST, a, 0.0f, static_cast<float>(top / 2), 0.0f, 10.0f * u);
    if (a->spikeLeft) {
        a->touchLeft = 0;
        a->prevCollision[COLLISION_TOUCH_LEFT] = 0;
        a->x += 1.0f;
    } else {
        a->touchRight = 0;
        a->prevCollision[COLLISION_TOUCH_RIGHT] = 0;
        a->x -= 1.0f;
    }
    if (a->onFloor || a->spikeBelow)
        a->y -= 1.0f;
    *pos = {a->x, a->y};
}

// Blood and the death pose by where the spikes that killed her are.
void spikeDeath(AiAgent* a)
{
    bool level = a->spikeAbove == a->spikeBelow;
    if (a->spikeRight && level) {
        addParticle(PARTICLE_WBLOOD_GENERALBURST, nullptr, a->x, a->y - 60.0f, -a->vx, -a->vy);
        addParticle(PARTICLE_WBLOOD_SIDEGUSH, nullptr, a->x, a->y - 50.0f, -1.0f, 0.0f);
    } else if (a->spikeLeft && level) {
        addParticle(PARTICLE_WBLOOD_GENERALBURST, nullptr, a->x, a->y - 60.0f, -a->vx, -a->vy);
        addParticle(PARTICLE_WBLOOD_SIDEGUSH, nullptr, a->x, a->y - 50.0f, 1.0f, 0.0f);
    } else if (a->spikeLeft == a->spikeRight && a->spikeAbove) {
        addParticle(PARTICLE_WBLOOD_GENERALBURST, nullptr, a->x, a->y - 54.0f, -a->vx, -a->vy);
        addParticle(PARTICLE_WBLOOD_DOWNGUSH, nullptr, a->x, a->y - 80.0f, 0.0f, 0.0f);
    } else {
        // The burst reads her health, so it is asked for as if she lived.
        a->health = 100;
        addParticle(PARTICLE_WBLOOD_SPIKEUDBURST, a, 0.0f, 0.0f, a->spikeVx, a->spikeVy);
        a->health = -10;
    }
    int32_t action;
    if (a->spikeRight && level)
        action = a->facingRight ? AN_DIE_WALL_R : AN_DIE_WALL_L;
    else if (a->spikeLeft && level)
        action = a->facingRight ? AN_DIE_WALL_L : AN_DIE_WALL_R;
    else if (a->spikeAbove && !a->spikeBelow)
        action = AN_DIE_SPIKE_UP;
    else
        action = AN_DIE_FLOOR;
    aiSetAnAction(a, action);
    sndStartSound(SND_GIRLDEATH, a);
}

} // namespace

void girlHitReaction(AiAgent* a, Vec2f* vel)
{
    ringToMarker();
    GIRL_SHOW_CP_BLOCKED = 0;
    if (a->health > 0 && a->aiState == 0) {
        addParticle(PARTICLE_WBLOOD_GENERALBURST2, nullptr, a->x, a->y - 60.0f, -a->hitVx, -a->hitVy);
        if (a->onFloor) {
            aiSetAnAction(a, AN_HURT);
            vel->x = 24.0f * static_cast<float>(a->hitFrom);
        } else {
            aiSetAnAction(a, AN_HURT_AIR);
            *vel = {12.0f * static_cast<float>(a->hitFrom), -4.0f};
        }
        a->aiState = HIT_COOLDOWN;
        if (GIRL_INVINSIBLE <= 0) {
            bool dies = a->health < HIT_DAMAGE + 1;
            a->health -= HIT_DAMAGE;
            HurtPulse = HURT_PULSE;
            if (dies) {
                sndStartSound(SND_GIRLDEATH, a);
                aiSetAnAction(a, AN_DIE_HIT);
                a->facingRight = a->hitVx >= 0.0f ? 1 : 0;
            } else {
                sndStartSound(SND_GIRLHIT, a);
                a->hurtTimer = HURT_STEPS;
                GIRL_INVINSIBLE = INVINCIBLE_STEPS;
            }
        }
    }
    // A hit in the cool-down or on the dead is dropped.
    a->hitFrom = 0;
}

void girlSpikeTest(AiAgent* a, Vec2f* pos, Vec2f* vel)
{
    if (a->health < 1 || GIRL_INVINSIBLE != 0)
        return;
    GIRL_ANIMDONE = 0;
    aiTouchedSpikes(a, vel);
    if (a->health >= 1)
        spikeSurvived(a, pos);
    else
        spikeDeath(a);
    // Spikes knock her off a platform.
    bool spiked = a->spikeLeft || a->spikeRight || a->spikeAbove || a->spikeBelow;
    if (spiked && a->standingOn) {
        a->standingOn = nullptr;
        a->onFloor = 0;
        a->prevCollision[COLLISION_ON_FLOOR] = 0;
    }
}

GirlStateEnd girlDropAttack(AiAgent* a, Vec2f* pos, Vec2f* vel)
{
    (void)pos;
    aiAnimateLoop(a);
    aiCheckForSpearHit(a);
    a->dropFrames++;
    if (a->aiCounter > 0) {
        a->aiCounter--;
        vel->y = 0.0f; // the hover before the plunge
    } else {
        vel->y = Minf(vel->y + 4.0f * a->riseGravity, 4.0f * a->maxFallSpeed);
    }
    vel->x = 0.0f;
    aiGirlCheckForDropHit(a);
    if (a->onFloor) {
        dropLanding(a, vel);
        return GIRL_FACING_RULE;
    }
    if (a->dropFrames >= DROP_STREAK_FRAMES)
        dropFloorProbe(a);
    // The jump cancels the drop.
    if (a->inputJump)
        aiSetAnAction(a, AN_FALL);
    aiDoubleJump(a);
    if (a->action == AN_JUMP_RISE) {
        *vel = {0.0f, 0.0f};
        return GIRL_FACING_FORCED;
    }
    return GIRL_FACING_RULE;
}

GirlStateEnd girlAttackState(AiAgent* a, Vec2f* pos, Vec2f* vel)
{
    for (const SwingRow& r : PUNCHES)
        if (a->action == r.action) {
            punchState(a, vel, r);
            return GIRL_FACING_RULE;
        }
    for (const SwingRow& r : LOW_PUNCHES)
        if (a->action == r.action) {
            lowPunchState(a, vel, r);
            return GIRL_FACING_RULE;
        }
    for (const SwingRow& r : AIR_ATTACKS)
        if (a->action == r.action) {
            airAttackState(a, vel, r);
            return GIRL_FACING_RULE;
        }
    switch (a->action) {
    case AN_AIR_RECOVER_1:
    case AN_AIR_RECOVER_2: airRecoverState(a, vel); break;
    case AN_KICK_WINDUP: kickWindupState(a, vel); break;
    case AN_SIDE_KICK: kickState(a, vel, KICKS[0]); break;
    case AN_UP_KICK: kickState(a, vel, KICKS[1]); break;
    case AN_ATTACK_UP: attackUpState(a, vel); break;
    case AN_HURT: return hurtState(a, vel);
    case AN_HURT_AIR: hurtAirState(a, vel); break;
    case AN_IMPALED: impaledState(a, pos, vel); break;
    default: break;
    }
    return GIRL_FACING_RULE;
}

void girlCheckForDropHitAILst(AiAgent* g, AiAgent* list)
{
    WorldBox ab;
    if (!attackMarkable(g) || !agentAttackBox(g, &ab))
        return;
    // The resolver announces the swing too, so the list is looked at only before the drop's first resolution.
    if (AttackHitBy[g->id][g->id] == AttackNum[g->id])
        return;
    AttackHitBy[g->id][g->id] = AttackNum[g->id];
    for (AiAgent* v = list; v; v = v->scratchNext) {
        WorldBox vb, hb;
        if (v->health < 1 || !attackMarkable(v) || AttackHitBy[g->id][v->id] == AttackNum[g->id] ||
            !agentBodyBox(v, &vb) || !boxesOverlap(ab, vb))
            continue;
        v->hitFrom = g->x > v->x ? -1 : 1;
        agentHurtBox(v, &hb);
        if (guardsDrop(v) && boxesOverlap(ab, hb))
            dropListBlock(g, v, ab, hb);
        else
            dropListHit(g, v, ab, hb);
        AttackHitBy[g->id][v->id] = AttackNum[g->id];
    }
}
