// Tile collision: what an agent's current frame touches at a trial position (tiles, solids, doors, platforms).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/frames.h"
#include "world/agent.h"
#include "world/registry.h"

// A position or velocity pair in world units.
struct Vec2f {
    float x, y;
};

// A frame box placed in the world: integer units, edges inclusive.
struct WorldBox {
    int32_t left, right, top, bottom;
};

static_assert(offsetof(FrameBox, leftX1) == offsetof(FrameBox, leftX0) + sizeof(int32_t) &&
                  offsetof(FrameBox, rightX1) == offsetof(FrameBox, rightX0) + sizeof(int32_t),
              "each facing's x pair is two i32 side by side, read as one");
// Inline, as every neighbour scan and collision test of a step reads boxes through them.
// The box b of an agent facing facingRight, placed at (px, py).
inline WorldBox placeBox(const FrameBox& b, int32_t facingRight, int32_t px, int32_t py)
{
    // The facings of the agents a search passes over are a coin toss from one to the next: the pair is picked as
    // one 64-bit value with a conditional move, as a branch on it mispredicts about every other box.
    uint64_t leftPair, rightPair;
    std::memcpy(&leftPair, &b.leftX0, sizeof leftPair);
    std::memcpy(&rightPair, &b.rightX0, sizeof rightPair);
    const uint64_t pair = __builtin_expect_with_probability(facingRight != 0, true, 0.5) ? rightPair : leftPair;
    int32_t x[2];
    std::memcpy(x, &pair, sizeof x);
    WorldBox w;
    w.left = px + x[0];
    w.right = px + x[1];
    w.top = py + b.y0;
    w.bottom = py + b.y1;
    return w;
}
// The body box of the frame agent a shows now, at a's own truncated position; false when it has none.
inline bool agentBodyBox(const AiAgent* a, WorldBox* box)
{
    const FrameRecord* f = agentFrame(a);
    if (!f || !f->body.present)
        return false;
    *box = placeBox(f->body, a->facingRight, worldTrunc(a->x), worldTrunc(a->y));
    return true;
}
// Boxes overlap when each one's bottom is at or below the other's top and each one's right edge at or right
// of the other's left edge.
inline bool boxesOverlap(const WorldBox& a, const WorldBox& b)
{
    return a.bottom >= b.top && b.bottom >= a.top && a.right >= b.left && b.right >= a.left;
}
// Box b lies within box w when none of its edges is beyond w's (a shared edge is within).
inline bool boxWithin(const WorldBox& b, const WorldBox& w)
{
    return b.left >= w.left && b.right <= w.right && b.top >= w.top && b.bottom <= w.bottom;
}

// Rewrites a's 21 collision flags and standingOn for its current frame's body box at pos, from the tiles,
// the solids list (linked through scratchNext; may be null), the horizontal blade doors and the platforms of
// the 2 x 2 cells around pos. Moves nothing. A frame without a body box leaves everything as it was.
void aiCheckForAgentCollisionWithTiles(AiAgent* a, AiAgent* solids, Vec2f pos);

// The 21 collision flags in the agent's order (CollisionFlag), 0 or 1 each.
struct ContactFlags {
    int32_t lowCeiling, touchCeiling, inCeiling, touchLeft, inLeft, touchRight, inRight, onFloor, inFloor;
    int32_t canWallSlide;
    int32_t cornerSolid[4];
    int32_t floorLeft, floorRight, onIce;
    int32_t spikeLeft, spikeRight, spikeAbove, spikeBelow;
};

// The last test of a placement or move, what it read and what it wrote.
struct LastTest {
    bool known = false;
    const AiAgent* agent;
    const FrameRecord* frame;
    int32_t action, facingRight, px, py;
    bool notRising;
    bool tilesAlone; // the flags are the tiles' alone, and the test looked at nothing else
    // The flags are the tiles' alone, and besides them the test looked only for floors in the cells, where no
    // platform lay (none is looked for by a squidy) and no horizontal blade door gave one.
    bool quietCells;
    ContactFlags flags;
    AiAgent* standingOn;
    bool wroteImpaled;
    AiAgent* impaledOn;
};

// The solids list of one placement or move with their body boxes placed once: nothing moves a solid or changes
// its frame while one agent's trial positions are tested. With count -1 (an agent among its own solids, whose
// box moves with it, or more solids than the room) the list is read at every test instead.
constexpr int32_t SOLID_BOXES = 32;
struct SolidBoxes {
    AiAgent* list = nullptr;
    int32_t count = -1;
    WorldBox box[SOLID_BOXES];
    bool horizontalBlade[SOLID_BOXES];
    bool outOfOrder[SOLID_BOXES]; // an edge out of order: the box is tested whatever it is near
    // The tiles read by the last test and what they gave. The map does not change while one agent is placed or
    // moved, and nudges of a unit mostly read the same tiles again. Kept only when no spike was among them, as a
    // spike's contacts also depend on the box's halves and the agent's velocity.
    bool tilesKnown = false;
    int32_t tileKey[8];
    ContactFlags tiles; // the tiles' flags alone
    // The solids that can give a contact to a box lying within `window`, chosen when a tested box first falls
    // outside it: the trial positions of one placement or move lie close together.
    bool windowKnown = false;
    WorldBox window;
    int32_t nearCount;
    uint8_t near[SOLID_BOXES];
    LastTest last;
    // The horizontal blade doors of one 2 x 2 block of cells with their body boxes, for the floors the tests look
    // for there; chosen when a test first looks in that block. Not kept while the agent tested is one of them,
    // nor where there are more than SOLID_BOXES of them.
    bool floorDoorsKnown = false;
    CellBlock floorDoorBlock;
    int32_t floorDoorCount;
    WorldBox floorDoor[SOLID_BOXES];
};
// Filled in place: the record is large, and a copy of it would cost more than the placing. With keepTiles, what
// the tiles gave the last test made with placed is kept: a move that follows its placement at once mostly reads
// the same tiles again, and tile kinds change only when a map is loaded.
void aiPlaceSolids(SolidBoxes* placed, const AiAgent* a, AiAgent* solids, bool keepTiles = false);
// The same test with the solids placed by aiPlaceSolids for a; keeps in solids what the tiles gave and the test
// itself, for the tests of the same placement or move after it.
void aiCheckForAgentCollisionWithTiles(AiAgent* a, SolidBoxes& solids, Vec2f pos);
// Whether every test of a squidy's current frame at the positions from first to last, each coordinate running
// one way between them, would meet nothing: air on every tile read, no solid and no horizontal blade door within
// reach, so that each would only clear the flags and standingOn. False whenever that is not certain (any other
// kind, a frame without a body box, the list of solids read at every test, the map's edge).
bool aiSquidySweepMeetsNothing(const AiAgent* a, const SolidBoxes& solids, Vec2f first, Vec2f last);
// Whether every test of a's current frame at the positions from first to last, on one height and each x running
// one way between them, would give the same flags: on a floor of plain rock reaching past both lower corners,
// with air from the low ceiling row down to the box's bottom row beside and above it, no solid within reach, so
// that each would write only onFloor, floorLeft and floorRight and clear standingOn. False whenever that is not
// certain (a frame without a body box, an impaled agent, the list of solids read at every test, the map's edge).
bool aiFloorWalkMeetsOnlyFloor(const AiAgent* a, const SolidBoxes& solids, Vec2f first, Vec2f last);
// Writes what each of those tests writes.
void aiStoreFloorOnlyContacts(AiAgent* a);
