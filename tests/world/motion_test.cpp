// The movement and animation primitives step by step: the jump's lift and gravity, the animation clock,
// the horizontal primitives on dry floors and ice, the floor jump and its drop through a platform, landing,
// falling, the dash and the waiting enemy.
#include "render/tilemap.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "world/girl.h"
#include "world/motion.h"
#include "world/registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The girl's movement block as the level build gives it.
AiAgent girl()
{
    // The empty initialiser zeroes whatever is not set below: no ice, no input, no hurt timer, an
    // empty dash meter. The tests reuse this block for other kinds by changing just the type, so
    // their expected numbers follow from these values and not from those kinds' own set-up.
    AiAgent a = {};
    a.type = AI_GIRL;
    a.active = 1;
    a.health = 100;
    a.maxSpeed = 12;
    a.accel = 1;
    a.decel = 1;
    a.iceAccel = 0.2f;
    a.slideDecel = 0.4f;
    a.maxRiseSpeed = 20;
    a.knockSpeed = 5;
    a.jumpSpeed = 5;
    a.maxFallSpeed = 18;
    a.riseGravity = 0.85f;
    a.damping = 0.2f;
    return a;
}

// The primitives work on globals as well as on the agent: the game speed, the frame tables, the
// cell lists, the tile map and the dash flag. World state is reset at both ends because a failed
// ASSERT leaves a test early, and because the cells can hold pointers to agents on that test's
// stack.
struct MotionTest : ::testing::Test {
    void SetUp() override
    {
        freshHome();
        girlLevelStart();
        cellClear();
    }
    void TearDown() override
    {
        girlLevelStart();
        clearFrames();
        cellClear();
        cleanupMap();
    }
};

// The box is the same for every frame, since the animation clock depends on the number of frames
// and their durations. An empty list gives an action with no frames at all.
std::vector<FrameRecord> durations(std::vector<int32_t> ds)
{
    std::vector<FrameRecord> r;
    for (int32_t d : ds)
        r.push_back(bodyFrame(frameBox(0, 15, 0, 31), d));
    return r;
}

} // namespace

TEST_F(MotionTest, HeldJumpRisesByTheWorkedValues)
{
    // Take-off from the floor jump (jumpFrames 1, jumpHold 2), the jump held; y += vy each step.
    AiAgent a = girl();
    a.inputJump = 1;
    aiFloorJump(&a);
    ASSERT_EQ(a.jumpFrames, 1);
    ASSERT_EQ(a.jumpHold, 2);
    // Step 1 sets vy to -5, and lift step k then takes off another 5/k: -5 - 5/2 = -7.5, -7.5 -
    // 5/3 = -9.1667, down to -13.5893 - 5/9 = -14.1448. There are nine values because the jump
    // enters with jumpFrames at 1 and the window closes at 10.
    const float lift[] = {-5, -7.5f, -9.1667f, -10.4167f, -11.4167f, -12.25f, -12.9643f, -13.5893f, -14.1448f};
    Vec2f vel = {0, 0};
    float rise = 0, apex = 0;
    int apexStep = 0;
    // Sixty steps cover the whole flight: the speed turns positive at step 26 with 0.3052, and 24
    // more steps of 0.75 bring it to the cap of 18 at step 50.
    for (int step = 1; step <= 60; step++) {
        // The speed before the step picks the gravity. The step that crosses zero therefore still
        // uses riseGravity: -0.5448 becomes 0.3052 by adding 0.85. The 0.75 for falling is not a
        // field of the agent's block.
        float before = vel.y;
        aiJump(&a, &vel);
        if (step <= 9) {
            ASSERT_NEAR(vel.y, lift[step - 1], 1e-3) << "step " << step;
        } else if (before < 0) {
            ASSERT_NEAR(vel.y, before + 0.85f, 1e-5) << "step " << step << ": gravity while rising";
        } else {
            ASSERT_NEAR(vel.y, std::fmin(before + 0.75f, 18.0f), 1e-5) << "step " << step << ": gravity falling";
        }
        // rise does not include the current step yet, so vel.y is taken off here: 96.4485 from the
        // nine lift steps and 13.2948 from the first gravity step make 109.743.
        if (step == 10) {
            EXPECT_NEAR(rise - vel.y, 109.743f, 1e-2);
        }
        // y grows downwards, so a negative speed adds to the height.
        rise -= vel.y;
        if (rise > apex) {
            apex = rise;
            apexStep = step;
        }
    }
    // Step 25 still moves up by 0.5448 and step 26 already moves down by 0.3052, so the highest
    // point belongs to step 25.
    EXPECT_NEAR(apex, 207.166f, 1e-2);
    EXPECT_EQ(apexStep, 25);
    EXPECT_EQ(a.jumpFrames, 10) << "the lift window ends after ten steps";
    EXPECT_EQ(vel.y, 18.0f) << "the fall is capped";
}

