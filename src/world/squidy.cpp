// The squidy. It decides inside its own step; a dash cannot be stopped by blows or kicks, and any blow that
// lands kills it.
#include "world/squidy.h"

#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/camera.h"
#include "render/tilemap.h"
#include "world/attack.h"
#include "world/enemy.h"
#include "world/girl.h"
#include "world/hazard.h"
#include "world/motion.h"
#include "world/placement.h"
#include "world/registry.h"

#include <cmath>
#include <utility>

namespace {

// Bodies of these kinds close a side in freeSides just as a wall does.
constexpr uint32_t BLOCKER_MASK = (1u << AI_SQUIDY) | (1u << AI_DOOR) | (1u << AI_VBLADEDOOR);
constexpr float SWIM_FACTOR[2] = {1.0f, 3.0f};  // within 864 units of the girl, farther away
// Multiplied by maxSpeed, so a dash goes at twice the swimming limit and takes its direction from
// the sign.
constexpr float DASH_FACTOR[2] = {-2.0f, 2.0f}; // facing left, facing right
constexpr float FAR_AWAY = 746496.0f;           // 864 squared
constexpr int32_t DASH_STEPS = 30;
constexpr int32_t HIT_DAMAGE = 55;
constexpr int32_t KILL_POINTS = 3;

bool dashing(const AiAgent* a) { return a->action == AN_ATTACK_UP; }
float clampSpeed(float v, float limit) { return v > limit ? limit : v < -limit ? -limit : v; }

// Both ranges include their ends and may be given in either order. verticalLine relies on this
// when the girl is above, where the second row is the smaller one.
bool emptyTiles(int32_t r0, int32_t r1, int32_t c0, int32_t c1)
{
    if (r0 > r1)
        std::swap(r0, r1);
    if (c0 > c1)
        std::swap(c0, c1);
    for (int32_t r = r0; r <= r1; r++)
        for (int32_t c = c0; c <= c1; c++)
            if (mapTileKind(c, r) != TILE_NONE)
                return false;
    return true;
}

// One spray: a stream and a burst from the hit point of a living squidy, or a death's burst at its position.
void spray(AiAgent* a, bool death)
{
    Vec2f v = enemySprayVelocity(a);
    if (death) {
        addParticle(PARTICLE_BLOOD_GENERALBURST, a, a->x, a->y, v.x, v.y);
        return;
    }
    addAgentBlood(PARTICLE_BLOOD_STREAM, a, a->hitX, a->hitY, v.x, v.y);
    addAgentBlood(PARTICLE_BLOOD_GENERALBURST, a, a->hitX, a->hitY, v.x, v.y);
}

void sprays(AiAgent* a, int n, bool death)
{
    for (int i = 0; i < n; i++)
        spray(a, death);
}

struct Sides {
    bool left, right, up, down; // free
};

// A side is free only if neither a body nor the tiles block it. aiCheckSafety reports below before
// above, while Sides holds up before down, so the last two are crossed over on purpose.
Sides freeSides(const AiAgent* a)
{
    EnemySides bodies = enemyBlockedSides(a, BLOCKER_MASK, 2);
    bool wallLeft, wallRight, below, above;
    aiCheckSafety(a, &wallLeft, &wallRight, &below, &above);
    return {!bodies.left && !wallLeft, !bodies.right && !wallRight, !bodies.up && !above, !bodies.down && !below};
}

// A blocked leg turns to the other axis: a command already on it is reversed against a blocked side or, when
// free, kept (and the leg logic ends); otherwise the counter runs toward the switch of legs.
void blockedHorizontal(AiAgent* a, const Sides& s, const WorldBox& me, const WorldBox& her)
{
    a->inputX = 0;
    // A command against a blocked side is turned round, and a missing one is chosen toward the
    // girl, with up as the default unless she is wholly below. A command that is still free
    // returns early and leaves the counter alone.
    if (a->inputY == 1 && !s.down)
        a->inputY = -1;
    else if (a->inputY == -1 && !s.up)
        a->inputY = 1;
    else if (a->inputY == 0)
        a->inputY = me.bottom < her.top ? 1 : -1;
    else
        return;
    // Negative counts mean the sideways leg. From -1 the count goes -2, -3, -4 and then 1, so the
    // fourth counted step hands over to the vertical leg.
    if (a->aiCounter <= -4)
        a->aiCounter = 1;
    else
        a->aiCounter--;
}

// The mirror of blockedHorizontal with positive counts: from 1 it goes 2, 3, 4 and then -1, back
// to the sideways leg.
void blockedVertical(AiAgent* a, const Sides& s, const WorldBox& me, const WorldBox& her)
{
    a->inputY = 0;
    if (a->inputX == 1 && !s.right)
        a->inputX = -1;
    else if (a->inputX == -1 && !s.left)
        a->inputX = 1;
    else if (a->inputX == 0)
        a->inputX = me.right < her.left ? 1 : -1;
    else
        return;
    if (a->aiCounter >= 4)
        a->aiCounter = -1;
    else
        a->aiCounter++;
}

// With both sides free and the girl within 512 sideways, a clear column to her turns it onto the vertical leg.
void verticalLine(AiAgent* a, const AiAgent* g, const Sides& s, const WorldBox& me, const WorldBox& her)
{
    if (!s.left || !s.right || !(std::fabs(a->x - g->x) < 512.0f))
        return;
    // Signed: negative when she is higher. Adding it to its own edge gives the far end of the
    // column to test.
    int32_t rise = static_cast<int32_t>(g->y - a->y);
    int32_t r0, r1;
    // The column starts one unit outside the body. With its top at 300 and the girl 200 higher, it
    // runs from 299 to 99 before the shift to tile rows.
    if (her.bottom < me.bottom) {
        r0 = (me.top - 1) >> TILE_SHIFT;
        r1 = (me.top - 1 + rise) >> TILE_SHIFT;
    } else if (her.top > me.top) {
        r0 = (me.bottom + 1) >> TILE_SHIFT;
        r1 = (me.bottom + 1 + rise) >> TILE_SHIFT;
    } else {
        // She reaches at least as far as its body both above and below, so there is no column to
        // look through.
        return;
    }
    if (!emptyTiles(r0, r1, me.left >> TILE_SHIFT, me.right >> TILE_SHIFT))
        return;
    // This step still moves sideways toward her; the positive counter makes the next call of legs
    // take the vertical branch.
    a->inputX = a->x <= g->x ? 1 : -1;
    a->inputY = 0;
    a->aiCounter = 1;
}

// The sign of aiCounter picks the axis, with 0 counting as vertical. The sideways leg runs until
// the two bodies overlap in x, the vertical one until her middle is level with its body, and then
// each hands over to the other.
void legs(AiAgent* a, const AiAgent* g, const Sides& s, const WorldBox& me, const WorldBox& her)
{
    if (a->aiCounter < 0) {
        bool free = true;
        if (me.right < her.left) {
            free = s.right;
            if (free) {
                a->inputX = 1;
                a->inputY = 0;
            }
        } else if (her.right < me.left) {
            free = s.left;
            if (free) {
                a->inputX = -1;
                a->inputY = 0;
            }
        } else {
            // The bodies already overlap sideways, so this leg is done. free stays true, and
            // verticalLine may still replace the zero command.
            a->inputX = a->inputY = 0;
            a->aiCounter = 1;
        }
        if (free)
            verticalLine(a, g, s, me, her);
        else
            blockedHorizontal(a, s, me, her);
        return;
    }
    // The middle of her box is compared with its whole height. A box from 100 to 200 gives 150,
    // which is level for a body from 140 to 180, so the counter goes back to -1.
    int32_t gc = static_cast<int32_t>(static_cast<float>(her.top + her.bottom) * 0.5f);
    bool free = true;
    if (gc < me.top) {
        free = s.up;
        if (free) {
            a->inputX = 0;
            a->inputY = -1;
        }
    } else if (me.bottom < gc) {
        free = s.down;
        if (free) {
            a->inputX = 0;
            a->inputY = 1;
        }
    } else {
        a->inputX = a->inputY = 0;
        a->aiCounter = -1;
    }
    if (!free)
        blockedVertical(a, s, me, her);
}

// Level with her along a clear line, it winds up for a dash; too close, it backs off first.
void dashDecision(AiAgent* a, const AiAgent* g, const Sides& s, const WorldBox& me, const WorldBox& her)
{
    int32_t gc = static_cast<int32_t>(static_cast<float>(her.top + her.bottom) * 0.5f);
    // Level means her middle lies between its top and bottom, ends included.
    if (!(me.top <= gc && gc <= me.bottom) || a->inputAttack)
        return;
    int32_t r0 = me.top >> TILE_SHIFT, r1 = me.bottom >> TILE_SHIFT;
    // The dash needs a gap under 512. With its right edge at 1000 and her left edge at 1300, the
    // gap of 300 starts a wind-up to the right.
    if (a->x <= g->x && s.right && me.right > her.left - 512) {
        // The rows its body covers must be free of tiles all the way to her near edge, or the
        // commands from legs stand.
        if (!emptyTiles(r0, r1, (me.right + 1) >> TILE_SHIFT, her.left >> TILE_SHIFT))
            return;
        a->inputAttack = 1;
        a->inputY = 0;
        // At a gap under 256 it withdraws the attack and swims away to gain room, but only if the
        // side behind it is free. Cornered, it dashes from close up.
        if (s.left && me.right > her.left - 256) {
            a->inputAttack = 0;
            a->inputX = -1;
        } else {
            a->inputX = 1;
        }
    } else if (a->x >= g->x && s.left && her.right + 512 > me.left) {
        if (!emptyTiles(r0, r1, her.right >> TILE_SHIFT, (me.left - 1) >> TILE_SHIFT))
            return;
        a->inputAttack = 1;
        a->inputY = 0;
        // The same rule mirrored: too close on her right side, it backs off to the right when it
        // can.
        if (s.right && me.left < her.right + 256) {
            a->inputAttack = 0;
            a->inputX = 1;
        } else {
            a->inputX = -1;
        }
    }
}

// ---- the step ----

void swim(AiAgent* a, const AiAgent* g, Vec2f* vel)
{
    // The decision only sets inputAttack; the wind-up pose starts here and the swimming below is
    // skipped.
    if (a->inputAttack) {
        aiAnimateTo(a, AN_PUNCH_1);
        return;
    }
    aiAnimateLoop(a);
    float dx = a->x - g->x, dy = a->y - g->y;
    float f = SWIM_FACTOR[dx * dx + dy * dy > FAR_AWAY ? 1 : 0];
    // The limit comes before decel, so the speed handed on is at most maxSpeed times decel on each
    // axis.
    vel->x = clampSpeed(a->vx + static_cast<float>(a->moveX) * f * a->accel, a->maxSpeed) * a->decel;
    vel->y = clampSpeed(a->vy + static_cast<float>(a->moveY) * f * a->accel, a->maxSpeed) * a->decel;
    // Another squidy in the way stops it on that side.
    WorldBox me;
    if (!agentBodyBox(a, &me))
        return;
    // Only the grid cells around it are searched, and cellMayHold skips those that cannot hold a
    // squidy.
    CellBlock b = cellBlock3x3(a->x, a->y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (const AiAgent* o = cellMayHold(row, col, kindBit(AI_SQUIDY)) ? cells[row][col] : nullptr; o;
                 o = o->cellNext) {
                WorldBox ob;
                if (o == a || o->type != AI_SQUIDY || !agentBodyBox(o, &ob) || !boxesOverlap(me, ob))
                    continue;
                // Only the leading edge counts. With its body from 20 to 100 and another from 90
                // to 140, moving right is stopped, but moving left stays possible, so two
                // overlapping squidies can part.
                if (vel->x > 0.0f && me.right >= ob.left && me.right <= ob.right)
                    vel->x = 0.0f;
                if (vel->x < 0.0f && me.left >= ob.left && me.left <= ob.right)
                    vel->x = 0.0f;
                if (vel->y > 0.0f && me.bottom >= ob.top && me.bottom <= ob.bottom)
                    vel->y = 0.0f;
                if (vel->y < 0.0f && me.top >= ob.top && me.top <= ob.bottom)
                    vel->y = 0.0f;
            }
}

void actionStep(AiAgent* a, const AiAgent* g, Vec2f* vel)
{
    switch (a->action) {
    case AN_RUN: swim(a, g, vel); break;
    case AN_PUNCH_1:
        // Tested on a single tick of the first frame, so the sound is not started on every step of
        // the wind-up.
        if (a->frame == 0 && a->frameTick == 1)
            sndStartSound(SND_SQUIDDASH, a);
        aiAnimateTo(a, AN_ATTACK_UP);
        // Set again on each wind-up step, so the dash starts from the full 30. squidyExecute
        // counts it down before the action runs, which gives 29 steps at dash speed and ends the
        // dash on the 30th.
        a->aiState = DASH_STEPS;
        *vel = {0.0f, 0.0f};
        // Without this it would wind up again as soon as it returned to swimming.
        a->inputAttack = 0;
        // A new attack number makes the marks left by earlier dashes stale, so this dash can
        // strike her afresh.
        if (attackMarkable(a))
            AttackNum[a->id]++;
        break;
    case AN_ATTACK_UP:
        aiAnimateAndHoldEnd(a);
        // A touch on the side it faces ends the dash early. What remains of aiState still runs
        // down, and squidyDetermine makes no new decision until it has.
        if ((a->facingRight ? a->touchRight : a->touchLeft) || a->aiState == 0) {
            aiSetAnAction(a, AN_PUNCH_RECOVER_1);
        } else {
            vel->x = a->maxSpeed * DASH_FACTOR[a->facingRight ? 1 : 0];
            aiCheckForAttackSuccess(a);
        }
        break;
    case AN_PUNCH_RECOVER_1:
        *vel = {0.0f, 0.0f};
        aiAnimateTo(a, AN_RUN);
        break;
    case AN_HURT:
    case AN_HURT_AIR:
        vel->x *= a->damping;
        vel->y *= a->damping;
        // The sign of hurtTimer tells the two causes apart: a blow sets 20 and counts down, a kick
        // sets -60 and counts up.
        if (a->hurtTimer >= 1) {
            aiAnimateAndHoldEnd(a);
            a->hurtTimer--;
        } else if (a->hurtTimer == 0) {
            aiAnimateTo(a, AN_RUN);
        } else {
            // Kicked, it drifts under double damping until the count returns to 0.
            aiAnimateAndHoldEnd(a);
            a->hurtTimer++;
            // With a damping of 0.9, say, a kick's speed of 45 falls to 36.45 in one step instead
            // of 40.5.
            vel->x *= a->damping;
            vel->y *= a->damping;
            if (a->hurtTimer == 0)
                aiSetAnAction(a, AN_RUN);
        }
        break;
    default: break;
    }
}

void takeKick(AiAgent* a, const AiAgent* g, Vec2f* vel)
{
    if (!dashing(a)) {
        aiSetAnAction(a, AN_HURT);
        a->hurtTimer = -60;
        *vel = g->action == AN_UP_KICK ? Vec2f{0.0f, -45.0f} : Vec2f{45.0f * facingSign(g), -5.0f};
    }
    // Cleared even when a dash ignored the kick, so that it does not take effect once the dash is
    // over.
    a->kickPush = 0;
}

void takeHit(AiAgent* a, AiAgent* g, Vec2f* vel)
{
    // A drop of 22 frames or more kills outright, whatever health is left.
    bool longDrop = g->action == AN_DROP_ATTACK && g->dropFrames >= 22;
    aiSetAnAction(a, AN_HURT);
    a->aiState = -60;
    a->health = longDrop ? -10 : a->health - HIT_DAMAGE;
    // While this is not 0 squidyDetermine makes no decisions; the negative aiState above would not
    // hold it back.
    a->hurtTimer = 20;
    // Knocked away from her, 8 units a step; from her own position there is no away.
    Vec2f u = enemyUnit(a->x - g->x, a->y - g->y);
    *vel = {u.x * 8.0f, u.y * 0.1f};
    a->hitState = 0;
    a->comboPulse = 1.0f;
    a->comboCount = g->comboCount;
    a->scorePoints += KILL_POINTS * scoreStep();
    a->scoreTimer = COMBO_TIMER;
    int n = 3;
    if (a->health < 0) {
        sndStartSound(SND_HIT_COMBO_UP, g);
        // The third argument is 1 when the kill came from a long drop or from at least 5 counts of
        // timeInDash.
        ScoreAdd(a, 1, longDrop || timeInDash >= 5 ? 1 : 0, 1, 1);
        n = 5;
    }
    // Called after the health has changed, because that decides between a wound's spray at the hit
    // point and a death's burst at its position.
    sprays(a, n, a->health <= 0);
}

bool overlapsGrown(const AiAgent* a, const AiAgent* g, int32_t grow)
{
    WorldBox me, her;
    if (!agentBodyBox(a, &me) || !agentBodyBox(g, &her))
        return false;
    // Her box grows on all four sides, so bodies that only lie next to each other still count as
    // touching. If either has no body box the answer is no.
    her = {her.left - grow, her.right + grow, her.top - grow, her.bottom + grow};
    return boxesOverlap(me, her);
}

} // namespace

void increaseFilpCounter(int32_t* counter, int32_t step)
{
    *counter += step;
    // Counting up by 1 goes 4, 5 and turns to -1; counting down by 1 goes -4, -5 and turns to 1. A
    // step of 0 changes nothing.
    if (step >= 1 && *counter > 4)
        *counter = -step;
    else if (step < 0 && *counter <= -5)
        *counter = -step;
}

void squidyDetermine(AiAgent* a)
{
    const AiAgent* g = girlAI;
    if (!a->active || !g)
        return;
    if (a->param == 1) {
        aiStandStillInput(a, 512);
        return;
    }
    // While a dash count, a hurt or a chosen attack is running, the inputs keep their last values.
    // This also keeps the facing steady through wind-up and dash.
    if (a->aiState > 0 || a->hurtTimer != 0 || a->inputAttack)
        return;
    WorldBox me, her;
    if (!agentBodyBox(a, &me) || !agentBodyBox(g, &her))
        return;
    Sides s = freeSides(a);
    // The legs come first because dashDecision may overwrite the direction they chose.
    legs(a, g, s, me, her);
    dashDecision(a, g, s, me, her);
}

void squidyExecute(AiAgent* a)
{
    // 1-2.
    squidyDetermine(a);
    if (!enemyRuns(a, -1))
        return;
    AiAgent* g = girlAI;
    // 3.
    Vec2f pos, vel;
    enemyStepStart(a, &pos, &vel);
    // Without a sideways command it keeps its last facing, which matters on the vertical leg.
    if (a->inputX != 0)
        a->facingRight = a->inputX > 0 ? 1 : 0;
    if (a->aiState > 0)
        a->aiState--;
    // 4-6. Blows and kicks do nothing to a dash; one that lands during it is not kept for later.
    actionStep(a, g, &vel);
    // The kick is taken before the blow, so when both land in one step the blow's velocity and
    // hurt time win.
    if (a->kickPush != 0)
        takeKick(a, g, &vel);
    if (a->hitFrom != 0 && !dashing(a))
        takeHit(a, g, &vel);
    a->hitFrom = 0;
    // 7. Bumped away by a girl in the air.
    if (a->action != AN_PUNCH_1 && !dashing(a) && !g->onFloor) {
        // She must be within 100 units (10000 is that squared) and the bodies must touch with 1
        // unit to spare.
        float dx = g->x - a->x, dy = g->y - a->y;
        if (dx * dx + dy * dy <= 10000.0f && overlapsGrown(a, g, 1)) {
            Vec2f u = enemyUnit(dx, dy);
            // The unit vector points at her, so subtracting it pushes away. With her straight
            // above, the vector is (0, -1) and 6 is added downward.
            vel.x -= 6.0f * u.x;
            vel.y -= 6.0f * u.y;
        }
    }
    // 8-9. Spikes and saws kill it, and their blood is a death's: five bursts at its position.
    if (a->spikeLeft || a->spikeRight || a->spikeAbove || a->spikeBelow) {
        sprays(a, 5, true);
        enemyKillScore(a, KILL_POINTS, 1, false);
        // Below 1, so the end of this step takes it out of its kind list.
        a->health = -10;
    }
    if (a->action != AN_DIE) {
        aiTouchedSaw(a, &pos, &vel);
        if (a->action == AN_DIE) {
            sprays(a, 5, true);
            // AN_DIE serves only as the sign that the saw caught it; the pose that gets placed is
            // the hurt one.
            a->action = AN_HURT;
            enemyKillScore(a, KILL_POINTS, 1, false);
        }
    }
    if (a->action == AN_HURT_AIR)
        a->action = AN_HURT;
    // 10.
    Vec2f backPos = {old.x, old.y}, backVel = {old.vx, old.vy};
    aiMoveAndAnimateSprite(a, old.action, old.frame, old.facingRight, old.frameTick, &backPos, &backVel, pos, vel,
                           old.frameTimer);
    cellInsert(a);
    // 11.
    if (a->health < 1) {
        // A value such as -10 is brought to 0 before it leaves the kind list, and the score timer
        // below is then skipped.
        a->health = 0;
        aiTypeRemove(a);
    }
    // Applied after the move, so whatever the step did, y does not end up smaller than 32.
    if (a->y < 32.0f)
        a->y = 32.0f;
    if (a->health > 0 && a->scoreTimer > 0 && --a->scoreTimer == 0) {
        // Closes off the points gathered by blows it survived. The timer runs on every step, with
        // no need to touch a floor.
        ScoreAdd(a, 0, 0, 0, 1);
        a->scorePoints = 0;
    }
}
