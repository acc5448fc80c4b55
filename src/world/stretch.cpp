// The stretch: it patrols a floor, closes in on the girl and strikes at long reach, guards after two hits, and
// can be knocked down, launched and juggled, impaled, sawn or killed on spikes. Its decision step writes only its
// commands and counters; its step plays the action states, takes hits and kicks, moves and banks its score.
#include "world/stretch.h"

#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/camera.h"
#include "render/frames.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "shell/inputstate.h"
#include "world/attack.h"
#include "world/enemy.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/hazard.h"
#include "world/motion.h"
#include "world/placement.h"
#include "world/registry.h"
#include "world/walkmove.h"

#include <cmath>

namespace {

constexpr int32_t LEVEL_REACH_FRAME = 13; // of AN_ATTACK_UP
constexpr int32_t LOW_REACH_FRAME = 14;   // of AN_DROP_ATTACK
constexpr int32_t STRIKE_COOLDOWN = 30;
constexpr int32_t LANDED_COOLDOWN = 150;
constexpr int32_t BLOW_DAMAGE = 12;
constexpr int32_t HEAVY_DAMAGE = 36; // a dash punch, or the first bullet-time juggle after touching the floor
constexpr int32_t LIGHT_DAMAGE = 8;  // a bullet-time juggle
constexpr int32_t DEATH_BELOW = 13;  // an up juggle that leaves less than this kills at once
constexpr int RUMBLE_COMBO = 8;
constexpr int BADGE_DROP_KILL = 13;
constexpr int BADGE_CHAIN_TWO = 14;
constexpr int BADGE_CHAIN_FOUR = 15;
constexpr int BADGE_JUGGLE_KILL = 22;

enum StepEnd { STEP_GOES_ON, STEP_ENDS };

bool within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
bool guarding(const AiAgent* a) { return a->action == AN_GUARD || a->action == AN_GUARD_HIGH; }
// Exactly one of two spike flags.
bool oneOf(int32_t p, int32_t q) { return (p != 0) != (q != 0); }

// -1 or +1 toward the girl; unchanged when she stands level with it.
void pointAtGirl(AiAgent* a, const AiAgent* g)
{
    if (g->x < a->x)
        a->inputX = -1;
    else if (g->x > a->x)
        a->inputX = 1;
}

void ledgeRule(AiAgent* a)
{
    if ((a->inputX < 0 && !a->floorLeft) || (a->inputX > 0 && !a->floorRight))
        a->inputX = 0;
}

// The kinds whose bodies block a stretch's reach toward her (any of them with health left), and its patrol (of
// those, a stretch only while alive).
constexpr uint32_t BODY_BLOCKERS = kindBit(AI_STRETCH) | kindBit(AI_SPIKEBLOB) | kindBit(AI_DOOR) |
    kindBit(AI_VBLADEDOOR) | kindBit(AI_BOMBER) | kindBit(AI_STABBY);

// The cells rows row0..row1, columns col0..col1 in world units >> 9, cut to the grid.
CellBlock gridBlock(int32_t top, int32_t bottom, int32_t left, int32_t right)
{
    CellBlock b = {Maxi(top >> CELL_SHIFT, 0), Mini(bottom >> CELL_SHIFT, CELL_COUNT - 1), Maxi(left >> CELL_SHIFT, 0),
                   Mini(right >> CELL_SHIFT, CELL_COUNT - 1)};
    return b;
}

// ---- the decision step ----

// A body beside a patrolling stretch blocks the side it stands on.
void patrolBlocks(const AiAgent* a, bool* left, bool* right)
{
    *left = *right = false;
    WorldBox ab;
    if (!agentBodyBox(a, &ab))
        return;
    CellBlock b = cellBlock3x3(a->x, a->y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            cellVisit(row, col, BODY_BLOCKERS, [&](const AiAgent* v, int32_t type) {
                WorldBox vb;
                if ((type == AI_STRETCH && v->health <= 0) || v == a || !agentBodyBox(v, &vb) || !boxesOverlap(ab, vb))
                    return;
                if (v->x >= a->x)
                    *right = true;
                else
                    *left = true;
            });
}

void patrol(AiAgent* a)
{
    bool left, right;
    patrolBlocks(a, &left, &right);
    if (a->inputX == -1) {
        if (left || a->touchLeft)
            a->inputX = 1;
    } else if (a->inputX == 1) {
        if (right || a->touchRight)
            a->inputX = -1;
    } else {
        a->inputX = a->facingRight ? 1 : -1;
    }
    // Back and forth between ledges.
    if (a->onFloor) {
        if (a->inputX < 0 && !a->floorLeft)
            a->inputX = 1;
        else if (a->inputX > 0 && !a->floorRight)
            a->inputX = -1;
    }
}

// A tile it can stand on.
bool support(int32_t column, int32_t row)
{
    int32_t kind = mapTileKind(column, row);
    return kind == TILE_SOLID || kind == TILE_ICE;
}

// On ice it brakes before the ice runs out under it.
void iceBrake(AiAgent* a)
{
    WorldBox b;
    if (!agentBodyBox(a, &b))
        return;
    int32_t c0 = b.left >> TILE_SHIFT, c1 = b.right >> TILE_SHIFT, r = (b.bottom + 1) >> TILE_SHIFT;
    float half = a->maxSpeed / 2.0f;
    if (a->vx < 0.0f && !support(c0, r) && a->inputX < 0)
        a->inputX = 0;
    else if (a->vx < -half && (!support(c0 - 1, r) || !support(c0 - 2, r)))
        a->inputX = 1;
    else if (a->vx > 0.0f && !support(c1, r) && a->inputX > 0)
        a->inputX = 0;
    else if (a->vx > half && (!support(c1 + 1, r) || !support(c1 + 2, r)))
        a->inputX = -1;
}

// Stands and strikes, turned to the girl, until it is hurt or launched.
bool stationaryDecision(AiAgent* a, const AiAgent* g, float d)
{
    a->inputX = a->inputY = a->inputAttack = a->inputJump = 0;
    if (a->health < 100 || a->action == AN_HURT_AIR) {
        a->param = 0;
        return false;
    }
    if (a->aiCounter >= 3) {
        a->aiCounter--;
    } else {
        if (a->aiCounter > 0)
            a->aiCounter--;
        if (d < 256.0f && a->y > g->y - 64.0f && a->y < g->y + 64.0f && stretchAttackCheck(a)) {
            a->inputAttack = 1;
            a->aiCounter = STRIKE_COOLDOWN;
        }
    }
    if (a->action != AN_PUNCH_1 && a->action != AN_ATTACK_UP && a->action != AN_DROP_ATTACK) {
        if (g->x < a->x)
            a->facingRight = 0;
        else if (g->x > a->x)
            a->facingRight = 1;
    }
    return true;
}

void normalDecision(AiAgent* a, const AiAgent* g, float d)
{
    // 1. The cool-down: above 2 nothing else changes, the last commands stay.
    if (a->aiCounter > 2) {
        a->aiCounter--;
        return;
    }
    if (a->aiCounter > 0)
        a->aiCounter--;
    int32_t c = a->aiCounter;
    a->inputAttack = 0;
    // 2-4. Close in and strike, chase, or patrol.
    bool near = a->y > g->y - 64.0f && a->y < g->y + 64.0f && d < 256.0f;
    if (near && d < 160.0f && a->onFloor) {
        bool strike = false;
        if (c == 1) {
            a->inputAttack = stretchAttackCheck(a);
            a->aiCounter = STRIKE_COOLDOWN;
            a->inputX = 0;
            strike = true;
        } else if (d > 102.0f && a->stunTimer >= 1) {
            // Alert, it counter-strikes from the edge of its range.
            a->hitCount = 0;
            a->inputAttack = stretchAttackCheck(a);
            a->inputX = 0;
            a->aiCounter = STRIKE_COOLDOWN;
            strike = true;
        } else {
            if (!a->onIce)
                a->inputX = 0;
            a->aiCounter = STRIKE_COOLDOWN;
            ledgeRule(a);
        }
        if (strike && a->attackHeld < 2)
            pointAtGirl(a, g);
    } else if (near) {
        pointAtGirl(a, g);
    } else if (a->stunTimer > 0) {
        pointAtGirl(a, g);
        if ((a->inputX < 0 && a->touchLeft) || (a->inputX > 0 && a->touchRight))
            a->inputX = 0;
        ledgeRule(a);
    } else {
        patrol(a);
    }
    // 5. Twice hit on the floor, it takes its guard facing her.
    if (a->hitCount >= 2) {
        if (!a->onFloor) {
            a->hitCount = 0;
        } else {
            a->facingRight = a->x <= g->x ? 1 : 0;
            a->inputX = a->moveX = a->facingRight ? 1 : -1;
            aiSetAnAction(a, g->inputY < 0 ? AN_GUARD_HIGH : AN_GUARD);
        }
    }
    // 6.
    if (a->onIce)
        iceBrake(a);
}

// ---- the step: scoring helpers ----

// The girl's combo goes up by one with a burst over the stretch.
void comboBurst(AiAgent* a, AiAgent* g)
{
    g->comboCount++;
    const FrameRecord* f = agentFrame(a);
    float height = f ? static_cast<float>(f->body.y1 - f->body.y0) : 0.0f;
    addParticle(PARTICLE_MULTIPLIERBURST, nullptr, a->x, a->y - height, 0.0f, 0.0f);
    sndStartSound(SND_HIT_COMBO_UP, a);
    vib[RUMBLE_COMBO] = 1;
    g->scoreTimer = COMBO_TIMER;
}

// It bursts into gibs and leaves its lists.
void burst(AiAgent* a)
{
    addStretchGib(a, 0.0f, 0.0f);
    aiTypeRemove(a);
    a->health = 0;
}

// One blood spray at the hit point: a stream following it and a general burst.
void bloodSpray(AiAgent* a)
{
    Vec2f v = enemySprayVelocity(a);
    addAgentBlood(PARTICLE_BLOOD_STREAM, a, a->hitX, a->hitY, v.x, v.y);
    addAgentBlood(PARTICLE_BLOOD_GENERALBURST, a, a->hitX, a->hitY, v.x, v.y);
}

// ---- the step: hits, kicks, spikes, the ripple and the saw ----

StepEnd takeHit(AiAgent* a, AiAgent* g, Vec2f* vel)
{
    // 1-2.
    bool guarded = guarding(a);
    a->juggled = 1;
    if (guarded) {
        if (a->action == AN_GUARD && g->action == AN_DROP_ATTACK)
            g->scoreTimer = a->scoreTimer = COMBO_TIMER;
        a->frameTick = 0;
        a->frameTimer = 0.0f;
    } else {
        g->scoreTimer = a->scoreTimer = COMBO_TIMER;
        if (a->action == AN_FALL || a->action == AN_HURT_AIR) {
            if (!g->onFloor && g->action != AN_DROP_ATTACK) {
                a->facingRight = g->x >= a->x ? 1 : 0;
                // In bullet time the blow carries it along with her.
                if (GLOBAL_SPEED < 0.3f)
                    *vel = {static_cast<float>(g->moveX) * 120.0f, g->jumpSpeed * -10.0f};
            }
        } else if (a->action != AN_HURT) {
            a->frameTick = 0;
            a->frameTimer = 0.0f;
        }
    }
    // 3. Her up attack juggles it in the air; on the floor a blow pushes it.
    if (a->hitState > 0) {
        if (g->action == AN_ATTACK_UP && !a->onFloor) {
            a->health -= BLOW_DAMAGE;
            if (!guarded)
                comboBurst(a, g);
            vel->y -= 96.0f;
            aiSetAnAction(a, AN_HURT_AIR);
            if (a->health < DEATH_BELOW) {
                a->scorePoints += scoreStep();
                addStretchGib(a, 0.0f, 0.0f);
                BBAdd(BADGE_JUGGLE_KILL);
                aiTypeRemove(a);
                a->health = 0;
                a->comboCount = g->comboCount;
                ScoreAdd(a, 1, 0, 1, 1);
                return STEP_ENDS;
            }
        } else if (a->onFloor) {
            vel->x += 4.0f * static_cast<float>(a->hitFrom);
            a->action = AN_HURT;
        }
        a->frame = 0;
    }
    // 4.
    a->frameTick = 0;
    a->frameTimer = 0.0f;
    a->aiState = -60;
    // 5. The blow got through.
    if (a->hitState > 0) {
        // A long drop, or the shock of a heavy landing this step, kills outright.
        if (g->dropFrames > 21 || (EF_ripple_size > 0.35f && EF_ripple_timer == 0.0f)) {
            a->scorePoints += scoreStep();
            g->scoreTimer = COMBO_TIMER;
            a->comboCount = g->comboCount;
            ScoreAdd(a, 1, 1, 1, 1);
            burst(a);
            BBAdd(BADGE_DROP_KILL);
            return STEP_ENDS;
        }
        if (g->action == AN_DROP_ATTACK) {
            if (g->dropFrames > 17) {
                comboBurst(a, g);
                a->health -= BLOW_DAMAGE;
                g->scoreTimer = COMBO_TIMER;
                float push = 16.0f * EF_ripple_size;
                *vel = {a->x < EF_ripple_actual_pos[0] ? -push : push, -push};
            }
            a->comboCount = g->comboCount;
        }
        bool bulletJuggle = (a->action == AN_FALL || a->action == AN_HURT_AIR) && !g->onFloor && GLOBAL_SPEED_TIMER > 0;
        if (bulletJuggle) {
            int32_t damage = LIGHT_DAMAGE;
            if (a->ringClear) {
                damage = HEAVY_DAMAGE;
                comboBurst(a, g);
                a->ringClear = 0;
            }
            a->health -= damage;
            a->scorePoints += scoreStep();
            g->scoreTimer = a->scoreTimer = COMBO_TIMER;
            a->comboCount = g->comboCount;
            if (a->health < 1) {
                vel->x = 20.0f * g->knockSpeed * facingSign(g);
                int32_t before = g->chainCount++;
                if (before >= 3)
                    BBAdd(BADGE_CHAIN_FOUR);
                if (g->chainCount >= 2)
                    BBAdd(BADGE_CHAIN_TWO);
            }
        } else if (!guarded || g->action == AN_DROP_ATTACK) {
            if (timeInDash > 4 && g->action == AN_PUNCH_1) {
                a->health -= HEAVY_DAMAGE;
                comboBurst(a, g);
            } else {
                a->health -= BLOW_DAMAGE;
            }
            a->scorePoints += scoreStep();
            a->scoreTimer = COMBO_TIMER;
            if (a->health < DEATH_BELOW)
                g->attackQueued = 0;
        } else {
            a->health -= BLOW_DAMAGE; // the guard takes only the blow's damage
        }
        a->hurtTimer = g->moveY == -1 && guarded ? 30 : 5;
    }
    // 6.
    a->hitCount++;
    // 7. Blood, and the death cry of a killing blow.
    int32_t sprays = 0;
    bool risingPoint = false;
    if (a->health < 1 && a->hitState < 100) {
        sndStartSound(SND_HIT_COMBO_UP, g);
        a->hitState = 0;
        sprays = 7;
    } else if (a->hitState >= 100) {
        a->hitState = 0;
        sprays = a->health <= 0 ? 20 : 3;
    } else if (a->hitState >= 1 && a->health >= 1) {
        sprays = guarded && g->action != AN_DROP_ATTACK ? 0 : a->hitState;
        risingPoint = g->action == AN_ATTACK_UP;
    }
    for (int32_t i = 0; i < sprays; i++) {
        if (risingPoint)
            a->hitY -= 20.0f;
        bloodSpray(a);
    }
    // 8-9.
    a->hitFrom = 0;
    if (a->health < 1) {
        a->health = -1;
        if (a->onFloor)
            aiSetAnAction(a, AN_DIE);
    }
    a->comboCount = g->comboCount;
    a->comboPulse = 1.0f;
    return STEP_GOES_ON;
}

// The up kick sends it up, the side kick flings it and leaves it alert, a weak kick knocks it down.
void takeKick(AiAgent* a, AiAgent* g, Vec2f* vel)
{
    a->juggled = 1;
    g->scoreTimer = a->scoreTimer = COMBO_TIMER;
    switch (std::abs(a->kickPush)) {
    case 3:
        vel->y = -32.0f;
        a->action = AN_HURT_AIR;
        break;
    case 2:
        a->stunTimer = 180;
        *vel = {static_cast<float>(a->kickPush) * 8.0f * 1.13f, -13.56f};
        a->action = AN_HURT_AIR;
        break;
    case 1:
        vel->x = static_cast<float>(a->kickPush) * 12.0f;
        a->action = AN_HURT;
        break;
    default: break;
    }
    a->frame = 0;
    a->frameTick = 0;
    a->frameTimer = 0.0f;
    a->aiState = -1;
    a->kickPush = 0;
    a->hitCount = 0;
}

// The shock wave of the girl's heavy landing lifts a stretch standing at its height.
void rippleLift(AiAgent* a, AiAgent* g, Vec2f* vel)
{
    if (!(EF_ripple_timer < 1.0f) || !attackMarkable(g) || AttackHitBy[g->id][a->id] == AttackNum[g->id])
        return;
    float dy = a->y - EF_ripple_actual_pos[1], dx = a->x - EF_ripple_actual_pos[0];
    float reach = EF_ripple_timer * EF_ripple_size * 640.0f;
    if (!(dy * dy < 2.0f && EF_ripple_size > 0.41f && dx * dx < 2.0f * reach * reach))
        return;
    AttackHitBy[g->id][a->id] = AttackNum[g->id];
    aiSetAnAction(a, AN_HURT_AIR);
    float push = 16.0f * EF_ripple_size;
    vel->y = -push;
    vel->x = a->x >= EF_ripple_actual_pos[0] ? push : -push;
}

void spikeScore(AiAgent* a)
{
    sndStartSound(SND_SPIKE_HIT, a);
    a->scorePoints += scoreStep();
    ScoreAdd(a, 1, 1, 1, 1);
}

StepEnd spikeDeaths(AiAgent* a, AiAgent* g)
{
    bool level = a->spikeAbove == a->spikeBelow;
    bool sides = a->spikeLeft == a->spikeRight; // both sides or neither
    float len = std::sqrt(a->spikeVx * a->spikeVx + a->spikeVy * a->spikeVy);
    float w = len > 0.0f ? -10.0f * a->spikeVy / len : 0.0f;
    const FrameRecord* f = agentFrame(a);
    int32_t top = f ? f->body.y0 : 0;
    if (a->health >= 1) {
        if (a->spikeBelow && sides)
            addParticle(PARTICLE_BLOOD_SPIKEUDBURST, a, 0.0f, 0.0f, 0.0f, w);
        else if (a->spikeAbove && sides)
            addParticle(PARTICLE_BLOOD_SPIKEUDBURST, a, 0.0f, static_cast<float>(top), 0.0f, w);
        else if (a->spikeLeft || a->spikeRight)
            addParticle(PARTICLE_BLOOD_SPIKESIDEBURST, a, 0.0f, static_cast<float>(top / 2), 0.0f, -std::fabs(w));
        return STEP_GOES_ON;
    }
    if (a->spikeRight && level) {
        addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, a->x, a->y - 60.0f, -a->vx, -a->vy);
        addParticle(PARTICLE_BLOOD_SIDEGUSH, nullptr, a->x, a->y - 50.0f, -1.0f, 0.0f);
        a->health = -10;
        a->facingRight = 0; // facing away from the spikes
        aiSetAnAction(a, AN_DIE_WALL_L);
    } else if (a->spikeLeft && level) {
        addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, a->x, a->y - 60.0f, -a->vx, -a->vy);
        addParticle(PARTICLE_BLOOD_SIDEGUSH, nullptr, a->x, a->y - 50.0f, 1.0f, 0.0f);
        a->health = -10;
        a->facingRight = 1;
        aiSetAnAction(a, AN_DIE_WALL_L);
    } else if (sides && a->spikeBelow) {
        a->health = 100; // the burst reads its health: asked for as if it lived
        addParticle(PARTICLE_BLOOD_SPIKEUDBURST, a, 0.0f, 0.0f, 0.0f, w);
        a->health = -10;
        aiSetAnAction(a, AN_DIE_FLOOR);
    } else if (sides && a->spikeAbove) {
        addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, a->x, a->y - 54.0f, -a->vx, -a->vy);
        addParticle(PARTICLE_BLOOD_DOWNGUSH, nullptr, a->x, a->y - 80.0f, 0.0f, 0.0f);
        a->health = -10;
        aiSetAnAction(a, AN_DIE_SPIKE_UP);
    } else if (oneOf(a->spikeLeft, a->spikeRight) && oneOf(a->spikeAbove, a->spikeBelow)) {
        // Dead in a spike corner it bursts at once.
        burst(a);
        sndStartSound(SND_SPIKE_HIT, a);
        a->comboCount = g->comboCount;
        ScoreAdd(a, 1, 1, 1, 1);
        return STEP_ENDS;
    } else {
        return STEP_GOES_ON;
    }
    spikeScore(a);
    return STEP_GOES_ON;
}

