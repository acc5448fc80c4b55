// Tile collision: what an agent's current frame touches at a trial position (tiles, solids, doors, platforms).
#include "world/tilecollide.h"

#include "render/frames.h"
#include "render/tilemap.h"
#include "world/motion.h"
#include "world/registry.h"

#include <cstddef>
#include <cstring>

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

// The collision flags while a test gathers them, stored into the agent once at the end of the tile part:
// as locals they stay in registers between the many tile lookups.
struct Contacts : ContactFlags {
    bool metSpike; // a spike tile was among the tiles read
};

// The agent's 21 collision flags lie side by side in CollisionFlag order, as ContactFlags holds them.
static_assert(offsetof(AiAgent, spikeBelow) - offsetof(AiAgent, lowCeiling) ==
                  (COLLISION_FLAG_COUNT - 1) * sizeof(int32_t),
              "the collision flags are one run of i32");
static_assert(sizeof(ContactFlags) == COLLISION_FLAG_COUNT * sizeof(int32_t), "ContactFlags is the 21 flags");

// The 84 bytes of flags moved in pieces of 16 and a last one of 4: moved as one block, the compiler may pick a
// string instruction, whose start costs more than the move itself.
void moveFlags(void* to, const void* from)
{
    unsigned char* t = static_cast<unsigned char*>(to);
    const unsigned char* f = static_cast<const unsigned char*>(from);
    std::memcpy(t, f, 16);
    std::memcpy(t + 16, f + 16, 16);
    std::memcpy(t + 32, f + 32, 16);
    std::memcpy(t + 48, f + 48, 16);
    std::memcpy(t + 64, f + 64, 16);
    std::memcpy(t + 80, f + 80, sizeof(ContactFlags) - 80);
}

constexpr ContactFlags NO_CONTACTS{};

void storeContacts(AiAgent* a, const ContactFlags& c)
{
    moveFlags(reinterpret_cast<unsigned char*>(a) + offsetof(AiAgent, lowCeiling), &c);
}

void takeContacts(const AiAgent* a, ContactFlags* c)
{
    moveFlags(c, reinterpret_cast<const unsigned char*>(a) + offsetof(AiAgent, lowCeiling));
}

// The logical layer as mapTileKind reads it (outside the map, or without one, every tile is solid), held in
// locals for one test: stores to the agent's flags would otherwise make the compiler load the layer's pointer
// and size again for every tile.
struct TileLayer {
    const int32_t* kinds;
    uint32_t width, height;

    TileLayer()
    {
        bool present = mapLogical && TILEMAP_X > 0 && TILEMAP_Y > 0;
        kinds = mapLogical;
        width = present ? static_cast<uint32_t>(TILEMAP_X) : 0u;
        height = present ? static_cast<uint32_t>(TILEMAP_Y) : 0u;
    }
    int32_t kind(int32_t column, int32_t row) const
    {
        // One unsigned test per axis: a negative index falls outside too.
        if (static_cast<uint32_t>(column) >= width || static_cast<uint32_t>(row) >= height)
            return TILE_SOLID;
        return kinds[static_cast<size_t>(row) * width + static_cast<size_t>(column)];
    }
    bool blocks(int32_t column, int32_t row) const { return tileBlocks(kind(column, row)); }
};

// The same layer for a test whose every tile lies on the map (the usual case), read without the edge tests.
struct InsideLayer {
    const int32_t* kinds;
    size_t width;

    explicit InsideLayer(const TileLayer& map) : kinds(map.kinds), width(map.width) {}
    int32_t kind(int32_t column, int32_t row) const
    {
        return kinds[static_cast<size_t>(row) * width + static_cast<size_t>(column)];
    }
    bool blocks(int32_t column, int32_t row) const { return tileBlocks(kind(column, row)); }
};

