// The sub-stepped move that ends the step of every walking agent: travel along the step's velocity in whole-unit
// sub-steps, each tested against the tiles, the door-like agents and the bodies around, then the final test that
// undoes the whole step when the agent ended inside something, then the filing in the grid.
#pragma once
#include <cstdint>

#include "world/agent.h"
#include "world/tilecollide.h"

struct SpearsNear;

// The neighbour lists of a move, linked through scratchNext.
struct MoveLists {
    AiAgent* solids = nullptr;    // what the tile test treats as walls
    AiAgent* objects = nullptr;   // pickups and the like, handed to the collision test
    AiAgent* bodies = nullptr;    // what the mover runs into or is struck by
    SpearsNear* spears = nullptr; // set by the move for its sub-steps' searches for a spear below
};

// Where a kind's own test runs in a sub-step that is taken.
enum SubStepTestAt : uint8_t {
    SUB_STEP_TEST_BEFORE_LANDING, // as soon as the position is taken, so the sub-step that lands is tested too
    SUB_STEP_TEST_AFTER_LANDING,  // after the landing test, so a sub-step that lands ends the move untested
};

// Where a kind's move differs from the walking enemies'.
struct MoveRules {
    bool bodiesOnFloorOnly; // the enemies meet bodies only while on the floor; the girl in the air too
    bool bounceFromStep;    // on ice the girl bounces back at 0.75 of the step's vx, the enemies at 0.75 of their own
    // afterSubStep may strike the bodies around and so move them or change their frames (the girl's drop
    // attack); otherwise no body's boxes change during the move.
    bool strikesOnTheWay;
    // Runs in each sub-step that was taken, where testAt says; true ends the move at once, without the final test
    // and the filing (a stabby impaled, the girl's drop attack when it ends on a spear). May be null.
    bool (*afterSubStep)(AiAgent* a, const MoveLists& lists);
    // The enemies meet a spear in the sub-step that lands them on it; the girl's landing ends her move first.
    SubStepTestAt testAt;
    // afterSubStep does nothing in a sub-step where the agent has health left and no spear lies below it (the
    // spear searches of stabbies and bombers).
    bool quietWithoutSpear = false;
};

// The bodies a move can meet, for moves whose bodies keep their boxes throughout: those whose strike or body box
// reaches the span the mover's box sweeps from its start to its end. The others are never looked at again.
constexpr int32_t NEAR_BODIES = 64;
struct NearBodies {
    AiAgent* at[NEAR_BODIES];
    int32_t count = 0;
    WorldBox span;
    bool chosen = false; // false: every body is tested
};
// Chooses them, in the order of the bodies list, for a's move by vel from start; more than NEAR_BODIES leave
// them unchosen.
void aiChooseNearBodies(NearBodies* n, const AiAgent* a, AiAgent* bodies, Vec2f start, Vec2f vel);

// The walking enemies' neighbours in the 3 x 3 cells around pos: the door kinds as solids, pickups as objects,
// living enemy bodies and the living girl (unless the mover flies launched) as bodies.
MoveLists aiWalkerNeighbours(const AiAgent* a, Vec2f pos);
// The travel along vel from the agent's placed position, the final test and the filing; the agent must be out
// of its cell. False when afterSubStep ended the move. placed, when given, is what the placement just before it
// held (aiAnimateAndPlace's solids): the move places its own solids there and keeps what the tiles gave.
bool aiSubSteppedMove(AiAgent* a, const MoveLists& lists, Vec2f vel, const MoveRules& rules,
                      SolidBoxes* placed = nullptr);
// A walking enemy's whole move after its placement at pos: neighbours, travel, final test, filing.
void aiWalkingMove(AiAgent* a, Vec2f pos, Vec2f vel, SolidBoxes* placed = nullptr);