// Held by a saw it is drawn into the blade, 2 units a step, and bursts within 15 units of its centre.
StepEnd sawGrind(AiAgent* a, Vec2f* pos, Vec2f* vel)
{
    float len = std::sqrt(a->hitVx * a->hitVx + a->hitVy * a->hitVy);
    float shorter = len - 2.0f > 0.0f ? len - 2.0f : 0.0f;
    if (len > 0.0f) {
        a->hitVx = a->hitVx * shorter / len;
        a->hitVy = a->hitVy * shorter / len;
    }
    *pos = {a->touchedSaw->x + a->hitVx, a->touchedSaw->y + a->hitVy};
    aiAnimateLoop(a);
    a->health = -10;
    *vel = {0.0f, 0.0f};
    if (shorter >= 15.0f)
        return STEP_GOES_ON;
    burst(a); // an offset of length 0 has reached the centre
    a->scorePoints += scoreStep();
    ScoreAdd(a, 1, 1, 1, 1);
    return STEP_ENDS;
}

// ---- the step: the action states ----

void strikeTail(AiAgent* a, Vec2f* vel)
{
    aiMvStandStill(a, vel);
    if (aiCheckForAttackSuccess(a) == ATTACK_HIT) {
        if (a->onIce)
            vel->x = -6.0f * facingSign(a); // it recoils on ice
        a->aiCounter = LANDED_COOLDOWN;
        a->stunTimer = 0;
    }
    aiNoFloorFall(a);
}

