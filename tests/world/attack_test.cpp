// Attack resolution: whom a swing strikes and what the victim is told, once per swing; the kicks, the slide
// trip, movement blocked by blows and bodies, the launched-body crash and the blood kicked up from stains.
#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/tilemap.h"
#include "shell/random.h"
#include "support/fightfixture.h"
#include "support/randcount.h"
#include "support/requests.h"
#include "world/attack.h"
#include "world/girl.h"
#include "world/kickup.h"
#include "world/registry.h"

#include <cmath>

namespace {

using namespace fightinput;

// Her punch reaches 10 to 50 units ahead at chest height; the up attack spans both sides above her head; the
// drop attack strikes under her feet.
const FrameBox PUNCH_BOX = mirroredBox(-50, -10, -80, -40);
// Offsets are from the point at her feet, with y growing downwards, so -150 to -60 lies above the
// floor she stands on.
const FrameBox UP_BOX = frameBox(-40, 40, -150, -60);
const FrameBox DROP_BOX = frameBox(-18, 18, -30, 12);

// Her x in most of these tests. It falls in tile column 31, as 1000 / 32 is 31.25.
constexpr float GX = 1000.0f;

// Replaces the girl's attack animations with short ones whose boxes are known, so that whether a
// blow reaches depends only on the positions a test picks. A test that needs other frames calls
// setFrames again for itself.
struct AttackTest : FightFixture {
    void SetUp() override
    {
        FightFixture::SetUp();
        for (int32_t a : {AN_PUNCH_1, AN_LOW_PUNCH_1, AN_AIR_ATTACK_1})
            setFrames(AI_GIRL, a, swingFrames(3, 2, 1, 2, PUNCH_BOX));
        setFrames(AI_GIRL, AN_ATTACK_UP, swingFrames(3, 2, 1, 2, UP_BOX));
        setFrames(AI_GIRL, AN_DROP_ATTACK, swingFrames(3, 2, 1, 2, DROP_BOX));
        setFrames(AI_GIRL, AN_SIDE_KICK, swingFrames(3, 2, 1, 1, PUNCH_BOX));
        setFrames(AI_GIRL, AN_UP_KICK, swingFrames(3, 2, 1, 1, UP_BOX));
    }
    // The girl's swing as it stands at frame `frame`, a new one: her serial went up and is not yet announced.
    static void swing(int32_t action, int32_t frame = 1, int32_t tick = 0)
    {
        girlAI->action = action;
        girlAI->frame = frame;
        girlAI->frameTick = tick;
        // Raising the serial is what makes this a new swing. Without it the resolver would take
        // the call for a later frame of the previous swing and answer ATTACK_NOTHING.
        AttackNum[girlAI->id]++;
    }
};

// A mark is the serial of the swing that dealt with the victim, kept for each pair of attacker and
// victim. Old marks go stale without being cleared: one left by swing 4 no longer counts once the
// attacker's serial is 5.
bool marked(const AiAgent* a, const AiAgent* v) { return AttackHitBy[a->id][v->id] == AttackNum[a->id]; }

// One row is a swing, the state of a single possible victim, and what the resolver must leave
// behind. dx is the victim's offset from GX, draws leaves out the random numbers used up by
// spawned sparks, and requests is the recorder's summary, empty when nothing was asked for.
struct ResolverCase {
    const char* name;
    int32_t action, frame;
    bool girlInAir, girlOnIce, dash;
    int32_t type;
    float dx;
    int32_t victimAction;
    bool victimInAir;
    int32_t victimInputY, victimHealth;
    int32_t result, hitFrom, hitState;
    bool marked;
    uint32_t draws;
    const char* requests;
};

} // namespace

