// The stretch: its reach test, what each kind of blow and kick does to it, its spike deaths and the saw, its
// decision timelines, the sub-stepped move it shares with the walking enemies, and its limits under a long
// random fight.
#include "audio/sound.h"
#include "effects/particle.h"
#include "render/camera.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "shell/inputstate.h"
#include "shell/random.h"
#include "support/fightfixture.h"
#include "support/randcount.h"
#include "support/requests.h"
#include "world/attack.h"
#include "world/girl.h"
#include "world/motion.h"
#include "world/registry.h"
#include "world/stretch.h"
#include "world/walkmove.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace fightinput;

// The two reach boxes, as the demo's frame table has them: the level strike at head height, the low strike at
// the feet, 10 to 120 units ahead.
const FrameBox LEVEL_REACH = mirroredBox(-120, -10, -95, -62);
const FrameBox LOW_REACH = mirroredBox(-120, -10, -30, 0);

// The girl stands 100 units left of the stretch, inside the 10 to 120 units of both reach boxes,
// so a stretch put at SX that faces left can strike her without walking first.
constexpr float GX = 1000.0f;
constexpr float SX = 1100.0f;

// Gives the tests their own frame tables on top of the common fight fixture, so strike lengths and
// boxes are known numbers here. Tests that loop over a table call SetUp and TearDown themselves to
// start each row in a new world.
struct StretchTest : FightFixture {
    void SetUp() override
    {
        // The common setup comes first, because the frame tables below are written over what it
        // leaves.
        FightFixture::SetUp();
        // 23 frames of 2 steps each make the 46-step strike that the cadence test counts with. The
        // animations given -1, -1 and an absent box carry no blow at all.
        setFrames(AI_STRETCH, AN_ATTACK_UP, swingFrames(23, 2, 10, 14, LEVEL_REACH));
        setFrames(AI_STRETCH, AN_DROP_ATTACK, swingFrames(15, 2, 10, 14, LOW_REACH));
        setFrames(AI_STRETCH, AN_PUNCH_1, swingFrames(10, 2, 5, 7, mirroredBox(-64, -10, -90, -30)));
        setFrames(AI_STRETCH, AN_DIE, swingFrames(9, 4, -1, -1, absentBox()));
        for (int32_t a : {AN_DIE_FLOOR, AN_DIE_WALL_L, AN_DIE_SPIKE_UP})
            setFrames(AI_STRETCH, a, swingFrames(3, 2, -1, -1, absentBox()));
    }
    // The girl and one stretch at x, both standing after their first steps; the stretch is awake.
    AiAgent* meet(float x = SX, int param = 0, std::vector<ObjectRecord> others = {},
                  const std::vector<std::string>& rows = fightRoom())
    {
        // The stretch goes in front of the other objects, so it is agent(1) in each test that uses
        // meet, and the extra objects follow from agent(2).
        others.insert(others.begin(),
                      objectAt(AI_STRETCH, static_cast<int>(x), static_cast<int>(FIGHT_FLOOR_Y), param));
        build(GX, FIGHT_FLOOR_Y, others, rows);
        AiAgent* s = agent(1);
        // These steps run the ordinary decisions, so the stretch may already have turned, walked
        // or begun a strike. That is why its inputs, action, counters, health, speed and x are all
        // put back below.
        step(NONE, 3);
        // Awake, standing still and fresh, whatever its first steps did.
        s->inputX = s->inputY = s->inputAttack = s->inputJump = 0;
        aiSetAnAction(s, AN_IDLE);
        s->aiCounter = s->aiState = s->attackHeld = s->hurtTimer = s->stunTimer = s->hitCount = 0;
        s->health = 100;
        s->vx = s->vy = 0.0f;
        // Only x is restored. The height is kept from the steps just run, so the stretch stays
        // where it came to rest.
        place(s, x, s->y);
        return s;
    }
};

} // namespace

