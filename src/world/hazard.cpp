// Hazards and activation: spikes, spears, saws and shutting blade doors applied to the agents they meet, the
// enemies' wall-and-floor probe, and the tests that wake an enemy.
#include "world/hazard.h"

#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/frames.h"
#include "render/tilemap.h"
#include "shell/inputstate.h"
#include "shell/random.h"
#include "world/attack.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/motion.h"
#include "world/registry.h"

#include <cmath>

namespace {

constexpr int32_t SPIKE_DAMAGE = 35;
constexpr int RUMBLE_SPEARED = 0;
constexpr float SAW_RADIUS = 47.0f;
constexpr float SAW_PULL_LIMIT = 90.0f; // a stretch on a saw is drawn in from at most this far
constexpr int32_t SAW_HURT = 15;
constexpr int32_t BLADE_HURT = 15;
constexpr int32_t BLADE_BOMBER_DAMAGE = 55;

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
// Keeps the spears of block b in near, in the order of the search below.
void gatherSpears(SpearsNear* near, const CellBlock& b)
{
    near->known = true;
    near->block = b;
    near->count = 0;
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            if (cellMayHold(row, col, kindBit(AI_SPEAR)) &&
                cellFind(row, col, kindBit(AI_SPEAR), [near](AiAgent* s, int32_t) {
                    WorldBox tip;
                    if (!agentAttackBox(s, &tip))
                        return false;
                    if (near->count == NEAR_SPEARS) {
                        near->count = -1;
                        return true;
                    }
                    near->at[near->count] = s;
                    near->tip[near->count++] = tip;
                    return false;
                }))
                return;
}

bool sameBlock(const CellBlock& a, const CellBlock& b)
{
    return a.row0 == b.row0 && a.row1 == b.row1 && a.col0 == b.col0 && a.col1 == b.col1;
}

AiAgent* spearBelow(const AiAgent* a, SpearsNear* near)
{
    bool descending = a->vy >= 0.0f || (a->standingOn && a->standingOn->vy > 0.0f);
    if (!descending || !aiTypeHead[AI_SPEAR])
        return nullptr;
    const CellBlock b = cellBlock3x3(a->x, a->y);
    if (near) {
        if (!near->known || !sameBlock(near->block, b))
            gatherSpears(near, b);
        if (near->count == 0)
            return nullptr; // the usual block, with no spear in it
    }
    const FrameRecord* f = agentFrame(a);
    WorldBox body;
    if (!f || !agentBodyBox(a, &body))
        return nullptr;
    int32_t prevBottom = worldTrunc(a->prevY) + f->body.y1;
    if (near && near->count > 0) {
        for (int32_t i = 0; i < near->count; i++)
            if (boxesOverlap(near->tip[i], body) && prevBottom <= near->tip[i].top)
                return near->at[i];
        return nullptr;
    }
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            if (AiAgent* s = cellMayHold(row, col, kindBit(AI_SPEAR))
                    ? cellFind(row, col, kindBit(AI_SPEAR),
                               [&](const AiAgent* s, int32_t) {
                                   WorldBox tip;
                                   return agentAttackBox(s, &tip) && boxesOverlap(tip, body) && prevBottom <= tip.top;
                               })
                    : nullptr)
                return s;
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

namespace {

// The first point of the agent's body box within the saw's radius that lies in an empty tile (a saw behind a
// wall does not cut): the corners, then the middles of the top and bottom edges under the saw's centre, then
// of the sides beside it.
bool sawContact(const WorldBox& b, const AiAgent* s, Vec2f* point)
{
    Vec2f candidates[8];
    int n = 0;
    const float l = static_cast<float>(b.left), r = static_cast<float>(b.right);
    const float t = static_cast<float>(b.top), bt = static_cast<float>(b.bottom);
    candidates[n++] = {l, t};
    candidates[n++] = {r, t};
    candidates[n++] = {l, bt};
    candidates[n++] = {r, bt};
    if (l < s->x && s->x < r) {
        candidates[n++] = {s->x, t};
        candidates[n++] = {s->x, bt};
    }
    if (t < s->y && s->y < bt) {
        candidates[n++] = {l, s->y};
        candidates[n++] = {r, s->y};
    }
    for (int i = 0; i < n; i++) {
        float dx = candidates[i].x - s->x, dy = candidates[i].y - s->y;
        int32_t px = worldTrunc(candidates[i].x), py = worldTrunc(candidates[i].y);
        if (dx * dx + dy * dy < SAW_RADIUS * SAW_RADIUS && px != WORLD_OUTSIDE && py != WORLD_OUTSIDE &&
            mapTileKind(px >> TILE_SHIFT, py >> TILE_SHIFT) == TILE_NONE) {
            *point = candidates[i];
            return true;
        }
    }
    return false;
}

void sawHurtsGirl(AiAgent* a, Vec2f* vel, Vec2f d)
{
    vel->x += 5.0f * a->jumpSpeed * d.x;
    vel->y += 5.0f * a->jumpSpeed * d.y;
    aiSetAnAction(a, AN_HURT_AIR);
    a->hitState = 0;
    if (a->hurtTimer != 0)
        return;
    a->health -= SPIKE_DAMAGE;
    HurtPulse = 30;
    a->hurtTimer = SAW_HURT;
    sndStartSound(a->health < 1 ? SND_GIRLDEATH : SND_GIRLHIT, a);
}

// A stretch is caught on the blade and drawn onto it; its own step grinds it from then on.
void sawCatchesStretch(AiAgent* a, AiAgent* s, Vec2f* pos, Vec2f* vel)
{
    if (a->hurtTimer == 0) {
        a->hurtTimer = SAW_HURT;
        a->scorePoints += scoreStep();
    }
    if (a->touchedSaw)
        return;
    sndStartSound(SND_SAW_CUT, a);
    aiSetAnAction(a, a->onFloor ? AN_HURT : AN_HURT_AIR);
    a->hitState = 0;
    a->touchedSaw = s;
    WorldBox b;
    float cx = a->x, cy = a->y;
    if (agentBodyBox(a, &b)) {
        cx = static_cast<float>(b.left + b.right) * 0.5f;
        cy = static_cast<float>(b.top + b.bottom) * 0.5f;
    }
    float ox = cx - s->x, oy = cy - s->y;
    float len = std::sqrt(ox * ox + oy * oy);
    float k = len < SAW_PULL_LIMIT ? len - 2.0f : SAW_PULL_LIMIT;
    // A centre on the saw's own centre has no direction: it is there already.
    a->hitVx = len > 0.0f ? ox * k / len : 0.0f;
    a->hitVy = len > 0.0f ? oy * k / len : 0.0f;
    *pos = {s->x + a->hitVx, s->y + a->hitVy};
    a->health = -10;
    *vel = {0.0f, 0.0f};
    if (a->scorePoints < 1)
        a->scorePoints = 1;
    a->scoreTimer = COMBO_TIMER;
    a->comboPulse = 1.0f;
    if (girlAI)
        a->comboCount = girlAI->comboCount;
}

} // namespace

void aiTouchedSaw(AiAgent* a, Vec2f* pos, Vec2f* vel)
{
    // Saws are few: the body box is placed only once one is near.
    WorldBox b;
    bool placed = false;
    CellBlock cb = cellBlock2x2(a->x, a->y);
    AiAgent* saw = nullptr;
    Vec2f point = {0.0f, 0.0f};
    bool noBody = false;
    for (int row = cb.row0; row <= cb.row1 && !saw; row++)
        for (int col = cb.col0; col <= cb.col1 && !saw; col++) {
            if (!cellMayHold(row, col, kindBit(AI_SAW)))
                continue;
            AiAgent* s = cellFind(row, col, kindBit(AI_SAW), [&](const AiAgent* s, int32_t) {
                if (!placed && !agentBodyBox(a, &b)) {
                    noBody = true;
                    return true;
                }
                placed = true;
                return sawContact(b, s, &point);
            });
            if (noBody)
                return;
            saw = s;
        }
    if (!saw)
        return;
    // A contact point on the saw's centre has no direction; it is flung upward.
    float dx = point.x - saw->x, dy = point.y - saw->y, len = std::sqrt(dx * dx + dy * dy);
    Vec2f d = len > 0.0f ? Vec2f{dx / len, dy / len} : Vec2f{0.0f, -1.0f};
    saw->hitX = SAW_RADIUS * d.x;
    saw->hitY = SAW_RADIUS * d.y;
    saw->hitVx = -10.0f * d.y;
    saw->hitVy = 10.0f * d.x;
    saw->kickPush = isGirl(a) ? 1 : 0;
    saw->action = isGirl(a) ? AN_HURT_AIR : AN_HURT;
    saw->frame &= 3;
    saw->frameTick = 0;
    saw->frameTimer = 0.0f;
    if (isGirl(a)) {
        sawHurtsGirl(a, vel, d);
        return;
    }
    if (a->type == AI_STRETCH) {
        sawCatchesStretch(a, saw, pos, vel);
        return;
    }
    if ((a->type == AI_BOMBER && a->health == 100) || a->type == AI_STABBY)
        sndStartSound(SND_BOMBER_DEATH, a);
    a->active = 1;
    a->health = -10;
    aiSetAnAction(a, AN_DIE);
    a->hitState = 0;
}

namespace {

// Five bursts of blood thrown up and away from the door: s from the first draw, the components from the next two.
void bladeBlood(int type, float x, float y, bool leftOfDoor)
{
    for (int i = 0; i < 5; i++) {
        float r1 = static_cast<float>(INTERNAL_rand());
        float r2 = static_cast<float>(INTERNAL_rand());
        float r3 = static_cast<float>(INTERNAL_rand());
        float s = r1 / 32767.0f - 3.0f;
        float vx = r2 * 2.828427f / 32767.0f * s;
        if (leftOfDoor)
            vx = -vx;
        addParticle(type, nullptr, x, y, vx, r3 * 2.828427f / 32767.0f * s);
    }
}

void bladeScore(AiAgent* v)
{
    v->scorePoints += scoreStep();
    if (girlAI) {
        v->comboCount = girlAI->comboCount;
        girlAI->scoreTimer = COMBO_TIMER;
    }
    ScoreAdd(v, 1, 1, 1, 1);
}

void bladeStrikes(AiAgent* d, AiAgent* v)
{
    bool leftOfDoor = v->x < d->x;
    switch (v->type) {
    case AI_GIRL:
        bladeBlood(PARTICLE_WBLOOD_BURST, v->x, v->y, leftOfDoor);
        v->y -= 8.0f;
        v->onFloor = v->floorLeft = v->floorRight = 0;
        aiSetAnAction(v, AN_HURT_AIR);
        v->inputX = v->inputY = 0;
        v->health = -10;
        break;
    case AI_STRETCH:
        v->active = 1;
        bladeScore(v);
        addStretchGib(v, 0.0f, 0.0f);
        aiTypeRemove(v);
        v->health = 0;
        break;
    case AI_BOMBER:
        v->active = 1;
        if (v->health != 100) {
            constexpr Vec2f SPARKS[5] = {{-6, -6}, {-5, -7}, {0, -8}, {5, -7}, {6, -6}};
            for (const Vec2f& s : SPARKS)
                addParticle(PARTICLE_SPARKS_BIG, d, d->x, d->y, s.x, s.y);
            break;
        }
        sndStartSound(SND_BOMBER_DEATH, d);
        aiSetAnAction(v, AN_DAZED);
        if (v->hurtTimer == 0 && v->stunTimer == 0)
            v->hurtTimer = v->stunTimer = BLADE_HURT;
        v->health -= BLADE_BOMBER_DAMAGE;
        bladeScore(v);
        bladeBlood(PARTICLE_BLOOD_GENERALBURST, v->x, v->y, leftOfDoor);
        break;
    default: // the stabby cries out, then the spikeblob, the squidy and it are cut alike
        if (v->type == AI_STABBY)
            sndStartSound(SND_BOMBER_DEATH, d);
        v->active = 1;
        aiSetAnAction(v, AN_HURT);
        v->health = -10;
        v->hurtTimer = BLADE_HURT;
        bladeBlood(PARTICLE_BLOOD_GENERALBURST, v->x, v->y, leftOfDoor);
        bladeScore(v);
        break;
    }
}

} // namespace

void aiBladeDoorDamage(AiAgent* d)
{
    WorldBox edge;
    if (!agentAttackBox(d, &edge))
        return;
    // The victims are gathered first: a stretch the door bursts leaves its cell.
    AiAgent* victims = aiGatherBlockInOrder(cellBlock2x2(d->x, d->y), [&edge](const AiAgent* v) {
        WorldBox vb;
        bool living = v->type == AI_GIRL ? v->health > 0 : v->health != 0; // a dying enemy is struck again
        return typeInMask(v->type, AI_MASK_BLADE_VICTIM) && living && agentBodyBox(v, &vb) && boxesOverlap(vb, edge);
    });
    for (AiAgent* v = victims; v;) {
        AiAgent* next = v->scratchNext;
        bladeStrikes(d, v);
        v = next;
    }
}

void aiCheckSafety(const AiAgent* a, bool* left, bool* right, bool* below, bool* above)
{
    *left = *right = *below = *above = false;
    WorldBox b;
    if (!agentBodyBox(a, &b))
        return;
    const int32_t m = static_cast<int32_t>(a->maxSpeed);
    // A band that lies on the map is read straight from its rows; one that reaches past the map's edge through
    // mapTileKind, which counts every tile outside as rock.
    const int32_t* kinds = mapLogical;
    const int32_t width = kinds ? TILEMAP_X : 0, height = kinds ? TILEMAP_Y : 0;
    auto anyTile = [kinds, width, height](int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
        if (c0 >= 0 && r0 >= 0 && c1 < width && r1 < height) {
            for (int32_t r = r0; r <= r1; r++) {
                const int32_t* row = kinds + static_cast<size_t>(r) * static_cast<size_t>(width);
                for (int32_t c = c0; c <= c1; c++)
                    if (row[c] != TILE_NONE)
                        return true;
            }
            return false;
        }
        for (int32_t r = r0; r <= r1; r++)
            for (int32_t c = c0; c <= c1; c++)
                if (mapTileKind(c, r) != TILE_NONE)
                    return true;
        return false;
    };
    const int32_t rows0 = b.top >> TILE_SHIFT, rows1 = b.bottom >> TILE_SHIFT;
    const int32_t cols0 = b.left >> TILE_SHIFT, cols1 = b.right >> TILE_SHIFT;
    *left = anyTile((b.left - 24 - m) >> TILE_SHIFT, (b.left - 24) >> TILE_SHIFT, rows0, rows1);
    *right = anyTile((b.right + 24) >> TILE_SHIFT, (b.right + m + 24) >> TILE_SHIFT, rows0, rows1);
    *below = anyTile(cols0, cols1, (b.bottom + 24) >> TILE_SHIFT, (b.bottom + m + 24) >> TILE_SHIFT);
    *above = anyTile(cols0, cols1, (b.top - 24 - m) >> TILE_SHIFT, (b.top - 24) >> TILE_SHIFT);
}

void aiCheckForSpearHit(AiAgent* a) { aiCheckForSpearHit(a, nullptr); }

bool aiNoSpearBelowAlong(const AiAgent* a, SpearsNear* near, Vec2f first, Vec2f last)
{
    // As spearBelow at each position, which lies within the boxes at the two ends.
    if ((isGirl(a) && GIRL_INVINSIBLE > 0) || !(a->vy >= 0.0f) || !aiTypeHead[AI_SPEAR])
        return true;
    const CellBlock b = cellBlock3x3(first.x, first.y);
    if (!sameBlock(b, cellBlock3x3(last.x, last.y)))
        return false;
    if (!near->known || !sameBlock(near->block, b))
        gatherSpears(near, b);
    if (near->count == 0)
        return true;
    const FrameRecord* f = agentFrame(a);
    const int32_t x0 = worldTrunc(first.x), x1 = worldTrunc(last.x), y = worldTrunc(first.y);
    if (near->count < 0 || !f || !f->body.present || worldTrunc(last.y) != y)
        return false;
    const WorldBox b0 = placeBox(f->body, a->facingRight, x0, y), b1 = placeBox(f->body, a->facingRight, x1, y);
    const WorldBox swept = {Mini(b0.left, b1.left), Maxi(b0.right, b1.right), b0.top, b0.bottom};
    const int32_t prevBottom = worldTrunc(a->prevY) + f->body.y1;
    for (int32_t i = 0; i < near->count; i++)
        if (boxesOverlap(near->tip[i], swept) && prevBottom <= near->tip[i].top)
            return false;
    return true;
}

void aiCheckForSpearHit(AiAgent* a, SpearsNear* near)
{
    if (isGirl(a) && GIRL_INVINSIBLE > 0)
        return;
    AiAgent* spear = spearBelow(a, near);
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

int32_t aiCheckIfGhostACTIVE(AiAgent* g)
{
    if (!girlAI)
        return g->active;
    float dx = g->x - girlAI->x, dy = g->y - girlAI->y;
    if (!g->active && g->param != 2 && g->param != 3 && dx * dx < 262144.0f && dy * dy < 262144.0f)
        g->active = 1;
    if (!g->active) {
        g->aiState = 0;
        g->inputX = g->inputY = g->inputAttack = g->inputJump = 0;
    }
    return g->active;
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
