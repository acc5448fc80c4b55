// The agent registry: intrusive cell and kind lists, the block searches and shared math.
#include "world/registry.h"

#include <cmath>
#include <cstring>

AiAgent* cells[CELL_COUNT][CELL_COUNT];
uint32_t cellKinds[CELL_COUNT][CELL_COUNT];
AiAgent* aiTypeHead[AI_TYPE_COUNT];
int32_t AttackNum[MAX_AGENTS];
int32_t AttackHitBy[MAX_AGENTS][MAX_AGENTS];

uint16_t cellHeadLink[CELL_COUNT][CELL_COUNT];
CellLink cellLinks[MAX_AGENTS];
int32_t cellStrays;

namespace {

// The index in ais of a record there, else -1 (also for null).
int32_t linkIndex(const AiAgent* a)
{
    const uintptr_t d = reinterpret_cast<uintptr_t>(a) - reinterpret_cast<uintptr_t>(ais);
    if (!ais || d >= static_cast<uintptr_t>(Maxi(objLenCURRENT_LEVEL, 0)) * sizeof(AiAgent))
        return -1;
    return static_cast<int32_t>(d / sizeof(AiAgent));
}

} // namespace

AiAgent* cellRemove(AiAgent* a)
{
    AiAgent* next = a->cellNext;
    AiAgent* prev = a->cellPrev;
    if (next)
        next->cellPrev = prev;
    if (prev) {
        prev->cellNext = next;
        const int32_t p = linkIndex(prev);
        if (p >= 0)
            cellLinks[p].next = linkIndex(next);
    } else if (cells[a->cellY][a->cellX] == a) { // cellX/cellY only ever hold grid coordinates
        cells[a->cellY][a->cellX] = next;
        cellHeadLink[a->cellY][a->cellX] = static_cast<uint16_t>(linkIndex(next) + 1);
    }
    // An unfiled agent's entry is read by no walk (no entry or head leads to it until cellInsert files it again and
    // writes it), so only the record's links are cleared.
    a->cellNext = nullptr;
    a->cellPrev = nullptr;
    return next;
}

void cellInsert(AiAgent* a)
{
    cellRemove(a);
    int32_t tx = worldTrunc(a->x);
    int32_t ty = worldTrunc(a->y);
    // One unsigned test for both axes: a negative value also falls outside.
    if ((static_cast<uint32_t>(tx) | static_cast<uint32_t>(ty)) > static_cast<uint32_t>(WORLD_LIMIT))
        return;
    int col = tx >> CELL_SHIFT;
    int row = ty >> CELL_SHIFT;
    AiAgent* head = cells[row][col];
    a->cellNext = head;
    if (head)
        head->cellPrev = a;
    cells[row][col] = a;
    cellKinds[row][col] |= kindBit(a->type);
    a->cellX = col;
    a->cellY = row;
    const int32_t i = linkIndex(a);
    if (i >= 0)
        cellLinks[i] = CellLink{cellHeadLink[row][col] - 1, typeMaskBit(a->type)};
    else
        cellStrays++;
    cellHeadLink[row][col] = static_cast<uint16_t>(i + 1);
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
    memset(cellHeadLink, 0, sizeof cellHeadLink);
    cellStrays = 0; // no record is filed now
}

AiAgent* aiSolidList(const CellBlock& b)
{
    // As aiGatherBlock, passing by the cells that hold no door.
    AiAgent* head = nullptr;
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++) {
            if (!cellMayHold(row, col, AI_MASK_DOOR_SOLID))
                continue;
            cellVisit(row, col, AI_MASK_DOOR_SOLID, [&head](AiAgent* a, int32_t) {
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
