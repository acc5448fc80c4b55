// The bomber: its fuse's timeline at full speed and in bullet time, the blast's victims by kind and distance,
// the one blast per fuse in bullet time, chains of blasts, and its first blow.
#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "shell/inputstate.h"
#include "support/fightfixture.h"
#include "support/randcount.h"
#include "support/requests.h"
#include "world/bomber.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/motion.h"
#include "world/passes.h"
#include "world/registry.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Drives the bomber one step at a time through bomberExecute and checks what each step leaves in
// the world and what it asks for. The fixture builds a fresh room with the girl far off and one
// bomber at BX, and a test then picks where in its life the bomber starts: fuse just lit, dying
// from the beginning, or one step short of the blast. Sounds, scores, badges and particles are
// read from a RequestRecorder made after the setup, so that the setup's own requests stay out of
// the counts. Tests that run several cases rebuild the world by hand between them, and
// GLOBAL_SPEED, being global, has to be put back to 1 after bullet time.
constexpr float BX = 1000.0f;

// A room 80 tiles wide: the fight room's floor and rock, twice as long.
std::vector<std::string> wideRoom()
{
    // The length matters for the farthest victims: at 32 units a tile the room is 2560 units wide,
    // so BX + 600 = 1600 is inside it, while a room half as long would end at 1280.
    std::vector<std::string> rows(20, "#" + std::string(78, '.') + "#");
    rows[0] = rows[17] = rows[18] = rows[19] = std::string(80, '#');
    return rows;
}

struct BomberTest : FightFixture {
    void SetUp() override
    {
        FightFixture::SetUp();
        gibClear();
        setFrames(AI_BOMBER, AN_DIE, swingFrames(6, 3, -1, -1, absentBox()));
    }
    // The girl far to the left, and a bomber awake and idle at BX.
    AiAgent* bomber(std::vector<ObjectRecord> others = {})
    {
        // The bomber goes in front of the others, which makes it agent(1) and the first of the
        // others agent(2); the tests rely on these numbers.
        others.insert(others.begin(), objectAt(AI_BOMBER, static_cast<int>(BX), static_cast<int>(FIGHT_FLOOR_Y)));
        build(100.0f, FIGHT_FLOOR_Y, others, wideRoom());
        AiAgent* b = agent(1);
        b->active = 1;
        aiSetAnAction(b, AN_IDLE);
        return b;
    }
    // On the step before its blast: the last tick of frame 2.
    static void aboutToBlast(AiAgent* b)
    {
        aiSetAnAction(b, AN_DIE);
        // Written after the action is set, so that these values stand whatever the change of
        // action does to the frame. The next bomberExecute then moves on to frame 3, where the
        // blast fires.
        b->frame = 2;
        b->frameTimer = 2.0f;
        b->frameTick = 2;
    }
};

} // namespace

TEST_F(BomberTest, FuseRunsFifteenPhasesOverOneHundredTwentyStepsWithSevenCountdowns)
{
    for (float speed : {1.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        // The framework calls SetUp once for the whole test, so each further pass has to take down
        // the last world and build its own. The framework's final TearDown clears the last one.
        TearDown();
        SetUp();
        AiAgent* b = bomber();
        b->inputX = 0;
        bomberExecute(b); // settled on its floor first
        bomberExecute(b);
        ASSERT_EQ(b->action, AN_IDLE);
        bomberLightFuse(b);
        GLOBAL_SPEED = speed;
        RequestRecorder requests;
        int blastsAt = -1, switches = 0;
        int32_t action = b->action;
        // The cap of 400 ends the loop if the fuse never runs out; blastsAt then stays -1 and
        // fails either check of the timing below.
        for (int i = 1; i <= 400 && blastsAt < 0; i++) {
            bomberExecute(b);
            // The step into AN_DIE matches neither pair and is not counted, so 15 phases give 14
            // switches.
            if ((action == AN_IDLE && b->action == AN_WALK) || (action == AN_WALK && b->action == AN_IDLE))
                switches++;
            action = b->action;
            if (b->action == AN_DIE)
                blastsAt = i;
        }
        EXPECT_EQ(requests.count(REQUEST_SOUND, SND_BOMBCOUNTDOWN), 7u);
        EXPECT_EQ(switches, 14) << "every phase but the last switches the twin";
        // At full speed the phases last 15, 14, ... 1 steps, which add up to 120. At half speed
        // about twice that is expected, but only a lower bound is asked for.
        if (speed == 1.0f)
            EXPECT_EQ(blastsAt, 120) << "15 + 14 + ... + 1";
        else
            EXPECT_GT(blastsAt, 220) << "slower in bullet time";
        // It was never struck: it bleeds, banks its kill and blasts.
        std::vector<Request> scores = requests.of(REQUEST_SCORE);
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_BLOOD_STREAM), 5u);
        GLOBAL_SPEED = 1.0f;
    }
}

