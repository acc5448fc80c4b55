// The level's machinery: doors breaking under blows, the three blade doors' timing, platforms on their paths with
// their riders (and the girl's landing on one), and saws on their tracks.
#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/camera.h"
#include "render/posteffects.h"
#include "support/fightfixture.h"
#include "support/randcount.h"
#include "support/requests.h"
#include "support/worlddriver.h"
#include "support/worldstate.h"
#include "world/door.h"
#include "world/girl.h"
#include "world/hlbladedoor.h"
#include "world/hrbladedoor.h"
#include "world/levelend.h"
#include "world/motion.h"
#include "world/placement.h"
#include "world/platform.h"
#include "world/registry.h"
#include "world/saw.h"
#include "world/vbladedoor.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr float GX = 400.0f;
constexpr float Y = FIGHT_FLOOR_Y;

// A platform 96 wide whose standing surface is its position's row.
const FrameBox PLATFORM_BODY = mirroredBox(-48, 47, -3, 12);
const FrameBox PLATFORM_SURFACE = mirroredBox(-48, 47, -4, 0);

struct MachineryTest : FightFixture {
    void SetUp() override
    {
        FightFixture::SetUp();
        FrameRecord p = fightFrame(PLATFORM_BODY, absentBox(), 4);
        p.hurt = PLATFORM_SURFACE;
        setFrames(AI_PLATFORM, AN_IDLE, {p});
        setFrames(AI_DOOR, AN_DIE, swingFrames(8, 3, -1, -1, absentBox()));
        setFrames(AI_DOOR, AN_HURT, swingFrames(4, 1, -1, -1, absentBox()));
        setFrames(AI_SAW, AN_HURT, swingFrames(16, 2, -1, -1, absentBox()));
        setFrames(AI_SAW, AN_HURT_AIR, swingFrames(16, 2, -1, -1, absentBox()));
        setFrames(AI_SAW, AN_IDLE, swingFrames(4, 2, -1, -1, absentBox()));
    }
    void TearDown() override
    {
        GLOBAL_SPEED = 1.0f;
        FightFixture::TearDown();
    }
};

} // namespace

TEST_F(MachineryTest, DoorBreaksOnTheFourthBlowAndLeavesAtFrameSeven)
{
    build(GX, Y, {objectAt(AI_DOOR, 700, 543)});
    AiAgent* d = agent(1);
    const int32_t healthAfter[] = {67, 34, 1, -32};
    const int32_t actionAfter[] = {AN_HURT, AN_HURT, AN_HURT, AN_DIE};
    for (int blow = 0; blow < 4; blow++) {
        d->hitFrom = blow % 2 ? -1 : 1;
        d->hitX = 4.0f;
        d->hitY = -60.0f;
        RandCounter draws;
        RequestRecorder rec;
        doorExecute(d);
        EXPECT_EQ(d->health, healthAfter[blow]) << "blow " << blow + 1;
        EXPECT_EQ(d->action, actionAfter[blow]) << "blow " << blow + 1;
        EXPECT_EQ(draws.draws(), 3u) << "blow " << blow + 1;
        EXPECT_EQ(d->facingRight, blow % 2 ? 1 : 0) << "it turns toward the blow";
        EXPECT_EQ(d->hurtTimer, 15);
        std::string blood =
            "particle " + std::to_string(PARTICLE_BLOOD_STREAM) + ", particle " + std::to_string(PARTICLE_BLOOD_BURST);
        EXPECT_EQ(rec.summary(), blow == 3 ? blood + ", sound " + std::to_string(SND_DOOR_DEATH) : blood)
            << "blow " << blow + 1;
        std::vector<Request> spray = rec.of(REQUEST_PARTICLE);
        ASSERT_EQ(spray.size(), 2u);
        EXPECT_EQ(spray[0].x, 4.0f);
        EXPECT_EQ(spray[0].y, -84.0f);
        EXPECT_EQ(spray[0].vx < 0.0f, blow % 2 == 1) << "blood flies away from the blow";
        EXPECT_LT(spray[0].vy, 0.0f);
        EXPECT_EQ(d->hitFrom, 0);
        if (blow < 3)
            aiSetAnAction(d, AN_IDLE);
    }
    // Eight frames of three steps: frame 7 comes on the 21st step, and the door leaves its lists.
    int removedAt = 0;
    for (int s = 1; s <= 30 && !removedAt; s++) {
        doorExecute(d);
        if (!d->inKindList)
            removedAt = s;
    }
    EXPECT_EQ(removedAt, 21);
    EXPECT_EQ(d->health, 0);
    EXPECT_EQ(aiTypeHead[AI_DOOR], nullptr);

    // A breaking picture of three frames still ends the door, when its last frame runs out.
    setFrames(AI_DOOR, AN_DIE, swingFrames(3, 3, -1, -1, absentBox()));
    build(GX, Y, {objectAt(AI_DOOR, 700, 543)});
    d = agent(1);
    d->health = 1;
    d->hitFrom = 1;
    doorExecute(d);
    removedAt = 0;
    for (int s = 1; s <= 30 && !removedAt; s++) {
        doorExecute(d);
        if (!d->inKindList)
            removedAt = s;
    }
    EXPECT_EQ(removedAt, 9);
}

