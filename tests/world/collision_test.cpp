// Tile collision: the 21 flags for small tile layouts (floors, ice, walls and wall grabs, ceilings, the map's
// edges), every spike type at every place of the box's border, and the solid agents, blade doors and
// platforms near the box.
#include "render/tilemap.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "world/enemy.h"
#include "world/registry.h"
#include "world/tilecollide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const FLAG_NAMES[COLLISION_FLAG_COUNT] = {
    "lowCeiling", "touchCeiling", "inCeiling",    "touchLeft", "inLeft",     "touchRight", "inRight",
    "onFloor",    "inFloor",      "canWallSlide", "cornerTL",  "cornerTR",   "cornerBL",   "cornerBR",
    "floorLeft",  "floorRight",   "onIce",        "spikeLeft", "spikeRight", "spikeAbove", "spikeBelow",
};

// The flags set, in their fixed order.
std::string flagsOf(AiAgent* a)
{
    std::string s;
    for (int k = 0; k < COLLISION_FLAG_COUNT; k++)
        if (*collisionFlag(a, k))
            s += (s.empty() ? "" : " ") + std::string(FLAG_NAMES[k]);
    return s;
}

struct CollisionTest : ::testing::Test {
    void SetUp() override
    {
        freshHome();
        cellClear();
        // A 16 x 32 body for the kinds under test, its top-left corner at the position.
        for (int32_t type : {AI_GIRL, AI_STRETCH, AI_SQUIDY, AI_GHOST})
            setFrames(type, AN_IDLE, {bodyFrame(frameBox(0, 15, 0, 31))});
    }
    void TearDown() override
    {
        clearFrames();
        cellClear();
        cleanupMap();
    }
    static AiAgent agent(int32_t type, float x, float y, int32_t facingRight = 0)
    {
        AiAgent a = {};
        a.type = type;
        a.action = AN_IDLE;
        a.x = x;
        a.y = y;
        a.facingRight = facingRight;
        return a;
    }
    static std::string test(AiAgent* a, AiAgent* solids = nullptr)
    {
        aiCheckForAgentCollisionWithTiles(a, solids, {a->x, a->y});
        return flagsOf(a);
    }
};

std::vector<std::string> rows(std::vector<std::string> r) { return r; }

} // namespace

