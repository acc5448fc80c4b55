// The stabby, the squidy, the ghost and the spikeblob: their decision gates, what blows do to them with their
// exact draws and requests, the squidy's dash, the ghost's teleport, and a scripted fight through the demo's
// arena, where every kind lives, replaying to its world at every step.
#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/particlepool.h"
#include "effects/score.h"
#include "game/level.h"
#include "render/posteffects.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/arenafixture.h"
#include "support/arenalevel.h"
#include "support/fightfixture.h"
#include "support/randcount.h"
#include "support/requests.h"
#include "support/worlddriver.h"
#include "support/worldstate.h"
#include "world/bomber.h"
#include "world/ghost.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/motion.h"
#include "world/objects.h"
#include "world/registry.h"
#include "world/spikeblob.h"
#include "world/squidy.h"
#include "world/stabby.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace fightinput;

// Runs the enemies' decision and step functions one call at a time near a girl at a known spot,
// then checks action, health, list membership, requests and random draws. Table tests call
// TearDown and SetUp for every row, because the framework does so just once per test and a row
// would otherwise inherit the last one's world. In most single-step tests the recorders are
// created after the scene is built, so that they count the tested step alone. The last two tests
// drive whole fights from input bytes twice and compare the worlds step by step.
constexpr float GX = 600.0f;

// The gib array is global and some tests read gibs[1], so every SetUp clears it once the base
// fixture is ready.
struct EnemyTest : FightFixture {
    void SetUp() override
    {
        FightFixture::SetUp();
        gibClear();
    }
    // The girl at GX and one awake enemy of `type` at x, both on the floor.
    AiAgent* meet(int type, float x, float y = FIGHT_FLOOR_Y)
    {
        // The girl is agent 0 and the listed records follow in order, so the single enemy is agent
        // 1. Positions are cut to whole units here; a test that needs a fraction must place the
        // agent afterwards.
        build(GX, FIGHT_FLOOR_Y, {objectAt(type, static_cast<int>(x), static_cast<int>(y))});
        AiAgent* e = agent(1);
        e->active = 1;
        // Cleared inputs leave the enemy with no movement except what the test asks for.
        e->inputX = e->moveX = 0;
        return e;
    }
};

} // namespace

TEST_F(EnemyTest, StabbyBlocksPunchesOnlyFaceToFaceWithin128)
{
    struct Case {
        int32_t girlAction;
        float distance;
        bool stabbyFacesHer;
        bool guards;
    };
    // The reach is inclusive: 128 guards and 129 does not. The up attack and the drop attack get
    // through even at 100, face to face.
    const Case cases[] = {
        {AN_PUNCH_1, 127, true, true},      {AN_PUNCH_3, 128, true, true},   {AN_LOW_PUNCH_2, 128, true, true},
        {AN_PUNCH_2, 129, true, false},     {AN_PUNCH_1, 100, false, false}, {AN_ATTACK_UP, 100, true, false},
        {AN_DROP_ATTACK, 100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.girlAction << " at " << c.distance);
        TearDown();
        SetUp();
        AiAgent* s = meet(AI_STABBY, GX + c.distance);
        aiSetAnAction(s, AN_IDLE);
        // The stabby stands to her right, so facing left is facing her; the girl faces right,
        // toward it, in every row.
        s->facingRight = c.stabbyFacesHer ? 0 : 1;
        girlAI->action = c.girlAction;
        girlAI->facingRight = 1;
        // The upward speed shows whether the velocity handed in was touched: a guard sets it to 0,
        // and without one it keeps its -4.
        Vec2f vel = {0.0f, -4.0f};
        stabbyBlocks(s, &vel);
        EXPECT_EQ(s->action == AN_GUARD, c.guards);
        EXPECT_EQ(vel.y, c.guards ? 0.0f : -4.0f);
    }
}