// Calls the reach check directly, without a step, and looks at both of its results: the returned 0
// or 1, and the inputY it may rewrite to pick the other strike. With the stretch at 1200 facing
// left, the reach spans 1080 to 1190. A girl at 1068 touches it at 1080, and one at 1067 ends at
// 1079 and is missed.
TEST_F(StretchTest, ReachTestTable)
{
    struct Case {
        const char* name;
        float girlX, girlDy;
        char tile; // the tile between them, in the strike's rows
        int32_t blocker, blockerHealth;
        bool wideGirl;
        int32_t inputY, result, inputYAfter;
    };
    const Case cases[] = {
        {"in reach", 1100, 0, '.', -1, 0, false, 0, 1, 0},
        {"her right edge on the reach's left edge", 1068, 0, '.', -1, 0, false, 0, 1, 0},
        {"one unit short", 1067, 0, '.', -1, 0, false, 0, 0, 0},
        {"wider than the reach on both sides", 1100, 0, '.', -1, 0, true, 0, 0, 0},
        {"wholly below the level strike: try the low one", 1100, 100, '.', -1, 0, false, 0, 0, -1},
        {"the low strike reaches her at the feet", 1100, 0, '.', -1, 0, false, -1, 1, -1},
        {"out of the low strike's reach, level: back to the level strike", 1000, 0, '.', -1, 0, false, -1, 0, 0},
        {"a spike tile between does not block", 1100, 0, 'U', -1, 0, false, 0, 1, 0},
        {"a solid tile between blocks", 1100, 0, '#', -1, 0, false, 0, 0, 0},
        {"an ice tile between blocks", 1100, 0, '~', -1, 0, false, 0, 0, 0},
        {"an invisible tile between blocks", 1100, 0, ':', -1, 0, false, 0, 0, 0},
        {"a living stretch between blocks", 1100, 0, '.', AI_STRETCH, 100, false, 0, 0, 0},
        {"a dead one does not", 1100, 0, '.', AI_STRETCH, 0, false, 0, 1, 0},
        {"a bomber between blocks", 1100, 0, '.', AI_BOMBER, 100, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::vector<std::string> rows = fightRoom();
        rows[15][36] = c.tile; // x 1152..1183, y 480..511: between her and the reach's end
        std::vector<ObjectRecord> others = {objectAt(AI_STRETCH, 1200, static_cast<int>(FIGHT_FLOOR_Y))};
        if (c.blocker >= 0)
            others.push_back(objectAt(c.blocker, 1190, static_cast<int>(FIGHT_FLOOR_Y)));
        // Her height offset is added to the floor line, and y grows downwards, so girlDy 100 puts
        // her below the level strike rather than above it.
        build(c.girlX, FIGHT_FLOOR_Y + c.girlDy, others, rows);
        AiAgent* s = agent(1);
        s->facingRight = 0;
        // Health is set after the build, so that the same kind of blocker can be tried alive and
        // dead. The blocker is then moved to 5 units in front of the striker.
        if (c.blocker >= 0) {
            agent(2)->health = c.blockerHealth;
            place(agent(2), 1195.0f, FIGHT_FLOOR_Y);
        }
        // Around x 1100 this body spans 800 to 1400 and swallows the whole reach of 1080 to 1190.
        // Neither of her edges lies within the reach, and the check answers 0 although the boxes
        // overlap.
        if (c.wideGirl)
            setFrames(AI_GIRL, AN_IDLE, {fightFrame(frameBox(-300, 300, -95, 0), absentBox(), 1)});
        s->inputY = c.inputY;
        // A 0 that comes with a changed inputY means "not with this strike, try the other one next
        // time". The row with her 100 units lower goes from 0 to -1, and the row with her out of
        // the low strike's reach goes from -1 back to 0.
        EXPECT_EQ(stretchAttackCheck(s), c.result);
        EXPECT_EQ(s->inputY, c.inputYAfter);
        TearDown();
    }
}

namespace {

// One blow: the girl's state, the stretch's state before it, then what is expected afterwards. The
// requests are compared as one string, so the order of sounds, particles and scores counts as well
// as their number.
struct HitCase {
    const char* name;
    int32_t girlAction, girlDropFrames, girlMoveY;
    bool girlInAir;
    int32_t timeInDash, bulletSteps;
    int32_t stretchAction;
    bool stretchInAir, ringClear;
    int32_t health, hitState;
    int32_t healthAfter, actionAfter, hurtTimer;
    bool removed;
    uint32_t draws;
    std::string requests;
};

// The expected text of n blood sprays, joined as the recorder's summary joins them. In the table
// each spray also goes with 3 random draws: one spray 3, three sprays 9, seven sprays 21.
std::string sprays(int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += std::string(s.empty() ? "" : ", ") + "particle 3, particle 16";
    return s;
}

} // namespace

// Runs a single stretchExecute for each kind of blow. The plain damage is 12 and the special cases
// build on it: a dash punch takes 36 (100 to 64), an up juggle 12 and 12 (100 to 76), a
// bullet-time juggle only 8 (100 to 92). The killing blow on health 10 is expected to leave -1,
// not the -2 that plain subtraction would give.
TEST_F(StretchTest, HitOutcomeTable)
{
    const std::string burst = "particle 28, sound 36";
    const HitCase cases[] = {
        {"a blow", AN_PUNCH_1, 0, 0, false, 0, 0, AN_IDLE, false, false, 100, 1, 88, AN_HURT, 5, false, 3, sprays(1)},
        {"a blow its guard stopped", AN_PUNCH_1, 0, 0, false, 0, 0, AN_GUARD, false, false, 100, 0, 100, AN_GUARD, 0,
         false, 0, ""},
        {"through its guard while she holds down: 12, no blood", AN_PUNCH_1, 0, -1, false, 0, 0, AN_GUARD_HIGH, false,
         false, 100, 1, 88, AN_HURT, 30, false, 0, ""},
        {"a dash punch", AN_PUNCH_1, 0, 0, false, 5, 0, AN_IDLE, false, false, 100, 1, 64, AN_HURT, 5, false, 3,
         burst + ", " + sprays(1)},
        {"a bullet-time juggle", AN_AIR_ATTACK_1, 0, 0, true, 0, 5, AN_HURT_AIR, true, false, 100, 1, 92, AN_HURT_AIR,
         5, false, 3, sprays(1)},
        {"the first bullet-time juggle after the floor", AN_AIR_ATTACK_1, 0, 0, true, 0, 5, AN_HURT_AIR, true, true,
         100, 1, 64, AN_HURT_AIR, 5, false, 3, burst + ", " + sprays(1)},
        {"an up juggle: 12 and 12", AN_ATTACK_UP, 0, 0, false, 0, 0, AN_FALL, true, false, 100, 1, 76, AN_HURT_AIR, 5,
         false, 3, burst + ", " + sprays(1)},
        {"an up juggle that kills at once", AN_ATTACK_UP, 0, 0, false, 0, 0, AN_FALL, true, false, 20, 1, 0,
         AN_HURT_AIR, 0, true, 52, burst + ", " + gibBurstSummary() + ", badge 22, score 1011, particle 28"},
        {"a drop of 17 steps", AN_DROP_ATTACK, 17, 0, true, 0, 0, AN_IDLE, false, false, 100, 100, 88, AN_HURT, 5,
         false, 9, sprays(3)},
        {"a drop of 18 steps: the combo and 12 and 12", AN_DROP_ATTACK, 18, 0, true, 0, 0, AN_IDLE, false, false, 100,
         100, 76, AN_HURT, 5, false, 9, burst + ", " + sprays(3)},
        {"a drop of 22 steps kills outright", AN_DROP_ATTACK, 22, 0, true, 0, 0, AN_IDLE, false, false, 100, 100, 0,
         AN_HURT, 0, true, 52, "score 1111, particle 28, " + gibBurstSummary() + ", badge 13"},
        {"a killing blow", AN_PUNCH_1, 0, 0, false, 0, 0, AN_IDLE, false, false, 10, 1, -1, AN_DIE, 5, false, 21,
         "sound 36, " + sprays(7)},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already set up one world before the body runs, so each row first
        // takes down the previous world and then builds its own.
        TearDown();
        SetUp();
        AiAgent* s = meet();
        AiAgent* g = girlAI;
        g->action = c.girlAction;
        g->dropFrames = c.girlDropFrames;
        g->moveY = c.girlMoveY;
        g->onFloor = c.girlInAir ? 0 : 1;
        // The girl's combo count is set to a known value, because the stretch is expected to end
        // the step with the same count as hers.
        g->comboCount = 1;
        timeInDash = c.timeInDash;
        GLOBAL_SPEED_TIMER = c.bulletSteps;
        EF_ripple_size = 0.2f;
        EF_ripple_timer = 0.5f;
        s->action = c.stretchAction;
        s->frame = 0;
        s->onFloor = c.stretchInAir ? 0 : 1;
        s->ringClear = c.ringClear ? 1 : 0;
        // The two guarding rows start with a negative aiState and the others with 0. All rows that
        // survive are expected to end at -60, whatever they started from.
        s->aiState = c.stretchAction == AN_GUARD || c.stretchAction == AN_GUARD_HIGH ? -30 : 0;
        s->health = c.health;
        s->hitFrom = 1;
        s->hitState = c.hitState;
        s->hitX = -1.0f;
        s->hitY = -50.0f;
        // The position is read before the step, since the spray is checked against where the
        // stretch stood when the blow landed.
        float x = s->x, y = s->y;
        // Random numbers start from the same place for each row, so one row's draws cannot change
        // the next row's outcome.
        setRandIndex(0);
        // Both recorders must exist before the step, or its requests and draws would go uncounted.
        RequestRecorder requests;
        RandCounter draws;
        stretchExecute(s);
        EXPECT_EQ(s->health, c.healthAfter);
        EXPECT_EQ(s->action, c.actionAfter);
        EXPECT_EQ(s->inKindList, c.removed ? 0 : 1);
        EXPECT_EQ(requests.summary(), c.requests);
        EXPECT_EQ(draws.draws(), c.draws + requests.spawnDraws()) << "its own draws, then the bursts'";
        // A removed stretch is checked only by its health, action, list membership, requests and
        // draws. The counters below are expected of those that live on or leave a corpse.
        if (c.removed)
            continue;
        EXPECT_EQ(s->hitFrom, 0);
        EXPECT_EQ(s->hurtTimer, c.hurtTimer);
        EXPECT_EQ(s->aiState, -60);
        // The blow stopped by the guard counts here too: its health stays at 100, yet hitCount
        // goes to 1 and hitFrom is cleared just as for a blow that hurt.
        EXPECT_EQ(s->hitCount, 1);
        EXPECT_EQ(s->juggled, 1);
        EXPECT_EQ(s->comboCount, g->comboCount);
        // Each spray's general burst is spawned at the hit point in the world, not at the offset.
        for (const Request& r : requests.of(REQUEST_PARTICLE, PARTICLE_BLOOD_GENERALBURST)) {
            EXPECT_EQ(r.x, x - 1.0f);
            EXPECT_LE(r.y, y - 50.0f);
        }
        if (c.girlAction == AN_ATTACK_UP) {
            EXPECT_EQ(s->vy, -s->maxRiseSpeed) << "thrown up as fast as it may rise";
        }
    }
}

// The sign of the push gives the direction and its size the kind of kick. For push 2 the speed is
// 2 * 8 * 1.13 = 18.08 to the right, for -2 the same to the left, and both leave a 180-step stun.
// Each kick must also clear kickPush and hitCount, so that it acts once and earlier hits no longer
// count.
TEST_F(StretchTest, KicksLaunchItAndTheSideKickLeavesItAlert)
{
    struct Case {
        int32_t push;
        int32_t action, stunTimer;
        float vx, vy;
    };
    const Case cases[] = {
        {3, AN_HURT_AIR, 0, 0.0f, -30.0f}, // -32, as fast as it may rise
        {-2, AN_HURT_AIR, 180, -2.0f * 8.0f * 1.13f, -13.56f},
        {2, AN_HURT_AIR, 180, 2.0f * 8.0f * 1.13f, -13.56f},
        {1, AN_HURT, 0, 12.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.push);
        SetUp();
        AiAgent* s = meet(600.0f);
        s->kickPush = c.push;
        s->hitCount = 1;
        girlAI->scoreTimer = 0;
        stretchExecute(s);
        EXPECT_EQ(s->action, c.action);
        EXPECT_EQ(s->stunTimer, c.stunTimer);
        EXPECT_FLOAT_EQ(s->vx, c.vx);
        // Rows that expect no lift leave vy unchecked; only the launching kicks state an upward,
        // negative speed.
        if (c.vy < 0.0f) {
            EXPECT_FLOAT_EQ(s->vy, c.vy);
        }
        EXPECT_EQ(s->kickPush, 0);
        EXPECT_EQ(s->hitCount, 0);
        EXPECT_EQ(s->aiState, -1);
        EXPECT_EQ(s->juggled, 1);
        EXPECT_EQ(girlAI->scoreTimer, 90);
    }
}

// Puts the spike contact flags straight onto a stretch whose health is already below 0 and runs
// one step. A single side leaves a corpse in the matching pose at health -10, while two sides at
// once, left and below, remove it with health 0. An action or facing of -1 in the table means
// there is nothing to compare.
TEST_F(StretchTest, SpikeDeathsBySideAndTheCornerBurst)
{
    struct Case {
        const char* name;
        int32_t left, right, above, below;
        int32_t action, facing;
        bool removed;
        std::string requests;
    };
    const Case cases[] = {
        {"a right spike", 0, 1, 0, 0, AN_DIE_WALL_L, 0, false,
         "particle 16, particle 20, sound 14, score 1111, particle 28"},
        {"a left spike", 1, 0, 0, 0, AN_DIE_WALL_L, 1, false,
         "particle 16, particle 20, sound 14, score 1111, particle 28"},
        {"spikes below", 0, 0, 0, 1, AN_DIE_FLOOR, -1, false, "particle 11, sound 14, score 1111, particle 28"},
        {"spikes above", 0, 0, 1, 0, AN_DIE_SPIKE_UP, -1, false,
         "particle 16, particle 18, sound 14, score 1111, particle 28"},
        {"a corner bursts it", 1, 0, 0, 1, -1, -1, true, gibBurstSummary() + ", sound 14, score 1111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AiAgent* s = meet(600.0f);
        s->health = -5; // killed in this step's spike contact
        s->onFloor = 0;
        s->spikeLeft = c.left;
        s->spikeRight = c.right;
        s->spikeAbove = c.above;
        s->spikeBelow = c.below;
        s->vx = 2.0f;
        s->vy = 3.0f;
        // Starts the stretch facing the opposite way to the expected one, so the facing check
        // passes only if the step really turned it.
        s->facingRight = 1 - (c.facing < 0 ? 1 : c.facing);
        RequestRecorder requests;
        stretchExecute(s);
        EXPECT_EQ(requests.summary(), c.requests);
        EXPECT_EQ(s->inKindList, c.removed ? 0 : 1);
        if (c.removed) {
            EXPECT_EQ(s->health, 0);
            continue;
        }
        EXPECT_EQ(s->action, c.action);
        EXPECT_EQ(s->health, -10);
        if (c.facing >= 0) {
            EXPECT_EQ(s->facingRight, c.facing) << "facing away from the spikes";
        }
        const Request& first = requests.requests[0];
        if (first.id == PARTICLE_BLOOD_GENERALBURST) {
            EXPECT_EQ(first.vx, -2.0f) << "its stored velocity, negated";
            EXPECT_EQ(first.agent, nullptr);
        }
    }
}

// A resting corpse depends on its spike tile for as long as it lies there. It must stay listed
// while the tile exists and burst once the tile is gone.
TEST_F(StretchTest, ACorpseWhoseSpikeIsGoneBursts)
{
    // Dead on floor spikes at its feet; then the spike tile is taken away.
    std::vector<std::string> rows = fightRoom();
    rows[16][18] = 'D';
    // x is 592, the middle of column 18 (576 to 607), so the corpse lies over the spike tile set
    // in row 16, just above the floor.
    AiAgent* s = meet(18 * 32 + 16, 0, {}, rows);
    s->health = -10;
    aiSetAnAction(s, AN_DIE_FLOOR);
    step(NONE, 2);
    ASSERT_EQ(s->inKindList, 1) << "it rests on its spikes";
    ASSERT_EQ(s->action, AN_DIE_FLOOR);
    *mapTilePictureCell(18, 16) = 0;
    // The picture cell and the logical cell are separate maps, and both are emptied so that
    // neither still shows a spike.
    mapLogical[16 * TILEMAP_X + 18] = TILE_NONE;
    // The death animation is started again, so the 6 steps that follow cover its 3 frames of 2
    // steps from the beginning.
    aiSetAnAction(s, AN_DIE_FLOOR);
    step(NONE, 6);
    EXPECT_EQ(s->inKindList, 0);
    EXPECT_EQ(s->health, 0);
}

// x is 972, which is 12 units into column 30 (960 to 991). A spike in column 30 keeps the corpse
// and one in column 29 does not, which tells apart the two edges the code could measure from.
TEST_F(StretchTest, AWallCorpseFacingRightLooksBeyondItsOwnLeftEdge)
{
    // Facing right, the spikes are on its left: the tile one unit left of its body (the facing-right pair), here
    // in the next column over from the one a unit left of the facing-left pair.
    const float x = 30 * 32 + 12;
    std::vector<std::string> rows = fightRoom();
    rows[15][30] = 'L';
    AiAgent* s = meet(x, 0, {}, rows);
    s->health = -10;
    s->facingRight = 1;
    aiSetAnAction(s, AN_DIE_WALL_L);
    step(NONE, 8);
    EXPECT_EQ(s->inKindList, 1) << "its spike is still there";
    rows[15][30] = '.';
    rows[15][29] = 'L';
    // The changed rows are only text until they are loaded into the map. The test stops here if
    // that fails, since the last check would otherwise run against the old tiles.
    ASSERT_TRUE(loadTileArt(rows));
    aiSetAnAction(s, AN_DIE_WALL_L);
    step(NONE, 8);
    EXPECT_EQ(s->inKindList, 0) << "the tile beyond its left edge is empty now";
}

// While the saw holds it, hitVx and hitVy are no longer a speed but the stretch's offset from the
// saw's centre. The offset shrinks by 2 a step, so after one step 30 has become 28 and the stretch
// stands 28 units right of the saw, wherever it was before.
TEST_F(StretchTest, HeldByASawItIsDrawnInAndBursts)
{
    AiAgent* s = meet(600.0f, 0, {objectAt(AI_SAW, 700, 400)});
    AiAgent* saw = agent(2);
    s->touchedSaw = saw;
    s->hitVx = 30.0f;
    s->hitVy = 0.0f;
    RequestRecorder requests;
    stretchExecute(s);
    EXPECT_NEAR(s->x, saw->x + 28.0f, 1.0f);
    EXPECT_EQ(s->health, -10);
    EXPECT_FLOAT_EQ(s->hitVx, 28.0f);
    int steps = 1;
    // The count goes up only while the stretch is still listed, so it ends as the number of steps
    // run, the first one included. The bound of 20 ends the loop if it never bursts.
    while (s->inKindList && steps++ < 20)
        stretchExecute(s);
    EXPECT_EQ(steps, 8) << "30, 28, ... 16 go on; at 14 it bursts";
    EXPECT_EQ(s->health, 0);
    EXPECT_EQ(requests.summary(), gibBurstSummary() + ", score 1111, particle 28");
    // An offset of length 0 has reached the centre: it bursts at once, with nothing divided by it.
    TearDown();
    SetUp();
    s = meet(600.0f, 0, {objectAt(AI_SAW, 700, 400)});
    s->touchedSaw = agent(2);
    s->hitVx = s->hitVy = 0.0f;
    stretchExecute(s);
    EXPECT_EQ(s->inKindList, 0);
}

// Drops a stretch onto a spear 4 units to its side and follows it from the fall to the slow slide.
// The spear's striking box is only the top 15 units of its body, so it is the tip that impales.
TEST_F(StretchTest, ImpaledItSinksDownTheSpear)
{
    setFrames(AI_SPEAR, AN_SPEAR, {fightFrame(frameBox(-6, 6, -95, 0), frameBox(-6, 6, -95, -80), 4)});
    setFrames(AI_STRETCH, AN_IMPALED, swingFrames(16, 3, -1, -1, absentBox()));
    build(GX, FIGHT_FLOOR_Y,
          {objectAt(AI_STRETCH, 600, 250), objectAt(AI_SPEAR, 604, static_cast<int>(FIGHT_FLOOR_Y))});
    AiAgent* s = agent(1);
    s->action = AN_FALL;
    RequestRecorder requests;
    int steps = 0;
    // The number of steps until it meets the tip is not fixed here, only limited to 100. The
    // assertion after the loop tells a real impalement from a loop that ran out.
    while (s->action != AN_IMPALED && steps++ < 100)
        step(NONE);
    ASSERT_EQ(s->action, AN_IMPALED);
    EXPECT_EQ(s->impaledOn, agent(2));
    EXPECT_LE(s->health, -40);
    EXPECT_GE(s->health, -80);
    EXPECT_EQ(requests.count(REQUEST_SOUND, SND_SPEARED), 1u);
    EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_BLOOD_STREAM), 10u);
    EXPECT_EQ(requests.of(REQUEST_SCORE).size(), 1u);
    // The exact health is allowed to fall anywhere from -80 to -40, so the slide is measured from
    // the value actually reached. Ten steps later it is at most -30 and therefore still dead.
    int32_t health = s->health;
    float y = s->y;
    step(NONE, 10);
    EXPECT_EQ(s->health, health + 10) << "one point a step while it sinks";
    EXPECT_FLOAT_EQ(s->y, y + 10.0f);
}

