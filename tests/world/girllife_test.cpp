// The girl's death and continue, the checkpoint ritual, bullet time, pickups and the level end, on small fixture
// rooms through whole world steps: the ritual's start conditions and blockers with the step of its commit, the
// death gate with and without a checkpoint, the slow motion's geometry, and the level end run once.
#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/frontstate.h"
#include "render/posteffects.h"
#include "render/worldobjects.h"
#include "shell/checkpoint.h"
#include "shell/filedata.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/inputstate.h"
#include "shell/stats.h"
#include "support/fightfixture.h"
#include "support/requests.h"
#include "world/girl.h"
#include "world/girllife.h"
#include "world/levelend.h"
#include "world/motion.h"
#include "world/registry.h"
#include "world/snapshot.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace fightinput;

// Runs the girl's death, checkpoint and level-end rules and follows them through shared globals,
// above all CHECKPOINT_FLAG. That flag carries requests between steps: 3 when the ring begins, 1
// when it commits, 2 to continue from a checkpoint and 4 to start the level again. World steps or
// aiCheckPointFunction then act on it and clear it. Level restarts go through a hook that records
// the call instead of loading a level. Agents placed near her are often frozen first, so that a
// test can set their state and have it stay.
constexpr float GX = 1000.0f;
constexpr uint8_t LOOK_RIGHT = 72; // the look digit 2 (right) times 36

std::vector<std::pair<int, int>> startLevelCalls;
// The hook target has no fixture to write to, so calls go into a list at namespace scope, which
// SetUp empties.
void recordStartLevel(int level, int reload) { startLevelCalls.push_back({level, reload}); }

struct GirlLifeTest : FightFixture {
    GameHooks savedHooks = gameHooks;
    void SetUp() override
    {
        FightFixture::SetUp();
        savedHooks = gameHooks;
        gameHooks.startLevel = recordStartLevel;
        startLevelCalls.clear();
        // These counters and flags are globals that outlive the world. A save count left above
        // zero would turn the expected level restart into a continue.
        ST_NUM_SAVES = ST_NUM_DEATHS = 0;
        CHECKPOINT_FLAG = 0;
        // The level number that the restart test expects to see handed to the hook.
        CURRENT_LEVEL = 3;
        EASY_FLAG = TUTORIAL_FLAG = 0;
        ScoreClear();
        menuAcceptFlag = 0;
    }
    void TearDown() override
    {
        gameHooks = savedHooks;
        FightFixture::TearDown();
    }
    // She stands idle on the floor after her first steps.
    void stand(std::vector<ObjectRecord> others = {}, const std::vector<std::string>& rows = fightRoom())
    {
        build(GX, FIGHT_FLOOR_Y, std::move(others), rows);
        step(NONE, 3);
        ASSERT_EQ(girlAI->onFloor, 1);
    }
    // An agent that is only in the grid: found by the searches, but not run by its kind's step.
    AiAgent* still(int32_t id)
    {
        AiAgent* a = agent(id);
        // Off its kind's list the agent no longer runs its own step, so health, velocity and
        // action set by a test are not overwritten, and it does not fall or walk away.
        aiTypeRemove(a);
        place(a, a->x, a->y);
        return a;
    }
};

} // namespace

