// The spikeblob. It moves only by its 4-unit crawl steps and the placement's nudges: its velocity is handed to
// the placement but never travelled.
#include "world/spikeblob.h"

#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/frames.h"
#include "shell/inputstate.h"
#include "world/attack.h"
#include "world/enemy.h"
#include "world/girl.h"
#include "world/hazard.h"
#include "world/motion.h"
#include "world/placement.h"
#include "world/registry.h"

namespace {

// From the 100 health a fresh one has, the first blow leaves 45 and the second leaves -10, so two
// ordinary blows kill.
constexpr int32_t BLOW_DAMAGE = 55;
constexpr int32_t DEAD_SPRAY = 13; // a particle type that spawns nothing
constexpr float CRAWL_STEP = 4.0f;
constexpr int RUMBLE_COMBO = 8;

// Her position over its spikes: more than 40 and less than 300 above it, within 64 sideways.
bool inSpikeColumn(const AiAgent* a, const AiAgent* g)
{
    // y grows downward, so "above" means a smaller y. With the blob at y 1000 she must be strictly
    // between 700 and 960, and dx must be under 64 either way (64 squared is 4096).
    float dx = g->x - a->x;
    return a->y - 300.0f < g->y && g->y < a->y - 40.0f && dx * dx < 4096.0f;
}

// While it lives a spray streams from the hit point; dead it asks for a particle that spawns nothing.
void spray(AiAgent* a)
{
    // One velocity is drawn for each spray and shared by both of its particles, so stream and
    // burst fly the same way.
    Vec2f v = enemySprayVelocity(a);
    if (a->health > 0) {
        addAgentBlood(PARTICLE_BLOOD_STREAM, a, a->hitX, a->hitY - 40.0f, v.x, v.y);
        addAgentBlood(PARTICLE_BLOOD_GENERALBURST, a, a->hitX, a->hitY - 40.0f, v.x, v.y);
    } else {
        addParticle(DEAD_SPRAY, a, a->hitX, a->hitY - 40.0f, v.x, v.y);
    }
}

void sprays(AiAgent* a, int n)
{
    for (int i = 0; i < n; i++)
        spray(a);
}

// Runs after takeHit has already copied her combo count, so the raised count has to be copied to
// the blob again at the end.
void comboBurst(AiAgent* a, AiAgent* g)
{
    g->comboCount++;
    // The height of the first hurt frame puts the burst at the top of the body. Without a frame
    // record the height is 0 and the burst appears at the blob's own position.
    const FrameRecord* f = frameAt(a->type, AN_HURT, 0);
    float height = f ? static_cast<float>(f->body.y1 - f->body.y0) : 0.0f;
    addParticle(PARTICLE_MULTIPLIERBURST, nullptr, a->x, a->y - height, 0.0f, 0.0f);
    sndStartSound(SND_HIT_COMBO_UP, a);
    vib[RUMBLE_COMBO] = 1;
    a->comboCount = g->comboCount;
}

void takeHit(AiAgent* a, AiAgent* g)
{
    a->scorePoints += scoreStep();
    a->comboCount = g->comboCount;
    a->scoreTimer = g->scoreTimer = COMBO_TIMER;
    aiSetAnAction(a, AN_HURT);
    // The hurt pose counts this up by one a step and ends on reaching -1, so it lasts 59 steps
    // after the blow. A new blow starts the count again.
    a->aiState = -60;
    bool drop = g->action == AN_DROP_ATTACK;
    // The length of her drop decides the blow: from 22 frames it kills whatever health is left,
    // from 18 to 21 it does the usual damage and raises the combo, and below 18 it is an ordinary
    // blow.
    if (drop && g->dropFrames >= 22) {
        a->health = -10;
        ScoreAdd(a, 1, 1, 1, 1);
    } else {
        a->health -= BLOW_DAMAGE;
        if (drop && g->dropFrames >= 18)
            comboBurst(a, g);
    }
    a->hurtTimer = 15;
    a->hitState = 0;
    sprays(a, a->health < 1 ? 5 : 3);
    // Clearing the mark makes a blow count once; left set, it would be taken again on the next
    // step.
    a->hitFrom = 0;
}

void actionStep(AiAgent* a, const AiAgent* g, Vec2f* pos, Vec2f* vel)
{
    switch (a->action) {
    case AN_IDLE:
        aiAnimateLoop(a);
        vel->x = 0.0f;
        if (a->moveX != 0) {
            float v = static_cast<float>(a->moveX) * a->accel;
            // The speed is limited both ways, but it only reaches the placement as a velocity; the
            // crawl itself comes from the steps added to pos while walking.
            vel->x = v > a->maxSpeed ? a->maxSpeed : v < -a->maxSpeed ? -a->maxSpeed : v;
            aiSetAnAction(a, AN_WALK);
        }
        aiSimpleAttackCheckEnemy(a);
        break;
    case AN_WALK:
        if (a->moveX == 0) {
            aiAnimateTo(a, AN_IDLE);
            vel->x = 0.0f;
        } else {
            aiAnimateLoop(a);
            if (a->frameTick == 0)
                pos->x += CRAWL_STEP * facingSign(a); // a step at each new frame
        }
        aiSimpleAttackCheckEnemy(a);
        break;
    case AN_ATTACK_UP: {
        aiAnimateTo(a, AN_IDLE);
        // She counts as struck when her mark carries the number of the current attack. Both agents
        // must pass attackMarkable before their ids index the table.
        bool struck = attackMarkable(a) && attackMarkable(g) && AttackHitBy[a->id][g->id] == AttackNum[a->id];
        // aiAnimateTo may just have ended the attack, so the action is tested again before its
        // frames are touched.
        if (a->action == AN_ATTACK_UP) {
            // A strike during frames 0 to 3 jumps straight to frame 4, and the cleared tick and
            // timer let that frame run its full time.
            if (struck && a->frame <= 3) {
                a->frame = 4;
                a->frameTick = 0;
                a->frameTimer = 0.0f;
            } else if (!struck && a->frame == 4 && inSpikeColumn(a, g)) {
                a->frameTick = 0; // the spikes stay up while she is over them
                a->frameTimer = 0.0f;
            }
        } else {
            // Both attack inputs are dropped with the pose, so another attack needs a fresh
            // decision from spikeblobDetermine.
            a->inputAttack = a->attackHeld = 0;
        }
        vel->x = 0.0f;
        aiCheckForAttackSuccess(a);
        break;
    }
    case AN_HURT:
        aiAnimateLoop(a);
        vel->x = towardZero(vel->x, a->decel);
        if (a->aiState > 0)
            a->aiState--;
        else if (a->aiState < -1)
            a->aiState++;
        // Only -1 leaves the hurt pose; a count that runs down from above zero stops at 0 without
        // ending it.
        if (a->aiState == -1) {
            aiSetAnAction(a, AN_IDLE);
            a->aiState = 0;
            a->hurtTimer = 0;
        }
        break;
    default: break;
    }
}

} // namespace

