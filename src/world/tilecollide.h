// Tile collision: what an agent's current frame touches at a trial position (tiles, solids, doors, platforms).
#pragma once
#include <cstdint>

#include "world/agent.h"

// A position or velocity pair in world units.
struct Vec2f {
    float x, y;
};

// A frame box placed in the world: integer units, edges inclusive.
struct WorldBox {
    int32_t left, right, top, bottom;
};

struct FrameBox;
// The box b of an agent facing facingRight, placed at (px, py).
WorldBox placeBox(const FrameBox& b, int32_t facingRight, int32_t px, int32_t py);
// The body box of the frame agent a shows now, at a's own truncated position; false when it has none.
bool agentBodyBox(const AiAgent* a, WorldBox* box);
// Boxes overlap when each one's bottom is at or below the other's top and each one's right edge at or right
// of the other's left edge.
bool boxesOverlap(const WorldBox& a, const WorldBox& b);

// Rewrites a's 21 collision flags and standingOn for its current frame's body box at pos, from the tiles,
// the solids list (linked through scratchNext; may be null), the horizontal blade doors and the platforms of
// the 2 x 2 cells around pos. Moves nothing. A frame without a body box leaves everything as it was.
void aiCheckForAgentCollisionWithTiles(AiAgent* a, AiAgent* solids, Vec2f pos);