TEST_F(MachineryTest, DoorKickOnlyShakes)
{
    build(GX, Y, {objectAt(AI_DOOR, 700, 543)});
    AiAgent* d = agent(1);
    for (int32_t push : {2, -3}) {
        RandCounter draws;
        d->kickPush = push;
        doorExecute(d);
        EXPECT_EQ(d->action, AN_HURT);
        EXPECT_EQ(d->facingRight, push < 1 ? 1 : 0);
        EXPECT_EQ(d->health, 100);
        EXPECT_EQ(d->kickPush, 0);
        EXPECT_EQ(draws.draws(), 0u);
    }
    for (int i = 0; i < 4; i++)
        doorExecute(d);
    EXPECT_EQ(d->action, AN_IDLE) << "the shake plays out";
}

TEST_F(MachineryTest, BladeDoorTimingTable)
{
    struct Case {
        const char* name;
        int type;
        float speed;
        int32_t signal;
        int restStep;   // the first step after which the door stands at rest
        float farthest; // the farthest it travelled, from home, before resting
        float rest;     // where it rests, from home
        int sound;
    };
    // The vertical door rises 0.15 per step per step: 53 moves leave it 6.7 past the open position, snapped on
    // the 54th step; it falls 0.5 per step per step: 29 moves, 3 past home. The horizontal doors never pass
    // their open position (20 moves land on it) and pass home by 7 (20 moves, snapped on the 21st).
    const Case cases[] = {
        {"vertical opens", AI_VBLADEDOOR, 1.0f, 1, 54, -206.7f, -200.0f, SND_VDOOROPEN},
        {"vertical shuts", AI_VBLADEDOOR, 1.0f, 0, 30, 3.0f, 0.0f, SND_VDOORCLOSE},
        {"vertical opens in slow motion", AI_VBLADEDOOR, 0.5f, 1, 75, -202.575f, -200.0f, SND_VDOOROPEN},
        {"vertical shuts in slow motion", AI_VBLADEDOOR, 0.5f, 0, 42, 5.0f, 0.0f, SND_VDOORCLOSE},
        {"left-opening opens", AI_HLBLADEDOOR, 1.0f, 1, 20, -88.0f, -88.0f, SND_HDOOROPEN},
        {"left-opening shuts", AI_HLBLADEDOOR, 1.0f, 0, 21, 7.0f, 0.0f, SND_HDOORCLOSE},
        {"right-opening opens", AI_HRBLADEDOOR, 1.0f, 1, 20, 88.0f, 88.0f, SND_HDOOROPEN},
        {"right-opening shuts", AI_HRBLADEDOOR, 1.0f, 0, 21, -7.0f, 0.0f, SND_HDOORCLOSE},
    };
    for (const Case& c : cases) {
        build(GX, Y, {objectAt(c.type, 1000, 543, c.signal ? 0 : 1)});
        AiAgent* d = agent(1);
        const bool vertical = c.type == AI_VBLADEDOOR;
        float& axis = vertical ? d->y : d->x;
        const float home = vertical ? 543.0f : 1000.0f;
        if (!c.signal) { // shutting starts from the open position, its opening already sounded
            axis = home + (c.type == AI_VBLADEDOOR ? -200.0f : c.type == AI_HLBLADEDOOR ? -88.0f : 88.0f);
            d->prevMoveY = 1;
        }
        d->inputY = c.signal;
        GLOBAL_SPEED = c.speed;
        void (*execute)(AiAgent*) = c.type == AI_VBLADEDOOR ? vbladedoorExecute
            : c.type == AI_HLBLADEDOOR                      ? hlbladedoorExecute
                                                            : hrbladedoorExecute;
        const bool positive = c.farthest > 0.0f;
        RequestRecorder rec;
        int restStep = 0;
        float farthest = axis - home;
        std::vector<int> soundSteps;
        for (int s = 1; s <= 200 && !restStep; s++) {
            size_t heard = rec.count(REQUEST_SOUND, c.sound);
            execute(d);
            if (rec.count(REQUEST_SOUND, c.sound) > heard)
                soundSteps.push_back(s);
            float from = axis - home;
            farthest = positive ? std::fmax(farthest, from) : std::fmin(farthest, from);
            if (from == c.rest && d->vx == 0.0f && d->vy == 0.0f)
                restStep = s;
        }
        EXPECT_EQ(restStep, c.restStep) << c.name;
        EXPECT_NEAR(farthest, c.farthest, 0.01f) << c.name;
        EXPECT_EQ(soundSteps, std::vector<int>{1}) << c.name << ": one sound at the change of state";
        execute(d);
        EXPECT_EQ(axis - home, c.rest) << c.name << ": it stays at rest";
    }
}