TEST_F(EnemyTest, AStabbyBlowKillsUnlessGuardedWithFiveSprays)
{
    struct Case {
        const char* name;
        int32_t stabbyAction, girlAction;
        bool girlOnFloor;
        int32_t dropFrames, chainCount;
        bool dies;
        int env;
        const char* badge;
    };
    // The same blow ends differently by what both are doing. The rows where it dies cover a plain
    // punch, a long drop, and a hit while it still flies from her up attack, the last two counted
    // as environmental.
    const Case cases[] = {
        {"a punch", AN_IDLE, AN_PUNCH_1, true, 0, 0, true, 0, nullptr},
        {"into its guard", AN_GUARD, AN_PUNCH_1, true, 0, 0, false, 0, nullptr},
        {"a long drop attack", AN_IDLE, AN_DROP_ATTACK, false, 22, 0, true, 1, nullptr},
        {"from the floor at its drop attack: nothing", AN_DROP_ATTACK, AN_PUNCH_1, true, 0, 0, false, 0, nullptr},
        {"her up attack bounces its drop attack", AN_DROP_ATTACK, AN_ATTACK_UP, true, 0, 0, false, 0, "badge 17"},
        {"killed flying from the bounce", AN_HURT_AIR, AN_AIR_ATTACK_1, false, 0, 1, true, 1, "badge 18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        setFrames(AI_STABBY, AN_GUARD, swingFrames(6, 2, -1, -1, absentBox()));
        AiAgent* s = meet(AI_STABBY, GX + 60.0f, 300.0f);
        aiSetAnAction(s, c.stabbyAction);
        s->chainCount = c.chainCount;
        // A known fall speed makes the bounce exact: 10 downward turns into -15.
        s->vy = 10.0f;
        // Marks a blow as waiting. The step must use it up in every row, also where the blow does
        // nothing, or it would count again in the next step.
        s->hitFrom = 1;
        girlAI->action = c.girlAction;
        girlAI->onFloor = c.girlOnFloor ? 1 : 0;
        girlAI->dropFrames = c.dropFrames;
        GIRL_POWER = 2400; // a full meter: a kill's score sends no power motes, whose draws are the score's own
        RequestRecorder requests;
        // Created last, so that neither building the level nor setting the action adds to the
        // count.
        RandCounter draws;
        stabbyExecute(s);
        EXPECT_EQ(s->hitFrom, 0);
        EXPECT_EQ(s->inKindList, c.dies ? 0 : 1);
        if (c.badge) {
            EXPECT_NE(requests.summary().find(c.badge), std::string::npos) << requests.summary();
        }
        // Survivors must bank no score, and the rest of the checks hold for a death alone.
        if (!c.dies) {
            EXPECT_EQ(requests.count(REQUEST_SCORE), 0u);
            if (c.badge && std::string(c.badge) == "badge 17") {
                EXPECT_EQ(s->vy, -15.0f) << "1.5 times its fall, back up";
                EXPECT_EQ(s->action, AN_HURT_AIR);
            }
            continue;
        }
        EXPECT_EQ(s->health, 0);
        // Five sprays at three draws each make 15; what the recorded spawns drew themselves is
        // added separately.
        EXPECT_EQ(draws.draws(), 15u + requests.spawnDraws());
        std::vector<Request> scores = requests.of(REQUEST_SCORE);
        // Stops the test here if no score was banked, since the next line indexes the first one.
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_EQ(scores[0].flags[1], c.env);
        EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_BLOOD_GENERALBURST), 5u);
        EXPECT_EQ(requests.count(REQUEST_SOUND, SND_BOMBER_DEATH), 1u);
    }
}

TEST_F(EnemyTest, StabbyDropAttackGate)
{
    struct Case {
        const char* name;
        float dx, above;
        bool tile, door;
        bool drops;
    };
    // Both limits are strict: 19.9 to the side drops and 20 does not, 97 above drops and 96 does
    // not. A solid tile or a closed door stops an otherwise good drop.
    const Case cases[] = {
        {"right over her", 10, 150, false, false, true},
        {"dx 19.9", 19.9f, 150, false, false, true},
        {"dx 20", 20, 150, false, false, false},
        {"97 above", 0, 97, false, false, true},
        {"96 above", 0, 96, false, false, false},
        {"a solid tile at its feet", 0, 150, true, false, false},
        {"a horizontal blade door between", 0, 150, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // This is the stabby under test, at a throwaway position until place moves it. It is
        // listed first so that it stays agent 1 when the door is added.
        std::vector<ObjectRecord> others = {objectAt(AI_STABBY, 100, 100)};
        if (c.door)
            others.push_back(objectAt(AI_HLBLADEDOOR, static_cast<int>(GX), static_cast<int>(FIGHT_FLOOR_Y - 100)));
        std::vector<std::string> rows = fightRoom();
        int32_t feet = static_cast<int32_t>(FIGHT_FLOOR_Y - c.above);
        // Shifting by 5 divides by the 32 unit tile size: x 600 is column 18. The tile goes
        // exactly where the stabby's feet will be.
        if (c.tile)
            rows[static_cast<size_t>(feet >> 5)][static_cast<size_t>(static_cast<int>(GX + c.dx) >> 5)] = '#';
        build(GX, FIGHT_FLOOR_Y, others, rows);
        AiAgent* s = agent(1);
        // The record holds whole units, so 19.9 to the side can be set only on the agent itself.
        place(s, GX + c.dx, static_cast<float>(feet));
        aiSetAnAction(s, AN_FALL);
        RequestRecorder requests;
        dropAttackCheckStabby(s);
        EXPECT_EQ(s->action == AN_AIR_ATTACK_1, c.drops);
        // The sound belongs to the decision, so a refused drop must stay silent.
        EXPECT_EQ(requests.count(REQUEST_SOUND, SND_STABBYDROPATTACK), c.drops ? 1u : 0u);
    }
}

TEST_F(EnemyTest, SquidyHitFromHerOwnPositionStaysFiniteAndDies)
{
    // The squidy shares her exact position, so the offset between them is zero, and a direction
    // made by dividing by that distance would not be a finite number.
    AiAgent* q = meet(AI_SQUIDY, GX);
    aiSetAnAction(q, AN_RUN);
    q->hitFrom = 1;
    girlAI->action = AN_PUNCH_1;
    GIRL_POWER = 2400; // a full meter: a kill's score sends no power motes, whose draws are the score's own
    RequestRecorder requests;
    RandCounter draws;
    squidyExecute(q);
    EXPECT_TRUE(std::isfinite(q->vx) && std::isfinite(q->vy) && std::isfinite(q->x) && std::isfinite(q->y));
    EXPECT_EQ(q->health, 0) << "50 - 55: out of its lists at the end of the step";
    EXPECT_EQ(q->inKindList, 0);
    EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_BLOOD_GENERALBURST), 5u);
    // Five bursts at three draws each, plus what the spawns drew.
    EXPECT_EQ(draws.draws(), 15u + requests.spawnDraws());
    std::vector<Request> scores = requests.of(REQUEST_SCORE);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].flags[1], 0) << "an ordinary blow";
}

