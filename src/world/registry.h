// The agent registry: the cell grid, the per-kind lists and small shared math.
#pragma once
#include <cmath>
#include <cstdint>
#ifdef __SSE__
#include <xmmintrin.h>
#endif

#include "world/agent.h"

// The grid: 256 x 256 cells of 512 units, spanning 0..131071 on both axes.
constexpr int CELL_COUNT = 256;
constexpr int CELL_SHIFT = 9;
constexpr int32_t WORLD_LIMIT = 131071;

extern AiAgent* cells[CELL_COUNT][CELL_COUNT]; // [row][column]
// Per cell, bit k for every kind k (AiType) filed there since the grid was last emptied. Searches for a few kinds
// pass by the cells whose bits show none of them. A bit stays when its agent leaves, so it only ever errs toward a
// walk that finds nothing; kinds outside 0..31 set every bit.
extern uint32_t cellKinds[CELL_COUNT][CELL_COUNT];
extern AiAgent* aiTypeHead[AI_TYPE_COUNT];
extern int32_t AttackNum[MAX_AGENTS];
extern int32_t AttackHitBy[MAX_AGENTS][MAX_AGENTS]; // [attacker id][victim id]

// Beside the cell lists, their copy in small arrays: for each record ais[i] an entry cellLinks[i] with the record's
// kind as its mask bit and the index of the record that follows it in its cell's list (-1 at the end), and for each
// cell one more than the index of its head (in cellHeads below; 0 when empty, so the grid starts out empty). A
// neighbour search walks these instead of the records, which are over 500 bytes each, so the agents whose kind it
// passes by cost it no read of their records. The registry writes them wherever it writes a head or cellNext, and
// takes the kind at every filing (a kind is set before its agent is filed and stays while it is).
struct CellLink {
    int32_t next;
    uint32_t bit; // typeMaskBit of the kind: one test against a mask, and the kind is the bit's place
};
static_assert(MAX_AGENTS < 65536, "a cell's head is 16 bits");
extern CellLink cellLinks[MAX_AGENTS];
// The records filed since the grid was last emptied that lie outside ais (tests file agents of their own). While
// there is one, the copy cannot name every filed record, and the searches follow cellNext instead.
extern int32_t cellStrays;

// Three of the kinds' groups that most searches ask for alone also have a chain of their own through the entries
// of each cell, in the order of the cell's list: the door-like solids, the bodies (her and the enemies that are
// bodies while alive) and the pickups. A search for kinds of one group walks that chain and reads no entry of
// another group. Every kind is in one group at most, so an entry is in one chain at most; the registry writes the
// chains wherever it writes the entries.
enum CellGroup : int { CELL_GROUP_SOLIDS, CELL_GROUP_BODIES, CELL_GROUP_OBJECTS, CELL_GROUP_COUNT };
constexpr uint32_t CELL_GROUP_KINDS[CELL_GROUP_COUNT] = {
    AI_MASK_DOOR_SOLID,
    (1u << AI_GIRL) | (1u << AI_STRETCH) | (1u << AI_SPIKEBLOB) | (1u << AI_KIND3) | (1u << AI_SQUIDY) |
        (1u << AI_BOMBER) | (1u << AI_STABBY),
    (1u << AI_PAGE) | (1u << AI_CHECKPOINT) | (1u << AI_LEVELEND) | (1u << AI_BBUBBLE),
};
// The group whose kinds hold every kind of mask (a mask of no kind has none), else CELL_GROUP_COUNT.
constexpr int cellGroupHolding(uint32_t mask)
{
    for (int g = 0; g < CELL_GROUP_COUNT; g++)
        if (mask != 0 && (mask & ~CELL_GROUP_KINDS[g]) == 0)
            return g;
    return CELL_GROUP_COUNT;
}
// The group of each kind 0..31, and CELL_GROUP_COUNT at 32, for the entries of kinds outside them.
struct CellGroupTable {
    uint8_t of[33];
};
constexpr CellGroupTable makeCellGroupTable()
{
    CellGroupTable t{};
    for (int k = 0; k < 32; k++)
        t.of[k] = static_cast<uint8_t>(cellGroupHolding(1u << k));
    t.of[32] = CELL_GROUP_COUNT;
    return t;
}
// No kind is in two groups: a search of one group's chain would leave out a kind that a group before it holds.
constexpr bool cellGroupsApart()
{
    for (int g = 0; g < CELL_GROUP_COUNT; g++)
        for (int h = g + 1; h < CELL_GROUP_COUNT; h++)
            if (CELL_GROUP_KINDS[g] & CELL_GROUP_KINDS[h])
                return false;
    return true;
}
static_assert(cellGroupsApart(), "every kind is in one group at most");
constexpr CellGroupTable CELL_GROUP_OF = makeCellGroupTable();
// The group of the entry whose mask bit is bit (one kind's typeMaskBit, 0 for none), else CELL_GROUP_COUNT.
inline int cellGroupOfBit(uint32_t bit)
{
    return CELL_GROUP_OF.of[__builtin_ctzll(static_cast<uint64_t>(bit) | (1ull << 32))];
}
// A chain's link of entry cellLinks[i]: the index of the record after it in its group's chain of its cell (-1 at
// the end).
struct CellGroupLink {
    int32_t next;
};
extern CellGroupLink cellGroupLinks[MAX_AGENTS];
// A cell's heads, side by side so that one read finds every chain of the cell: one more than the index of the
// head of its entries, and of each group's chain (0 when empty).
struct CellHeads {
    uint16_t all;
    uint16_t group[CELL_GROUP_COUNT];
};
static_assert(sizeof(CellHeads) == 8, "a cell's heads fill one word");
extern CellHeads cellHeads[CELL_COUNT][CELL_COUNT]; // [row][column]

