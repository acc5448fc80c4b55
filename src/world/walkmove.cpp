// The sub-stepped move of walking agents.
#include "world/walkmove.h"

#include "world/attack.h"
#include "world/registry.h"

#include <cmath>

namespace {

// More sub-steps than any move of the game needs.
constexpr int32_t MAX_SUB_STEPS = 1024;

constexpr MoveRules WALKER_RULES = {true, false, nullptr};

bool objectKind(int32_t type)
{
    return type == AI_PAGE || type == AI_CHECKPOINT || type == AI_LEVELEND || type == AI_BBUBBLE;
}

bool bodyKind(int32_t type)
{
    return type == AI_STRETCH || type == AI_SPIKEBLOB || type == AI_KIND3 || type == AI_SQUIDY || type == AI_BOMBER ||
        type == AI_STABBY;
}

void push(AiAgent** list, AiAgent* v)
{
    v->scratchNext = *list;
    *list = v;
}

} // namespace

MoveLists aiWalkerNeighbours(const AiAgent* a, Vec2f pos)
{
    MoveLists n;
    bool girlCounts = a->action != AN_HURT_AIR;
    CellBlock b = cellBlock3x3(pos.x, pos.y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (AiAgent* v = cells[row][col]; v; v = v->cellNext) {
                if (typeInMask(v->type, AI_MASK_DOOR_SOLID))
                    push(&n.solids, v);
                else if (objectKind(v->type))
                    push(&n.objects, v);
                else if ((bodyKind(v->type) && v->health >= 1) || (v->type == AI_GIRL && v->health > 0 && girlCounts))
                    push(&n.bodies, v);
            }
    return n;
}

bool aiSubSteppedMove(AiAgent* a, const MoveLists& lists, Vec2f vel, const MoveRules& rules)
{
    float s = std::sqrt(vel.x * vel.x + vel.y * vel.y);
    if (!std::isfinite(s)) {
        vel = {0.0f, 0.0f}; // a velocity that is not finite moves nothing
        s = 0.0f;
    }
    a->vx = vel.x;
    a->vy = vel.y;
    if (s > 0.0f) {
        int32_t steps = s < static_cast<float>(MAX_SUB_STEPS) ? static_cast<int32_t>(s + 1.0f) : MAX_SUB_STEPS;
        Vec2f p = {a->x, a->y};
        Vec2f step = {vel.x / static_cast<float>(steps), vel.y / static_cast<float>(steps)};
        for (int32_t i = 0; i < steps; i++) {
            p.x += step.x;
            p.y += step.y;
            aiCheckForAgentCollisionWithTiles(a, lists.solids, p);
            if ((a->inLeft != 0) != (a->inRight != 0))
                break; // into a wall: this sub-step is not taken, and the velocity stays
            if ((a->inCeiling != 0) != (a->inFloor != 0)) {
                if ((a->inCeiling && a->vy < 0.0f) || (a->inFloor && a->vy > 0.0f))
                    a->vy = 0.0f;
                break;
            }
            if ((a->onFloor || !rules.bodiesOnFloorOnly) &&
                aiCheckForHitOrObjectCollision(a, lists.objects, lists.bodies) != 0) {
                // Stopped sideways for the rest of the move; on ice it bounces back.
                p.x -= step.x;
                step.x = 0.0f;
                if (a->onIce) {
                    if (rules.bounceFromStep)
                        a->vx = -0.75f * vel.x;
                    else if (a->vx != 0.0f)
                        a->vx *= -0.75f;
                }
            }
            a->x = p.x;
            a->y = p.y;
            if (a->vy > 0.0f && a->onFloor) {
                a->vy = 0.0f;
                break;
            }
            if (rules.afterSubStep && rules.afterSubStep(a, lists))
                return false;
        }
    }
    // Standing still runs no sub-step, but a placement that left it inside a wall is still undone.
    a->inLeft = a->inRight = a->inCeiling = a->inFloor = 0;
    aiCheckForAgentCollisionWithTiles(a, lists.solids, {a->x, a->y});
    if (a->inLeft || a->inRight || a->inCeiling || a->inFloor) {
        a->action = old.action;
        a->facingRight = old.facingRight;
        a->frame = old.frame;
        a->frameTick = old.frameTick;
        a->frameTimer = old.frameTimer;
        a->x = a->prevX;
        a->y = a->prevY;
        a->vx = a->prevVx;
        a->vy = a->prevVy;
        restoreCollisionFlags(a); // lowCeiling .. canWallSlide, onFloor and inFloor among them
    }
    cellInsert(a);
    return true;
}

void aiWalkingMove(AiAgent* a, Vec2f pos, Vec2f vel)
{
    aiSubSteppedMove(a, aiWalkerNeighbours(a, pos), vel, WALKER_RULES);
}