TEST_F(EnemyTest, SquidyDashLastsThirtyStepsAndShrugsOffBlows)
{
    AiAgent* q = meet(AI_SQUIDY, GX + 300.0f, FIGHT_FLOOR_Y - 10.0f);
    girlAI->health = 100;
    aiSetAnAction(q, AN_ATTACK_UP);
    // The dash counts its length down in aiState, so 30 here gives the 30 steps expected below.
    q->aiState = 30;
    q->facingRight = 0;
    q->inputX = -1;
    // At 24 units a step the 300 between them is covered within 13 steps, well inside the dash, so
    // this is set before it starts.
    GIRL_INVINSIBLE = 1000;
    int steps = 0;
    // The cap turns a dash that never ends into a failed count instead of a hang.
    while (q->action == AN_ATTACK_UP && steps < 100) {
        if (steps == 10)
            q->hitFrom = 1; // a blow mid-dash
        squidyExecute(q);
        steps++;
        // The step that ends the dash has already switched to the recovery action, so the speed is
        // checked just while the dash lasts.
        if (q->action == AN_ATTACK_UP) {
            EXPECT_EQ(q->vx, -24.0f) << "twice its top speed, facing left";
        }
    }
    EXPECT_EQ(steps, 30);
    EXPECT_EQ(q->health, 50) << "the blow was ignored";
    EXPECT_EQ(q->hitFrom, 0) << "and not kept for later";
    EXPECT_EQ(q->action, AN_PUNCH_RECOVER_1);
}

