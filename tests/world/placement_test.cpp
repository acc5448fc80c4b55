// Placement with collision: a new frame that does not fit is nudged to a spot that does, contacts touched
// before are kept, the velocity is trimmed, and a frame with nowhere to go is refused or the whole step undone;
// every walk ends within its bound; the squidy's variant also moves; a walker's move may take the tiles its
// placement read, and still meets a door that closes between the two.
#include "render/tilemap.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "world/girl.h"
#include "world/placement.h"
#include "world/registry.h"
#include "world/walkmove.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Frames of the walking kinds under test, feet at the position: a 16 x 32 standing frame and the frames
// it changes into.
constexpr int32_t FRAME_TALL = AN_WALK;       // 16 x 64
constexpr int32_t FRAME_WIDE = AN_RUN;        // 32 x 32, growing right
constexpr int32_t FRAME_DEEP = AN_LAND;       // reaches 10 units below the feet
constexpr int32_t FRAME_LONG = AN_SKID;       // 100 x 32, growing right
constexpr int32_t FRAME_LONG_LEFT = AN_SLIDE; // 100 x 32, growing left

struct PlacementTest : ::testing::Test {
    void SetUp() override
    {
        freshHome();
        cellClear();
        girlLevelStart();
        for (int32_t type : {AI_BOMBER, AI_STABBY, AI_GIRL}) {
            setFrames(type, AN_IDLE, {bodyFrame(frameBox(0, 15, -31, 0))});
            setFrames(type, FRAME_TALL, {bodyFrame(frameBox(0, 15, -63, 0))});
            setFrames(type, FRAME_WIDE, {bodyFrame(frameBox(0, 31, -31, 0))});
            setFrames(type, FRAME_DEEP, {bodyFrame(frameBox(0, 15, -31, 10))});
            setFrames(type, FRAME_LONG, {bodyFrame(frameBox(0, 99, -31, 0))});
            setFrames(type, FRAME_LONG_LEFT, {bodyFrame(frameBox(-99, 0, -31, 0))});
        }
        setFrames(AI_SQUIDY, AN_IDLE, {bodyFrame(frameBox(0, 15, 0, 15))});
        setFrames(AI_SQUIDY, FRAME_LONG, {bodyFrame(frameBox(0, 99, 0, 15))});
    }
    void TearDown() override
    {
        girlLevelStart();
        clearFrames();
        cellClear();
        cleanupMap();
    }

    static AiAgent walker(int32_t type, float x, float y)
    {
        AiAgent a = {};
        a.type = type;
        a.action = AN_IDLE;
        a.x = x;
        a.y = y;
        a.maxRiseSpeed = 20;
        return a;
    }
    // What a step does before it places: the flags of the old frame where the agent stands become the
    // flags before.
    static void settle(AiAgent* a)
    {
        aiCheckForAgentCollisionWithTiles(a, nullptr, {a->x, a->y});
        saveCollisionFlags(a);
    }
    // The new action at pos with the velocity built; the old frame and the agent's own position and
    // velocity are the snapshot.
    static Vec2f place(AiAgent* a, int32_t action, Vec2f pos, Vec2f vel)
    {
        int32_t oldAction = a->action, oldFrame = a->frame, oldFacing = a->facingRight, oldTick = a->frameTick;
        float oldTimer = a->frameTimer;
        Vec2f backPos = {a->x, a->y}, backVel = {a->vx, a->vy};
        a->action = action;
        a->frame = 0;
        aiAnimateAndPlace(a, &vel, oldAction, oldFrame, oldFacing, oldTick, pos, oldTimer, backPos, backVel);
        return vel;
    }
    static bool fits(AiAgent* a)
    {
        aiCheckForAgentCollisionWithTiles(a, nullptr, {a->x, a->y});
        return !a->inLeft && !a->inRight && !a->inCeiling && !a->inFloor;
    }
};

} // namespace