TEST_F(MotionTest, JumpTable)
{
    struct Case {
        const char* name;
        float speed;
        int32_t type, hold, jf, inAir;
        // The cut comes off jumpSpeed: with a cut of 1 the girl takes off at 5 - 1 = 4, while a
        // stretch carrying the same value still takes off at 5.
        float jumpCut, vy;
        float wantVy;
        int32_t wantJf, wantHold;
    };
    // Each row is the state before a single aiJump call. A lift step adds jumpSpeed / (jumpFrames
    // * speed) to the rise, and the incoming speed is divided by the game speed too: frame 39 at a
    // quarter speed gives -1 / 0.25 - 5 / 9.75 = -4.5128. For frame 3 that product is 0.75, and
    // the row still expects the plain take-off speed. Gravity is not scaled: -1 + 0.85 = -0.15 at
    // either speed.
    const Case cases[] = {
        {"take-off", 1, AI_GIRL, 2, 1, 1, 0, 0, -5, 2, 2},
        {"a faster rise is kept", 1, AI_GIRL, 2, 1, 1, 0, -8, -8, 2, 2},
        {"the double jump takes the speed outright", 1, AI_GIRL, 2, 1, 0, 0, -8, -5, 2, 2},
        {"second step", 1, AI_GIRL, 2, 2, 1, 0, -5, -7.5f, 3, 1},
        {"last lift step", 1, AI_GIRL, 0, 9, 1, 0, -13.5893f, -13.5893f - 5.0f / 9.0f, 10, 0},
        {"window over: gravity rising", 1, AI_GIRL, 0, 10, 1, 0, -14, -13.15f, 10, 0},
        {"held before take-off: the take-off rule", 1, AI_GIRL, 1, 0, 1, 0, 0, -5, 1, 0},
        {"gravity falling", 1, AI_GIRL, 0, 0, 1, 0, 3, 3.75f, 0, 0},
        {"fall capped", 1, AI_GIRL, 0, 0, 1, 0, 17.5f, 18, 0, 0},
        {"slow motion: early steps keep the take-off", 0.25f, AI_GIRL, 8, 3, 1, 0, -5, -5, 4, 7},
        {"slow motion: the 40th step still lifts", 0.25f, AI_GIRL, 0, 39, 1, 0, -1, -1 / 0.25f - 5 / 9.75f, 40, 0},
        {"slow motion: window over", 0.25f, AI_GIRL, 0, 40, 1, 0, -1, -0.15f, 40, 0},
        {"the girl's cut lowers her jump", 1, AI_GIRL, 2, 1, 1, 1, 0, -4, 2, 2},
        {"no other kind has a cut", 1, AI_STRETCH, 2, 1, 1, 1, 0, -5, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLOBAL_SPEED = c.speed;
        AiAgent a = girl();
        a.type = c.type;
        a.jumpHold = c.hold;
        a.jumpFrames = c.jf;
        a.inAir = c.inAir;
        a.jumpCut = c.jumpCut;
        Vec2f vel = {0, c.vy};
        aiJump(&a, &vel);
        EXPECT_NEAR(vel.y, c.wantVy, 1e-4);
        EXPECT_EQ(a.jumpFrames, c.wantJf);
        EXPECT_EQ(a.jumpHold, c.wantHold);
    }
    // Gravity clears the girl's cut.
    AiAgent a = girl();
    // jumpHold and jumpFrames are both 0 here, which sends aiJump down the gravity path and not
    // into a take-off that would use the cut.
    a.jumpCut = 1;
    Vec2f vel = {0, 0};
    aiJump(&a, &vel);
    EXPECT_EQ(a.jumpCut, 0.0f);
    // The hold and the lift window: 2 and 10 steps at full speed, 8 and 40 at a quarter. The window runs while
    // jumpFrames is below trunc(10 / speed); a floor jump enters it at 1, so it lifts one step fewer.
    for (float speed : {1.0f, 0.25f}) {
        GLOBAL_SPEED = speed;
        AiAgent b = girl();
        b.inputJump = 1;
        aiFloorJump(&b);
        EXPECT_EQ(b.jumpHold, speed == 1.0f ? 2 : 8);
        int lifts = 0;
        Vec2f v = {0, 0};
        // A lift step raises jumpFrames and a gravity step leaves it alone, so an unchanged count
        // marks the end of the window. The two limits of 100 keep the loop finite if the window
        // never closes.
        while (b.jumpFrames < 100 && lifts < 100) {
            int32_t before = b.jumpFrames;
            aiJump(&b, &v);
            if (b.jumpFrames == before)
                break;
            lifts++;
        }
        EXPECT_EQ(lifts, speed == 1.0f ? 9 : 39) << "speed " << speed;
        EXPECT_EQ(b.jumpFrames, speed == 1.0f ? 10 : 40) << "speed " << speed;
    }
}

TEST_F(MotionTest, AnimationClock)
{
    // Hold the end of a two-frame action of 4 and 4 at full speed: 0 seven times, 1 at the eighth, then once
    // per elapsed duration of the last frame.
    AiAgent a = girl();
    a.type = AI_STRETCH;
    setFrames(AI_STRETCH, AN_IDLE, durations({4, 4}));
    aiSetAnAction(&a, AN_IDLE);
    // The timer gains 1 per step. It reaches 4 at step 4, which moves to frame 1, and again at
    // step 8, which reports the end for the first time. Frame 1 then stays and its duration runs
    // once more, so the next report comes at step 12.
    const int wantHold[12] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1};
    const int wantFrame[12] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int step = 0; step < 12; step++) {
        int r = aiAnimateAndHoldEnd(&a);
        ASSERT_EQ(r, wantHold[step]) << "step " << step + 1;
        ASSERT_EQ(a.frame, wantFrame[step]) << "step " << step + 1;
    }

    struct Case {
        const char* name;
        int32_t type, action;
        std::vector<int32_t> durations;
        float speed;
        int variant; // 0 loop, 1 to AN_LAND, 2 hold
        int steps;
        int32_t wantAction, wantFrame, wantTick;
        float wantTimer;
    };
    // The timer grows by the game speed and keeps what is left after a frame change: three steps
    // of 0.4 make 1.2, which spends a duration of 1 and leaves 0.2. Four steps over three frames
    // of duration 0 visit 1, 2, 0, 1. At half speed two steps add up to one frame for a walk, but
    // to two for the actions that run at full rate.
    const Case cases[] = {
        {"duration 0 advances every step", AI_STRETCH, AN_WALK, {0, 0, 0}, 1, 0, 4, AN_WALK, 1, 0, 0},
        {"a fraction carries over", AI_STRETCH, AN_WALK, {1, 1}, 0.4f, 0, 3, AN_WALK, 1, 0, 0.2f},
        {"one frame at most per step", AI_STRETCH, AN_WALK, {1, 1, 1}, 1, 0, 2, AN_WALK, 2, 0, 0},
        {"loop wraps", AI_STRETCH, AN_WALK, {1, 1}, 1, 0, 2, AN_WALK, 0, 0, 0},
        {"to goes on with the next action", AI_STRETCH, AN_WALK, {2, 2}, 1, 1, 4, AN_LAND, 0, 0, 0},
        {"to keeps the fraction", AI_STRETCH, AN_WALK, {1}, 0.4f, 1, 3, AN_LAND, 0, 0, 0.2f},
        {"air attacks play at full rate in bullet time",
         AI_GIRL,
         AN_AIR_ATTACK_2,
         {1, 1, 1},
         0.25f,
         0,
         1,
         AN_AIR_ATTACK_2,
         1,
         0,
         0},
        {"a launched stretch too", AI_STRETCH, AN_HURT_AIR, {1, 1, 1}, 0.5f, 0, 2, AN_HURT_AIR, 2, 0, 0},
        {"others slow down", AI_STRETCH, AN_WALK, {1, 1, 1}, 0.5f, 0, 2, AN_WALK, 1, 0, 0},
        {"an action without frames stays still", AI_STRETCH, AN_RUN, {}, 1, 0, 5, AN_RUN, 0, 0, 0},
        {"a hold on no frames returns nothing", AI_STRETCH, AN_RUN, {}, 1, 2, 5, AN_RUN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frames from the previous row must go first, or a row that expects an action without
        // frames could find some.
        clearFrames();
        setFrames(c.type, c.action, durations(c.durations));
        GLOBAL_SPEED = c.speed;
        AiAgent b = girl();
        b.type = c.type;
        aiSetAnAction(&b, c.action);
        int holds = 0;
        for (int i = 0; i < c.steps; i++) {
            if (c.variant == 0)
                aiAnimateLoop(&b);
            else if (c.variant == 1)
                aiAnimateTo(&b, AN_LAND);
            else
                holds += aiAnimateAndHoldEnd(&b);
        }
        EXPECT_EQ(b.action, c.wantAction);
        EXPECT_EQ(b.frame, c.wantFrame);
        EXPECT_EQ(b.frameTick, c.wantTick);
        EXPECT_NEAR(b.frameTimer, c.wantTimer, 1e-5);
        // The sum can grow in the hold variant alone; for the loop and to variants this check
        // holds by construction.
        EXPECT_EQ(holds, 0);
    }
    // A frame number the action does not have (a damaged save) moves on to frame 0.
    clearFrames();
    setFrames(AI_STRETCH, AN_WALK, durations({5, 5}));
    GLOBAL_SPEED = 1;
    AiAgent c = girl();
    c.type = AI_STRETCH;
    c.action = AN_WALK;
    // The action has frames 0 and 1, so there is no duration to wait for. A single call has to
    // leave frame 9 at once, although a real frame here would last five steps.
    c.frame = 9;
    aiAnimateLoop(&c);
    EXPECT_EQ(c.frame, 0);
}