namespace {

// Where the platform's pathIndex pointed after each arrival, and the positions it arrived at.
struct Arrivals {
    std::vector<int32_t> index;
    std::vector<std::pair<float, float>> at;
};

Arrivals runPlatform(AiAgent* p, int steps)
{
    Arrivals r;
    for (int s = 0; s < steps; s++) {
        int32_t before = p->pathIndex;
        int32_t stoppedBefore = p->inputY;
        platformExecute(p);
        if (p->pathIndex != before || p->inputY != stoppedBefore) {
            r.index.push_back(p->inputY ? -1 : p->pathIndex); // -1: it stopped there
            r.at.push_back({p->x, p->y});
        }
    }
    return r;
}

} // namespace

TEST_F(MachineryTest, PlatformRunsItsLoopAndStopsWhereItsFlagsSay)
{
    // Three waypoints at 3 units a step: on to 1, 2, back to 0 and on, arriving exactly on each.
    build(GX, Y, {objectAt(AI_PLATFORM, 1000, 300, 100, 0, {1000, 1090, 1090}, {300, 300, 210})});
    AiAgent* p = agent(1);
    Arrivals a = runPlatform(p, 200);
    ASSERT_GE(a.index.size(), 5u);
    EXPECT_EQ(std::vector<int32_t>(a.index.begin(), a.index.begin() + 5), (std::vector<int32_t>{1, 2, 0, 1, 2}));
    EXPECT_EQ(a.at[1], (std::pair<float, float>{1090.0f, 300.0f}));
    EXPECT_EQ(a.at[2], (std::pair<float, float>{1090.0f, 210.0f}));
    EXPECT_EQ(a.at[3], (std::pair<float, float>{1000.0f, 300.0f}));
    EXPECT_EQ(p->aiState, 2);

    // 0x8000: it stops at waypoint 0 (at once, standing on it), and only a rider starts it again.
    build(GX, Y, {objectAt(AI_PLATFORM, 1000, 300, 0x8000 + 100, 0, {1000, 1090}, {300, 300})});
    p = agent(1);
    platformExecute(p);
    EXPECT_EQ(p->inputY, 1);
    runPlatform(p, 50);
    EXPECT_EQ(p->x, 1000.0f) << "it waits for a rider";
    place(girlAI, 1000.0f, 296.0f);
    girlAI->standingOn = p;
    platformExecute(p);
    EXPECT_EQ(p->inputY, 0) << "stood on, it starts";
    EXPECT_EQ(p->x, 1000.0f) << "and moves from the next step";
    a = runPlatform(p, 62);
    EXPECT_EQ(a.index, (std::vector<int32_t>{0, -1})) << "there, and back to a stop";
    EXPECT_EQ(p->x, 1000.0f);
    EXPECT_EQ(girlAI->x, 1000.0f) << "the rider went there and back with it";
    place(girlAI, 600.0f, 296.0f);
    girlAI->standingOn = nullptr;
    runPlatform(p, 30);
    EXPECT_EQ(p->x, 1000.0f) << "left alone it stays";

    // 0x4000: it moves while ridden, heads back when left, and stops at waypoint 0.
    build(GX, Y, {objectAt(AI_PLATFORM, 1000, 300, 0x4000 + 100, 0, {1000, 1090}, {300, 300})});
    p = agent(1);
    platformExecute(p);
    EXPECT_EQ(p->inputY, 1) << "unridden at waypoint 0";
    place(girlAI, 1000.0f, 296.0f);
    girlAI->standingOn = p;
    for (int s = 0; s < 11; s++)
        platformExecute(p);
    EXPECT_EQ(p->x, 1027.0f) << "nine steps of 3 units after starting and arriving at waypoint 0";
    EXPECT_EQ(girlAI->x, 1027.0f);
    place(girlAI, 600.0f, 296.0f); // off it and away, so it does not pick her up again on its way back
    girlAI->standingOn = nullptr;
    a = runPlatform(p, 40);
    EXPECT_EQ(a.index, (std::vector<int32_t>{-1}));
    EXPECT_EQ(p->x, 1000.0f);
}

