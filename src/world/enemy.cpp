// What the enemies share.
#include "world/enemy.h"

#include "audio/sound.h"
#include "effects/score.h"
#include "render/tilemap.h"
#include "shell/random.h"
#include "world/attack.h"
#include "world/girl.h"
#include "world/hazard.h"
#include "world/registry.h"

#include <cmath>

namespace {

bool within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

} // namespace

bool enemyRuns(AiAgent* a, int32_t wakeSound)
{
    // Read before the activation check, which may set the flag, so the wake sound plays only in
    // the step where the enemy goes from asleep to active.
    int32_t wasActive = a->active;
    if (aiCheckIfOtherACTIVE(a) == 0 && !a->active)
        return false;
    if (!wasActive && a->active && wakeSound >= 0)
        sndStartSound(wakeSound, a);
    if (a->health < 1) {
        a->health = 0;
        aiTypeRemove(a);
        return false;
    }
    // The girl is tested last, so a dead enemy still leaves its lists when there is no girl.
    return girlAI != nullptr;
}

void enemyStepStart(AiAgent* a, Vec2f* pos, Vec2f* vel)
{
    old = agentUndoOf(a);
    *pos = {a->x, a->y};
    *vel = {a->vx, a->vy};
    saveCollisionFlags(a);
    a->prevMoveX = a->moveX;
    a->prevMoveY = a->moveY;
    a->prevAttackHeld = a->attackHeld;
    a->prevJumpFrames = a->jumpFrames;
    a->moveX = a->inputX;
    a->moveY = a->inputY;
    // A held command leaves attackHeld and jumpFrames alone; its release clears them, after their
    // old values went to the prev fields above.
    if (!a->inputAttack)
        a->attackHeld = 0;
    if (!a->inputJump)
        a->jumpFrames = 0;
}

Vec2f enemySprayVelocity(const AiAgent* a)
{
    // The draws are separate statements because C++ leaves the order of calls within one
    // expression open. With all three at 32767, s is 4 and the result about 11.3 sideways and
    // -11.3 in y.
    float r1 = static_cast<float>(INTERNAL_rand());
    float r2 = static_cast<float>(INTERNAL_rand());
    float r3 = static_cast<float>(INTERNAL_rand());
    float s = r1 / 32767.0f + 3.0f;
    float vx = r2 * (s * 0.707107f * 4.0f) / 32767.0f;
    if (a->hitFrom <= 0)
        vx = -vx;
    return {vx, r3 * (s * -0.707107f * 4.0f) / 32767.0f};
}

void enemyKillScore(AiAgent* a, int32_t points, int envKill, bool girlTimer)
{
    a->scorePoints += points * scoreStep();
    if (girlAI) {
        if (girlTimer)
            girlAI->scoreTimer = COMBO_TIMER;
        a->comboCount = girlAI->comboCount;
    }
    ScoreAdd(a, 1, envKill, 1, 1);
}

EnemySides enemyBlockedSides(const AiAgent* a, uint32_t mask, int32_t grow)
{
    EnemySides s = {false, false, false, false};
    WorldBox me;
    if (!agentBodyBox(a, &me))
        return s;
    // The quick overlap rejection below holds only for boxes whose edges are in order; a reversed
    // box goes through the full tests.
    const bool inOrder = me.left <= me.right && me.top <= me.bottom;
    CellBlock b = cellBlock3x3(a->x, a->y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++) {
            if (!cellMayHold(row, col, mask))
                continue;
            cellVisit(
                row, col, mask, [&](const AiAgent* v, int32_t) __attribute__((always_inline)) {
                    WorldBox o;
                    if (v == a || !agentBodyBox(v, &o))
                        return;
                    o = {o.left - grow, o.right + grow, o.top - grow, o.bottom + grow};
                    // Every side needs the boxes to overlap, when both have their edges in order.
                    if (inOrder && o.left <= o.right && o.top <= o.bottom && !boxesOverlap(me, o))
                        return;
                    // The last test catches a body that spans the neighbour, with both its own
                    // edges outside.
                    bool rows = within(me.top, o.top, o.bottom) || within(me.bottom, o.top, o.bottom) ||
                        (me.top <= o.top && me.bottom >= o.bottom);
                    bool columns = within(me.left, o.left, o.right) || within(me.right, o.left, o.right) ||
                        (me.left <= o.left && me.right >= o.right);
                    if (rows) {
                        // The body's edge must lie inside the neighbour: a body from 0 to 10
                        // against one from 8 to 20 is blocked on the right only. A body that
                        // covers the neighbour's whole width sets neither side.
                        s.right |= me.right >= o.left && me.right < o.right;
                        s.left |= me.left > o.left && me.left <= o.right;
                    }
                    if (columns) {
                        s.up |= me.top > o.top && me.top <= o.bottom;
                        s.down |= me.bottom >= o.top && me.bottom < o.bottom;
                    }
                });
        }
    return s;
}

bool enemySupport(int32_t column, int32_t row)
{
    int32_t kind = mapTileKind(column, row);
    return kind == TILE_SOLID || kind == TILE_ICE;
}

Vec2f enemyUnit(float dx, float dy)
{
    float d = std::sqrt(dx * dx + dy * dy);
    // Negated so that NaN fails it too; a length that overflowed is caught by isfinite.
    if (!(d > 0.0f) || !std::isfinite(d))
        return {0.0f, 0.0f};
    return {dx / d, dy / d};
}