TEST_F(MotionTest, HorizontalPrimitivesOnDryFloorsAndIce)
{
    enum Prim { STAND, WALK, RUN, SKID, AIR, SLIPPER };
    struct Case {
        const char* name;
        Prim prim;
        float vx;
        int32_t facingRight, onIce, moveX;
        float maxSpeed;
        float want;
    };
    // On ice the sign of an existing slide beats the facing: -0.1 facing right becomes -0.2, and
    // the facing decides at rest. A dry run may reach 4 * 12 = 48, but on ice it stops at 12. A
    // dry skid takes 20 to 9, half of it less the decel of 1, and stops at 0 where that would
    // change the sign. The slipper follows the facing when fast, 5 to 5.2 or 4.8, and jumps to 3
    // along its motion when slow.
    const Case cases[] = {
        {"stand dry", STAND, 5, 1, 0, 0, 12, 0},
        {"stand ice from rest faces right", STAND, 0, 1, 1, 0, 12, 0.2f},
        {"stand ice from rest faces left", STAND, 0, 0, 1, 0, 12, -0.2f},
        {"stand ice slower than the slide", STAND, -0.1f, 1, 1, 0, 12, -0.2f},
        {"stand ice keeps a slide", STAND, 5, 1, 1, 0, 12, 5},
        {"stand ice clamp right", STAND, 13, 1, 1, 0, 12, 12},
        {"stand ice clamp left", STAND, -13, 1, 1, 0, 12, -12},
        {"walk dry", WALK, 11.5f, 1, 0, 1, 12, 12},
        {"walk dry back", WALK, 3, 1, 0, -1, 12, 2},
        {"walk ice", WALK, 3, 1, 1, 1, 12, 3.2f},
        {"walk ice past 12", WALK, 11.9f, 1, 1, 1, 12, 12},
        {"walk ice past -12", WALK, -11.9f, 0, 1, -1, 12, -12},
        {"ice brakes a positive excess", WALK, 7, 1, 1, 0, 6, 6.8f},
        {"ice brakes a negative excess", WALK, -7, 0, 1, 0, 6, -6.8f},
        {"ice clamps at 12 without braking", WALK, 12, 1, 1, 1, 6, 12},
        {"run dry", RUN, 47.5f, 1, 0, 1, 12, 48},
        {"run ice still stops at 12", RUN, 11.9f, 1, 1, 1, 12, 12},
        {"skid dry halves a run", SKID, 20, 1, 0, 0, 12, 9},
        {"skid dry never crosses 0", SKID, 0.5f, 1, 0, 0, 12, 0},
        {"skid dry from the left", SKID, -0.5f, 1, 0, 0, 12, 0},
        {"skid ice from rest slides right", SKID, 0, 0, 1, 0, 12, 0.2f},
        {"skid ice slow left", SKID, -0.1f, 1, 1, 0, 12, -0.2f},
        {"air steer with input", AIR, 11.5f, 1, 0, 1, 12, 12},
        {"air drift facing right", AIR, 3, 1, 0, 0, 12, 2.5f},
        {"air drift against the facing stops", AIR, 3, 0, 0, 0, 12, 0},
        {"air drift facing left", AIR, -3, 0, 0, 0, 12, -2.5f},
        {"slipper fast facing right", SLIPPER, 5, 1, 1, 0, 12, 5.2f},
        {"slipper fast facing left", SLIPPER, 5, 0, 1, 0, 12, 4.8f},
        {"slipper slow", SLIPPER, 1, 0, 1, 0, 12, 3},
        {"slipper slow back", SLIPPER, -1, 1, 1, 0, 12, -3},
        {"slipper at rest facing left", SLIPPER, 0, 0, 1, 0, 12, -3},
        {"slipper at rest facing right", SLIPPER, 0, 1, 1, 0, 12, 3},
        {"slipper dry", SLIPPER, 1, 1, 0, 0, 12, 1},
    };
    for (const Case& c : cases) {
        AiAgent a = girl();
        a.facingRight = c.facingRight;
        a.onIce = c.onIce;
        a.moveX = c.moveX;
        a.maxSpeed = c.maxSpeed;
        Vec2f vel = {c.vx, 0};
        switch (c.prim) {
        case STAND: aiMvStandStill(&a, &vel); break;
        case WALK: aiMvWalk(&a, &vel); break;
        case RUN: aiMvRun(&a, &vel); break;
        case SKID: aiMvSkidToStop(&a, &vel); break;
        case AIR: aiAirSteer(&a, &vel); break;
        case SLIPPER: aiMvFallLandSlipper(&a, &vel); break;
        }
        EXPECT_NEAR(vel.x, c.want, 1e-5) << c.name;
    }
    // Who stands still on ice: a waiting stretch, bomber or stabby and every inactive agent but the girl.
    struct Stander {
        int32_t type, active, param;
        // The slide starts at 5, so 5 means it was kept and 0 that the agent was stopped. A bomber
        // with param 0 is active but not waiting, so it slides on.
        float want;
    };
    for (const Stander& s : {Stander{AI_STRETCH, 1, 1, 0}, Stander{AI_STABBY, 1, 1, 0}, Stander{AI_BOMBER, 1, 0, 5},
                             Stander{AI_SPIKEBLOB, 0, 0, 0}, Stander{AI_GIRL, 0, 0, 5}, Stander{AI_SQUIDY, 1, 1, 5}}) {
        AiAgent a = girl();
        a.type = s.type;
        a.active = s.active;
        a.param = s.param;
        a.onIce = 1;
        Vec2f vel = {5, 0};
        aiMvStandStill(&a, &vel);
        EXPECT_EQ(vel.x, s.want) << "type " << s.type << " active " << s.active << " param " << s.param;
    }
    // Hurt agents do not steer.
    AiAgent hurt = girl();
    hurt.hurtTimer = 3;
    // Without the hurt timer this input would speed her up, as the air steer row above shows.
    hurt.moveX = 1;
    Vec2f vel = {3, 0};
    aiAirSteer(&hurt, &vel);
    EXPECT_EQ(vel.x, 3.0f);
}