// Whether cell (row, col) may hold an agent of a kind in mask (bit k for AiType k).
inline bool cellMayHold(int row, int col, uint32_t mask) { return (cellKinds[row][col] & mask) != 0; }
// The mask bit of one kind as a cell's kinds keep it: a kind outside 0..31 sets every bit, so that cellMayHold
// never passes by a cell that holds one.
constexpr uint32_t kindBit(int32_t type) { return static_cast<uint32_t>(type) < 32u ? 1u << type : ~0u; }
// The bit of a kind as typeInMask reads a mask: a kind outside 0..31 has none, so it is in no mask.
constexpr uint32_t typeMaskBit(int32_t type) { return static_cast<uint32_t>(type) < 32u ? 1u << type : 0u; }

void cellInsert(AiAgent* a);
AiAgent* cellRemove(AiAgent* a);
// The agent an id of the level names when it can be signalled (0 <= id < objLenCURRENT_LEVEL, a kind below 26),
// else null.
AiAgent* aiSignalTarget(int32_t id);
void aiTypeInsert(AiAgent* a);
AiAgent* aiTypeRemove(AiAgent* a);
void aiTypeClear();
// Empties the grid and the kind lists and zeroes AttackNum and AttackHitBy (the agent build starts from this).
void registryClear();
// Empties the grid and zeroes AttackNum and AttackHitBy. The records' own links stay as they were: a caller that
// files a record of before again clears its cellNext and cellPrev first (a record whose links name another record
// is taken for filed, and the links are followed).
void cellClear();

