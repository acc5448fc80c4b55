// Gibs: a fixed ring of 64 pieces with a free-slot search that recycles the lowest-aged or the most distant
// piece. They fall with the girl's gravity, bounce off tiles with spin and blood, and stick to spikes.
#include "world/gib.h"

#include "audio/sound.h"
#include "effects/particle.h"
#include "shell/random.h"
#include "world/girl.h"
#include "world/kickup.h"
#include "world/registry.h"

#include <cmath>

AiAgent gibs[MAX_GIBS] = {};
int32_t gibIndex = 0;

const float stretchGibXOffset[6] = {12, 8, -16, 4, -16, 16};
const float stretchGibYOffset[6] = {-72, -44, -60, -44, -24, -12};

namespace {

constexpr float PI = 3.14159265f;
constexpr float TWO_PI = 6.28318531f;
constexpr float FAR_FROM_GIRL = 1e7f; // squared: a piece this far away is recycled first
constexpr int32_t GIB_STRETCH = 1, GIB_GHOST = 2;
constexpr float GHOST_PIECE_RISE = 376.0f;

float draw() { return static_cast<float>(INTERNAL_rand()); }

bool spiked(const AiAgent* g) { return g->spikeLeft || g->spikeRight || g->spikeAbove || g->spikeBelow; }
bool insideTile(const AiAgent* g) { return g->inCeiling || g->inFloor || g->inLeft || g->inRight; }

// The walk of the ring after the slot taken last, which it never examines: a free slot or a piece far from the
// girl is taken at once, otherwise the lowest-aged piece seen. Every walk starts afresh, so each piece of a
// burst gets a slot of its own.
int findSlot()
{
    int candidate = -1;
    int32_t bound = 1000;
    for (int i = (gibIndex + 1) & (MAX_GIBS - 1); i != gibIndex; i = (i + 1) & (MAX_GIBS - 1)) {
        const AiAgent& g = gibs[i];
        if (g.health < bound) {
            candidate = i;
            bound = g.health;
            if (g.health == 0)
                return i;
        }
        if (girlAI) {
            float dx = g.x - girlAI->x, dy = g.y - girlAI->y;
            if (dx * dx + dy * dy > FAR_FROM_GIRL)
                return i;
        }
    }
    return candidate;
}

// Makes a piece in slot s: eight draws (age, direction, speed, lift, spin and the trail's three), the trail,
// then the test that drops a piece made inside a tile, then the burst of an even slot.
void spawn(int s, const AiAgent* source, int32_t kind, int32_t piece, float x, float y, float vx, float vy)
{
    AiAgent& g = gibs[s];
    g = AiAgent{};
    g.health = INTERNAL_rand() * 28 / 32767 + 100;
    g.type = AI_GIB;
    g.action = kind;
    g.frame = piece;
    g.facingRight = source->facingRight;
    g.x = g.prevX = x;
    g.y = g.prevY = y;
    float a = draw() * TWO_PI / 32767.0f;
    float speed = draw() / 32767.0f + 4.5f;
    g.vx = std::sin(a) * speed + vx;
    g.vy = std::cos(a) * speed;
    g.vy -= 2.0f * draw() / 32767.0f + 2.0f;
    g.vy += vy;
    g.jumpCut = (draw() * 0.05f / 32767.0f - 0.1f) * PI;
    gibBloodTrail(&g);
    aiCheckForAgentCollisionWithTiles(&g, nullptr, {g.x, g.y});
    if (insideTile(&g)) {
        g.health = 0;
        return;
    }
    if ((s & 1) == 0)
        addParticle(PARTICLE_BLOOD_GIBBURST, &g, 0.0f, 0.0f, g.vx, g.vy);
}

// A bounce's blood on a stained floor, with the ghost piece's knock.
void bounceKick(AiAgent* g)
{
    if (g->vy * g->vy <= 1.0f)
        return;
    aiKickUpBlood(g, g->vx, -3.0f);
    if (g->action == GIB_GHOST)
        sndStartSound(SND_GHOST_HEADBOUNCE, g);
}

void gibStep(AiAgent* g)
{
    g->health = Maxi(1, g->health - 1);
    if (spiked(g))
        return; // stuck for good
    const float vx0 = g->vx;
    const float vy1 = Minf(g->vy + girlAI->riseGravity * GLOBAL_SPEED, girlAI->maxFallSpeed);
    moveGib(g, {g->x, g->y}, {vx0, vy1}, {g->x, g->y}, {g->vx, g->vy});
    if (g->vx * g->vx + g->vy * g->vy > 0.01f * 0.01f) {
        const float k = PI * PI * 0.005f / 32767.0f;
        if (g->onFloor) {
            g->jumpCut = draw() * k * vx0;
            g->vy = -0.5f * vy1;
            bounceKick(g);
        }
        if (g->touchCeiling) {
            g->jumpCut = -draw() * k * vx0;
            g->vy = -0.5f * vy1;
            bounceKick(g);
        }
        if (g->touchLeft) {
            g->jumpCut = draw() * k * vy1;
            g->vx = -0.5f * vx0;
            bounceKick(g);
        }
        if (g->touchRight) {
            g->jumpCut = -draw() * k * vy1;
            g->vx = -0.5f * vx0;
            bounceKick(g);
        }
        bool level = g->onFloor || g->touchCeiling, wall = g->touchLeft || g->touchRight;
        // Sliding along a floor or a ceiling it loses a little speed; along a wall it slides down more slowly.
        if (level && !wall) {
            bounceKick(g);
            g->vx = 0.95f * vx0;
        } else if (wall && !level) {
            bounceKick(g);
            g->vy = 0.95f * vy1;
        }
    }
    g->angle += g->jumpCut * GLOBAL_SPEED;
    g->angle -= std::floor(g->angle / TWO_PI) * TWO_PI;
    if (!(g->angle >= 0.0f && g->angle < TWO_PI))
        g->angle = 0.0f;
    if (spiked(g)) {
        addParticle(PARTICLE_BLOOD_GIBBURST, g, 0.0f, 0.0f, -vx0, -vy1);
        if (g->action == GIB_GHOST)
            sndStartSound(SND_GHOST_HEADBOUNCE, g);
    }
}

} // namespace