TEST_F(MotionTest, WalkFromRestReachesTwelveUnitsPerStep)
{
    AiAgent a = girl();
    a.moveX = 1;
    a.facingRight = 1;
    Vec2f vel = {0, 0};
    float x = 0;
    for (int n = 1; n <= 20; n++) {
        aiMvWalk(&a, &vel);
        x += vel.x;
        // The speeds and sums are small whole numbers, which a float holds exactly, so equality
        // can be tested without a tolerance.
        ASSERT_EQ(vel.x, (float)std::min(n, 12)) << "step " << n;
        // While she speeds up the distance is 1 + 2 + ... + n = n(n + 1) / 2. At step 12 that is
        // 78, and each later step adds 12.
        float want = n <= 12 ? n * (n + 1) / 2.0f : 78.0f + 12.0f * (n - 12);
        ASSERT_EQ(x, want) << "step " << n;
    }
}

TEST_F(MotionTest, FloorJumpDropsThroughAPlatformOnlyOntoNothing)
{
    // The girl stands with her feet at y 95 over a platform; her falling box is 16 x 32 from her position.
    setFrames(AI_GIRL, AN_FALL, {bodyFrame(frameBox(0, 15, -31, 0))});
    setFrames(AI_HLBLADEDOOR, AN_IDLE, {bodyFrame(frameBox(0, 63, 0, 7))});
    AiAgent platform = {};
    platform.type = AI_PLATFORM;
    struct Case {
        const char* name;
        std::vector<std::string> art;
        bool door, holdsDown, hasFall;
        int32_t wantAction;
        // standingOn is cleared when she holds down but the drop is refused. It stays set for a
        // successful drop and for a plain jump.
        bool keepsPlatform;
    };
    const std::vector<std::string> open = {"......", "......", "......", "......", "......"};
    const std::vector<std::string> floor = {"......", "......", "......", "..#...", "......"};
    const Case cases[] = {
        {"nothing below", open, false, true, true, AN_FALL, true},
        {"a tile one unit below", floor, false, true, true, AN_JUMP, false},
        {"a blade door below", open, true, true, true, AN_JUMP, false},
        {"not holding down", open, false, false, true, AN_JUMP, true},
        {"no falling frame", open, false, true, false, AN_JUMP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadTileArt(c.art));
        // The previous row's door ended its life with that pass of the loop, so its pointer must
        // leave the cells before anything searches them.
        cellClear();
        if (!c.hasFall)
            setFrames(AI_GIRL, AN_FALL, {});
        AiAgent door = {};
        door.type = AI_HLBLADEDOOR;
        door.action = AN_IDLE;
        door.x = 60;
        door.y = 90; // its box reaches into the falling box
        if (c.door)
            cellInsert(&door);
        AiAgent a = girl();
        a.x = 70;
        a.y = 95;
        a.inputJump = 1;
        a.moveY = c.holdsDown ? -1 : 0;
        a.standingOn = &platform;
        a.dashMeter = 80;
        aiFloorJump(&a);
        EXPECT_EQ(a.action, c.wantAction);
        EXPECT_EQ(a.frame, 0);
        EXPECT_EQ(a.standingOn == &platform, c.keepsPlatform);
        // These values are the same for a jump and for a drop: the drop also starts the jump count
        // and costs 20 of the dash meter, 80 to 60.
        EXPECT_EQ(a.jumpFrames, 1);
        EXPECT_EQ(a.inAir, 1);
        EXPECT_EQ(a.dashMeter, 60);
        EXPECT_EQ(a.jumpStarted, 1);
        // Puts back the falling frame that a row may have removed, so the rows do not depend on
        // their order.
        setFrames(AI_GIRL, AN_FALL, {bodyFrame(frameBox(0, 15, -31, 0))});
    }
    // No jump while one runs; under a low ceiling the jump is not marked as started.
    AiAgent a = girl();
    // A new jump would set the count to 1, so an unchanged 3 shows that the call was ignored.
    a.jumpFrames = 3;
    a.inputJump = 1;
    aiFloorJump(&a);
    EXPECT_EQ(a.jumpFrames, 3);
    AiAgent b = girl();
    b.inputJump = 1;
    b.lowCeiling = 1;
    aiFloorJump(&b);
    EXPECT_EQ(b.jumpStarted, 0);
    EXPECT_EQ(b.jumpFrames, 1);
}

