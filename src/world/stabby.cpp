// The stabby. Its decision step writes only its commands; its step plays the action states, takes kicks and
// blows (a blow that is not blocked kills it), meets saws, spikes and spears, and moves like the walking enemies.
#include "world/stabby.h"

#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/particle.h"
#include "render/camera.h"
#include "render/tilemap.h"
#include "world/attack.h"
#include "world/enemy.h"
#include "world/girl.h"
#include "world/hazard.h"
#include "world/motion.h"
#include "world/placement.h"
#include "world/registry.h"
#include "world/walkmove.h"

#include <cmath>

namespace {

constexpr int32_t KILL_POINTS = 3;
constexpr int32_t KILL_SPRAYS = 5;
constexpr int BADGE_BOUNCE = 17;
constexpr int BADGE_BOUNCE_KILL = 18;
constexpr float SPEAR_SINK = 60.0f;

// Both tests are ranges, so they rely on the numbering of the action enum: an action inserted
// between the first and the third punch of either row would be blocked like a punch.
bool punching(int32_t action)
{
    return (action >= AN_PUNCH_1 && action <= AN_PUNCH_3) || (action >= AN_LOW_PUNCH_1 && action <= AN_LOW_PUNCH_3);
}

// The distance stays squared, which spares the root; callers compare it with squared limits, 16384
// for 128 units and 4096 for 64.
float distance2(const AiAgent* a, const AiAgent* g)
{
    float dx = a->x - g->x, dy = a->y - g->y;
    return dx * dx + dy * dy;
}

void spray(AiAgent* a)
{
    Vec2f v = enemySprayVelocity(a);
    addParticle(PARTICLE_BLOOD_GENERALBURST, a, a->x, a->y, v.x, v.y);
}

void sprays(AiAgent* a)
{
    for (int i = 0; i < KILL_SPRAYS; i++)
        spray(a);
}

// Killed by a hazard: the blood, the environmental kill and out of its lists.
void hazardKill(AiAgent* a)
{
    sprays(a);
    // The kill counts as environmental without a question here, while takeHit asks environmental()
    // for the same argument.
    enemyKillScore(a, KILL_POINTS, 1, true);
    aiTypeRemove(a);
    a->health = 0;
}

// The girl's drop attack, a dash, or a juggle from its flight make a kill environmental.
int environmental(const AiAgent* a, const AiAgent* g)
{
    // A drop shorter than 22 frames earns nothing by itself, but the dash and the juggle are still
    // asked after it.
    bool longDrop = g->action == AN_DROP_ATTACK && g->dropFrames >= 22;
    return longDrop || timeInDash > 4 || (a->action == AN_HURT_AIR && !g->onFloor) ? 1 : 0;
}

// ---- the decision step ----

void chooseDirection(AiAgent* a, const AiAgent* g, const EnemySides& bodies, bool wallLeft, bool wallRight)
{
    WorldBox me, her;
    // Without both boxes the walking commands stay as they were; the jump command was already set
    // by stabbyDetermine.
    if (!agentBodyBox(a, &me) || !agentBodyBox(g, &her))
        return;
    a->inputY = 0;
    // A band of 16 units on both sides keeps it from jittering under her. With its right edge at
    // 100 it walks right when her left edge is at 120 (100 < 104), but stands when that edge is at
    // 110 (100 < 94 fails).
    if (me.right < her.left - 16) {
        a->inputX = 1;
        if (bodies.right || wallRight)
            a->inputJump = 1;
    } else if (me.left > her.right + 16) {
        a->inputX = -1;
        if (bodies.left || wallLeft)
            a->inputJump = 1;
    } else {
        a->inputX = 0;
        // y grows downward. With her top at 200, a bottom edge at 190 is level enough to stay (190
        // >= 184), while one at 180 leaves it above her and asks for a jump.
        if (!(me.bottom >= her.top - 16 && me.top <= her.bottom))
            a->inputJump = 1; // she is above or below it
    }
    // Below her, it jumps off a ledge toward her rather than falling.
    if (!(a->y - 16.0f > g->y))
        return;
    // The row is the one just under its feet, and c0 and c1 are the columns of its left and right
    // edges.
    int32_t c0 = me.left >> TILE_SHIFT, c1 = me.right >> TILE_SHIFT, r = (me.bottom + 1) >> TILE_SHIFT;
    float half = a->maxSpeed / 2.0f;
    // Slow movement looks at the column under the leading edge, and then only while the command
    // points the same way. Above half the top speed it looks one and two columns ahead whatever
    // the command, because at that pace it would be over the edge before the slow test noticed.
    // With a top speed of 8, a speed of 5 to the right jumps if either c1 + 1 or c1 + 2 has no
    // support.
    if ((a->vx < 0.0f && !enemySupport(c0, r) && a->inputX < 0) ||
        (a->vx < -half && (!enemySupport(c0 - 1, r) || !enemySupport(c0 - 2, r))) ||
        (a->vx > 0.0f && !enemySupport(c1, r) && a->inputX > 0) ||
        (a->vx > half && (!enemySupport(c1 + 1, r) || !enemySupport(c1 + 2, r))))
        a->inputJump = 1;
}

// ---- the step ----

// A blow reached it; true when it died.
bool takeHit(AiAgent* a, AiAgent* g)
{
    // A guarded blow is simply spent: stabbyExecute clears hitFrom and ends the step whatever is
    // returned here.
    if (a->action == AN_GUARD)
        return false;
    if (a->action == AN_DROP_ATTACK && g->onFloor) {
        // Only her up attack answers a drop attack from the floor: it bounces the stabby back up.
        if (g->action == AN_ATTACK_UP) {
            // The bounce is written to the agent and not to the step's working velocity, which is
            // dropped when stabbyExecute returns after the blow. A fall at 20 becomes a rise at
            // 30.
            a->vy *= -1.5f;
            a->vx = 2.5f * facingSign(g);
            aiSetAnAction(a, AN_HURT_AIR);
            BBAdd(BADGE_BOUNCE);
            a->chainCount = 1;
        }
        return false;
    }
    sprays(a);
    // environmental() reads the action at the time of the blow, so a stabby struck in flight
    // counts as a juggle if the girl is off the floor too.
    enemyKillScore(a, KILL_POINTS, environmental(a, g), true);
    // The mark set by the bounce lasts while it flies in AN_HURT_AIR; a kick or the first step in
    // another action clears it, so this badge needs the kill to follow the bounce directly.
    if (a->chainCount == 1)
        BBAdd(BADGE_BOUNCE_KILL);
    sndStartSound(SND_HIT_COMBO_UP, g);
    sndStartSound(SND_BOMBER_DEATH, g);
    a->health = 0;
    aiTypeRemove(a);
    return true;
}

void takeKick(AiAgent* a, const AiAgent* g, Vec2f* vel)
{
    sndStartSound(SND_BOMBER_KICKED, a);
    // Unlike the bounce in takeHit, a kick goes into the working velocity, since the step carries
    // on to the move. Clearing kickPush makes it act once.
    aiSetAnAction(a, AN_HURT_AIR);
    *vel = g->action == AN_UP_KICK ? Vec2f{0.0f, -30.0f} : Vec2f{20.0f * facingSign(g), -20.0f};
    a->kickPush = 0;
    a->chainCount = 0;
}

// A spear met during the move: it hangs 60 units lower and bleeds out; the spear banked its score.
bool spearDuringMove(AiAgent* a, const MoveLists& lists)
{
    aiCheckForSpearHit(a, lists.spears);
    if (a->health >= 1)
        return false;
    // It sinks before the sprays because their particles start at its current place.
    a->y += SPEAR_SINK;
    sprays(a);
    aiTypeRemove(a);
    a->health = 0;
    return true;
}

constexpr MoveRules STABBY_MOVE = {true, false, false, spearDuringMove, SUB_STEP_TEST_BEFORE_LANDING, true};

void airTail(AiAgent* a, Vec2f* vel)
{
    aiAirSteer(a, vel);
    stabbyLand(a, vel);
}

void actionStep(AiAgent* a, const AiAgent* g, Vec2f* vel)
{
    switch (a->action) {
    case AN_IDLE:
        aiAnimateLoop(a);
        aiMvSkidToStop(a, vel);
        if (a->moveX == 0) {
            // The thrust is tried only while it stands. The block is tried after it, so a punch
            // thrown in the same step turns the thrust into a guard.
            simpleAttackCheckStabby(a);
        } else {
            aiMvWalk(a, vel);
            aiSetAnAction(a, AN_RUN);
        }
        stabbyBlocks(a, vel);
        aiNoFloorFall(a);
        stabbyFloorJump(a, vel);
        break;
    case AN_RUN:
        aiAnimateLoop(a);
        if (a->moveX == 0)
            aiSetAnAction(a, AN_IDLE);
        else
            aiMvWalk(a, vel);
        stabbyBlocks(a, vel);
        stabbyFloorJump(a, vel);
        // A jump just begun leaves here, so that the ledge test below does not treat it as a fall.
        if (a->action == AN_JUMP_RISE || a->action == AN_JUMP_APEX)
            break;
        aiNoFloorFall(a);
        // Walking off a ledge it jumps: up when she is not lower, a hop down when she is.
        if (a->action == AN_FALL) {
            // The upward jump gets its lift from the AN_JUMP_RISE case on the following step,
            // whereas the hop down takes its speed at once.
            if (g->y <= a->y + 16.0f) {
                a->action = AN_JUMP_RISE;
                sndStartSound(SND_STABBY_JUMP_UP, a);
            } else {
                a->action = AN_JUMP_APEX;
                vel->y = -a->jumpSpeed;
                sndStartSound(SND_STABBY_JUMP_DOWN, a);
            }
        }
        break;
    case AN_JUMP_RISE:
        // The lift is subtracted again on each step that still shows frame 0, so the height of the
        // jump depends on how long that frame lasts as well as on jumpSpeed.
        aiAnimateTo(a, AN_JUMP_LOOP);
        if (a->action == AN_JUMP_RISE && a->frame == 0)
            vel->y -= a->jumpSpeed;
        stabbyBlocks(a, vel);
        break;
    case AN_JUMP_LOOP:
        // The loop ends once the rise has slowed to less than 1 unit a step, just before the top.
        if (a->vy > -1.0f)
            aiAnimateTo(a, AN_JUMP_APEX);
        else
            aiAnimateLoop(a);
        airTail(a, vel);
        break;
    case AN_JUMP_APEX:
        aiAnimateTo(a, AN_FALL);
        airTail(a, vel);
        break;
    case AN_FALL:
        aiAnimateLoop(a);
        aiCheckForSpearHit(a);
        airTail(a, vel);
        break;
    case AN_LAND: aiAnimateTo(a, AN_IDLE); break;
    case AN_ATTACK_UP:
        aiAnimateTo(a, AN_IDLE);
        aiCheckForAttackSuccess(a);
        stabbyBlocks(a, vel);
        break;
    case AN_DROP_ATTACK:
        vel->x = 0.0f;
        if (a->onFloor) {
            aiAnimateTo(a, AN_AIR_RECOVER_1);
            if (a->action == AN_AIR_RECOVER_1)
                sndStartSound(SND_STABBY_DA_RECOVER, a);
        } else {
            aiAnimateLoop(a);
        }
        // With a blow already pending its own attack is held back, because takeHit settles that
        // blow later in the same step and may bounce it away.
        if (a->hitFrom == 0)
            aiCheckForAttackSuccess(a);
        break;
    case AN_HURT:
        aiMvSkidToStop(a, vel);
        if (aiAnimateAndHoldEnd(a))
            aiSetAnAction(a, AN_IDLE);
        break;
    case AN_GUARD:
        aiAnimateTo(a, AN_IDLE);
        aiMvSkidToStop(a, vel);
        stabbyBlocks(a, vel); // she keeps punching: the block starts again
        break;
    case AN_AIR_ATTACK_1:
        vel->x = 0.0f;
        aiAnimateTo(a, AN_DROP_ATTACK);
        aiLand(a, vel);
        break;
    case AN_AIR_RECOVER_1:
        *vel = {0.0f, 0.0f};
        aiAnimateTo(a, AN_IDLE);
        break;
    default: break;
    }
}

// Actions in which it keeps its facing.
bool holdsFacing(int32_t action)
{
    // The last comparison takes in every action numbered after AN_AIR_RECOVER_1, so a new action
    // added there keeps its facing too.
    return action == AN_ATTACK_UP || action == AN_DROP_ATTACK || action == AN_HURT || action == AN_HURT_AIR ||
        action == AN_AIR_ATTACK_1 || action == AN_AIR_RECOVER_1 || action > AN_AIR_RECOVER_1;
}

} // namespace