// The idle row after its animation and its attack check (the crouch shares it).
void idleRest(AiAgent* a, Vec2f* vel, bool attackCheck)
{
    if (a->aiState > 0) {
        a->aiState--;
        return;
    }
    if (a->moveY < 0) {
        a->aiState = 15;
        a->action = AN_CROUCH;
    }
    aiMvStandStill(a, vel);
    if (a->moveX != 0) {
        aiMvWalk(a, vel);
        aiSetAnAction(a, AN_WALK);
    }
    if (attackCheck)
        aiSimpleAttackCheckEnemy(a);
    aiNoFloorFall(a);
}

void walkOrRun(AiAgent* a, Vec2f* vel, bool running)
{
    aiAnimateLoop(a);
    if (!running && a->stunTimer != 0) {
        a->action = AN_RUN;
        a->frameTick = 0;
        a->frameTimer = 0.0f;
    } else if (running && a->stunTimer == 0) {
        a->action = AN_WALK;
        a->frameTick = 0;
        a->frameTimer = 0.0f;
    }
    if (a->moveX == 0)
        aiSetAnAction(a, AN_IDLE);
    else if (running)
        aiMvRun(a, vel);
    else
        aiMvWalk(a, vel);
    aiSimpleAttackCheckEnemy(a);
    aiNoFloorFall(a);
}

