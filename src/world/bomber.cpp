// The bomber. Every action that shows the fuse comes as a twin whose second member shows while the fuse
// blinks: idle/walk (1, 2), walk (3, 4), fall (8, 9), skid (10, 11), flight (42, 43), daze (44, 45). Its
// blast (46) goes off once, on the step its animation enters frame 3.
#include "world/bomber.h"

#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/frames.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "shell/inputstate.h"
#include "shell/random.h"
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

constexpr float KNOCK_UP[2] = {-17.0f, 17.0f}; // sideways speed of a throw too flat to lift, by the offset's sign
constexpr int32_t BLAST_FRAME = 3;
constexpr float KILL_RADIUS2 = 65536.0f;   // 256 squared
constexpr float THROW_RADIUS2 = 262144.0f; // 512 squared
constexpr float THROW_SPEED = 40.0f;
constexpr float GIRL_THROW_SPEED = 20.0f;
constexpr int32_t GIRL_BLAST_DAMAGE = 36;
constexpr int32_t FIRST_BLOW_DAMAGE = 55;
constexpr int32_t KILL_POINTS = 3;
constexpr int BADGE_CHAIN_TWO = 19;
constexpr int BADGE_CHAIN_FOUR = 20;
constexpr int BADGE_AIR_STRIKE = 21;
constexpr int RUMBLE_THROWN = 3;
constexpr int RUMBLE_BLAST_HURT = 11;

bool dazed(int32_t action) { return action == AN_DAZED || action == AN_GUARD; }
bool flying(int32_t action) { return action == AN_HURT_AIR || action == AN_HURT_AIR_ALT; }

// The twin of a fuse action, and whether an action is a twin's second member.
int32_t twinOf(int32_t action)
{
    switch (action) {
    case AN_IDLE:
    case AN_RUN:
    case AN_FALL:
    case AN_SKID:
    case AN_HURT_AIR:
    case AN_DAZED: return action + 1;
    case AN_WALK:
    case AN_JUMP:
    case AN_LAND:
    case AN_WALL_CLING:
    case AN_HURT_AIR_ALT:
    case AN_GUARD: return action - 1;
    default: return action;
    }
}
bool secondMember(int32_t action) { return twinOf(action) == action - 1; }
// The member of the twin `first` that matches the current action's member.
int32_t sameMember(const AiAgent* a, int32_t first) { return secondMember(a->action) ? first + 1 : first; }

// Its own spray: from the hit point while it lives, from its position once dead.
void spray(AiAgent* a)
{
    Vec2f v = enemySprayVelocity(a);
    if (a->health > 0) {
        addAgentBlood(PARTICLE_BLOOD_STREAM, a, a->hitX, a->hitY - 24.0f, v.x, v.y);
        addAgentBlood(PARTICLE_BLOOD_BURST, a, a->hitX, a->hitY - 24.0f, v.x, v.y);
    } else {
        addParticle(PARTICLE_BLOOD_GENERALBURST, a, a->x, a->y, v.x, v.y);
    }
}

void sprays(AiAgent* a, int n)
{
    for (int i = 0; i < n; i++)
        spray(a);
}

// The blood a blast gives a victim: the bomber's spray, at the victim.
void victimSprays(AiAgent* b, const AiAgent* v)
{
    for (int i = 0; i < 5; i++) {
        Vec2f s = enemySprayVelocity(b);
        addParticle(PARTICLE_BLOOD_GENERALBURST, b, v->x, v->y, s.x, s.y);
    }
}

// ---- the fuse ----

// One step of the fuse: the phases last 15, 14, ... 1 steps, each switching the twin; every second one ends with
// the countdown. At the end the bomber blasts.
void fuseStep(AiAgent* a)
{
    if (a->hurtTimer < 1 || a->action == AN_DIE)
        return;
    if (static_cast<int32_t>(a->angle) != a->stunTimer)
        a->angle = static_cast<float>(a->stunTimer);
    if (a->stunTimer > 0) {
        a->angle -= GLOBAL_SPEED;
        a->stunTimer = static_cast<int32_t>(a->angle);
        if (a->stunTimer <= 0) {
            a->action = twinOf(a->action);
            a->hurtTimer--;
            a->stunTimer = -a->hurtTimer;
        }
    } else if (a->stunTimer < 0) {
        a->angle += GLOBAL_SPEED;
        a->stunTimer = static_cast<int32_t>(a->angle);
        if (a->stunTimer >= 0) {
            sndStartSound(SND_BOMBCOUNTDOWN, a);
            a->action = twinOf(a->action);
            a->hurtTimer--;
            a->stunTimer = a->hurtTimer;
        }
    }
    if (a->hurtTimer != 0)
        return;
    if (!dazed(a->action))
        sprays(a, 5);
    if (a->health == 100)
        enemyKillScore(a, KILL_POINTS, 1, true);
    aiSetAnAction(a, AN_DIE);
}

