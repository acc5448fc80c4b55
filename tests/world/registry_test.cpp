// The cell grid, the kind lists and their walk, the neighbour blocks at the grid's border, and the math helpers.
#include "support/worldstate.h"
#include "world/passes.h"
#include "world/registry.h"
#include "world/walkmove.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

void emptyRegistry()
{
    cellClear();
    aiTypeClear();
}

bool inCellList(const AiAgent* a, int row, int col)
{
    for (const AiAgent* p = cells[row][col]; p; p = p->cellNext)
        if (p == a)
            return true;
    return false;
}

std::vector<int> kindIds(int type)
{
    std::vector<int> ids;
    for (const AiAgent* a = aiTypeHead[type]; a; a = a->typeNext)
        ids.push_back(a->id);
    return ids;
}

// The level's agents pointed at a test's own records, and given back afterwards.
struct AgentsAt {
    AiAgent* savedAis = ais;
    int32_t savedLen = objLenCURRENT_LEVEL;
    AgentsAt(AiAgent* records, int32_t n)
    {
        cellClear();
        ais = records;
        objLenCURRENT_LEVEL = n;
    }
    ~AgentsAt()
    {
        registryClear();
        ais = savedAis;
        objLenCURRENT_LEVEL = savedLen;
    }
};

// The agents of the random-operation tests: records of the given kinds in turn, none listed, and a fixed run of
// draws that picks one and places it within `span` cells of the grid's corner or outside the grid.
struct RandomAgents {
    static constexpr int N = 48;
    static inline AiAgent agents[N];
    bool listed[N] = {};
    std::mt19937 rng;
    std::uniform_real_distribution<float> coord;
    RandomAgents(uint32_t seed, int span, const std::vector<int32_t>& kinds)
        : rng(seed), coord(-600.0f, 512.0f * (float)span - 300.0f)
    {
        for (int i = 0; i < N; i++) {
            agents[i] = AiAgent{};
            agents[i].id = i;
            agents[i].type = kinds[(size_t)i % kinds.size()];
        }
    }
    int pick() { return static_cast<int>(rng() % N); }
    void place(AiAgent* a)
    {
        a->x = coord(rng);
        a->y = coord(rng);
    }
    // Lists agent i in its kind, and files it, placed anew, unless it is listed already.
    void list(int i)
    {
        if (listed[i])
            return;
        place(&agents[i]);
        aiTypeInsert(&agents[i]);
        listed[i] = true;
    }
    void unlist(int i)
    {
        aiTypeRemove(&agents[i]);
        listed[i] = false;
    }
    // One of four operations on an agent drawn at random: listing it, placing it anew (and filing it again where
    // it is listed), taking it out of its cell, or unlisting it.
    void operate()
    {
        const int i = pick();
        AiAgent* a = &agents[i];
        switch (rng() % 4) {
        case 0: list(i); break;
        case 1:
            place(a);
            if (listed[i])
                cellInsert(a);
            break;
        case 2: cellRemove(a); break;
        default: unlist(i); break;
        }
    }
};

} // namespace

TEST(Registry, CellInsertFilesByTruncatedPosition)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y;
        bool filed;
        int col, row;
    };
    const Case cases[] = {
        {-0.5f, 10, true, 0, 0},       {-1.0f, 10, false, 0, 0}, {131072.0f, 10, false, 0, 0},
        {131071.9f, 10, true, 255, 0}, {10, -0.5f, true, 0, 0},  {10, -1.0f, false, 0, 0},
        {10, 131071.9f, true, 0, 255}, {512, 1024, true, 1, 2},  {511.9f, 1535.5f, true, 0, 2},
        {nan, 10, false, 0, 0},        {10, inf, false, 0, 0},   {-1e10f, 10, false, 0, 0},
        {3e9f, 3e9f, false, 0, 0},
    };
    for (const Case& c : cases) {
        emptyRegistry();
        AiAgent a{};
        a.cellX = 7; // a previous filing, kept when the agent lands outside
        a.cellY = 8;
        a.x = c.x;
        a.y = c.y;
        cellInsert(&a);
        if (c.filed) {
            EXPECT_EQ(a.cellX, c.col) << "x " << c.x << " y " << c.y;
            EXPECT_EQ(a.cellY, c.row) << "x " << c.x << " y " << c.y;
            EXPECT_EQ(cells[c.row][c.col], &a) << "x " << c.x << " y " << c.y;
        } else {
            EXPECT_EQ(a.cellX, 7) << "x " << c.x << " y " << c.y;
            EXPECT_EQ(a.cellY, 8) << "x " << c.x << " y " << c.y;
            EXPECT_EQ(cells[8][7], nullptr) << "x " << c.x << " y " << c.y;
            EXPECT_EQ(a.cellNext, nullptr);
        }
    }
}