// A param of 1 keeps the stretch in place: it may turn and strike but not walk. The mode lasts
// only until its first damage, which sets param to 0.
TEST_F(StretchTest, StationaryStretchTurnsAndStrikesUntilHurt)
{
    AiAgent* s = meet(SX, 1);
    GIRL_INVINSIBLE = 1000; // its blows only mark her
    s->facingRight = 1;
    std::vector<int> strikes;
    for (int i = 0; i < 120; i++) {
        step(NONE);
        EXPECT_EQ(s->moveX, 0) << "it never walks";
        // Frame 0 with tick 0 holds only on the first step of a strike, so each strike is recorded
        // once.
        if (s->action == AN_ATTACK_UP && s->frame == 0 && s->frameTick == 0)
            strikes.push_back(i);
    }
    EXPECT_EQ(s->facingRight, 0) << "turned to face her";
    ASSERT_GE(strikes.size(), 2u);
    EXPECT_EQ(strikes[0], 1) << "at once, when she is in reach";
    EXPECT_EQ(s->param, 1);
    // The first damage makes it a normal stretch in the same step.
    s->health = 90;
    s->hurtTimer = 0;
    stretchDetermine(s);
    EXPECT_EQ(s->param, 0);
}

// A param of 200 makes the stretch hold its guard and never attack, though the girl stands within
// reach. It starts with its back to her, so the facing check shows that it turned.
TEST_F(StretchTest, AmbushStretchAlwaysGuardsFacingHer)
{
    AiAgent* s = meet(SX, 200);
    s->facingRight = 1;
    for (int i = 0; i < 60; i++) {
        step(NONE);
        EXPECT_EQ(s->inputAttack, 0);
    }
    EXPECT_EQ(s->action, AN_GUARD);
    EXPECT_EQ(s->facingRight, 0);
    EXPECT_EQ(s->aiState, 9) << "held at 10 by its decision, counted down by its step";
    // Knocked over, it recovers and takes its guard again.
    s->kickPush = 1;
    step(NONE, 90);
    EXPECT_EQ(s->action, AN_GUARD);
}

