// The girl's step on small fixture maps, step by step: the jump, the run, turning, skid and slide thresholds,
// the wall states, the final undo, the decision step and the closing bookkeeping, and a long random play that
// never leaves her inside a tile or outside her cell.
#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/screens.h"
#include "render/frames.h"
#include "render/tilemap.h"
#include "shell/controller.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/stats.h"
#include "support/fightfixture.h"
#include "support/randcount.h"
#include "support/requests.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "support/worlddriver.h"
#include "support/worldfixture.h"
#include "world/girl.h"
#include "world/registry.h"
#include "world/tilecollide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Input bytes as a recording holds them: move digit + 3 x vertical digit + 9 attack + 18 jump.
constexpr uint8_t NONE = 0, LEFT = 1, RIGHT = 2, DOWN = 6, JUMP = 18;

// A room 40 tiles wide and 20 high: rock around it, the floor in row 17.
std::vector<std::string> room(const std::vector<std::string>& inner = {})
{
    std::vector<std::string> rows(20, "#......................................#");
    rows[0] = rows[17] = rows[18] = rows[19] = std::string(40, '#');
    for (size_t i = 0; i < inner.size(); i++)
        rows[i + 1] = inner[i];
    return rows;
}

// Her standing body: 24 units wide, 96 high, feet on her position.
const FrameBox STAND = mirroredBox(-12, 11, -95, 0);
const FrameBox LOW = mirroredBox(-12, 11, -55, 0);

// Every kind's every action has one frame of one step (each animation ends after a step), standing.
struct GirlTest : FightFixture {
    float x0 = 0.0f, y0 = 0.0f;

    // The map, and the girl standing in tile (column, row) on the tile below it, past her title pose.
    void level(const std::vector<std::string>& rows, int column, int row, int facing = 1,
               std::vector<ObjectRecord> others = {})
    {
        ASSERT_TRUE(loadTileArt(rows));
        others.insert(others.begin(), objectAt(AI_GIRL, column * 32 + 16, row * 32 + 31, 0, facing));
        ASSERT_TRUE(buildFixtureLevel(3, others));
        ASSERT_NE(girlAI, nullptr);
        girlAI->action = AN_IDLE;
        step(NONE, 5); // her first steps find the floor
        ASSERT_EQ(girlAI->onFloor, 1);
        ASSERT_EQ(girlAI->action, girlAI->onIce ? AN_ICE_SKID : AN_IDLE);
        x0 = girlAI->x;
        y0 = girlAI->y;
    }
};

// Whether any tile under her body box blocks.
bool insideTiles(const AiAgent* a)
{
    WorldBox b;
    if (!agentBodyBox(a, &b))
        return false;
    for (int32_t r = b.top >> TILE_SHIFT; r <= b.bottom >> TILE_SHIFT; r++)
        for (int32_t c = b.left >> TILE_SHIFT; c <= b.right >> TILE_SHIFT; c++)
            if (tileBlocks(mapTileKind(c, r)))
                return true;
    return false;
}

bool filedAtPosition(const AiAgent* a)
{
    int32_t col = worldTrunc(a->x) >> CELL_SHIFT, row = worldTrunc(a->y) >> CELL_SHIFT;
    if (a->cellX != col || a->cellY != row)
        return false;
    for (const AiAgent* v = cells[row][col]; v; v = v->cellNext)
        if (v == a)
            return true;
    return false;
}

} // namespace

TEST_F(GirlTest, HeldJumpRisesToItsApexAtStepTwentyFive)
{
    level(room(), 10, 16);
    // Worked out in single precision from the take-off, the lift window of 10 steps and the rising gravity
    // 0.85: the press step, then -5, -7.5, -9.17 ... until the rise is slower than 1 a step.
    const float expected[26] = {0.0f,       -5.0f,      -12.5f,     -21.6667f,  -32.0833f,  -43.5f,     -55.75f,
                                -68.7143f,  -82.3036f,  -96.4484f,  -109.7433f, -122.1881f, -133.7829f, -144.5278f,
                                -154.4226f, -163.4675f, -171.6623f, -179.0071f, -185.502f,  -191.1468f, -195.9417f,
                                -199.8865f, -202.9813f, -205.2262f, -206.621f,  -207.1658f};
    for (int i = 0; i < 26; i++) {
        step(JUMP);
        ASSERT_NEAR(girlAI->y - y0, expected[i], 1e-3f) << "step " << i;
        EXPECT_EQ(girlAI->x, x0) << "step " << i;
    }
    step(JUMP);
    EXPECT_GT(girlAI->y - y0, expected[25]) << "past the apex she falls";
    EXPECT_EQ(girlAI->action, AN_FALL);
    // She lands where she took off.
    step(JUMP, 60);
    EXPECT_EQ(std::trunc(girlAI->y), y0);
    EXPECT_EQ(girlAI->onFloor, 1);
}