TEST(Registry, CellRemoveChangesOnlyItsOwnHead)
{
    emptyRegistry();
    AiAgent a{}, b{}, stray{};
    a.x = b.x = 100;
    a.y = b.y = 100;
    cellInsert(&a);
    cellInsert(&b); // b is the head, a follows
    ASSERT_EQ(cells[0][0], &b);
    // An agent in no cell, with clear links, whose stale cell coordinates name a used cell.
    stray.cellX = 0;
    stray.cellY = 0;
    EXPECT_EQ(cellRemove(&stray), nullptr);
    EXPECT_EQ(cells[0][0], &b);
    EXPECT_EQ(cellRemove(&b), &a);
    EXPECT_EQ(cells[0][0], &a);
    EXPECT_EQ(a.cellPrev, nullptr);
    EXPECT_EQ(b.cellNext, nullptr);
    // Moving re-files: the agent leaves its old cell.
    a.x = 5000;
    cellInsert(&a);
    EXPECT_EQ(cells[0][0], nullptr);
    EXPECT_EQ(cells[0][9], &a);
}

// The walk with a kind function that removes agents as it goes.
static AiAgent walkAgents[5];
static std::vector<int> visited;
static int removeAt;    // the id at which the function removes something
static int removeWhich; // 0 the agent itself, 1 its successor, 2 the list head
static void removingStep(AiAgent* a)
{
    visited.push_back(a->id);
    if (a->id != removeAt)
        return;
    AiAgent* victim = removeWhich == 0 ? a : removeWhich == 1 ? a->typeNext : aiTypeHead[a->type];
    aiTypeRemove(victim);
}