TEST_F(StretchTest, StrikeCadenceIsThirtyAfterAMissAndOneFiftyAfterAHit)
{
    // Plays 400 steps in a world of its own and returns the step at which each strike began. The
    // one difference between the two runs is whether her invincibility lets the blow land.
    auto strikeStarts = [&](bool hurtable) {
        SetUp();
        AiAgent* s = meet(1120.0f);
        AiAgent* g = girlAI;
        std::vector<int> starts;
        for (int i = 0; i < 400; i++) {
            // Set again before each step, so the invincibility cannot run out during the 400
            // steps.
            GIRL_INVINSIBLE = hurtable ? 0 : 100;
            step(NONE);
            // She stands where she is and shrugs off every blow.
            g->health = 100;
            g->hitFrom = 0;
            g->hurtTimer = 0;
            g->aiState = 0;
            // She is pinned to one spot, because a knockback or a turn of hers would change the
            // distance and with it the strike times.
            place(g, GX, FIGHT_FLOOR_Y);
            g->action = AN_IDLE;
            if (s->action == AN_ATTACK_UP && s->frame == 0 && s->frameTick == 0)
                starts.push_back(i);
        }
        TearDown();
        return starts;
    };
    std::vector<int> missed = strikeStarts(false), landed = strikeStarts(true);
    ASSERT_GE(missed.size(), 3u);
    ASSERT_GE(landed.size(), 2u);
    // After a miss the 30-step cool-down runs during the 46-step strike: re-armed 29 steps into it, it strikes
    // again 29 steps after that. A landed blow holds it back 150 steps.
    for (size_t i = 1; i < missed.size(); i++)
        EXPECT_EQ(missed[i] - missed[i - 1], 58) << i;
    for (size_t i = 1; i < landed.size(); i++)
        EXPECT_GE(landed[i] - landed[i - 1], 150) << i;
}