void stabbyBlocks(AiAgent* a, Vec2f* vel)
{
    const AiAgent* g = girlAI;
    // Exactly 128 units away still blocks, as the test is for more than 16384.
    if (!g || !punching(g->action) || distance2(a, g) > 16384.0f)
        return;
    // Both must look at each other; with equal x neither half holds and there is no block.
    bool facing =
        (g->facingRight && g->x < a->x && !a->facingRight) || (!g->facingRight && g->x > a->x && a->facingRight);
    if (!facing)
        return;
    aiSetAnAction(a, AN_GUARD);
    if (vel->y < 0.0f)
        vel->y = 0.0f;
}

void simpleAttackCheckStabby(AiAgent* a)
{
    if (!girlAI || !attackMarkable(a) || !(distance2(a, girlAI) < 4096.0f))
        return;
    // A new serial marks this as a fresh swing, apart from whom the previous one struck.
    AttackNum[a->id]++;
    aiSetAnAction(a, AN_ATTACK_UP);
    sndStartSound(SND_STABBY_SIDE_ATTACK, a);
}

void stabbyFloorJump(AiAgent* a, Vec2f* vel)
{
    const AiAgent* g = girlAI;
    WorldBox me, her;
    if (!a->onFloor || !a->inputJump || !g || !agentBodyBox(a, &me) || !agentBodyBox(g, &her))
        return;
    // The gap between the two bodies over its own columns must be empty.
    bool lower = her.top > me.bottom;
    // The rows run downward from the upper body's bottom edge to the lower body's top edge. If she
    // is level with it, the first row usually lies past the last, the loop tests nothing and the
    // jump is free. A floor between the two stops the jump.
    int32_t r0 = (lower ? me.bottom : her.bottom) >> TILE_SHIFT, r1 = (lower ? her.top : me.top) >> TILE_SHIFT;
    for (int32_t r = r0; r <= r1; r++)
        for (int32_t c = me.left >> TILE_SHIFT; c <= me.right >> TILE_SHIFT; c++)
            if (mapTileKind(c, r) != TILE_NONE)
                return;
    // Up to 16 units lower still counts as level and gets the full jump.
    if (g->y > a->y + 16.0f) {
        aiSetAnAction(a, AN_JUMP_APEX);
        vel->y = -a->jumpSpeed;
        sndStartSound(SND_STABBY_JUMP_DOWN, a);
    } else {
        aiSetAnAction(a, AN_JUMP_RISE);
        sndStartSound(SND_STABBY_JUMP_UP, a);
    }
}