TEST_F(MotionTest, LandingFallingCrouchingAndTheDash)
{
    // An air attack lands as its ground swing with frame and timing kept; a held attack of 1..4 is let go.
    AiAgent a = girl();
    a.onFloor = 1;
    a.action = AN_AIR_ATTACK_2;
    a.frame = 2;
    a.frameTimer = 1.5f;
    a.attackHeld = 3;
    // The agent's vy and the vel argument are separate values, and landing has to clear both.
    a.vy = 4;
    a.jumpHold = 2;
    Vec2f vel = {1, 4};
    aiLand(&a, &vel);
    EXPECT_EQ(a.action, AN_PUNCH_2);
    EXPECT_EQ(a.frame, 2);
    EXPECT_EQ(a.frameTimer, 1.5f);
    EXPECT_EQ(a.attackHeld, 0);
    EXPECT_EQ(a.vy, 0.0f);
    EXPECT_EQ(vel.y, 0.0f);
    EXPECT_EQ(a.jumpHold, 0);
    // The same agent lands again from a plain fall. Now the frame restarts, and a held attack of 5
    // lies outside 1..4 and survives.
    a.action = AN_FALL;
    a.attackHeld = 5;
    aiLand(&a, &vel);
    EXPECT_EQ(a.action, AN_LAND);
    EXPECT_EQ(a.frame, 0);
    EXPECT_EQ(a.attackHeld, 5);
    AiAgent s = girl();
    // A stabby's air attack has no ground swing to go on with, so it ends in the ordinary landing.
    s.type = AI_STABBY;
    s.action = AN_AIR_ATTACK_1;
    s.onFloor = 1;
    aiLand(&s, &vel);
    EXPECT_EQ(s.action, AN_LAND);
    AiAgent air = girl();
    air.action = AN_FALL;
    vel = {0, 5};
    aiLand(&air, &vel);
    EXPECT_EQ(vel.y, 5.0f) << "no landing off the floor";

    // Leaving the floor: humanoids fall, every kind restarts its animation.
    for (int32_t type : {AI_GIRL, AI_BOMBER, AI_SQUIDY}) {
        AiAgent f = girl();
        f.type = type;
        f.action = AN_RUN;
        f.frame = 3;
        f.frameTimer = 2.5f;
        aiNoFloorFall(&f);
        EXPECT_EQ(f.inAir, 1);
        EXPECT_EQ(f.action, type == AI_SQUIDY ? AN_RUN : AN_FALL) << "type " << type;
        EXPECT_EQ(f.frame, 0);
        EXPECT_EQ(f.frameTimer, 0.0f);
    }
    AiAgent grounded = girl();
    grounded.onFloor = 1;
    grounded.action = AN_RUN;
    grounded.frame = 3;
    aiNoFloorFall(&grounded);
    EXPECT_EQ(grounded.action, AN_RUN);
    EXPECT_EQ(grounded.frame, 3);

    AiAgent c = girl();
    c.moveY = -1;
    aiCrouchCheck(&c);
    EXPECT_EQ(c.action, AN_CROUCH_DOWN);
    // The wall slide check replaces the crouch action that was set just before.
    c.canWallSlide = 1;
    aiWallslideCheck(&c);
    EXPECT_EQ(c.action, AN_WALL_GRAB);

    // The dash: a full meter runs at four times the speed and holds frame 1; a short one steps forward once.
    ASSERT_TRUE(loadTileArt({"......", "......", "......", "......"}));
    struct Dash {
        const char* name;
        int32_t meter, frame, tick, onIce, onFloor, facingRight;
        float vx, vy, wantVx, wantVy;
        int32_t wantDash;
    };
    // A meter of 60 is enough to dash and 50 is not. The dash runs at 4 * 12 = 48; the short step
    // is 12 / 2 = 6 along the facing, on tick 0, and the next tick stops her. During a dash a
    // rising vy becomes 0 and a falling one is kept.
    const Dash dashes[] = {
        {"full meter", 60, 1, 2, 0, 1, 1, 0, 0, 48, 0, 1},
        {"short meter first tick", 50, 1, 0, 0, 1, 0, 3, 0, -6, 0, 0},
        {"short meter later", 50, 1, 1, 0, 1, 1, 3, 0, 0, 0, 0},
        {"ice keeps the speed", 60, 1, 0, 1, 1, 1, 3, 0, 3, 0, 0},
        {"no rising in a dash", 60, 2, 0, 0, 0, 1, 0, -3, 48, 0, 1},
        {"falling in a dash", 60, 2, 0, 0, 0, 1, 0, 3, 48, 3, 1},
    };
    for (const Dash& d : dashes) {
        // Cleared for every row, or a dash in one row would still show as a 1 in the next.
        GIRL_DRAW_DASH = 0;
        AiAgent g = girl();
        g.x = 50;
        g.y = 50;
        g.moveX = 1;
        g.dashMeter = d.meter;
        g.frame = d.frame;
        g.frameTick = d.tick;
        g.frameTimer = (float)d.tick;
        g.onIce = d.onIce;
        g.onFloor = d.onFloor;
        g.facingRight = d.facingRight;
        Vec2f v = {d.vx, d.vy};
        aiDashAndSlip(&g, &v);
        EXPECT_EQ(v.x, d.wantVx) << d.name;
        EXPECT_EQ(v.y, d.wantVy) << d.name;
        EXPECT_EQ(GIRL_DRAW_DASH, d.wantDash) << d.name;
        if (d.meter >= 60 && d.frame == 1 && !d.onIce) {
            EXPECT_EQ(g.frameTick, 0) << d.name << ": frame 1 is held";
        }
    }
}