TEST_F(EnemyTest, GhostTeleportsBehindHerAfterTwoBlows)
{
    // The teleport plays in the guard action, so the loop below needs frames for it.
    setFrames(AI_GHOST, AN_GUARD, swingFrames(4, 3, -1, -1, absentBox()));
    AiAgent* h = meet(AI_GHOST, GX + 100.0f, FIGHT_FLOOR_Y - 50.0f);
    aiSetAnAction(h, AN_IDLE);
    girlAI->facingRight = 1;
    for (int blow = 0; blow < 2; blow++) {
        h->hitFrom = 1;
        // Clearing the timer before each call lets the two blows follow one another without steps
        // in between.
        h->hurtTimer = 0;
        ghostExecute(h);
    }
    // Ten for each blow, from 66.
    EXPECT_EQ(h->health, 46);
    EXPECT_EQ(h->hitState, 2);
    EXPECT_EQ(h->stunTimer, 1) << "enraged";
    // Started after the blows, so their sounds and particles stay out of the teleport's counts.
    RequestRecorder requests;
    // The decision only raises the jump input; the teleport itself begins in the next execute.
    ghostDetermine(h);
    EXPECT_EQ(h->inputJump, 1);
    std::vector<int32_t> clock;
    std::vector<float> warp;
    // The action is not yet the guard before the first step, so the empty clock lets that step in.
    // Afterwards the loop ends with the teleport, or after 40 steps.
    for (int i = 0; i < 40 && (clock.empty() || h->action == AN_GUARD); i++) {
        ghostExecute(h);
        clock.push_back(h->aiState);
        warp.push_back(EF_teleport_timer);
        // Halfway through the clock the ghost changes place. With her at 600 facing right it
        // appears at 408, at her height and turned toward her.
        if (h->aiState == 30) {
            EXPECT_EQ(h->x, girlAI->x - 192.0f) << "behind a girl facing right";
            EXPECT_EQ(h->y, girlAI->y);
            EXPECT_EQ(h->facingRight, 1);
        }
        // The press lasts for one step, so that a held input cannot start a second teleport.
        h->inputJump = 0;
    }
    // Guards the reads up to index 28 below.
    ASSERT_GE(clock.size(), 29u);
    // The clock falls by 2 a step: 58 after the first, 30 after the fifteenth, 2 after the
    // twenty-ninth.
    EXPECT_EQ(clock[0], 58);
    EXPECT_EQ(clock[14], 30);
    EXPECT_EQ(clock[28], 2);
    // The screen warp is a squared ramp: about 0.001 at the start, 1 at the moment of the move,
    // and back to about 0.005 near the end.
    EXPECT_NEAR(warp[0], (1.0f / 29) * (1.0f / 29), 1e-6f);
    EXPECT_EQ(warp[14], 1.0f);
    EXPECT_NEAR(warp[28], (2.0f / 28) * (2.0f / 28), 1e-6f);
    EXPECT_EQ(requests.count(REQUEST_SOUND, SND_GHOST_TELEPORT), 1u);
    EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_MULTIPLIERBURST), 1u) << "a combo step";
}

TEST_F(EnemyTest, GhostDiesOnTheSeventhBlowOrAtOnceFromALongDrop)
{
    setFrames(AI_GHOST, AN_DIE, swingFrames(8, 3, -1, -1, absentBox()));
    AiAgent* h = meet(AI_GHOST, GX + 100.0f, 300.0f);
    int blows = 0;
    while (h->action != AN_DIE && blows < 10) {
        // Setting it idle again before each blow keeps the reaction to the last one from affecting
        // the next.
        aiSetAnAction(h, AN_IDLE);
        h->hitFrom = 1;
        ghostExecute(h);
        blows++;
    }
    // From 66 at ten a blow, the sixth leaves 6 and the seventh takes it below zero.
    EXPECT_EQ(blows, 7);
    RequestRecorder requests;
    int steps = 0;
    // After ordinary blows the ghost first plays its death and stays in its kind list until that
    // ends; 40 steps bound the wait.
    while (h->inKindList && steps++ < 40)
        ghostExecute(h);
    EXPECT_EQ(h->health, 0);
    EXPECT_EQ(gibs[1].action, 2) << "its ghost piece";
    // Death by plain blows is not an environmental kill.
    EXPECT_EQ(requests.of(REQUEST_SCORE).back().flags[1], 0);

    TearDown();
    SetUp();
    // The level was rebuilt, so the ghost must be fetched again rather than used through the old
    // pointer.
    h = meet(AI_GHOST, GX + 100.0f, 700.0f);
    girlAI->action = AN_DROP_ATTACK;
    girlAI->dropFrames = 22;
    h->hitFrom = 1;
    RequestRecorder drop;
    ghostExecute(h);
    // Unlike the death by blows, the long drop takes it out of the list within the same step.
    EXPECT_EQ(h->inKindList, 0);
    EXPECT_EQ(drop.count(REQUEST_BADGE, 13), 1u);
    EXPECT_EQ(drop.count(REQUEST_PARTICLE, PARTICLE_BLOOD_GENERALBURST), 5u);
    EXPECT_EQ(gibs[1].y, 700.0f) << "the piece starts where the ghost was";
}