void dropAttackCheckStabby(AiAgent* a)
{
    const AiAgent* g = girlAI;
    WorldBox me, her;
    if (!g || !attackMarkable(a) || !agentBodyBox(a, &me) || !agentBodyBox(g, &her))
        return;
    float dx = a->x - g->x;
    // She must be less than 20 units aside and more than 96 below. At (110, 100) over a girl at
    // (100, 200) it attacks: 10 squared is 100, and 100 < 104.
    if (!(dx * dx < 400.0f && a->y < g->y - 96.0f))
        return;
    for (int32_t c = me.left >> TILE_SHIFT; c <= me.right >> TILE_SHIFT; c++)
        if (mapTileKind(c, me.bottom >> TILE_SHIFT) != TILE_NONE)
            return;
    // A horizontal blade door between them turns the spear aside.
    int row = me.bottom >> CELL_SHIFT;
    // The search covers its own cells and one more all round, cut off at the grid's edges: in row
    // 0 it looks at rows 0 and 1.
    CellBlock b = {Maxi(row - 1, 0), Mini(row + 1, CELL_COUNT - 1), Maxi((me.left >> CELL_SHIFT) - 1, 0),
                   Mini((me.right >> CELL_SHIFT) + 1, CELL_COUNT - 1)};
    for (int r = b.row0; r <= b.row1; r++)
        for (int col = b.col0; col <= b.col1; col++)
            for (const AiAgent* d =
                     cellMayHold(r, col, kindBit(AI_HLBLADEDOOR) | kindBit(AI_HRBLADEDOOR)) ? cells[r][col] : nullptr;
                 d; d = d->cellNext) {
                WorldBox db;
                if ((d->type != AI_HLBLADEDOOR && d->type != AI_HRBLADEDOOR) || !agentBodyBox(d, &db))
                    continue;
                bool spans =
                    (me.left >= db.left && me.left <= db.right) || (me.right >= db.left && me.right <= db.right);
                // One edge of the door between its feet and her head is enough. With feet at 100
                // and her top at 220, a door from 90 to 110 counts through its bottom edge.
                bool between =
                    (db.top >= me.bottom && db.top <= her.top) || (db.bottom >= me.bottom && db.bottom <= her.top);
                if (spans && between)
                    return;
            }
    AttackNum[a->id]++;
    aiSetAnAction(a, AN_AIR_ATTACK_1);
    sndStartSound(SND_STABBYDROPATTACK, a);
}