void fallState(AiAgent* a, Vec2f* vel)
{
    aiAnimateLoop(a);
    if (a->aiState > 0) {
        a->aiState--;
    } else {
        vel->x = Maxf(Minf(static_cast<float>(a->moveX) * a->accel, a->maxSpeed), -a->maxSpeed);
        if (a->onFloor) {
            aiSetAnAction(a, AN_IDLE);
            if (a->onIce)
                vel->x = a->maxSpeed * facingSign(a);
        }
    }
    aiCheckForSpearHit(a);
}

void hurtState(AiAgent* a, Vec2f* vel)
{
    aiAnimateLoop(a);
    if (!a->onIce) {
        vel->x = towardZero(vel->x, a->decel);
    } else if (a->aiState >= -44 && a->hitCount != 0) {
        // On ice it finds its feet at once.
        a->aiState = 0;
        a->hitCount = 0;
        aiSetAnAction(a, AN_IDLE);
        return;
    }
    if (a->aiState > 0)
        a->aiState--;
    else if (a->aiState < -1)
        a->aiState++;
    if (!a->onFloor) {
        aiSetAnAction(a, AN_HURT_AIR);
    } else if (a->aiState == -1) {
        a->hitCount = 0;
        aiSetAnAction(a, AN_IDLE);
        a->aiState = 0;
    } else if (a->aiState == 0) {
        a->hitCount = 0;
        aiSetAnAction(a, AN_DAZED);
        a->aiState = 180;
    }
    if (a->health < 1 && !a->touchedSaw) {
        a->health = -1;
        if (a->onFloor)
            aiSetAnAction(a, AN_DIE);
    }
}