// Whether the tiles of rows row0 to row1, columns col0 to col1, all on the map, are all air; the row's kinds are
// or-ed together, as a branch a tile costs more than the few tiles of a row.
bool tilesAllAir(const int32_t* kinds, size_t width, int32_t row0, int32_t row1, int32_t col0, int32_t col1)
{
    for (int32_t r = row0; r <= row1; r++) {
        const int32_t* row = kinds + static_cast<size_t>(r) * width;
        int32_t any = 0;
        for (int32_t col = col0; col <= col1; col++)
            any |= row[col];
        if (any != TILE_NONE)
            return false;
    }
    return true;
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
void touchSpike(AiAgent* a, Contacts* c, int32_t column, int32_t row, SpikePlace place, const WorldBox& box)
{
    c->metSpike = true;
    int32_t type = tileSpikeType(mapTilePicture(column, row));
    if (type <= TILE_SP_NONE || type > TILE_SP_DDRR)
        return;
    const SpikeRule& rule = SPIKE_RULES[type];
    int8_t needs = rule.needs[place];
    if (needs == NOT_HERE || (halves(box) & needs) != needs)
        return;
    if (rule.gives & SPIKE_GIVES_LEFT)
        c->touchLeft = c->spikeLeft = 1;
    if (rule.gives & SPIKE_GIVES_RIGHT)
        c->touchRight = c->spikeRight = 1;
    if (rule.gives & SPIKE_GIVES_UP)
        c->touchCeiling = c->spikeAbove = 1;
    if (rule.gives & SPIKE_GIVES_DOWN)
        c->onFloor = c->spikeBelow = 1;
    bool into = (place == PLACE_LEFT_COLUMN && a->vx < 0) || (place == PLACE_RIGHT_COLUMN && a->vx > 0) ||
        (place == PLACE_TOP_ROW && a->vy < 0) || (place == PLACE_BOTTOM_ROW && a->vy > 0);
    if (into) {
        a->spikeVx = a->vx;
        a->spikeVy = a->vy;
    }
}

// A tile of one place of the border: a blocking tile sets the in-flag, a spike tile its rule.
template <class Layer>
void borderTile(const Layer& map, AiAgent* a, Contacts* c, int32_t column, int32_t row, SpikePlace place,
                const WorldBox& box, int32_t* inFlag)
{
    int32_t kind = map.kind(column, row);
    if (tileBlocks(kind))
        *inFlag = 1;
    else if (kind == TILE_SPIKE)
        touchSpike(a, c, column, row, place, box);
}

// All eight at once: the compiler compares the two keys as whole vectors.
bool sameTiles(const int32_t* a, const int32_t* b) { return std::memcmp(a, b, 8 * sizeof(int32_t)) == 0; }

// Whether a solid's box can give the box any contact: the side, floor and ceiling tests all need the box grown by
// one unit to overlap it. Boxes with an edge out of order are always tested.
bool outOfOrder(const WorldBox& b) { return b.left > b.right || b.top > b.bottom; }
bool grownMeets(const WorldBox& b, const WorldBox& sb)
{
    return b.right + 1 >= sb.left && b.left - 1 <= sb.right && b.bottom + 1 >= sb.top && b.top - 1 <= sb.bottom;
}

// A box within the window grown by a unit meets no more than the window grown by a unit does.
constexpr int32_t SOLID_WINDOW_MARGIN = 64;
void chooseNearSolids(SolidBoxes* solids, const WorldBox& box)
{
    const WorldBox w = {box.left - SOLID_WINDOW_MARGIN, box.right + SOLID_WINDOW_MARGIN, box.top - SOLID_WINDOW_MARGIN,
                        box.bottom + SOLID_WINDOW_MARGIN};
    int32_t n = 0;
    for (int32_t i = 0; i < solids->count; i++)
        if (solids->outOfOrder[i] || grownMeets(w, solids->box[i]))
            solids->near[n++] = static_cast<uint8_t>(i);
    solids->window = w;
    solids->nearCount = n;
    solids->windowKnown = true;
}

bool pointInBox(int32_t x, int32_t y, const WorldBox& b)
{
    return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

// The solids' boxes, from the placed boxes or, without them, from the agents of the list.
template <class Visit>
void eachSolidBox(const SolidBoxes& solids, Visit visit)
{
    if (solids.count >= 0) {
        for (int32_t i = 0; i < solids.count; i++)
            visit(solids.box[i], solids.horizontalBlade[i]);
        return;
    }
    for (const AiAgent* s = solids.list; s; s = s->scratchNext) {
        WorldBox sb;
        if (agentBodyBox(s, &sb))
            visit(sb, isHorizontalBladeDoor(s));
    }
}

// The floor row below the box (step 4's last part) and the floor just beyond each lower corner (step 7).
template <class Layer>
void floorContacts(const Layer& map, Contacts& c, const WorldBox& box)
{
    const int32_t floorRow = (box.bottom + 1) >> TILE_SHIFT;
    bool allIceOrInvisible = true, allInvisible = true;
    for (int32_t col = box.left >> TILE_SHIFT; col <= box.right >> TILE_SHIFT; col++) {
        int32_t floorKind = map.kind(col, floorRow);
        if (tileBlocks(floorKind))
            c.onFloor = 1;
        if (floorKind != TILE_ICE && floorKind != TILE_INVISIBLE)
            allIceOrInvisible = false;
        if (floorKind != TILE_INVISIBLE)
            allInvisible = false;
    }
    // Invisible tiles alone are no ice; next to ice they count as ice. (No column at all is no ice either.)
    if (allIceOrInvisible && !allInvisible)
        c.onIce = 1;
    c.floorLeft = map.blocks((box.left - 1) >> TILE_SHIFT, floorRow) ? 1 : 0;
    c.floorRight = map.blocks((box.right + 1) >> TILE_SHIFT, floorRow) ? 1 : 0;
}

// Steps 3, 4 and 7 of the test: the box's border tiles, the rows above and below it and the floor beyond its
// lower corners.
template <class Layer>
void borderContacts(const Layer& map, AiAgent* a, Contacts& c, const WorldBox& box)
{
    const int32_t left = box.left, right = box.right, top = box.top, bottom = box.bottom;
    // 3. The side columns, with the touch one unit outside.
    const int32_t leftColumn = left >> TILE_SHIFT, rightColumn = right >> TILE_SHIFT;
    const int32_t topRow = top >> TILE_SHIFT, bottomRow = bottom >> TILE_SHIFT;
    const int32_t leftOutside = (left - 1) >> TILE_SHIFT, rightOutside = (right + 1) >> TILE_SHIFT;
    for (int32_t r = topRow; r <= bottomRow; r++) {
        borderTile(map, a, &c, leftColumn, r, PLACE_LEFT_COLUMN, box, &c.inLeft);
        if (map.blocks(leftOutside, r))
            c.touchLeft = 1;
        borderTile(map, a, &c, rightColumn, r, PLACE_RIGHT_COLUMN, box, &c.inRight);
        if (map.blocks(rightOutside, r))
            c.touchRight = 1;
    }

    // 4. The top and bottom rows and the ceiling rows above; the floor row below comes with step 7.
    if (leftColumn <= rightColumn) {
        const int32_t ceilingRow = (top - 1) >> TILE_SHIFT, lowCeilingRow = (top - 33) >> TILE_SHIFT;
        for (int32_t col = leftColumn; col <= rightColumn; col++) {
            borderTile(map, a, &c, col, topRow, PLACE_TOP_ROW, box, &c.inCeiling);
            if (map.blocks(col, ceilingRow))
                c.touchCeiling = 1;
            if (map.blocks(col, lowCeilingRow))
                c.lowCeiling = 1;
            borderTile(map, a, &c, col, bottomRow, PLACE_BOTTOM_ROW, box, &c.inFloor);
        }
    }
    floorContacts(map, c, box);
}

// Steps 3, 4 and 7 for a box on the map whose tiles from the low ceiling row down to its bottom row are all
// air, from the border columns outside it: the rows' tiles would raise no flag and meet no spike, so only the
// floor row below the box can give anything. False, with nothing written, when a tile there is not air.
bool airAboveFloor(const InsideLayer& map, Contacts& c, const WorldBox& box)
{
    const int32_t leftOutside = (box.left - 1) >> TILE_SHIFT, rightOutside = (box.right + 1) >> TILE_SHIFT;
    const int32_t bottomRow = box.bottom >> TILE_SHIFT, floorRow = (box.bottom + 1) >> TILE_SHIFT;
    if (!tilesAllAir(map.kinds, map.width, (box.top - 33) >> TILE_SHIFT, bottomRow, leftOutside, rightOutside))
        return false;
    if (floorRow != bottomRow) // else the floor row is the box's own bottom row, all air
        floorContacts(map, c, box);
    return true;
}

} // namespace

void aiPlaceSolids(SolidBoxes* placed, const AiAgent* a, AiAgent* solids, bool keepTiles)
{
    placed->list = solids;
    placed->count = -1;
    placed->tilesKnown = keepTiles && placed->tilesKnown;
    placed->last.known = false;
    placed->windowKnown = false;
    placed->floorDoorsKnown = false;
    int32_t n = 0;
    for (const AiAgent* s = solids; s; s = s->scratchNext) {
        if (s == a || n == SOLID_BOXES)
            return; // its own box moves with it, or too many: the list is read at every test
        if (agentBodyBox(s, &placed->box[n])) {
            placed->horizontalBlade[n] = isHorizontalBladeDoor(s);
            placed->outOfOrder[n] = outOfOrder(placed->box[n]);
            n++;
        }
    }
    placed->count = n;
}

void aiCheckForAgentCollisionWithTiles(AiAgent* a, AiAgent* solids, Vec2f pos)
{
    SolidBoxes listed;
    listed.list = solids;
    aiCheckForAgentCollisionWithTiles(a, listed, pos);
}

namespace {

// Step 2 for one solid's box. Horizontal blade doors are only ceilings here, except for a squidy; their floor
// role is step 9.
void touchSolid(Contacts& c, const WorldBox& box, const WorldBox& sb, bool sideAndFloor)
{
    const int32_t left = box.left, right = box.right, top = box.top, bottom = box.bottom;
    if (sideAndFloor && extentsMeet(top, bottom, sb.top, sb.bottom)) {
        if (left <= sb.left) {
            if (right + 1 >= sb.left)
                c.touchRight = 1;
            if (right >= sb.left)
                c.inRight = 1;
        }
        if (right >= sb.right) {
            if (left - 1 <= sb.right)
                c.touchLeft = 1;
            if (left <= sb.right)
                c.inLeft = 1;
        }
    }
    if (extentsMeet(left, right, sb.left, sb.right)) {
        if (sideAndFloor && top <= sb.top) {
            if (bottom + 1 >= sb.top)
                c.onFloor = 1;
            if (bottom >= sb.top)
                c.inFloor = 1;
        }
        if (bottom >= sb.bottom) {
            if (top - 1 <= sb.bottom)
                c.touchCeiling = 1;
            if (top <= sb.bottom)
                c.inCeiling = 1;
        }
    }
}

// 2. Solid agents, from the placed boxes near the box or, without them, from the list. False when no solid's
// box was tested, so the flags are as the tiles gave them.
bool touchSolids(Contacts& c, SolidBoxes& solids, const WorldBox& box, bool squidy)
{
    bool tested = false;
    if (solids.count > 0 && outOfOrder(box)) {
        for (int32_t i = 0; i < solids.count; i++)
            touchSolid(c, box, solids.box[i], !solids.horizontalBlade[i] || squidy);
        tested = true;
    } else if (solids.count > 0) {
        if (!solids.windowKnown || !boxWithin(box, solids.window))
            chooseNearSolids(&solids, box);
        for (int32_t k = 0; k < solids.nearCount; k++) {
            const int32_t i = solids.near[k];
            if (solids.outOfOrder[i] || grownMeets(box, solids.box[i])) {
                touchSolid(c, box, solids.box[i], !solids.horizontalBlade[i] || squidy);
                tested = true;
            }
        }
    } else if (solids.count < 0) {
        eachSolidBox(solids, [&](const WorldBox& sb, bool horizontalBlade) {
            touchSolid(c, box, sb, !horizontalBlade || squidy);
            tested = true;
        });
    }
    return tested;
}

// Whether touchSolids would test no solid's box for box, with the window of near solids already chosen around
// it (false when it is not, or when the solids are read from the list).
bool noSolidNear(const SolidBoxes& solids, const WorldBox& box)
{
    if (solids.count == 0)
        return true;
    if (solids.count < 0 || outOfOrder(box) || !solids.windowKnown || !boxWithin(box, solids.window))
        return false;
    for (int32_t k = 0; k < solids.nearCount; k++) {
        const int32_t i = solids.near[k];
        if (solids.outOfOrder[i] || grownMeets(box, solids.box[i]))
            return false;
    }
    return true;
}

// 5. Wall grab, for an agent off the floor and the ceiling that faces the wall it touches: only when the whole
// column outside (from 80 units above the position down) is plain solid; ice and invisible walls cannot be
// grabbed.
void wallGrab(const TileLayer& map, Contacts& c, int32_t column, int32_t py)
{
    c.canWallSlide = 1;
    for (int32_t r = (py - 80) >> TILE_SHIFT; r <= py >> TILE_SHIFT; r++)
        if (map.kind(column, r) != TILE_SOLID)
            c.canWallSlide = 0;
}

// 6. Corners, for a box wedged on all four sides: a corner is solid when its point lies in a blocking tile or in
// the box of a solid agent (both at world positions).
void solidCorners(const TileLayer& map, Contacts& c, const SolidBoxes& solids, const WorldBox& box)
{
    const int32_t cornerX[4] = {box.left, box.right, box.left, box.right};
    const int32_t cornerY[4] = {box.top, box.top, box.bottom, box.bottom};
    for (int k = 0; k < 4; k++) {
        c.cornerSolid[k] = map.blocks(cornerX[k] >> TILE_SHIFT, cornerY[k] >> TILE_SHIFT) ? 1 : 0;
        eachSolidBox(solids, [&](const WorldBox& sb, bool) {
            if (pointInBox(cornerX[k], cornerY[k], sb))
                c.cornerSolid[k] = 1;
        });
    }
}

constexpr uint32_t FLOOR_DOOR_KINDS = kindBit(AI_HLBLADEDOOR) | kindBit(AI_HRBLADEDOOR);

bool sameBlock(const CellBlock& a, const CellBlock& b)
{
    return a.row0 == b.row0 && a.row1 == b.row1 && a.col0 == b.col0 && a.col1 == b.col1;
}

// Whether a cell of the block may hold an agent of a kind in mask.
bool blockMayHold(const CellBlock& b, uint32_t mask)
{
    bool any = false;
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            any |= cellMayHold(row, col, mask);
    return any;
}

// What a horizontal blade door's box db gives the box as a floor: bit 0 the floor, bit 1 the box in it.
int doorFloor(const WorldBox& box, const WorldBox& db)
{
    if (!extentsMeet(box.left, box.right, db.left, db.right))
        return 0;
    return (within(box.bottom + 4, db.top + 5, db.bottom) ? 1 : 0) |
        (within(box.bottom + 3, db.top + 5, db.bottom) ? 2 : 0);
}

// The horizontal blade doors of the block with their boxes, in the order of the cells' walk, when a is none of
// them and they fit.
void chooseFloorDoors(SolidBoxes& solids, const AiAgent* a, const CellBlock& block)
{
    solids.floorDoorBlock = block;
    solids.floorDoorCount = 0;
    bool known = true;
    for (int row = block.row0; row <= block.row1; row++)
        for (int col = block.col0; col <= block.col1; col++) {
            if (!cellMayHold(row, col, FLOOR_DOOR_KINDS))
                continue;
            cellVisit(row, col, FLOOR_DOOR_KINDS, [&](const AiAgent* d, int32_t) {
                if (d == a || solids.floorDoorCount == SOLID_BOXES)
                    known = false;
                else if (agentBodyBox(d, &solids.floorDoor[solids.floorDoorCount]))
                    solids.floorDoorCount++;
            });
        }
    solids.floorDoorsKnown = known;
}

// After a test whose floors from the cells were quiet, whether those of a test at (px, py) would be quiet too:
// in the same block, which then holds no platform either, the doors chosen for it give box nothing.
bool quietCellsAt(const SolidBoxes& solids, const WorldBox& box, int32_t px, int32_t py)
{
    if (!solids.floorDoorsKnown || !sameBlock(cellBlock2x2At(px, py), solids.floorDoorBlock))
        return false;
    for (int32_t i = 0; i < solids.floorDoorCount; i++)
        if (doorFloor(box, solids.floorDoor[i]) != 0)
            return false;
    return true;
}

// 9. Horizontal blade doors as floors, and 10. platforms, both from the 2 x 2 cells around the truncated
// position (px, py). The cells are walked directly: scratchNext still holds the caller's solids list. With the
// solids placed, the doors' boxes are taken once for a block, as nothing moves a door while one agent's trial
// positions are tested. True when the doors gave nothing and no platform was looked at.
bool floorsFromCells(AiAgent* a, SolidBoxes& solids, const WorldBox& box, Vec2f pos, int32_t px, int32_t py,
                     bool* wroteImpaled)
{
    const int32_t left = box.left, right = box.right, bottom = box.bottom;
    const CellBlock block = cellBlock2x2At(px, py);
    bool groundServed = false;
    int gave = 0;
    auto door = [&](const WorldBox& db) {
        const int g = doorFloor(box, db);
        if (g & 1) {
            a->standingOn = nullptr;
            a->onFloor = 1;
            if (left >= db.left)
                a->floorLeft = 1;
            if (right <= db.right)
                a->floorRight = 1;
            groundServed = true;
        }
        if (g & 2)
            a->inFloor = 1;
        gave |= g;
    };
    if (solids.count >= 0 && !(solids.floorDoorsKnown && sameBlock(block, solids.floorDoorBlock)))
        chooseFloorDoors(solids, a, block);
    if (solids.count >= 0 && solids.floorDoorsKnown) {
        for (int32_t i = 0; i < solids.floorDoorCount; i++)
            door(solids.floorDoor[i]);
    } else {
        for (int row = block.row0; row <= block.row1; row++)
            for (int col = block.col0; col <= block.col1; col++) {
                if (!cellMayHold(row, col, FLOOR_DOOR_KINDS))
                    continue;
                cellVisit(row, col, FLOOR_DOOR_KINDS, [&](const AiAgent* d, int32_t) {
                    WorldBox db;
                    if (d != a && agentBodyBox(d, &db))
                        door(db);
                });
            }
    }
    if (a->type == AI_SQUIDY)
        return gave == 0;
    if (!blockMayHold(block, kindBit(AI_PLATFORM)))
        return gave == 0;
    const bool notRising = pos.y >= a->y && a->vy >= 0;
    for (int row = block.row0; row <= block.row1; row++)
        for (int col = block.col0; col <= block.col1; col++)
            for (AiAgent* p = cellMayHold(row, col, kindBit(AI_PLATFORM)) ? cells[row][col] : nullptr; p;
                 p = p->cellNext) {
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
                        *wroteImpaled = true;
                        aiSetAnAction(a, AN_FALL);
                    } else {
                        a->onFloor = 1;
                        a->standingOn = p;
                        a->impaledOn = nullptr;
                        *wroteImpaled = true;
                        groundServed = true;
                    }
                } else {
                    a->standingOn = nullptr;
                    a->impaledOn = nullptr;
                    *wroteImpaled = true;
                }
            }
    return false;
}

} // namespace

