// The girl: her decision step from the input record, and her execution step in its fixed order of phases with
// the movement states, the wall states, the facing rule, the sub-stepped move with its undo and the closing
// bookkeeping. Her fighting and her death, ritual, slow motion and pickups join through their own modules.
#include "world/girl.h"

#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/frontstate.h"
#include "render/frames.h"
#include "shell/checkpoint.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "shell/random.h"
#include "shell/stats.h"
#include "world/attack.h"
#include "world/girlattack.h"
#include "world/girllife.h"
#include "world/hazard.h"
#include "world/kickup.h"
#include "world/motion.h"
#include "world/placement.h"
#include "world/registry.h"
#include "world/tilecollide.h"
#include "world/walkmove.h"

#include <cmath>

float GLOBAL_SPEED = 1.0f;
int32_t GLOBAL_SPEED_TIMER = 0;
float GLOBAL_ACCEL = 0.01f;

int32_t GIRL_INVINSIBLE = 0;
int32_t GIRL_ANIMDONE = 0;
int32_t GIRL_DRAW_DASH = 0;
int32_t GIRL_SHOW_CP_BLOCKED = 0;
int32_t RENDER_CONTINUE_A = 0;
int32_t HurtPulse = 0;
int32_t THERE_IS_A_GUY_IN_THE_AIR = 0;

int32_t old_goX[4] = {0, 0, 0, 0};
int32_t old_goX_index = 0;
int32_t girlOldHealth = 0;

void girlLevelStart()
{
    GLOBAL_SPEED_TIMER = 0;
    GLOBAL_SPEED = 1.0f;
    GLOBAL_ACCEL = 0.01f;
    // Her step state between steps starts as at the program's start, so a level, and its replay, begins the
    // same whatever was played before it.
    GIRL_INVINSIBLE = 0;
    GIRL_ANIMDONE = 0;
    GIRL_DRAW_DASH = 0;
    GIRL_SHOW_CP_BLOCKED = 0;
    RENDER_CONTINUE_A = 0;
    HurtPulse = 0;
    THERE_IS_A_GUY_IN_THE_AIR = 0;
    for (int32_t& x : old_goX)
        x = 0;
    old_goX_index = 0;
    girlOldHealth = 0;
    EF_ring_block_pos[0] = EF_ring_block_pos[1] = 0.0f;
}