void hurtAirState(AiAgent* a, Vec2f* vel)
{
    THERE_IS_A_GUY_IN_THE_AIR = 1;
    aiAnimateAndHoldEnd(a);
    if (a->aiState < 0)
        a->aiState = -1;
    if (a->onFloor) {
        if (a->aiState >= 0)
            a->aiState = 0;
        a->hitCount = 0;
        aiSetAnAction(a, AN_HURT);
        if (a->health == -1)
            aiSetAnAction(a, AN_DIE);
    }
    if (a->health < 1 && !a->touchedSaw) {
        vel->x = a->vx / GLOBAL_SPEED;
        a->health = -1;
        if (a->onFloor)
            aiSetAnAction(a, AN_DIE);
    }
    aiCheckForSpearHit(a);
}

void guardState(AiAgent* a, Vec2f* vel, int32_t endsIn)
{
    aiAnimateAndHoldEnd(a);
    aiMvStandStill(a, vel);
    vel->y = 0.0f;
    if (a->aiState == 0) {
        a->hitCount = 0;
        if (a->stunTimer < 1)
            aiSetAnAction(a, endsIn);
        else
            aiSimpleAttackCheckEnemy(a); // the counter strike its decision may ask for
    }
    if (a->aiState > 0)
        a->aiState--;
    else if (a->aiState < 0)
        a->aiState++;
}

