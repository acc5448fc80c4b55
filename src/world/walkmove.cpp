// The sub-stepped move of walking agents.
#include "world/walkmove.h"

#include "world/attack.h"
#include "world/hazard.h"
#include "world/registry.h"

#include <cmath>

namespace {

// More sub-steps than any move of the game needs.
constexpr int32_t MAX_SUB_STEPS = 1024;

constexpr MoveRules WALKER_RULES = {true, false, false, nullptr, SUB_STEP_TEST_BEFORE_LANDING};

constexpr int32_t SPAN_MARGIN = 2; // whole units beyond the swept boxes, for the sub-steps' rounding

// Pickups and the like, and the enemies that are bodies while alive.
constexpr uint32_t OBJECT_KINDS = kindBit(AI_PAGE) | kindBit(AI_CHECKPOINT) | kindBit(AI_LEVELEND) | kindBit(AI_BBUBBLE);
constexpr uint32_t BODY_KINDS = kindBit(AI_STRETCH) | kindBit(AI_SPIKEBLOB) | kindBit(AI_KIND3) | kindBit(AI_SQUIDY) |
    kindBit(AI_BOMBER) | kindBit(AI_STABBY);

// Each of a walker's neighbour lists is gathered by one group's chain of the cells.
static_assert(cellGroupHolding(AI_MASK_DOOR_SOLID) == CELL_GROUP_SOLIDS &&
                  cellGroupHolding(OBJECT_KINDS) == CELL_GROUP_OBJECTS &&
                  CELL_GROUP_KINDS[CELL_GROUP_BODIES] == (BODY_KINDS | kindBit(AI_GIRL)),
              "the walker's lists follow the cells' groups");

void push(AiAgent** list, AiAgent* v)
{
    v->scratchNext = *list;
    *list = v;
}

WorldBox bodyBoxAt(const FrameRecord* f, const AiAgent* a, Vec2f p)
{
    return placeBox(f->body, a->facingRight, worldTrunc(p.x), worldTrunc(p.y));
}

} // namespace

void aiChooseNearBodies(NearBodies* n, const AiAgent* a, AiAgent* bodies, Vec2f start, Vec2f vel)
{
    const FrameRecord* f = agentFrame(a);
    const int32_t x0 = worldTrunc(start.x), y0 = worldTrunc(start.y);
    const int32_t x1 = worldTrunc(start.x + vel.x), y1 = worldTrunc(start.y + vel.y);
    if (!f || !f->body.present || x0 == WORLD_OUTSIDE || y0 == WORLD_OUTSIDE || x1 == WORLD_OUTSIDE ||
        y1 == WORLD_OUTSIDE)
        return;
    const WorldBox b0 = placeBox(f->body, a->facingRight, x0, y0), b1 = placeBox(f->body, a->facingRight, x1, y1);
    n->span = {Mini(b0.left, b1.left) - SPAN_MARGIN, Maxi(b0.right, b1.right) + SPAN_MARGIN,
               Mini(b0.top, b1.top) - SPAN_MARGIN, Maxi(b0.bottom, b1.bottom) + SPAN_MARGIN};
    for (AiAgent* v = bodies; v; v = v->scratchNext)
        if (v != a && aiBodyReaches(v, n->span)) {
            if (n->count == NEAR_BODIES)
                return;
            n->at[n->count++] = v;
        }
    n->chosen = true;
}

MoveLists aiWalkerNeighbours(const AiAgent* a, Vec2f pos)
{
    MoveLists n;
    bool girlCounts = a->action != AN_HURT_AIR;
    auto solid = [&n](AiAgent* v, int32_t) { push(&n.solids, v); };
    auto object = [&n](AiAgent* v, int32_t) { push(&n.objects, v); };
    auto body = [&n, girlCounts](AiAgent* v, int32_t type) {
        if (type == AI_GIRL ? v->health > 0 && girlCounts : v->health >= 1)
            push(&n.bodies, v);
    };
    // Each list takes its kinds in the order of the cells and of each cell's list, so the three may be gathered
    // apart, each by its kinds' own chain.
    CellBlock b = cellBlock3x3(pos.x, pos.y);
    if (cellStrays != 0) {
        for (int row = b.row0; row <= b.row1; row++)
            for (int col = b.col0; col <= b.col1; col++) {
                cellVisit(row, col, AI_MASK_DOOR_SOLID, solid);
                cellVisit(row, col, OBJECT_KINDS, object);
                cellVisit(row, col, BODY_KINDS | kindBit(AI_GIRL), body);
            }
        return n;
    }
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++) {
            const CellHeads& h = cellHeads[row][col];
            if (h.all == 0)
                continue; // most cells of a level hold nobody: one look passes them
            cellChainVisit<AI_MASK_DOOR_SOLID>(h, solid);
            cellChainVisit<OBJECT_KINDS>(h, object);
            cellChainVisit<BODY_KINDS | kindBit(AI_GIRL)>(h, body);
        }
    return n;
}