// ---- the blast ----

// The throw of a victim at offset (dx, dy), distance d: along the offset at `speed` per d, lifted sideways when
// too flat. From the bomber's own position there is no push.
Vec2f throwVelocity(float dx, float dy, float d, float speed, bool lift)
{
    if (!(d > 0.0f))
        return {0.0f, 0.0f};
    Vec2f v = {dx * speed / d, dy * speed / d};
    if (lift && v.y > -5.0f)
        v = {KNOCK_UP[dx < 0.0f ? 0 : 1], -5.0f};
    return v;
}

void pushGibs(const AiAgent* b)
{
    for (int i = 0; i < MAX_GIBS; i++) {
        AiAgent* g = &gibs[i];
        float dx = g->x - b->x, dy = g->y - b->y, d2 = dx * dx + dy * dy;
        if (g->health <= 0 || !(d2 < THROW_RADIUS2))
            continue;
        g->health = 100 + INTERNAL_rand() * 28 / 32767;
        Vec2f v = throwVelocity(dx, dy, std::sqrt(d2), THROW_SPEED, false);
        g->vx = v.x;
        g->vy = v.y;
        if (g->spikeLeft || g->spikeRight || g->spikeAbove || g->spikeBelow)
            moveGib(g, {g->x, g->y}, v, {g->x, g->y}, v); // blown off its spikes
        g->angle = 0.0f;
        g->jumpCut = (static_cast<float>(INTERNAL_rand()) * 0.05f / 32767.0f - 0.1f) * 3.14159265f;
        gibBloodTrail(g);
        g->spikeLeft = g->spikeRight = g->spikeAbove = g->spikeBelow = 0;
        g->inLeft = g->inRight = g->inCeiling = g->inFloor = 0;
        aiCheckForAgentCollisionWithTiles(g, nullptr, {g->x, g->y});
        if (g->inLeft || g->inRight || g->inCeiling || g->inFloor)
            g->health = 0;
        else if ((i & 1) == 0)
            addParticle(PARTICLE_BLOOD_GIBBURST, g, 0.0f, 0.0f, g->vx, g->vy);
    }
}

void throwAgent(AiAgent* v, Vec2f t)
{
    v->vx = t.x;
    v->vy = t.y;
}

void blastGirl(AiAgent* v, Vec2f offset, float d, float d2)
{
    vib[RUMBLE_THROWN] = 1;
    throwAgent(v, throwVelocity(offset.x, offset.y, d, GIRL_THROW_SPEED, true));
    v->y -= 8.0f;
    v->onFloor = v->floorLeft = v->floorRight = 0;
    aiSetAnAction(v, AN_HURT_AIR);
    v->inputX = v->inputY = 0;
    if (d2 < KILL_RADIUS2 && v->health > 0 && v->hurtTimer == 0) {
        vib[RUMBLE_BLAST_HURT] = 1;
        v->health -= GIRL_BLAST_DAMAGE;
        v->hurtTimer = 23;
        sndStartSound(v->health <= 0 ? SND_GIRLDEATH : SND_GIRLHIT, v);
    }
}

void blastBomber(AiAgent* b, AiAgent* v, Vec2f offset, float d, float d2)
{
    v->chainCount = b->chainCount + 1;
    v->active = 1;
    bomberLightFuse(v);
    throwAgent(v, throwVelocity(offset.x, offset.y, d, THROW_SPEED, true));
    v->y -= 1.0f;
    v->onFloor = 0;
    v->prevCollision[COLLISION_ON_FLOOR] = 0;
    if (b->health == 100)
        aiSetAnAction(v, v->stunTimer < 0 ? AN_HURT_AIR_ALT : AN_HURT_AIR);
    if (!(d2 < KILL_RADIUS2)) {
        sndStartSound(SND_BOMBER_KICKED, v);
        return;
    }
    if (v->health == 100) {
        sndStartSound(SND_BOMBER_DEATH, v);
        enemyKillScore(v, KILL_POINTS, 1, true);
    }
    v->health = 10; // it blasts next
    aiSetAnAction(v, AN_DIE);
    v->hurtTimer = v->stunTimer = BOMBER_FUSE;
    victimSprays(b, v);
}