TEST_F(MachineryTest, PlatformPicksUpARiderAtItsSurfaceAndCarriesIt)
{
    // Rising 6 units a step: the girl's feet are 10 units below where they would stand, so a probe 4 units up
    // the way meets them; she lands and rides the rest of the step.
    build(GX, Y, {objectAt(AI_PLATFORM, 1000, 300, 200, 0, {1000, 1000}, {300, 100})});
    AiAgent* p = agent(1);
    platformExecute(p); // arrives at waypoint 0, heads for 1
    place(girlAI, 1000.0f, 292.0f);
    girlAI->standingOn = nullptr;
    girlAI->onFloor = 0;
    platformExecute(p);
    EXPECT_EQ(girlAI->standingOn, p);
    EXPECT_EQ(girlAI->onFloor, 1);
    EXPECT_EQ(p->y, 294.0f);
    EXPECT_EQ(girlAI->y, 290.0f) << "feet 4 above the surface, carried by the step";

    // Feet beyond the last probe are not picked up, nor is a dead rider.
    for (float above : {12.0f, 4.0f}) {
        build(GX, Y, {objectAt(AI_PLATFORM, 1000, 300, 200, 0, {1000, 1000}, {300, 100})});
        p = agent(1);
        platformExecute(p);
        place(girlAI, 1000.0f, 296.0f - above);
        girlAI->standingOn = nullptr;
        if (above == 4.0f)
            girlAI->health = 0; // a probe reaches her feet, but the dead ride nothing
        platformExecute(p);
        EXPECT_EQ(girlAI->standingOn, nullptr) << above;
        EXPECT_EQ(girlAI->y, 296.0f - above) << above;
    }

    // Carried sideways by exactly the platform's motion.
    build(GX, Y, {objectAt(AI_PLATFORM, 1000, 300, 250, 0, {1000, 1200}, {300, 250})});
    p = agent(1);
    platformExecute(p);
    place(girlAI, 1000.0f, 296.0f);
    girlAI->standingOn = p;
    for (int s = 0; s < 5; s++) {
        float px = p->x, py = p->y, gx = girlAI->x, gy = girlAI->y;
        platformExecute(p);
        EXPECT_NEAR(girlAI->x - gx, p->x - px, 1e-3f);
        EXPECT_NEAR(girlAI->y - gy, p->y - py, 1e-3f);
        EXPECT_NEAR(p->vx, p->x - px, 1e-3f);
    }
}