void stabbyLand(AiAgent* a, Vec2f* vel)
{
    if (a->onFloor) {
        aiSetAnAction(a, AN_LAND);
        // Only downward speed is stopped, in both the agent and the working velocity; a rise that
        // has just begun survives the landing.
        if (a->vy > 0.0f)
            a->vy = 0.0f;
        if (vel->y > 0.0f)
            vel->y = 0.0f;
    }
    dropAttackCheckStabby(a);
}

void stabbyDetermine(AiAgent* a)
{
    AiAgent* g = girlAI;
    if (!a->active || !g)
        return;
    if (a->param == 1) {
        aiStandStillInput(a, 5);
        return;
    }
    EnemySides bodies = enemyBlockedSides(a, AI_MASK_ENEMY_BODY, 0);
    bool wallLeft, wallRight, below, above;
    aiCheckSafety(a, &wallLeft, &wallRight, &below, &above);
    float dx = std::abs(a->x - g->x);
    // This assignment resets the jump command, and chooseDirection can only raise it afterwards,
    // so the order matters. It leaps from 128 to 160 units away, both ends excluded: 140 jumps and
    // 160 does not.
    a->inputJump = dx > 128.0f && dx < 160.0f && a->onFloor && a->y > g->y - 128.0f ? 1 : 0;
    chooseDirection(a, g, bodies, wallLeft, wallRight);
}