void impaledState(AiAgent* a, Vec2f* pos, Vec2f* vel)
{
    if (aiAnimateAndHoldEnd(a))
        a->impaledOn = nullptr;
    *vel = {0.0f, 0.0f};
    if (a->health >= -1)
        return;
    // It sinks down the spear, one unit for every point of health below -1.
    if (a->impaledOn && std::fabs(pos->x - a->impaledOn->x) > 5.0f)
        pos->x += pos->x < a->impaledOn->x ? 0.2f : -0.2f;
    pos->y += 1.0f;
    a->health++;
}

// Whether the tile a spike-killed corpse rests against is still a spike.
bool stillOnSpikes(const AiAgent* a)
{
    const FrameRecord* f = agentFrame(a);
    if (!f)
        return true;
    int32_t x = worldTrunc(a->x), y = worldTrunc(a->y);
    if (a->action == AN_DIE_FLOOR)
        return mapTileKind(x >> TILE_SHIFT, (y + f->body.y1) >> TILE_SHIFT) == TILE_SPIKE;
    // At the wall: one unit beyond the side that faces away from its facing.
    int32_t row = (y + ((f->body.y0 + f->body.y1) >> 1)) >> TILE_SHIFT;
    int32_t column = a->facingRight ? (x - 1 + f->body.rightX0) >> TILE_SHIFT : (x + 1 + f->body.leftX1) >> TILE_SHIFT;
    return mapTileKind(column, row) == TILE_SPIKE;
}

void spikeCorpseState(AiAgent* a, Vec2f* vel)
{
    a->standingOn = nullptr;
    bool ended = aiAnimateAndHoldEnd(a) != 0;
    if (ended && a->action != AN_DIE_SPIKE_UP && !stillOnSpikes(a)) {
        burst(a);
        return;
    }
    *vel = {0.0f, 0.0f};
    if (a->hurtTimer > 0)
        a->hurtTimer--;
    if (a->hurtTimer == 0 && oneOf(a->spikeAbove, a->spikeBelow) && oneOf(a->spikeLeft, a->spikeRight))
        burst(a);
}