TEST_F(MachineryTest, DegeneratePlatformsStandStill)
{
    struct Case {
        const char* name;
        int32_t param;
        std::vector<int32_t> xs, ys;
    };
    const Case cases[] = {
        {"speed 0 on its waypoint", 0, {1000, 1000}, {300, 300}},
        {"speed 0 between two waypoints", 0, {1000, 1200}, {300, 300}},
        {"no path", 100, {}, {}},
    };
    for (const Case& c : cases) {
        build(GX, Y, {objectAt(AI_PLATFORM, 1000, 300, c.param, 0, c.xs, c.ys)});
        AiAgent* p = agent(1);
        for (int s = 0; s < 100; s++)
            platformExecute(p);
        EXPECT_EQ(p->x, 1000.0f) << c.name;
        EXPECT_EQ(p->y, 300.0f) << c.name;
        EXPECT_TRUE(std::isfinite(p->vx) && std::isfinite(p->vy)) << c.name;
    }
}

TEST_F(MachineryTest, GirlLandsOnAPlatformAndRidesItUpAndDown)
{
    // A platform running 3 units a step between y 400 and 250; she drops onto it from above and then rides
    // whole world steps with her feet 4 units above its surface, up and down.
    for (int32_t flags : {0, 0x4000}) {
        build(GX, Y, {objectAt(AI_PLATFORM, 1000, 400, flags + 100, 0, {1000, 1000}, {400, 250})});
        AiAgent* p = agent(1);
        place(girlAI, 1000.0f, 300.0f);
        girlAI->onFloor = 0;
        int landedAt = 0;
        for (int s = 1; s <= 60 && !landedAt; s++) {
            step(fightinput::NONE);
            if (girlAI->standingOn == p)
                landedAt = s;
        }
        ASSERT_GT(landedAt, 0) << "flags " << flags;
        float lowest = p->y, highest = p->y;
        for (int s = 0; s < 150; s++) {
            step(fightinput::NONE);
            ASSERT_EQ(girlAI->standingOn, p) << "flags " << flags << ", step " << s;
            // Standing is judged on whole units, so a landing may leave a fraction below the line.
            EXPECT_EQ(worldTrunc(girlAI->y), worldTrunc(p->y) - 4) << "flags " << flags << ", step " << s;
            EXPECT_EQ(girlAI->x, p->x);
            lowest = std::fmax(lowest, p->y);
            highest = std::fmin(highest, p->y);
        }
        EXPECT_EQ(highest, 250.0f) << "it reached the top with her";
        EXPECT_EQ(lowest, 400.0f) << "and came back down";
    }
}