namespace {

constexpr int32_t RUN_START_COUNTER = 80;
constexpr int32_t SKID_AFTER = 70;  // a run released at or below this counter skids
constexpr int32_t SLIDE_AFTER = 60; // a run held down at or below this counter slides
constexpr float HARD_SPEED_CAP = 12.0f;
constexpr int32_t POWER_CAP = 2880;
constexpr int32_t RUMBLE_LANDING = 1;
constexpr int32_t RUMBLE_WALL_CLING = 4;
constexpr int32_t RUMBLE_WALL_SLIDE = 5;

float sq(float v) { return v * v; }

// ---- the shared endings of the movement states ----

void groundTail(AiAgent* a)
{
    // An attack begun off the floor (she ran off a ledge this step) stands: the fall would overwrite it.
    if (aiSimpleAttackCheckGirl(a) && !a->onFloor)
        a->inAir = 1;
    else
        aiNoFloorFall(a);
    aiFloorJump(a);
}

void runStart(AiAgent* a, Vec2f* vel, bool tail = true)
{
    aiMvWalk(a, vel);
    a->aiCounter = RUN_START_COUNTER;
    aiSetAnAction(a, AN_RUN);
    if (tail)
        groundTail(a);
}

void moveCheck(AiAgent* a, Vec2f* vel)
{
    aiCrouchCheck(a);
    if (a->moveX != 0)
        runStart(a, vel);
    else
        groundTail(a);
}

// Run start when steering and not holding down, else the ground tail.
void runOrTail(AiAgent* a, Vec2f* vel, bool needsNoDown)
{
    if (a->moveX != 0 && (!needsNoDown || a->moveY >= 0))
        runStart(a, vel);
    else
        groundTail(a);
}

void airBrake(const AiAgent* a, Vec2f* vel)
{
    if (vel->x > HARD_SPEED_CAP)
        vel->x = HARD_SPEED_CAP;
    else if (vel->x > a->maxSpeed)
        vel->x -= a->iceAccel;
    if (vel->x < -HARD_SPEED_CAP)
        vel->x = -HARD_SPEED_CAP;
    else if (vel->x < -a->maxSpeed)
        vel->x += a->iceAccel;
}

// Brakes toward 0 by decel on the side she faces: facing left a leftward speed rises to 0, facing right a
// rightward one falls to 0; a speed against her facing stops at once.
void brakeByFacing(const AiAgent* a, Vec2f* vel)
{
    if (a->facingRight)
        vel->x = std::fmax(vel->x - a->decel, 0.0f);
    else
        vel->x = std::fmin(vel->x + a->decel, 0.0f);
}

// ---- the movement states ----

void stateIdle(AiAgent* a, Vec2f* vel)
{
    aiAnimateLoop(a);
    if (!a->onIce && a->onFloor)
        girlCheckpointStart(a);
    else
        aiSetAnAction(a, AN_ICE_SKID);
    aiMvStandStill(a, vel);
    if (a->moveY > 0)
        aiSetAnAction(a, AN_LOOK_UP);
    moveCheck(a, vel);
}

void stateRun(AiAgent* a, Vec2f* vel)
{
    if (a->aiCounter > 0)
        a->aiCounter--;
    aiAnimateLoop(a);
    // Slow or short runs stop dead; only a run of 10 steps at speed skids, of 20 slides.
    bool slow = sq(a->vx) < a->maxSpeed;
    if (a->moveX != 0) {
        aiMvWalk(a, vel);
    } else if (a->onIce) {
        aiSetAnAction(a, AN_ICE_SKID);
    } else if (a->aiCounter > SKID_AFTER || slow) {
        aiSetAnAction(a, AN_IDLE);
        vel->x = 0.0f;
    } else {
        aiSetAnAction(a, AN_SKID);
    }
    if (a->moveY < 0) {
        if (a->aiCounter > SLIDE_AFTER || slow) {
            aiSetAnAction(a, AN_CROUCH_DOWN);
            if (!a->onIce)
                a->vx = vel->x = 0.0f;
        } else {
            aiSetAnAction(a, AN_SLIDE_START);
        }
    }
    groundTail(a);
    aiKickUpBlood(a, vel->x, -3.0f);
}

void stateJump(AiAgent* a, Vec2f* vel)
{
    aiAnimateTo(a, AN_JUMP_RISE);
    if (a->moveX != 0)
        aiMvWalk(a, vel);
    else
        airBrake(a, vel);
    // A rising platform adds its speed to the take-off.
    if (a->standingOn && a->standingOn->vy < 0.0f)
        a->jumpCut = a->standingOn->vy;
    if (a->action == AN_JUMP_RISE)
        aiJump(a, vel);
}

// The jump goes over its top when the button is let go or the rise has slowed below 1 unit a step; an air
// attack begun in the same step stands.
void apexTests(AiAgent* a, const Vec2f* vel, bool attackStarted)
{
    if (attackStarted)
        return;
    if (a->inputJump == 0)
        aiSetAnAction(a, AN_JUMP_APEX);
    if (vel->y > -1.0f)
        aiSetAnAction(a, AN_JUMP_APEX);
}

void stateJumpRise(AiAgent* a, Vec2f* vel)
{
    aiAnimateTo(a, AN_JUMP_LOOP);
    aiJump(a, vel);
    aiAirSteer(a, vel);
    airBrake(a, vel);
    bool attackStarted = aiSimpleAttackCheckGirl(a);
    aiDoubleJump(a);
    apexTests(a, vel, attackStarted);
    aiWallslideCheck(a);
}

void stateJumpLoop(AiAgent* a, Vec2f* vel)
{
    aiAnimateLoop(a);
    aiJump(a, vel);
    aiAirSteer(a, vel);
    bool attackStarted = aiSimpleAttackCheckGirl(a);
    aiDoubleJump(a);
    apexTests(a, vel, attackStarted);
    aiLand(a, vel);
    aiWallslideCheck(a);
}

void stateJumpApex(AiAgent* a, Vec2f* vel)
{
    aiAnimateTo(a, AN_FALL);
    aiJump(a, vel);
    aiAirSteer(a, vel);
    aiSimpleAttackCheckGirl(a);
    aiDoubleJump(a);
    aiLand(a, vel);
    aiWallslideCheck(a);
}

void stateFall(AiAgent* a, Vec2f* vel)
{
    aiAnimateLoop(a);
    aiCheckForSpearHit(a);
    if (!a->onFloor)
        girlFallGravity(a, vel, true);
    aiAirSteer(a, vel);
    aiDoubleJump(a);
    aiSimpleAttackCheckGirl(a);
    aiWallslideCheck(a);
    aiLand(a, vel);
}

void stateLand(AiAgent* a, Vec2f* vel)
{
    if (a->onIce) {
        aiAnimateTo(a, AN_SKID);
        aiMvFallLandSlipper(a, vel);
    } else {
        aiAnimateTo(a, AN_IDLE);
        if (a->inputX == 0)
            *vel = {0.0f, 0.0f};
        brakeByFacing(a, vel);
    }
    vel->y = 0.0f;
    if (a->moveX != 0)
        runStart(a, vel, false);
    if (a->inputY < 0 && a->frame > 2)
        aiSetAnAction(a, AN_CROUCH);
    groundTail(a);
    aiKickUpMoreBlood(a, vel->x, -3.0f);
}

void stateSkid(AiAgent* a, Vec2f* vel)
{
    aiAnimateTo(a, AN_IDLE);
    if (!a->onIce) {
        brakeByFacing(a, vel);
        if (a->moveY < 0)
            a->vx = vel->x = 0.0f;
    } else if (a->frame > 8) {
        aiSetAnAction(a, AN_ICE_SKID);
    }
    moveCheck(a, vel);
}

void stateIceSkid(AiAgent* a, Vec2f* vel)
{
    aiAnimateLoop(a);
    if (!a->onIce)
        aiSetAnAction(a, AN_SKID);
    aiMvSkidToStop(a, vel);
    if (a->moveY > 0)
        aiSetAnAction(a, AN_LOOK_UP);
    moveCheck(a, vel);
}

void stateLookUp(AiAgent* a, Vec2f* vel)
{
    aiAnimateLoop(a);
    girlDryStop(a, vel);
    if (a->moveY == 0)
        aiSetAnAction(a, AN_IDLE);
    moveCheck(a, vel);
}

void stateCrouch(AiAgent* a, Vec2f* vel)
{
    aiAnimateLoop(a);
    aiMvStandStill(a, vel);
    if (a->moveY >= 0 && !a->lowCeiling) {
        aiSetAnAction(a, AN_STAND_UP);
        if (a->onIce)
            a->action = AN_SLIP;
    }
    groundTail(a);
}

void slideTail(AiAgent* a, const Vec2f* vel)
{
    aiNoFloorFall(a);
    aiKickUpMoreBlood(a, vel->x, -3.0f);
    aiSlideKick(a);
    aiFloorJump(a);
}

void stateSlideStart(AiAgent* a, Vec2f* vel)
{
    aiAnimateTo(a, AN_SLIDE);
    // The longer the run, the longer the slide.
    if (a->action == AN_SLIDE)
        a->aiCounter = SLIDE_AFTER - a->aiCounter;
    if (sq(vel->x) < 9.0f)
        vel->x = 3.0f * facingSign(a);
    slideTail(a, vel);
}

void stateSlide(AiAgent* a, Vec2f* vel)
{
    aiAnimateLoop(a);
    if (a->aiCounter > 0)
        a->aiCounter--;
    if (!a->lowCeiling && a->aiCounter == 0) {
        girlDryStop(a, vel);
        aiSetAnAction(a, AN_SLIDE_END);
    } else if (!a->lowCeiling) {
        if (!a->onIce) {
            bool against = a->moveX != 0 && (a->moveX > 0) != (a->facingRight != 0);
            vel->x = towardZero(vel->x, against || a->moveY >= 0 ? a->decel : a->slideDecel);
        } else if (a->facingRight) {
            vel->x = std::fmax(vel->x, a->iceAccel);
        } else {
            vel->x = std::fmin(vel->x, -a->iceAccel);
        }
    } else if (sq(vel->x) < 9.0f) {
        // No room to stand: she keeps sliding until there is.
        if (a->vx != 0.0f)
            vel->x = 3.0f * facingSign(a);
        else
            aiAnimateTo(a, AN_CROUCH);
    }
    bool goesOn = a->onIce && !a->lowCeiling ? sq(vel->x) > sq(a->iceAccel) + 0.001f && a->moveY < 0 : vel->x != 0.0f;
    if (!goesOn) {
        aiSetAnAction(a, AN_SLIDE_END);
        if (a->moveY >= 0)
            a->action = AN_SLIP;
    }
    slideTail(a, vel);
}

// ---- the wall states ----

// Two sparks from the wall side of her body box; each draws its y offset, then its x and y velocity.
void wallSparks(AiAgent* a, int type)
{
    const FrameRecord* r = agentFrame(a);
    if (!r)
        return;
    float side = a->facingRight ? a->x - static_cast<float>(r->body.leftX0) : a->x + static_cast<float>(r->body.leftX0);
    const float starts[2] = {-8.0f, 32.0f};
    for (float start : starts) {
        int32_t offset = INTERNAL_rand() * 20 / 32767;
        float y = a->y + static_cast<float>(r->body.y0) - static_cast<float>(offset) + start;
        float vx = static_cast<float>(INTERNAL_rand() * 3000 + 3000) / 32767.0f / 1000.0f;
        float vy = -static_cast<float>(INTERNAL_rand() * 3000 + 3000) / 32767.0f / 1000.0f;
        if (a->facingRight)
            vx = -vx;
        addParticle(type, a, side, y, vx, vy);
    }
}

// A jump off the wall, or a push away from it once the same direction was held four steps in a row.
void wallJumpOrPush(AiAgent* a, Vec2f* vel)
{
    if (a->inputJump && a->jumpFrames == 0) {
        a->jumpFrames = 1;
        aiSetAnAction(a, AN_WALLJUMP_START);
        a->inAir = 1;
        sndStartSound(SND_JUMP, a);
        return;
    }
    if (a->moveX != 0 && old_goX[0] == a->moveX && old_goX[1] == a->moveX && old_goX[2] == a->moveX &&
        old_goX[3] == a->moveX) {
        vel->x += static_cast<float>(a->moveX) * a->accel;
        vel->x = std::fmax(std::fmin(vel->x, a->maxSpeed), -a->maxSpeed);
    }
}

// Leaving the wall: it ends, or she stands on a floor.
void wallEnds(AiAgent* a)
{
    if (!a->canWallSlide) {
        a->inAir = 1;
        aiSetAnAction(a, AN_FALL);
    }
    if (a->onFloor)
        aiSetAnAction(a, AN_IDLE);
}

void stateWallGrab(AiAgent* a, Vec2f* vel)
{
    aiAnimateTo(a, AN_WALL_CLING);
    a->inAir = 1; // a wall gives the double jump back
    aiCheckForSpearHit(a);
    vel->x = 0.0f;
    aiJump(a, vel);
    if (vel->y > 0.0f)
        vel->y = 0.0f;
}

void stateWallCling(AiAgent* a, Vec2f* vel)
{
    a->jumpHold = 0;
    aiAnimateLoop(a);
    if (a->jumpFrames == 1) {
        vel->y = -a->jumpSpeed;
        a->jumpFrames = 2;
    } else if (a->jumpFrames >= 2 && a->jumpFrames <= static_cast<int32_t>(10.0f / GLOBAL_SPEED) - 1) {
        vel->y -= a->jumpSpeed / static_cast<float>(a->jumpFrames);
        a->jumpFrames++;
    } else {
        girlFallGravity(a, vel, true);
        vel->y *= 0.5f; // clinging slows the slide
    }
    wallJumpOrPush(a, vel);
    if (a->moveY < 0)
        a->action = AN_WALL_SLIDE;
    wallEnds(a);
    aiSimpleAttackCheckGirl(a);
    if (vel->y > 0.74f)
        wallSparks(a, PARTICLE_SPARKS_FEW);
    aiCheckForSpearHit(a);
    if (a->action == AN_WALL_CLING)
        vib[RUMBLE_WALL_CLING] = 1;
}

void stateWallSlide(AiAgent* a, Vec2f* vel)
{
    a->jumpHold = 0;
    aiAnimateLoop(a);
    girlFallGravity(a, vel, true);
    wallJumpOrPush(a, vel);
    if (a->moveY >= 0)
        a->action = AN_WALL_CLING;
    wallEnds(a);
    aiSimpleAttackCheckGirl(a);
    wallSparks(a, PARTICLE_SPARKS_SMALL);
    aiCheckForSpearHit(a);
    if (a->action == AN_WALL_SLIDE)
        vib[RUMBLE_WALL_SLIDE] = 1;
}

void stateWallJumpStart(AiAgent* a, Vec2f* vel)
{
    aiAnimateTo(a, AN_WALLJUMP);
    if (a->action != AN_WALLJUMP)
        return;
    // Away from the wall she touches.
    if (a->touchLeft) {
        a->facingRight = 1;
        vel->x = std::fmin(vel->x + 0.75f * a->knockSpeed, a->maxSpeed);
    } else if (a->touchRight) {
        a->facingRight = 0;
        vel->x = std::fmax(vel->x - 0.75f * a->knockSpeed, -a->maxSpeed);
    }
    vel->y = -a->jumpSpeed;
    a->jumpHold = static_cast<int32_t>(2.0f / GLOBAL_SPEED);
}

GirlStateEnd stateWallJump(AiAgent* a, Vec2f* vel)
{
    aiAnimateAndHoldEnd(a);
    aiJump(a, vel);
    // The push fades as the held lift runs out. A hold set at another slow-motion rate could make the divisor 0;
    // that step gets no push.
    int32_t divisor = 1 - a->jumpHold + static_cast<int32_t>(2.0f / GLOBAL_SPEED);
    if (divisor != 0) {
        float push = a->accel / static_cast<float>(divisor) * 0.75f;
        if (a->facingRight)
            vel->x = std::fmin(vel->x + push, a->maxSpeed);
        else
            vel->x = std::fmax(vel->x - push, -a->maxSpeed);
    }
    if (a->frame >= 2) {
        a->action = AN_JUMP_RISE;
        return GIRL_FACING_FORCED;
    }
    return GIRL_FACING_RULE;
}

// ---- the start of a level ----

void stateTitlePose(AiAgent* a)
{
    // She holds her pose behind the title card and plays it out when play begins.
    if (GAME_STATE == GAME_STATE_MENU)
        aiAnimateLoop(a);
    else
        aiAnimateTo(a, AN_APPEAR);
}

GirlStateEnd stateAppear(AiAgent* a)
{
    aiAnimateTo(a, AN_IDLE);
    if (a->action == AN_IDLE && ST_NUM_SAVES == 0) {
        ST_UNTOUCHED = 1;
        return GIRL_FACING_FORCED;
    }
    return GIRL_FACING_RULE;
}

// Phase 7: the action state machine. The drop attack is handled before the dispatch.
GirlStateEnd actionStep(AiAgent* a, Vec2f* pos, Vec2f* vel)
{
    if (a->action == AN_DROP_ATTACK)
        return girlDropAttack(a, pos, vel);
    a->dropFrames = 0;
    switch (a->action) {
    case AN_IDLE: stateIdle(a, vel); break;
    case AN_RUN: stateRun(a, vel); break;
    case AN_JUMP: stateJump(a, vel); break;
    case AN_JUMP_RISE: stateJumpRise(a, vel); break;
    case AN_JUMP_LOOP: stateJumpLoop(a, vel); break;
    case AN_JUMP_APEX: stateJumpApex(a, vel); break;
    case AN_FALL: stateFall(a, vel); break;
    case AN_LAND: stateLand(a, vel); break;
    case AN_SKID: stateSkid(a, vel); break;
    case AN_ICE_SKID: stateIceSkid(a, vel); break;
    case AN_SLIP: aiAnimateTo(a, AN_ICE_SKID); break;
    case AN_LOOK_UP: stateLookUp(a, vel); break;
    case AN_CROUCH_DOWN:
        aiAnimateTo(a, AN_CROUCH);
        runOrTail(a, vel, true);
        break;
    case AN_CROUCH: stateCrouch(a, vel); break;
    case AN_STAND_UP:
        aiAnimateTo(a, AN_IDLE);
        girlDryStop(a, vel);
        runOrTail(a, vel, true);
        break;
    case AN_SLIDE_START: stateSlideStart(a, vel); break;
    case AN_SLIDE: stateSlide(a, vel); break;
    case AN_SLIDE_END:
        aiAnimateTo(a, AN_CROUCH);
        girlDryStop(a, vel);
        runOrTail(a, vel, true);
        break;
    case AN_PUNCH_RECOVER_1:
        aiAnimateTo(a, AN_IDLE);
        girlDryStop(a, vel);
        if (a->moveX == 0) {
            airBrake(a, vel);
            groundTail(a);
        } else {
            runStart(a, vel);
        }
        break;
    case AN_PUNCH_RECOVER_2:
    case AN_PUNCH_RECOVER_3:
        aiAnimateTo(a, AN_IDLE);
        girlDryStop(a, vel);
        runOrTail(a, vel, false);
        break;
    case AN_LOW_RECOVER_1:
    case AN_LOW_RECOVER_2:
        aiAnimateTo(a, AN_CROUCH);
        girlDryStop(a, vel);
        runOrTail(a, vel, false);
        break;
    case AN_WALL_GRAB: stateWallGrab(a, vel); break;
    case AN_WALL_CLING: stateWallCling(a, vel); break;
    case AN_WALL_SLIDE: stateWallSlide(a, vel); break;
    case AN_WALLJUMP_START: stateWallJumpStart(a, vel); break;
    case AN_WALLJUMP: return stateWallJump(a, vel);
    case AN_TITLE_POSE: stateTitlePose(a); break;
    case AN_APPEAR: return stateAppear(a);
    case AN_PUNCH_1:
    case AN_PUNCH_2:
    case AN_PUNCH_3:
    case AN_KICK_WINDUP:
    case AN_SIDE_KICK:
    case AN_UP_KICK:
    case AN_LOW_PUNCH_1:
    case AN_LOW_PUNCH_2:
    case AN_LOW_PUNCH_3:
    case AN_ATTACK_UP:
    case AN_HURT:
    case AN_HURT_AIR:
    case AN_IMPALED:
    case AN_AIR_ATTACK_1:
    case AN_AIR_ATTACK_2:
    case AN_AIR_ATTACK_3:
    case AN_AIR_RECOVER_1:
    case AN_AIR_RECOVER_2: return girlAttackState(a, pos, vel);
    case AN_SAVE_START:
    case AN_SAVE_RING:
    case AN_SAVE_DONE:
    case AN_DIE_SPIKE_UP:
    case AN_DIE_FLOOR:
    case AN_DIE_WALL_L:
    case AN_DIE_WALL_R:
    case AN_DIE_HIT:
    case AN_DIE_FALL:
    case AN_DIE_REST: return girlLifeState(a, pos, vel);
    default: break; // actions without a state of their own
    }
    return GIRL_FACING_RULE;
}

// Phase 8: she turns to the side she steers to, unless hurt; a turn moves her 4 units that way.
void facingRule(AiAgent* a, Vec2f* pos, GirlStateEnd end)
{
    if (end == GIRL_FACING_SKIPPED)
        return;
    if (end != GIRL_FACING_FORCED) {
        switch (a->action) {
        case AN_WALL_CLING:
        case AN_WALL_SLIDE:
        case AN_WALLJUMP:
        case AN_WALLJUMP_START:
        case AN_WALL_GRAB:
        case AN_SLIDE_START:
        case AN_SLIDE:
        case AN_IMPALED: return;
        default: break;
        }
    }
    if (a->hurtTimer != 0)
        return;
    if (a->moveX < 0 && a->facingRight) {
        a->facingRight = 0;
        pos->x -= 4.0f;
    } else if (a->moveX > 0 && !a->facingRight) {
        a->facingRight = 1;
        pos->x += 4.0f;
    }
}

// The neighbours her move meets, from the 3 x 3 cells around her position; kinds above 21 take no part. Her
// targets are what she strikes or runs into; the solids are doors, and blade doors while she lives.
bool aliveOrDyingUpTo(const AiAgent* v, int32_t frame)
{
    return v->health > 0 || (v->action == AN_DIE && v->frame <= frame);
}

AiAgent** listFor(const AiAgent* g, const AiAgent* v, MoveLists& n)
{
    bool sliding = g->action == AN_SLIDE_START || g->action == AN_SLIDE;
    switch (v->type) {
    case AI_GIRL:
    case AI_SPIKEBLOB:
    case AI_SQUIDY:
    case AI_GHOST: return aliveOrDyingUpTo(v, 5) ? &n.bodies : nullptr;
    case AI_STRETCH: return aliveOrDyingUpTo(v, 3) && !sliding ? &n.bodies : nullptr;
    case AI_KIND3:
    case AI_FSWITCH:
    case AI_WSWITCH:
    case AI_BOMBER:
    case AI_STABBY: return v->health > 0 && !sliding ? &n.bodies : nullptr;
    case AI_LEVELEND: return v->action == 3 ? &n.bodies : &n.objects; // action 3: the heart
    case AI_PAGE:
    case AI_CHECKPOINT:
    case AI_BBUBBLE: return &n.objects;
    case AI_DOOR: return &n.solids;
    case AI_VBLADEDOOR:
    case AI_HLBLADEDOOR:
    case AI_HRBLADEDOOR: return g->health > 0 ? &n.solids : nullptr;
    default: return nullptr; // saws, spears, platforms and kind 9 go in no list
    }
}

MoveLists gatherNeighbours(const AiAgent* g, Vec2f pos)
{
    MoveLists n;
    CellBlock b = cellBlock3x3(pos.x, pos.y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (AiAgent* v = cells[row][col]; v; v = v->cellNext) {
                AiAgent** list = listFor(g, v, n);
                if (!list)
                    continue;
                v->scratchNext = *list;
                *list = v;
            }
    return n;
}

// In a drop attack every sub-step tests her targets and the spears; a drop that ends on a spear ends the step
// there, and she is filed again by her next step.
bool dropSubStep(AiAgent* a, const MoveLists& n)
{
    if (a->action != AN_DROP_ATTACK)
        return false;
    girlCheckForDropHitAILst(a, n.bodies);
    aiCheckForSpearHit(a);
    return a->action != AN_DROP_ATTACK;
}

constexpr MoveRules GIRL_MOVE = {false, true, true, dropSubStep, SUB_STEP_TEST_AFTER_LANDING};
// Outside a drop attack no sub-step of hers strikes, and nothing in the move starts one, so the bodies keep their
// boxes and the move may choose the near ones once.
constexpr MoveRules GIRL_MOVE_NO_DROP = {false, true, false, dropSubStep, SUB_STEP_TEST_AFTER_LANDING};

// Phase 13.
void closingBookkeeping(AiAgent* a)
{
    if (a->jumpStarted && !a->inAir) // the double jump was taken this step
        addParticle(PARTICLE_JUMPUPDUST, nullptr, a->x, a->y, 0.0f, 0.0f);
    if (GIRL_POWER > POWER_CAP)
        GIRL_POWER = POWER_CAP;
    // The combo clock stands still in slow motion and while a launched enemy flies.
    if (a->scoreTimer > 0 && GLOBAL_SPEED == 1.0f && THERE_IS_A_GUY_IN_THE_AIR == 0) {
        a->scoreTimer--;
        if (a->scoreTimer == 0)
            a->comboCount = 1;
    }
    if (a->action == AN_LAND && a->frame == 0 && a->frameTick == 0)
        vib[RUMBLE_LANDING] = 1;
    THERE_IS_A_GUY_IN_THE_AIR = 0;
}

} // namespace

void girlDryStop(const AiAgent* a, Vec2f* vel)
{
    if (!a->onIce)
        vel->x = 0.0f;
}

void girlFallGravity(const AiAgent* a, Vec2f* vel, bool capped)
{
    vel->y += vel->y < 0.0f ? a->riseGravity : FALL_GRAVITY;
    if (capped && vel->y > a->maxFallSpeed)
        vel->y = a->maxFallSpeed;
}

void girlDetermine(AiAgent* a)
{
    // 1. The pause key: the pause screen, or in a replay the leaderboard. The rest of the step still runs.
    if (menuEscapeFlag) {
        playSound[SND_MENU_SELECTED] = 1;
        GAME_STATE_OLD = GAME_STATE;
        CURRENT_SCREEN = SCREEN_PAUSE;
        if (GAME_STATE == GAME_STATE_REPLAY) {
            checkForCheckpointFiles();
            loadMusic(0);
            CURRENT_SCREEN = SCREEN_LEADERBOARD;
        }
        GAME_STATE = GAME_STATE_MENU;
    }
    // 2. A body at rest keeps the continue gate closed for 30 steps.
    if (GIRL_ANIMDONE >= 2)
        GIRL_ANIMDONE--;
    // 3. The dead only count continue presses.
    if (a->health < 1) {
        if (GIRL_ANIMDONE == 1 && menuAcceptFlag)
            a->continueRequest++;
        return;
    }
    // 4. While hurt she takes no commands, but keeps the side she was steering to.
    if (a->hurtTimer > 0) {
        a->inputY = 0;
        a->inputAttack = 0;
        a->inputJump = 0;
        return;
    }
    // 5.
    a->inputX = in_cur->moveX;
    old_goX[old_goX_index] = a->inputX;
    old_goX_index = (old_goX_index + 1) & 3;
    a->inputY = -in_cur->moveY; // up is positive for her
    a->inputAttack = in_cur->attack ? 1 : 0;
    a->inputJump = in_cur->jump ? 1 : 0;
}

void girlExecute(AiAgent* a)
{
    // 1. Every undo of the step goes back to this copy.
    RENDER_CONTINUE_A = 0;
    old = agentUndoOf(a);
    // 2. Continue requests, rumble on a change of health, the slow motion of a death.
    if (girlContinueRequests(a))
        return;
    girlDeathRumbleAndSlowMotion(a);
    // 3. A body at rest does nothing more.
    a->jumpStarted = 0;
    GIRL_DRAW_DASH = 0;
    if (a->health < 1)
        girlDeathBookkeeping(a);
    if (a->health == 0)
        return;
    if (a->health <= 99)
        ST_UNTOUCHED = 0;
    if (a->onFloor) {
        a->chainCount = 0;
        a->dropHitCount = 0;
    } else {
        a->standingOn = nullptr;
    }
    // 4. Countdowns; the working position and velocity.
    if (GIRL_INVINSIBLE > 0)
        GIRL_INVINSIBLE--;
    if (a->aiState > 0)
        a->aiState--;
    if (a->dashMeter > 0)
        a->dashMeter--;
    Vec2f pos = {a->x, a->y};
    Vec2f vel = {a->vx, a->vy};
    saveCollisionFlags(a);
    if (a->hurtTimer > 0)
        a->hurtTimer--;
    // 5. A hit marked on her last step, then the spikes.
    if (a->hitFrom != 0)
        girlHitReaction(a, &vel);
    girlSpikeTest(a, &pos, &vel);
    // 6. The input latch.
    a->prevMoveX = a->moveX;
    a->prevMoveY = a->moveY;
    a->prevAttackHeld = a->attackHeld;
    a->prevJumpFrames = a->jumpFrames;
    if (a->onFloor) {
        GLOBAL_SPEED_TIMER = 0;
        if (a->action != AN_JUMP)
            a->jumpHold = 0;
    }
    a->moveX = a->inputX;
    a->moveY = a->inputY;
    if (!a->inputAttack)
        a->attackHeld = 0;
    else if (a->attackHeld > 0)
        a->attackHeld++;
    else
        a->attackQueued = 1;
    if (!a->inputJump && a->jumpHold == 0)
        a->jumpFrames = 0;
    // 7-8. The action state machine, then the facing rule.
    GirlStateEnd end = actionStep(a, &pos, &vel);
    if (end == GIRL_STEP_ENDS)
        return;
    facingRule(a, &pos, end);
    // 9-10.
    girlPickups(a, pos, vel);
    girlBulletTime(a, pos);
    // 11. Saws while alive; spears under a platform she stands on.
    if (a->health > 0)
        aiTouchedSaw(a, &pos, &vel);
    if (a->standingOn)
        aiCheckForSpearHit(a);
    // 12. The new frame placed at the working position, then the move.
    a->prevX = a->x;
    a->prevY = a->y;
    a->prevVx = a->vx;
    a->prevVy = a->vy;
    aiAnimateAndPlace(a, &vel, old.action, old.frame, old.facingRight, old.frameTick, pos, old.frameTimer, {a->x, a->y},
                      {a->vx, a->vy});
    girlRestCheck(a);
    cellRemove(a);
    if (!aiSubSteppedMove(a, gatherNeighbours(a, pos), vel,
                          a->action == AN_DROP_ATTACK ? GIRL_MOVE : GIRL_MOVE_NO_DROP))
        return;
    // 13.
    closingBookkeeping(a);
}