TEST_F(PlacementTest, Scenarios)
{
    const std::vector<std::string> lowGap = {"......", "......", "......", "######", "......", "######", "......"};
    std::vector<std::string> rightWall = repeated(".....#..", 5);
    rightWall.push_back("########");
    rightWall.push_back("........");
    std::vector<std::string> leftWall = repeated(".#....", 5);
    leftWall.push_back("######");
    std::vector<std::string> iceWall = repeated(".....#..", 5);
    iceWall.push_back("~~~~~#~~");
    std::vector<std::string> dryWall = repeated(".....#..", 5);
    dryWall.push_back("#####...");
    const std::vector<std::string> floor5 = {"......", "......", "......", "......", "......", "######", "......"};
    std::vector<std::string> longWall = repeated("..........######", 5);
    longWall.push_back("################");
    struct Case {
        const char* name;
        std::vector<std::string> art;
        float x, y;       // where the agent stands with its old frame
        int32_t action;   // the frame it changes into
        float posX, posY; // where the new frame is to stand
        Vec2f vel;
        float wantX, wantY;
        int32_t wantAction;
        Vec2f wantVel;
        bool wantTouchRight;
    };
    const Case cases[] = {
        // No room within 32 units for a 64-unit frame in a 32-unit gap: everything as before, no speed.
        {"taller frame under a low ceiling",
         lowGap,
         80,
         159,
         FRAME_TALL,
         80,
         159,
         {3, 0},
         80,
         159,
         AN_IDLE,
         {0, 0},
         false},
        // Pushed out of the wall a unit at a time, and left touching it.
        {"wider frame beside a right wall",
         rightWall,
         144,
         159,
         FRAME_WIDE,
         144,
         159,
         {2, 0},
         128,
         159,
         FRAME_WIDE,
         {0, 0},
         true},
        {"new frame deep in rock",
         repeated("######", 6),
         80,
         100,
         FRAME_TALL,
         90,
         110,
         {4, 4},
         80,
         100,
         AN_IDLE,
         {0, 0},
         true},
        {"lifted out of the floor", floor5, 80, 159, FRAME_DEEP, 80, 159, {0, 0}, 80, 149, FRAME_DEEP, {0, 0}, false},
        {"pulled back to a wall touched before",
         leftWall,
         64,
         159,
         AN_IDLE,
         65,
         159,
         {0, 0},
         64,
         159,
         AN_IDLE,
         {0, 0},
         false},
        {"a wall on ice bounces", iceWall, 144, 159, AN_IDLE, 144, 159, {8, 0}, 144, 159, AN_IDLE, {-6, 0}, true},
        {"a dry wall stops", dryWall, 144, 159, AN_IDLE, 144, 159, {8, 0}, 144, 159, AN_IDLE, {0, 0}, true},
        {"a rise is limited",
         repeated("......", 6),
         80,
         100,
         AN_IDLE,
         80,
         100,
         {0, -30},
         80,
         100,
         AN_IDLE,
         {0, -20},
         false},
        // Walks are bounded: 40 units out of a wall is fine, 84 undoes the step.
        {"a 40-unit push", longWall, 260, 159, FRAME_LONG, 260, 159, {1, 0}, 220, 159, FRAME_LONG, {0, 0}, true},
        {"an 84-unit push", longWall, 304, 159, FRAME_LONG, 304, 159, {1, 0}, 304, 159, AN_IDLE, {0, 0}, true},
        {"out past the map's left edge",
         floor5,
         60,
         159,
         FRAME_LONG_LEFT,
         60,
         159,
         {0, 0},
         99,
         159,
         FRAME_LONG_LEFT,
         {0, 0},
         false},
        {"too far past the map's left edge",
         floor5,
         20,
         159,
         FRAME_LONG_LEFT,
         20,
         159,
         {0, 0},
         20,
         159,
         AN_IDLE,
         {0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadTileArt(c.art));
        AiAgent a = walker(AI_BOMBER, c.x, c.y);
        a.vx = c.vel.x;
        a.vy = c.vel.y;
        settle(&a);
        Vec2f vel = place(&a, c.action, {c.posX, c.posY}, c.vel);
        EXPECT_EQ(a.x, c.wantX);
        EXPECT_EQ(a.y, c.wantY);
        EXPECT_EQ(a.action, c.wantAction);
        EXPECT_EQ(vel.x, c.wantVel.x);
        EXPECT_EQ(vel.y, c.wantVel.y);
        EXPECT_EQ(a.touchRight, c.wantTouchRight ? 1 : 0);
        if (c.wantAction == AN_IDLE && c.action != AN_IDLE) {
            // Undone: the velocity before the step, and the flags before.
            EXPECT_EQ(a.vx, c.vel.x);
            EXPECT_EQ(a.vy, c.vel.y);
            for (int k = 0; k < PREV_COLLISION_COUNT; k++)
                EXPECT_EQ(*collisionFlag(&a, k), a.prevCollision[k]) << "flag " << k;
        } else {
            EXPECT_TRUE(fits(&a)) << "the agent ends inside something";
        }
    }
}

TEST_F(PlacementTest, FollowsTheFloorDownALedge)
{
    // Off the ledge with the floor below: a bomber is snapped down up to 18 units, a stabby up to 66.
    ASSERT_TRUE(loadTileArt({"......", "......", "......", "......", "......", "......", "######", "......"}));
    struct Case {
        int32_t type;
        float drop;
        bool snapped;
    };
    for (const Case& c : {Case{AI_BOMBER, 18, true}, Case{AI_BOMBER, 19, false}, Case{AI_STABBY, 66, true},
                          Case{AI_STABBY, 67, false}}) {
        float y = 191 - c.drop;
        AiAgent a = walker(c.type, 80, y);
        a.prevCollision[COLLISION_ON_FLOOR] = 1;
        Vec2f vel = place(&a, AN_IDLE, {80, y}, {0, 3});
        EXPECT_EQ(a.y, c.snapped ? 191.0f : y) << "type " << c.type << " drop " << c.drop;
        EXPECT_EQ(vel.y, c.snapped ? 0.0f : 3.0f) << "type " << c.type << " drop " << c.drop;
    }
}

TEST_F(PlacementTest, CeilingContactIsKeptWithoutEnteringTheCeiling)
{
    // A ceiling tile ends at y 95; the box touches it with its top at 96.
    ASSERT_TRUE(loadTileArt({"......", "......", "######", "......", "......", "......", "......", "......"}));
    struct Case {
        int up; // units between the box's top and the touching place
        bool regains;
    };
    for (const Case& c : {Case{0, true}, Case{16, true}, Case{17, true}, Case{18, true}, Case{19, false}}) {
        float y = 127.0f + (float)c.up;
        AiAgent a = walker(AI_BOMBER, 80, y);
        a.prevCollision[COLLISION_TOUCH_CEILING] = 1;
        Vec2f vel = place(&a, AN_IDLE, {80, y}, {0, -2});
        EXPECT_EQ(a.y, c.regains ? 127.0f : y) << c.up << " units below";
        EXPECT_TRUE(fits(&a)) << c.up << " units below";
        EXPECT_EQ(vel.y, c.regains ? 0.0f : -2.0f) << c.up << " units below";
    }
}

TEST_F(PlacementTest, WorldTimeAndTheGirlsCutJump)
{
    ASSERT_TRUE(loadTileArt(repeated("......", 6)));
    GLOBAL_SPEED = 0.25f;
    AiAgent a = walker(AI_BOMBER, 80, 100);
    Vec2f vel = place(&a, AN_IDLE, {80, 100}, {8, -4});
    EXPECT_EQ(vel.x, 2.0f);
    EXPECT_EQ(vel.y, -1.0f);
    GLOBAL_SPEED = 1.0f;
    // A girl whose jump was cut below zero (a boost) may rise faster than the limit while she jumps.
    AiAgent g = walker(AI_GIRL, 80, 100);
    g.jumpCut = -2;
    g.jumpFrames = 3;
    vel = place(&g, AN_IDLE, {80, 100}, {0, -30});
    EXPECT_EQ(vel.y, -30.0f);
    g.jumpFrames = 0;
    vel = place(&g, AN_IDLE, {80, 100}, {0, -30});
    EXPECT_EQ(vel.y, -20.0f);
}

TEST_F(PlacementTest, EndsWithinItsBoundsAnywhere)
{
    // No map: every tile is solid, so every trial is wedged on all sides.
    cleanupMap();
    AiAgent a = walker(AI_BOMBER, 1000, 1000);
    a.vx = 5;
    Vec2f vel = place(&a, FRAME_TALL, {1010, 1000}, {5, 5});
    EXPECT_EQ(a.action, AN_IDLE);
    EXPECT_EQ(a.x, 1000.0f);
    EXPECT_EQ(vel.x, 0.0f);
    EXPECT_EQ(a.vx, 5.0f);
    // Solid rock with one free tile under the new frame's top-left corner: the diagonal walk toward that
    // corner carries the corner into rock, and the step is undone.
    std::vector<std::string> art = repeated("############", 12);
    art[4][6] = '.';
    ASSERT_TRUE(loadTileArt(art));
    AiAgent b = walker(AI_BOMBER, 200, 200);
    vel = place(&b, FRAME_WIDE, {200, 200}, {1, 1});
    EXPECT_EQ(b.action, AN_IDLE);
    EXPECT_EQ(b.x, 200.0f);
    EXPECT_EQ(vel.y, 0.0f);
}

TEST_F(PlacementTest, WedgedFrameWalksOutDiagonally)
{
    // The wide frame at (200, 200) covers tiles (6..7, 5..6); rock at (7, 5) and (6, 6) wedges it on all four
    // sides, its top-left corner free. Eight steps up and left it is wedged no more, one more up takes it out
    // of the rock below, and it stops against the rock it now touches on the right.
    std::vector<std::string> art = repeated("............", 12);
    art[5][7] = '#';
    art[6][6] = '#';
    ASSERT_TRUE(loadTileArt(art));
    AiAgent a = walker(AI_BOMBER, 200, 200);
    Vec2f vel = place(&a, FRAME_WIDE, {200, 200}, {1, 1});
    EXPECT_EQ(a.action, FRAME_WIDE);
    EXPECT_EQ(a.x, 192.0f);
    EXPECT_EQ(a.y, 191.0f);
    EXPECT_EQ(vel.x, 0.0f);
    EXPECT_EQ(a.touchRight, 1);
    EXPECT_TRUE(fits(&a));
    // With the top-left corner in rock too the walk goes toward the top-right one, which is rock as well, so
    // the next free corner is the bottom-right.
    art[5][6] = '#';
    ASSERT_TRUE(loadTileArt(art));
    AiAgent b = walker(AI_BOMBER, 200, 200);
    place(&b, FRAME_WIDE, {200, 200}, {1, 1});
    EXPECT_EQ(b.action, FRAME_WIDE);
    EXPECT_TRUE(fits(&b));
    EXPECT_GT(b.x, 200.0f);
    EXPECT_GT(b.y, 200.0f);
}

TEST_F(PlacementTest, SquidyPlacesAndMoves)
{
    auto squidy = [](float x, float y, Vec2f v) {
        AiAgent a = {};
        a.type = AI_SQUIDY;
        a.action = AN_IDLE;
        a.x = x;
        a.y = y;
        a.vx = v.x;
        a.vy = v.y;
        a.maxRiseSpeed = 12;
        return a;
    };
    auto move = [](AiAgent* a, int32_t action, Vec2f pos, Vec2f vel) {
        Vec2f backPos = {a->x, a->y}, backVel = {a->vx, a->vy};
        int32_t oldAction = a->action;
        a->action = action;
        aiMoveAndAnimateSprite(a, oldAction, 0, 0, 0, &backPos, &backVel, pos, vel, 0.0f);
    };
    // Fast into a wall: stops before it with no sideways speed.
    ASSERT_TRUE(loadTileArt(repeated(".....#..", 6)));
    AiAgent a = squidy(100, 64, {0, 0});
    move(&a, AN_IDLE, {100, 64}, {60, 0});
    EXPECT_EQ(a.vx, 0.0f);
    EXPECT_GE(a.x, 144.0f);
    EXPECT_LT(a.x, 145.0f);
    EXPECT_EQ(a.y, 64.0f);
    EXPECT_TRUE(a.inLeft + a.inRight + a.inCeiling + a.inFloor == 0);
    // Down onto a floor: stops on it.
    ASSERT_TRUE(loadTileArt({"........", "........", "........", "........", "........", "########"}));
    AiAgent b = squidy(100, 100, {0, 0});
    move(&b, AN_IDLE, {100, 100}, {0, 60});
    EXPECT_EQ(b.vy, 0.0f);
    EXPECT_GE(b.y, 144.0f);
    EXPECT_LT(b.y, 145.0f);
    // Rising is limited after the placement.
    ASSERT_TRUE(loadTileArt(repeated("........", 8)));
    AiAgent c = squidy(100, 200, {0, 0});
    move(&c, AN_IDLE, {100, 200}, {0, -30});
    EXPECT_EQ(c.vy, -12.0f);
    EXPECT_NEAR(c.y, 188.0f, 1e-3);
    // A new frame too wide for its corridor has no search: the whole step is undone.
    ASSERT_TRUE(loadTileArt(repeated(".#..#...", 6)));
    AiAgent d = squidy(70, 64, {1, 1});
    move(&d, FRAME_LONG, {72, 64}, {5, 0});
    EXPECT_EQ(d.action, AN_IDLE);
    EXPECT_EQ(d.x, 70.0f);
    EXPECT_EQ(d.vx, 1.0f);
    EXPECT_EQ(d.vy, 1.0f);
    // World time scales the move.
    GLOBAL_SPEED = 0.5f;
    ASSERT_TRUE(loadTileArt(repeated("........", 8)));
    AiAgent e = squidy(100, 100, {0, 0});
    move(&e, AN_IDLE, {100, 100}, {8, 0});
    EXPECT_EQ(e.vx, 4.0f);
    EXPECT_NEAR(e.x, 104.0f, 1e-4);
}

// A walker's placement hands what the tiles gave its last test to the move that follows. On floors, ice, a ledge,
// under a ceiling and against a wall, each move must end as one that reads every tile itself, also when a door
// closes in the walker's way between the placement and the move (the move places its solids afresh).
TEST_F(PlacementTest, TheMoveAfterAPlacementEndsAsOneThatReadsItsOwnTiles)
{
    // A ceiling over columns 7-9 (y 96-127), a wall in column 15 (y 160-223), the floor's top at y 224 with ice
    // in columns 3-6 and a hole one tile deep in columns 11-13.
    ASSERT_TRUE(loadTileArt({"##################", "#................#", "#................#", "#......###.......#",
                             "#................#", "#..............#.#", "#..............#.#", "###~~~~####...####",
                             "##################"}));
    setFrames(AI_DOOR, AN_IDLE, {bodyFrame(frameBox(0, 15, -63, 0))});
    struct Case {
        const char* name;
        float x, y, vx, vy;
        int32_t action;
        float doorX; // 0: no door
    };
    const Case cases[] = {
        {"along the floor", 240, 223, 6, 2, AN_IDLE, 0},
        {"along the floor, a door closing ahead", 240, 223, 6, 2, AN_IDLE, 262},
        {"onto the ice", 250, 223, -7, 0, AN_IDLE, 0},
        {"on the ice, a door closing behind", 150, 223, -5, 1, FRAME_WIDE, 130},
        {"off the ledge", 330, 223, 9, 0, AN_IDLE, 0},
        {"into the wall", 440, 223, 12, 0, FRAME_WIDE, 0},
        {"rising into the ceiling", 240, 200, 1, -12, FRAME_TALL, 0},
        {"falling beside a door", 100, 120, 4, 9, AN_IDLE, 118},
    };
    auto run = [&](const Case& c, bool handOn, bool door) {
        cellClear();
        AiAgent a = walker(AI_BOMBER, c.x, c.y);
        a.vx = c.vx;
        a.vy = c.vy;
        settle(&a);
        AiAgent d = walker(AI_DOOR, c.doorX, c.y);
        SolidBoxes solids;
        Vec2f vel = {c.vx, c.vy}, pos = {c.x + c.vx * 0.5f, c.y};
        int32_t oldAction = a.action;
        a.action = c.action;
        aiAnimateAndPlace(&a, &vel, oldAction, 0, 0, 0, pos, 0.0f, {c.x, c.y}, {c.vx, c.vy}, &solids);
        EXPECT_TRUE(solids.tilesKnown) << c.name; // no spike here: the placement's tiles can be handed on
        if (door)
            cellInsert(&d);
        aiWalkingMove(&a, pos, vel, handOn ? &solids : nullptr);
        std::string got = std::to_string(a.x) + "," + std::to_string(a.y) + " v " + std::to_string(a.vx) + "," +
            std::to_string(a.vy) + " action " + std::to_string(a.action) + " flags";
        for (int k = 0; k < COLLISION_FLAG_COUNT; k++)
            got += " " + std::to_string(*collisionFlag(&a, k));
        cellClear();
        return got;
    };
    for (const Case& c : cases) {
        const bool door = c.doorX != 0;
        const std::string own = run(c, false, door);
        EXPECT_EQ(run(c, true, door), own) << c.name;
        if (door) {
            EXPECT_NE(run(c, false, false), own) << c.name << ": the door must change the move";
        }
    }
}

// A squidy's move through open water takes its sub-steps untested and so skips its test where it ends: that test
// would find nothing. Each move, whether it skipped them or not, must end with the flags and standingOn a test of
// its own gives where it ends, also when its placement touched a wall it moves away from.
TEST_F(PlacementTest, ASquidysMoveEndsWithTheFlagsOfATestWhereItEnds)
{
    ASSERT_TRUE(loadTileArt({"##########", "#........#", "#........#", "#........#", "#........#", "#........#",
                             "#........#", "##########"}));
    setFrames(AI_DOOR, AN_IDLE, {bodyFrame(frameBox(0, 31, 0, 63))});
    struct Case {
        const char* name;
        float x, y, vx, vy;
        float doorX;       // 0: no door
        bool touchesFirst; // its placement touches a wall
    };
    const Case cases[] = {
        {"away from the wall it touched", 32.5f, 100, 20, 0, 0, true},
        {"falling through open water", 100, 40, 0, 15, 0, false},
        {"falling onto the floor", 100, 190, 0, 20, 0, false},
        {"rising into the ceiling", 150, 50, 3, -30, 0, false},
        {"into the wall", 240, 120, 30, 2, 0, false},
        {"past a door", 100, 100, 25, 0, 140, false},
    };
    auto flags = [](AiAgent* a) {
        std::string f = a->standingOn ? "standing" : "-";
        for (int k = 0; k < COLLISION_FLAG_COUNT; k++)
            f += " " + std::to_string(*collisionFlag(a, k));
        return f;
    };
    for (const Case& c : cases) {
        cellClear();
        AiAgent door = walker(AI_DOOR, c.doorX, 90);
        if (c.doorX != 0)
            cellInsert(&door);
        AiAgent a = walker(AI_SQUIDY, c.x, c.y);
        a.maxRiseSpeed = 40;
        AiAgent before = a;
        aiCheckForAgentCollisionWithTiles(&before, nullptr, {c.x, c.y});
        EXPECT_EQ(before.touchLeft != 0, c.touchesFirst) << c.name;
        Vec2f backPos = {c.x, c.y}, backVel = {0, 0};
        aiMoveAndAnimateSprite(&a, AN_IDLE, 0, 0, 0, &backPos, &backVel, {c.x, c.y}, {c.vx, c.vy}, 0.0f);
        EXPECT_NE(a.x + a.y, c.x + c.y) << c.name << ": it must move";
        AiAgent own = a;
        door.scratchNext = nullptr;
        aiCheckForAgentCollisionWithTiles(&own, c.doorX != 0 ? &door : nullptr, {a.x, a.y});
        EXPECT_EQ(flags(&a), flags(&own)) << c.name << " ending at " << a.x << ", " << a.y;
        cellClear();
    }
}