void spikeblobDetermine(AiAgent* a)
{
    const AiAgent* g = girlAI;
    if (!a->active || !g)
        return;
    // In this mode it stands still and only raises its spikes, as long as its health is at least
    // 100. The first damage clears the mode for good and the normal decisions below take over in
    // the same call.
    if (a->param == 1) {
        a->inputX = a->inputY = a->inputAttack = a->inputJump = 0;
        if (a->health >= 100) {
            a->inputAttack = inSpikeColumn(a, g) ? 1 : 0;
            return;
        }
        a->param = 0;
    }
    if (g->health < 1) {
        a->aiState = 0;
        a->inputX = a->inputY = a->inputAttack = a->inputJump = 0;
        return;
    }
    float dx = g->x - a->x;
    // Here it stops under her, but the attack input is only ever set, not cleared. With the blob
    // at y 1000 and the girl at 980 she is too low for the spikes, and the input keeps its former
    // value.
    if (dx * dx < 4096.0f && a->y - 300.0f < g->y && g->y <= a->y + 1.0f) {
        a->inputX = 0;
        if (inSpikeColumn(a, g))
            a->inputAttack = 1;
    } else {
        a->inputAttack = 0;
        // It follows her within about 443 units sideways (196608 is that distance squared).
        // Outside this height band inputX is left as it was.
        if (a->y - 280.0f < g->y && g->y <= a->y + 80.0f)
            a->inputX = dx * dx < 196608.0f ? (g->x > a->x ? 1 : -1) : 0;
    }
    // Tested last so that it overrules every choice above: it does not walk toward a side without
    // floor.
    if ((a->inputX < 0 && !a->floorLeft) || (a->inputX > 0 && !a->floorRight))
        a->inputX = 0;
}