TEST_F(MotionTest, WaitingEnemyAttacksWhenTheGirlComesNear)
{
    AiAgent g = girl();
    g.x = 1000;
    g.y = 1000;
    // The global points at a local variable, so it has to be cleared again before the test
    // returns.
    girlAI = &g;
    struct Case {
        float x, y;
        int32_t hurtTimer;
        bool attacks;
    };
    // Within (tiles x 32)² of her: 3 tiles reach just under 96 units.
    for (const Case& c : {Case{1095, 1000, 0, true}, Case{1096, 1000, 0, false}, Case{1060, 1070, 0, true},
                          Case{1050, 1000, 4, false}}) {
        AiAgent e = girl();
        e.type = AI_STRETCH;
        e.x = c.x;
        e.y = c.y;
        e.hurtTimer = c.hurtTimer;
        e.inputX = e.inputY = e.inputJump = 1;
        // Attacking sets param to 0, which ends the waiting; an enemy that does not attack must
        // keep the 7.
        e.param = 7;
        aiStandStillInput(&e, 3);
        EXPECT_EQ(e.inputX + e.inputY + e.inputJump, 0);
        EXPECT_EQ(e.inputAttack, c.attacks ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(e.param, c.attacks ? 0 : 7) << c.x << "," << c.y;
    }
    girlAI = nullptr;
}
