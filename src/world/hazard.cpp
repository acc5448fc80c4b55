// Hazards and activation: spikes, spears, and the test that wakes an enemy. The saw's contact is an entry point
// that does nothing until its issue.
#include "world/hazard.h"

#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/frames.h"
#include "shell/inputstate.h"
#include "shell/random.h"
#include "world/attack.h"
#include "world/girl.h"
#include "world/motion.h"
#include "world/registry.h"

#include <cmath>

namespace {

constexpr int32_t SPIKE_DAMAGE = 35;
constexpr int32_t COMBO_TIMER = 90;
constexpr int RUMBLE_SPEARED = 0;

bool isGirl(const AiAgent* a) { return a->type == AI_GIRL; }

// The body box height of the first frame of the agent's action.
float firstFrameHeight(const AiAgent* a)
{
    const FrameRecord* f = frameAt(a->type, a->action, 0);
    return f ? static_cast<float>(f->body.y1 - f->body.y0) : 0.0f;
}

// Ten bursts of blood from an impaled agent; each draws r1, r2, r3 and spends r3 on the speed.
void spearBlood(AiAgent* a, int stream, int burst)
{
    for (int i = 0; i < 10; i++) {
        float r1 = static_cast<float>(INTERNAL_rand());
        float r2 = static_cast<float>(INTERNAL_rand());
        float r3 = static_cast<float>(INTERNAL_rand());
        float s = r3 / 32767.0f + 3.0f;
        float vx = r1 * 0.70710677f * 4.0f / 32767.0f * s;
        if (a->hitFrom < 1)
            vx = -vx;
        float vy = r2 * 0.70710677f * 4.0f / 32767.0f * s;
        addAgentBlood(stream, a, 0.0f, 0.0f, vx, vy);
        addAgentBlood(burst, a, 0.0f, 0.0f, vx, vy);
    }
}

// The spear under the agent's body that it came down on: its previous bottom was at or above the spear's tip,
// falling, or rising only on a platform that goes down.
AiAgent* spearBelow(const AiAgent* a)
{
    const FrameRecord* f = agentFrame(a);
    WorldBox body;
    if (!f || !agentBodyBox(a, &body))
        return nullptr;
    int32_t prevBottom = worldTrunc(a->prevY) + f->body.y1;
    bool descending = a->vy >= 0.0f || (a->standingOn && a->standingOn->vy > 0.0f);
    if (!descending)
        return nullptr;
    CellBlock b = cellBlock3x3(a->x, a->y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (AiAgent* s = cells[row][col]; s; s = s->cellNext) {
                WorldBox tip;
                if (s->type == AI_SPEAR && agentAttackBox(s, &tip) && boxesOverlap(tip, body) && prevBottom <= tip.top)
                    return s;
            }
    return nullptr;
}

void hazardScore(AiAgent* a)
{
    a->scorePoints += scoreStep();
    if (girlAI)
        a->comboCount = girlAI->comboCount;
    ScoreAdd(a, 1, 1, 1, 1);
}

} // namespace

void aiTouchedSpikes(AiAgent* a, Vec2f* vel)
{
    bool left = a->spikeLeft != 0, right = a->spikeRight != 0, above = a->spikeAbove != 0, below = a->spikeBelow != 0;
    if (!(left || right || above || below) || a->hurtTimer != 0 || a->health <= 0)
        return;
    a->hurtTimer = 12;
    if (isGirl(a))
        a->jumpCut = 0.0f;
    if (above && !below) {
        vel->y = 0.0f;
        a->inputX = 0;
    } else if (below && !above) {
        vel->y = -2.0f * a->jumpSpeed;
        a->inputX = 0;
    }
    // Side spikes knock the agent away and give only 7 steps of hurt.
    if (left != right) {
        a->inputX = left ? 1 : -1;
        a->hurtTimer = 7;
        vel->x = left ? a->knockSpeed : -a->knockSpeed;
        if (a->onFloor)
            vel->y = Minf(vel->y, -a->jumpSpeed);
    } else {
        vel->x = 0.0f;
    }
    if (above == below)
        vel->y = Minf(vel->y, -a->jumpSpeed);
    aiSetAnAction(a, a->type == AI_STRETCH && !a->onFloor ? AN_HURT_AIR : AN_HURT);
    a->hitState = 0;
    a->stunTimer = 0;
    a->health -= SPIKE_DAMAGE;
    if (isGirl(a))
        HurtPulse = 30;
    a->inAir = 1;
    a->aiState = 20;
    if (!isGirl(a) && a->health > 0) {
        a->scorePoints += scoreStep();
        a->scoreTimer = COMBO_TIMER;
        if (girlAI) {
            girlAI->scoreTimer = COMBO_TIMER;
            // A stretch she launched onto the spikes counts for her combo.
            if (a->juggled) {
                girlAI->comboCount++;
                addParticle(PARTICLE_MULTIPLIERBURST, nullptr, a->x, a->y - firstFrameHeight(a), 0.0f, 0.0f);
            }
            a->juggled = 0;
            a->comboCount = girlAI->comboCount;
        }
    }
    if (a->health < 1)
        *vel = {0.0f, 0.0f};
    sndStartSound(a->health < 1 ? SND_SPIKE_DEATH : SND_SPIKE_HIT, a);
}

void aiTouchedSaw(AiAgent*, Vec2f*, Vec2f*) {}
// Until the enemies' issue a shutting blade door crushes nobody.
void aiBladeDoorDamage(AiAgent*) {}

void aiCheckForSpearHit(AiAgent* a)
{
    if (isGirl(a) && GIRL_INVINSIBLE > 0)
        return;
    AiAgent* spear = spearBelow(a);
    if (!spear)
        return;
    // A spear stuns a bomber at full health instead of killing it.
    if (a->type == AI_BOMBER) {
        if (a->health != 100)
            return;
        spearBlood(a, PARTICLE_BLOOD_STREAM, PARTICLE_BLOOD_GENERALBURST);
        a->health = 1;
        if (a->hurtTimer == 0 && a->stunTimer == 0) {
            a->hurtTimer = a->stunTimer = 15;
            aiSetAnAction(a, AN_DAZED);
        }
        hazardScore(a);
        return;
    }
    if (isGirl(a))
        spearBlood(a, PARTICLE_WBLOOD_STREAM, PARTICLE_WBLOOD_GENERALBURST);
    else if (a->type != AI_STABBY)
        spearBlood(a, PARTICLE_BLOOD_STREAM, PARTICLE_BLOOD_GENERALBURST);
    bool wasAlive = a->health > 0;
    int32_t wasAction = a->action;
    a->impaledOn = spear;
    aiSetAnAction(a, isGirl(a) || a->type == AI_STRETCH ? AN_IMPALED : AN_HURT);
    if (isGirl(a)) {
        if (wasAlive) {
            sndStartSound(SND_GIRLDEATH, a);
            sndStartSound(SND_SPEARED, a);
            vib[RUMBLE_SPEARED] = 1;
        }
        if (wasAction == AN_DIE_FALL) {
            a->frame = 4;
            a->facingRight = a->facingRight ? 0 : 1;
        }
    } else if (a->type == AI_STRETCH && wasAlive) {
        sndStartSound(SND_SPEARED, a);
    }
    a->health = -40 - INTERNAL_rand() * 40 / 32767;
    if (!isGirl(a))
        hazardScore(a);
}

int32_t aiCheckIfOtherACTIVE(AiAgent* e)
{
    if (!girlAI)
        return e->active ? 1 : 0;
    float dx = e->x - girlAI->x, dy = e->y - girlAI->y;
    // Enemies a splitter wakes are never woken by her coming near.
    bool wakesHere = e->param != 2 && e->param != 3;
    if (!e->active && wakesHere && dx * dx < 746496.0f && dy * dy < 262144.0f)
        e->active = 1;
    if (e->active)
        return 1;
    e->aiState = 0;
    e->inputX = e->inputY = e->inputAttack = e->inputJump = 0;
    // Somewhat farther away it keeps moving (falling, say) without starting to fight.
    return dx * dx < 1638400.0f && dy > -2400.0f && dy < 640.0f ? 1 : 0;
}