// Each row gets a world of its own, with the girl and one object. States are written straight into
// the agents and the resolver is called directly, with no game step in between that could change
// them.
TEST_F(AttackTest, ResolverScenarios)
{
    // The result and the mark are separate answers. A stretch behind her gives ATTACK_MISSED and
    // stays unmarked, while a wall switch in reach also gives ATTACK_MISSED but is marked, so the
    // swing is spent on it. The hit state varies as well: 1 for a punch, 100 for the drop attack,
    // 0 for a door or a ghost.
    const ResolverCase cases[] = {
        {"a punch hits a stretch ahead", AN_PUNCH_1, 1, false, false, false, AI_STRETCH, 30, AN_IDLE, false, 0, 100,
         ATTACK_HIT, 1, 1, true, 3, ""},
        {"a punch misses a stretch behind her", AN_PUNCH_1, 1, false, false, false, AI_STRETCH, -30, AN_IDLE, false, 0,
         100, ATTACK_MISSED, 0, 0, false, 0, ""},
        {"a guard blocks the punch", AN_PUNCH_1, 1, false, false, false, AI_STRETCH, 30, AN_GUARD, false, 0, 100,
         ATTACK_BLOCKED, 1, 0, true, 2, "particle 26, particle 29"},
        {"a guard on ice is pushed", AN_PUNCH_1, 1, false, true, false, AI_STRETCH, 30, AN_GUARD_HIGH, false, 0, 100,
         ATTACK_PUSHED, 1, 0, true, 2, "particle 26, particle 29"},
        {"the drop attack goes through the guard", AN_DROP_ATTACK, 1, false, false, false, AI_STRETCH, 10, AN_GUARD,
         false, 0, 100, ATTACK_HIT, 1, 100, true, 0, ""},
        {"the up attack adds one to the hit state", AN_ATTACK_UP, 1, false, false, false, AI_STRETCH, 20, AN_IDLE,
         false, 0, 100, ATTACK_HIT, 1, 1, true, 0, ""},
        {"both in the air: a launching hit", AN_AIR_ATTACK_1, 1, true, false, false, AI_STRETCH, 30, AN_FALL, true, 0,
         100, ATTACK_PUSHED, 1, 1, true, 3, ""},
        {"a squidy in the air is not launched", AN_AIR_ATTACK_1, 1, true, false, false, AI_SQUIDY, 30, AN_RUN, true, 0,
         100, ATTACK_HIT, 1, 1, true, 3, ""},
        {"a door ahead takes the blow alone", AN_PUNCH_1, 1, false, false, false, AI_DOOR, 30, AN_IDLE, false, 0, 100,
         ATTACK_HIT, 1, 0, true, 3, ""},
        {"the up attack finds a door behind her", AN_ATTACK_UP, 1, false, false, false, AI_DOOR, -30, AN_IDLE, false, 0,
         100, ATTACK_HIT, -1, 0, true, 3, ""},
        {"a punch leaves a door behind her alone", AN_PUNCH_1, 1, false, false, false, AI_DOOR, -30, AN_IDLE, false, 0,
         100, ATTACK_MISSED, 0, 0, false, 0, ""},
        {"a door out of reach is not marked", AN_PUNCH_1, 1, false, false, false, AI_DOOR, 80, AN_IDLE, false, 0, 100,
         ATTACK_MISSED, 0, 0, false, 0, ""},
        {"a floor switch blocks the punch", AN_PUNCH_1, 1, false, false, false, AI_FSWITCH, 30, AN_IDLE, false, 0, 100,
         ATTACK_BLOCKED, 0, 0, true, 2, "particle 26, particle 29"},
        {"a wall switch absorbs the punch", AN_PUNCH_1, 1, false, false, false, AI_WSWITCH, 30, AN_IDLE, false, 0, 100,
         ATTACK_MISSED, 0, 0, true, 0, ""},
        {"a wall switch after the punch's first frame", AN_PUNCH_1, 2, false, false, false, AI_WSWITCH, 30, AN_IDLE,
         false, 0, 100, ATTACK_NOTHING, 0, 0, true, 0, ""},
        {"a dash punch passes the wall switch", AN_PUNCH_1, 1, false, false, true, AI_WSWITCH, 30, AN_IDLE, false, 0,
         100, ATTACK_HIT, 1, 1, true, 3, ""},
        {"an open blade door absorbs the punch", AN_PUNCH_1, 1, false, false, false, AI_VBLADEDOOR, 30, AN_IDLE, false,
         1, 100, ATTACK_MISSED, 0, 0, true, 0, ""},
        {"a shut blade door blocks it", AN_PUNCH_1, 1, false, false, false, AI_VBLADEDOOR, 30, AN_IDLE, false, 0, 100,
         ATTACK_BLOCKED, 0, 0, true, 2, "particle 26, particle 29"},
        {"a stabby's drop attack blocks with two sparks", AN_PUNCH_1, 1, false, false, false, AI_STABBY, 30,
         AN_DROP_ATTACK, false, 0, 100, ATTACK_BLOCKED, 1, 0, true, 4, "particle 26, particle 26, particle 29"},
        {"a guarding stabby is pushed off ice too", AN_PUNCH_1, 1, false, false, false, AI_STABBY, 30, AN_GUARD, false,
         0, 100, ATTACK_PUSHED, 1, 0, true, 2, "particle 26, particle 29"},
        {"a ghost's guard", AN_PUNCH_1, 1, false, false, false, AI_GHOST, 30, AN_GUARD, false, 0, 100, ATTACK_BLOCKED,
         1, 0, true, 2, "particle 26, particle 29"},
        {"a ghost is struck without a hit state", AN_PUNCH_1, 1, false, false, false, AI_GHOST, 30, AN_IDLE, false, 0,
         100, ATTACK_HIT, 1, 0, true, 3, ""},
        {"a bomber on the floor guards", AN_PUNCH_1, 1, false, false, false, AI_BOMBER, 30, AN_IDLE, false, 0, 100,
         ATTACK_BLOCKED, 0, 0, true, 2, "particle 26, particle 29"},
        {"the dead are not struck", AN_PUNCH_1, 1, false, false, false, AI_STRETCH, 30, AN_IDLE, false, 0, 0,
         ATTACK_MISSED, 0, 0, false, 0, ""},
        {"the level end takes no blows", AN_PUNCH_1, 1, false, false, false, AI_LEVELEND, 30, AN_IDLE, false, 0, 100,
         ATTACK_MISSED, 0, 0, false, 0, ""},
        {"but the heart does", AN_PUNCH_1, 1, false, false, false, AI_LEVELEND, 30, 3, false, 0, 100, ATTACK_HIT, 1, 1,
         true, 3, ""},
    };
    for (const ResolverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp before the body and runs TearDown once more after it, so the
        // fixture has to bear two SetUps at the start and two TearDowns at the end. The checks
        // inside the loop are EXPECTs, which do not leave the body and skip the TearDown.
        SetUp();
        build(GX, FIGHT_FLOOR_Y, {objectAt(c.type, static_cast<int>(GX + c.dx), static_cast<int>(FIGHT_FLOOR_Y))});
        AiAgent* g = girlAI;
        AiAgent* v = agent(1);
        g->onFloor = c.girlInAir ? 0 : 1;
        g->onIce = c.girlOnIce ? 1 : 0;
        GIRL_DRAW_DASH = c.dash ? 1 : 0;
        v->action = c.victimAction;
        v->frame = 0;
        v->onFloor = c.victimInAir ? 0 : 1;
        v->inputY = c.victimInputY;
        v->health = c.victimHealth;
        // Starting from rest means that the speed checked for a pushed guard comes from the push
        // alone.
        v->vx = 0.0f;
        swing(c.action, c.frame);
        // The random index is fixed and the two recorders are made only after the world is built,
        // so they see nothing but the resolver's own draws and requests.
        setRandIndex(0);
        RequestRecorder requests;
        RandCounter draws;
        EXPECT_EQ(aiCheckForAttackSuccess(g), c.result);
        EXPECT_EQ(v->hitFrom, c.hitFrom);
        EXPECT_EQ(v->hitState, c.hitState);
        EXPECT_EQ(marked(g, v), c.marked);
        // Spawning sparks draws random numbers too. spawnDraws takes those out, so a blocked punch
        // counts 2 of its own whatever its particles use.
        EXPECT_EQ(draws.draws(), c.draws + requests.spawnDraws()) << "its own draws, then the sparks'";
        EXPECT_EQ(requests.summary(), c.requests);
        // ATTACK_PUSHED is also the answer for the launching hit in the air, which has hit state 1
        // and is left out here. A pushed guard gets half of her top speed if she stands on ice and
        // a quarter if not, as in the stabby's row.
        if (c.result == ATTACK_PUSHED && c.hitState == 0) {
            EXPECT_EQ(v->vx, (c.girlOnIce ? 0.5f : 0.25f) * g->maxSpeed);
        }
        // The swing resolves once: later frames of it strike nothing new.
        EXPECT_EQ(aiCheckForAttackSuccess(g), ATTACK_NOTHING);
        TearDown();
    }
}

