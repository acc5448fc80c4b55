// The girl's death and continue, the checkpoint ritual, bullet time, pickups and the level end: the parts of
// her step that reach beyond her own movement. Requests to the checkpoint machinery go through CHECKPOINT_FLAG
// and are carried out at the start of the next step.
#include "world/girllife.h"

#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/frontstate.h"
#include "render/frames.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "render/worldobjects.h"
#include "shell/checkpoint.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "shell/replay.h"
#include "shell/stats.h"
#include "world/attack.h"
#include "world/hazard.h"
#include "world/levelend.h"
#include "world/motion.h"
#include "world/registry.h"
#include "world/snapshot.h"

#include <cmath>

// Plays the girl's death poses and save ritual one step at a time, and bends the world's speed
// around her dying and her fights in the air. On death girlDeathBookkeeping forces a death action,
// girlLifeState plays it until its held last frame sets GIRL_ANIMDONE to 1, and
// girlContinueRequests then turns a press into a CHECKPOINT_FLAG value. Health below 0 counts as a
// body still whole; comeToRest sets it to 0, so it bursts once. The ritual runs from AN_SAVE_START
// through AN_SAVE_RING to AN_SAVE_DONE with EF_ring_timer as its clock, and ringBlocked leaves the
// blocking point in EF_ring_block_pos for the flash.
float EF_ring_block_pos[2] = {0.0f, 0.0f};