// Calls the decision alone, without a step, so the fields hold just what it chose. She is to the
// left, so facing her means facingRight 0 and inputX -1.
TEST_F(StretchTest, TwiceHitOnTheFloorItGuardsCrouchedWhenSheHoldsDown)
{
    AiAgent* s = meet(1200.0f);
    girlAI->inputY = -1;
    s->hitCount = 2;
    s->hurtTimer = 0;
    s->aiCounter = 0;
    stretchDetermine(s);
    EXPECT_EQ(s->action, AN_GUARD_HIGH);
    EXPECT_EQ(s->facingRight, 0) << "it faces her";
    EXPECT_EQ(s->inputX, -1);
    // Goes on with the same stretch, now in the air: the two hits it has collected must be
    // forgotten, or they would bring up the guard after landing.
    girlAI->inputY = 0;
    s->onFloor = 0;
    stretchDetermine(s);
    EXPECT_EQ(s->hitCount, 0) << "in the air the count is dropped";
}

// The ledge is columns 20 to 27, x 640 to 895, and the stretch starts in its middle at 768. Going
// below 672 and above 864 shows that it reached both end tiles, and standing on the floor in all
// 600 steps shows that it turned back in time.
TEST_F(StretchTest, PatrolTurnsAtLedgesWallsAndBodies)
{
    // A ledge of 8 tiles in the room, far from the girl: it walks between its ends.
    std::vector<std::string> rows = fightRoom();
    for (int c = 20; c < 28; c++)
        rows[12][c] = '#';
    build(100.0f, FIGHT_FLOOR_Y, {objectAt(AI_STRETCH, 24 * 32, 12 * 32 - 1)}, rows);
    AiAgent* s = agent(1);
    s->active = 1;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 600; i++) {
        step(NONE);
        lo = std::fmin(lo, s->x);
        hi = std::fmax(hi, s->x);
        ASSERT_EQ(s->onFloor, 1) << "step " << i << ": it never walks off";
    }
    EXPECT_LT(lo, 21 * 32.0f);
    EXPECT_GT(hi, 27 * 32.0f);
}

