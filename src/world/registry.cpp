// The agent registry: intrusive cell and kind lists, the block searches and shared math.
#include "world/registry.h"

#include <cmath>
#include <cstring>

AiAgent* cells[CELL_COUNT][CELL_COUNT];
uint32_t cellKinds[CELL_COUNT][CELL_COUNT];
AiAgent* aiTypeHead[AI_TYPE_COUNT];
int32_t AttackNum[MAX_AGENTS];
int32_t AttackHitBy[MAX_AGENTS][MAX_AGENTS];

CellLink cellLinks[MAX_AGENTS];
int32_t cellStrays;
CellHeads cellHeads[CELL_COUNT][CELL_COUNT];
CellGroupLink cellGroupLinks[MAX_AGENTS];

namespace {

// The index in ais of a record there, else -1 (also for null). A record of the level keeps its index as its id,
// which one comparison proves; any other record is placed by its address.
[[gnu::noinline]] int32_t linkIndexByAddress(const AiAgent* a)
{
    const uintptr_t d = reinterpret_cast<uintptr_t>(a) - reinterpret_cast<uintptr_t>(ais);
    if (!ais || d >= static_cast<uintptr_t>(Maxi(objLenCURRENT_LEVEL, 0)) * sizeof(AiAgent))
        return -1;
    return static_cast<int32_t>(d / sizeof(AiAgent));
}
[[gnu::always_inline]] inline int32_t linkIndex(const AiAgent* a)
{
    if (a) {
        const int32_t id = a->id;
        if (static_cast<uint32_t>(id) < static_cast<uint32_t>(objLenCURRENT_LEVEL) && ais + id == a)
            return id;
    }
    return linkIndexByAddress(a);
}

// Takes entry i, filed in cell (row, col), out of its group's chain, if it has a group. The chains are linked one
// way: an entry leaves from the head most often (a record is filed again where it was taken out), else the walk to
// the one before it is short.
[[gnu::always_inline]] inline void groupUnlink(int32_t i, int row, int col)
{
    const int group = cellGroupOfBit(cellLinks[i].bit);
    if (group == CELL_GROUP_COUNT)
        return;
    uint16_t& head = cellHeads[row][col].group[group];
    const int32_t next = cellGroupLinks[i].next;
    int32_t c = static_cast<int32_t>(head) - 1;
    if (c == i) {
        head = static_cast<uint16_t>(next + 1);
        return;
    }
    // A record whose links outlived an emptied grid is in no chain: the walk ends at the chain's end.
    while (c >= 0 && cellGroupLinks[c].next != i)
        c = cellGroupLinks[c].next;
    if (c >= 0)
        cellGroupLinks[c].next = next;
}

// Puts entry i, just filed at the head of cell (row, col) with its kind's bit, at the head of its group's chain.
[[gnu::always_inline]] inline void groupLink(int32_t i, int row, int col)
{
    const int group = cellGroupOfBit(cellLinks[i].bit);
    if (group == CELL_GROUP_COUNT)
        return;
    uint16_t& head = cellHeads[row][col].group[group];
    cellGroupLinks[i].next = static_cast<int32_t>(head) - 1;
    head = static_cast<uint16_t>(i + 1);
}

// cellRemove of the record a, whose index in ais is i (-1 outside), by the lists. Kept out of line, as the common
// case, unfileMirrored, needs none of its registers.
[[gnu::noinline]] AiAgent* unfile(AiAgent* a, int32_t i)
{
    AiAgent* next = a->cellNext;
    AiAgent* prev = a->cellPrev;
    const bool head = !prev && cells[a->cellY][a->cellX] == a; // cellX/cellY only ever hold grid coordinates
    // A filed record is its cell's head or has one before it (so has a record whose links outlived an emptied
    // grid); the group chains hold only the filed records of ais.
    if (i >= 0 && (prev || head))
        groupUnlink(i, a->cellY, a->cellX);
    if (next)
        next->cellPrev = prev;
    if (prev) {
        prev->cellNext = next;
        const int32_t p = linkIndex(prev);
        if (p >= 0)
            cellLinks[p].next = linkIndex(next);
    } else if (head) {
        cells[a->cellY][a->cellX] = next;
        cellHeads[a->cellY][a->cellX].all = static_cast<uint16_t>(linkIndex(next) + 1);
    }
    // An unfiled agent's entry is read by no walk (no entry or head leads to it until cellInsert files it again and
    // writes it), so only the record's links are cleared.
    a->cellNext = nullptr;
    a->cellPrev = nullptr;
    return next;
}

// unfile while no stray is filed, for a record of ais (index i): the entries then mirror the lists, so a record
// is filed where it heads its cell's entries or has a record before it (as has a record whose links outlived an
// emptied grid), and every record before it lies in ais.
[[gnu::always_inline]] inline AiAgent* unfileMirrored(AiAgent* a, int32_t i)
{
    AiAgent* const next = a->cellNext;
    AiAgent* const prev = a->cellPrev;
    if (next)
        next->cellPrev = prev;
    a->cellNext = nullptr;
    a->cellPrev = nullptr;
    CellHeads& h = cellHeads[a->cellY][a->cellX];
    if (prev) {
        prev->cellNext = next;
        cellLinks[prev - ais].next = cellLinks[i].next;
    } else if (h.all == i + 1) {
        cells[a->cellY][a->cellX] = next;
        h.all = static_cast<uint16_t>(cellLinks[i].next + 1);
    } else {
        return next; // not filed
    }
    groupUnlink(i, a->cellY, a->cellX);
    return next;
}

// Puts a at the head of the list of cell (row, col) and notes its kind there; the entries are the caller's.
[[gnu::always_inline]] inline void fileAtHead(AiAgent* a, int row, int col)
{
    AiAgent* head = cells[row][col];
    a->cellNext = head;
    if (head)
        head->cellPrev = a;
    cells[row][col] = a;
    cellKinds[row][col] |= kindBit(a->type);
    a->cellX = col;
    a->cellY = row;
}

// Puts entry i, of a record of ais just filed at the head of cell (row, col) with its kind's mask bit, at the
// head of the cell's entries and of its group's chain.
[[gnu::always_inline]] inline void fileEntry(int32_t i, int row, int col, uint32_t bit)
{
    CellHeads& h = cellHeads[row][col];
    cellLinks[i] = CellLink{static_cast<int32_t>(h.all) - 1, bit};
    h.all = static_cast<uint16_t>(i + 1);
    groupLink(i, row, col);
}

// cellInsert by the lists, for a record outside ais (i < 0) or while a stray is filed.
[[gnu::noinline]] void fileByLists(AiAgent* a, int32_t i)
{
    int32_t tx = worldTrunc(a->x);
    int32_t ty = worldTrunc(a->y);
    // One unsigned test for both axes: a negative value also falls outside.
    if ((static_cast<uint32_t>(tx) | static_cast<uint32_t>(ty)) > static_cast<uint32_t>(WORLD_LIMIT)) {
        unfile(a, i);
        return;
    }
    int col = tx >> CELL_SHIFT;
    int row = ty >> CELL_SHIFT;
    unfile(a, i);
    fileAtHead(a, row, col);
    if (i >= 0) {
        fileEntry(i, row, col, typeMaskBit(a->type));
    } else {
        cellStrays++;
        cellHeads[row][col].all = 0; // the stray heads the list, and has no entry
    }
}

} // namespace