// The moves and the solids' window skip their searches for a box within the span they looked in: the edges are
// inclusive, so a box sharing an edge is within and one a unit past any edge is not.
TEST(WorldBoxes, ABoxIsWithinUpToTheSharedEdges)
{
    const WorldBox span = {10, 20, 30, 40};
    const struct {
        const char* name;
        WorldBox box;
        bool within;
    } cases[] = {
        {"the span itself", span, true},
        {"a unit at the top left corner", {10, 10, 30, 30}, true},
        {"a unit at the bottom right corner", {20, 20, 40, 40}, true},
        {"a unit past the left edge", {9, 15, 35, 35}, false},
        {"a unit past the right edge", {15, 21, 35, 35}, false},
        {"a unit past the top", {15, 15, 29, 35}, false},
        {"a unit past the bottom", {15, 15, 35, 41}, false},
        {"around the span", {9, 21, 29, 41}, false},
        {"wholly outside", {100, 110, 30, 40}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(boxWithin(c.box, span), c.within) << c.name;
}

TEST_F(CollisionTest, TileLayouts)
{
    const std::vector<std::string> floor3 = {"......", "......", "......", "######", "......", "......"};
    auto floorOf = [](const char* row3) {
        return std::vector<std::string>{"......", "......", "......", row3, "......", "......"};
    };
    const std::vector<std::string> ceiling1 = {"......", "######", "......", "......", "......", "......"};
    const std::vector<std::string> empty = repeated("......", 6);
    struct Case {
        const char* name;
        std::vector<std::string> art;
        float x, y;
        int32_t facingRight;
        const char* flags;
    };
    const Case cases[] = {
        // The box spans x .. x + 15 and y .. y + 31.
        {"resting on a floor (bottom 95)", floor3, 80, 64, 0, "onFloor floorLeft floorRight"},
        {"one unit into it (bottom 96)", floor3, 80, 65, 0,
         "touchLeft inLeft touchRight inRight onFloor inFloor floorLeft floorRight"},
        {"ice and invisible are ice", floorOf("..~:.."), 88, 64, 0, "onFloor floorLeft floorRight onIce"},
        {"invisible alone is not", floorOf("..::.."), 88, 64, 0, "onFloor floorLeft floorRight"},
        {"ice and solid is not", floorOf("..~#.."), 88, 64, 0, "onFloor floorLeft floorRight"},
        {"ice beside a gap is not", floorOf("..~..."), 88, 64, 0, "onFloor floorLeft"},
        {"wall on the left, touched", repeated(".#....", 6), 64, 96, 0, "touchLeft canWallSlide floorLeft"},
        {"facing away grabs nothing", repeated(".#....", 6), 64, 96, 1, "touchLeft floorLeft"},
        {"one unit off the wall", repeated(".#....", 6), 65, 96, 0, ""},
        {"an ice wall cannot be grabbed", repeated(".~....", 6), 64, 96, 0, "touchLeft floorLeft"},
        {"an invisible tile in the grab column", rows({".#....", ".:....", ".#....", ".#....", ".#....", ".#...."}), 64,
         96, 0, "touchLeft floorLeft"},
        {"the grab column starts 80 units up", rows({".:....", ".#....", ".#....", ".#....", ".#....", ".#...."}), 64,
         112, 0, "touchLeft canWallSlide floorLeft"},
        {"wall on the right", repeated("....#.", 6), 112, 96, 1, "touchRight canWallSlide floorRight"},
        {"into the right wall's column", repeated("....#.", 6), 113, 96, 1,
         "lowCeiling touchCeiling inCeiling touchRight inRight onFloor inFloor floorRight"},
        {"ceiling touched (top 64)", ceiling1, 80, 64, 0, "touchCeiling"},
        {"low ceiling 33 units up", ceiling1, 80, 65, 0, "lowCeiling"},
        {"low ceiling 64 units up", ceiling1, 80, 96, 0, "lowCeiling"},
        {"no ceiling in reach", ceiling1, 80, 97, 0, ""},
        {"in the ceiling", ceiling1, 80, 63, 0, "touchCeiling inCeiling touchLeft inLeft touchRight inRight"},
        // Outside the map every tile is solid.
        {"at the left edge", empty, 0, 96, 0, "touchLeft canWallSlide floorLeft"},
        {"at the top edge", empty, 80, 0, 0, "lowCeiling touchCeiling"},
        {"on the bottom edge", empty, 80, 160, 0, "onFloor floorLeft floorRight"},
        {"at the right edge", empty, 176, 96, 0, "touchRight floorRight"},
        {"across the left edge", empty, -10, 96, 0,
         "lowCeiling touchCeiling inCeiling touchLeft inLeft onFloor inFloor floorLeft"},
        {"far outside", empty, -1e9f, -1e9f, 0,
         "lowCeiling touchCeiling inCeiling touchLeft inLeft touchRight inRight onFloor inFloor cornerTL cornerTR "
         "cornerBL cornerBR floorLeft floorRight"},
        {"beyond the far corner", empty, 3e5f, 3e5f, 0,
         "lowCeiling touchCeiling inCeiling touchLeft inLeft touchRight inRight onFloor inFloor cornerTL cornerTR "
         "cornerBL cornerBR floorLeft floorRight"},
        // A spike's side by the half its edge is in.
        {"left edge at 100 beside a left spike", floorOf("...L.."), 100, 96, 0, "touchLeft spikeLeft"},
        {"left edge at 112", floorOf("...L.."), 112, 96, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadTileArt(c.art));
        AiAgent a = agent(AI_STRETCH, c.x, c.y, c.facingRight);
        a.standingOn = &a;
        EXPECT_EQ(test(&a), c.flags);
        EXPECT_EQ(a.standingOn, nullptr);
    }
    // Without a map the whole world is solid.
    cleanupMap();
    AiAgent a = agent(AI_STRETCH, 80, 96);
    EXPECT_EQ(test(&a),
              "lowCeiling touchCeiling inCeiling touchLeft inLeft touchRight inRight onFloor inFloor "
              "cornerTL cornerTR cornerBL cornerBR floorLeft floorRight");
}

TEST_F(CollisionTest, EverySpikeTypeAtEveryPlace)
{
    // Where each type gives contact, and which half tests it needs there (L, R, U, D), as the spike table
    // lists them; "-" where it gives nothing.
    struct Rule {
        char art;
        const char* name;
        const char* left;
        const char* right;
        const char* top;
        const char* bottom;
        const char* gives;
    };
    const Rule rules[] = {
        {'L', "LL", "L", "-", "-", "-", "L"},    {'R', "RR", "-", "R", "-", "-", "R"},
        {'U', "UU", "-", "-", "U", "-", "U"},    {'D', "DD", "-", "-", "-", "D", "D"},
        {'h', "UL", "LU", "-", "UL", "-", "LU"}, {'b', "UULL", "L", "-", "U", "-", "LU"},
        {'g', "UR", "-", "RU", "UR", "-", "RU"}, {'c', "UURR", "-", "R", "U", "-", "RU"},
        {'f', "DL", "LD", "-", "-", "DL", "LD"}, {'a', "DDLL", "L", "-", "-", "D", "LD"},
        {'e', "DR", "-", "RD", "-", "DR", "RD"}, {'d', "DDRR", "-", "R", "-", "D", "RD"},
    };
    // A 96 x 96 box at (64 + ox, 64 + oy): it spans tile columns and rows 2 to 4 or 5, and its edges fall in
    // the halves chosen by the offsets. The spike sits in the middle of the side it is tested on.
    setFrames(AI_STRETCH, AN_IDLE, {bodyFrame(frameBox(0, 95, 0, 95))});
    struct Halves {
        int offset;
        bool first, second; // L and R for x, U and D for y
    };
    const Halves halves[] = {{0, true, true}, {5, true, false}, {16, false, false}, {20, false, true}};
    int checked = 0;
    for (const Rule& r : rules)
        for (int place = 0; place < 4; place++)
            for (const Halves& hx : halves)
                for (const Halves& hy : halves) {
                    int ox = hx.offset, oy = hy.offset;
                    int rightColumn = (64 + ox + 95) >> 5, bottomRow = (64 + oy + 95) >> 5;
                    std::vector<std::string> art = repeated("........", 8);
                    const int spikeX[4] = {2, rightColumn, 3, 3};
                    const int spikeY[4] = {3, 3, 2, bottomRow};
                    art[spikeY[place]][spikeX[place]] = r.art;
                    ASSERT_TRUE(loadTileArt(art));
                    AiAgent a = agent(AI_STRETCH, 64.0f + ox, 64.0f + oy);
                    const char* needs[4] = {r.left, r.right, r.top, r.bottom};
                    bool holds = needs[place][0] != '-';
                    for (const char* n = needs[place]; holds && *n; n++)
                        holds = (*n == 'L' && hx.first) || (*n == 'R' && hx.second) || (*n == 'U' && hy.first) ||
                            (*n == 'D' && hy.second);
                    AiAgent want = {};
                    for (const char* g = r.gives; holds && *g; g++) {
                        if (*g == 'L')
                            want.touchLeft = want.spikeLeft = 1;
                        if (*g == 'R')
                            want.touchRight = want.spikeRight = 1;
                        if (*g == 'U')
                            want.touchCeiling = want.spikeAbove = 1;
                        if (*g == 'D')
                            want.onFloor = want.spikeBelow = 1;
                    }
                    const char* places[4] = {"left column", "right column", "top row", "bottom row"};
                    ASSERT_EQ(test(&a), flagsOf(&want))
                        << r.name << " in the " << places[place] << ", box edges at offsets " << ox << "," << oy;
                    checked++;
                }
    EXPECT_EQ(checked, 12 * 4 * 16);

    // The velocity with which the box moves into a spike is recorded; a stained spike keeps its direction.
    setFrames(AI_STRETCH, AN_IDLE, {bodyFrame(frameBox(0, 15, 0, 31))});
    ASSERT_TRUE(loadTileArt({"......", "......", "......", "...L..", "......", "......"}));
    mapGraphical[3 * 6 + 3] = 208;
    AiAgent into = agent(AI_STRETCH, 100, 96);
    into.vx = -3;
    into.vy = 2;
    EXPECT_EQ(test(&into), "touchLeft spikeLeft");
    EXPECT_EQ(into.spikeVx, -3.0f);
    EXPECT_EQ(into.spikeVy, 2.0f);
    AiAgent away = agent(AI_STRETCH, 100, 96);
    away.vx = 3;
    EXPECT_EQ(test(&away), "touchLeft spikeLeft");
    EXPECT_EQ(away.spikeVx, 0.0f);
    // A spike picture without a direction gives nothing.
    mapGraphical[3 * 6 + 3] = 50;
    AiAgent plain = agent(AI_STRETCH, 100, 96);
    EXPECT_EQ(test(&plain), "");
}

TEST_F(CollisionTest, SolidAgentsBladeDoorsAndPlatforms)
{
    ASSERT_TRUE(loadTileArt(repeated("................", 16)));
    setFrames(AI_DOOR, AN_IDLE, {bodyFrame(frameBox(0, 31, 0, 63))});
    setFrames(AI_HLBLADEDOOR, AN_IDLE, {bodyFrame(frameBox(0, 31, 0, 63))});
    FrameRecord surface = {};
    surface.hurt = frameBox(0, 63, 0, 7);
    setFrames(AI_PLATFORM, AN_IDLE, {surface});

    // Solids: a door's sides, top and bottom; a horizontal blade door is only a ceiling here, except for a
    // squidy.
    AiAgent door = agent(AI_DOOR, 200, 100);
    AiAgent blade = agent(AI_HLBLADEDOOR, 200, 100);
    struct Solid {
        const char* name;
        AiAgent* solid;
        int32_t type;
        float x, y;
        const char* flags;
    };
    const Solid solids[] = {
        {"beside a door", &door, AI_STRETCH, 184, 110, "touchRight"},
        {"into a door", &door, AI_STRETCH, 185, 110, "touchRight inRight"},
        {"on a door", &door, AI_STRETCH, 205, 68, "onFloor"},
        {"under a door", &door, AI_STRETCH, 205, 164, "touchCeiling"},
        {"into a blade door", &blade, AI_STRETCH, 185, 110, ""},
        {"a squidy into a blade door", &blade, AI_SQUIDY, 185, 110, "touchRight inRight"},
        {"under a blade door", &blade, AI_STRETCH, 205, 164, "touchCeiling"},
        {"on a blade door from the list", &blade, AI_STRETCH, 205, 68, ""},
    };
    for (const Solid& s : solids) {
        AiAgent a = agent(s.type, s.x, s.y);
        s.solid->scratchNext = nullptr;
        EXPECT_EQ(test(&a, s.solid), s.flags) << s.name;
    }

    // Blade doors in the cells are floors 5 units into their top.
    cellInsert(&blade);
    struct Floor {
        float y;
        const char* flags;
    };
    for (const Floor& f : {Floor{69, ""}, Floor{70, "onFloor floorLeft floorRight"},
                           Floor{71, "onFloor inFloor floorLeft floorRight"}}) {
        AiAgent a = agent(AI_STRETCH, 205, f.y);
        a.standingOn = &door;
        EXPECT_EQ(test(&a), f.flags) << "bottom " << f.y + 31;
        EXPECT_EQ(a.standingOn, nullptr);
    }
    cellClear();

    // Platforms: the surface is the hurt box's bottom, 207 for a platform at y 200; a box stands on it with
    // its bottom 4 units above.
    AiAgent platform = agent(AI_PLATFORM, 300, 200);
    cellInsert(&platform);
    struct Ride {
        const char* name;
        int32_t type;
        float y, testY, vy;
        int32_t param, jumpFrames, moveY;
        bool dropping;
        const char* flags;
        bool stands, dropsThrough;
    };
    const Ride rides[] = {
        {"standing", AI_STRETCH, 172, 172, 0, 0, 0, 0, false, "onFloor floorLeft floorRight", true, false},
        {"rising is not carried", AI_STRETCH, 172, 172, -1, 0, 0, 0, false, "", false, false},
        {"moving up is not carried", AI_STRETCH, 173, 172, 0, 0, 0, 0, false, "", false, false},
        {"bit 14 carries a rising rider", AI_STRETCH, 172, 172, -1, 1 << 14, 0, 0, false, "onFloor", true, false},
        {"bit 15 too", AI_STRETCH, 172, 172, -1, 1 << 15, 0, 0, false, "onFloor", true, false},
        {"one unit off the surface", AI_STRETCH, 171, 171, 0, 0, 0, 0, false, "", false, false},
        {"the girl holding down after a jump drops through", AI_GIRL, 172, 172, 0, 0, 1, -1, false,
         "floorLeft floorRight", false, true},
        {"and keeps dropping once down is let go", AI_GIRL, 172, 172, 0, 0, 2, 0, true, "floorLeft floorRight", false,
         true},
        {"holding down before any jump stands", AI_GIRL, 172, 172, 0, 0, 0, -1, false, "onFloor floorLeft floorRight",
         true, false},
        {"a squidy ignores platforms", AI_SQUIDY, 172, 172, 0, 0, 0, 0, false, "", false, false},
        {"a ghost too", AI_GHOST, 172, 172, 0, 0, 0, 0, false, "", false, false},
    };
    for (const Ride& r : rides) {
        SCOPED_TRACE(r.name);
        platform.param = r.param;
        AiAgent a = agent(r.type, 310, r.y);
        a.vy = r.vy;
        a.jumpFrames = r.jumpFrames;
        a.moveY = r.moveY;
        a.impaledOn = r.dropping ? &platform : nullptr;
        a.action = AN_IDLE;
        aiCheckForAgentCollisionWithTiles(&a, nullptr, {310, r.testY});
        EXPECT_EQ(flagsOf(&a), r.flags);
        EXPECT_EQ(a.standingOn, r.stands ? &platform : nullptr);
        EXPECT_EQ(a.impaledOn, r.dropsThrough ? &platform : nullptr);
        if (r.dropsThrough) {
            EXPECT_EQ(a.action, AN_FALL);
        }
    }
    // A blade door serving as ground leaves the platform unused.
    setFrames(AI_HLBLADEDOOR, AN_IDLE, {bodyFrame(frameBox(0, 63, 2, 9))}); // floor from bottom + 4 = 207
    AiAgent ground = agent(AI_HLBLADEDOOR, 300, 200);
    cellInsert(&ground);
    AiAgent a = agent(AI_STRETCH, 310, 172);
    EXPECT_EQ(test(&a), "onFloor floorLeft floorRight");
    EXPECT_EQ(a.standingOn, nullptr);
}

TEST_F(CollisionTest, WhatATestLeavesAlone)
{
    ASSERT_TRUE(loadTileArt({"######", "######"}));
    // A frame without a body box changes nothing.
    setFrames(AI_STRETCH, AN_WALK, {FrameRecord{}});
    AiAgent a = agent(AI_STRETCH, 10, 10);
    a.action = AN_WALK;
    a.onIce = a.touchLeft = a.cornerSolid[2] = 1;
    a.standingOn = &a;
    aiCheckForAgentCollisionWithTiles(&a, nullptr, {10, 10});
    EXPECT_EQ(flagsOf(&a), "touchLeft cornerBL onIce");
    EXPECT_EQ(a.standingOn, &a);
    // Nor does a frame the table lacks.
    a.action = AN_RUN;
    aiCheckForAgentCollisionWithTiles(&a, nullptr, {10, 10});
    EXPECT_EQ(flagsOf(&a), "touchLeft cornerBL onIce");
    // An impaled agent's flags are cleared and nothing more is tested.
    setFrames(AI_STRETCH, AN_IMPALED, {bodyFrame(frameBox(0, 15, 0, 31))});
    a.action = AN_IMPALED;
    aiCheckForAgentCollisionWithTiles(&a, nullptr, {10, 10});
    EXPECT_EQ(flagsOf(&a), "");
    EXPECT_EQ(a.standingOn, nullptr);
}

TEST_F(CollisionTest, CornersOfAWedgeAreTestedAtTheirWorldPoints)
{
    // A 64 x 64 box at (48, 48) wedged by four tiles at the middles of its sides, its corners free.
    ASSERT_TRUE(loadTileArt({"......", "..#...", ".#.#..", "..#...", "......", "......"}));
    setFrames(AI_STRETCH, AN_IDLE, {bodyFrame(frameBox(0, 63, 0, 63))});
    setFrames(AI_DOOR, AN_IDLE, {bodyFrame(frameBox(0, 15, 0, 15))});
    AiAgent a = agent(AI_STRETCH, 48, 48);
    test(&a);
    ASSERT_TRUE(a.inLeft && a.inRight && a.inCeiling && a.inFloor) << flagsOf(&a);
    EXPECT_EQ(a.cornerSolid[0] + a.cornerSolid[1] + a.cornerSolid[2] + a.cornerSolid[3], 0) << flagsOf(&a);
    // A door over the top-left corner's world point (48, 48) makes that corner solid, and only that one.
    AiAgent door = agent(AI_DOOR, 40, 40);
    door.scratchNext = nullptr;
    test(&a, &door);
    EXPECT_EQ(a.cornerSolid[CORNER_TOP_LEFT], 1);
    EXPECT_EQ(a.cornerSolid[CORNER_TOP_RIGHT] + a.cornerSolid[CORNER_BOTTOM_LEFT] + a.cornerSolid[CORNER_BOTTOM_RIGHT],
              0);
    // A door near the world's origin, where the box's own offsets (0, 0) would point, sets none.
    AiAgent origin = agent(AI_DOOR, 0, 0);
    origin.scratchNext = nullptr;
    test(&a, &origin);
    EXPECT_EQ(a.cornerSolid[0] + a.cornerSolid[1] + a.cornerSolid[2] + a.cornerSolid[3], 0) << flagsOf(&a);
}

// Inside the map the tiles are read without the edge tests; near an edge with them, where every tile off the
// map counts as rock. So a small map and the same map walled in by rock must give the same flags at every
// place, whichever way each is read; and solids placed once for a move must give the flags of their list.
TEST_F(CollisionTest, TheMapsEdgesAndPlacedSolidsGiveTheSameFlags)
{
    const std::vector<std::string> art = {"#...~:..", "..D..LU.", ".#....R.", "...ab...",
                                          "~..cd.#.", "efgh....", ".:~#...#", "#......."};
    const int pad = 3;
    std::vector<std::string> walled(static_cast<size_t>(pad), std::string(art[0].size() + 2 * pad, '#'));
    for (const std::string& row : art)
        walled.push_back(std::string(pad, '#') + row + std::string(pad, '#'));
    for (int k = 0; k < pad; k++)
        walled.push_back(walled.front());
    setFrames(AI_DOOR, AN_IDLE, {bodyFrame(frameBox(0, 31, 0, 63))});
    setFrames(AI_HLBLADEDOOR, AN_IDLE, {bodyFrame(frameBox(0, 47, 0, 15))});

    struct Place {
        int32_t type, facingRight;
        float x, y, vx, vy;
    };
    std::vector<Place> places;
    for (int32_t type : {AI_STRETCH, AI_SQUIDY, AI_GIRL})
        for (float y = -40.0f; y <= 8 * 32 + 8; y += 7.0f)
            for (float x = -30.0f; x <= 8 * 32 + 6; x += 9.0f)
                places.push_back(
                    {type, static_cast<int32_t>(x) % 2, x, y, x < 100 ? -2.0f : 3.0f, y < 120 ? -1.0f : 4.0f});

    // Flags, spike velocities and the platform reference at every place, on the map given, shifted by `shift`
    // units, with the solids as a list or placed once.
    auto sweep = [&](float shift, bool placed) {
        AiAgent door = agent(AI_DOOR, 100 + shift, 60 + shift);
        AiAgent blade = agent(AI_HLBLADEDOOR, 150 + shift, 170 + shift);
        door.scratchNext = &blade;
        blade.scratchNext = nullptr;
        std::vector<std::string> got;
        for (const Place& p : places) {
            AiAgent a = agent(p.type, p.x + shift, p.y + shift, p.facingRight);
            a.vx = p.vx;
            a.vy = p.vy;
            if (placed) {
                SolidBoxes solids;
                aiPlaceSolids(&solids, &a, &door);
                aiCheckForAgentCollisionWithTiles(&a, solids, {a.x, a.y});
            } else {
                aiCheckForAgentCollisionWithTiles(&a, &door, {a.x, a.y});
            }
            got.push_back(flagsOf(&a) + " / " + std::to_string(a.spikeVx) + " " + std::to_string(a.spikeVy));
        }
        return got;
    };
    ASSERT_TRUE(loadTileArt(art));
    const std::vector<std::string> small = sweep(0.0f, false), smallPlaced = sweep(0.0f, true);
    ASSERT_TRUE(loadTileArt(walled));
    const std::vector<std::string> inside = sweep(pad * 32.0f, true);
    ASSERT_EQ(small.size(), places.size());
    int touched = 0;
    for (size_t i = 0; i < places.size(); i++) {
        const Place& p = places[i];
        ASSERT_EQ(smallPlaced[i], small[i]) << "type " << p.type << " at " << p.x << ", " << p.y << ": placed solids";
        ASSERT_EQ(inside[i], small[i]) << "type " << p.type << " at " << p.x << ", " << p.y << ": walled in";
        touched += small[i].rfind(" / ", 0) != 0;
    }
    EXPECT_GT(touched, static_cast<int>(places.size()) / 2); // most places touch something
}

// A placement or a move tests many positions with the solids placed once for it, and those tests may take what
// the one before read or wrote. Along random walks near walls, spikes, a door, a blade door and a platform, with
// the frame, facing, y and velocity changing between tests as a placement changes them, every test must leave
// the flags, spike velocities and platform references a test of its own leaves; the girl's jump and down press
// change too, which decide whether she drops through the platform.
TEST_F(CollisionTest, TheTestsOfOneMoveGiveTheFlagsOfTestsOfTheirOwn)
{
    ASSERT_TRUE(loadTileArt({"################", "#..............#", "#..............#", "#...R....L.....#",
                             "#..............#", "#..............#", "#..............#", "#..............#",
                             "#..DDD.D.......#", "#.###~~~..##.:.#", "################", "################"}));
    for (int32_t type : {AI_STRETCH, AI_SQUIDY, AI_GIRL})
        setFrames(type, AN_WALK, {bodyFrame(mirroredBox(-6, 9, -2, 27)), bodyFrame(frameBox(0, 15, 0, 31))});
    setFrames(AI_DOOR, AN_IDLE, {bodyFrame(frameBox(0, 31, 0, 63))});
    setFrames(AI_HLBLADEDOOR, AN_IDLE, {bodyFrame(frameBox(0, 47, 0, 15))});
    FrameRecord surface = bodyFrame(frameBox(0, 63, 0, 7));
    surface.hurt = frameBox(0, 63, 0, 7);
    setFrames(AI_PLATFORM, AN_IDLE, {surface});
    AiAgent door = agent(AI_DOOR, 100, 60);
    door.scratchNext = nullptr;
    AiAgent blade = agent(AI_HLBLADEDOOR, 300, 240);
    AiAgent platform = agent(AI_PLATFORM, 200, 200);
    cellInsert(&blade);
    cellInsert(&platform);

    const float starts[][2] = {{210, 172}, {230, 172.5f}, {250, 172}, {110, 250}, {135, 100}, {292, 100},
                               {60, 260},  {290, 215},    {95, 70},   {400, 250}, {330, 255}};
    uint32_t seed = 12345;
    auto draw = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    int tests = 0, repeats = 0, onPlatform = 0, atSpikes = 0;
    for (int32_t type : {AI_STRETCH, AI_SQUIDY, AI_GIRL})
        for (const auto& start : starts) {
            AiAgent a = agent(type, start[0], start[1]);
            SolidBoxes kept;
            aiPlaceSolids(&kept, &a, &door);
            Vec2f p = {a.x, a.y};
            int32_t lastX = 0, lastY = 0;
            for (int step = 0; step < 80; step++) {
                p.x += 0.5f * static_cast<float>(draw(5) - 2);
                p.y += 0.25f * static_cast<float>(draw(5) - 2);
                if (draw(4) == 0)
                    a.y = p.y; // as a placement takes the position it found
                if (draw(5) == 0)
                    a.vy = static_cast<float>(draw(3) - 1);
                if (draw(5) == 0)
                    a.vx = static_cast<float>(draw(3) - 1);
                if (draw(9) == 0)
                    a.facingRight = !a.facingRight;
                if (draw(9) == 0) {
                    a.action = a.action == AN_IDLE ? AN_WALK : AN_IDLE;
                    a.frame = a.action == AN_WALK ? draw(2) : 0;
                }
                // Her jump and the down press decide whether she drops through a platform.
                if (type == AI_GIRL && draw(4) == 0) {
                    a.jumpFrames = draw(2);
                    a.moveY = draw(3) - 1;
                }
                AiAgent alone = a;
                aiCheckForAgentCollisionWithTiles(&a, kept, p);
                aiCheckForAgentCollisionWithTiles(&alone, &door, p);
                const std::string where = "type " + std::to_string(type) + " from " + std::to_string(start[0]) +
                    ", " + std::to_string(start[1]) + ", step " + std::to_string(step);
                ASSERT_EQ(flagsOf(&a), flagsOf(&alone)) << where;
                ASSERT_EQ(a.spikeVx, alone.spikeVx) << where;
                ASSERT_EQ(a.spikeVy, alone.spikeVy) << where;
                ASSERT_EQ(a.standingOn, alone.standingOn) << where;
                ASSERT_EQ(a.impaledOn, alone.impaledOn) << where;
                ASSERT_EQ(a.action, alone.action) << where;
                tests++;
                repeats += step > 0 && static_cast<int32_t>(p.x) == lastX && static_cast<int32_t>(p.y) == lastY;
                lastX = static_cast<int32_t>(p.x);
                lastY = static_cast<int32_t>(p.y);
                onPlatform += a.standingOn == &platform;
                atSpikes += a.spikeLeft || a.spikeRight || a.spikeAbove || a.spikeBelow;
                a.spikeVx = a.spikeVy = 0.0f;
            }
        }
    // The walks repeat positions, stand on the platform and meet spikes often enough to show the shortcuts.
    EXPECT_GT(repeats, tests / 10);
    EXPECT_GT(onPlatform, 10);
    EXPECT_GT(atSpikes, 10);
}

// A squidy's move may take its sub-steps untested when none of their tests could meet anything. Over random
// moves through a map of walls, ice, invisible tiles and spikes, by a door among the solids and a horizontal
// blade door in its cell, the check must hold only where every sub-step's own test clears the flags and
// standingOn and touches nothing else; it holds for no other kind.
TEST_F(CollisionTest, ASquidysSweepMeetsNothingOnlyWhereEveryTestOfItWould)
{
    ASSERT_TRUE(loadTileArt({"................", "................", "....#...........", "........~.......",
                             "..............:.", "................", ".....D..........", "................",
                             "...........#....", "................", "................", "################"}));
    setFrames(AI_DOOR, AN_IDLE, {bodyFrame(frameBox(0, 31, 0, 63))});
    setFrames(AI_HLBLADEDOOR, AN_IDLE, {bodyFrame(frameBox(0, 47, 0, 15))});
    AiAgent door = agent(AI_DOOR, 380, 40);
    door.scratchNext = nullptr;
    AiAgent blade = agent(AI_HLBLADEDOOR, 60, 250);
    cellInsert(&blade);
    AiAgent other = {};

    uint32_t seed = 777;
    auto draw = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    int moves = 0, swept = 0, untouched = 0;
    for (int32_t type : {AI_SQUIDY, AI_STRETCH})
        for (int k = 0; k < 3000; k++) {
            AiAgent a = agent(type, static_cast<float>(draw(560) - 24) + 0.25f * static_cast<float>(draw(4)),
                              static_cast<float>(draw(420) - 24) + 0.5f * static_cast<float>(draw(2)), draw(2));
            const Vec2f vel = {0.25f * static_cast<float>(draw(97) - 48), 0.25f * static_cast<float>(draw(97) - 48)};
            const float fastest = std::fabs(vel.x) > std::fabs(vel.y) ? std::fabs(vel.x) : std::fabs(vel.y);
            const int32_t n = static_cast<int32_t>(fastest) + 1;
            const Vec2f step = {vel.x / static_cast<float>(n), vel.y / static_cast<float>(n)};
            SolidBoxes solids;
            aiPlaceSolids(&solids, &a, &door);
            std::vector<Vec2f> at;
            Vec2f p = {a.x, a.y};
            for (int32_t i = 0; i < n; i++) {
                p.x += step.x;
                p.y += step.y;
                at.push_back(p);
            }
            const bool nothing = aiSquidySweepMeetsNothing(&a, solids, at.front(), at.back());
            bool everyTestClear = true;
            for (const Vec2f& q : at) {
                AiAgent t = a;
                for (int f = 0; f < COLLISION_FLAG_COUNT; f++)
                    *collisionFlag(&t, f) = 1;
                t.standingOn = t.impaledOn = &other;
                t.spikeVx = t.spikeVy = 7.0f;
                aiCheckForAgentCollisionWithTiles(&t, &door, q);
                everyTestClear = everyTestClear && flagsOf(&t).empty() && t.standingOn == nullptr &&
                    t.impaledOn == &other && t.spikeVx == 7.0f && t.spikeVy == 7.0f;
            }
            const std::string where = "type " + std::to_string(type) + " from " + std::to_string(a.x) + ", " +
                std::to_string(a.y) + " by " + std::to_string(vel.x) + ", " + std::to_string(vel.y);
            if (type != AI_SQUIDY) {
                ASSERT_FALSE(nothing) << where;
                continue;
            }
            ASSERT_TRUE(!nothing || everyTestClear) << where;
            moves++;
            swept += nothing;
            untouched += everyTestClear;
        }
    // Most moves through open water are taken untested, and many others meet something.
    EXPECT_GT(swept, untouched * 3 / 4);
    EXPECT_GT(moves - untouched, moves / 5);
}

// A walker's move along a level floor may take its sub-steps untested when each of their tests would give the
// floor under both corners alone. Over random level moves through a map of floors of rock, ice and invisible
// tiles, spikes, walls and low ceilings, by a door among the solids and a horizontal blade door in its cell, at
// heights that stand on a floor and others, the check must hold only where every sub-step's own test gives
// exactly those flags, clears standingOn and touches nothing else; it never holds for an impaled agent or with
// the solids read at every test.
TEST_F(CollisionTest, AFloorWalkMeetsOnlyTheFloorOnlyWhereEveryTestOfItWould)
{
    ASSERT_TRUE(loadTileArt({"................", "..........#.....", "................", "................",
                             "######~~~:::####", "................", "...#............", "......L.........",
                             "######.###U#####", "................", "................", "################"}));
    setFrames(AI_DOOR, AN_IDLE, {bodyFrame(frameBox(0, 31, 0, 63))});
    setFrames(AI_HLBLADEDOOR, AN_IDLE, {bodyFrame(frameBox(0, 47, 0, 15))});
    AiAgent door = agent(AI_DOOR, 400, 192);
    door.scratchNext = nullptr;
    AiAgent blade = agent(AI_HLBLADEDOOR, 60, 232);
    cellInsert(&blade);
    AiAgent other = {};
    const float standing[] = {96, 224, 320}; // the body's bottom on the top of rows 4, 8 and 11

    uint32_t seed = 2024;
    auto draw = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    int moves = 0, swept = 0, floorOnly = 0;
    for (int k = 0; k < 4000; k++) {
        const float y = draw(4) ? standing[draw(3)] : static_cast<float>(draw(360));
        AiAgent a = agent(AI_STRETCH, static_cast<float>(draw(560) - 24) + 0.25f * static_cast<float>(draw(4)), y,
                          draw(2));
        const bool impaled = draw(50) == 0;
        if (impaled)
            a.action = AN_IMPALED;
        setFrames(AI_STRETCH, AN_IMPALED, {bodyFrame(frameBox(0, 15, 0, 31))});
        const float vx = 0.25f * static_cast<float>(draw(161) - 80);
        const int32_t n = static_cast<int32_t>(std::fabs(vx)) + 1;
        SolidBoxes solids;
        const bool listed = draw(20) == 0; // the solids left unplaced, read at every test
        if (!listed)
            aiPlaceSolids(&solids, &a, &door);
        std::vector<Vec2f> at;
        Vec2f p = {a.x, a.y};
        for (int32_t i = 0; i < n; i++) {
            p.x += vx / static_cast<float>(n);
            at.push_back(p);
        }
        const bool only = aiFloorWalkMeetsOnlyFloor(&a, solids, at.front(), at.back());
        bool everyTestFloorOnly = true;
        for (const Vec2f& q : at) {
            AiAgent t = a;
            for (int f = 0; f < COLLISION_FLAG_COUNT; f++)
                *collisionFlag(&t, f) = f % 2;
            t.standingOn = t.impaledOn = &other;
            t.spikeVx = t.spikeVy = 7.0f;
            aiCheckForAgentCollisionWithTiles(&t, &door, q);
            everyTestFloorOnly = everyTestFloorOnly && flagsOf(&t) == "onFloor floorLeft floorRight" &&
                t.standingOn == nullptr && t.impaledOn == &other && t.spikeVx == 7.0f && t.spikeVy == 7.0f;
        }
        const std::string where = "from " + std::to_string(a.x) + ", " + std::to_string(a.y) + " by " +
            std::to_string(vx) + (impaled ? ", impaled" : "") + (listed ? ", solids listed" : "");
        ASSERT_TRUE(!only || everyTestFloorOnly) << where;
        if (impaled || listed) {
            ASSERT_FALSE(only) << where;
            continue;
        }
        if (only) {
            AiAgent stored = a;
            stored.standingOn = &other;
            aiStoreFloorOnlyContacts(&stored);
            ASSERT_EQ(flagsOf(&stored), "onFloor floorLeft floorRight") << where;
            ASSERT_EQ(stored.standingOn, nullptr) << where;
        }
        moves++;
        swept += only;
        floorOnly += everyTestFloorOnly;
    }
    // Most moves along open floors are taken untested, and many others meet something.
    EXPECT_GT(swept, floorOnly * 3 / 4);
    EXPECT_GT(moves - floorOnly, moves / 5);
}

// The sides an enemy's neighbours block: a body of a kind in the mask whose box, grown, meets the enemy's box
// blocks the side it meets it on (grown, it reaches above and below as well); touching edges block only once
// grown. Boxes with their edges out of order (the neighbour's or the enemy's own) still block by the rule's
// comparisons, though the boxes do not overlap.
TEST_F(CollisionTest, TheSidesABodyBlocksComeFromTheBodiesItsBoxMeets)
{
    setFrames(AI_STABBY, AN_IDLE, {bodyFrame(frameBox(0, 15, 0, 31))});
    setFrames(AI_STABBY, AN_WALK, {bodyFrame(frameBox(15, 0, 0, 31))});
    setFrames(AI_STRETCH, AN_IDLE, {bodyFrame(frameBox(0, 15, 0, 31))});
    setFrames(AI_STRETCH, AN_WALK, {bodyFrame(frameBox(15, 0, 0, 31))});
    setFrames(AI_DOOR, AN_IDLE, {bodyFrame(frameBox(0, 15, 0, 31))});
    struct Case {
        const char* name;
        int32_t moverAction, type, action;
        float x, y;
        int32_t grow;
        const char* sides;
    };
    const Case cases[] = {
        {"edge to edge", AN_IDLE, AI_STRETCH, AN_IDLE, 116, 100, 0, ""},
        {"edge to edge, grown", AN_IDLE, AI_STRETCH, AN_IDLE, 116, 100, 2, "right up down"},
        {"a unit apart, grown", AN_IDLE, AI_STRETCH, AN_IDLE, 117, 100, 2, "right up down"},
        {"three units apart, grown", AN_IDLE, AI_STRETCH, AN_IDLE, 119, 100, 2, ""},
        {"into its right side", AN_IDLE, AI_STRETCH, AN_IDLE, 110, 100, 0, "right"},
        {"into its left side", AN_IDLE, AI_STRETCH, AN_IDLE, 90, 100, 0, "left"},
        {"on its head", AN_IDLE, AI_STRETCH, AN_IDLE, 100, 80, 0, "up"},
        {"under its feet", AN_IDLE, AI_STRETCH, AN_IDLE, 100, 120, 0, "down"},
        {"far off", AN_IDLE, AI_STRETCH, AN_IDLE, 300, 100, 0, ""},
        {"a kind outside the mask", AN_IDLE, AI_DOOR, AN_IDLE, 110, 100, 0, ""},
        {"the neighbour's box out of order", AN_IDLE, AI_STRETCH, AN_WALK, 105, 80, 0, "up"},
        {"its own box out of order", AN_WALK, AI_STRETCH, AN_IDLE, 112, 100, 0, "left"},
    };
    for (const Case& c : cases) {
        cellClear();
        AiAgent mover = agent(AI_STABBY, 100, 100);
        mover.action = c.moverAction;
        AiAgent body = agent(c.type, c.x, c.y);
        body.action = c.action;
        cellInsert(&body);
        const EnemySides s = enemyBlockedSides(&mover, AI_MASK_ENEMY_BODY, c.grow);
        std::string sides;
        for (const auto& [blocked, name] : {std::pair<bool, const char*>{s.left, "left"}, {s.right, "right"},
                                            {s.up, "up"}, {s.down, "down"}})
            if (blocked)
                sides += (sides.empty() ? "" : " ") + std::string(name);
        EXPECT_EQ(sides, c.sides) << c.name;
    }
}

// Along a floor and down a wall, a test at a new position that reads the same rows and columns as the one before
// may take its flags, but only while nothing else would change them: a door standing on the floor comes within
// reach, or the wall's column turns to ice above a ghost (which looks at no door or platform, in the air too).
// Each walk goes past that point, one unit a test, and every test must leave the flags a test of its own leaves.
TEST_F(CollisionTest, AlongAFloorOrAWallATestTakesTheTilesOfTheLastOnlyWhileNothingElseIsNear)
{
    ASSERT_TRUE(loadTileArt({"................", "............#...", "............#...", "............~...",
                             "............#...", "............#...", "............#...", "............#...",
                             "################", "################"}));
    setFrames(AI_DOOR, AN_IDLE, {bodyFrame(frameBox(0, 31, 0, 63))});
    AiAgent door = agent(AI_DOOR, 200, 192);
    door.scratchNext = nullptr;
    struct Walk {
        const char* name;
        int32_t type;
        Vec2f start, by;
        int32_t facingRight;
        const char* before; // the flags at the start, and the flags some later test must reach
        const char* after;
    };
    const Walk walks[] = {
        {"along the floor into the door", AI_STRETCH, {120, 224}, {1, 0}, 1, "onFloor floorLeft floorRight",
         "touchRight onFloor floorLeft floorRight"},
        {"down the wall past the ice", AI_GHOST, {368, 150}, {0, 1}, 1, "touchRight floorRight",
         "touchRight canWallSlide floorRight"},
    };
    for (const Walk& w : walks) {
        AiAgent a = agent(w.type, w.start.x, w.start.y, w.facingRight);
        SolidBoxes kept;
        aiPlaceSolids(&kept, &a, &door);
        Vec2f p = w.start;
        std::vector<std::string> seen;
        for (int k = 0; k < 80; k++) {
            AiAgent alone = a;
            aiCheckForAgentCollisionWithTiles(&a, kept, p);
            aiCheckForAgentCollisionWithTiles(&alone, &door, p);
            ASSERT_EQ(flagsOf(&a), flagsOf(&alone)) << w.name << ", test " << k;
            ASSERT_EQ(a.standingOn, alone.standingOn) << w.name << ", test " << k;
            seen.push_back(flagsOf(&a));
            p.x += w.by.x;
            p.y += w.by.y;
        }
        EXPECT_EQ(seen.front(), w.before) << w.name;
        EXPECT_NE(std::find(seen.begin(), seen.end(), w.after), seen.end()) << w.name;
    }
}

// A test that reads the same tiles as the last one takes its flags when the floors of the cells around it give
// nothing either: no horizontal blade door there gives a floor and, but for a squidy, no platform lies there.
// Along walks onto a blade door's floor, into a block of cells whose door reaches the box only from there, and
// onto a platform, every test of one move gives what a test of its own gives.
TEST_F(CollisionTest, NearTheCellsFloorsATestTakesTheTilesOfTheLastOnlyWhileTheyGiveNothing)
{
    std::vector<std::string> art(20, std::string(40, '.'));
    art[18] = art[19] = std::string(40, '#');
    ASSERT_TRUE(loadTileArt(art));
    // Off the tiles' grid sideways, so that a block of cells changes while the tiles read stay the same.
    for (int32_t type : {AI_SQUIDY, AI_STRETCH, AI_GIRL})
        setFrames(type, AN_WALK, {bodyFrame(frameBox(-6, 9, 0, 31))});
    setFrames(AI_HLBLADEDOOR, AN_IDLE, {bodyFrame(frameBox(0, 47, 0, 15))});
    setFrames(AI_HRBLADEDOOR, AN_IDLE, {bodyFrame(frameBox(-300, 47, 0, 15))});
    FrameRecord surface = bodyFrame(frameBox(0, 63, 0, 7));
    surface.hurt = frameBox(-700, 63, 0, 7);
    setFrames(AI_PLATFORM, AN_IDLE, {surface});
    AiAgent near = agent(AI_HLBLADEDOOR, 300, 240);  // in the first cell
    AiAgent wide = agent(AI_HRBLADEDOOR, 1030, 180); // in the third cell, its box reaching back into the second
    AiAgent platform = agent(AI_PLATFORM, 900, 560); // in the second cell of the second row, reaching the first
    for (AiAgent* d : {&near, &wide, &platform})
        cellInsert(d);
    struct Walk {
        const char* name;
        int32_t type;
        Vec2f start, by;
        int32_t tests;
        const char* after;       // the flags some later test must reach, from the air at the start
        const AiAgent* standsOn; // what that test stands on
    };
    const char* const ON_DOOR = "onFloor inFloor floorLeft floorRight";
    const Walk walks[] = {
        {"a squidy down onto a door", AI_SQUIDY, {310, 150}, {0, 1}, 80, ON_DOOR, nullptr},
        {"the girl down onto a door", AI_GIRL, {310, 150}, {0, 1}, 80, ON_DOOR, nullptr},
        {"a squidy into the block of a door", AI_SQUIDY, {740, 155}, {1, 0}, 60, ON_DOOR, nullptr},
        {"a stretch down onto a platform", AI_STRETCH, {910, 500}, {0, 1}, 40, "onFloor floorLeft floorRight",
         &platform},
        {"a stretch into the block of a platform", AI_STRETCH, {230, 532}, {1, 0}, 60, "onFloor floorLeft floorRight",
         &platform},
    };
    for (const Walk& w : walks) {
        AiAgent a = agent(w.type, w.start.x, w.start.y);
        a.action = AN_WALK;
        SolidBoxes kept;
        aiPlaceSolids(&kept, &a, nullptr);
        Vec2f p = w.start;
        std::vector<std::string> seen;
        bool reached = false;
        for (int k = 0; k < w.tests; k++) {
            AiAgent alone = a;
            aiCheckForAgentCollisionWithTiles(&a, kept, p);
            aiCheckForAgentCollisionWithTiles(&alone, nullptr, p);
            ASSERT_EQ(flagsOf(&a), flagsOf(&alone)) << w.name << ", test " << k;
            ASSERT_EQ(a.standingOn, alone.standingOn) << w.name << ", test " << k;
            ASSERT_EQ(a.impaledOn, alone.impaledOn) << w.name << ", test " << k;
            ASSERT_EQ(a.action, alone.action) << w.name << ", test " << k;
            seen.push_back(flagsOf(&a));
            reached |= seen.back() == w.after && a.standingOn == w.standsOn;
            p.x += w.by.x;
            p.y += w.by.y;
        }
        EXPECT_EQ(seen.front(), "") << w.name;
        EXPECT_TRUE(reached) << w.name;
    }
}