void stabbyExecute(AiAgent* a)
{
    // 1-2.
    if (!enemyRuns(a, SND_STABBY_ACTIVATE))
        return;
    AiAgent* g = girlAI;
    // 3.
    Vec2f pos, vel;
    enemyStepStart(a, &pos, &vel);
    // 4. Facing, without the 4-unit shift of the stretch.
    if (!holdsFacing(a->action)) {
        // The command decides the facing first; without one it turns to her, and looks right when
        // their x is equal.
        if (a->inputX != 0)
            a->facingRight = a->inputX > 0 ? 1 : 0;
        else
            a->facingRight = g->x < a->x ? 0 : 1;
    }
    // 5.
    if (a->aiState > 0)
        a->aiState--;
    // Gravity and the cap come before the action, so an action that sets the velocity has the last
    // word: the hop down replaces the fall outright, and the recovery stands still.
    if (a->action != AN_DIE)
        vel.y += a->riseGravity;
    vel.y = Minf(vel.y, a->maxFallSpeed);
    if (a->hurtTimer > 0)
        a->hurtTimer--;
    // 6.
    if (a->action == AN_HURT_AIR) {
        // In flight actionStep is skipped, so it can neither attack nor block until it touches the
        // floor.
        aiAnimateAndHoldEnd(a);
        if (a->onFloor)
            aiSetAnAction(a, AN_IDLE);
    } else {
        a->chainCount = 0;
        actionStep(a, g, &vel);
    }
    // 7-8. A blow ends the step where it stands.
    if (a->kickPush != 0)
        takeKick(a, g, &vel);
    // The kick was handled first, so a kick and a blow in one step find it in AN_HURT_AIR: its
    // guard or drop attack no longer shields it, and the blow kills.
    if (a->hitFrom != 0) {
        takeHit(a, g);
        a->hitFrom = 0;
        return;
    }
    // 9-10. The saw and the spikes kill it.
    if (a->action != AN_DIE) {
        // The saw may change the action, so both outcomes are read from it afterwards: thrown, it
        // may strike another agent, which ends the step; dying, it goes through hazardKill.
        aiTouchedSaw(a, &pos, &vel);
        if (a->action == AN_HURT_AIR && aiHitInAirAgentCollision(a, &vel) != 0)
            return;
        if (a->action == AN_DIE) {
            hazardKill(a);
            return;
        }
    }
    if (a->spikeLeft || a->spikeRight || a->spikeAbove || a->spikeBelow) {
        hazardKill(a);
        return;
    }
    // 11. The move, with the spear tested after each sub-step.
    if (a->standingOn)
        aiCheckForSpearHit(a);
    a->prevX = a->x;
    a->prevY = a->y;
    // It leaves its cell's list before its place changes, as those lists go by position.
    cellRemove(a);
    SolidBoxes solids;
    aiAnimateAndPlace(a, &vel, old.action, old.frame, old.facingRight, old.frameTick, pos, old.frameTimer, {a->x, a->y},
                      {a->vx, a->vy}, &solids);
    // A stabby killed by spearDuringMove has already bled and left its lists with health 0; going
    // on to the last test would spray and score it a second time.
    if (!aiSubSteppedMove(a, aiWalkerNeighbours(a, pos), vel, STABBY_MOVE, &solids))
        return;
    if (a->health >= 1 && a->y < 32.0f)
        a->y = 32.0f;
    if (a->health < 1)
        hazardKill(a);
}