// First her punch on a stretch, with the blood's velocity worked out from the random table, then
// the stretch's blow on her.
TEST_F(AttackTest, BlowValuesComeFromThreeDrawsInOrder)
{
    build(GX, FIGHT_FLOOR_Y, {objectAt(AI_STRETCH, 1030, static_cast<int>(FIGHT_FLOOR_Y))});
    AiAgent* g = girlAI;
    AiAgent* v = agent(1);
    g->onFloor = v->onFloor = 1;
    swing(AN_PUNCH_1);
    // The draws read the table from the index set here, so the three values are entries 7, 8 and
    // 9. The first scales both axes, the second only x and the third only y. Swapping two draws in
    // the resolver would break the check.
    setRandIndex(7);
    float r = -3.0f * static_cast<float>(rList[7]) / 32767.0f;
    float r2 = static_cast<float>(rList[8]) / 32767.0f, r3 = static_cast<float>(rList[9]) / 32767.0f;
    ASSERT_EQ(aiCheckForAttackSuccess(g), ATTACK_HIT);
    // The comparison is exact, so the factors stand in a fixed order: regrouping a product of
    // floats can change its last bit.
    EXPECT_EQ(v->hitVx, 4.0f * 0.70710677f * r2 * r) << "not negated: the victim is right of her";
    EXPECT_EQ(v->hitVy, 4.0f * 0.70710677f * r3 * r);
    // The hit point, from the centre of its hurt box and the middle of the two boxes' heights.
    EXPECT_EQ(v->hitX, static_cast<float>(((1018 + 1041) >> 1) - 1030));
    // 463 and 503 are the punch box's -80 and -40 measured from the floor at 543, and 448 to 543
    // is the hurt box. They add up to 1957, the shift gives 489, and less 543 that is -54. For x,
    // 2059 >> 1 is 1029, so the point lies at -1.
    EXPECT_EQ(v->hitY, static_cast<float>(((463 + 503 + 448 + 543) >> 2) - 543));

    // An enemy's blow on her: hitFrom by the side it came from, three draws, and only while she can be hurt.
    v->action = AN_ATTACK_UP;
    setFrames(AI_STRETCH, AN_ATTACK_UP, swingFrames(1, 2, 0, 0, PUNCH_BOX));
    // Facing left turns the box towards her: from 1030 it covers 980 to 1020, with her at 1000
    // inside it.
    v->facingRight = 0;
    AttackNum[v->id]++;
    GIRL_INVINSIBLE = 1;
    EXPECT_EQ(aiCheckForAttackSuccess(v), ATTACK_MISSED);
    EXPECT_EQ(g->hitFrom, 0) << "invincible";
    GIRL_INVINSIBLE = 0;
    // The swing that missed her while she was invincible is used up, so the blow that may hurt her
    // needs a new serial.
    AttackNum[v->id]++;
    RandCounter draws;
    EXPECT_EQ(aiCheckForAttackSuccess(v), ATTACK_HIT);
    EXPECT_EQ(draws.draws(), 3u);
    EXPECT_EQ(g->hitFrom, -1) << "the blow came from her right";
    EXPECT_TRUE(marked(v, g));
    EXPECT_EQ(aiCheckForAttackSuccess(v), ATTACK_NOTHING) << "once per swing";
}