void blastVictim(AiAgent* b, AiAgent* v)
{
    Vec2f offset = {v->x - b->x, v->y - b->y};
    float d2 = offset.x * offset.x + offset.y * offset.y, d = std::sqrt(d2);
    bool near = d2 < KILL_RADIUS2, inReach = d2 < THROW_RADIUS2;
    switch (v->type) {
    case AI_GIRL:
        if (inReach)
            blastGirl(v, offset, d, d2);
        break;
    case AI_STRETCH:
        if (!inReach)
            break;
        v->active = 1;
        if (v->health > 0) {
            throwAgent(v, throwVelocity(offset.x, offset.y, d, THROW_SPEED, true));
            aiSetAnAction(v, AN_HURT);
            v->aiState = 240;
        }
        if (near) {
            enemyKillScore(v, 1, 1, true);
            float k = THROW_SPEED / Maxf(d, 160.0f);
            addStretchGib(v, offset.x * k, offset.y * k);
            v->health = 0;
            sndStartSound(SND_HIT_IMPACT, b);
            aiTypeRemove(v);
        }
        break;
    case AI_SPIKEBLOB:
        if (!near || v->action == AN_DIE)
            break;
        v->health = -10;
        aiSetAnAction(v, AN_HURT);
        victimSprays(b, v);
        enemyKillScore(v, 1, 1, true);
        sndStartSound(SND_HIT_IMPACT, b);
        aiTypeRemove(v);
        break;
    case AI_SQUIDY:
    case AI_STABBY:
        if (!inReach)
            break;
        v->active = 1;
        throwAgent(v, throwVelocity(offset.x, offset.y, d, THROW_SPEED, true));
        aiSetAnAction(v, AN_HURT_AIR);
        v->aiState = 240;
        if (!near || v->action == AN_DIE) {
            sndStartSound(SND_BOMBER_KICKED, v);
            break;
        }
        if (v->type == AI_STABBY)
            sndStartSound(SND_BOMBER_DEATH, b);
        v->health = -10;
        v->hurtTimer = 15;
        victimSprays(b, v);
        enemyKillScore(v, KILL_POINTS, 1, true);
        sndStartSound(SND_HIT_IMPACT, b);
        aiTypeRemove(v);
        break;
    case AI_FSWITCH:
    case AI_WSWITCH:
        if (near)
            v->inputY = v->inputY == 0 ? 1 : 0;
        break;
    case AI_BOMBER:
        if (inReach && v->action != AN_DIE)
            blastBomber(b, v, offset, d, d2);
        break;
    case AI_GHOST:
        if (!inReach)
            break;
        v->active = 1;
        throwAgent(v, throwVelocity(offset.x, offset.y, d, THROW_SPEED, false));
        aiSetAnAction(v, AN_HURT_AIR);
        v->aiState = 60;
        if (near) {
            enemyKillScore(v, 1, 1, true);
            v->health = 0;
            sndStartSound(SND_HIT_IMPACT, b);
            aiTypeRemove(v);
        }
        break;
    default: break;
    }
}

void blast(AiAgent* b)
{
    sndStartSound(SND_EXPLOSION, b);
    if (b->health == 100)
        sndStartSound(SND_BOMBER_DEATH, b);
    postEffectsExplosion(b->x, b->y - 27.0f);
    if (b->chainCount > 1)
        BBAdd(BADGE_CHAIN_TWO);
    if (b->chainCount > 3)
        BBAdd(BADGE_CHAIN_FOUR);
    pushGibs(b);
    // The victims in the cells around where it stood, gathered first in the cells' order: the blast takes some
    // of them out of their cells.
    AiAgent* victims = aiGatherBlockInOrder(cellBlock3x3(old.x, old.y), [b](const AiAgent* v) { return v != b; });
    for (AiAgent* v = victims; v;) {
        AiAgent* next = v->scratchNext;
        blastVictim(b, v);
        v = next;
    }
}