TEST_F(MachineryTest, SawRunsItsTrack)
{
    // 30 units a step round a square of 10: three waypoints in one step.
    build(GX, Y, {objectAt(AI_SAW, 1000, 300, 1000, 0, {1000, 1010, 1010, 1000}, {300, 300, 310, 310})});
    AiAgent* s = agent(1);
    memset(sawDist, 0, sizeof sawDist);
    for (SndRequester& r : sawPosAi)
        r = SndRequester{};
    sawExecute(s);
    EXPECT_EQ(s->x, 1000.0f);
    EXPECT_EQ(s->y, 310.0f);
    EXPECT_EQ(s->pathIndex, 3);
    EXPECT_EQ(sawPosAi[0].present, 1) << "a moving saw is offered to the saw loops";

    // 0x8000: it stops on coming back to waypoint 0.
    build(GX, Y,
          {objectAt(AI_SAW, 1000, 300, 0x8000 + 100, 0, {1000, 1030}, {300, 300}), objectAt(AI_SAW, 1200, 300, 100)});
    s = agent(1);
    EXPECT_EQ(s->inputY, 1) << "it starts stopped";
    s->inputY = 0;
    int stoppedAt = 0;
    for (int step = 1; step <= 60 && !stoppedAt; step++) {
        sawExecute(s);
        if (s->inputY == 1)
            stoppedAt = step;
    }
    // 30 units there and 30 back at 3 a step, arriving on each waypoint by the last move of a stretch; the
    // step after an arrival counts as passing the waypoint (20 and 21).
    EXPECT_EQ(stoppedAt, 21);
    EXPECT_EQ(s->x, 1000.0f);

    // Degenerate tracks stand still and end: waypoints all on the saw, one waypoint, a second x below 1.
    struct Case {
        const char* name;
        std::vector<int32_t> xs, ys;
    };
    const Case cases[] = {
        {"coinciding waypoints", {1000, 1000, 1000}, {300, 300, 300}},
        {"one waypoint", {1100}, {300}},
        {"second x below 1", {1100, 0}, {300, 300}},
    };
    for (const Case& c : cases) {
        build(GX, Y, {objectAt(AI_SAW, 1000, 300, 1000, 0, c.xs, c.ys)});
        s = agent(1);
        for (SndRequester& r : sawPosAi)
            r = SndRequester{};
        sawExecute(s);
        EXPECT_EQ(s->x, 1000.0f) << c.name;
        EXPECT_EQ(s->y, 300.0f) << c.name;
        EXPECT_EQ(sawPosAi[0].present, 0) << c.name << ": a saw standing still is not offered";
    }
}

TEST_F(MachineryTest, SawShedsTheBloodOfWhatItCut)
{
    struct Case {
        const char* name;
        int32_t action, kickPush;
        int stream, saw;
    };
    const Case cases[] = {
        {"it cut an enemy", AN_HURT, 0, PARTICLE_BLOOD_STREAM, PARTICLE_BLOOD_SAW},
        {"it cut the girl", AN_HURT_AIR, 1, PARTICLE_WBLOOD_STREAM, PARTICLE_WBLOOD_SAW},
    };
    for (const Case& c : cases) {
        build(GX, Y, {objectAt(AI_SAW, 1000, 300, 100)});
        AiAgent* s = agent(1);
        s->action = c.action;
        s->frame = 11;
        s->frameTick = 1;
        s->frameTimer = 1.0f;
        s->kickPush = c.kickPush;
        s->hitX = 30.0f;
        s->hitY = -36.0f;
        s->hitVx = 6.0f;
        s->hitVy = 8.0f;
        RequestRecorder rec;
        sawExecute(s); // to frame 12, tick 0
        ASSERT_EQ(rec.summary(), "particle " + std::to_string(c.stream) + ", particle " + std::to_string(c.saw))
            << c.name;
        Request stream = rec.of(REQUEST_PARTICLE, c.stream)[0];
        EXPECT_EQ(stream.x, 30.0f);
        EXPECT_EQ(stream.y, -36.0f);
        EXPECT_EQ(stream.vx, 6.0f);
        EXPECT_EQ(stream.vy, 8.0f);
        rec.clear();
        sawExecute(s);
        EXPECT_EQ(rec.summary(), "particle " + std::to_string(c.saw)) << c.name << ": the bloody spin drips";
    }
}