TEST_F(AttackTest, DropAttackOnTheHurtCentreHasNoBloodDirection)
{
    // The hit point lies on the centre of the hurt box: length 0, no velocity, nothing that is not finite.
    build(GX, FIGHT_FLOOR_Y, {objectAt(AI_STRETCH, 1000, static_cast<int>(FIGHT_FLOOR_Y))});
    // Both boxes are centred on x, and victim and girl stand at the same place, so no sideways
    // offset is left.
    setFrames(AI_STRETCH, AN_IDLE, {fightFrame(frameBox(-10, 10, -40, 0), absentBox(), 1)});
    setFrames(AI_GIRL, AN_DROP_ATTACK, {fightFrame(FIGHT_STAND, frameBox(-10, 10, -36, 0), 1)});
    AiAgent* v = agent(1);
    // The animation set above has a single frame, so the swing stands at frame 0 and not at the
    // helper's default of 1.
    swing(AN_DROP_ATTACK, 0);
    ASSERT_EQ(aiCheckForAttackSuccess(girlAI), ATTACK_HIT);
    EXPECT_EQ(v->hitX, 0.0f);
    // The hurt box runs from -40 to 0, and its centre is at -20.
    EXPECT_EQ(v->hitY, -20.0f);
    // Scaling a direction of length 0 to unit length would divide by zero. A NaN compares unequal
    // to everything, so these two checks would catch it.
    EXPECT_EQ(v->hitVx, 0.0f);
    EXPECT_EQ(v->hitVy, 0.0f);
}

