// Placement with collision: fit a new frame by single-unit nudges, keep contacts, trim the velocity, or undo.
#pragma once
#include <cstdint>

#include "world/agent.h"
#include "world/tilecollide.h"

// No walk of the placement makes more single-unit moves than this; one that would is undone whole.
constexpr int PLACEMENT_WALK_LIMIT = 64;

// The animation state an agent had before its step changed it.
struct AnimationSnapshot {
    int32_t action, frame, facingRight, frameTick;
    float frameTimer;
};

// The walking kinds' placement: scales vel by GLOBAL_SPEED, places the current frame at or near pos, writes
// x and y, and trims vel against the surfaces touched. The caller then moves the agent by vel. solids, when
// given, holds the placement's solids and what its tests read of the tiles, for the move that follows at once.
void aiAnimateAndPlace(AiAgent* a, Vec2f* vel, int32_t oldAction, int32_t oldFrame, int32_t oldFacing, int32_t oldTick,
                       Vec2f pos, float oldTimer, Vec2f backPos, Vec2f backVel, SolidBoxes* solids = nullptr);
// The swimming squidy's placement and move: unlinks the agent from its cell (the caller files it again),
// places the frame at or near pos, moves by vel in sub-steps and writes x, y, vx and vy.
void aiMoveAndAnimateSprite(AiAgent* a, int32_t oldAction, int32_t oldFrame, int32_t oldFacing, int32_t oldTick,
                            Vec2f* backPos, Vec2f* backVel, Vec2f pos, Vec2f vel, float oldTimer);
// The full undo: the old animation, the back position and velocity, and the ten flags from prevCollision.
void badCollisionStateDoReset(AiAgent* a, const AnimationSnapshot& old, Vec2f backPos, Vec2f backVel);