// Covers three outcomes: the ritual does not start, it starts and is blocked, or it starts and
// commits. What is near her matters only after the start, as the blocker rows all begin the ring.
TEST_F(GirlLifeTest, RitualStartsCommitsOnTheTwentySeventhRingStepOrIsBlocked)
{
    // The order has to match BLOCKER_TYPE below, which is indexed with these values.
    enum Blocker { NONE_NEAR, SAW, STRETCH_ALIVE, STRETCH_DEAD, BLADE_MOVING, BLADE_RESTING };
    enum Platform { NO_PLATFORM, STILL_PLATFORM, MOVING_PLATFORM };
    struct Case {
        const char* name;
        int32_t power;
        bool ice;
        Platform platform;
        uint8_t startByte;
        Blocker blocker;
        bool starts, commits;
    };
    const Case cases[] = {
        {"a full meter, nothing near", 2400, false, NO_PLATFORM, NONE, NONE_NEAR, true, true},
        {"one short of full", 2399, false, NO_PLATFORM, NONE, NONE_NEAR, false, false},
        {"on ice", 2400, true, NO_PLATFORM, NONE, NONE_NEAR, false, false},
        {"on a platform that stands still", 2400, false, STILL_PLATFORM, NONE, NONE_NEAR, true, true},
        {"on a moving platform", 2400, false, MOVING_PLATFORM, NONE, NONE_NEAR, false, false},
        {"the look stick held", 2400, false, NO_PLATFORM, LOOK_RIGHT, NONE_NEAR, false, false},
        {"a saw's rim inside the ring", 2400, false, NO_PLATFORM, NONE, SAW, true, false},
        {"an alive stretch", 2400, false, NO_PLATFORM, NONE, STRETCH_ALIVE, true, false},
        {"a dead stretch", 2400, false, NO_PLATFORM, NONE, STRETCH_DEAD, true, true},
        {"a moving blade door", 2400, false, NO_PLATFORM, NONE, BLADE_MOVING, true, false},
        {"a resting blade door", 2400, false, NO_PLATFORM, NONE, BLADE_RESTING, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A marker's appearing longer than the one step the check comes after.
        setFrames(AI_CHECKPOINT, AN_APPEAR, std::vector<FrameRecord>(6, bodyFrame(FIGHT_STAND, 3)));
        std::vector<std::string> rows = fightRoom();
        // Row 17 is the floor she stands on, so replacing it turns the ground under her to ice.
        if (c.ice)
            rows[17] = std::string(40, '~');
        std::vector<ObjectRecord> others;
        if (c.platform != NO_PLATFORM) {
            // Two different path values make a platform that travels, a single one makes a
            // platform with nowhere to go.
            std::vector<int32_t> xs =
                c.platform == MOVING_PLATFORM ? std::vector<int32_t>{5, 9} : std::vector<int32_t>{5};
            others.push_back(objectAt(AI_PLATFORM, 300, 300, 0, 0, xs, xs));
        }
        static constexpr int32_t BLOCKER_TYPE[] = {-1, AI_SAW, AI_STRETCH, AI_STRETCH, AI_VBLADEDOOR, AI_VBLADEDOOR};
        // The saw is raised by 80 to the height of the ring's centre. The other blockers stand on
        // the floor as she does.
        if (c.blocker != NONE_NEAR) // 200 to her right: inside the ring once it has grown past a quarter
            others.push_back(objectAt(BLOCKER_TYPE[c.blocker], static_cast<int>(GX) + 200,
                                      static_cast<int>(FIGHT_FLOOR_Y) - (c.blocker == SAW ? 80 : 0)));
        stand(others, rows);
        AiAgent* g = girlAI;
        if (c.blocker != NONE_NEAR) {
            AiAgent* b = still(1);
            // The same agent serves both rows of a pair: health separates the live stretch from
            // the dead one, and vertical speed the moving door from the resting one.
            b->health = c.blocker == STRETCH_DEAD ? 0 : 100;
            b->vy = c.blocker == BLADE_MOVING ? 3.0f : 0.0f;
        }
        // The platform is far away at 300, 300 while she stands on the room's floor. Setting the
        // pointer is enough, since the start condition looks at what she is said to stand on.
        if (c.platform != NO_PLATFORM)
            g->standingOn = still(1);
        g->action = AN_IDLE; // on ice she would have slipped
        GIRL_POWER = c.power;
        RequestRecorder requests;
        step(c.startByte);
        EXPECT_EQ(g->action == AN_SAVE_START, c.starts);
        EXPECT_EQ(CHECKPOINT_FLAG, c.starts ? 3 : 0);
        if (!c.starts)
            continue;
        // Noted at the start for comparison with the marker that the commit puts down, 80 units
        // above her y.
        const float ringX = g->x, ringY = g->y - 80.0f;
        int ringSteps = 0, commitAt = 0;
        for (int i = 0; i < 60 && !commitAt && g->action != AN_SAVE_DONE; i++) {
            // Read before the step, so a step counts as a ring step if it began in the ring state,
            // including the one that commits.
            bool ring = g->action == AN_SAVE_RING;
            step(NONE);
            ringSteps += ring;
            if (CHECKPOINT_FLAG == 1)
                commitAt = ringSteps;
        }
        if (c.commits) {
            EXPECT_EQ(commitAt, 27) << "0.05 at the first ring step, 0.9 held at the 26th";
            EXPECT_EQ(EF_ring_timer, 0.9f);
            // The commit only raises the flag. The following step carries it out: it clears the
            // flag, counts the save, empties the meter and places the marker.
            step(NONE);
            EXPECT_EQ(CHECKPOINT_FLAG, 0);
            EXPECT_EQ(ST_NUM_SAVES, 1);
            EXPECT_EQ(GIRL_POWER, 0) << "the checkpoint is paid for";
            EXPECT_EQ(EF_ring_timer_message, 100);
            EXPECT_EQ(checkpointAI.x, ringX) << "the marker stands where the ring was made";
            EXPECT_EQ(checkpointAI.y, ringY);
            EXPECT_EQ(checkpointAI.action, AN_APPEAR) << "the marker plays its appearing";
            EXPECT_EQ(requests.count(REQUEST_SOUND, SND_SAVESPOTSTART), 1u);
            EXPECT_EQ(requests.count(REQUEST_SOUND, SND_SAVESPOTREACHED), 1u);
            EXPECT_EQ(aisBackup[0].action, AN_SAVE_START) << "the restore point is the world as the ring began";
        } else {
            EXPECT_EQ(commitAt, 0);
            EXPECT_EQ(g->action, AN_SAVE_DONE);
            EXPECT_EQ(ST_NUM_SAVES, 0);
            EXPECT_EQ(GIRL_POWER, c.power) << "a blocked ring costs nothing";
            EXPECT_EQ(requests.count(REQUEST_SOUND, SND_SAVESPOTBLOCKED), 1u);
            EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_CHECKPOINTFLASH), 7u) << "a flash every other step";
            EXPECT_EQ(EF_ring_timer, 0.9f) << "parked";
            // Blocked, the ring's centre goes back to the existing checkpoint marker instead of
            // staying where she tried.
            EXPECT_EQ(EF_ring_actual_pos[0], checkpointAI.x);
        }
    }
}