TEST_F(BomberTest, InBulletTimeTheBlastFiresOnceAndItsEndBanksTheScore)
{
    for (int32_t hitCount : {0, 1}) {
        SCOPED_TRACE(hitCount);
        TearDown();
        SetUp();
        AiAgent* b = bomber();
        aiSetAnAction(b, AN_DIE);
        b->hitCount = hitCount;
        GLOBAL_SPEED = 0.3f;
        RequestRecorder requests;
        int steps = 0;
        // The end is seen by the bomber leaving its kind's list; its fields are still read after
        // that. The cap keeps a bomber that never leaves from hanging the test.
        while (b->inKindList && steps++ < 200)
            bomberExecute(b);
        GLOBAL_SPEED = 1.0f;
        EXPECT_EQ(b->inKindList, 0);
        EXPECT_EQ(b->health, 0);
        EXPECT_EQ(requests.count(REQUEST_SOUND, SND_EXPLOSION), 1u) << "frame 3 is held for several steps";
        std::vector<Request> scores = requests.of(REQUEST_SCORE);
        ASSERT_FALSE(scores.empty());
        EXPECT_EQ(scores.back().flags[1], hitCount > 0 ? 1 : 0) << "environmental once it has been hit";
        EXPECT_EQ(b->hitCount, 0);
    }
}

namespace {

// One row of the blast table: a victim placed to the right of BX, and what a single step of the
// bomber must leave of it. Health is compared in every row, while an action of -1, a vx of NAN or
// a null sound skips its check.
struct VictimCase {
    const char* name;
    int type;
    float distance;
    int32_t girlHurt; // the girl's hurtTimer when she is the victim
    bool removed;
    int32_t health, action; // -1: as it was
    float vx, vy;           // NAN: untouched
    // Random draws the step makes beyond those that the recorded spawn requests account for.
    uint32_t ownDraws;
    const char* sound; // one that must be among the requests, or null
};

} // namespace