// ---- the decision step ----

void patrol(AiAgent* a, bool freeLeft, bool freeRight)
{
    bool moving = a->vx != 0.0f;
    if (freeLeft && freeRight)
        a->inputX = a->facingRight && moving ? 1 : -1;
    else if (!freeLeft && freeRight)
        a->inputX = !a->facingRight && moving ? 0 : 1;
    else if (freeLeft && !freeRight)
        a->inputX = a->facingRight && moving ? 0 : -1;
    else
        a->inputX = 0;
}

// ---- the step ----

// The action states; true when the blast has ended and it is gone.
bool actionStep(AiAgent* a, Vec2f* vel)
{
    if (a->action == AN_HURT)
        a->action = AN_HURT_AIR;
    switch (a->action) {
    case AN_IDLE:
    case AN_WALK:
        aiAnimateLoop(a);
        aiMvStandStill(a, vel);
        if (a->moveX != 0) {
            aiMvWalk(a, vel);
            aiSetAnAction(a, sameMember(a, AN_RUN));
        }
        aiNoFloorFall(a);
        break;
    case AN_RUN:
    case AN_JUMP:
        aiAnimateLoop(a);
        if (a->moveX == 0)
            aiSetAnAction(a, sameMember(a, AN_SKID));
        else
            aiMvWalk(a, vel);
        aiNoFloorFall(a);
        break;
    case AN_HURT_AIR:
    case AN_HURT_AIR_ALT:
        if (!a->onFloor)
            bomberLightFuse(a);
        [[fallthrough]];
    case AN_FALL:
    case AN_LAND:
        aiAnimateAndHoldEnd(a);
        if (!a->onFloor)
            aiCheckForSpearHit(a);
        else
            aiSetAnAction(a, sameMember(a, AN_IDLE));
        break;
    case AN_SKID:
    case AN_WALL_CLING:
        aiAnimateTo(a, sameMember(a, AN_IDLE));
        aiMvSkidToStop(a, vel);
        aiNoFloorFall(a);
        break;
    case AN_DAZED:
    case AN_GUARD:
        aiAnimateLoop(a);
        if (a->onFloor && !a->onIce)
            aiMvSkidToStop(a, vel);
        break;
    case AN_DIE: {
        *vel = {0.0f, 0.0f};
        bool ended = aiAnimateAndHoldEnd(a) != 0;
        // Once per fuse: a frame held over several steps in bullet time does not blast again.
        if (a->frame == BLAST_FRAME && a->frameTick == 0 && !(old.action == AN_DIE && old.frame == BLAST_FRAME))
            blast(a);
        if (ended) {
            ScoreAdd(a, 1, a->hitCount > 0 ? 1 : 0, 1, 1);
            a->hitCount = 0;
            aiTypeRemove(a);
            a->health = 0;
            return true;
        }
        break;
    }
    default: break;
    }
    return false;
}

void takeKick(AiAgent* a, const AiAgent* g, Vec2f* vel)
{
    a->scoreTimer = girlAI->scoreTimer = COMBO_TIMER;
    a->kickPush = 0;
    if (a->action == AN_DIE)
        return;
    if (a->health == 100)
        sndStartSound(SND_BOMBER_KICKED, a);
    if (!dazed(a->action))
        aiSetAnAction(a, a->stunTimer < 0 ? AN_HURT_AIR_ALT : AN_HURT_AIR);
    *vel = g->action == AN_UP_KICK ? Vec2f{0.0f, -30.0f} : Vec2f{20.0f * facingSign(g), -20.0f};
}

// Sparks off its shell: two, each drawing its height, then its speed twice.
void shellSparks(AiAgent* a)
{
    const FrameRecord* f = agentFrame(a);
    int32_t x0 = f ? f->body.leftX0 : 0, y0 = f ? f->body.y0 : 0;
    for (int32_t lift : {-8, 32}) {
        int32_t jitter = INTERNAL_rand() * 21 / 32767;
        float vx = (static_cast<float>(INTERNAL_rand()) * 3000.0f / 32767.0f + 3000.0f) / 1000.0f;
        float vy = -(static_cast<float>(INTERNAL_rand()) * 3000.0f / 32767.0f + 3000.0f) / 1000.0f;
        addParticle(PARTICLE_SPARKS_FEW, a, a->x + static_cast<float>(x0),
                    a->y + static_cast<float>(y0 + lift - jitter), vx, vy);
    }
}