bool aiSquidySweepMeetsNothing(const AiAgent* a, const SolidBoxes& solids, Vec2f first, Vec2f last)
{
    const FrameRecord* frame = agentFrame(a);
    if (a->type != AI_SQUIDY || !frame || !frame->body.present || solids.count < 0)
        return false;
    const int32_t x0 = worldTrunc(first.x), y0 = worldTrunc(first.y), x1 = worldTrunc(last.x), y1 = worldTrunc(last.y);
    if (x0 == WORLD_OUTSIDE || y0 == WORLD_OUTSIDE || x1 == WORLD_OUTSIDE || y1 == WORLD_OUTSIDE)
        return false;
    // Every box between lies within the boxes at the two ends.
    const WorldBox b0 = placeBox(frame->body, a->facingRight, x0, y0),
                   b1 = placeBox(frame->body, a->facingRight, x1, y1);
    const WorldBox swept = {Mini(b0.left, b1.left), Maxi(b0.right, b1.right), Mini(b0.top, b1.top),
                            Maxi(b0.bottom, b1.bottom)};
    if (outOfOrder(b0))
        return false;
    // The tiles: from the low ceiling row above the highest box to the floor row below the lowest, and from the
    // column outside the leftmost box to the one outside the rightmost, all on the map and all air.
    const TileLayer map;
    const int32_t col0 = (swept.left - 1) >> TILE_SHIFT, col1 = (swept.right + 1) >> TILE_SHIFT;
    const int32_t row0 = (swept.top - 33) >> TILE_SHIFT, row1 = (swept.bottom + 1) >> TILE_SHIFT;
    if (col0 < 0 || static_cast<uint32_t>(col1) >= map.width || row0 < 0 || static_cast<uint32_t>(row1) >= map.height)
        return false;
    if (!tilesAllAir(map.kinds, map.width, row0, row1, col0, col1))
        return false;
    // The solids: a contact needs the box grown by a unit to meet one.
    for (int32_t i = 0; i < solids.count; i++)
        if (solids.outOfOrder[i] || grownMeets(swept, solids.box[i]))
            return false;
    // The horizontal blade doors of the 2 x 2 blocks along the way: a floor from one needs the box's bottom within
    // the door's box. (A squidy passes over platforms.)
    const CellBlock e0 = cellBlock2x2At(x0, y0), e1 = cellBlock2x2At(x1, y1);
    const uint32_t doorKinds = kindBit(AI_HLBLADEDOOR) | kindBit(AI_HRBLADEDOOR);
    for (int row = Mini(e0.row0, e1.row0); row <= Maxi(e0.row1, e1.row1); row++)
        for (int col = Mini(e0.col0, e1.col0); col <= Maxi(e0.col1, e1.col1); col++)
            if (cellMayHold(row, col, doorKinds) && cellFind(row, col, doorKinds, [&](const AiAgent* d, int32_t) {
                    WorldBox db;
                    return d != a && agentBodyBox(d, &db) && (outOfOrder(db) || boxesOverlap(swept, db));
                }))
                return false;
    return true;
}