bool aiSubSteppedMove(AiAgent* a, const MoveLists& lists, Vec2f vel, const MoveRules& rules, SolidBoxes* placed)
{
    float s = std::sqrt(vel.x * vel.x + vel.y * vel.y);
    if (!std::isfinite(s)) {
        vel = {0.0f, 0.0f}; // a velocity that is not finite moves nothing
        s = 0.0f;
    }
    a->vx = vel.x;
    a->vy = vel.y;
    SolidBoxes own;
    SolidBoxes& solids = placed ? *placed : own;
    aiPlaceSolids(&solids, a, lists.solids, placed != nullptr);
    if (s > 0.0f) {
        int32_t steps = s < static_cast<float>(MAX_SUB_STEPS) ? static_cast<int32_t>(s + 1.0f) : MAX_SUB_STEPS;
        Vec2f p = {a->x, a->y};
        Vec2f step = {vel.x / static_cast<float>(steps), vel.y / static_cast<float>(steps)};
        // The bodies near the path are chosen when first needed, from the start and the end of the move.
        const Vec2f start = p;
        NearBodies near;
        bool nearLooked = rules.strikesOnTheWay;
        auto meetsBody = [&]() {
            if (!nearLooked) {
                aiChooseNearBodies(&near, a, lists.bodies, start, vel);
                nearLooked = true;
            }
            return near.chosen ? aiCheckForHitAmong(a, lists.bodies, near.span, near.at, near.count)
                               : aiCheckForHitOrObjectCollision(a, lists.objects, lists.bodies);
        };
        SpearsNear spears;
        MoveLists withSpears = lists;
        withSpears.spears = &spears;
        // Along a level floor of open rock every sub-step is taken the same way: each test gives the floor under
        // both corners alone, and when no body reaches the path and no spear lies below it, nothing else happens
        // in any of them. They are then taken untested, in the same additions, and the final test, which would
        // give what the last one gave, is left out too.
        if (vel.y == 0.0f && rules.bodiesOnFloorOnly && !rules.strikesOnTheWay &&
            (!rules.afterSubStep || (rules.quietWithoutSpear && a->health >= 1))) {
            Vec2f first = {p.x + step.x, p.y + step.y}, beforeLast = p, end = p;
            for (int32_t i = 0; i < steps; i++) {
                beforeLast = end;
                end.x += step.x;
                end.y += step.y;
            }
            const FrameRecord* f = agentFrame(a);
            if (f && aiFloorWalkMeetsOnlyFloor(a, solids, first, end)) {
                aiChooseNearBodies(&near, a, lists.bodies, start, vel);
                nearLooked = true;
                // A sub-step's body test is made from where the one before left it.
                const bool noBody = near.chosen && near.count == 0 && boxWithin(bodyBoxAt(f, a, start), near.span) &&
                    boxWithin(bodyBoxAt(f, a, beforeLast), near.span);
                if (noBody && (!rules.afterSubStep || aiNoSpearBelowAlong(a, &spears, first, end))) {
                    a->x = end.x;
                    a->y = end.y;
                    aiStoreFloorOnlyContacts(a);
                    cellInsert(a);
                    return true;
                }
            }
        }
        for (int32_t i = 0; i < steps; i++) {
            p.x += step.x;
            p.y += step.y;
            aiCheckForAgentCollisionWithTiles(a, solids, p);
            if ((a->inLeft != 0) != (a->inRight != 0))
                break; // into a wall: this sub-step is not taken, and the velocity stays
            if ((a->inCeiling != 0) != (a->inFloor != 0)) {
                if ((a->inCeiling && a->vy < 0.0f) || (a->inFloor && a->vy > 0.0f))
                    a->vy = 0.0f;
                break;
            }
            if ((a->onFloor || !rules.bodiesOnFloorOnly) && meetsBody() != 0) {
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
            if (rules.testAt == SUB_STEP_TEST_BEFORE_LANDING && rules.afterSubStep && rules.afterSubStep(a, withSpears))
                return false;
            if (a->vy > 0.0f && a->onFloor) {
                a->vy = 0.0f;
                break;
            }
            if (rules.testAt == SUB_STEP_TEST_AFTER_LANDING && rules.afterSubStep && rules.afterSubStep(a, withSpears))
                return false;
        }
    }
    // Standing still runs no sub-step, but a placement that left it inside a wall is still undone.
    a->inLeft = a->inRight = a->inCeiling = a->inFloor = 0;
    aiCheckForAgentCollisionWithTiles(a, solids, {a->x, a->y});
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

void aiWalkingMove(AiAgent* a, Vec2f pos, Vec2f vel, SolidBoxes* placed)
{
    aiSubSteppedMove(a, aiWalkerNeighbours(a, pos), vel, WALKER_RULES, placed);
}
