// Tile collision: what an agent's current frame touches at a trial position (tiles, solids, doors, platforms).
#include "world/tilecollide.h"

#include "render/frames.h"
#include "render/tilemap.h"
#include "world/motion.h"
#include "world/registry.h"

namespace {

// Which contacts a spike gives, and where each half test reads.
enum : uint8_t {
    SPIKE_GIVES_LEFT = 1,  // touchLeft, spikeLeft
    SPIKE_GIVES_RIGHT = 2, // touchRight, spikeRight
    SPIKE_GIVES_UP = 4,    // touchCeiling, spikeAbove
    SPIKE_GIVES_DOWN = 8,  // onFloor, spikeBelow
};
enum : int8_t {
    HALF_L = 1, // the box's left edge in the left half of its tile
    HALF_R = 2, // the right edge in the right half
    HALF_U = 4, // the top in the upper half
    HALF_D = 8, // the bottom in the lower half
    NOT_HERE = -1,
};
enum SpikePlace : int { PLACE_LEFT_COLUMN, PLACE_RIGHT_COLUMN, PLACE_TOP_ROW, PLACE_BOTTOM_ROW };

struct SpikeRule {
    uint8_t gives;
    int8_t needs[4]; // by SpikePlace: the half tests that must all hold, or NOT_HERE
};

constexpr SpikeRule SPIKE_RULES[13] = {
    {0, {NOT_HERE, NOT_HERE, NOT_HERE, NOT_HERE}},                                                  // no spike
    {SPIKE_GIVES_LEFT | SPIKE_GIVES_UP, {HALF_L | HALF_U, NOT_HERE, HALF_U | HALF_L, NOT_HERE}},    // UL
    {SPIKE_GIVES_UP, {NOT_HERE, NOT_HERE, HALF_U, NOT_HERE}},                                       // UU
    {SPIKE_GIVES_RIGHT | SPIKE_GIVES_UP, {NOT_HERE, HALF_R | HALF_U, HALF_U | HALF_R, NOT_HERE}},   // UR
    {SPIKE_GIVES_RIGHT, {NOT_HERE, HALF_R, NOT_HERE, NOT_HERE}},                                    // RR
    {SPIKE_GIVES_RIGHT | SPIKE_GIVES_DOWN, {NOT_HERE, HALF_R | HALF_D, NOT_HERE, HALF_D | HALF_R}}, // DR
    {SPIKE_GIVES_DOWN, {NOT_HERE, NOT_HERE, NOT_HERE, HALF_D}},                                     // DD
    {SPIKE_GIVES_LEFT | SPIKE_GIVES_DOWN, {HALF_L | HALF_D, NOT_HERE, NOT_HERE, HALF_D | HALF_L}},  // DL
    {SPIKE_GIVES_LEFT, {HALF_L, NOT_HERE, NOT_HERE, NOT_HERE}},                                     // LL
    {SPIKE_GIVES_LEFT | SPIKE_GIVES_UP, {HALF_L, NOT_HERE, HALF_U, NOT_HERE}},                      // UULL
    {SPIKE_GIVES_LEFT | SPIKE_GIVES_DOWN, {HALF_L, NOT_HERE, NOT_HERE, HALF_D}},                    // DDLL
    {SPIKE_GIVES_RIGHT | SPIKE_GIVES_UP, {NOT_HERE, HALF_R, HALF_U, NOT_HERE}},                     // UURR
    {SPIKE_GIVES_RIGHT | SPIKE_GIVES_DOWN, {NOT_HERE, HALF_R, NOT_HERE, HALF_D}},                   // DDRR
};

constexpr int32_t PLATFORM_CARRIES_RISING = (1 << 14) | (1 << 15);

bool within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Two extents meet when an end of the first lies in the second or the second lies within the first.
bool extentsMeet(int32_t a0, int32_t a1, int32_t b0, int32_t b1)
{
    return within(a0, b0, b1) || within(a1, b0, b1) || (b0 >= a0 && b1 <= a1);
}

bool isHorizontalBladeDoor(const AiAgent* s) { return s->type == AI_HLBLADEDOOR || s->type == AI_HRBLADEDOOR; }

void clearFlags(AiAgent* a)
{
    for (int k = 0; k < COLLISION_FLAG_COUNT; k++)
        *collisionFlag(a, k) = 0;
}

// The half tests of a box, as HALF_ bits.
int halves(const WorldBox& b)
{
    int h = 0;
    if ((b.left & 16) == 0)
        h |= HALF_L;
    if ((b.right & 16) == 16)
        h |= HALF_R;
    if ((b.top & 16) == 0)
        h |= HALF_U;
    if ((b.bottom & 16) == 16)
        h |= HALF_D;
    return h;
}

// A spike tile met at one place of the box's border: its flags when its rule lists the place and the half
// tests hold, and the velocity with which the agent moves into it.
void touchSpike(AiAgent* a, int32_t column, int32_t row, SpikePlace place, int boxHalves)
{
    int32_t type = tileSpikeType(mapTilePicture(column, row));
    if (type <= TILE_SP_NONE || type > TILE_SP_DDRR)
        return;
    const SpikeRule& rule = SPIKE_RULES[type];
    int8_t needs = rule.needs[place];
    if (needs == NOT_HERE || (boxHalves & needs) != needs)
        return;
    if (rule.gives & SPIKE_GIVES_LEFT)
        a->touchLeft = a->spikeLeft = 1;
    if (rule.gives & SPIKE_GIVES_RIGHT)
        a->touchRight = a->spikeRight = 1;
    if (rule.gives & SPIKE_GIVES_UP)
        a->touchCeiling = a->spikeAbove = 1;
    if (rule.gives & SPIKE_GIVES_DOWN)
        a->onFloor = a->spikeBelow = 1;
    bool into = (place == PLACE_LEFT_COLUMN && a->vx < 0) || (place == PLACE_RIGHT_COLUMN && a->vx > 0) ||
        (place == PLACE_TOP_ROW && a->vy < 0) || (place == PLACE_BOTTOM_ROW && a->vy > 0);
    if (into) {
        a->spikeVx = a->vx;
        a->spikeVy = a->vy;
    }
}

// A tile of one place of the border: a blocking tile sets the in-flag, a spike tile its rule.
void borderTile(AiAgent* a, int32_t column, int32_t row, SpikePlace place, int boxHalves, int32_t* inFlag)
{
    int32_t kind = mapTileKind(column, row);
    if (tileBlocks(kind))
        *inFlag = 1;
    else if (kind == TILE_SPIKE)
        touchSpike(a, column, row, place, boxHalves);
}

bool pointInBox(int32_t x, int32_t y, const WorldBox& b)
{
    return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

} // namespace

void aiCheckForAgentCollisionWithTiles(AiAgent* a, AiAgent* solids, Vec2f pos)
{
    // 1. The box of the current frame at the trial position.
    const FrameRecord* frame = agentFrame(a);
    if (!frame || !frame->body.present)
        return;
    a->standingOn = nullptr;
    clearFlags(a);
    if (a->action == AN_IMPALED)
        return;
    const int32_t px = worldTrunc(pos.x), py = worldTrunc(pos.y);
    const WorldBox box = placeBox(frame->body, a->facingRight, px, py);
    const int32_t left = box.left, right = box.right, top = box.top, bottom = box.bottom;
    const int boxHalves = halves(box);
    const bool squidy = a->type == AI_SQUIDY;

    // 2. Solid agents. Horizontal blade doors are only ceilings here, except for a squidy; their floor role
    // is step 9.
    for (AiAgent* s = solids; s; s = s->scratchNext) {
        WorldBox sb;
        if (!agentBodyBox(s, &sb))
            continue;
        bool sideAndFloor = !isHorizontalBladeDoor(s) || squidy;
        if (sideAndFloor && extentsMeet(top, bottom, sb.top, sb.bottom)) {
            if (left <= sb.left) {
                if (right + 1 >= sb.left)
                    a->touchRight = 1;
                if (right >= sb.left)
                    a->inRight = 1;
            }
            if (right >= sb.right) {
                if (left - 1 <= sb.right)
                    a->touchLeft = 1;
                if (left <= sb.right)
                    a->inLeft = 1;
            }
        }
        if (extentsMeet(left, right, sb.left, sb.right)) {
            if (sideAndFloor && top <= sb.top) {
                if (bottom + 1 >= sb.top)
                    a->onFloor = 1;
                if (bottom >= sb.top)
                    a->inFloor = 1;
            }
            if (bottom >= sb.bottom) {
                if (top - 1 <= sb.bottom)
                    a->touchCeiling = 1;
                if (top <= sb.bottom)
                    a->inCeiling = 1;
            }
        }
    }

    // 3. The side columns, with the touch one unit outside.
    const int32_t leftColumn = left >> TILE_SHIFT, rightColumn = right >> TILE_SHIFT;
    const int32_t topRow = top >> TILE_SHIFT, bottomRow = bottom >> TILE_SHIFT;
    for (int32_t r = topRow; r <= bottomRow; r++) {
        borderTile(a, leftColumn, r, PLACE_LEFT_COLUMN, boxHalves, &a->inLeft);
        if (tileBlocks(mapTileKind((left - 1) >> TILE_SHIFT, r)))
            a->touchLeft = 1;
        borderTile(a, rightColumn, r, PLACE_RIGHT_COLUMN, boxHalves, &a->inRight);
        if (tileBlocks(mapTileKind((right + 1) >> TILE_SHIFT, r)))
            a->touchRight = 1;
    }

    // 4. The top and bottom rows, the ceiling rows above and the floor row below.
    if (leftColumn <= rightColumn) {
        const int32_t floorRow = (bottom + 1) >> TILE_SHIFT;
        bool allIceOrInvisible = true, allInvisible = true;
        for (int32_t c = leftColumn; c <= rightColumn; c++) {
            borderTile(a, c, topRow, PLACE_TOP_ROW, boxHalves, &a->inCeiling);
            if (tileBlocks(mapTileKind(c, (top - 1) >> TILE_SHIFT)))
                a->touchCeiling = 1;
            if (tileBlocks(mapTileKind(c, (top - 33) >> TILE_SHIFT)))
                a->lowCeiling = 1;
            borderTile(a, c, bottomRow, PLACE_BOTTOM_ROW, boxHalves, &a->inFloor);
            int32_t floorKind = mapTileKind(c, floorRow);
            if (tileBlocks(floorKind))
                a->onFloor = 1;
            if (floorKind != TILE_ICE && floorKind != TILE_INVISIBLE)
                allIceOrInvisible = false;
            if (floorKind != TILE_INVISIBLE)
                allInvisible = false;
        }
        // Invisible tiles alone are no ice; next to ice they count as ice.
        if (allIceOrInvisible && !allInvisible)
            a->onIce = 1;
    }

    // 5. Wall grab: only off the floor and the ceiling, facing the wall touched, and only when the whole
    // column outside (from 80 units above the position down) is plain solid: ice and invisible walls cannot
    // be grabbed.
    const bool facingRight = a->facingRight != 0;
    if (!a->touchCeiling && !a->onFloor && ((a->touchLeft && !facingRight) || (a->touchRight && facingRight))) {
        a->canWallSlide = 1;
        int32_t column = facingRight ? (right + 1) >> TILE_SHIFT : (left - 1) >> TILE_SHIFT;
        for (int32_t r = (py - 80) >> TILE_SHIFT; r <= py >> TILE_SHIFT; r++)
            if (mapTileKind(column, r) != TILE_SOLID)
                a->canWallSlide = 0;
    }

    // 6. Corners, only when wedged on all four sides: a corner is solid when its point lies in a blocking
    // tile or in the box of a solid agent (both at world positions).
    if (a->inLeft && a->inRight && a->inCeiling && a->inFloor) {
        const int32_t cornerX[4] = {left, right, left, right};
        const int32_t cornerY[4] = {top, top, bottom, bottom};
        for (int k = 0; k < 4; k++) {
            a->cornerSolid[k] = tileBlocks(mapTileKind(cornerX[k] >> TILE_SHIFT, cornerY[k] >> TILE_SHIFT)) ? 1 : 0;
            for (AiAgent* s = solids; s; s = s->scratchNext) {
                WorldBox sb;
                if (agentBodyBox(s, &sb) && pointInBox(cornerX[k], cornerY[k], sb))
                    a->cornerSolid[k] = 1;
            }
        }
    }

    // 7. The floor just beyond each lower corner.
    const int32_t floorRow = (bottom + 1) >> TILE_SHIFT;
    a->floorLeft = tileBlocks(mapTileKind((left - 1) >> TILE_SHIFT, floorRow)) ? 1 : 0;
    a->floorRight = tileBlocks(mapTileKind((right + 1) >> TILE_SHIFT, floorRow)) ? 1 : 0;

    // 8. Ghosts pass over doors and platforms; nobody needs them when the floor reaches past both corners.
    if (a->type == AI_GHOST)
        return;
    if (a->onFloor && a->floorLeft && a->floorRight)
        return;

    // 9. Horizontal blade doors as floors, and 10. platforms, both from the 2 x 2 cells around the
    // position. The cells are walked directly: scratchNext still holds the caller's solids list.
    const CellBlock block = cellBlock2x2(pos.x, pos.y);
    bool groundServed = false;
    for (int row = block.row0; row <= block.row1; row++)
        for (int col = block.col0; col <= block.col1; col++)
            for (AiAgent* d = cells[row][col]; d; d = d->cellNext) {
                WorldBox db;
                if (d == a || !isHorizontalBladeDoor(d) || !agentBodyBox(d, &db))
                    continue;
                bool meet = extentsMeet(left, right, db.left, db.right);
                if (meet && within(bottom + 4, db.top + 5, db.bottom)) {
                    a->standingOn = nullptr;
                    a->onFloor = 1;
                    if (left >= db.left)
                        a->floorLeft = 1;
                    if (right <= db.right)
                        a->floorRight = 1;
                    groundServed = true;
                }
                if (meet && within(bottom + 3, db.top + 5, db.bottom))
                    a->inFloor = 1;
            }
    if (squidy)
        return;
    const bool notRising = pos.y >= a->y && a->vy >= 0;
    for (int row = block.row0; row <= block.row1; row++)
        for (int col = block.col0; col <= block.col1; col++)
            for (AiAgent* p = cells[row][col]; p; p = p->cellNext) {
                if (p == a || p->type != AI_PLATFORM)
                    continue;
                // Considered only while no floor has been found and the box is not in a floor.
                if (a->onFloor || a->inFloor)
                    continue;
                const FrameRecord* pf = agentFrame(p);
                if (!pf || !pf->hurt.present)
                    continue;
                WorldBox surface = placeBox(pf->hurt, p->facingRight, worldTrunc(p->x), worldTrunc(p->y));
                const int32_t ps = surface.bottom;
                const bool meet = extentsMeet(left, right, surface.left, surface.right);
                const bool onSurface = meet && bottom + 4 == ps;
                if (onSurface && notRising) {
                    if (left >= surface.left)
                        a->floorLeft = 1;
                    if (right <= surface.right)
                        a->floorRight = 1;
                }
                if (groundServed)
                    continue;
                if (onSurface && (notRising || (p->param & PLATFORM_CARRIES_RISING))) {
                    if (a->type == AI_GIRL && a->jumpFrames >= 1 && (a->moveY < 0 || a->impaledOn)) {
                        // Dropping through: impaledOn keeps the platform while she passes it.
                        a->onFloor = 0;
                        a->standingOn = nullptr;
                        a->impaledOn = p;
                        aiSetAnAction(a, AN_FALL);
                    } else {
                        a->onFloor = 1;
                        a->standingOn = p;
                        a->impaledOn = nullptr;
                        groundServed = true;
                    }
                } else {
                    a->standingOn = nullptr;
                    a->impaledOn = nullptr;
                }
            }
}