bool aiFloorWalkMeetsOnlyFloor(const AiAgent* a, const SolidBoxes& solids, Vec2f first, Vec2f last)
{
    const FrameRecord* frame = agentFrame(a);
    if (!frame || !frame->body.present || a->action == AN_IMPALED || solids.count < 0)
        return false;
    const int32_t x0 = worldTrunc(first.x), x1 = worldTrunc(last.x), y = worldTrunc(first.y);
    if (x0 == WORLD_OUTSIDE || x1 == WORLD_OUTSIDE || y == WORLD_OUTSIDE || worldTrunc(last.y) != y)
        return false;
    // Every box between lies within the boxes at the two ends, and all have the same rows.
    const WorldBox b0 = placeBox(frame->body, a->facingRight, x0, y), b1 = placeBox(frame->body, a->facingRight, x1, y);
    if (outOfOrder(b0))
        return false;
    const WorldBox swept = {Mini(b0.left, b1.left), Maxi(b0.right, b1.right), b0.top, b0.bottom};
    // The tiles: from the low ceiling row down to the bottom row, and from the column outside the leftmost box to
    // the one outside the rightmost, all on the map and all air; the row below the bottom one all rock.
    const TileLayer map;
    const int32_t col0 = (swept.left - 1) >> TILE_SHIFT, col1 = (swept.right + 1) >> TILE_SHIFT;
    const int32_t row0 = (swept.top - 33) >> TILE_SHIFT, bottomRow = swept.bottom >> TILE_SHIFT;
    const int32_t floorRow = (swept.bottom + 1) >> TILE_SHIFT;
    if (floorRow == bottomRow || col0 < 0 || static_cast<uint32_t>(col1) >= map.width || row0 < 0 ||
        static_cast<uint32_t>(floorRow) >= map.height)
        return false;
    if (!tilesAllAir(map.kinds, map.width, row0, bottomRow, col0, col1))
        return false;
    const int32_t* floor = map.kinds + static_cast<size_t>(floorRow) * map.width;
    for (int32_t col = col0; col <= col1; col++)
        if (floor[col] != TILE_SOLID)
            return false;
    // The solids: a contact needs the box grown by a unit to meet one. (With the floor past both corners, no
    // door or platform is looked at.)
    for (int32_t i = 0; i < solids.count; i++)
        if (solids.outOfOrder[i] || grownMeets(swept, solids.box[i]))
            return false;
    return true;
}