TEST_F(EnemyTest, ACalmGhostIsStoppedByEveryOtherLivingGhostKnockedOrNot)
{
    struct Case {
        const char* name;
        int32_t otherAction, otherHealth;
        bool stopped;
    };
    // Being knocked about does not make the other ghost passable; dying does.
    const Case cases[] = {
        {"a calm one", AN_IDLE, 66, true},
        {"a knocked one", AN_HURT_AIR, 66, true},
        {"a dying one lets it through", AN_DIE, -10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Far from the girl, the moving ghost drifts 30 units at the other, 40 ahead (the bodies are 24 wide).
        const float x = GX + 400.0f, y = FIGHT_FLOOR_Y - 100.0f;
        build(GX, FIGHT_FLOOR_Y,
              {objectAt(AI_GHOST, static_cast<int>(x), static_cast<int>(y)),
               objectAt(AI_GHOST, static_cast<int>(x) + 40, static_cast<int>(y))});
        AiAgent* h = agent(1);
        AiAgent* other = agent(2);
        // Both are woken by hand, as build is used directly here instead of meet.
        h->active = other->active = 1;
        aiSetAnAction(h, AN_IDLE);
        h->aiCounter = 10; // in its cool-down the hover keeps its velocity
        h->vx = 30.0f;
        aiSetAnAction(other, c.otherAction);
        other->health = c.otherHealth;
        ghostExecute(h);
        if (c.stopped) {
            // Centres 40 apart with bodies 24 wide leave a gap of 16, so it may advance 16 and a
            // fraction but not 17, and it loses its speed there.
            EXPECT_LT(h->x, x + 17.0f) << "back where the sub-step began, before the boxes meet";
            EXPECT_GE(h->x, x + 16.0f);
            EXPECT_EQ(h->vx, 0.0f);
        } else {
            // With nothing in the way it covers the full 30 of its velocity.
            EXPECT_NEAR(h->x, x + 30.0f, 0.01f);
        }
    }
}

TEST_F(EnemyTest, SpikeblobSecondBlowKillsWithThirtyDraws)
{
    AiAgent* b = meet(AI_SPIKEBLOB, GX + 60.0f);
    aiSetAnAction(b, AN_IDLE);
    b->hitFrom = 1;
    spikeblobExecute(b);
    // A blow takes 55 from its 100, so the first leaves 45 and the second would give -10, which
    // ends as 0.
    EXPECT_EQ(b->health, 45);
    EXPECT_EQ(b->action, AN_HURT);
    EXPECT_EQ(b->aiState, -60);
    b->hitFrom = 1;
    GIRL_POWER = 2400; // a full meter: a kill's score sends no power motes, whose draws are the score's own
    // Created between the blows, so the first one's sprays and draws are not counted.
    RequestRecorder requests;
    RandCounter draws;
    spikeblobExecute(b);
    EXPECT_EQ(b->health, 0);
    EXPECT_EQ(b->inKindList, 0);
    EXPECT_EQ(requests.count(REQUEST_PARTICLE, 13), 5u) << "the dead's sprays spawn nothing";
    EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_BLOOD_GENERALBURST), 5u);
    // Ten sprays at three draws each: the five that spawn nothing still draw, as do the five
    // bursts.
    EXPECT_EQ(draws.draws(), 30u + requests.spawnDraws());
    std::vector<Request> scores = requests.of(REQUEST_SCORE);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].flags[1], 0);
}

TEST_F(EnemyTest, SpikeblobRaisesItsSpikesOnlyUnderHer)
{
    struct Case {
        float dx, above;
        int param;
        int32_t attack;
    };
    // All limits are strict: she must be more than 40 and less than 300 above it, and less than 64
    // to the side. The side limit is the same for param 1.
    const Case cases[] = {{0, 41, 0, 1},   {0, 40, 0, 0},   {0, 299, 0, 1}, {0, 300, 0, 0},
                          {63, 100, 0, 1}, {64, 100, 0, 0}, {0, 100, 1, 1}, {64, 100, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.above << " param " << c.param);
        TearDown();
        SetUp();
        build(GX, FIGHT_FLOOR_Y - c.above, {objectAt(AI_SPIKEBLOB, static_cast<int>(GX - c.dx), 543, c.param)});
        AiAgent* b = agent(1);
        b->active = 1;
        // The decision is called without a step before it, so the floor on both sides is set by
        // hand.
        b->floorLeft = b->floorRight = 1;
        spikeblobDetermine(b);
        EXPECT_EQ(b->inputAttack, c.attack);
        // Rows that do not attack leave its walking open, so inputX is checked just for the
        // others.
        if (c.attack) {
            EXPECT_EQ(b->inputX, 0) << "it holds still under her";
        }
    }
}