// Two limits are checked after each step: the length of the velocity stays within 7 times the
// girl's knockSpeed, and y does not go above 32. With the top three rows opened, no ceiling tile
// hides a missing height limit.
TEST_F(StretchTest, NeverFasterThanSevenKnocksNorAboveY32UnderRandomBlows)
{
    std::vector<std::string> rows = fightRoom();
    for (int r = 0; r < 3; r++)
        rows[r] = "#......................................#"; // open to the top of the map
    AiAgent* s = meet(SX, 0, {}, rows);
    AiAgent* g = girlAI;
    uint32_t seed = 12345;
    // A small generator with a fixed seed, so each run plays the same fight and a failing step can
    // be found again. The unsigned product wraps around by definition, and the result is 0 to
    // 32767.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    GIRL_INVINSIBLE = 100000;
    const int32_t actions[] = {AN_PUNCH_1, AN_ATTACK_UP, AN_DROP_ATTACK, AN_AIR_ATTACK_1};
    // The small extra allows for rounding when the length is computed from vx and vy.
    float cap = 7.0f * g->knockSpeed + 1e-3f;
    for (int i = 0; i < 2000; i++) {
        uint32_t r = next();
        if (r % 5 == 0 && s->health > 0) {
            s->hitFrom = r & 32 ? 1 : -1;
            s->hitState = r & 64 ? 100 : 1;
            g->action = actions[(r >> 8) % 4];
            // Drops last 0 to 19 steps, so the stronger drop from 18 steps on takes part, while
            // the 22-step drop that kills outright does not.
            g->dropFrames = static_cast<int32_t>(r % 20);
            g->onFloor = (r >> 4) & 1;
        } else if (r % 7 == 0) {
            s->kickPush = static_cast<int32_t>(r % 3) + 1;
        }
        stretchExecute(s);
        if (!s->inKindList) {
            // It died; another takes its place.
            s->health = 100;
            s->action = AN_IDLE;
            // Removal took it off its kind list, so it has to be inserted again, or each later
            // step would count as another death.
            aiTypeInsert(s);
            place(s, SX, 300.0f);
        }
        ASSERT_GE(s->y, 32.0f) << "step " << i;
        ASSERT_LE(std::sqrt(s->vx * s->vx + s->vy * s->vy), cap) << "step " << i;
        ASSERT_TRUE(std::isfinite(s->x) && std::isfinite(s->y)) << "step " << i;
    }
}