namespace {

// The GIRL_POWER needed to begin the ritual; from here on a bubble also scores 6 instead of 3.
constexpr int32_t POWER_FULL = 2400;
constexpr int32_t REST_GATE = 31; // a body at rest keeps the continue closed 30 steps
constexpr int32_t RING_BLINK = 15;
// The ring's clock jumps to 0.05, then gains 0.035 a step: 25 such gains give 0.925, which
// saveRing cuts back to 0.9, the finishing value.
constexpr float RING_START = 0.05f;
constexpr float RING_RATE = 0.035f;
constexpr float RING_DONE = 0.9f;
constexpr float SAW_RIM = 49.0f;
constexpr int32_t RUN_START_COUNTER = 80;
constexpr int32_t BULLET_TIME_STEPS = 120;
constexpr int32_t RUMBLE_LANDING = 1, RUMBLE_DEATH = 2, RUMBLE_HURT = 3, RUMBLE_RING_BLOCKED = 12;

// The look controls count as a wish to do something else: they keep the ritual from starting and
// break it off while it winds up or the ring runs.
bool lookHeld() { return in_cur->lookX != 0 || in_cur->lookY != 0; }

// girlDeathBookkeeping replaces an action that is missing here, so a new death pose must be added
// or it is cut off at once. AN_IMPALED belongs to the list although girlAttackState plays it.
bool isDeathAction(int32_t action)
{
    switch (action) {
    case AN_IMPALED:
    case AN_DIE_SPIKE_UP:
    case AN_DIE_FLOOR:
    case AN_DIE_WALL_L:
    case AN_DIE_WALL_R:
    case AN_DIE_HIT:
    case AN_DIE_FALL:
    case AN_DIE_REST: return true;
    default: return false;
    }
}

// Null when the frame has no record or no body box; openBelow and openBeside then answer false, so
// such a frame does not make the body burst.
const FrameBox* bodyOf(const AiAgent* a)
{
    const FrameRecord* r = agentFrame(a);
    return r && r->body.present ? &r->body : nullptr;
}

// The shift rounds down for negative coordinates too, so -1 falls in tile -1, where a division
// would give 0.
bool openTile(int32_t x, int32_t y) { return mapTileKind(x >> TILE_SHIFT, y >> TILE_SHIFT) == TILE_NONE; }

// Nothing under one of the bottom corners of her body box.
bool openBelow(const AiAgent* a)
{
    const FrameBox* b = bodyOf(a);
    if (!b)
        return false;
    // The row just under the box is tested, and one open corner is enough: a body half over a
    // ledge counts as unsupported.
    WorldBox w = placeBox(*b, a->facingRight, worldTrunc(a->x), worldTrunc(a->y));
    return openTile(w.left, w.bottom + 1) || openTile(w.right, w.bottom + 1);
}

// Nothing in the column beside her body box at its top or bottom row: the wall she died on is gone.
bool openBeside(const AiAgent* a, bool wallLeft)
{
    const FrameBox* b = bodyOf(a);
    if (!b)
        return false;
    int32_t x = worldTrunc(a->x), y = worldTrunc(a->y);
    int32_t column;
    if (wallLeft)
        column = a->facingRight ? x + b->rightX0 + 1 : x + b->leftX1 + 1;
    else
        column = a->facingRight ? x + b->rightX1 - 1 : x + b->leftX0 - 1;
    return openTile(column, y + b->y0) || openTile(column, y + b->y1);
}

bool anySpike(const AiAgent* a) { return a->spikeLeft || a->spikeRight || a->spikeAbove || a->spikeBelow; }

// Her sprite bursts into blood bits and the body lies still.
void comeToRest(AiAgent* a)
{
    a->health = 0;
    // A press made before the gate first moved is dropped; one made after it opened survives the
    // rest period.
    if (GIRL_ANIMDONE == 0)
        a->continueRequest = 0;
    // Callers run this after holdEndOpensGate, so a gate opened earlier in the same step is closed
    // again.
    GIRL_ANIMDONE = REST_GATE;
    addParticle(PARTICLE_GIRL_SHATTER, a, a->x, a->y, -a->hitVx, 8.0f - a->hitVy);
}

void holdEndOpensGate(AiAgent* a)
{
    if (aiAnimateAndHoldEnd(a))
        girlDeathGateOpens(a);
}

GirlStateEnd deathState(AiAgent* a, Vec2f* vel)
{
    // The lying and wall poses end her whole step, while the two falling ones return normally so
    // that her velocity still takes effect.
    switch (a->action) {
    case AN_DIE_SPIKE_UP: holdEndOpensGate(a); return GIRL_STEP_ENDS;
    case AN_DIE_FLOOR:
        holdEndOpensGate(a);
        if (a->health < 0 && openBelow(a))
            comeToRest(a);
        return GIRL_STEP_ENDS;
    case AN_DIE_WALL_L:
    case AN_DIE_WALL_R:
        holdEndOpensGate(a);
        if (a->health < 0 && openBeside(a, a->action == AN_DIE_WALL_L))
            comeToRest(a);
        return GIRL_STEP_ENDS;
    case AN_DIE_HIT:
        aiAnimateTo(a, AN_DIE_FALL);
        if (!a->onFloor)
            girlFallGravity(a, vel, false);
        // Unless she is already falling at 1 or more, the hit pose is cut short here; otherwise it
        // plays through to the same fall.
        if (vel->y < 1.0f)
            aiSetAnAction(a, AN_DIE_FALL);
        return GIRL_FACING_RULE;
    case AN_DIE_FALL:
        aiAnimateAndHoldEnd(a); // plays out, but opens nothing
        if (!a->onFloor) {
            girlFallGravity(a, vel, false);
        } else {
            aiSetAnAction(a, AN_DIE_REST);
            // The burst is tested on the very step she lands. Spikes count as well as a missing
            // corner, because a body on spikes can have floor under both corners.
            if (a->health < 0 && (openBelow(a) || anySpike(a)))
                comeToRest(a);
        }
        aiCheckForSpearHit(a);
        return GIRL_FACING_RULE;
    default: // AN_DIE_REST
        // Read before holdEndOpensGate advances the animation, or the first tick, which marks the
        // landing, would be missed.
        if (a->frame == 0 && a->frameTick == 0)
            vib[RUMBLE_LANDING] = 1;
        holdEndOpensGate(a);
        if (a->health < 0 && (openBelow(a) || anySpike(a)))
            comeToRest(a);
        return GIRL_STEP_ENDS;
    }
}

// ---- the checkpoint ritual ----

void attackJumpFall(AiAgent* a)
{
    // Each call may replace her action, so saveStart and saveRing compare a->action afterwards to
    // learn whether she has left the ritual.
    aiSimpleAttackCheckGirl(a);
    aiFloorJump(a);
    aiNoFloorFall(a);
}

float distance(float ax, float ay, float bx, float by)
{
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

// A blade door at rest does not block the ring; it has to have speed on either axis.
bool isMovingBladeDoor(const AiAgent* v)
{
    bool blade = v->type == AI_VBLADEDOOR || v->type == AI_HLBLADEDOOR || v->type == AI_HRBLADEDOOR;
    return blade && v->health > 0 && (v->vx != 0.0f || v->vy != 0.0f);
}

// The nearest danger inside the ring of radius r around (kx, ky): a saw's rim, an alive enemy of the blocking
// kinds or a moving blade door, each at the point of it nearest to the centre. True when one is found.
bool ringBlocked(const AiAgent* girl, float kx, float ky, float r)
{
    float best = 100000.0f;
    bool blocked = false;
    // The cells are taken around the girl, not around the ring's centre, so a danger outside her
    // 3x3 block goes unnoticed whatever the radius.
    CellBlock b = cellBlock3x3(girl->x, girl->y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (const AiAgent* v = cells[row][col]; v; v = v->cellNext) {
                float px, py, d;
                // Saws block without a health test. The rim point lies on the line towards the
                // ring's centre: a saw 100 away gives a distance of 51, and one whose centre is 20
                // away gives 29.
                if (v->type == AI_SAW) {
                    float len = distance(kx, ky, v->x, v->y);
                    if (len > 0.0f) {
                        px = v->x + SAW_RIM * (kx - v->x) / len;
                        py = v->y + SAW_RIM * (ky - v->y) / len;
                        d = distance(kx, ky, px, py);
                    } else { // centred on the saw: the rim is equally near all round
                        px = v->x + SAW_RIM;
                        py = v->y;
                        d = SAW_RIM;
                    }
                } else if ((v->health > 0 && typeInMask(v->type, AI_MASK_RING_BLOCKER)) || isMovingBladeDoor(v)) {
                    WorldBox w;
                    if (!agentBodyBox(v, &w))
                        continue;
                    // Clamping the centre to the box gives the box's nearest point. A centre
                    // inside the box gives itself, at distance 0, which blocks any radius above 0.
                    px = std::fmin(std::fmax(kx, static_cast<float>(w.left)), static_cast<float>(w.right));
                    py = std::fmin(std::fmax(ky, static_cast<float>(w.top)), static_cast<float>(w.bottom));
                    d = distance(kx, ky, px, py);
                } else {
                    continue;
                }
                // Both tests are strict, so a radius of 0 is never blocked. The scan goes on after
                // a find so that the flash marks the nearest danger, not the first.
                if (d < best && d < r) {
                    blocked = true;
                    best = d;
                    EF_ring_block_pos[0] = px;
                    EF_ring_block_pos[1] = py;
                }
            }
    return blocked;
}

void saveStart(AiAgent* a)
{
    aiAnimateTo(a, AN_SAVE_RING);
    if (a->moveX != 0 || a->moveY != 0 || lookHeld()) {
        aiSetAnAction(a, AN_IDLE);
        return;
    }
    attackJumpFall(a);
    // Asked after attackJumpFall, so an attack, jump or fall on the last wind-up step keeps the
    // ring from starting. The ring is centred 80 above her position and counts as clear until
    // ringBlocked finds something.
    if (a->action == AN_SAVE_RING) {
        postEffectsRingStart(a->x, a->y - 80.0f);
        a->ringClear = 1;
        sndStartSound(SND_SAVESPOTSTART, a);
    } else { // still winding up, or an attack or a jump took over
        GIRL_SHOW_CP_BLOCKED = 0;
        girlRingPark();
    }
}

void saveRing(AiAgent* a)
{
    if (a->moveY != 0 || a->inputX != 0 || lookHeld()) {
        GIRL_SHOW_CP_BLOCKED = 0;
        girlRingPark();
        aiSetAnAction(a, AN_IDLE);
        return;
    }
    if (!a->ringClear) {
        // The blocked ring blinks at the clock it was blocked at, a flash marking what blocked it.
        GIRL_SHOW_CP_BLOCKED = 0;
        if (a->stunTimer > 0) {
            a->stunTimer--;
            GIRL_SHOW_CP_BLOCKED = 1;
            // Even counts put the clock back where the ring was stopped, odd ones at 1.0, where
            // the radius formula below gives 0. From 15 this makes 8 steps of the first and 7 of
            // the second.
            if (a->stunTimer % 2 == 0) {
                EF_ring_timer = a->ringBlockTime;
            } else {
                EF_ring_timer = 1.0f;
                addParticle(PARTICLE_CHECKPOINTFLASH, nullptr, EF_ring_block_pos[0], EF_ring_block_pos[1], 0.0f, 0.0f);
            }
        } else {
            // A blocked ritual leaves through the same AN_SAVE_DONE action as a finished one, but
            // CHECKPOINT_FLAG stays untouched, so no save is requested.
            girlRingPark();
            aiAnimateTo(a, AN_SAVE_DONE);
        }
    } else if (EF_ring_timer >= RING_DONE) {
        aiSetAnAction(a, AN_SAVE_DONE);
        // The request stands even if attackJumpFall below moves her on to another action in this
        // step.
        CHECKPOINT_FLAG = 1;
    } else {
        const float t = EF_ring_timer;
        // The radius grows until the clock reads 0.5 and then shrinks: about 83 at 0.05, 263 at
        // 0.5 and 117 at 0.9.
        const float r = std::sqrt(2.0f * Minf(t, 1.0f - t)) * 197.0f * 4.0f / 3.0f;
        if (!ringBlocked(a, EF_ring_actual_pos[0], EF_ring_actual_pos[1], r)) {
            EF_ring_timer = t < RING_START ? RING_START : t + RING_RATE;
            aiAnimateLoop(a);
        } else {
            a->ringClear = 0;
            // The clock is kept before the blink starts to overwrite it, so that the ring can
            // reappear at the size at which it was blocked.
            a->ringBlockTime = EF_ring_timer;
            a->stunTimer = RING_BLINK;
            sndStartSound(SND_SAVESPOTBLOCKED, a);
            vib[RUMBLE_RING_BLOCKED] = 1;
        }
        // The finish is tested at the top of the next step, so the ring stays one step at exactly
        // 0.9 before the request goes out.
        if (EF_ring_timer > RING_DONE)
            EF_ring_timer = RING_DONE;
    }
    attackJumpFall(a);
    if (a->action != AN_SAVE_RING && a->action != AN_SAVE_DONE) {
        GIRL_SHOW_CP_BLOCKED = 0;
        girlRingPark();
    }
}

void saveDone(AiAgent* a, Vec2f* vel)
{
    // Later checks win: a sideways command overrides looking up and crouching, and an attack, a
    // jump or a missing floor can override them all.
    aiAnimateTo(a, AN_IDLE);
    if (a->moveY > 0)
        aiSetAnAction(a, AN_LOOK_UP);
    aiCrouchCheck(a);
    if (a->moveX != 0) {
        aiMvWalk(a, vel);
        a->aiCounter = RUN_START_COUNTER;
        aiSetAnAction(a, AN_RUN);
    }
    attackJumpFall(a);
}

// ---- bullet time ----

bool launched(const AiAgent* v)
{
    switch (v->type) {
    case AI_STABBY: return v->action == AN_HURT_AIR;
    // The bomber is described by exclusion: an action not named here counts as launched, including
    // one added later. bulletTimeTarget still demands that the enemy is alive and off the floor.
    case AI_BOMBER: return v->action != AN_DAZED && v->action != AN_GUARD && v->action != AN_DIE;
    case AI_STRETCH: return v->action == AN_FALL || v->action == AN_HURT_AIR || v->action == AN_DAZED;
    default: return false;
    }
}

// The first launched enemy in scan order flying in front of her within reach; its distance, or a negative value.
float bulletTimeTarget(const AiAgent* a, Vec2f pos)
{
    CellBlock b = cellBlock3x3(pos.x, pos.y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (const AiAgent* v = cells[row][col]; v; v = v->cellNext) {
                if (!launched(v) || v->health <= 0 || v->onFloor)
                    continue;
                float dx = v->x - pos.x, dy = v->y - pos.y;
                // The enemy must be less than 120 away sideways and less than 35 below her; y
                // grows downward.
                if (dx * dx >= 14400.0f || !(v->y - 35.0f < pos.y))
                    continue;
                if (a->facingRight ? !(v->x >= pos.x) : !(pos.x >= v->x))
                    continue;
                float d2 = dx * dx + dy * dy;
                // Distances of 40 or less are refused. An enemy 60 ahead and 80 above gives 3600 +
                // 6400 = 10000, so 100 is returned.
                if (d2 > 1600.0f && d2 < 320000.0f)
                    return std::sqrt(d2);
            }
    return -1.0f;
}

} // namespace

void girlRingPark() { postEffectsRingRest(checkpointAI.x, checkpointAI.y); }

// True when a press was turned into a request. The prompt shows only while the gate is at 1 and no
// press is stored.
bool girlContinueRequests(AiAgent* a)
{
    if (a->health > 0 || GIRL_ANIMDONE != 1)
        return false;
    if (a->continueRequest <= 0) {
        RENDER_CONTINUE_A = 1;
        return false;
    }
    if (ST_NUM_SAVES > 0) {
        ST_NUM_DEATHS++;
        TOTAL_NUM_GIRL_DEATHS++;
        // Gate and press are cleared together, so one press brings one request and counts one
        // death.
        GIRL_ANIMDONE = 0;
        a->continueRequest = 0;
        if (a->health != 0) // a body that did not burst stays drawn as a corpse
            addDeadGirl();
        CHECKPOINT_FLAG = 2;
    } else {
        CHECKPOINT_FLAG = 4;
    }
    return true;
}

void girlDeathRumbleAndSlowMotion(AiAgent* a)
{
    // The previous health has to be above 0, so the death rumble comes once: 100 to 65 gives the
    // hurt rumble, 30 to -5 the death rumble, and -5 on the next call neither.
    if (girlOldHealth > 0) {
        if (a->health > 0 && a->health < girlOldHealth)
            vib[RUMBLE_HURT] = 1;
        if (a->health <= 0)
            vib[RUMBLE_DEATH] = 1;
    }
    girlOldHealth = a->health;
    bool wallDeath = a->action == AN_DIE_WALL_L || a->action == AN_DIE_WALL_R;
    // A whole body slows the world once it meets floor or ceiling, or a side wall in a wall pose;
    // until then it flies at the current speed. A burst body slows it at once.
    bool slows = a->health == 0 ||
        (a->health < 0 && (a->onFloor || a->touchCeiling || ((a->touchLeft || a->touchRight) && wallDeath)));
    // Five steps bring 1.0 down to about 0.5. The test matters during bullet time: without it Maxf
    // would raise a speed of 0.25 to 0.5.
    if (slows && GLOBAL_SPEED > 0.5f)
        GLOBAL_SPEED = Maxf(0.5f, GLOBAL_SPEED - 0.1f);
}

void girlDeathBookkeeping(AiAgent* a)
{
    a->standingOn = nullptr;
    a->jumpCut = 0.0f;
    GIRL_POWER = 0;
    // A death action already running is left alone, so calling this again does not restart the
    // pose.
    if (!isDeathAction(a->action))
        aiSetAnAction(a, a->onFloor ? AN_DIE_FLOOR : AN_DIE_FALL);
}

// An action other than the three save states goes to deathState, whose default branch treats
// anything it does not name as AN_DIE_REST, so the caller must pass only states that belong here.
GirlStateEnd girlLifeState(AiAgent* a, Vec2f*, Vec2f* vel)
{
    switch (a->action) {
    case AN_SAVE_START: saveStart(a); return GIRL_FACING_RULE;
    case AN_SAVE_RING: saveRing(a); return GIRL_FACING_RULE;
    case AN_SAVE_DONE: saveDone(a, vel); return GIRL_FACING_RULE;
    default: return deathState(a, vel);
    }
}

void girlCheckpointStart(AiAgent* a)
{
    // A platform stands still when its path has no second waypoint, or that waypoint's x is 0.
    const AiAgent* p = a->standingOn;
    bool still = !p || p->pathLen < 2 || !p->pathX || p->pathX[1] == 0;
    // The power is tested here but not spent. Request 3 goes out as the wind-up begins, well
    // before the ring can finish and send request 1.
    if (GIRL_POWER >= POWER_FULL && still && !lookHeld()) {
        aiSetAnAction(a, AN_SAVE_START);
        CHECKPOINT_FLAG = 3;
    }
}

void girlPickups(AiAgent* a, Vec2f pos, Vec2f vel)
{
    WorldBox her;
    if (!agentBodyBox(a, &her))
        return;
    CellBlock b = cellBlock3x3(pos.x, pos.y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (AiAgent* v = cells[row][col]; v; v = v->cellNext) {
                if (v->type != AI_PAGE && v->type != AI_BBUBBLE && v->type != AI_LEVELEND)
                    continue;
                WorldBox w;
                if (!agentBodyBox(v, &w) || !boxesOverlap(her, w))
                    continue;
                if (v->type == AI_PAGE) {
                    sndStartSound(SND_PAGEPICKUP, a);
                    postEffectsSwirl(v->x, v->y);
                    v->health = 0; // its own step, later in this one, takes it out of the level
                    // The score fields must be filled before ScoreAdd, which is handed the item
                    // itself.
                    v->comboCount = 1;
                    v->scorePoints = 100;
                    ScoreAdd(v, 0, 0, 0, 0);
                    BBAdd(BB_PAGES);
                } else if (v->type == AI_BBUBBLE) {
                    sndStartSound(SND_POP_BUBBLE, a);
                    addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, v->x, v->y, vel.x, vel.y);
                    // At a speed below 1 the burst would hardly move, so a second one is thrown
                    // upward.
                    if (vel.x * vel.x + vel.y * vel.y < 1.0f)
                        addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, v->x, v->y, 0.0f, -5.0f);
                    v->health = 0;
                    v->comboCount = 1;
                    v->scorePoints = GIRL_POWER >= POWER_FULL ? 6 : 3;
                    ScoreAdd(v, 0, 0, 1, 0);
                } else if (CURRENT_LEVEL != 11) { // the last level ends with its heart
                    levelendFinish();
                }
            }
}

void girlBulletTime(AiAgent* a, Vec2f pos)
{
    if (!a->onFloor && !a->canWallSlide) {
        float d = bulletTimeTarget(a, pos);
        // Arming needs exactly 0. The countdown below stops at 1, so 120 gives 119 slowed steps,
        // and nothing in this function makes the timer 0 again; a timer of -1 also blocks arming.
        if (d >= 0.0f && GLOBAL_SPEED_TIMER == 0)
            GLOBAL_SPEED_TIMER = BULLET_TIME_STEPS;
        if (d >= 0.0f && GLOBAL_SPEED_TIMER >= 2 && a->action != AN_DROP_ATTACK) {
            // The nearer the enemy, the harder the braking: at distance 100, e is 20 and the speed
            // drops 0.1 a step; at 120 it drops 0.05; at 81 or less the step is 2, which reaches
            // the floor of 0.25 at once.
            float e = Maxf(1.0f, d - 80.0f);
            GLOBAL_ACCEL = e <= 40.0f ? 2.0f / e : 2e-7f; // no visible slowing farther out
            if (GLOBAL_SPEED > 0.25f)
                GLOBAL_SPEED = Maxf(0.25f, GLOBAL_SPEED - GLOBAL_ACCEL);
            else
                GLOBAL_SPEED = 0.25f;
            GLOBAL_SPEED_TIMER--;
            return;
        }
    }
    // Reached on the floor, at a wall slide, without a target, in a drop attack or with the timer
    // spent. Speed returns by 0.05 a step, 15 steps from 0.25 to 1.0, and the timer keeps its
    // value.
    GLOBAL_ACCEL = 0.01f;
    if (GLOBAL_SPEED < 1.0f)
        GLOBAL_SPEED = Minf(1.0f, GLOBAL_SPEED + 0.05f);
    else
        GLOBAL_SPEED = 1.0f;
}

void girlRestCheck(AiAgent* a)
{
    // Action, frame and tick all equal to those in old mean that the pose has stopped. A body on a
    // spear is left out, as its held last frame would otherwise make it burst there.
    if (a->health < 0 && a->action != AN_IMPALED && a->action == old.action && a->frame == old.frame &&
        a->frameTick == old.frameTick)
        comeToRest(a);
}

void girlDeathGateOpens(AiAgent* a)
{
    // Callers may repeat this while the last frame is held. Only the first opening clears the
    // press; clearing it on later calls would swallow the player's answer to the prompt.
    if (GIRL_ANIMDONE == 0)
        a->continueRequest = 0;
    GIRL_ANIMDONE = 1;
}