TEST_F(EnemyTest, EachKindsSpikeContactBleedsFromWhereItsOwnRulesSay)
{
    // Each was struck before: its last hit point lies away from its body, where a living spray starts.
    struct Case {
        const char* name;
        int type;
        const char* particles;
        bool atHitPoint;     // the sprays start at the hit point (else a burst at its own position)
        int32_t healthAfter; // -1: killed and out of its lists
        bool scored;
    };
    // The particle lists are compared as text, in order, so a change in the sequence of sprays
    // fails as well as a change in their number.
    const Case cases[] = {
        {"a squidy dies in five bursts at itself", AI_SQUIDY,
         "particle 16, particle 16, particle 16, particle 16, particle 16", false, -1, true},
        {"a stabby dies in five bursts at itself", AI_STABBY,
         "particle 16, particle 16, particle 16, particle 16, particle 16", false, -1, true},
        {"a bomber lives on dazed and bleeds from the hit point", AI_BOMBER,
         "particle 3, particle 6, particle 3, particle 6, particle 3, particle 6, particle 3, particle 6, "
         "particle 3, particle 6",
         true, 1, true},
        {"a spikeblob takes nothing from spikes", AI_SPIKEBLOB, "", false, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AiAgent* e = meet(c.type, GX + 300.0f, FIGHT_FLOOR_Y - 100.0f);
        aiSetAnAction(e, c.type == AI_SQUIDY ? AN_RUN : AN_IDLE);
        // The hit point is an offset from the body. Placed well away from it, it tells a spray
        // from the wound apart from a burst at the agent's own position.
        e->hitX = 30.0f;
        e->hitY = -70.0f;
        e->hitFrom = 0; // the blow itself was taken in an earlier step
        // The contact is set directly, so no spike needs to be built into the room.
        e->spikeBelow = 1;
        const float x = e->x, y = e->y;
        GIRL_POWER = 2400; // a full meter: a kill's score sends no power motes, whose draws are the score's own
        RequestRecorder requests;
        RandCounter draws;
        switch (c.type) {
        case AI_SQUIDY: squidyExecute(e); break;
        case AI_STABBY: stabbyExecute(e); break;
        case AI_BOMBER: bomberExecute(e); break;
        default: spikeblobExecute(e); break;
        }
        // The blood (the score's own burst aside), and three draws for each spray.
        std::vector<Request> particles;
        std::string ids;
        for (const Request& r : requests.of(REQUEST_PARTICLE))
            if (r.id != PARTICLE_MULTIPLIERBURST) {
                particles.push_back(r);
                ids += std::string(ids.empty() ? "" : ", ") + "particle " + std::to_string(r.id);
            }
        EXPECT_EQ(ids, c.particles) << requests.text();
        // A living spray makes two requests but draws once for both, so the bomber's ten particles
        // are five sprays and 15 draws. The squidy and the stabby reach the same 15 with five
        // single bursts, and the spikeblob makes none.
        EXPECT_EQ(draws.draws(), 3u * (c.atHitPoint ? particles.size() / 2 : particles.size()) + requests.spawnDraws());
        for (const Request& r : particles) {
            EXPECT_EQ(r.agent, e);
            // Streams take offsets from the agent; bursts at the hit point take world positions.
            const bool offset = r.id == PARTICLE_BLOOD_STREAM || r.id == PARTICLE_BLOOD_BURST;
            if (c.atHitPoint) {
                // The bomber stands at x 900, so an offset request carries 30 and a world position
                // 930.
                EXPECT_EQ(r.x, offset ? 30.0f : x + 30.0f) << describeRequest(r);
                // The spray starts 24 above the hit point: -70 becomes -94.
                EXPECT_EQ(r.y, offset ? -94.0f : y - 94.0f) << describeRequest(r);
            } else {
                EXPECT_EQ(r.x, x) << describeRequest(r);
                EXPECT_EQ(r.y, y) << describeRequest(r);
            }
        }
        // A kill, or a bomber's first harm, banks as a delayed environmental kill that spawns power and bursts.
        std::vector<Request> scores = requests.of(REQUEST_SCORE);
        ASSERT_EQ(scores.size(), c.scored ? 1u : 0u);
        for (const Request& r : scores) {
            for (int32_t flag : r.flags)
                EXPECT_EQ(flag, 1) << describeRequest(r);
        }
        // The dead are left with exactly 0 and out of their kind list, whatever the harm was.
        if (c.healthAfter < 0) {
            EXPECT_EQ(e->health, 0);
            EXPECT_EQ(e->inKindList, 0);
        } else {
            EXPECT_EQ(e->health, c.healthAfter);
            EXPECT_EQ(e->inKindList, 1);
        }
    }
}

TEST_F(EnemyTest, AWalkerIsImpaledInTheSubStepThatLandsItOnASpearTheGirlOnlyInHerNextStep)
{
    // A spear whose tip reaches up to the floor's surface: only the landing sub-step meets it.
    struct Case {
        const char* name;
        int type;
        int32_t action;
    };
    const Case cases[] = {
        {"a stabby", AI_STABBY, AN_FALL},
        {"a bomber", AI_BOMBER, AN_FALL},
        {"the girl in her drop attack", AI_GIRL, AN_DROP_ATTACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        setFrames(AI_SPEAR, AN_SPEAR, {fightFrame(frameBox(-6, 6, -95, 0), frameBox(-6, 6, 0, 8), 4)});
        setFrames(AI_GIRL, AN_IMPALED, swingFrames(16, 2, -1, -1, absentBox()));
        // Eight above the floor with a fall of 10 a step, so the landing happens inside the first
        // execute.
        const float x = GX + 300.0f, y = FIGHT_FLOOR_Y - 8.0f;
        std::vector<ObjectRecord> others = {objectAt(AI_SPEAR, static_cast<int>(x), static_cast<int>(FIGHT_FLOOR_Y))};
        if (c.type != AI_GIRL)
            others.push_back(objectAt(c.type, static_cast<int>(x), static_cast<int>(y)));
        // The spear is listed first and stays agent 1. In her own row the girl is the one built
        // above it, otherwise she waits 300 away and the walker is agent 2.
        build(c.type == AI_GIRL ? x : GX, c.type == AI_GIRL ? y : FIGHT_FLOOR_Y, others);
        AiAgent* spear = agent(1);
        AiAgent* a = c.type == AI_GIRL ? girlAI : agent(2);
        a->active = 1;
        aiSetAnAction(a, c.action);
        // It must begin in the air, or there would be no landing for the step to find.
        a->onFloor = 0;
        a->vy = 10.0f;
        RequestRecorder requests;
        // One call is one step of whichever kind the row names; the girl's row needs it twice.
        auto execute = [&]() {
            switch (c.type) {
            case AI_STABBY: stabbyExecute(a); break;
            case AI_BOMBER: bomberExecute(a); break;
            default: girlExecute(a); break;
            }
        };
        execute();
        switch (c.type) {
        case AI_STABBY:
            // Impaled where it landed, it sinks 60 and bleeds out.
            EXPECT_EQ(a->impaledOn, spear);
            EXPECT_EQ(a->health, 0);
            EXPECT_EQ(a->inKindList, 0);
            // Whole units are compared, so a fraction left by the sub-steps does not matter.
            EXPECT_EQ(worldTrunc(a->y), worldTrunc(FIGHT_FLOOR_Y) + 60);
            EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_BLOOD_GENERALBURST), 5u);
            break;
        case AI_BOMBER:
            // Stunned on the spear at full health, it lands on the floor.
            EXPECT_EQ(a->health, 1);
            EXPECT_EQ(a->action, AN_DAZED);
            EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_BLOOD_STREAM), 10u);
            EXPECT_EQ(worldTrunc(a->y), worldTrunc(FIGHT_FLOOR_Y));
            EXPECT_EQ(a->vy, 0.0f);
            break;
        default:
            // Her landing ends the sub-steps before her drop attack meets the spear; her next step's drop meets it.
            EXPECT_EQ(a->health, 100);
            // She has landed unhurt after this step; only the second call makes her drop meet the
            // spear.
            EXPECT_EQ(a->impaledOn, nullptr);
            EXPECT_EQ(worldTrunc(a->y), worldTrunc(FIGHT_FLOOR_Y));
            execute();
            EXPECT_EQ(a->impaledOn, spear);
            // From 100 the spear takes at least 140.
            EXPECT_LE(a->health, -40);
            break;
        }
    }
}