TEST_F(GirlLifeTest, RitualCancelsOnInput)
{
    stand();
    AiAgent* g = girlAI;
    GIRL_POWER = 2400;
    // The first step starts the ritual and the second enters the ring, the state whose cancelling
    // is tested.
    step(NONE);
    step(NONE);
    ASSERT_EQ(g->action, AN_SAVE_RING);
    step(NONE, 5);
    ASSERT_GT(EF_ring_timer, 0.05f);
    // Any leftover of the ring would show here: the timer has to go from its running value to 0.9
    // and the centre back to the marker, with no commit requested.
    step(UP);
    EXPECT_EQ(g->action, AN_IDLE);
    EXPECT_EQ(EF_ring_timer, 0.9f);
    EXPECT_EQ(EF_ring_actual_pos[0], checkpointAI.x);
    EXPECT_EQ(CHECKPOINT_FLAG, 0);
}

TEST_F(GirlLifeTest, DeathGateAndContinueWithAndWithoutACheckpoint)
{
    // request is the expected CHECKPOINT_FLAG: with at least one save the press asks for 2, a
    // return to the checkpoint, and with none for 4, a new start of the level.
    struct Case {
        const char* name;
        int32_t saves;
        bool bursts;   // comes to rest over open ground
        int countedAt; // the step whose press is counted
        int32_t request;
    };
    // The death animation holds its last frame to its end in the second step, which opens the gate; a body at
    // rest in the first step keeps it closed 30 steps.
    const Case cases[] = {
        {"a corpse, after a checkpoint", 1, false, 3, 2},
        {"a body at rest, after a checkpoint", 2, true, 31, 2},
        {"no checkpoint: the level starts again", 0, false, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        stand();
        AiAgent* g = girlAI;
        const float startX = g->x, startY = g->y;
        // Makes a restore point while she is alive and standing, in two stages that must run in
        // this order. The position kept above is what the continue has to bring back.
        aiPreBackup();
        aiBackup();
        ST_NUM_SAVES = c.saves;
        g->health = -10;
        aiSetAnAction(g, AN_DIE_FLOOR);
        // 96 units are three tiles, enough to leave her without ground below.
        if (c.bursts)
            place(g, g->x, g->y - 96.0f); // nothing under her
        const int32_t corpses = deadGirlIndex;
        int steps = 0;
        do {
            menuAcceptFlag = 1; // pressed on every step: only the open gate counts it
            step(NONE);
            steps++;
            // While no request has been made the press must not be stored either, or it would take
            // effect by itself as soon as the gate opened.
            if (CHECKPOINT_FLAG == 0) {
                EXPECT_EQ(g->continueRequest, 0) << "step " << steps << ": the gate is closed";
            }
        } while (CHECKPOINT_FLAG == 0 && steps < 80);
        menuAcceptFlag = 0;
        EXPECT_EQ(steps, c.countedAt);
        EXPECT_EQ(CHECKPOINT_FLAG, c.request);
        // A burst body has its health brought to 0, while a corpse keeps the -10 it died with.
        EXPECT_EQ(g->health, c.bursts ? 0 : -10);
        // The index moves when a corpse is left behind for the continued game. A burst leaves no
        // body, and a level restart records none.
        EXPECT_EQ(deadGirlIndex != corpses, c.request == 2 && !c.bursts) << "only a body that did not burst";
        EXPECT_EQ(ST_NUM_DEATHS, c.request == 2 ? 1 : 0);
        // The restart path returns 0, calls the hook once with level 3 and reload 1, and does not
        // count a death.
        if (c.request == 4) {
            EXPECT_EQ(aiCheckPointFunction(), 0);
            EXPECT_EQ(startLevelCalls, (std::vector<std::pair<int, int>>{{3, 1}}));
            continue;
        }
        EXPECT_EQ(aiCheckPointFunction(), 1) << "the input step marks the recording";
        EXPECT_EQ(CHECKPOINT_FLAG, 0);
        EXPECT_EQ(g->action, AN_TITLE_POSE);
        EXPECT_EQ(g->health, 100);
        // She comes back with 60 steps of invincibility, so whatever killed her cannot do so again
        // at once.
        EXPECT_EQ(GIRL_INVINSIBLE, 60);
        EXPECT_EQ(g->x, startX);
        EXPECT_EQ(g->y, startY);
        EXPECT_EQ(GIRL_ANIMDONE, 0);
    }
}

TEST_F(GirlLifeTest, DeathSlowsTheWorldToHalf)
{
    stand();
    AiAgent* g = girlAI;
    g->health = 0;
    // Health gone from 100 to 0 between calls is what marks the moment of death, and that is where
    // the rumble is expected.
    girlOldHealth = 100;
    for (int i = 0; i < 8; i++) {
        girlDeathRumbleAndSlowMotion(g);
        if (i == 0) {
            EXPECT_EQ(vib[2], 1) << "the death rumble";
        }
    }
    // Eight calls are enough to reach half speed, and 0.5 is exact in binary, so a plain
    // comparison works.
    EXPECT_EQ(GLOBAL_SPEED, 0.5f);
    // Still dying in the air, she leaves the speed alone.
    GLOBAL_SPEED = 1.0f;
    g->health = -10;
    // With no floor, ceiling or wall contact she counts as still falling, and the slowdown waits
    // until she touches something.
    g->onFloor = g->touchCeiling = g->touchLeft = g->touchRight = 0;
    girlDeathRumbleAndSlowMotion(g);
    EXPECT_EQ(GLOBAL_SPEED, 1.0f);
}

// A target must be off the floor, in front of her, not below her and within a band of distance: 30
// is too near, 60 and 100 are in reach, 121 is too far. Its kind then decides which actions
// qualify.
TEST_F(GirlLifeTest, BulletTimeGeometry)
{
    struct Case {
        const char* name;
        int32_t type, action;
        float dx, dy;
        int32_t facingRight;
        bool onFloor;
        bool target;
        float speed; // after one step from 1.0
    };
    // The closer the target, the stronger the slowing: 60 away drops the speed straight to its
    // lower limit of 0.25, while 100 away takes off 0.1. A stretch must be falling, hurt in the
    // air or dazed, a bomber may be in any tested action but dazed, and a stabby has to be knocked
    // up.
    const Case cases[] = {
        {"a launched stretch close in front", AI_STRETCH, AN_FALL, 60, 0, 1, false, true, 0.25f},
        {"100 away: 2 / 20 a step", AI_STRETCH, AN_HURT_AIR, 100, 0, 1, false, true, 0.9f},
        {"far above: no visible slowing", AI_STRETCH, AN_DAZED, 60, -300, 1, false, true, 1.0f - 2e-7f},
        {"too near", AI_STRETCH, AN_FALL, 30, 0, 1, false, false, 1.0f},
        {"behind her", AI_STRETCH, AN_FALL, -60, 0, 1, false, false, 1.0f},
        {"in front, facing left", AI_STRETCH, AN_FALL, -60, 0, 0, false, true, 0.25f},
        {"below her", AI_STRETCH, AN_FALL, 60, 40, 1, false, false, 1.0f},
        {"out of reach sideways", AI_STRETCH, AN_FALL, 121, 0, 1, false, false, 1.0f},
        {"on the floor", AI_STRETCH, AN_FALL, 60, 0, 1, true, false, 1.0f},
        {"a stretch walking", AI_STRETCH, AN_WALK, 60, 0, 1, false, false, 1.0f},
        {"a bomber in any flight", AI_BOMBER, AN_IDLE, 60, 0, 1, false, true, 0.25f},
        {"a dazed bomber", AI_BOMBER, AN_DAZED, 60, 0, 1, false, false, 1.0f},
        {"a stabby knocked into the air", AI_STABBY, AN_HURT_AIR, 60, 0, 1, false, true, 0.25f},
        {"a stabby standing", AI_STABBY, AN_IDLE, 60, 0, 1, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        stand({objectAt(c.type, static_cast<int>(GX + c.dx), static_cast<int>(FIGHT_FLOOR_Y - 200 + c.dy))});
        AiAgent* g = girlAI;
        AiAgent* e = still(1);
        const Vec2f pos = {GX, FIGHT_FLOOR_Y - 200};
        place(e, pos.x + c.dx, pos.y + c.dy); // where it fell to in her first steps
        e->action = c.action;
        e->onFloor = c.onFloor;
        // She has to be in the air and off any wall for the slow motion to start.
        g->onFloor = g->canWallSlide = 0;
        g->facingRight = c.facingRight;
        GLOBAL_SPEED = 1.0f;
        GLOBAL_SPEED_TIMER = 0;
        girlBulletTime(g, pos);
        // The timer tells a target from none even in the row far above her, where the speed
        // differs from 1.0 by no more than float rounding.
        EXPECT_EQ(GLOBAL_SPEED_TIMER, c.target ? 119 : 0);
        EXPECT_FLOAT_EQ(GLOBAL_SPEED, c.speed);
    }

    // One start slows 119 steps at most; from 0.25 the world is back at full speed in 15 steps.
    SetUp();
    stand({objectAt(AI_STRETCH, static_cast<int>(GX + 60), static_cast<int>(FIGHT_FLOOR_Y - 200))});
    AiAgent* g = girlAI;
    AiAgent* e = still(1);
    place(e, GX + 60.0f, FIGHT_FLOOR_Y - 200);
    e->action = AN_FALL;
    e->onFloor = 0;
    g->onFloor = g->canWallSlide = 0;
    GLOBAL_SPEED = 1.0f;
    GLOBAL_SPEED_TIMER = 0;
    int slowed = 0;
    for (int i = 0; i < 200; i++) {
        int32_t before = GLOBAL_SPEED_TIMER;
        girlBulletTime(g, {GX, FIGHT_FLOOR_Y - 200});
        // The first call takes the timer from 0 to 119, which is not a decrease and needs its own
        // term. The 118 decreases from 119 down to 1 bring the total to 119.
        slowed += GLOBAL_SPEED_TIMER < before || (before == 0 && GLOBAL_SPEED_TIMER == 119);
        EXPECT_GE(GLOBAL_SPEED, 0.25f);
    }
    EXPECT_EQ(slowed, 119);
    // The timer stops at 1 instead of 0, so the same target does not start a second slowdown in
    // the 81 calls that remain.
    EXPECT_EQ(GLOBAL_SPEED, 1.0f) << "recovered while the timer stood at 1";
    GLOBAL_SPEED = 0.25f;
    // Standing on the floor rules out a new target, leaving recovery alone: 0.75 in 15 calls is
    // 0.05 a call.
    g->onFloor = 1;
    int recovery = 0;
    while (GLOBAL_SPEED < 1.0f && recovery < 40) {
        girlBulletTime(g, {GX, FIGHT_FLOOR_Y - 200});
        recovery++;
    }
    EXPECT_EQ(recovery, 15);
}

TEST_F(GirlLifeTest, PagesAndBubblesAreCollectedAllInOneStep)
{
    const int x = static_cast<int>(GX), y = static_cast<int>(FIGHT_FLOOR_Y);
    // Her very first step takes them all.
    build(GX, FIGHT_FLOOR_Y, {objectAt(AI_PAGE, x + 4, y), objectAt(AI_PAGE, x - 4, y), objectAt(AI_BBUBBLE, x, y)});
    // A full meter fixes what the bubble is worth in points, which the score check below depends
    // on.
    GIRL_POWER = 2400;
    RequestRecorder requests;
    step(NONE);
    EXPECT_EQ(requests.count(REQUEST_SOUND, SND_PAGEPICKUP), 2u);
    EXPECT_EQ(requests.count(REQUEST_SOUND, SND_POP_BUBBLE), 1u);
    EXPECT_EQ(requests.count(REQUEST_BADGE, BB_PAGES), 2u);
    EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_BLOOD_GENERALBURST), 2u) << "standing still: a second burst";
    std::string scores;
    // Joins the four flags of each score request into one word, so that both the order and the
    // flags are compared at once. The third flag marks the bubble.
    for (const Request& r : requests.of(REQUEST_SCORE))
        scores += std::to_string(r.flags[0]) + std::to_string(r.flags[1]) + std::to_string(r.flags[2]) +
            std::to_string(r.flags[3]) + " ";
    EXPECT_EQ(scores, "0010 0000 0000 ") << "the bubble's cell list runs first: it was filed last";
    for (int32_t id = 1; id <= 3; id++) {
        EXPECT_EQ(agent(id)->health, 0);
        EXPECT_EQ(agent(id)->inKindList, 0) << "its own step took it out in the same step";
    }
    EXPECT_EQ(sc[0].points, 6) << "the bubble is worth 6 with a full meter";
    EXPECT_EQ(sc[1].points, 100);
    // The second score belongs to agent 2, not agent 1: within a cell the agent filed last comes
    // first, for pages as for the bubble.
    EXPECT_EQ(sc[1].x, agent(2)->x - 11.0f);
    step(NONE, 3);
    EXPECT_EQ(requests.count(REQUEST_SOUND, SND_PAGEPICKUP), 2u) << "a page is taken once";
}