// Distances are sampled at 200, 300 and 600 only, so a row shows on which side of a limit a victim
// falls, not where the limit lies. The bomber at 200 stays in its list with health 10, unlike the
// other kinds killed there, because it still has its own blast to play.
TEST_F(BomberTest, BlastVictimTable)
{
    const VictimCase cases[] = {
        {"the girl at 200 loses 36 and is thrown, lifted", AI_GIRL, 200, 0, false, 64, AN_HURT_AIR, 17, -5, 0,
         "sound 7"},
        {"the girl at 200 already hurting is only thrown", AI_GIRL, 200, 5, false, 100, AN_HURT_AIR, 17, -5, 0,
         nullptr},
        {"the girl at 300 is only thrown", AI_GIRL, 300, 0, false, 100, AN_HURT_AIR, 17, -5, 0, nullptr},
        {"the girl at 600 is untouched", AI_GIRL, 600, 0, false, 100, AN_IDLE, NAN, NAN, 0, nullptr},
        {"a stretch at 200 bursts", AI_STRETCH, 200, 0, true, 0, -1, NAN, NAN, 48, "sound 8"},
        {"a stretch at 300 is thrown down", AI_STRETCH, 300, 0, false, 100, AN_HURT, 17, -5, 0, nullptr},
        {"a stretch at 600 is untouched", AI_STRETCH, 600, 0, false, 100, -1, NAN, NAN, 0, nullptr},
        {"a spikeblob at 200 dies", AI_SPIKEBLOB, 200, 0, true, -10, AN_HURT, NAN, NAN, 15, "sound 8"},
        {"a spikeblob at 300 is untouched", AI_SPIKEBLOB, 300, 0, false, 100, -1, NAN, NAN, 0, nullptr},
        {"a squidy at 200 dies", AI_SQUIDY, 200, 0, true, -10, AN_HURT_AIR, 17, -5, 15, "sound 8"},
        {"a stabby at 300 is kicked away", AI_STABBY, 300, 0, false, 100, AN_HURT_AIR, 17, -5, 0, "sound 51"},
        {"a stabby at 200 dies with a cry", AI_STABBY, 200, 0, true, -10, AN_HURT_AIR, 17, -5, 15, "sound 50"},
        {"a bomber at 200 blasts next", AI_BOMBER, 200, 0, false, 10, AN_DIE, 17, -5, 15, "sound 50"},
        {"a bomber at 300 is thrown with its fuse lit", AI_BOMBER, 300, 0, false, 100, AN_HURT_AIR, 17, -5, 0,
         "sound 51"},
        {"a ghost at 300 is thrown flat", AI_GHOST, 300, 0, false, 66, AN_HURT_AIR, 40, 0, 0, nullptr},
        {"a ghost at 200 dies", AI_GHOST, 200, 0, true, 0, -1, NAN, NAN, 0, "sound 8"},
    };
    for (const VictimCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<ObjectRecord> others;
        // The girl is part of every world the fixture builds, so she is moved into place instead
        // of being added. When another kind is the victim she stays at 100, which is 900 from the
        // blast and beyond the 600 at which she is untouched.
        if (c.type != AI_GIRL)
            others.push_back(objectAt(c.type, static_cast<int>(BX + c.distance), static_cast<int>(FIGHT_FLOOR_Y)));
        AiAgent* b = bomber(others);
        AiAgent* v = c.type == AI_GIRL ? girlAI : agent(2);
        if (c.type == AI_GIRL)
            place(v, BX + c.distance, FIGHT_FLOOR_Y);
        v->hurtTimer = c.girlHurt;
        if (v->type != AI_GIRL)
            aiSetAnAction(v, AN_IDLE);
        // Starting from rest, the velocities compared below are the blast's alone.
        v->vx = v->vy = 0.0f;
        aboutToBlast(b);
        old = agentUndoOf(b);
        GIRL_POWER = 2400; // a full meter: a kill's score sends no power motes, whose draws are the score's own
        RequestRecorder requests;
        RandCounter draws;
        // Only the bomber is stepped, so a change in the victim comes from the blast and not from
        // the victim's own behaviour.
        bomberExecute(b);
        ASSERT_EQ(requests.count(REQUEST_SOUND, SND_EXPLOSION), 1u);
        EXPECT_EQ(v->inKindList, c.removed ? 0 : 1);
        EXPECT_EQ(v->health, c.health);
        if (c.action >= 0) {
            EXPECT_EQ(v->action, c.action);
        }
        // NAN equals nothing, itself included, so an untouched velocity must be skipped rather
        // than compared.
        if (!std::isnan(c.vx)) {
            EXPECT_FLOAT_EQ(v->vx, c.vx);
            EXPECT_FLOAT_EQ(v->vy, c.vy);
        }
        if (c.sound) {
            EXPECT_NE(requests.summary().find(c.sound), std::string::npos) << requests.summary();
        }
        EXPECT_EQ(draws.draws(), c.ownDraws + requests.spawnDraws());
        if (c.type == AI_BOMBER) {
            EXPECT_EQ(v->chainCount, 1);
            // The same 15 with which a fuse lit by a blow starts, and the length of the fuse's
            // first phase.
            EXPECT_EQ(v->hurtTimer, 15) << "its fuse lit";
        }
    }
}