void spikeblobExecute(AiAgent* a)
{
    // 1.
    if (aiCheckIfOtherACTIVE(a) == 0 && !a->active)
        return;
    if (a->health == 0) {
        aiTypeRemove(a);
        return;
    }
    AiAgent* g = girlAI;
    if (!g)
        return;
    // 2.
    Vec2f pos, vel;
    enemyStepStart(a, &pos, &vel);
    // 3. Turning steps it 4 units the new way.
    if ((a->inputX == -1 && a->facingRight) || (a->inputX == 1 && !a->facingRight)) {
        a->facingRight = a->inputX == 1 ? 1 : 0;
        float dx = CRAWL_STEP * static_cast<float>(a->inputX);
        // The nudge goes to both a->x and pos.x because the placement below is given both
        // positions.
        a->x += dx;
        pos.x += dx;
    }
    // 4-7.
    vel.y = Minf(vel.y + a->riseGravity, a->maxFallSpeed);
    actionStep(a, g, &pos, &vel);
    // Counted down before a new blow is taken, so the 15 set by takeHit is not shortened in the
    // same step.
    if (a->hurtTimer > 0)
        a->hurtTimer--;
    if (a->hitFrom != 0)
        takeHit(a, g);
    // 8.
    aiTouchedSaw(a, &pos, &vel);
    if (a->action == AN_DIE) {
        // The sprays come before the health is zeroed, because spray() chooses its particles by
        // health. Returning here keeps the death at the end of the step from scoring the same kill
        // again.
        sprays(a, 5);
        enemyKillScore(a, 1, 1, false);
        a->health = 0;
        aiTypeRemove(a);
        return;
    }
    // 9. Placed, never travelled.
    cellRemove(a);
    aiAnimateAndPlace(a, &vel, old.action, old.frame, old.facingRight, old.frameTick, pos, old.frameTimer, {a->x, a->y},
                      {a->vx, a->vy});
    cellInsert(a);
    // 10.
    if (a->health > 0 && a->scoreTimer > 0 && (a->onFloor || a->touchCeiling) && --a->scoreTimer == 0) {
        // The points gathered by its blows are closed off when the timer runs out, and the timer
        // only runs while it touches floor or ceiling.
        ScoreAdd(a, 0, 0, 0, 1);
        a->scorePoints = 0;
    }
    if (a->health < 1) {
        // These bursts are the visible blood of a death by blows, since the sprays of a dead blob
        // in takeHit spawn nothing.
        for (int i = 0; i < 5; i++) {
            Vec2f v = enemySprayVelocity(a);
            addParticle(PARTICLE_BLOOD_GENERALBURST, a, a->x, a->y, v.x, v.y);
        }
        ScoreAdd(a, 1, 0, 1, 1);
        // A killing blow can leave -10; the health is set to exactly 0 because the test at the
        // start of the step looks for that value.
        a->health = 0;
        aiTypeRemove(a);
    }
}