TEST_F(MachineryTest, PlayThroughEveryKindOfObjectReplaysToItsWorldAtEveryStep)
{
    using namespace fightinput;
    // The girl (0) runs right past a lever (1) wired to a vertical blade door (2), a button (3) through a
    // splitter (4) to a stopped saw (5), a stopped platform (6) and a timer (7) that works a horizontal blade
    // door (8); a trigger (9) for her opens a right-opening door (10); a breakable door (11), a running saw
    // (12), a platform (13), a page (14), a bubble (15), a stretch (16), a bomber (17), a spear (18) and the
    // level end (19).
    const std::vector<ObjectRecord> objects = {
        objectAt(AI_FSWITCH, 520, 543, 0, 1, {2}),
        objectAt(AI_VBLADEDOOR, 700, 543),
        objectAt(AI_WSWITCH, 560, 543, 0, 0, {4}),
        objectAt(AI_SPLITTER, 600, 300, 0, 0, {5, 6, 7}),
        objectAt(AI_SAW, 800, 400, 0x8000 + 200, 0, {800, 900}, {400, 400}),
        objectAt(AI_PLATFORM, 900, 300, 0x8000 + 100, 0, {900, 1000}, {300, 300}),
        objectAt(AI_TIMER, 640, 300, 20, 0, {8, 0}),
        objectAt(AI_HLBLADEDOOR, 760, 543),
        objectAt(AI_TRIGGER, 820, 500, 2 | (1 << 8), 0, {10}),
        objectAt(AI_HRBLADEDOOR, 980, 543),
        objectAt(AI_DOOR, 1080, 543),
        objectAt(AI_SAW, 1150, 300, 300, 0, {1150, 1150, 1050}, {300, 200, 200}),
        objectAt(AI_PLATFORM, 1100, 440, 150, 0, {1100, 1200}, {440, 380}),
        objectAt(AI_PAGE, 620, 520),
        objectAt(AI_BBUBBLE, 660, 520),
        objectAt(AI_STRETCH, 1000, 543),
        objectAt(AI_BOMBER, 1150, 543),
        objectAt(AI_SPEAR, 1180, 543),
        objectAt(AI_LEVELEND, 1220, 543, 1),
    };
    const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b;
        auto add = [&b](uint8_t byte, int n) { b.insert(b.end(), static_cast<size_t>(n), byte); };
        add(NONE, 10);
        for (int i = 0; i < 12; i++) {
            add(RIGHT, 12);
            add(ATTACK, 1);
            add(NONE, 8);
            add(UP + ATTACK, 1);
            add(NONE, 10);
            add(RIGHT + JUMP, 6);
            add(NONE, 6);
        }
        return b;
    }();
    auto start = [&] {
        girlLevelStart();
        scoreLevelStart();
        ScoreClear();
        clearParticle();
        postEffectsLevelStart();
        levelendLevelStart();
        cameraLevelStart();
        build(GX, Y, objects);
        setRandIndex(0);
    };
    start();
    float hdoorMost = 0.0f, sawMost = 0.0f;
    std::vector<uint64_t> played = driveWorld(bytes, applyRecordedByte, [&](int) {
        hdoorMost = std::fmax(hdoorMost, std::fabs(agent(8)->x - 760.0f));
        sawMost = std::fmax(sawMost, std::fabs(agent(12)->y - 300.0f));
    });
    EXPECT_EQ(hdoorMost, 88.0f) << "the timer opened its door";
    EXPECT_GT(sawMost, 50.0f) << "the running saw ran its track";

    start();
    std::vector<uint64_t> replayed = driveWorld(bytes, applyRecordedByte);
    EXPECT_EQ(firstHashDifference(replayed, played), "");
}