TEST_F(GirlTest, TappedJumpPeaksNearFortyTwoUnits)
{
    level(room(), 10, 16);
    step(JUMP);
    float top = 0.0f;
    int topStep = 0;
    for (int i = 1; i < 40; i++) {
        step(NONE);
        if (girlAI->y - y0 < top) {
            top = girlAI->y - y0;
            topStep = i;
        }
    }
    EXPECT_NEAR(top, -41.9f, 1e-3f);
    EXPECT_EQ(topStep, 10);
    EXPECT_EQ(std::trunc(girlAI->y), y0);
}

TEST_F(GirlTest, RunFromStandingCoversSeventyEightUnitsInTwelveStepsThenTwelveAStep)
{
    level(room(), 3, 16);
    float covered = 0.0f;
    // Each step's move is cut into whole-unit sub-steps, so the sums carry single-precision rounding.
    for (int i = 1; i <= 20; i++) {
        step(RIGHT);
        covered += i < 12 ? (float)i : 12.0f;
        ASSERT_NEAR(girlAI->x - x0, covered, 1e-3f) << "step " << i;
        EXPECT_EQ(girlAI->action, AN_RUN) << "step " << i;
    }
    EXPECT_NEAR(girlAI->x - x0, 78.0f + 8 * 12.0f, 1e-3f);
    EXPECT_EQ(girlAI->y, y0);
}