TEST(Registry, WalkSurvivesRemovals)
{
    struct Case {
        const char* name;
        int at, which;
        std::vector<int> visits, after;
    };
    const Case cases[] = {
        {"itself", 3, 0, {4, 3, 2, 1, 0}, {4, 2, 1, 0}},
        {"its successor", 3, 1, {4, 3, 1, 0}, {4, 3, 1, 0}},
        {"the head, standing on it", 4, 2, {4, 3, 2, 1, 0}, {3, 2, 1, 0}},
        {"the head, from further on", 2, 2, {4, 3, 2, 1, 0}, {3, 2, 1, 0}},
        {"the last agent", 0, 0, {4, 3, 2, 1, 0}, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        emptyRegistry();
        for (int i = 0; i < 5; i++) {
            walkAgents[i] = AiAgent{};
            walkAgents[i].id = i;
            walkAgents[i].type = AI_STRETCH;
            walkAgents[i].x = 1000.0f + 100.0f * i;
            walkAgents[i].y = 1000.0f;
            aiTypeInsert(&walkAgents[i]);
        }
        ASSERT_EQ(kindIds(AI_STRETCH), (std::vector<int>{4, 3, 2, 1, 0})) << "insertion is at the front";
        visited.clear();
        removeAt = c.at;
        removeWhich = c.which;
        aiWalkKind(AI_STRETCH, removingStep);
        EXPECT_EQ(visited, c.visits) << c.name;
        EXPECT_EQ(kindIds(AI_STRETCH), c.after) << c.name;
    }
}

TEST(Registry, SecondRemovalLeavesTheListAlone)
{
    emptyRegistry();
    AiAgent a[3] = {};
    for (int i = 0; i < 3; i++) {
        a[i].id = i;
        a[i].type = AI_GHOST;
        aiTypeInsert(&a[i]);
    }
    aiTypeRemove(&a[1]);
    aiTypeRemove(&a[1]);
    EXPECT_EQ(kindIds(AI_GHOST), (std::vector<int>{2, 0}));
    EXPECT_EQ(a[2].typeNext, &a[0]);
    EXPECT_EQ(a[0].typePrev, &a[2]);
}

// Random inserts, moves and removals; after each, every agent is filed exactly where its position says
// (or nowhere) and all links are symmetric.
TEST(Registry, ListsStayConsistentUnderRandomOperations)
{
    emptyRegistry();
    constexpr int SPAN = 6; // positions fall in cells 0..5 or outside the grid
    RandomAgents random(1234, SPAN, {AI_BOMBER, AI_STRETCH, AI_STRETCH});
    constexpr int N = RandomAgents::N;
    const AiAgent* agents = RandomAgents::agents;
    const bool* listed = random.listed;
    for (int op = 0; op < 3000; op++) {
        const int i = random.pick();
        AiAgent* a = &RandomAgents::agents[i];
        switch (random.rng() % 3) {
        case 0: random.list(i); break;
        case 1:
            cellRemove(a);
            random.place(a);
            if (listed[i])
                cellInsert(a);
            break;
        default: random.unlist(i); break;
        }
        for (int k = 0; k < N; k++) {
            const AiAgent* b = &agents[k];
            int tx = static_cast<int>(b->x), ty = static_cast<int>(b->y);
            bool inside = b->x > -1.0f && b->y > -1.0f;
            int hits = 0;
            for (int row = 0; row < SPAN; row++)
                for (int col = 0; col < SPAN; col++)
                    if (inCellList(b, row, col)) {
                        hits++;
                        ASSERT_TRUE(row == ty >> 9 && col == tx >> 9)
                            << "op " << op << ": agent " << k << " in cell " << col << "," << row << " at " << b->x
                            << "," << b->y;
                    }
            ASSERT_EQ(hits, listed[k] && inside ? 1 : 0)
                << "op " << op << ": agent " << k << " at " << b->x << "," << b->y;
            // A search for its kind must not pass its cell by.
            if (hits) {
                ASSERT_TRUE(cellMayHold(ty >> 9, tx >> 9, kindBit(b->type))) << "op " << op << ": agent " << k;
            }
            if (b->cellNext) {
                ASSERT_EQ(b->cellNext->cellPrev, b) << "op " << op << ": agent " << k;
            }
            if (b->cellPrev) {
                ASSERT_EQ(b->cellPrev->cellNext, b) << "op " << op << ": agent " << k;
            }
        }
        for (int type : {AI_STRETCH, AI_BOMBER}) {
            int count = 0;
            for (const AiAgent* p = aiTypeHead[type]; p; p = p->typeNext) {
                ASSERT_LT(++count, N + 1) << "op " << op << ": the kind list loops";
                ASSERT_TRUE(p->typeNext == nullptr || p->typeNext->typePrev == p) << "op " << op;
                ASSERT_TRUE(listed[p->id]) << "op " << op << ": agent " << p->id << " listed after removal";
            }
            int expected = 0;
            for (int k = 0; k < N; k++)
                expected += listed[k] && agents[k].type == type;
            ASSERT_EQ(count, expected) << "op " << op;
        }
    }
}

TEST(Registry, BlocksAreCutAtTheGridBorder)
{
    struct Case {
        float x, y;
        bool threeByThree;
        CellBlock expected;
    };
    const Case cases[] = {
        {10, 10, true, {0, 1, 0, 1}},
        {131071, 131071, true, {254, 255, 254, 255}},
        {1300, 10, true, {0, 1, 1, 3}},
        {10, 10, false, {0, 0, 0, 0}}, // nearer half points at row and column -1
        {300, 300, false, {0, 1, 0, 1}},
        {131071, 131071, false, {255, 255, 255, 255}},
        {131000, 200, false, {0, 0, 255, 255}},
        {-5000, 10, true, {0, 1, 0, -1}}, // wholly outside: empty
        {std::numeric_limits<float>::quiet_NaN(), 10, false, {0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        CellBlock b = c.threeByThree ? cellBlock3x3(c.x, c.y) : cellBlock2x2(c.x, c.y);
        bool empty = c.expected.col0 > c.expected.col1 || c.expected.row0 > c.expected.row1;
        bool gotEmpty = b.col0 > b.col1 || b.row0 > b.row1;
        ASSERT_EQ(gotEmpty, empty) << "at " << c.x << "," << c.y;
        if (empty)
            continue;
        EXPECT_EQ(b.row0, c.expected.row0) << "at " << c.x << "," << c.y << (c.threeByThree ? " 3x3" : " 2x2");
        EXPECT_EQ(b.row1, c.expected.row1) << "at " << c.x << "," << c.y << (c.threeByThree ? " 3x3" : " 2x2");
        EXPECT_EQ(b.col0, c.expected.col0) << "at " << c.x << "," << c.y << (c.threeByThree ? " 3x3" : " 2x2");
        EXPECT_EQ(b.col1, c.expected.col1) << "at " << c.x << "," << c.y << (c.threeByThree ? " 3x3" : " 2x2");
    }

    // Searches at the corners find the agents there and read nothing outside the grid.
    emptyRegistry();
    AiAgent corner{}, far{};
    corner.x = corner.y = 10;
    far.x = far.y = 131071;
    cellInsert(&corner);
    cellInsert(&far);
    auto all = [](const AiAgent*) { return true; };
    EXPECT_EQ(aiGatherBlock(cellBlock3x3(10, 10), all), &corner);
    EXPECT_EQ(aiGatherBlock(cellBlock2x2(10, 10), all), &corner);
    EXPECT_EQ(aiGatherBlock(cellBlock3x3(131071, 131071), all), &far);
    EXPECT_EQ(aiGatherBlock(cellBlock2x2(131071, 131071), all), &far);
}

TEST(Registry, GatherVisitsRowsThenColumnsAndPushesAtTheFront)
{
    emptyRegistry();
    // One agent in each of the nine cells around cell (col 3, row 3); a door-like kind in two of them.
    AiAgent a[9] = {};
    for (int i = 0; i < 9; i++) {
        a[i].id = i;
        a[i].type = i == 2 || i == 6 ? AI_VBLADEDOOR : AI_STRETCH;
        a[i].x = 512.0f * (2 + i % 3) + 100.0f;
        a[i].y = 512.0f * (2 + i / 3) + 100.0f;
        cellInsert(&a[i]);
    }
    std::vector<int> order;
    for (AiAgent* p = aiGatherBlock(cellBlock3x3(1800, 1800), [](const AiAgent*) { return true; }); p;
         p = p->scratchNext)
        order.push_back(p->id);
    EXPECT_EQ(order, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
    std::vector<int> solids;
    for (AiAgent* p = aiSolidList(cellBlock3x3(1800, 1800)); p; p = p->scratchNext)
        solids.push_back(p->id);
    EXPECT_EQ(solids, (std::vector<int>{6, 2}));
}

TEST(Registry, MathHelpers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Minf(nan, 2.0f), 2.0f);
    EXPECT_EQ(Maxf(nan, 2.0f), 2.0f);
    EXPECT_EQ(Minf(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(Maxf(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(Mini(-3, 2), -3);
    EXPECT_EQ(Maxi(-3, 2), 2);
    EXPECT_FLOAT_EQ(EaseOut(0.25f, 0.5f), 0.25f); // k 0.5 is linear
    EXPECT_FLOAT_EQ(EaseOut(0.5f, 0.25f), 0.5f / (0.5f * 2.0f + 1.0f));
    EXPECT_FLOAT_EQ(EaseInOut(0.5f, 0.3f), 0.5f);
    EXPECT_FLOAT_EQ(EaseInOut(0.25f, 0.25f), 0.5f * 0.5f / (0.5f * 2.0f + 1.0f));
    EXPECT_FLOAT_EQ(EaseInOut(1.0f, 0.25f), 1.0f);
}

// A coordinate truncates toward zero while it lies within 2^24 units of zero; beyond, and for NaN and infinities,
// it is WORLD_OUTSIDE. The edges by name, then float values spread over every bit pattern and the neighbours of
// each edge, against that rule written out.
TEST(Registry, WorldTruncTruncatesWithinTheGridsReachAndPutsTheRestOutside)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float v;
        int32_t truncated;
    };
    const Case cases[] = {
        {0.0f, 0},
        {-0.0f, 0},
        {0.75f, 0},
        {-0.75f, 0},
        {1e-45f, 0},
        {37.9f, 37},
        {-37.9f, -37},
        {8388607.5f, 8388607},
        {16777215.0f, 16777215},
        {-16777215.0f, -16777215},
        {16777216.0f, WORLD_OUTSIDE},
        {-16777216.0f, WORLD_OUTSIDE},
        {16777218.0f, WORLD_OUTSIDE},
        {2147483520.0f, WORLD_OUTSIDE},
        {2147483648.0f, WORLD_OUTSIDE},
        {-2147483648.0f, WORLD_OUTSIDE},
        {3e38f, WORLD_OUTSIDE},
        {inf, WORLD_OUTSIDE},
        {-inf, WORLD_OUTSIDE},
        {nan, WORLD_OUTSIDE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(worldTrunc(c.v), c.truncated) << c.v;
    auto rule = [](float v) { return std::fabs(v) < 16777216.0f ? static_cast<int32_t>(v) : WORLD_OUTSIDE; };
    auto check = [&](uint32_t bits) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_EQ(worldTrunc(v), rule(v)) << "bits " << bits;
    };
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4093)
        check(static_cast<uint32_t>(bits));
    for (float edge : {16777216.0f, 2147483648.0f, 1.0f})
        for (float sign : {1.0f, -1.0f}) {
            uint32_t bits;
            const float e = sign * edge;
            std::memcpy(&bits, &e, sizeof bits);
            for (uint32_t k = bits - 64; k != bits + 64; k++)
                check(k);
        }
}

TEST(Registry, KindBitsLetSearchesPassEmptyCellsAndFindTheSameSolids)
{
    emptyRegistry();
    static AiAgent agents[12];
    const int32_t types[12] = {AI_STRETCH, AI_DOOR,        AI_BOMBER, AI_VBLADEDOOR, AI_SAW,    AI_HLBLADEDOOR,
                               AI_STRETCH, AI_HRBLADEDOOR, AI_DOOR,   AI_SPEAR,      AI_BOMBER, AI_STRETCH};
    for (int i = 0; i < 12; i++) {
        agents[i] = AiAgent{};
        agents[i].id = i;
        agents[i].type = types[i];
        agents[i].x = 100.0f + 300.0f * static_cast<float>(i % 4);
        agents[i].y = 100.0f + 600.0f * static_cast<float>(i / 4);
        cellInsert(&agents[i]);
    }
    // Row 0: a stretch and a door in column 0, a bomber and a blade door in column 1; row 1: a saw and two blade
    // doors among them; row 2: a door, a spear, a bomber and a stretch.
    EXPECT_TRUE(cellMayHold(0, 0, kindBit(AI_STRETCH)));
    EXPECT_TRUE(cellMayHold(1, 0, kindBit(AI_SAW)));
    EXPECT_FALSE(cellMayHold(1, 1, kindBit(AI_SAW)));
    EXPECT_FALSE(cellMayHold(2, 1, AI_MASK_DOOR_SOLID));
    EXPECT_FALSE(cellMayHold(2, 2, ~0u));
    // The solids list passes the cells without doors, and stays the list a walk of every cell would make.
    CellBlock everything = {0, 3, 0, 3};
    std::vector<int> walked, listed;
    for (AiAgent* a =
             aiGatherBlock(everything, [](const AiAgent* a) { return typeInMask(a->type, AI_MASK_DOOR_SOLID); });
         a; a = a->scratchNext)
        walked.push_back(a->id);
    for (AiAgent* a = aiSolidList(everything); a; a = a->scratchNext)
        listed.push_back(a->id);
    EXPECT_EQ(listed, walked);
    EXPECT_EQ(walked.size(), 5u);
    // A bit stays when its agent leaves, and only the grid's clearing takes it away.
    cellRemove(&agents[4]);
    EXPECT_TRUE(cellMayHold(1, 0, kindBit(AI_SAW)));
    cellClear();
    EXPECT_FALSE(cellMayHold(1, 0, ~0u));
}

// The searches walk the cell entries in place of the records: under random filings, moves and removals of the
// level's agents, every head, link and kind of the entries follows the lists, and the searches read the entries.
TEST(Registry, CellEntriesFollowTheListsUnderRandomOperations)
{
    constexpr int SPAN = 4; // positions fall in cells 0..3 or outside the grid
    RandomAgents random(99, SPAN, {AI_STRETCH, AI_BOMBER, AI_DOOR, AI_SPEAR, AI_GIRL, AI_PAGE, AI_HLBLADEDOOR});
    AgentsAt level(RandomAgents::agents, RandomAgents::N);
    aiTypeClear();
    for (int op = 0; op < 3000; op++) {
        const int i = random.pick();
        AiAgent* a = &RandomAgents::agents[i];
        switch (random.rng() % 4) {
        case 0: random.list(i); break;
        case 1: // a move: re-filed where it lands
            random.place(a);
            if (random.listed[i])
                cellInsert(a);
            break;
        case 2: cellRemove(a); break;
        default: random.unlist(i); break;
        }
        ASSERT_EQ(cellStrays, 0);
        const std::string fault = cellEntriesDisagreement(SPAN, SPAN);
        ASSERT_EQ(fault, "") << "op " << op;
    }
    // A search finds by the entries what the list holds: the doors of each cell, in list order.
    for (int row = 0; row < SPAN; row++)
        for (int col = 0; col < SPAN; col++) {
            std::vector<const AiAgent*> listedDoors, found;
            for (const AiAgent* p = cells[row][col]; p; p = p->cellNext)
                if (p->type == AI_DOOR)
                    listedDoors.push_back(p);
            cellVisit(row, col, kindBit(AI_DOOR), [&found](const AiAgent* d, int32_t) { found.push_back(d); });
            EXPECT_EQ(found, listedDoors) << "cell " << col << "," << row;
        }
}

namespace {

// What cellVisitKinds<MASK> hands on over the cells rows x cols from the corner, and what a walk of the lists gives
// for the same kinds; the first difference, else "".
template <uint32_t MASK>
std::string kindsSearchDifference(int span)
{
    for (int row = 0; row < span; row++)
        for (int col = 0; col < span; col++) {
            std::vector<std::pair<const AiAgent*, int32_t>> want, found;
            for (const AiAgent* p = cells[row][col]; p; p = p->cellNext)
                if (typeInMask(p->type, MASK))
                    want.push_back({p, p->type});
            cellVisitKinds<MASK>(row, col, [&found](const AiAgent* a, int32_t type) { found.push_back({a, type}); });
            const AiAgent* first = cellFindKinds<MASK>(row, col, [](const AiAgent*, int32_t) { return true; });
            if (found != want || first != (want.empty() ? nullptr : want[0].first))
                return "mask " + std::to_string(MASK) + " cell " + std::to_string(col) + "," + std::to_string(row) +
                    ": " + std::to_string(found.size()) + " agents found, " + std::to_string(want.size()) + " listed";
        }
    return "";
}

// The masks a group holds whole, a part of a group, and masks over two groups or none.
template <uint32_t... MASKS>
std::string kindsSearchesDifference(int span)
{
    std::string d;
    ((d = d.empty() ? kindsSearchDifference<MASKS>(span) : d), ...);
    return d;
}

std::string everyKindsSearchDifference(int span)
{
    return kindsSearchesDifference<AI_MASK_DOOR_SOLID, CELL_GROUP_KINDS[CELL_GROUP_BODIES],
                                   CELL_GROUP_KINDS[CELL_GROUP_OBJECTS], AI_MASK_ENEMY_BODY, AI_MASK_PLATFORM_RIDER,
                                   kindBit(AI_HLBLADEDOOR), kindBit(AI_PAGE), AI_MASK_DOOR_SOLID | kindBit(AI_STRETCH),
                                   kindBit(AI_SPEAR), ~0u>(span);
}

} // namespace

// The groups' chains follow the lists under random filings, moves and removals, and a search by a chain finds
// what a walk of the list finds, in its order, while the lists hold only the level's records and while a stray
// is filed.
TEST(Registry, GroupChainsFollowTheListsUnderRandomOperations)
{
    constexpr int SPAN = 3;
    RandomAgents random(7, SPAN,
                        {AI_PAGE, AI_STRETCH, AI_DOOR, AI_SQUIDY, AI_SAW, AI_VBLADEDOOR, AI_GIRL, AI_BBUBBLE,
                         AI_HRBLADEDOOR, AI_BOMBER, AI_GIB});
    AgentsAt level(RandomAgents::agents, RandomAgents::N);
    aiTypeClear();
    AiAgent stray{};
    stray.type = AI_STRETCH;
    for (int op = 0; op < 2000; op++) {
        random.operate();
        if (op == 1500) { // from here on the searches follow the lists
            stray.x = stray.y = 300.0f;
            cellInsert(&stray);
            ASSERT_EQ(cellStrays, 1);
        }
        if (op < 1500) { // a stray has no entry, so only the searches are compared while it is filed
            const std::string fault = cellEntriesDisagreement(SPAN, SPAN);
            ASSERT_EQ(fault, "") << "op " << op;
        }
        const std::string search = everyKindsSearchDifference(SPAN);
        ASSERT_EQ(search, "") << "op " << op;
    }
    cellRemove(&stray);
}

namespace {

// A walker's three neighbour lists, gathered as the kinds' own walk of the lists of the 3 x 3 cells would gather
// them: the door-like solids; the pages, checkpoints, level ends and bubbles; the girl, unless the walker is hurt in
// the air, and the enemy bodies, each while alive. Each list in the order the walker's lists hold it.
struct WalkerLists {
    std::vector<const AiAgent*> solids, objects, bodies;
};
// The first place where two walkers' lists differ, by the ids there, else "".
std::string walkerListsDifference(const WalkerLists& got, const WalkerLists& want)
{
    const std::pair<const char*, const std::vector<const AiAgent*> WalkerLists::*> lists[] = {
        {"solids", &WalkerLists::solids}, {"objects", &WalkerLists::objects}, {"bodies", &WalkerLists::bodies}};
    for (const auto& [name, list] : lists) {
        const std::vector<const AiAgent*>&g = got.*list, &w = want.*list;
        for (size_t k = 0; k < std::max(g.size(), w.size()); k++)
            if (k >= g.size() || k >= w.size() || g[k] != w[k])
                return std::string(name) + " differ at " + std::to_string(k) + ": id " +
                    (k < g.size() ? std::to_string(g[k]->id) : "none") + " gathered, id " +
                    (k < w.size() ? std::to_string(w[k]->id) : "none") + " walked";
    }
    return "";
}
std::vector<const AiAgent*> listed(const AiAgent* head)
{
    std::vector<const AiAgent*> v;
    for (; head; head = head->scratchNext)
        v.push_back(head);
    return v;
}
WalkerLists walkerListsWalked(const AiAgent* walker, Vec2f pos)
{
    constexpr uint32_t OBJECTS = kindBit(AI_PAGE) | kindBit(AI_CHECKPOINT) | kindBit(AI_LEVELEND) | kindBit(AI_BBUBBLE);
    constexpr uint32_t BODIES = kindBit(AI_STRETCH) | kindBit(AI_SPIKEBLOB) | kindBit(AI_KIND3) | kindBit(AI_SQUIDY) |
        kindBit(AI_BOMBER) | kindBit(AI_STABBY);
    WalkerLists w;
    const CellBlock b = cellBlock3x3(pos.x, pos.y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (const AiAgent* p = cells[row][col]; p; p = p->cellNext) {
                if (typeInMask(p->type, AI_MASK_DOOR_SOLID))
                    w.solids.insert(w.solids.begin(), p);
                if (typeInMask(p->type, OBJECTS))
                    w.objects.insert(w.objects.begin(), p);
                const bool alive = p->type == AI_GIRL ? p->health > 0 && walker->action != AN_HURT_AIR
                                                      : typeInMask(p->type, BODIES) && p->health >= 1;
                if (alive)
                    w.bodies.insert(w.bodies.begin(), p);
            }
    return w;
}

} // namespace

// A walker's neighbour lists, gathered by the kinds' chains, hold what a walk of the cells' lists gives, in its
// order, for a walker hurt in the air and one that is not, with living and dead bodies of every kind among pickups,
// doors and kinds of no list, under random filings, moves and removals.
TEST(Registry, AWalkersNeighbourListsAreTheCellListsKinds)
{
    constexpr int SPAN = 4;
    RandomAgents random(99, SPAN,
                        {AI_PAGE, AI_STRETCH, AI_DOOR, AI_SQUIDY, AI_CHECKPOINT, AI_GIRL, AI_BBUBBLE, AI_SPIKEBLOB,
                         AI_HRBLADEDOOR, AI_BOMBER, AI_LEVELEND, AI_STABBY, AI_KIND3, AI_VBLADEDOOR, AI_GIB, AI_SAW});
    for (int i = 0; i < RandomAgents::N; i++)
        RandomAgents::agents[i].health = i < 16 ? 0 : 1 + i % 3; // one of each kind dead
    AgentsAt level(RandomAgents::agents, RandomAgents::N);
    aiTypeClear();
    AiAgent walker{};
    std::uniform_real_distribution<float> at(0.0f, 512.0f * SPAN);
    for (int op = 0; op < 1500; op++) {
        random.operate();
        ASSERT_EQ(cellStrays, 0);
        walker.action = op % 2 ? AN_HURT_AIR : 0;
        const Vec2f pos{at(random.rng), at(random.rng)};
        const MoveLists found = aiWalkerNeighbours(&walker, pos);
        const WalkerLists got{listed(found.solids), listed(found.objects), listed(found.bodies)};
        const WalkerLists want = walkerListsWalked(&walker, pos);
        ASSERT_EQ(walkerListsDifference(got, want), "") << "op " << op;
    }
}

// Emptying the grid leaves the records' own links as they were: records filed before it and filed again after it,
// where they were or in another cell, leave no chain they are not in, and the entries, the chains and the lists
// agree.
TEST(Registry, ARecordFiledBeforeTheGridWasEmptiedIsFiledAgainAfterIt)
{
    static AiAgent agents[4];
    AgentsAt level(agents, 4);
    for (int i = 0; i < 4; i++) {
        agents[i] = AiAgent{};
        agents[i].id = i;
        agents[i].type = i == 3 ? AI_PAGE : AI_STRETCH;
        agents[i].x = agents[i].y = 100.0f;
        cellInsert(&agents[i]);
    }
    cellClear();
    // One filed again where it was, so the next walks a chain that is not empty for the entry before it; the
    // middle of the old list moved into the next cell.
    cellInsert(&agents[2]);
    agents[1].x = 700.0f;
    cellInsert(&agents[1]);
    cellInsert(&agents[3]);
    EXPECT_EQ(cellEntriesDisagreement(2, 2), "");
    std::vector<const AiAgent*> bodies, pickups;
    cellVisitKinds<CELL_GROUP_KINDS[CELL_GROUP_BODIES]>(0, 1,
                                                        [&bodies](const AiAgent* a, int32_t) { bodies.push_back(a); });
    cellVisitKinds<CELL_GROUP_KINDS[CELL_GROUP_OBJECTS]>(
        0, 0, [&pickups](const AiAgent* a, int32_t) { pickups.push_back(a); });
    EXPECT_EQ(bodies, (std::vector<const AiAgent*>{&agents[1]}));
    EXPECT_EQ(pickups, (std::vector<const AiAgent*>{&agents[3]}));
    bodies.clear();
    cellVisitKinds<CELL_GROUP_KINDS[CELL_GROUP_BODIES]>(0, 0,
                                                        [&bodies](const AiAgent* a, int32_t) { bodies.push_back(a); });
    EXPECT_EQ(bodies, (std::vector<const AiAgent*>{&agents[2]}));
}

// A search by the entries hands on each agent's own kind, finds exactly the agents of the kinds asked for in list
// order, and passes by the kinds outside 0..31 whatever it asks for, as typeInMask reads a mask.
TEST(Registry, SearchesHandOnEachAgentsKindAndPassKindsOutsideEveryMask)
{
    const int32_t kinds[] = {AI_GIRL, 40, AI_STRETCH, -1, AI_GIB, AI_DOOR, 32, AI_STRETCH, AI_SPEAR, 31};
    constexpr int N = sizeof kinds / sizeof kinds[0];
    static AiAgent agents[N];
    AgentsAt level(agents, N);
    for (int i = 0; i < N; i++) {
        agents[i] = AiAgent{};
        agents[i].id = i;
        agents[i].type = kinds[i];
        agents[i].x = agents[i].y = 100.0f;
        cellInsert(&agents[i]);
    }
    ASSERT_EQ(cellStrays, 0);
    const uint32_t masks[] = {
        ~0u, kindBit(AI_STRETCH), AI_MASK_ENEMY_BODY | kindBit(AI_GIRL), kindBit(AI_GIB) | kindBit(AI_SPEAR), 1u << 31,
        0u};
    for (uint32_t mask : masks) {
        std::vector<std::pair<const AiAgent*, int32_t>> want, found;
        for (const AiAgent* p = cells[0][0]; p; p = p->cellNext)
            if (typeInMask(p->type, mask))
                want.push_back({p, p->type});
        cellVisit(0, 0, mask, [&found](const AiAgent* a, int32_t type) { found.push_back({a, type}); });
        EXPECT_EQ(found, want) << "mask " << mask;
    }
    // The first of the kinds asked for that the test accepts, and none once it accepts nothing.
    EXPECT_EQ(cellFind(0, 0, ~0u, [](const AiAgent*, int32_t type) { return type == AI_STRETCH; }), &agents[7]);
    EXPECT_EQ(cellFind(0, 0, ~0u, [](const AiAgent*, int32_t type) { return type < 0 || type > 31; }), nullptr);
}

// A record outside the level's agents cannot have an entry: once one is filed, the searches follow the lists,
// and find it, until the grid is emptied.
TEST(Registry, SearchesFollowTheListsWhileAStrayIsFiled)
{
    static AiAgent agents[2];
    AgentsAt level(agents, 2);
    AiAgent stray{};
    for (AiAgent* a : {&agents[0], &agents[1], &stray}) {
        *a = AiAgent{};
        a->type = AI_STRETCH;
        a->x = a->y = 100.0f;
    }
    agents[0].id = 0;
    agents[1].id = 1;
    cellInsert(&agents[0]);
    EXPECT_EQ(cellStrays, 0);
    cellInsert(&stray);
    cellInsert(&agents[1]);
    EXPECT_EQ(cellStrays, 1);
    std::vector<const AiAgent*> found;
    cellVisit(0, 0, kindBit(AI_STRETCH), [&found](const AiAgent* a, int32_t) { found.push_back(a); });
    EXPECT_EQ(found, (std::vector<const AiAgent*>{&agents[1], &stray, &agents[0]}));
    cellClear();
    EXPECT_EQ(cellStrays, 0);
}
