// Movement and animation primitives: the animation clock and velocity shaping on dry floors and ice.
#include "world/motion.h"

#include "audio/sound.h"
#include "effects/badges.h"
#include "render/frames.h"
#include "render/tilemap.h"
#include "world/girl.h"
#include "world/registry.h"

#include <cmath>

namespace {

constexpr int32_t DASH_METER_FULL = 60;
constexpr int BADGE_DASH_OVER_SPIKES = 25;

// One step of the animation clock; returns whether the frame went past the action's last frame. An action
// the table has no frames for advances nothing.
bool animationAdvance(AiAgent* a, bool* pastEnd)
{
    *pastEnd = false;
    int32_t len = frameCount(a->type, a->action);
    if (len <= 0)
        return false;
    // Air attacks and a launched stretch play at full rate in bullet time.
    float add = GLOBAL_SPEED;
    if ((a->type == AI_GIRL && a->action >= AN_AIR_ATTACK_1 && a->action <= AN_AIR_ATTACK_3) ||
        (a->type == AI_STRETCH && a->action == AN_HURT_AIR && GLOBAL_SPEED < 1.0f))
        add = 1.0f;
    a->frameTimer += add;
    a->frameTick = (int32_t)a->frameTimer;
    // A frame number the table lacks (from a damaged save) counts as lasting no time, so it moves on.
    const FrameRecord* f = frameAt(a->type, a->action, a->frame);
    int32_t duration = f ? f->duration : 0;
    if (a->frameTick >= duration) {
        a->frameTimer -= (float)a->frameTick; // the fraction carries
        a->frameTick = 0;
        a->frame += 1;
    }
    *pastEnd = a->frame >= len || a->frame < 0;
    return true;
}

// Keeps an ice speed within the primitive's limit L and the ice limit; the two directions brake differently.
void iceBrake(float* vx, float limit, float iceAccel)
{
    if (*vx > ICE_SPEED_LIMIT) {
        *vx = ICE_SPEED_LIMIT;
    } else {
        if (*vx > limit)
            *vx -= iceAccel;
        if (*vx < -ICE_SPEED_LIMIT) {
            *vx = -ICE_SPEED_LIMIT;
            return;
        }
    }
    if (*vx < -limit)
        *vx += iceAccel;
}

float signedIceAccel(const AiAgent* a, float vx, bool zeroFacesRight)
{
    if (vx > 0)
        return a->iceAccel;
    if (vx < 0)
        return -a->iceAccel;
    return zeroFacesRight ? a->iceAccel : -a->iceAccel;
}

void moveWithin(AiAgent* a, Vec2f* vel, float limit)
{
    if (!a->onIce) {
        vel->x += (float)a->moveX * a->accel;
        if (vel->x > limit)
            vel->x = limit;
        if (vel->x < -limit)
            vel->x = -limit;
    } else {
        vel->x += (float)a->moveX * a->iceAccel;
        iceBrake(&vel->x, limit, a->iceAccel);
    }
}

// The jump's take-off speed: a rise already faster is kept in the air; the double jump takes it outright.
void takeOff(const AiAgent* a, Vec2f* vel, float jump)
{
    if (!a->inAir || !(vel->y <= -jump))
        vel->y = -jump;
}

// Something a drop through a platform would land on at once: a horizontal blade door, or any tile, one unit
// below the agent's falling box. An agent without a falling frame cannot drop, so it counts as blocked.
bool solidBelowFall(const AiAgent* a)
{
    const FrameRecord* fall = frameAt(a->type, AN_FALL, 0);
    if (!fall || !fall->body.present)
        return true;
    WorldBox probe = placeBox(fall->body, a->facingRight, worldTrunc(a->x), worldTrunc(a->y));
    CellBlock b = cellBlock2x2(a->x, a->y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (const AiAgent* d = cellMayHold(row, col, kindBit(AI_HLBLADEDOOR) | kindBit(AI_HRBLADEDOOR))
                     ? cells[row][col]
                     : nullptr;
                 d; d = d->cellNext) {
                WorldBox db;
                if ((d->type == AI_HLBLADEDOOR || d->type == AI_HRBLADEDOOR) && agentBodyBox(d, &db) &&
                    boxesOverlap(probe, db))
                    return true;
            }
    int32_t row = (probe.bottom + 1) >> TILE_SHIFT;
    for (int32_t c = probe.left >> TILE_SHIFT; c <= probe.right >> TILE_SHIFT; c++)
        if (mapTileKind(c, row) != TILE_NONE)
            return true;
    return false;
}

} // namespace

void aiSetAnAction(AiAgent* a, int32_t action)
{
    a->action = action;
    a->frame = 0;
    a->frameTick = 0;
    a->frameTimer = 0.0f;
}

void aiAnimateLoop(AiAgent* a)
{
    bool pastEnd;
    if (animationAdvance(a, &pastEnd) && pastEnd)
        a->frame = 0;
}

void aiAnimateTo(AiAgent* a, int32_t next)
{
    bool pastEnd;
    if (animationAdvance(a, &pastEnd) && pastEnd) {
        a->frame = 0;
        a->action = next;
    }
}

int aiAnimateAndHoldEnd(AiAgent* a)
{
    bool pastEnd;
    if (!animationAdvance(a, &pastEnd) || !pastEnd)
        return 0;
    a->frame = frameCount(a->type, a->action) - 1;
    return 1;
}

void aiMvStandStill(AiAgent* a, Vec2f* vel)
{
    if (!a->onIce) {
        vel->x = 0.0f;
        return;
    }
    bool holdsFast =
        a->active && a->param == 1 && (a->type == AI_STRETCH || a->type == AI_BOMBER || a->type == AI_STABBY);
    if (holdsFast || (!a->active && a->type != AI_GIRL)) {
        vel->x = 0.0f;
        return;
    }
    // The ice slide: never slower than iceAccel, at rest in the facing direction.
    if (std::fabs(vel->x) < a->iceAccel)
        vel->x = signedIceAccel(a, vel->x, a->facingRight != 0);
    iceBrake(&vel->x, a->maxSpeed, a->iceAccel);
}

void aiMvWalk(AiAgent* a, Vec2f* vel) { moveWithin(a, vel, a->maxSpeed); }

void aiMvRun(AiAgent* a, Vec2f* vel) { moveWithin(a, vel, 4.0f * a->maxSpeed); }

void aiMvSkidToStop(AiAgent* a, Vec2f* vel)
{
    if (!a->onIce) {
        if (std::fabs(vel->x) > a->maxSpeed)
            vel->x *= 0.5f;
        if (vel->x > 0) {
            vel->x -= a->decel;
            if (vel->x < 0)
                vel->x = 0.0f;
        } else if (vel->x < 0) {
            vel->x += a->decel;
            if (vel->x > 0)
                vel->x = 0.0f;
        }
        return;
    }
    // At rest on ice the skid slides right, whatever the facing.
    if (std::fabs(vel->x) < a->iceAccel)
        vel->x = signedIceAccel(a, vel->x, true);
    iceBrake(&vel->x, a->maxSpeed, a->iceAccel);
}

void aiAirSteer(AiAgent* a, Vec2f* vel)
{
    if (a->hurtTimer != 0)
        return;
    if (a->moveX != 0) {
        vel->x += (float)a->moveX * a->accel;
        if (vel->x > a->maxSpeed)
            vel->x = a->maxSpeed;
        if (vel->x < -a->maxSpeed)
            vel->x = -a->maxSpeed;
        return;
    }
    // Drifting on brakes by half the ground's; drifting against the facing stops at once.
    float d = a->decel / 2.0f;
    if (a->facingRight != 0) {
        vel->x -= d;
        if (vel->x < 0)
            vel->x = 0.0f;
    } else {
        vel->x += d;
        if (vel->x > 0)
            vel->x = 0.0f;
    }
}

void aiMvFallLandSlipper(AiAgent* a, Vec2f* vel)
{
    if (!a->onIce)
        return;
    float q = a->maxSpeed / 4.0f;
    if (std::fabs(vel->x) >= q)
        vel->x += a->facingRight != 0 ? a->iceAccel : -a->iceAccel;
    else if (vel->x < 0 || (vel->x == 0 && a->facingRight == 0))
        vel->x = -q;
    else
        vel->x = q;
}

void aiJump(AiAgent* a, Vec2f* vel)
{
    const float jump = a->jumpSpeed - (a->type == AI_GIRL ? a->jumpCut : 0.0f);
    const int32_t jf = a->jumpFrames;
    // 1. The take-off step.
    if (jf == 1) {
        takeOff(a, vel, jump);
        a->jumpFrames = 2;
        return;
    }
    // 2. The lift window: 10 steps of world time, longer in slow motion. Single precision throughout, as the
    // recorded plays were.
    if ((jf > 0 || a->jumpHold >= 1) && jf < (int32_t)(10.0f / GLOBAL_SPEED)) {
        if (a->jumpHold > 0)
            a->jumpHold -= 1;
        float t = (float)jf * GLOBAL_SPEED;
        if (t <= 1.0f)
            takeOff(a, vel, jump);
        else
            vel->y = vel->y / GLOBAL_SPEED - jump / t;
        a->jumpFrames += 1;
        return;
    }
    // 3. Gravity.
    if (a->type == AI_GIRL)
        a->jumpCut = 0.0f;
    if (vel->y < 0)
        vel->y += a->riseGravity;
    else
        vel->y += FALL_GRAVITY;
    if (vel->y > a->maxFallSpeed)
        vel->y = a->maxFallSpeed;
}

void aiFloorJump(AiAgent* a)
{
    if (!a->inputJump || a->jumpFrames != 0)
        return;
    a->jumpHold = (int32_t)(2.0f / GLOBAL_SPEED);
    if (!a->lowCeiling)
        a->jumpStarted = 1;
    a->jumpFrames = 1;
    a->inAir = 1;
    if (a->dashMeter > DASH_METER_FULL)
        a->dashMeter = DASH_METER_FULL;
    sndStartSound(SND_JUMP, a);
    aiSetAnAction(a, AN_JUMP);
    // Down on a platform drops through it, unless something would stop the fall at once.
    if (a->standingOn && a->moveY < 0) {
        aiSetAnAction(a, AN_FALL);
        if (solidBelowFall(a)) {
            a->standingOn = nullptr;
            aiSetAnAction(a, AN_JUMP);
        }
    }
}

void aiDoubleJump(AiAgent* a)
{
    if (a->inputJump && a->jumpFrames == 0 && a->inAir) {
        a->jumpCut = 0.0f;
        a->jumpHold = (int32_t)(2.0f / GLOBAL_SPEED);
        a->jumpStarted = 1;
        a->jumpFrames = 1;
        aiSetAnAction(a, AN_JUMP_RISE);
        a->inAir = 0; // the double jump is used up
        sndStartSound(SND_DOUBLEJUMP, a);
    } else if (a->jumpHold >= 1) {
        a->jumpHold -= 1;
    }
}

void aiLand(AiAgent* a, Vec2f* vel)
{
    if (!a->onFloor)
        return;
    sndStartSound(SND_LAND, a);
    a->jumpHold = 0;
    a->vy = 0.0f;
    vel->y = 0.0f;
    if (a->type != AI_GIRL) {
        aiSetAnAction(a, AN_LAND);
        return;
    }
    // An air attack lands as the matching ground swing, keeping its frame and timing.
    if (a->action >= AN_AIR_ATTACK_1 && a->action <= AN_AIR_RECOVER_2)
        a->action = a->action - AN_AIR_ATTACK_1 + AN_PUNCH_1;
    else
        aiSetAnAction(a, AN_LAND);
    if (a->attackHeld >= 1 && a->attackHeld <= 4)
        a->attackHeld = 0;
}

void aiNoFloorFall(AiAgent* a)
{
    a->inAir = 1;
    if (a->onFloor)
        return;
    if (typeInMask(a->type, AI_MASK_HUMANOID))
        a->action = AN_FALL;
    a->frame = 0;
    a->frameTick = 0;
    a->frameTimer = 0.0f;
}

void aiCrouchCheck(AiAgent* a)
{
    if (a->moveY < 0)
        aiSetAnAction(a, AN_CROUCH_DOWN);
}

void aiWallslideCheck(AiAgent* a)
{
    if (a->canWallSlide)
        aiSetAnAction(a, AN_WALL_GRAB);
}

void aiDashAndSlip(AiAgent* a, Vec2f* vel)
{
    if (!a->onIce) {
        if (a->dashMeter >= DASH_METER_FULL) {
            GIRL_DRAW_DASH = 1;
            vel->x = (float)a->moveX * a->maxSpeed * 4.0f;
            if (a->frame == 1) {
                a->frameTick = 0;
                a->frameTimer = 0.0f;
            }
            int32_t column = worldTrunc(a->x) >> TILE_SHIFT, row = worldTrunc(a->y) >> TILE_SHIFT;
            if (mapTileKind(column, row + 1) == TILE_SPIKE || mapTileKind(column, row + 2) == TILE_SPIKE)
                BBAdd(BADGE_DASH_OVER_SPIKES);
        } else {
            vel->x = 0.0f;
            if (a->frame == 1 && a->frameTick == 0)
                vel->x = a->facingRight != 0 ? 6.0f : -6.0f; // a step forward
        }
    }
    // No rising during a dash.
    if (!a->onFloor && GIRL_DRAW_DASH && vel->y < 0)
        vel->y = 0.0f;
}

void aiStandStillInput(AiAgent* a, int32_t tiles)
{
    a->inputX = 0;
    a->inputY = 0;
    a->inputJump = 0;
    if (!girlAI)
        return;
    float dx = a->x - girlAI->x, dy = a->y - girlAI->y;
    float reach = (float)tiles * 32.0f;
    if (dx * dx + dy * dy < reach * reach && a->hurtTimer == 0) {
        a->inputAttack = 1;
        a->param = 0; // the enemy stops waiting for good
    }
}