TEST_F(EnemyTest, AScriptedFightAgainstEachKindReplaysToItsWorldAtEveryStep)
{
    // Toward the enemy punching, a jump now and then, back off, again: 4 seconds against each kind.
    std::vector<uint8_t> bytes;
    // Two rounds of 120 steps: 80 right, 20 left, 20 standing. The punch is down for two steps in
    // six and the jump for twelve in 70, so they fall differently in each round; at step 72 all
    // three parts add up in one byte.
    for (int i = 0; i < 240; i++) {
        int phase = i % 120;
        uint8_t move = phase < 80 ? RIGHT : phase < 100 ? LEFT : NONE;
        uint8_t attack = i % 6 < 2 ? ATTACK : NONE;
        uint8_t jump = i % 70 < 12 ? JUMP : NONE;
        bytes.push_back(static_cast<uint8_t>(move + attack + jump));
    }
    for (int type : {AI_STABBY, AI_SQUIDY, AI_BOMBER, AI_GHOST, AI_SPIKEBLOB}) {
        SCOPED_TRACE(type);
        // One function serves both runs, so they cannot differ in setup: with states it records
        // every world, with against it compares each step with the recording.
        auto fight = [&](std::vector<WorldState>* states, const std::vector<WorldState>* against) {
            TearDown();
            SetUp();
            setFrames(AI_BOMBER, AN_DIE, swingFrames(6, 3, -1, -1, absentBox()));
            // Her punches and every enemy's strike reach 50 units ahead.
            const FrameBox reach = mirroredBox(-60, -10, -90, -20);
            // These frames replace the fixture's for both sides, so that strikes can land at this
            // distance.
            for (int32_t a : {AN_PUNCH_1, AN_PUNCH_2, AN_PUNCH_3, AN_AIR_ATTACK_1})
                setFrames(AI_GIRL, a, swingFrames(5, 2, 1, 2, reach));
            setFrames(type, AN_ATTACK_UP, swingFrames(6, 2, 2, 4, reach));
            build(GX, FIGHT_FLOOR_Y,
                  {objectAt(type, static_cast<int>(GX) + 250,
                            static_cast<int>(FIGHT_FLOOR_Y) - (type == AI_SQUIDY ? 40 : 0)),
                   objectAt(type, static_cast<int>(GX) + 420, static_cast<int>(FIGHT_FLOOR_Y))});
            // Both runs must draw the same numbers, so the random table starts from the same
            // place.
            setRandIndex(0);
            // Reports the first difference alone. The callback holds it by reference, which is
            // sound because driveWorld finishes before this function returns.
            bool reported = false;
            return driveWorld(bytes, applyRecordedByte, [&](int step) {
                if (states)
                    states->push_back(captureWorld());
                if (against && !reported) {
                    std::string diff = worldDifferenceNow((*against)[static_cast<size_t>(step)]);
                    if (!diff.empty()) {
                        reported = true;
                        ADD_FAILURE() << "step " << step << ": " << diff;
                    }
                }
                // The refill changes the world, so it happens at the same point in both runs,
                // after the capture or the comparison.
                if (girlAI->health < 50)
                    girlAI->health = 100; // she fights on
            });
        };
        std::vector<WorldState> played;
        RequestRecorder requests;
        std::vector<uint64_t> first = fight(&played, nullptr);
        // Without blood the replay would match just as well with no fight at all, so this shows
        // that blows landed. It is read before the second run adds its own requests.
        EXPECT_GT(requests.count(REQUEST_PARTICLE), 0u) << "blood was shed";
        std::vector<uint64_t> again = fight(nullptr, &played);
        EXPECT_EQ(firstHashDifference(first, again), "");
    }
}