// The first agent of cell (row, col), in the order of the cell's list from its head, of a kind in mask (bit k for
// AiType k, as typeInMask reads it) for which found(agent, type) holds, given its kind; null when there is none.
// found may change the agents' fields but not the lists or a kind (the kind given is the entry's). Forced inline,
// with the lambdas it runs: the search is the inner loop of every neighbour scan, and a visit left as a call costs
// more than the record reads it saves.
template <class Found>
[[gnu::always_inline]] inline AiAgent* cellFind(int row, int col, uint32_t mask, Found found)
{
    if (cellStrays == 0) {
        AiAgent* const base = ais;
        for (intptr_t i = static_cast<intptr_t>(cellHeads[row][col].all) - 1; i >= 0; i = cellLinks[i].next) {
            const uint32_t bit = cellLinks[i].bit;
            if ((bit & mask) == 0)
                continue;
            AiAgent* a = base + i;
            if (found(a, static_cast<int32_t>(__builtin_ctz(bit))))
                return a;
        }
        return nullptr;
    }
    for (AiAgent* a = cells[row][col]; a; a = a->cellNext)
        if (typeInMask(a->type, mask) && found(a, a->type))
            return a;
    return nullptr;
}
// The first agent of the kinds of MASK in the chain of the group that holds them all, from a cell's heads h, in
// the order of the cell's list, for which found(agent, type) is true; else null. Only while no stray is filed
// (cellStrays == 0).
template <uint32_t MASK, class Found>
[[gnu::always_inline]] inline AiAgent* cellChainFind(const CellHeads& h, Found found)
{
    constexpr int group = cellGroupHolding(MASK);
    static_assert(group != CELL_GROUP_COUNT, "the kinds of one group");
    AiAgent* const base = ais;
    for (intptr_t i = static_cast<intptr_t>(h.group[group]) - 1; i >= 0; i = cellGroupLinks[i].next) {
        const uint32_t bit = cellLinks[i].bit;
        if constexpr (MASK != CELL_GROUP_KINDS[group]) {
            if ((bit & MASK) == 0)
                continue;
        }
        AiAgent* a = base + i;
        if (found(a, static_cast<int32_t>(__builtin_ctz(bit))))
            return a;
    }
    return nullptr;
}
// Calls visit(agent, type) for every agent that cellChainFind offers to found, in its order; only while no stray
// is filed.
template <uint32_t MASK, class Visit>
[[gnu::always_inline]] inline void cellChainVisit(const CellHeads& h, Visit visit)
{
    cellChainFind<MASK>(
        h, [&visit](AiAgent * a, int32_t type) __attribute__((always_inline)) {
            visit(a, type);
            return false;
        });
}
// As cellFind over the kinds of MASK: where one group holds them all, by that group's chain, passing the entries
// of the group's other kinds only when MASK leaves some out. The agents and their order are cellFind's.
template <uint32_t MASK, class Found>
[[gnu::always_inline]] inline AiAgent* cellFindKinds(int row, int col, Found found)
{
    if constexpr (cellGroupHolding(MASK) == CELL_GROUP_COUNT) {
        return cellFind(row, col, MASK, found);
    } else {
        if (cellStrays != 0)
            return cellFind(row, col, MASK, found);
        return cellChainFind<MASK>(cellHeads[row][col], found);
    }
}
// As cellVisit over the kinds of MASK, by a group's chain where one holds them all.
template <uint32_t MASK, class Visit>
[[gnu::always_inline]] inline void cellVisitKinds(int row, int col, Visit visit)
{
    cellFindKinds<MASK>(
        row, col, [&visit](AiAgent * a, int32_t type) __attribute__((always_inline)) {
            visit(a, type);
            return false;
        });
}
// Calls visit(agent, type) for every agent of cell (row, col) of a kind in mask, in the order of the cell's list.
template <class Visit>
[[gnu::always_inline]] inline void cellVisit(int row, int col, uint32_t mask, Visit visit)
{
    cellFind(
        row, col, mask, [&visit](AiAgent * a, int32_t type) __attribute__((always_inline)) {
            visit(a, type);
            return false;
        });
}

// A world coordinate truncated toward zero; a value that is not finite or lies far outside the grid becomes
// WORLD_OUTSIDE, which no cell and no block reaches.
constexpr int32_t WORLD_OUTSIDE = -(1 << 24);
inline int32_t worldTrunc(float v)
{
#ifdef __SSE__
    // The truncating conversion gives INT32_MIN for NaN and for values beyond the whole numbers' range, and a value
    // lies within 2^24 of zero exactly when its truncation does: one unsigned test of the whole number finds every
    // value outside.
    const int32_t t = _mm_cvtt_ss2si(_mm_set_ss(v));
    return static_cast<uint32_t>(t) + 16777215u < 33554431u ? t : WORLD_OUTSIDE;
#else
    // The comparison is false for NaN, so a NaN lands outside too.
    if (!(std::fabs(v) < 16777216.0f))
        return WORLD_OUTSIDE;
    return static_cast<int32_t>(v);
#endif
}

