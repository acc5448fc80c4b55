// Placement with collision: fit a new frame by single-unit nudges, keep contacts, trim the velocity, or undo.
#include "world/placement.h"

#include "world/girl.h"
#include "world/registry.h"

#include <cmath>

namespace {

constexpr int LIFT_LIMIT = 31;         // the 31st lift out of the floor reverts them all
constexpr int CONTACT_MOVES = 18;      // moves of a keep-contact rule
constexpr int STABBY_FLOOR_MOVES = 66; // a stabby follows its floor down ledges this far
constexpr int SEARCH_REACH = 32;       // the search tries offsets 0..32 each way
constexpr int SWEEP_SUB_STEPS = 64;    // a squidy's move of up to this many sub-steps may skip their tests

// The trial positions of one placement and what it has decided so far.
struct Trial {
    AiAgent* a;
    SolidBoxes* solids;
    AnimationSnapshot old;
    bool refused = false; // the frame change was refused: the old frame is tested and x, y stay

    void test(Vec2f p) { aiCheckForAgentCollisionWithTiles(a, *solids, p); }
    bool anyIn() const { return a->inLeft || a->inRight || a->inCeiling || a->inFloor; }
    bool wedged() const { return a->inLeft && a->inRight && a->inCeiling && a->inFloor; }
    bool before(int flag) const { return a->prevCollision[flag] != 0; }