void gibClear()
{
    for (AiAgent& g : gibs)
        g = AiAgent{};
    gibIndex = 0;
}

void gibBloodTrail(AiAgent* g)
{
    float p = draw() * 0.70710677f * 4.0f / 32767.0f;
    float q = draw() * 0.70710677f * 4.0f / 32767.0f;
    float c = draw() / 32767.0f + 3.0f;
    addParticle(PARTICLE_BLOOD_GIBSTREAM, g, g->vx, g->vy, c * q, -p * c);
}

void addGhostGib(AiAgent* ghost)
{
    int s = findSlot();
    if (s < 0)
        return;
    gibIndex = s;
    spawn(s, ghost, GIB_GHOST, 0, ghost->x, ghost->y - GHOST_PIECE_RISE, 0.0f, 0.0f);
}

void addStretchGib(AiAgent* a, float vx, float vy)
{
    sndStartSound(SND_GIBBING, a);
    for (int k = 0; k < 6; k++) {
        int s = findSlot();
        if (s < 0)
            return;
        gibIndex = s;
        float ox = a->facingRight ? -stretchGibXOffset[k] : stretchGibXOffset[k];
        spawn(s, a, GIB_STRETCH, k, a->x + ox, a->y + stretchGibYOffset[k], vx, vy);
    }
}

void gibExecute()
{
    if (!girlAI)
        return; // gibs fall with the girl's movement block
    for (AiAgent& g : gibs)
        if (g.health >= 1)
            gibStep(&g);
}

void moveGib(AiAgent* g, Vec2f p, Vec2f v, Vec2f restorePos, Vec2f restoreVel)
{
    g->aiState++;
    Vec2f s = {v.x * GLOBAL_SPEED, v.y * GLOBAL_SPEED};
    if ((g->floorLeft && !g->onFloor && !g->touchLeft) || (g->floorRight && !g->onFloor && !g->touchRight))
        s.x = 0.0f;
    aiCheckForAgentCollisionWithTiles(g, nullptr, p);
    if ((s.x < 0.0f && g->touchLeft && !g->touchRight) || (s.x > 0.0f && g->touchRight && !g->touchLeft))
        s.x = 0.0f;
    if ((s.y < 0.0f && g->touchCeiling && !g->onFloor) || (s.y > 0.0f && g->onFloor && !g->touchCeiling))
        s.y = 0.0f;
    g->x = p.x;
    g->y = p.y;
    g->vx = s.x;
    g->vy = s.y;
    if (s.x * s.x + s.y * s.y < 0.001f) {
        g->jumpCut = 0.0f;
    } else {
        // More sub-steps than a gib's speed ever needs.
        float longest = Maxf(std::fabs(s.x), std::fabs(s.y));
        int32_t n = longest < 1024.0f ? static_cast<int32_t>(longest) + 1 : 1024;
        Vec2f step = {s.x / static_cast<float>(n), s.y / static_cast<float>(n)};
        for (int32_t i = 0; i < n; i++) {
            p.x += step.x;
            p.y += step.y;
            aiCheckForAgentCollisionWithTiles(g, nullptr, p);
            // A wall ends the travel after this sub-step's floor and ceiling rule, without taking it.
            bool wall = (g->inLeft != 0) != (g->inRight != 0);
            if (wall && ((g->inLeft && g->vx < 0.0f) || (g->inRight && g->vx > 0.0f)))
                g->vx = 0.0f;
            if ((g->inCeiling != 0) != (g->inFloor != 0)) {
                if ((g->inCeiling && g->vy < 0.0f) || (g->inFloor && g->vy > 0.0f))
                    g->vy = 0.0f;
                break;
            }
            if (wall)
                break;
            g->x = p.x;
            g->y = p.y;
            if (g->vy > 0.0f && g->onFloor) {
                g->vy = 0.0f;
                break;
            }
        }
    }
    // The final test: a move that ends inside a tile is taken back to where the gib was before it.
    g->inLeft = g->inRight = g->inCeiling = g->inFloor = 0;
    aiCheckForAgentCollisionWithTiles(g, nullptr, {g->x, g->y});
    if (insideTile(g)) {
        g->x = restorePos.x;
        g->y = restorePos.y;
        g->vx = restoreVel.x;
        g->vy = restoreVel.y;
        restoreCollisionFlags(g);
    }
}