TEST_F(GirlTest, TurningMovesHerFourUnitsButNotWhileHurt)
{
    struct Case {
        int facing;
        uint8_t input;
        float dx;
        int facingAfter;
    };
    const Case cases[] = {
        {1, LEFT, -4.0f - 1.0f, 0}, // the turn, then the first step of the run
        {0, RIGHT, 4.0f + 1.0f, 1},
        {1, RIGHT, 1.0f, 1},
        {0, LEFT, -1.0f, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        level(room(), 10, 16, c.facing);
        step(c.input);
        EXPECT_EQ(girlAI->x - x0, c.dx) << "facing " << c.facing << ", input " << int(c.input);
        EXPECT_EQ(girlAI->facingRight, c.facingAfter) << "facing " << c.facing << ", input " << int(c.input);
        TearDown();
    }
    // Hurt, she keeps the side she steered to when hit and does not turn.
    SetUp();
    level(room(), 10, 16, 1);
    girlAI->inputX = -1;
    girlAI->hurtTimer = 5;
    step(RIGHT);
    EXPECT_EQ(girlAI->inputX, -1);
    EXPECT_EQ(girlAI->facingRight, 1);
    EXPECT_EQ(girlAI->x - x0, -1.0f);
    EXPECT_EQ(girlAI->hurtTimer, 4);
}

TEST_F(GirlTest, ReleasedRunSkidsOnlyAfterTenRunningSteps)
{
    struct Case {
        int held; // steps of holding right, the run start included
        int32_t action;
        float lastStep; // how far the release step moved her
    };
    const Case cases[] = {
        {9, AN_IDLE, 0.0f},   // the counter is 71 in the release step: a dead stop
        {10, AN_SKID, 10.0f}, // 70: she skids on
        {15, AN_SKID, 12.0f},
        {3, AN_IDLE, 0.0f},
    };
    for (const Case& c : cases) {
        SetUp();
        level(room(), 3, 16);
        step(RIGHT, c.held);
        float before = girlAI->x;
        step(NONE);
        EXPECT_EQ(girlAI->action, c.action) << c.held << " steps held";
        EXPECT_NEAR(girlAI->x - before, c.lastStep, 1e-3f) << c.held << " steps held";
        EXPECT_EQ(girlAI->aiCounter, 80 - c.held) << c.held << " steps held";
        TearDown();
    }
    // The skid brakes by 1 a step to a stop, then she stands.
    SetUp();
    setFrames(AI_GIRL, AN_SKID, std::vector<FrameRecord>(12, bodyFrame(STAND, 1)));
    level(room(), 3, 16);
    step(RIGHT, 12);
    step(NONE);
    std::vector<float> moves;
    for (int i = 0; i < 14; i++) {
        float before = girlAI->x;
        step(NONE);
        moves.push_back(girlAI->x - before);
    }
    const float expected[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
    for (size_t i = 0; i < moves.size(); i++)
        EXPECT_NEAR(moves[i], expected[i], 1e-3f) << "skid step " << i;
    EXPECT_EQ(girlAI->action, AN_IDLE);
}

TEST_F(GirlTest, DownWhileRunningSlidesOnlyAfterTwentyRunningSteps)
{
    // Held 19 steps, the counter is 61 in the step down is pressed: a crouch, which stops her dead.
    level(room(), 3, 16);
    step(RIGHT, 19);
    step(RIGHT + DOWN);
    EXPECT_EQ(girlAI->action, AN_CROUCH_DOWN);
    EXPECT_EQ(girlAI->vx, 0.0f);
    TearDown();

    // Held 20, it is 60: a slide of 60 - 60 steps, which still takes its first step; held 30, 60 - 50 = 10.
    struct Case {
        int held, counter, steps;
    };
    for (Case c : {Case{20, 0, 1}, Case{30, 10, 10}, Case{45, 25, 25}}) {
        SetUp();
        level(room(), 3, 16);
        step(RIGHT, c.held);
        step(RIGHT + DOWN);
        ASSERT_EQ(girlAI->action, AN_SLIDE_START) << c.held;
        step(RIGHT + DOWN);
        ASSERT_EQ(girlAI->action, AN_SLIDE) << c.held;
        EXPECT_EQ(girlAI->aiCounter, c.counter) << c.held;
        int sliding = 0;
        while (girlAI->action == AN_SLIDE && sliding < 100) {
            float speed = girlAI->vx;
            step(RIGHT + DOWN);
            sliding++;
            if (girlAI->action == AN_SLIDE) {
                EXPECT_NEAR(girlAI->vx, speed - 0.4f, 1e-5f) << "held down, the slide brakes by 0.4";
            }
        }
        EXPECT_EQ(sliding, c.steps) << c.held;
        EXPECT_EQ(girlAI->action, AN_SLIDE_END) << c.held;
        TearDown();
    }
}

TEST_F(GirlTest, WallGrabClingSlideAndJumpAway)
{
    setFrames(AI_GIRL, AN_WALLJUMP, {bodyFrame(STAND, 1), bodyFrame(STAND, 1), bodyFrame(STAND, 1)});
    // A wall from the floor to the ceiling at column 30; she stands touching it.
    std::vector<std::string> rows = room();
    for (int r = 1; r < 17; r++)
        rows[(size_t)r][30] = '#';
    level(rows, 29, 16);
    step(RIGHT, 4);
    ASSERT_EQ(girlAI->touchRight, 1);
    float wallX = girlAI->x;

    // A jump into the wall grabs it in the air, and the grab turns into a cling.
    std::vector<int32_t> actions;
    for (int i = 0; i < 8; i++) {
        step(RIGHT + JUMP);
        actions.push_back(girlAI->action);
    }
    auto grab = std::find(actions.begin(), actions.end(), AN_WALL_GRAB);
    ASSERT_NE(grab, actions.end());
    EXPECT_EQ(grab[1], AN_WALL_CLING);
    EXPECT_EQ(girlAI->x, wallX);
    EXPECT_EQ(girlAI->inAir, 1) << "the wall gives the double jump back";

    // Clinging she slides slowly; holding down slides faster, with two sparks a step, each of three draws of hers
    // and what the sparks themselves draw.
    step(RIGHT, 6);
    ASSERT_EQ(girlAI->action, AN_WALL_CLING);
    EXPECT_EQ(vib[4], 1);
    RandCounter draws;
    RequestRecorder requests;
    step(RIGHT + DOWN);
    ASSERT_EQ(girlAI->action, AN_WALL_SLIDE);
    bool sparked = girlAI->vy > 0.74f;
    EXPECT_EQ(draws.draws(), (sparked ? 6u : 0u) + requests.spawnDraws()) << "the cling's last step";
    for (int i = 0; i < 3; i++) {
        draws.reset();
        requests.clear();
        step(RIGHT + DOWN);
        ASSERT_EQ(girlAI->action, AN_WALL_SLIDE);
        ASSERT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_SPARKS_SMALL), 2u);
        EXPECT_GE(requests.spawnDraws(), 2u * 7u) << "one to three sparks a request";
        EXPECT_EQ(draws.draws(), 6u + requests.spawnDraws()) << "slide step " << i;
        EXPECT_EQ(vib[5], 1);
    }
    step(RIGHT);
    EXPECT_EQ(girlAI->action, AN_WALL_CLING) << "letting go of down clings again";
    float slideSpeed = girlAI->vy;
    step(RIGHT);
    EXPECT_FLOAT_EQ(girlAI->vy, (slideSpeed + 0.75f) * 0.5f) << "clinging halves the fall";

    // A fresh jump press leaves the wall: she turns away and is pushed off it, rising.
    step(JUMP);
    ASSERT_EQ(girlAI->action, AN_WALLJUMP_START);
    step(JUMP);
    EXPECT_EQ(girlAI->action, AN_WALLJUMP);
    EXPECT_EQ(girlAI->facingRight, 0);
    EXPECT_FLOAT_EQ(girlAI->vx, -3.75f);
    EXPECT_LT(girlAI->vy, 0.0f);
    EXPECT_LT(girlAI->x, wallX);
    step(JUMP, 2);
    EXPECT_EQ(girlAI->action, AN_JUMP_RISE) << "frame 2 of the wall jump hands over to the rise";
}