// Here the blows come from whole game steps with pressed keys, so the action, the serial and the
// marks are all set by the game itself.
TEST_F(AttackTest, OneSwingStrikesEachVictimOnceAndTheNextSwingAgain)
{
    // A punch whose every frame overlaps the stretch, played by her own step.
    setFrames(AI_GIRL, AN_PUNCH_1, swingFrames(5, 2, 0, 4, PUNCH_BOX));
    build(GX, FIGHT_FLOOR_Y, {objectAt(AI_STRETCH, 1045, static_cast<int>(FIGHT_FLOOR_Y), 100)});
    AiAgent* v = agent(1);
    step(NONE, 3); // both find the floor
    RequestRecorder requests;
    step(RIGHT + ATTACK);
    ASSERT_EQ(girlAI->action, AN_PUNCH_1);
    // The serial the game gave this swing. Later checks compare against it, as its absolute value
    // does not matter.
    int32_t serial = AttackNum[girlAI->id];
    // Attack stays held for all nine steps. Holding is not a new press, so the serial stands still
    // and the overlapping frames must not strike again.
    step(RIGHT + ATTACK, 9);
    EXPECT_EQ(requests.count(REQUEST_SOUND, SND_HIT_IMPACT), 1u) << requests.summary();
    EXPECT_EQ(v->health, 100 - 12) << "struck once";
    EXPECT_EQ(AttackNum[girlAI->id], serial);
    // A new press while the swing plays chains into the next punch: a new serial, struck again.
    requests.clear();
    // Letting go of attack for one step makes the next one count as a fresh press.
    step(RIGHT);
    step(RIGHT + ATTACK, 6);
    EXPECT_EQ(AttackNum[girlAI->id], serial + 1);
    EXPECT_EQ(requests.count(REQUEST_SOUND, SND_HIT_IMPACT), 1u) << requests.summary();
}