void takeHit(AiAgent* a, AiAgent* g, Vec2f* vel)
{
    if (a->health == 100) {
        sndStartSound(SND_HIT_COMBO_UP, g);
        sndStartSound(SND_BOMBER_DEATH, g);
        if (flying(a->action) && !g->onFloor)
            BBAdd(BADGE_AIR_STRIKE);
        enemyKillScore(a, KILL_POINTS, 1, true);
        Vec2f u = enemyUnit(a->x - g->x, a->y - g->y);
        *vel = {u.x * 4.0f, u.y * 0.05f};
        aiSetAnAction(a, AN_DAZED);
        bomberLightFuse(a);
        a->health -= FIRST_BLOW_DAMAGE;
        a->hitState = 0;
        sprays(a, 3);
    } else {
        shellSparks(a);
    }
    // The bomb punch: in deep bullet time an airborne girl sends an airborne bomber flying.
    if (GLOBAL_SPEED < 0.5f && !old.onFloor && !g->onFloor)
        vel->x = 20.0f * g->knockSpeed * facingSign(g);
    a->hitFrom = 0;
}

// Saws and spikes daze it with 1 health and light the fuse; true when a crash in the air ended the step.
bool hazards(AiAgent* a, Vec2f* pos, Vec2f* vel)
{
    if (a->action >= AN_DAZED && a->action <= AN_DIE)
        return false;
    int32_t before = a->health;
    aiTouchedSaw(a, pos, vel);
    if (flying(a->action) && aiHitInAirAgentCollision(a, vel) != 0)
        return true;
    if (a->action == AN_DIE) {
        sprays(a, 5);
        if (before == 100)
            enemyKillScore(a, KILL_POINTS, 1, true);
        aiSetAnAction(a, AN_DAZED);
        a->health = 1;
        bomberLightFuse(a);
    }
    bool spikes = a->spikeLeft || a->spikeRight || a->spikeAbove || a->spikeBelow;
    if (spikes && !dazed(a->action)) {
        sprays(a, 5);
        if (a->health == 100)
            enemyKillScore(a, KILL_POINTS, 1, true);
        aiSetAnAction(a, AN_DAZED);
        a->health = 1;
    }
    if (spikes)
        bomberLightFuse(a);
    return false;
}

bool spearEachSubStep(AiAgent* a, const MoveLists& lists)
{
    aiCheckForSpearHit(a, lists.spears);
    return false;
}

constexpr MoveRules BOMBER_MOVE = {true, false, false, spearEachSubStep, SUB_STEP_TEST_BEFORE_LANDING, true};

} // namespace

void bomberLightFuse(AiAgent* a)
{
    if (a->hurtTimer != 0)
        return;
    a->hurtTimer = a->stunTimer = BOMBER_FUSE;
    a->angle = static_cast<float>(BOMBER_FUSE);
}