void aiStoreFloorOnlyContacts(AiAgent* a)
{
    ContactFlags floorOnly{};
    floorOnly.onFloor = floorOnly.floorLeft = floorOnly.floorRight = 1;
    storeContacts(a, floorOnly);
    a->standingOn = nullptr;
}

// The rows and columns the tiles' part of a test reads for box. Without a spike among them, what they give
// depends on these alone; the ceiling row is the one below lowCeilingRow.
struct TileKey {
    int32_t at[8]; // leftOutside, left column, right column, rightOutside, lowCeilingRow, top, bottom, floor rows
};
TileKey tileKeyOf(const WorldBox& box)
{
    return {{(box.left - 1) >> TILE_SHIFT, box.left >> TILE_SHIFT, box.right >> TILE_SHIFT,
             (box.right + 1) >> TILE_SHIFT, (box.top - 33) >> TILE_SHIFT, box.top >> TILE_SHIFT,
             box.bottom >> TILE_SHIFT, (box.bottom + 1) >> TILE_SHIFT}};
}

// What a test of the tiles' flags alone looked at besides the tiles.
enum class TilesAlone { NO, NOTHING_ELSE, QUIET_CELLS };

// The test of aiCheckForAgentCollisionWithTiles for a frame with a body box at pos, truncated to (px, py);
// wroteImpaled is set when it wrote impaledOn. Says whether the flags are the tiles' alone, with no solid's box,
// no wall to grab and no corners looked at, and then whether it looked at no door or platform either (the floor
// reaches past both corners, or a ghost) or found the floors of the cells quiet (see LastTest::quietCells).
static TilesAlone testFrameAt(AiAgent* a, SolidBoxes& solids, Vec2f pos, int32_t px, int32_t py,
                              const FrameRecord* frame, bool* wroteImpaled)
{
    a->standingOn = nullptr;
    if (a->action == AN_IMPALED) {
        storeContacts(a, NO_CONTACTS);
        return TilesAlone::NO;
    }
    const TileLayer map;
    const WorldBox box = placeBox(frame->body, a->facingRight, px, py);
    const int32_t left = box.left, right = box.right, top = box.top, bottom = box.bottom;
    const bool squidy = a->type == AI_SQUIDY;

    // 3, 4 and 7. The tiles around the box, read without the edge tests when all of them lie on the map. They
    // come before the solids of step 2, as every part only ever raises a flag.
    const TileKey key = tileKeyOf(box);
    const int32_t* tileKey = key.at;
    const int32_t leftOutside = tileKey[0], rightOutside = tileKey[3], lowCeilingRow = tileKey[4];
    const int32_t floorRow = tileKey[7];
    Contacts c; // every flag is written in either branch
    if (solids.tilesKnown && sameTiles(solids.tileKey, tileKey)) {
        moveFlags(&c, &solids.tiles);
        c.metSpike = false;
    } else {
        moveFlags(&c, &NO_CONTACTS);
        c.metSpike = false;
        const bool onMap = left <= right && top <= bottom && leftOutside >= 0 &&
            static_cast<uint32_t>(rightOutside) < map.width && lowCeilingRow >= 0 &&
            static_cast<uint32_t>(floorRow) < map.height;
        if (onMap) {
            const InsideLayer inside(map);
            if (!airAboveFloor(inside, c, box))
                borderContacts(inside, a, c, box);
        } else {
            borderContacts(map, a, c, box);
        }
        solids.tilesKnown = !c.metSpike;
        if (solids.tilesKnown) {
            for (int k = 0; k < 8; k++)
                solids.tileKey[k] = tileKey[k];
            moveFlags(&solids.tiles, &c);
        }
    }

    bool tilesAlone = !(solids.count != 0 && touchSolids(c, solids, box, squidy));
    const bool facingRight = a->facingRight != 0;
    if (!c.touchCeiling && !c.onFloor && ((c.touchLeft && !facingRight) || (c.touchRight && facingRight))) {
        wallGrab(map, c, facingRight ? rightOutside : leftOutside, py);
        tilesAlone = false;
    }
    if (c.inLeft && c.inRight && c.inCeiling && c.inFloor) {
        solidCorners(map, c, solids, box);
        tilesAlone = false;
    }
    storeContacts(a, c);

    // 8. Ghosts pass over doors and platforms; nobody needs them when the floor reaches past both corners.
    if (a->type == AI_GHOST || (c.onFloor && c.floorLeft && c.floorRight))
        return tilesAlone ? TilesAlone::NOTHING_ELSE : TilesAlone::NO;
    const bool quiet = floorsFromCells(a, solids, box, pos, px, py, wroteImpaled);
    return tilesAlone && quiet ? TilesAlone::QUIET_CELLS : TilesAlone::NO;
}