// The check answers 1 when the mover is stopped and 0 when it may go on. The girl moves in the
// first half and the stretch in the second, against the same pair of agents.
TEST_F(AttackTest, BlowsInProgressBlockMovementEvenOfTheInvincibleButHerKicksDoNot)
{
    build(GX, FIGHT_FLOOR_Y, {objectAt(AI_STRETCH, 1040, static_cast<int>(FIGHT_FLOOR_Y))});
    AiAgent* g = girlAI;
    AiAgent* v = agent(1);
    // The stretch's strike reaches 10 to 50 units ahead of it: over her body, though the bodies do not meet.
    setFrames(AI_STRETCH, AN_ATTACK_UP, swingFrames(1, 2, 0, 0, PUNCH_BOX));
    v->action = AN_ATTACK_UP;
    v->frame = 0;
    v->facingRight = 0;
    AttackNum[v->id] = 1;
    // At 12 units a step her body still falls short of the stretch's, so only the strike, covering
    // 990 to 1030, can stop her.
    g->vx = 12.0f;
    v->scratchNext = nullptr;
    GIRL_INVINSIBLE = 20;
    EXPECT_EQ(aiCheckForHitOrObjectCollision(g, nullptr, v), 1) << "the blow stops her though it cannot hurt her";
    // Writes the mark by hand, as if the blow had landed. The strike's box has not moved, so the
    // mark alone sets her free.
    AttackHitBy[v->id][g->id] = AttackNum[v->id];
    EXPECT_EQ(aiCheckForHitOrObjectCollision(g, nullptr, v), 0) << "not once it has struck her";

    // Her own kick does not stop the stretch walking into it; her body does.
    g->action = AN_SIDE_KICK;
    // At this frame her kick reaches from 1010 to 1050, over the stretch at 1040. Were kicks to
    // block as blows do, the stretch would be stopped.
    g->frame = 1;
    AttackNum[g->id] = 1;
    v->action = AN_WALK;
    v->vx = -1.0f;
    g->scratchNext = nullptr;
    EXPECT_EQ(aiCheckForHitOrObjectCollision(v, nullptr, g), 0);
    // At 1015 the bodies overlap, with hurt boxes that reach about 12 units to either side of each
    // agent.
    place(v, 1015.0f, FIGHT_FLOOR_Y);
    EXPECT_EQ(aiCheckForHitOrObjectCollision(v, nullptr, g), 1) << "into her body";
    EXPECT_EQ(v->vx, 0.0f);
    // Walking away from a body it overlaps is free; a body on ice is shoved along.
    v->vx = 1.0f;
    EXPECT_EQ(aiCheckForHitOrObjectCollision(v, nullptr, g), 0);
    // Walking into her again, now with her on ice: the walker is still reported as stopped, but
    // she slides off at -1.5 from its -2.
    v->vx = -2.0f;
    g->onIce = 1;
    g->vx = 0.0f;
    EXPECT_EQ(aiCheckForHitOrObjectCollision(v, nullptr, g), 1);
    EXPECT_EQ(g->vx, -1.5f);
}