void bomberDetermine(AiAgent* a)
{
    const AiAgent* g = girlAI;
    if (!a->active || !g || a->action == AN_DAZED || a->action == AN_GUARD || a->action == AN_DIE)
        return;
    if (a->param == 1) {
        aiStandStillInput(a, 8);
        return;
    }
    WorldBox me, her;
    if (!agentBodyBox(a, &me) || !agentBodyBox(g, &her))
        return;
    // 2-3. Tiles beyond its sides, and the floor ahead.
    bool wallLeft, wallRight, below, above;
    aiCheckSafety(a, &wallLeft, &wallRight, &below, &above);
    bool freeLeft = !wallLeft, freeRight = !wallRight;
    int32_t r = (me.bottom + 1) >> TILE_SHIFT, cL = me.left >> TILE_SHIFT, cR = me.right >> TILE_SHIFT;
    bool floorLeft = enemySupport(cL, r) && !(a->vx < 0.0f && !enemySupport(cL - 1, r)) &&
        !(a->vx < -3.0f && !enemySupport(cL - 2, r));
    if (!floorLeft)
        freeLeft = false;
    else if (!enemySupport(cR, r) || (a->vx > 0.0f && !enemySupport(cR + 1, r)) ||
             (a->vx > 3.0f && !enemySupport(cR + 2, r)))
        freeRight = false;
    // 4-5. Near her it walks at her and arms; far away it patrols.
    float dx = a->x - g->x, dy = a->y - g->y;
    bool armed = a->inputAttack != 0;
    if ((dx * dx < 200704.0f && dy * dy < 65536.0f) || armed) {
        a->inputX = me.right < her.left && freeRight ? 1 : me.left > her.right && freeLeft ? -1 : 0;
        a->inputY = 0;
        if (dx * dx + dy * dy < 65536.0f) {
            a->inputX = a->inputY = a->inputJump = 0;
            if (a->hurtTimer == 0)
                a->inputAttack = 1;
        }
        if (!armed && !a->continueRequest) {
            sndStartSound(SND_BOMBER_ACTIVATED, a);
            a->continueRequest = 1;
        }
    } else {
        a->continueRequest = 0;
        patrol(a, freeLeft, freeRight);
    }
    // 6. On ice it turns back before the ice runs out.
    if (!a->onIce)
        return;
    auto anyGap = [r](int32_t c, int32_t dir) {
        for (int32_t k = 1; k <= 3; k++)
            if (!enemySupport(c + dir * k, r))
                return true;
        return false;
    };
    if (!enemySupport(cL, r) || (a->vx < 0.0f && anyGap(cL, -1)))
        a->inputX = 1;
    else if (!enemySupport(cR, r) || (a->vx > 0.0f && anyGap(cR, 1)))
        a->inputX = -1;
}

void bomberExecute(AiAgent* a)
{
    // 1.
    if (!enemyRuns(a, SND_BOMBER_ACTIVATED))
        return;
    AiAgent* g = girlAI;
    // 2. A struck bomber's stored speed is taken back to a whole step's.
    Vec2f pos, vel;
    enemyStepStart(a, &pos, &vel);
    if (a->health < 100)
        vel.x = a->vx / GLOBAL_SPEED;
    if (a->inputAttack && a->health == 100 && a->hurtTimer == 0)
        sndStartSound(SND_BOMBER_SETBOMB, a);
    // 3. A skid ends before it turns.
    if (a->action != AN_SKID && a->action != AN_WALL_CLING && a->moveX != 0)
        a->facingRight = a->moveX > 0 ? 1 : 0;
    // 4.
    if (a->aiState > 0)
        a->aiState--;
    fuseStep(a);
    if (a->action != AN_DIE)
        vel.y += a->riseGravity;
    vel.y = Minf(vel.y, a->maxFallSpeed);
    if (a->inputAttack)
        bomberLightFuse(a);
    // 5-8.
    if (actionStep(a, &vel))
        return;
    if (a->kickPush != 0)
        takeKick(a, g, &vel);
    if (a->hitFrom != 0)
        takeHit(a, g, &vel);
    if (hazards(a, &pos, &vel))
        return;
    // 9. The move; a daze that only blinks between its twins is no change of action.
    if (a->standingOn)
        aiCheckForSpearHit(a);
    a->prevX = a->x;
    a->prevY = a->y;
    a->prevVx = a->vx;
    a->prevVy = a->vy;
    cellRemove(a);
    if (dazed(old.action) && dazed(a->action) && vel.x == 0.0f)
        old.action = a->action;
    SolidBoxes solids;
    aiAnimateAndPlace(a, &vel, old.action, old.frame, old.facingRight, old.frameTick, pos, old.frameTimer, {a->x, a->y},
                      {a->vx, a->vy}, &solids);
    aiSubSteppedMove(a, aiWalkerNeighbours(a, pos), vel, BOMBER_MOVE, &solids);
    // 10. Health below 0 from elsewhere blasts at once; it is given health to blast with, or the next step's
    // guard would take it away before the blast.
    if (!a->onFloor)
        THERE_IS_A_GUY_IN_THE_AIR = 1;
    if (a->health < 0) {
        a->stunTimer = a->hurtTimer = 0;
        a->health = 10;
        aiSetAnAction(a, AN_DIE);
    }
    if (a->health == 0)
        cellRemove(a);
    if (a->y < 32.0f)
        a->y = 32.0f;
}