TEST_F(BomberTest, BlastFlipsSwitchesAndThrowsGibsFromWhereItStands)
{
    AiAgent* b = bomber({objectAt(AI_FSWITCH, static_cast<int>(BX) + 100, static_cast<int>(FIGHT_FLOOR_Y)),
                         objectAt(AI_WSWITCH, static_cast<int>(BX) + 400, static_cast<int>(FIGHT_FLOOR_Y))});
    agent(2)->inputY = 0;
    agent(3)->inputY = 0;
    gibs[4].health = 50;
    gibs[4].type = AI_GIB;
    gibs[4].x = BX;
    gibs[4].y = FIGHT_FLOOR_Y - 100.0f;
    gibs[5].health = 50;
    gibs[5].x = BX; // on the blast's centre: no direction, so no push
    gibs[5].y = FIGHT_FLOOR_Y;
    aboutToBlast(b);
    old = agentUndoOf(b);
    bomberExecute(b);
    EXPECT_EQ(agent(2)->inputY, 1) << "within 256";
    EXPECT_EQ(agent(3)->inputY, 0) << "beyond 256";
    // The gib hangs straight above the blast, so the whole push goes into vy, and up is negative.
    EXPECT_FLOAT_EQ(gibs[4].vy, -40.0f);
    EXPECT_GE(gibs[4].health, 100);
    // A direction worked out by dividing by a distance of zero would give NaN, which also fails
    // these comparisons with 0.
    EXPECT_EQ(gibs[5].vx, 0.0f);
    EXPECT_EQ(gibs[5].vy, 0.0f);
}

// The bombers stand 200 apart, the distance at which the victim table has a bomber blast next. The
// chain count grows by one at each link, 0, 1, 2, so the badge is due at the third blast alone.
TEST_F(BomberTest, ThreeBombersChainAndOnlyTheThirdBlastEarnsTheChainBadge)
{
    AiAgent* b = bomber({objectAt(AI_BOMBER, static_cast<int>(BX) + 200, static_cast<int>(FIGHT_FLOOR_Y)),
                         objectAt(AI_BOMBER, static_cast<int>(BX) + 400, static_cast<int>(FIGHT_FLOOR_Y))});
    // The fixture wakes only the first bomber; the other two need the same start.
    for (int id = 2; id <= 3; id++) {
        agent(id)->active = 1;
        aiSetAnAction(agent(id), AN_IDLE);
    }
    aiSetAnAction(b, AN_DIE);
    RequestRecorder requests;
    int steps = 0;
    while (aiTypeHead[AI_BOMBER] && steps++ < 600)
        aiWalkKind(AI_BOMBER, bomberExecute);
    EXPECT_EQ(aiTypeHead[AI_BOMBER], nullptr) << "all three went off";
    EXPECT_EQ(requests.count(REQUEST_SOUND, SND_EXPLOSION), 3u);
    EXPECT_EQ(requests.count(REQUEST_BADGE, 19), 1u) << "chain depth 2 on the third";
    EXPECT_EQ(requests.count(REQUEST_BADGE, 20), 0u);
}

TEST_F(BomberTest, FirstBlowStunsAndLightsTheFuseLaterBlowsStrikeSparks)
{
    AiAgent* b = bomber();
    place(girlAI, BX - 50.0f, FIGHT_FLOOR_Y);
    b->hitFrom = 1;
    RequestRecorder requests;
    bomberExecute(b);
    EXPECT_EQ(b->health, 45);
    EXPECT_EQ(b->action, AN_DAZED);
    EXPECT_EQ(b->hurtTimer, 15);
    EXPECT_EQ(requests.count(REQUEST_SCORE), 1u);
    EXPECT_EQ(requests.count(REQUEST_SOUND, SND_BOMBER_DEATH), 1u);
    EXPECT_GT(b->vx, 0.0f) << "knocked away from her";
    // Cleared so that the second blow is counted alone: it must cost no health and bring no score.
    requests.clear();
    b->hitFrom = 1;
    bomberExecute(b);
    EXPECT_EQ(b->health, 45);
    EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_SPARKS_FEW), 2u);
    EXPECT_EQ(requests.count(REQUEST_SCORE), 0u);
    // A blow from her own position: no direction to be knocked in.
    TearDown();
    SetUp();
    b = bomber();
    // With both at the same point the knock has no length to divide by. The position is checked
    // along with the velocity, since a NaN in one would spread to the other as the bomber moves.
    place(girlAI, BX, FIGHT_FLOOR_Y);
    b->hitFrom = 1;
    bomberExecute(b);
    EXPECT_TRUE(std::isfinite(b->x) && std::isfinite(b->vx));
}