StepEnd actionStep(AiAgent* a, Vec2f* pos, Vec2f* vel)
{
    switch (a->action) {
    case AN_IDLE:
        aiAnimateLoop(a);
        idleRest(a, vel, true);
        break;
    case AN_WALK: walkOrRun(a, vel, false); break;
    case AN_RUN: walkOrRun(a, vel, true); break;
    case AN_FALL: fallState(a, vel); break;
    case AN_CROUCH:
        aiAnimateLoop(a);
        aiSimpleAttackCheckEnemy(a);
        idleRest(a, vel, false);
        break;
    case AN_PUNCH_1:
        aiAnimateTo(a, AN_IDLE);
        if (a->action == AN_IDLE) {
            a->aiCounter = STRIKE_COOLDOWN;
            a->inputY = a->inputAttack = 0;
            a->stunTimer = 0;
            a->attackHeld = 0;
        }
        strikeTail(a, vel);
        break;
    case AN_ATTACK_UP:
    case AN_DROP_ATTACK:
        aiAnimateTo(a, AN_IDLE);
        if (a->action == AN_IDLE)
            a->inputY = a->inputAttack = a->attackHeld = 0;
        strikeTail(a, vel);
        break;
    case AN_HURT: hurtState(a, vel); break;
    case AN_HURT_AIR: hurtAirState(a, vel); break;
    case AN_DAZED:
        aiAnimateLoop(a);
        aiMvStandStill(a, vel);
        if (a->aiState > 0)
            a->aiState--;
        if (a->aiState == 0) {
            aiSetAnAction(a, AN_IDLE);
            a->hitState = 0;
        }
        aiCheckForSpearHit(a);
        break;
    case AN_GUARD: guardState(a, vel, AN_IDLE); break;
    case AN_GUARD_HIGH: guardState(a, vel, AN_CROUCH); break;
    case AN_DIE:
        aiAnimateAndHoldEnd(a);
        *vel = {0.0f, 0.0f};
        if (a->frame == 8 && a->frameTick == 3)
            a->health = 0; // the next step takes it out of its lists
        break;
    case AN_IMPALED: impaledState(a, pos, vel); break;
    case AN_DIE_SPIKE_UP:
    case AN_DIE_FLOOR:
    case AN_DIE_WALL_L: spikeCorpseState(a, vel); return STEP_ENDS;
    default: break;
    }
    return STEP_GOES_ON;
}

// Its pending points are banked when it dies, or when its combo time runs out on the floor.
void bankScore(AiAgent* a, const AiAgent* g)
{
    if (a->health == 0 && a->action != AN_DIE) {
        ScoreAdd(a, 1, 0, 1, 1);
    } else if (a->action == AN_DIE) {
        if (a->frame == 0 && a->frameTick == 1)
            ScoreAdd(a, 1, 0, 1, 1);
    } else if (a->scoreTimer > 0) {
        if (a->comboCount < g->comboCount)
            a->comboCount = g->comboCount;
        if (a->health > 0 && !a->onFloor)
            return;
        if (a->onFloor && --a->scoreTimer == 0) {
            ScoreAdd(a, 0, 0, 0, 1);
            a->scorePoints = 0;
        }
    }
    if (a->onFloor)
        a->ringClear = 1;
}

} // namespace

int32_t stretchAttackCheck(AiAgent* a)
{
    const AiAgent* g = girlAI;
    WorldBox gb;
    const FrameRecord* reach = a->inputY == 0 ? frameAt(a->type, AN_ATTACK_UP, LEVEL_REACH_FRAME)
                                              : frameAt(a->type, AN_DROP_ATTACK, LOW_REACH_FRAME);
    if (!g || !reach || !agentBodyBox(g, &gb))
        return 0;
    WorldBox r = placeBox(reach->attack, a->facingRight, worldTrunc(a->x), worldTrunc(a->y));
    if (r.left > r.right)
        return 0; // a frame without its reach box reaches nothing
    // 2. Only her two x edges are tested against the reach.
    bool xMeets = within(gb.left, r.left, r.right) || within(gb.right, r.left, r.right);
    bool yMeets = within(r.top, gb.top, gb.bottom) || within(r.bottom, gb.top, gb.bottom);
    if (!xMeets || !yMeets) {
        a->inputY = r.bottom < gb.top ? -1 : 0; // wholly below the reach: try the low strike
        return 0;
    }
    // 3. A clear line of empty or spike tiles between them.
    int32_t c0 = a->x > g->x ? gb.right >> TILE_SHIFT : r.left >> TILE_SHIFT;
    int32_t c1 = a->x > g->x ? r.right >> TILE_SHIFT : gb.left >> TILE_SHIFT;
    for (int32_t row = r.top >> TILE_SHIFT; row <= r.bottom >> TILE_SHIFT; row++)
        for (int32_t c = c0; c <= c1; c++) {
            int32_t kind = mapTileKind(c, row);
            if (kind != TILE_NONE && kind != TILE_SPIKE)
                return 0;
        }
    // 4. No living body strictly between them at the reach's height.
    float lo = Minf(g->x, a->x), hi = Maxf(g->x, a->x);
    CellBlock b =
        gridBlock(Mini(gb.top, r.top), Maxi(gb.bottom, r.bottom), Mini(gb.left, r.left), Maxi(gb.right, r.right));
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            if (cellFind(row, col, BODY_BLOCKERS, [&](const AiAgent* v, int32_t) {
                    WorldBox vb;
                    return v != a && v->health >= 1 && v->x > lo && v->x < hi && agentBodyBox(v, &vb) &&
                        (within(r.top, vb.top, vb.bottom) || within(r.bottom, vb.top, vb.bottom));
                }))
                return 0;
    return 1;
}