TEST_F(GirlTest, PushingOffAWallTakesFourStepsOfTheSameDirection)
{
    std::vector<std::string> rows = room();
    for (int r = 1; r < 17; r++)
        rows[(size_t)r][30] = '#';
    level(rows, 29, 16);
    step(RIGHT, 4);
    step(RIGHT + JUMP, 6);
    step(RIGHT, 4);
    ASSERT_EQ(girlAI->action, AN_WALL_CLING);
    float wallX = girlAI->x;
    // Three steps away from the wall and one without: the push waits for four in a row.
    const uint8_t broken[] = {LEFT, LEFT, LEFT, NONE, LEFT, LEFT, LEFT};
    for (uint8_t b : broken) {
        step(b);
        ASSERT_EQ(girlAI->x, wallX);
        ASSERT_EQ(girlAI->action, AN_WALL_CLING);
    }
    step(LEFT);
    EXPECT_EQ(girlAI->x, wallX - 1.0f) << "the fourth step in a row pushes her off";
    EXPECT_EQ(girlAI->facingRight, 1) << "clinging she does not turn";
}

TEST_F(GirlTest, FinalTestUndoesAStepThatEndsInsideASolid)
{
    std::vector<std::string> rows(20, std::string(60, '.'));
    rows[17] = rows[18] = rows[19] = std::string(60, '#');
    level(rows, 21, 16); // x 688, in the left half of cell 1
    // Without the door she starts to run.
    step(RIGHT);
    EXPECT_EQ(girlAI->action, AN_RUN);
    TearDown();

    // A door whose body reaches 500 units to each side, in the cell right of hers: her placement looks at
    // the 2 x 2 cells toward the nearer half of her cell and misses it, her move's 3 x 3 cells find it.
    SetUp();
    setFrames(AI_DOOR, AN_IDLE, {bodyFrame(frameBox(-500, 500, -200, 0), 1)});
    level(rows, 21, 16, 1, {objectAt(AI_DOOR, 1100, 3000)});
    AiAgent* door = &ais[1];
    ASSERT_EQ(door->type, AI_DOOR);
    cellRemove(door);
    door->y = y0;
    cellInsert(door);
    girlAI->action = AN_TITLE_POSE;
    // Standing still: no sub-step runs, but the final test still does, and her new frame is taken back.
    step(NONE);
    EXPECT_EQ(girlAI->action, AN_TITLE_POSE);
    EXPECT_EQ(girlAI->x, x0);
    girlAI->action = AN_IDLE;
    step(RIGHT);
    EXPECT_EQ(girlAI->action, AN_IDLE) << "the run is undone";
    EXPECT_EQ(girlAI->vx, 0.0f);
    EXPECT_EQ(girlAI->x, x0);
    EXPECT_TRUE(filedAtPosition(girlAI));
}