    void refuse()
    {
        a->action = old.action;
        a->facingRight = old.facingRight;
        a->frame = old.frame;
        a->frameTick = old.frameTick;
        a->frameTimer = old.frameTimer;
        refused = true;
    }
};

// 6. Wedged on all four sides: walk diagonally toward the first free corner until out of the wedge. False
// when no corner is free, the corner walked to turns solid, or the walk runs out: the step is then undone.
bool escapeWedge(Trial& t, Vec2f* pos)
{
    static constexpr float DX[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
    static constexpr float DY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    if (!t.wedged())
        return true;
    int k = 0;
    while (k < 4 && t.a->cornerSolid[k])
        k++;
    if (k == 4)
        return false;
    for (int moves = 0; t.wedged(); moves++) {
        if (moves == PLACEMENT_WALK_LIMIT)
            return false;
        pos->x += DX[k];
        pos->y += DY[k];
        t.test(*pos);
        if (t.a->cornerSolid[k])
            return false;
    }
    return true;
}

// The vertical correction after each sideways push: out of a floor (unless that lands in the ceiling too),
// or out of a ceiling (unless that lands in the floor).
void correctVertically(Trial& t, Vec2f* pos)
{
    AiAgent* a = t.a;
    if (a->inFloor && !a->inCeiling) {
        pos->y -= 1.0f;
        t.test(*pos);
        if (a->inCeiling && a->inFloor) {
            pos->y += 1.0f;
            t.test(*pos);
        }
    } else if (a->inCeiling && !a->inFloor) {
        pos->y += 1.0f;
        t.test(*pos);
        if (a->inFloor) {
            pos->y -= 1.0f;
            t.test(*pos);
        }
    }
}

// 8 to 10. Out of the walls, then out of the ceiling and the floor; a push that runs into the opposite
// surface refuses the frame change. False when a push runs out of moves.
bool pushOut(Trial& t, Vec2f* pos, bool squidy)
{
    AiAgent* a = t.a;
    bool wedgedSideways = false;
    // 8. Out of a wall on the right.
    for (int moves = 0; a->inRight; moves++) {
        if (a->inLeft || a->touchLeft) {
            wedgedSideways = true;
            break;
        }
        if (moves == PLACEMENT_WALK_LIMIT)
            return false;
        pos->x -= 1.0f;
        t.test(*pos);
        if (a->inLeft) {
            t.refuse();
            break;
        }
        correctVertically(t, pos);
    }
    // 9. Out of a wall on the left.
    if (!wedgedSideways)
        for (int moves = 0; a->inLeft; moves++) {
            if (a->inRight || a->touchRight)
                break;
            if (moves == PLACEMENT_WALK_LIMIT)
                return false;
            pos->x += 1.0f;
            t.test(*pos);
            if (a->inRight) {
                t.refuse();
                break;
            }
            correctVertically(t, pos);
        }
    // 10. Down out of a ceiling (a walking agent stops on a floor), then up out of a floor.
    if (a->inCeiling)
        for (int moves = 0; a->inCeiling; moves++) {
            if (a->inFloor || (!squidy && a->onFloor))
                break;
            if (moves == PLACEMENT_WALK_LIMIT)
                return false;
            pos->y += 1.0f;
            t.test(*pos);
            if (a->inFloor)
                t.refuse();
        }
    if (a->inFloor)
        for (int moves = 0; a->inFloor; moves++) {
            if (a->inCeiling || (!squidy && a->touchCeiling))
                break;
            if (moves == PLACEMENT_WALK_LIMIT)
                return false;
            pos->y -= 1.0f;
            t.test(*pos);
            if (a->inCeiling) {
                t.refuse();
                break;
            }
        }
    return true;
}

// One keep-contact rule: contact at the trial, or within `moves` single-unit moves of it in direction
// (dx, dy), stopping early when the box enters the surfaces named by stop. True when it ends with the contact.
bool regainContact(Trial& t, Vec2f* trial, float dx, float dy, int32_t AiAgent::*contact, bool sideways, int moves)
{
    AiAgent* a = t.a;
    t.test(*trial);
    if (a->*contact)
        return true;
    for (int i = 0; i < moves; i++) {
        trial->x += dx;
        trial->y += dy;
        t.test(*trial);
        if (a->*contact)
            return true;
        if (sideways ? (a->inLeft || a->inRight) : (a->inCeiling || a->inFloor))
            return false;
    }
    return false;
}

// 13. Keep contact with the surfaces touched before. The rules share one trial position: each starts where
// the one before it stopped, and pos takes a rule's axis only when the rule ends in contact.
void keepContacts(Trial& t, Vec2f* pos, bool walking)
{
    AiAgent* a = t.a;
    Vec2f trial = *pos;
    if (t.before(COLLISION_TOUCH_RIGHT) && !a->standingOn &&
        regainContact(t, &trial, 1.0f, 0.0f, &AiAgent::touchRight, true, CONTACT_MOVES))
        pos->x = trial.x;
    if (t.before(COLLISION_TOUCH_LEFT) && !a->standingOn &&
        regainContact(t, &trial, -1.0f, 0.0f, &AiAgent::touchLeft, true, CONTACT_MOVES))
        pos->x = trial.x;
    // The ceiling rule stops at the first contact, so the agent never ends inside the ceiling.
    if (t.before(COLLISION_TOUCH_CEILING) &&
        regainContact(t, &trial, 0.0f, -1.0f, &AiAgent::touchCeiling, false, CONTACT_MOVES))
        pos->y = trial.y;
    if (t.before(COLLISION_ON_FLOOR)) {
        int moves = walking && a->type == AI_STABBY ? STABBY_FLOOR_MOVES : CONTACT_MOVES;
        if (regainContact(t, &trial, 0.0f, 1.0f, &AiAgent::onFloor, false, moves))
            pos->y = trial.y;
    }
    // The girl landing on a platform: the floor rule found nothing below, so look for it just above.
    if (walking && a->type == AI_GIRL && t.before(COLLISION_ON_FLOOR) && !a->onFloor && a->action == AN_LAND) {
        t.test(trial);
        if (!a->onFloor)
            for (int i = 1; i <= CONTACT_MOVES; i++) {
                trial.y -= 1.0f;
                t.test(trial);
                if (a->onFloor || a->inCeiling || a->inFloor) {
                    if (i < CONTACT_MOVES && a->onFloor && !a->inCeiling && !a->inFloor)
                        *pos = trial;
                    break;
                }
            }
    }
}

AnimationSnapshot snapshotOf(int32_t action, int32_t frame, int32_t facing, int32_t tick, float timer)
{
    AnimationSnapshot s;
    s.action = action;
    s.frame = frame;
    s.facingRight = facing;
    s.frameTick = tick;
    s.frameTimer = timer;
    return s;
}

} // namespace

void badCollisionStateDoReset(AiAgent* a, const AnimationSnapshot& old, Vec2f backPos, Vec2f backVel)
{
    a->action = old.action;
    a->facingRight = old.facingRight;
    a->frame = old.frame;
    a->frameTick = old.frameTick;
    a->frameTimer = old.frameTimer;
    a->x = backPos.x;
    a->y = backPos.y;
    a->vx = backVel.x;
    a->vy = backVel.y;
    restoreCollisionFlags(a);
}

void aiAnimateAndPlace(AiAgent* a, Vec2f* vel, int32_t oldAction, int32_t oldFrame, int32_t oldFacing, int32_t oldTick,
                       Vec2f pos, float oldTimer, Vec2f backPos, Vec2f backVel, SolidBoxes* solids)
{
    SolidBoxes own;
    Trial t;
    t.a = a;
    t.solids = solids ? solids : &own;
    t.old = snapshotOf(oldAction, oldFrame, oldFacing, oldTick, oldTimer);
    auto undo = [&]() {
        badCollisionStateDoReset(a, t.old, backPos, backVel);
        vel->x = vel->y = 0.0f;
    };
    // 1. The doors around the position are solid.
    aiPlaceSolids(t.solids, a, aiSolidList(cellBlock2x2(pos.x, pos.y)));
    // 2. World time.
    vel->x *= GLOBAL_SPEED;
    vel->y *= GLOBAL_SPEED;
    // 3. No walking off a ledge, by the flags of the last test.
    if ((a->floorLeft && !a->onFloor && vel->x < 0 && !a->touchLeft) ||
        (a->floorRight && !a->onFloor && vel->x > 0 && !a->touchRight))
        vel->x = 0.0f;
    // 4. The rise limit, which the girl's cut jump may exceed.
    if (vel->y < -a->maxRiseSpeed && !(a->type == AI_GIRL && a->jumpCut < 0 && a->jumpFrames >= 1))
        vel->y = -a->maxRiseSpeed;
    // 5. The new frame where it is to stand.
    t.test(pos);
    // 6. Out of a wedge.
    if (!escapeWedge(t, &pos))
        return undo();
    // 7. Up out of the floor it stood on, when no wall held it; 31 lifts revert them all.
    if (t.before(COLLISION_ON_FLOOR) && !t.before(COLLISION_TOUCH_LEFT) && !t.before(COLLISION_TOUCH_RIGHT)) {
        Vec2f start = pos;
        int lifts = 0;
        while (a->inFloor && !a->inCeiling && !a->touchCeiling && lifts < LIFT_LIMIT) {
            pos.y -= 1.0f;
            lifts++;
            t.test(pos);
            if (a->inCeiling) {
                t.refuse();
                break;
            }
        }
        if (lifts == LIFT_LIMIT)
            pos = start;
    }
    // 8 to 10. Out of the walls, the ceiling and the floor.
    if (!pushOut(t, &pos, false))
        return undo();
    // 11. The nearest fitting position within 32 units each way.
    if (t.anyIn()) {
        bool found = false;
        static constexpr float SX[4] = {1.0f, -1.0f, 1.0f, -1.0f};
        static constexpr float SY[4] = {1.0f, 1.0f, -1.0f, -1.0f};
        for (int dy = 0; dy <= SEARCH_REACH && !found; dy++)
            for (int dx = 0; dx <= SEARCH_REACH && !found; dx++)
                for (int s = 0; s < 4 && !found; s++) {
                    Vec2f trial = {pos.x + SX[s] * (float)dx, pos.y + SY[s] * (float)dy};
                    t.test(trial);
                    if (!t.anyIn()) {
                        pos = trial;
                        found = true;
                    }
                }
        if (!found)
            return undo();
    }
    // 12. The agent stands there, unless its frame change was refused.
    if (!t.refused) {
        a->x = pos.x;
        a->y = pos.y;
    }
    // 13 and 14. Back in contact with what it touched before.
    keepContacts(t, &pos, true);
    if (!t.refused) {
        a->x = pos.x;
        a->y = pos.y;
    }
    // 15. Against a wall: stop, or on ice bounce back at three quarters of the speed.
    if ((a->touchLeft && !a->touchRight && vel->x < 0) || (a->touchRight && !a->touchLeft && vel->x > 0))
        vel->x = a->onFloor && a->onIce ? vel->x * -0.75f : 0.0f;
    // 16. Against the ceiling or the floor.
    if ((a->touchCeiling && !a->onFloor && vel->y < 0) || (a->onFloor && !a->touchCeiling && vel->y > 0))
        vel->y = 0.0f;
}

void aiMoveAndAnimateSprite(AiAgent* a, int32_t oldAction, int32_t oldFrame, int32_t oldFacing, int32_t oldTick,
                            Vec2f* backPos, Vec2f* backVel, Vec2f pos, Vec2f vel, float oldTimer)
{
    SolidBoxes solids;
    Trial t;
    t.a = a;
    t.solids = &solids;
    t.old = snapshotOf(oldAction, oldFrame, oldFacing, oldTick, oldTimer);
    auto undo = [&]() { badCollisionStateDoReset(a, t.old, *backPos, *backVel); };
    // The squidy leaves its cell for the move; solids come from the 3 x 3 cells around the position.
    cellRemove(a);
    aiPlaceSolids(t.solids, a, aiSolidList(cellBlock3x3(pos.x, pos.y)));
    vel.x *= GLOBAL_SPEED;
    vel.y *= GLOBAL_SPEED;
    if ((a->floorLeft && a->onFloor && !a->touchLeft) || (a->floorRight && a->onFloor && !a->touchRight))
        vel.x = 0.0f;
    t.test(pos);
    // The velocity is trimmed against what the new frame touches at once.
    if (a->touchLeft && !a->touchRight && vel.x < 0)
        vel.x = 0.0f;
    if (a->touchRight && !a->touchLeft && vel.x > 0)
        vel.x = 0.0f;
    if (a->touchCeiling && !a->onFloor && vel.y < 0)
        vel.y = 0.0f;
    if (a->onFloor && !a->touchCeiling && vel.y > 0)
        vel.y = 0.0f;
    if (!escapeWedge(t, &pos))
        return undo();
    if (!pushOut(t, &pos, true))
        return undo();
    // No search: a squidy that still overlaps something stays where it was.
    if (t.anyIn())
        return undo();
    if (!t.refused) {
        a->x = pos.x;
        a->y = pos.y;
    }
    keepContacts(t, &pos, false);
    if (vel.y < -a->maxRiseSpeed)
        vel.y = -a->maxRiseSpeed;
    if (!t.refused) {
        a->x = pos.x;
        a->y = pos.y;
    }
    a->vx = vel.x;
    a->vy = vel.y;

    // The move, in sub-steps of at most one unit along the faster axis. A sub-step that enters a surface
    // ends the move there and is not taken.
    float fastest = std::fabs(a->vx) > std::fabs(a->vy) ? std::fabs(a->vx) : std::fabs(a->vy);
    int32_t n = (int32_t)fastest + 1;
    Vec2f step = {a->vx / (float)n, a->vy / (float)n};
    Vec2f p = {a->x, a->y};
    // In open water no sub-step can end the move, and each test, the final one below among them, would only clear
    // the flags and standingOn: the sub-steps are then taken, in the same additions, without their tests. (A move
    // of more sub-steps than a fall ever takes is tested as it goes, so that a wild speed costs no more than before.)
    if (n > 1 && n <= SWEEP_SUB_STEPS) {
        Vec2f end = p;
        for (int32_t i = 0; i < n; i++) {
            end.x += step.x;
            end.y += step.y;
        }
        if (aiSquidySweepMeetsNothing(a, *t.solids, {p.x + step.x, p.y + step.y}, end)) {
            // Where it ends is the sweep's last position, so it fits.
            a->x = end.x;
            a->y = end.y;
            for (int k = 0; k < COLLISION_FLAG_COUNT; k++)
                *collisionFlag(a, k) = 0;
            a->standingOn = nullptr;
            return;
        }
    }
    for (int32_t i = 0; i < n; i++) {
        p.x += step.x;
        p.y += step.y;
        t.test(p);
        bool ended = false;
        if ((a->inLeft && !a->inRight && a->vx < 0) || (a->inRight && !a->inLeft && a->vx > 0)) {
            a->vx = 0.0f;
            ended = true;
        }
        if (a->inCeiling && !a->inFloor) {
            if (a->vy < 0)
                a->vy = 0.0f;
            ended = true;
        } else if (a->inFloor && !a->inCeiling) {
            if (a->vy > 0)
                a->vy = 0.0f;
            ended = true;
        } else if (!ended) {
            a->x = p.x;
            a->y = p.y;
            if (a->vy > 0 && a->onFloor) {
                a->vy = 0.0f;
                ended = true;
            }
        }
        if (ended)
            break;
    }
    // Where it ended must fit, or the whole step is undone.
    a->inLeft = a->inRight = a->inCeiling = a->inFloor = 0;
    t.test({a->x, a->y});
    if (t.anyIn())
        undo();
}