void stretchDetermine(AiAgent* a)
{
    AiAgent* g = girlAI;
    if (!a->active || !g)
        return;
    if (a->param == 200) {
        // The ambush: it holds its guard facing her and never strikes.
        a->inputX = 0;
        if (g->x > a->x && a->facingRight != 1)
            a->inputX = 1;
        else if (g->x < a->x && a->facingRight != 0)
            a->inputX = -1;
        a->hitCount = 3;
        if (a->action == AN_IDLE)
            a->action = AN_GUARD;
        if (a->action == AN_GUARD)
            a->aiState = 10;
        a->inputY = a->inputAttack = a->inputJump = 0;
        return;
    }
    if (a->param == 100) {
        a->inputX = a->inputY = a->inputAttack = a->inputJump = 0;
        return;
    }
    if (a->hurtTimer > 0 || a->health < 1)
        return;
    float dx = a->x - g->x, dy = a->y - g->y;
    float d = std::sqrt(dx * dx + dy * dy);
    if (a->param == 1 && stationaryDecision(a, g, d))
        return;
    normalDecision(a, g, d);
}

void stretchExecute(AiAgent* a)
{
    // 1-2. Asleep, or a corpse come to rest.
    if (aiCheckIfOtherACTIVE(a) == 0 && !a->active)
        return;
    if (a->health == 0 && (a->onFloor || a->spikeBelow)) {
        aiTypeRemove(a);
        return;
    }
    AiAgent* g = girlAI;
    if (!g)
        return;
    // 3.
    old = agentUndoOf(a);
    Vec2f pos = {a->x, a->y};
    Vec2f vel = {a->vx, a->vy};
    saveCollisionFlags(a);
    a->prevMoveX = a->moveX;
    a->prevMoveY = a->moveY;
    a->prevAttackHeld = a->attackHeld;
    a->prevJumpFrames = a->jumpFrames;
    // 4-5. Spikes, and a unit's push off side spikes.
    aiTouchedSpikes(a, &vel);
    if (a->health > 0 && (a->spikeLeft || a->spikeRight)) {
        float dx = a->spikeLeft ? 1.0f : -1.0f;
        a->x += dx;
        pos.x += dx;
        if (a->onFloor || a->spikeBelow) {
            a->y -= 1.0f;
            pos.y -= 1.0f;
        }
    }
    // 6. The commands latched.
    a->moveX = a->inputX;
    a->moveY = a->inputY;
    if (!a->inputAttack)
        a->attackHeld = 0;
    if (!a->inputJump)
        a->jumpFrames = 0;
    // 7. Turning moves it 4 units, except while it strikes or is knocked about.
    bool turns = a->action != AN_PUNCH_1 && a->action != AN_ATTACK_UP && a->action != AN_DROP_ATTACK &&
        a->action != AN_HURT && a->action != AN_HURT_AIR && a->action != AN_DAZED;
    if (turns && ((a->inputX == -1 && a->facingRight) || (a->inputX == 1 && !a->facingRight))) {
        a->facingRight = a->inputX == 1 ? 1 : 0;
        float dx = 4.0f * static_cast<float>(a->inputX);
        a->x += dx;
        pos.x += dx;
    }
    // 8-10.
    if (a->stunTimer > 0)
        a->stunTimer--;
    vel.y = Minf(vel.y + a->riseGravity, a->maxFallSpeed);
    if (a->health == -1 && a->onFloor && a->action != AN_DIE)
        aiSetAnAction(a, AN_DIE);
    // 11-12.
    if (actionStep(a, &pos, &vel) == STEP_ENDS)
        return;
    if (a->hurtTimer > 0)
        a->hurtTimer--;
    // 13-17. The ripple, blows, kicks, spikes.
    if (a->hitFrom == 0)
        rippleLift(a, g, &vel);
    if (a->hitFrom != 0 && takeHit(a, g, &vel) == STEP_ENDS)
        return;
    if (a->kickPush != 0)
        takeKick(a, g, &vel);
    if (a->onFloor)
        a->hitState = 0;
    if (spikeDeaths(a, g) == STEP_ENDS)
        return;
    // 18-19. A launched body crashing into others; the saw.
    if (a->action == AN_HURT_AIR && aiHitInAirAgentCollision(a, &vel) != 0)
        return;
    aiTouchedSaw(a, &pos, &vel);
    if (a->touchedSaw && sawGrind(a, &pos, &vel) == STEP_ENDS)
        return;
    // 20. The move.
    if (a->standingOn)
        aiCheckForSpearHit(a);
    a->prevX = a->x;
    a->prevY = a->y;
    cellRemove(a);
    SolidBoxes solids;
    aiAnimateAndPlace(a, &vel, old.action, old.frame, old.facingRight, old.frameTick, pos, old.frameTimer, {a->x, a->y},
                      {a->vx, a->vy}, &solids);
    aiWalkingMove(a, pos, vel, &solids);
    // 21-22. Never faster than 7 times her knock speed, never above y 32.
    float cap = 7.0f * g->knockSpeed;
    float speed = std::sqrt(a->vx * a->vx + a->vy * a->vy);
    if (speed > cap) {
        float k = cap / speed;
        a->vx *= k;
        a->vy *= k;
    }
    if (a->y < 32.0f)
        a->y = 32.0f;
    // 23-24.
    bankScore(a, g);
}