// All three objects stand on the same spot, so one kick meets each of them and the differences
// come from their kinds. A side kick pushes by 2 and leaves the wall switch alone; an up kick
// pushes by 3 and leaves the floor switch alone. The sign follows her facing.
TEST_F(AttackTest, KicksPushByFacingAndSkipTheOtherSwitch)
{
    build(GX, FIGHT_FLOOR_Y,
          {objectAt(AI_STRETCH, 1030, static_cast<int>(FIGHT_FLOOR_Y)),
           objectAt(AI_FSWITCH, 1030, static_cast<int>(FIGHT_FLOOR_Y)),
           objectAt(AI_WSWITCH, 1030, static_cast<int>(FIGHT_FLOOR_Y))});
    AiAgent* g = girlAI;
    for (int32_t id = 1; id <= 3; id++) {
        agent(id)->action = AN_IDLE;
        agent(id)->frame = 0;
    }
    struct Case {
        int32_t action, facing;
        float x;
        int32_t result, stretch, floorSwitch, wallSwitch;
    };
    // Facing left from 1060, the side kick covers 1010 to 1050 and finds the objects at 1030. From
    // 1140 it covers 1090 to 1130 and finds none, which is KICK_MISSED. KICK_NO_BOX means that the
    // frame has no box to strike with at all.
    const Case cases[] = {
        {AN_SIDE_KICK, 1, 1000, KICK_LANDED, 2, 2, 0},   {AN_UP_KICK, 1, 1000, KICK_LANDED, 3, 0, 3},
        {AN_SIDE_KICK, 0, 1060, KICK_LANDED, -2, -2, 0}, {AN_UP_KICK, 0, 1060, KICK_LANDED, -3, 0, -3},
        {AN_SIDE_KICK, 0, 1140, KICK_MISSED, 0, 0, 0},   {AN_IDLE, 1, 1000, KICK_NO_BOX, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (int32_t id = 1; id <= 3; id++)
            agent(id)->kickPush = 0;
        place(g, c.x, FIGHT_FLOOR_Y);
        g->action = c.action;
        g->frame = 1;
        g->facingRight = c.facing;
        RandCounter draws;
        EXPECT_EQ(aiCheckForKickSuccess(g), c.result) << c.action << " facing " << c.facing;
        EXPECT_EQ(agent(1)->kickPush, c.stretch) << c.action << " facing " << c.facing;
        EXPECT_EQ(agent(2)->kickPush, c.floorSwitch) << c.action << " facing " << c.facing;
        EXPECT_EQ(agent(3)->kickPush, c.wallSwitch) << c.action << " facing " << c.facing;
        // Kicks must draw no random numbers, or the sequence would shift for whatever draws next.
        EXPECT_EQ(draws.draws(), 0u);
    }
}

// The second stretch is as near to her as the first and differs in being off the floor, while the
// last one is on the floor but 80 units away. Each rule is thus tested on its own.
TEST_F(AttackTest, SlideTripsStandingEnemiesOfItsRow)
{
    build(GX, FIGHT_FLOOR_Y,
          {objectAt(AI_STRETCH, 1010, static_cast<int>(FIGHT_FLOOR_Y)),
           objectAt(AI_STRETCH, 990, static_cast<int>(FIGHT_FLOOR_Y)),
           objectAt(AI_BOMBER, 1005, static_cast<int>(FIGHT_FLOOR_Y)),
           objectAt(AI_STRETCH, 1080, static_cast<int>(FIGHT_FLOOR_Y))});
    agent(1)->onFloor = 1;
    agent(2)->onFloor = 0; // a stretch in the air is not tripped
    agent(4)->onFloor = 1; // out of reach
    RequestRecorder requests;
    aiSlideKick(girlAI);
    for (int32_t id : {1, 3}) {
        EXPECT_EQ(agent(id)->action, AN_HURT_AIR) << id;
        EXPECT_EQ(agent(id)->vx, 4.0f) << id;
        // y grows downwards, so -12 throws the body up.
        EXPECT_EQ(agent(id)->vy, -12.0f) << id;
        EXPECT_EQ(agent(id)->aiState, 240) << id;
    }
    EXPECT_NE(agent(2)->action, AN_HURT_AIR);
    EXPECT_NE(agent(4)->action, AN_HURT_AIR);
    // One badge request for each body tripped, and no other request from the slide.
    EXPECT_EQ(requests.summary(), "badge 23, badge 23");
}

// The same flight is run twice from the same place: first with a living body, which goes on
// through those it meets, then with a dead one, which ends at the first.
TEST_F(AttackTest, LaunchedBodyCrashesIntoWhatLiesAheadAndDiesWhenDead)
{
    build(GX, FIGHT_FLOOR_Y,
          {objectAt(AI_STRETCH, 1000, static_cast<int>(FIGHT_FLOOR_Y), 1),
           objectAt(AI_STRETCH, 1010, static_cast<int>(FIGHT_FLOOR_Y), 1),
           objectAt(AI_STRETCH, 995, static_cast<int>(FIGHT_FLOOR_Y)),
           objectAt(AI_BOMBER, 1015, static_cast<int>(FIGHT_FLOOR_Y))});
    AiAgent* l = agent(1);
    l->action = AN_HURT_AIR;
    Vec2f v = {10.0f, 6.0f};
    ASSERT_EQ(aiHitInAirAgentCollision(l, &v), 0);
    // The cell's list runs from the last filed: the bomber is met first, at full speed, then the stretch ahead
    // at the speed cut to 0.3.
    AiAgent* bomber = agent(4);
    EXPECT_EQ(bomber->action, AN_HURT_AIR);
    // The one struck takes 0.93 of the speed: 10 gives 9.3, and the fall of 6 is turned into a
    // rise of 5.58.
    EXPECT_FLOAT_EQ(bomber->vx, 9.3f);
    EXPECT_FLOAT_EQ(bomber->vy, -0.93f * 6.0f);
    EXPECT_EQ(bomber->hurtTimer, 15);
    EXPECT_EQ(bomber->stunTimer, 15);
    AiAgent* ahead = agent(2);
    EXPECT_EQ(ahead->action, AN_HURT_AIR);
    EXPECT_EQ(ahead->param, 0) << "a stationary stretch knocked over patrols from then on";
    EXPECT_EQ(ahead->active, 1);
    EXPECT_EQ(ahead->aiState, 240);
    // The bomber left the flight 0.3 of its speed, so 10 has become 3 and this stretch gets 2.79.
    EXPECT_FLOAT_EQ(ahead->vx, 0.93f * 3.0f);
    EXPECT_NE(agent(3)->action, AN_HURT_AIR) << "behind the flight";

    // A dead launched body dies on the first one it meets.
    for (int32_t id = 2; id <= 4; id++)
        agent(id)->action = AN_IDLE;
    l->health = -1;
    girlAI->comboCount = 4;
    RequestRecorder requests;
    // The velocity is handed over by address and was cut on the way through the first flight, so
    // it is set afresh.
    v = {10.0f, 6.0f};
    ASSERT_EQ(aiHitInAirAgentCollision(l, &v), 1);
    EXPECT_EQ(l->health, 0);
    EXPECT_EQ(l->action, AN_DIE);
    EXPECT_EQ(l->inKindList, 0);
    // Its point went to a pop-up at the girl's combo, doubled for the crash.
    EXPECT_EQ(l->scorePoints, 0);
    EXPECT_EQ(sc[0].points, 1);
    // The girl's combo of 4 doubled.
    EXPECT_EQ(sc[0].multiplier, 8);
    EXPECT_EQ(requests.summary(), gibBurstSummary() + ", score 1111, particle 28");
    // Everyone was put back to idle before this flight, so the bomber's state shows that it was
    // struck a second time.
    EXPECT_EQ(bomber->action, AN_HURT_AIR);
    EXPECT_NE(ahead->action, AN_HURT_AIR) << "the scan stopped at the first";
}

TEST_F(AttackTest, StainedFloorsKickUpBlood)
{
    build(GX, FIGHT_FLOOR_Y);
    AiAgent* g = girlAI;
    g->onFloor = 1;
    g->inFloor = 0;
    // The floor lies at 543, which is row 16, and the tile that bears her is the next one down.
    // With column 31 that makes the cell at column 31, row 17.
    int32_t* under = mapTilePictureCell(static_cast<int32_t>(GX) >> 5, (static_cast<int32_t>(FIGHT_FLOOR_Y) >> 5) + 1);
    ASSERT_NE(under, nullptr);
    RequestRecorder requests;
    *under = 200;
    // Pictures above 200 count as stained, so 200 and 201 test the two sides of the limit.
    aiKickUpMoreBlood(g, 3.0f, -3.0f);
    EXPECT_EQ(requests.summary(), "") << "a clean floor";
    *under = 201;
    aiKickUpBlood(g, 3.0f, -3.0f);
    aiKickUpMoreBlood(g, 3.0f, -5.0f);
    ASSERT_EQ(requests.summary(), "particle 33, particle 33, particle 33, particle 33");
    EXPECT_EQ(requests.requests[0].agent, nullptr);
    EXPECT_EQ(requests.requests[0].x, g->x);
    // The last request has the speed given to the second call, so the requests stand in the order
    // of the calls.
    EXPECT_EQ(requests.requests[3].vy, -5.0f);
    // The tile below keeps its stain, so being off the floor is the only thing that can hold the
    // blood back.
    g->onFloor = 0;
    aiKickUpBlood(g, 3.0f, -3.0f);
    EXPECT_EQ(requests.requests.size(), 4u) << "not in the air";
    // At the bottom of the map the tile under the feet lies outside it: nothing is read there.
    place(g, 100.0f, static_cast<float>(TILEMAP_Y * 32 - 1));
    // She is back on the floor, so this time it is the map's edge and not the air that must stop
    // the blood. Her row is TILEMAP_Y - 1, and the one below would be TILEMAP_Y, past the last.
    g->onFloor = 1;
    aiKickUpBlood(g, 3.0f, -3.0f);
    EXPECT_EQ(requests.requests.size(), 4u);
}