AiAgent* cellRemove(AiAgent* a)
{
    const int32_t i = linkIndex(a);
    return i >= 0 && cellStrays == 0 ? unfileMirrored(a, i) : unfile(a, i);
}

void cellInsert(AiAgent* a)
{
    const int32_t i = linkIndex(a);
    if (i >= 0 && cellStrays == 0) {
        unfileMirrored(a, i);
        const int32_t tx = worldTrunc(a->x);
        const int32_t ty = worldTrunc(a->y);
        if ((static_cast<uint32_t>(tx) | static_cast<uint32_t>(ty)) > static_cast<uint32_t>(WORLD_LIMIT))
            return;
        const int col = tx >> CELL_SHIFT;
        const int row = ty >> CELL_SHIFT;
        fileAtHead(a, row, col);
        fileEntry(i, row, col, typeMaskBit(a->type));
        return;
    }
    fileByLists(a, i);
}

AiAgent* aiSignalTarget(int32_t id)
{
    if (!ais || id < 0 || id >= objLenCURRENT_LEVEL)
        return nullptr;
    AiAgent* t = &ais[id];
    return t->type >= 0 && t->type < AI_GIB ? t : nullptr;
}

void aiTypeInsert(AiAgent* a)
{
    cellInsert(a);
    AiAgent*& head = aiTypeHead[a->type];
    a->typeNext = head;
    a->typePrev = nullptr;
    if (head)
        head->typePrev = a;
    head = a;
    a->inKindList = 1;
}

AiAgent* aiTypeRemove(AiAgent* a)
{
    cellRemove(a);
    // Removing an agent twice would relink its former neighbours; the second removal does nothing.
    if (!a->inKindList)
        return a->typeNext;
    if (a->typeNext)
        a->typeNext->typePrev = a->typePrev;
    if (a->typePrev)
        a->typePrev->typeNext = a->typeNext;
    else
        aiTypeHead[a->type] = a->typeNext;
    // The agent keeps its own links, so a walk standing on it goes on to the agent that followed it.
    a->inKindList = 0;
    return a->typeNext;
}

void aiTypeClear()
{
    for (AiAgent*& head : aiTypeHead)
        head = nullptr;
    for (int i = 0; i < objLenCURRENT_LEVEL; i++)
        ais[i].inKindList = 0;
}

void registryClear()
{
    // The swing marks go with the agents they name: a rebuilt level starts with none, so its play, and a replay
    // of it, does not depend on what was played before.
    cellClear();
    aiTypeClear();
}

void cellClear()
{
    memset(AttackNum, 0, sizeof AttackNum);
    memset(AttackHitBy, 0, sizeof AttackHitBy);
    memset(cells, 0, sizeof cells);
    memset(cellKinds, 0, sizeof cellKinds);
    memset(cellHeads, 0, sizeof cellHeads);
    cellStrays = 0; // no record is filed now
}

AiAgent* aiSolidList(const CellBlock& b)
{
    // As aiGatherBlock, passing by the cells that hold no door, by the solids' chains.
    AiAgent* head = nullptr;
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++) {
            if (!cellMayHold(row, col, AI_MASK_DOOR_SOLID))
                continue;
            cellVisitKinds<AI_MASK_DOOR_SOLID>(row, col, [&head](AiAgent* a, int32_t) {
                a->scratchNext = head;
                head = a;
            });
        }
    return head;
}

float towardZero(float v, float by)
{
    if (v > 0.0f)
        return std::fmax(v - by, 0.0f);
    if (v < 0.0f)
        return std::fmin(v + by, 0.0f);
    return 0.0f;
}

float EaseOut(float t, float k) { return t / ((1.0f - t) * (1.0f / k - 2.0f) + 1.0f); }

float EaseInOut(float t, float k)
{
    if (t < 0.5f) {
        float u = 2.0f * t;
        return 0.5f * u / ((1.0f - u) * (1.0f / k - 2.0f) + 1.0f);
    }
    float u = 2.0f * t - 1.0f;
    return 0.5f + 0.5f * u / ((1.0f - u) * (1.0f / (1.0f - k) - 2.0f) + 1.0f);
}