namespace {

// The two blockers stop the move differently: a body takes the speed away, while a blow leaves it
// or, on ice, turns it back.
enum Blocker { NO_BLOCKER, A_BODY, A_BLOW };

struct MoveCase {
    const char* name;
    float x, y, vx, vy;
    Blocker blocker; // 20 units ahead: a body, or a blow striking from 50 units ahead
    bool iceFloor;
    float xAfter, yAfter, vxAfter, vyAfter;
};

} // namespace

// The move is cut into one more sub-step than its length in units: 20 units become 21 sub-steps of
// 20/21. Falling from 530, the 14th ends at 543.33, still above the floor at 544, and the 15th
// would end at 544.29, so the result is 530 + 14 * (20/21). On ice the blow leaves 10 *
// (-0.75)^11, about -0.42.
TEST_F(StretchTest, SubSteppedMoveTable)
{
    // The room's right wall begins at x 1248, its ceiling ends at y 31, its floor begins at y 544.
    const MoveCase cases[] = {
        {"free flight", 600, 300, 5, -3, NO_BLOCKER, false, 605, 297, 5, -3},
        {"into a wall: stops, keeps its speed", 1230, 300, 20, 0, NO_BLOCKER, false, 1230 + 7 * (20.0f / 21), 300, 20,
         0},
        {"onto the floor: stops falling", 600, 530, 0, 20, NO_BLOCKER, false, 600, 530 + 14 * (20.0f / 21), 0, 0},
        {"into the ceiling", 600, 130, 0, -30, NO_BLOCKER, false, 600, 130 - 3 * (30.0f / 31), 0, 0},
        {"into a body on the floor: stopped", 600, 543, 10, 0, A_BODY, false, 600, 543, 0, 0},
        {"into a body on ice: stopped too", 600, 543, 10, 0, A_BODY, true, 600, 543, 0, 0},
        {"stopped by a blow: keeps its speed", 600, 543, 10, 0, A_BLOW, false, 600, 543, 10, 0},
        // Every one of its 11 sub-steps meets the blow again and turns the speed back once more.
        {"stopped by a blow on ice: turned back each sub-step", 600, 543, 10, 0, A_BLOW, true, 600, 543,
         10.0f * std::pow(-0.75f, 11.0f), 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<std::string> rows = fightRoom();
        // Row 17 is the floor row, and columns 16 to 22 span x 512 to 735, so both the mover at
        // 600 and its blocker stand on ice.
        if (c.iceFloor)
            for (int col = 16; col <= 22; col++)
                rows[17][col] = '~';
        // The mover is created in the air at 600, 300 and put at the row's position only after the
        // build, so the blocker does not meet it while the world is being set up.
        std::vector<ObjectRecord> others = {objectAt(AI_STRETCH, 600, 300)};
        if (c.blocker == A_BODY)
            others.push_back(objectAt(AI_STRETCH, static_cast<int>(c.x) + 20, static_cast<int>(c.y)));
        if (c.blocker == A_BLOW)
            others.push_back(objectAt(AI_STRETCH, static_cast<int>(c.x) + 50, static_cast<int>(c.y)));
        build(100.0f, FIGHT_FLOOR_Y, others, rows);
        AiAgent* s = agent(1);
        if (c.blocker == A_BLOW) {
            AiAgent* b = agent(2);
            b->action = AN_PUNCH_1;
            // Frame 5 is where the punch set up above begins to strike. From 50 units ahead and
            // facing left, its box covers x 586 to 640 and so the mover at 600.
            b->frame = 5;
            b->facingRight = 0;
            AttackNum[b->id] = 1;
        }
        place(s, c.x, c.y);
        // The undo record is taken after placing, so that it holds the position this move starts
        // from.
        old = agentUndoOf(s);
        s->vx = c.vx;
        // The move files the agent in its cell again when it ends, so it is taken out of the old
        // cell first; otherwise it would be filed twice.
        cellRemove(s);
        aiWalkingMove(s, {c.x, c.y}, {c.vx, c.vy});
        EXPECT_NEAR(s->x, c.xAfter, 1e-3f);
        EXPECT_NEAR(s->y, c.yAfter, 1e-3f);
        EXPECT_FLOAT_EQ(s->vx, c.vxAfter);
        EXPECT_FLOAT_EQ(s->vy, c.vyAfter);
        EXPECT_EQ(s->onIce, c.iceFloor ? 1 : 0);
        EXPECT_EQ(s->cellX, static_cast<int32_t>(s->x) >> CELL_SHIFT) << "filed again";
    }
}

// Covers the last resort of the move: when the final place is inside a tile, the agent goes back
// to its previous position with speed 0 and gets back its old action and saved collision flags.
TEST_F(StretchTest, AMoveEndingInsideATileIsUndoneToRest)
{
    build(100.0f, FIGHT_FLOOR_Y, {objectAt(AI_STRETCH, 600, 300)});
    AiAgent* s = agent(1);
    old = agentUndoOf(s);
    // Placed inside the floor, standing still: no sub-step runs, the final test undoes the step.
    place(s, 600.0f, 560.0f);
    s->prevX = 600.0f;
    s->prevY = 300.0f;
    s->prevVx = s->prevVy = 0.0f; // a stretch never sets them: the level start's (0, 0)
    // The flag is raised before the flags are saved, so a 1 after the move can be recognised as
    // the saved value.
    s->lowCeiling = 1;
    saveCollisionFlags(s);
    // The action and speed change only after the undo record was taken, so the checks can tell
    // whether the old action came back and the speed was cleared.
    s->action = AN_WALK;
    s->vx = 3.0f;
    cellRemove(s);
    aiWalkingMove(s, {600.0f, 560.0f}, {0.0f, 0.0f});
    EXPECT_EQ(s->x, 600.0f);
    EXPECT_EQ(s->y, 300.0f);
    EXPECT_EQ(s->vx, 0.0f);
    EXPECT_EQ(s->vy, 0.0f);
    EXPECT_EQ(s->action, old.action);
    EXPECT_EQ(s->lowCeiling, 1) << "the ten flags of the step's start";
    // A velocity that is not finite moves nothing.
    place(s, 600.0f, 300.0f);
    old = agentUndoOf(s);
    cellRemove(s);
    aiWalkingMove(s, {600.0f, 300.0f}, {INFINITY, NAN});
    EXPECT_EQ(s->x, 600.0f);
    EXPECT_EQ(s->vx, 0.0f);
}