// A block of cells around a point, already cut to the grid: rows row0..row1, columns col0..col1 (empty when
// row0 > row1 or col0 > col1). Cells outside the grid never hold an agent, so cutting them off changes no result.
struct CellBlock {
    int row0, row1, col0, col1;
};
// The block rows row0..row1 and columns col0..col1 cut to the grid.
inline CellBlock cutToGrid(int row0, int row1, int col0, int col1)
{
    CellBlock b;
    b.row0 = row0 < 0 ? 0 : row0;
    b.row1 = row1 > CELL_COUNT - 1 ? CELL_COUNT - 1 : row1;
    b.col0 = col0 < 0 ? 0 : col0;
    b.col1 = col1 > CELL_COUNT - 1 ? CELL_COUNT - 1 : col1;
    return b;
}
// Inline, as every collision test and neighbour scan of a step starts with one.
// The 3 x 3 cells centred on the cell of (x, y).
inline CellBlock cellBlock3x3(float x, float y)
{
    int32_t tx = worldTrunc(x);
    int32_t ty = worldTrunc(y);
    int row = ty >> CELL_SHIFT;
    int col = tx >> CELL_SHIFT;
    return cutToGrid(row - 1, row + 1, col - 1, col + 1);
}
// The 2 x 2 cells made of the cell of the truncated point (tx, ty) and its neighbours toward the nearer half of
// that cell.
inline CellBlock cellBlock2x2At(int32_t tx, int32_t ty)
{
    int row = (ty >> CELL_SHIFT) + ((ty >> (CELL_SHIFT - 1)) & 1) - 1;
    int col = (tx >> CELL_SHIFT) + ((tx >> (CELL_SHIFT - 1)) & 1) - 1;
    return cutToGrid(row, row + 1, col, col + 1);
}
// The same block around (x, y).
inline CellBlock cellBlock2x2(float x, float y) { return cellBlock2x2At(worldTrunc(x), worldTrunc(y)); }

// Builds a list through scratchNext of the agents in the block of a kind in mask for which keep(agent) holds.
// Cells are visited row by row, upper row first, columns left to right, each cell's list from its head; every kept
// agent is pushed at the front, so the list runs in reverse visiting order. Returns the head (null when empty).
template <class Keep>
AiAgent* aiGatherBlock(const CellBlock& b, uint32_t mask, Keep keep)
{
    AiAgent* head = nullptr;
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            cellVisit(
                row, col, mask, [&](AiAgent * a, int32_t) __attribute__((always_inline)) {
                    if (keep(a)) {
                        a->scratchNext = head;
                        head = a;
                    }
                });
    return head;
}
// The same over the agents of every kind.
template <class Keep>
AiAgent* aiGatherBlock(const CellBlock& b, Keep keep)
{
    return aiGatherBlock(b, ~0u, keep);
}

// As aiGatherBlock, but the list runs in visiting order: for walks whose order decides what happens first (the
// victims of a blast or a blade door, collected before any of them is taken out of its cell).
template <class Keep>
AiAgent* aiGatherBlockInOrder(const CellBlock& b, uint32_t mask, Keep keep)
{
    AiAgent* head = nullptr;
    AiAgent** tail = &head;
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            cellVisit(
                row, col, mask, [&](AiAgent * a, int32_t) __attribute__((always_inline)) {
                    if (keep(a)) {
                        a->scratchNext = nullptr;
                        *tail = a;
                        tail = &a->scratchNext;
                    }
                });
    return head;
}
// The same over the agents of every kind.
template <class Keep>
AiAgent* aiGatherBlockInOrder(const CellBlock& b, Keep keep)
{
    return aiGatherBlockInOrder(b, ~0u, keep);
}

// The solids of a placement: the door-like agents (AI_MASK_DOOR_SOLID) of the block, whatever their health.
AiAgent* aiSolidList(const CellBlock& b);

// Inline: the moves and box tests of a step call these thousands of times.
inline float Maxf(float a, float b) { return a > b ? a : b; }
inline float Minf(float a, float b) { return a < b ? a : b; }
inline int32_t Maxi(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t Mini(int32_t a, int32_t b) { return a < b ? a : b; }
// v brought toward 0 by `by`, never past it.
float towardZero(float v, float by);
float EaseOut(float t, float k);
float EaseInOut(float t, float k);