// Two level ends lie on the same spot, so both are met in one step and the second has to find
// levelEnded already set.
TEST_F(GirlLifeTest, TheLevelEndRunsOncePerLevel)
{
    struct Case {
        const char* name;
        int32_t state, level;
        bool ends;
        int32_t screen;
    };
    const Case cases[] = {
        {"two level ends in play", GAME_STATE_PLAY, 3, true, SCREEN_END_TITLE},
        {"two level ends in a replay", GAME_STATE_REPLAY, 3, true, SCREEN_REPLAY_END},
        {"the last level ends with its heart", GAME_STATE_PLAY, 11, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int x = static_cast<int>(GX), y = static_cast<int>(FIGHT_FLOOR_Y);
        // Created far from her so that the steps of stand do not end the level. They are moved
        // onto her once the state of the case is in place.
        stand({objectAt(AI_LEVELEND, 200, y), objectAt(AI_LEVELEND, 200, y)});
        AiAgent* g = girlAI;
        CURRENT_LEVEL = c.level;
        const std::string file = checkpointFilePath(c.level, 0);
        // Four recognisable bytes stand for an existing checkpoint, so that a file left alone can
        // be told from one overwritten with 0xff.
        const uint8_t held[4] = {static_cast<uint8_t>(c.level), 0, 0, 0};
        ASSERT_TRUE(writeWholeFile(file, held, sizeof held));
        for (int32_t id = 1; id <= 2; id++)
            place(agent(id), static_cast<float>(x), static_cast<float>(y));
        GIRL_POWER = 1000;
        GAME_STATE = c.state;
        CURRENT_SCREEN = 0;
        // RIGHT is held so that there is input to cancel: the zero inputX and moveX below show
        // that the level end takes control from her.
        step(RIGHT);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(readWholeFile(file.c_str(), bytes));
        EXPECT_EQ(levelEnded, c.ends ? 1 : 0);
        EXPECT_EQ(levelEndRulesRun, c.ends ? 1 : 0) << "the progress rules run once";
        EXPECT_EQ(CURRENT_SCREEN, c.screen) << "a second run would have seen the menu state";
        EXPECT_EQ(GAME_STATE, c.ends ? GAME_STATE_MENU : c.state);
        // On level 11 touching the level end changes nothing: no flag, no change of screen or
        // state, and the file is untouched.
        if (!c.ends) {
            EXPECT_EQ(bytes, std::vector<uint8_t>(held, held + 4));
            continue;
        }
        EXPECT_EQ(GIRL_POWER, 0);
        EXPECT_EQ(g->inputX, 0);
        EXPECT_EQ(g->moveX, 0);
        const bool replay = c.state == GAME_STATE_REPLAY;
        EXPECT_EQ(bytes, replay ? std::vector<uint8_t>(held, held + 4) : std::vector<uint8_t>(4, 0xff))
            << "the level's checkpoint file is emptied, except by a replay";
        // levelEnded stays set once the level is over, so the start of a level has to clear it, or
        // the next one could not finish.
        levelendLevelStart();
        EXPECT_EQ(levelEnded, 0) << "the next level can end";
    }
}