TEST_F(GirlTest, OnIceARunSlidesOnAfterRelease)
{
    std::vector<std::string> rows = room();
    rows[17] = "#" + std::string(38, '~') + "#";
    level(rows, 3, 16);
    ASSERT_EQ(girlAI->onIce, 1);
    // Standing on ice she already slides in her facing direction.
    EXPECT_EQ(girlAI->action, AN_ICE_SKID);
    EXPECT_GT(girlAI->x, 3 * 32 + 16);
    step(RIGHT);
    for (int i = 0; i < 8; i++) {
        float before = girlAI->vx;
        step(RIGHT);
        ASSERT_EQ(girlAI->action, AN_RUN);
        EXPECT_NEAR(girlAI->vx - before, 0.2f, 1e-5f) << "on ice she gathers speed by 0.2 a step";
    }
    step(NONE);
    EXPECT_EQ(girlAI->action, AN_ICE_SKID) << "released on ice, she skids";
    float before = girlAI->x;
    for (int i = 0; i < 40; i++)
        step(NONE);
    EXPECT_GT(girlAI->x, before + 40 * 0.2f) << "the ice carries her on";
    EXPECT_GE(girlAI->vx, 0.2f - 1e-6f) << "an ice skid never stops";
}

TEST_F(GirlTest, StartPoseHoldsBehindTheTitleCardAndPlaysOutInPlay)
{
    level(room(), 10, 16);
    girlAI->action = AN_TITLE_POSE;
    GAME_STATE = GAME_STATE_MENU;
    step(NONE, 3);
    EXPECT_EQ(girlAI->action, AN_TITLE_POSE);
    GAME_STATE = GAME_STATE_PLAY;
    ST_UNTOUCHED = 0;
    step(NONE);
    EXPECT_EQ(girlAI->action, AN_APPEAR);
    step(NONE);
    EXPECT_EQ(girlAI->action, AN_IDLE);
    EXPECT_EQ(ST_UNTOUCHED, 1);
}

TEST_F(GirlTest, DecisionStepCopiesTheInputPausesAndCountsContinuePresses)
{
    level(room(), 10, 16);
    AiAgent* g = girlAI;
    in_cur->moveX = -1;
    in_cur->moveY = -1; // up
    in_cur->attack = 1;
    in_cur->jump = 1;
    int32_t ring = old_goX_index;
    girlDetermine(g);
    EXPECT_EQ(g->inputX, -1);
    EXPECT_EQ(g->inputY, 1) << "up is positive for her";
    EXPECT_EQ(g->inputAttack, 1);
    EXPECT_EQ(g->inputJump, 1);
    EXPECT_EQ(old_goX[ring], -1);
    EXPECT_EQ(old_goX_index, (ring + 1) & 3);

    // The pause key: the pause screen in play, the leaderboard in a replay; the step still reads the input.
    struct Case {
        int32_t state, screen;
    };
    for (Case c : {Case{GAME_STATE_PLAY, SCREEN_PAUSE}, Case{GAME_STATE_REPLAY, SCREEN_LEADERBOARD}}) {
        GAME_STATE = c.state;
        playSound[SND_MENU_SELECTED] = 0;
        menuEscapeFlag = 1;
        girlDetermine(g);
        EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
        EXPECT_EQ(GAME_STATE_OLD, c.state);
        EXPECT_EQ(CURRENT_SCREEN, c.screen);
        EXPECT_EQ(playSound[SND_MENU_SELECTED], 1);
        EXPECT_EQ(old_goX_index, (ring + (c.state == GAME_STATE_PLAY ? 2 : 3)) & 3);
    }
    menuEscapeFlag = 0;

    // Dead: only continue presses count, and only while the gate is open (1); a resting body closes it for 30.
    g->health = -5;
    g->inputX = 0;
    menuAcceptFlag = 1;
    GIRL_ANIMDONE = 31;
    for (int i = 0; i < 29; i++)
        girlDetermine(g);
    EXPECT_EQ(GIRL_ANIMDONE, 2);
    EXPECT_EQ(g->continueRequest, 0);
    EXPECT_EQ(g->inputX, 0) << "the dead take no commands";
    girlDetermine(g); // the 30th step opens the gate and counts
    girlDetermine(g);
    EXPECT_EQ(GIRL_ANIMDONE, 1);
    EXPECT_EQ(g->continueRequest, 2);
}