void aiCheckForAgentCollisionWithTiles(AiAgent* a, SolidBoxes& solids, Vec2f pos)
{
    // 1. The box of the current frame at the trial position.
    const FrameRecord* frame = agentFrame(a);
    if (!frame || !frame->body.present)
        return;
    // A test that repeats the last one of the placement or move, with everything it reads unchanged, writes what
    // that one wrote. Besides the frame and the position it reads the agent's y and vy (whether it rises onto a
    // platform), and the velocity when it meets a spike and, for the girl, her jump and impaledOn; with the
    // solids read at every test, its own position among them. Those tests are not kept.
    LastTest& last = solids.last;
    const int32_t px = worldTrunc(pos.x), py = worldTrunc(pos.y);
    const bool notRising = pos.y >= a->y && a->vy >= 0;
    if (last.known && last.agent == a && last.frame == frame && last.action == a->action &&
        last.facingRight == a->facingRight && last.px == px && last.py == py && last.notRising == notRising) {
        storeContacts(a, last.flags);
        a->standingOn = last.standingOn;
        if (last.wroteImpaled)
            a->impaledOn = last.impaledOn;
        return;
    }
    // A test elsewhere that reads the same tiles as the last one, where that one got the tiles' flags alone, gets
    // them too when no solid lies near its own box: what else it would look at is decided by those flags (the
    // usual sub-step along a floor). Where those flags led the last one on to quiet floors in the cells, the
    // cells around this one must be quiet too (the usual sub-step of a squidy near a floor). The tiles' key is
    // then still the last test's.
    if (last.known && (last.tilesAlone || last.quietCells) && last.agent == a && last.frame == frame &&
        last.action == a->action && last.facingRight == a->facingRight) {
        const WorldBox box = placeBox(frame->body, a->facingRight, px, py);
        if (sameTiles(solids.tileKey, tileKeyOf(box).at) && noSolidNear(solids, box) &&
            (!last.quietCells || quietCellsAt(solids, box, px, py))) {
            storeContacts(a, last.flags);
            a->standingOn = nullptr;
            last.px = px;
            last.py = py;
            return;
        }
    }
    bool wroteImpaled = false;
    const TilesAlone alone = testFrameAt(a, solids, pos, px, py, frame, &wroteImpaled);
    // solids.tilesKnown now tells whether the tiles it read were free of spikes.
    // The girl's test reads her jump and impaledOn only among the platforms, which a test of the tiles alone
    // never reaches: such a test of hers is kept too.
    last.known = (a->type != AI_GIRL || alone != TilesAlone::NO) && a->action != AN_IMPALED && solids.count >= 0 &&
        solids.tilesKnown;
    if (!last.known)
        return;
    last.tilesAlone = alone == TilesAlone::NOTHING_ELSE;
    last.quietCells = alone == TilesAlone::QUIET_CELLS;
    last.agent = a;
    last.frame = frame;
    last.action = a->action;
    last.facingRight = a->facingRight;
    last.px = px;
    last.py = py;
    last.notRising = notRising;
    takeContacts(a, &last.flags);
    last.standingOn = a->standingOn;
    last.wroteImpaled = wroteImpaled;
    last.impaledOn = a->impaledOn;
}