using ArenaFight = ArenaFixture;

TEST_F(ArenaFight, ScriptedFightInTheArenaReplaysToItsWorldAtEveryStep)
{
    ASSERT_EQ(startArenaLevel(), "");
    // Makes sure that the level holds all these kinds before its replay is taken to cover them.
    for (int type : {AI_STRETCH, AI_SPIKEBLOB, AI_STABBY, AI_SQUIDY, AI_BOMBER, AI_GHOST, AI_SAW, AI_SPEAR})
        EXPECT_NE(aiTypeHead[type], nullptr) << "kind " << type << " lives in the arena";
    // Run right punching, jump now and then, turn back a while: 10 seconds in the first pens.
    std::vector<uint8_t> bytes;
    // Two rounds of 300 steps: 260 right, 20 left, 20 standing, with the punch down for two steps
    // in seven and the jump for 14 in 90.
    for (int i = 0; i < 600; i++) {
        int phase = i % 300;
        uint8_t move = phase < 260 ? RIGHT : phase < 280 ? LEFT : NONE;
        uint8_t attack = i % 7 < 2 ? ATTACK : NONE;
        uint8_t jump = i % 90 < 14 ? JUMP : NONE;
        bytes.push_back(static_cast<uint8_t>(move + attack + jump));
    }
    std::vector<WorldState> played;
    std::vector<uint64_t> hashes;
    {
        // The inner scope ends the recording before the level is started again for the replay.
        RequestRecorder requests;
        hashes = driveWorld(bytes, applyRecordedByte, [&](int) {
            played.push_back(captureWorld());
            // She does not die here: the fight goes on through every pen.
            if (girlAI->health < 50)
                girlAI->health = 100;
        });
        // At least one hit must sound, or the run would be a walk and not a fight.
        EXPECT_GE(requests.count(REQUEST_SOUND, SND_HIT_IMPACT), 1u);
    }
    // The replay needs the same start as the first run, so the level is loaded again rather than
    // continued.
    ASSERT_EQ(startArenaLevel(), "");
    bool reported = false;
    std::vector<uint64_t> replayed = driveWorld(bytes, applyRecordedByte, [&](int step) {
        if (!reported) {
            std::string diff = worldDifferenceNow(played[static_cast<size_t>(step)]);
            if (!diff.empty()) {
                reported = true;
                ADD_FAILURE() << "step " << step << ": " << diff;
            }
        }
        // Repeats the first run's refill at the same place in the step. Without it the worlds
        // would part as soon as her health fell below 50.
        if (girlAI->health < 50)
            girlAI->health = 100;
    });
    // The hashes are compared over the whole run, as a second check beside the field by field one.
    EXPECT_EQ(firstHashDifference(hashes, replayed), "");
}