TEST_F(GirlTest, ClosingBookkeeping)
{
    level(room(), 10, 16);
    AiAgent* g = girlAI;
    // The power is capped; the combo clock runs only at full speed with no launched enemy in the air.
    GIRL_POWER = 3000;
    g->scoreTimer = 2;
    g->comboCount = 4;
    THERE_IS_A_GUY_IN_THE_AIR = 1;
    step(NONE);
    EXPECT_EQ(GIRL_POWER, 2880);
    EXPECT_EQ(g->scoreTimer, 2);
    EXPECT_EQ(THERE_IS_A_GUY_IN_THE_AIR, 0);
    step(NONE);
    EXPECT_EQ(g->scoreTimer, 1);
    step(NONE);
    EXPECT_EQ(g->scoreTimer, 0);
    EXPECT_EQ(g->comboCount, 1) << "the combo ends with its clock";

    // The first step of a landing asks for rumble 1.
    step(JUMP);
    for (int i = 0; i < 40 && g->action != AN_LAND; i++) {
        vib[1] = 0;
        step(NONE);
    }
    ASSERT_EQ(g->action, AN_LAND);
    EXPECT_EQ(vib[1], 1);
}

TEST_F(GirlTest, RandomPlayNeverLeavesHerInsideATileOrOutsideHerCell)
{
    // Floors, a wall, ledges, an ice strip and a low passage; no spikes, no moving solids.
    setFrames(AI_GIRL, AN_CROUCH, {bodyFrame(LOW, 3), bodyFrame(LOW, 3)});
    setFrames(AI_GIRL, AN_CROUCH_DOWN, {bodyFrame(LOW, 1)});
    setFrames(AI_GIRL, AN_SLIDE_START, {bodyFrame(LOW, 2)});
    setFrames(AI_GIRL, AN_SLIDE, {bodyFrame(LOW, 2), bodyFrame(LOW, 2)});
    setFrames(AI_GIRL, AN_SLIDE_END, {bodyFrame(LOW, 2)});
    setFrames(AI_GIRL, AN_RUN, {bodyFrame(STAND, 3), bodyFrame(mirroredBox(-14, 13, -93, 0), 3)});
    setFrames(AI_GIRL, AN_JUMP, {bodyFrame(STAND, 2), bodyFrame(STAND, 2)});
    setFrames(AI_GIRL, AN_WALLJUMP, {bodyFrame(STAND, 1), bodyFrame(STAND, 1), bodyFrame(STAND, 1)});
    const std::vector<std::string> rows = {
        "########################################", "#......................................#",
        "#......................................#", "#..............#.......................#",
        "#..............#.......................#", "#..............#..........#####........#",
        "#..............#.......................#", "#..............#.......................#",
        "#.......####...#.......................#", "#..............#...............###.....#",
        "#..............#.......................#", "#..............#.......................#",
        "#....................######............#", "#.......................................#",
        "#######...............###########......#", "#......................................#",
        "#......................................#", "#~~~~~~~~~###########################...#",
        "########################################", "########################################",
    };
    std::vector<std::string> fixed = rows;
    for (std::string& r : fixed)
        r.resize(40, '#');
    level(fixed, 10, 16);
    uint32_t seed = 12345;
    float minX = girlAI->x, maxX = girlAI->x, minY = girlAI->y;
    bool actions[AN_ACTION_MAX] = {};
    for (int i = 0; i < 10000; i++) {
        seed = seed * 1103515245u + 12345u;
        uint8_t byte = (uint8_t)((seed >> 16) % 36); // move, vertical, attack and jump; no look
        step(byte);
        minX = std::fmin(minX, girlAI->x);
        maxX = std::fmax(maxX, girlAI->x);
        minY = std::fmin(minY, girlAI->y);
        actions[girlAI->action] = true;
        ASSERT_FALSE(insideTiles(girlAI))
            << "step " << i << ": girl at " << girlAI->x << ", " << girlAI->y << " in action " << girlAI->action;
        ASSERT_TRUE(filedAtPosition(girlAI)) << "step " << i << ": girl at " << girlAI->x << ", " << girlAI->y
                                             << " filed in cell " << girlAI->cellX << ", " << girlAI->cellY;
    }
    // The play went places: across the room, up onto the ledges, through the states that move her.
    EXPECT_GT(maxX - minX, 300.0f);
    EXPECT_LT(minY, y0 - 150.0f);
    for (int32_t a : {AN_RUN, AN_JUMP_RISE, AN_FALL, AN_LAND, AN_CROUCH, AN_SKID, AN_WALL_CLING})
        EXPECT_TRUE(actions[a]) << "action " << a << " never played";
}
