// The girl's fighting: her hit reaction and invincibility, the kick wind-up's release, the punch chain, the drop
// attack over short and long falls, attacks begun in the air that now stand, spikes and the spear.
#include "audio/sound.h"
#include "effects/particle.h"
#include "render/posteffects.h"
#include "shell/inputstate.h"
#include "shell/random.h"
#include "support/fightfixture.h"
#include "support/randcount.h"
#include "support/requests.h"
#include "world/attack.h"
#include "world/girl.h"
#include "world/girlattack.h"
#include "world/hazard.h"
#include "world/registry.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace fightinput;

// Drives the girl's combat code and checks the state it leaves behind. Some tests set her fields
// by hand and call one function directly, such as girlHitReaction, girlAttackState or
// girlSpikeTest. Others feed button bytes through whole world steps, so that input, movement and
// animation act together. Particles and sounds are caught by a RequestRecorder and compared in the
// order they were asked for. Table tests run SetUp before a row because the code under test also
// writes globals, such as GIRL_INVINSIBLE, vib and the ring and ripple timers, which would
// otherwise carry over.
constexpr float GX = 1000.0f;

// Adds a standing start to the fight fixture. The object records and room rows can be replaced,
// but floorY has to match the floor in the rows given, or the check for standing fails.
struct GirlFightTest : FightFixture {
    // She stands on the floor after her first steps.
    void stand(float x = GX, std::vector<ObjectRecord> others = {}, const std::vector<std::string>& rows = fightRoom(),
               float floorY = FIGHT_FLOOR_Y)
    {
        build(x, floorY, std::move(others), rows);
        // onFloor is worked out by the world step, so she needs a few steps without input before a
        // test can rely on it. A failed ASSERT leaves this helper, not the test that called it.
        step(NONE, 3);
        ASSERT_EQ(girlAI->onFloor, 1);
        ASSERT_EQ(girlAI->action, AN_IDLE);
    }
};

} // namespace

// Calls the reaction directly, without a world step, so the velocity read back is what the
// reaction wrote, before any gravity or collision.
TEST_F(GirlFightTest, HitReactionTable)
{
    // The first group of fields is her state before the blow, the second what must be left after
    // it. cooldown goes into aiState, the field that makes her ignore a blow while it is above
    // zero.
    struct Case {
        const char* name;
        int32_t health, cooldown, invincible;
        bool onFloor;
        int32_t hitFrom;
        float hitVx;
        int32_t healthAfter, action, hurtTimer, invincibleAfter;
        float velX, velY;
        const char* requests;
    };
    // A blow costs 35: 100 becomes 65, 36 becomes 1, and 35 becomes 0, which is death. The push
    // follows the sign of hitFrom, at 24 on the floor and at 12 with a lift of -4 in the air.
    // While invincible she still gets the push, the blood and the hurt action, but loses no health
    // and plays no sound. Dying leaves hurtTimer and invincibility at 0.
    const Case cases[] = {
        {"a blow on the floor", 100, 0, 0, true, 1, -2.0f, 65, AN_HURT, 15, 30, 24, 0, "particle 15, sound 7"},
        {"a blow in the air", 100, 0, 0, false, -1, -2.0f, 65, AN_HURT_AIR, 15, 30, -12, -4, "particle 15, sound 7"},
        {"invincible: knocked back, not hurt", 100, 0, 12, true, -1, -2.0f, 100, AN_HURT, 0, 12, -24, 0, "particle 15"},
        {"in the cool-down: dropped", 100, 3, 0, true, 1, -2.0f, 100, AN_IDLE, 0, 0, 0, 0, ""},
        {"the dead take no blows", 0, 0, 0, true, 1, -2.0f, 0, AN_IDLE, 0, 0, 0, 0, ""},
        {"at 35 a blow kills", 35, 0, 0, true, 1, 2.0f, 0, AN_DIE_HIT, 0, 0, 24, 0, "particle 15, sound 6"},
        {"at 36 she lives", 36, 0, 0, true, 1, 2.0f, 1, AN_HURT, 15, 30, 24, 0, "particle 15, sound 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        build(GX, FIGHT_FLOOR_Y);
        AiAgent* g = girlAI;
        g->health = c.health;
        g->aiState = c.cooldown;
        GIRL_INVINSIBLE = c.invincible;
        g->onFloor = c.onFloor ? 1 : 0;
        g->hitFrom = c.hitFrom;
        g->hitVx = c.hitVx;
        g->hitVy = 1.0f;
        // Starts facing left so that the turn to the right in the fatal row shows as a change.
        g->facingRight = 0;
        // Any value other than 0.9 would do. It proves that the reaction writes the timer, even in
        // the rows where the blow is dropped.
        EF_ring_timer = 0.2f;
        Vec2f vel = {0.0f, 0.0f};
        RequestRecorder requests;
        // Counts random draws made during the call. The reaction must make none, so a blow leaves
        // the random sequence where it was.
        RandCounter draws;
        girlHitReaction(g, &vel);
        EXPECT_EQ(g->health, c.healthAfter);
        EXPECT_EQ(g->action, c.action);
        EXPECT_EQ(g->hurtTimer, c.hurtTimer);
        EXPECT_EQ(GIRL_INVINSIBLE, c.invincibleAfter);
        EXPECT_EQ(vel.x, c.velX);
        EXPECT_EQ(vel.y, c.velY);
        EXPECT_EQ(g->hitFrom, 0) << "consumed in every case";
        EXPECT_EQ(EF_ring_timer, 0.9f) << "the ring is parked";
        EXPECT_EQ(requests.summary(), c.requests);
        EXPECT_EQ(draws.draws(), 0u);
        if (c.action == AN_DIE_HIT) {
            EXPECT_EQ(g->facingRight, 1) << "she falls the way the blood flew";
        }
        // Dropped blows record nothing, so the list has to be checked before its first entry is
        // read. In the other rows the blood comes first, 60 units above her y, with the sideways
        // speed of the blow reversed.
        if (!requests.requests.empty()) {
            const Request& blood = requests.requests[0];
            EXPECT_EQ(blood.y, g->y - 60.0f);
            EXPECT_EQ(blood.vx, -c.hitVx);
        }
        TearDown();
    }
}

TEST_F(GirlFightTest, ThreeEnemyBlowsKillFromFullHealth)
{
    stand();
    AiAgent* g = girlAI;
    // 100 - 35 = 65, 65 - 35 = 30, 30 - 35 = -5: health is not clamped at zero, so tests for death
    // must accept negative values.
    const int32_t expected[] = {65, 30, -5};
    for (int32_t want : expected) {
        // The previous blow leaves invincibility at 30, under which the next would push her
        // without hurting. hitFrom has to be set again too, because the reaction resets it to 0.
        g->aiState = 0;
        GIRL_INVINSIBLE = 0;
        g->hitFrom = 1;
        Vec2f vel = {0.0f, 0.0f};
        girlHitReaction(g, &vel);
        EXPECT_EQ(g->health, want);
    }
    EXPECT_EQ(g->action, AN_DIE_HIT);
}

// The frame at which the button is let go chooses the kick: up to 5 a side kick, at 6 an up kick,
// and from 7 on the wind-up simply goes on.
TEST_F(GirlFightTest, KickWindupReleaseTable)
{
    setFrames(AI_GIRL, AN_KICK_WINDUP, swingFrames(9, 2, -1, -1, absentBox()));
    stand();
    AiAgent* g = girlAI;
    struct Case {
        int32_t releasedAt; // the wind-up's frame at the release step, -1 held through
        int32_t action, frame, tick;
    };
    // A release at frame 0, 1 or 4 enters the side kick at its frame 1, while a release at 5
    // enters it at frame 0. At 7 and 8 the action and frame stay, and the tick of 1 shows that the
    // animation was advanced in the same call.
    const Case cases[] = {
        {0, AN_SIDE_KICK, 1, 0}, {1, AN_SIDE_KICK, 1, 0},   {4, AN_SIDE_KICK, 1, 0},   {5, AN_SIDE_KICK, 0, 0},
        {6, AN_UP_KICK, 0, 0},   {7, AN_KICK_WINDUP, 7, 1}, {8, AN_KICK_WINDUP, 8, 1},
    };
    for (const Case& c : cases) {
        g->action = AN_KICK_WINDUP;
        g->frame = c.releasedAt;
        g->frameTick = 0;
        g->frameTimer = 0.0f;
        // Not held is what makes this call the release. frameTick and frameTimer are cleared with
        // it so that a row does not inherit animation progress from the row before.
        g->attackHeld = 0;
        g->onFloor = 1;
        Vec2f pos = {g->x, g->y}, vel = {0.0f, 0.0f};
        girlAttackState(g, &pos, &vel);
        EXPECT_EQ(g->action, c.action) << "released at frame " << c.releasedAt;
        EXPECT_EQ(g->frame, c.frame) << "released at frame " << c.releasedAt;
        EXPECT_EQ(g->frameTick, c.tick) << "released at frame " << c.releasedAt;
    }
    // Released late, the wind-up plays on into the up kick instead of holding her there.
    g->action = AN_KICK_WINDUP;
    // Frames 7 and 8 at two steps each are the last four steps of the nine-frame wind-up, hence
    // the four steps below.
    g->frame = 7;
    g->frameTick = 0;
    g->frameTimer = 0.0f;
    step(NONE, 4);
    EXPECT_EQ(g->action, AN_UP_KICK);

    // Held through the wind-up it plays the up kick.
    g->action = AN_IDLE;
    // Cleared so that the next ATTACK step counts as a fresh press and not as a button still held.
    g->attackHeld = 0;
    step(ATTACK);
    ASSERT_EQ(g->action, AN_KICK_WINDUP);
    // Nine frames of two steps are 18 steps, which plays the whole wind-up without a release.
    step(ATTACK, 18);
    EXPECT_EQ(g->action, AN_UP_KICK);
}

// Each punch is given three frames of two steps, so a swing lasts six steps and leaves room for a
// new press inside it.
TEST_F(GirlFightTest, PunchChainAndItsCrouchedTwins)
{
    setFrames(AI_GIRL, AN_PUNCH_1, swingFrames(3, 2, -1, -1, absentBox()));
    setFrames(AI_GIRL, AN_PUNCH_2, swingFrames(3, 2, -1, -1, absentBox()));
    setFrames(AI_GIRL, AN_PUNCH_3, swingFrames(3, 2, -1, -1, absentBox()));
    for (int32_t a : {AN_LOW_PUNCH_1, AN_LOW_PUNCH_2, AN_LOW_PUNCH_3})
        setFrames(AI_GIRL, a, swingFrames(3, 2, -1, -1, absentBox(), FIGHT_LOW));
    stand();
    AiAgent* g = girlAI;
    // The direction matters: ATTACK with RIGHT starts a punch, whereas ATTACK alone starts the
    // kick wind-up, as the kick test shows.
    step(RIGHT + ATTACK);
    ASSERT_EQ(g->action, AN_PUNCH_1);
    EXPECT_EQ(g->dashMeter, 68);
    // Taken after the first punch has begun, so the four swings that follow must add exactly four.
    int32_t serial = AttackNum[g->id];
    // A press during each swing chains: 1, 2, 3, then back to 2, one serial each.
    std::vector<int32_t> swings = {g->action};
    for (int i = 0; i < 40 && swings.size() < 5; i++) {
        // Pressing on odd passes and letting go on even ones makes a new press every second step.
        // Holding the button would give a single press.
        step(i % 2 ? RIGHT + ATTACK : RIGHT);
        // Records a change of action, and only if it lands on one of the standing punches. The
        // range test relies on the three punch actions having consecutive values.
        if (g->action != swings.back() && g->action >= AN_PUNCH_1 && g->action <= AN_PUNCH_3)
            swings.push_back(g->action);
    }
    EXPECT_EQ(swings, (std::vector<int32_t>{AN_PUNCH_1, AN_PUNCH_2, AN_PUNCH_3, AN_PUNCH_2, AN_PUNCH_3}));
    EXPECT_EQ(AttackNum[g->id], serial + 4);

    // Holding down turns a swing into its crouched twin at the same frame, and back.
    g->action = AN_PUNCH_2;
    // Frame 1 lasts two steps. The DOWN step is the first and leaves it at 1, the step without
    // input is the second and moves on to 2, so changing between the twins must not restart the
    // frame.
    g->frame = 1;
    g->frameTick = 0;
    g->frameTimer = 0.0f;
    step(DOWN);
    EXPECT_EQ(g->action, AN_LOW_PUNCH_2);
    EXPECT_EQ(g->frame, 1);
    step(NONE);
    EXPECT_EQ(g->action, AN_PUNCH_2);
    EXPECT_EQ(g->frame, 2);
}

TEST_F(GirlFightTest, AirAttacksBegunWhereAFallOrTheApexWouldOverwriteThemStand)
{
    // A jump released while rising reaches its apex in the step of the press.
    stand();
    AiAgent* g = girlAI;
    // Eight steps leave her still rising. The next step presses ATTACK without JUMP, so the
    // release of the jump and the attack fall in the same step.
    step(JUMP, 8);
    ASSERT_TRUE(g->action == AN_JUMP_RISE || g->action == AN_JUMP_LOOP) << g->action;
    step(ATTACK);
    EXPECT_EQ(g->action, AN_AIR_ATTACK_1) << "the attack stands";
    EXPECT_EQ(g->attackHeld, 1);

    // Running off a ledge: the ground state's attack, begun off the floor, is not turned into a fall.
    TearDown();
    SetUp();
    std::vector<std::string> rows = fightRoom();
    // Columns 20 to 38 of row 14, with tiles of 32 units. She starts in the middle of column 22 at
    // x 720, which leaves her 80 units to run to the ledge's left edge at 640.
    for (int c = 20; c < 39; c++)
        rows[14][c] = '#'; // a ledge, its top 3 tiles above the floor
    build(22 * 32 + 16, 14 * 32 - 1, {}, rows);
    step(NONE, 3);
    ASSERT_EQ(girlAI->onFloor, 1);
    girlAI->facingRight = 0;
    int steps = 0;
    // Stops at the first step that ends off the floor. The action still says run at that point,
    // which is the moment the attack has to survive. The limit of 60 keeps a failure from looping
    // forever.
    while (girlAI->onFloor && steps++ < 60)
        step(LEFT);
    ASSERT_EQ(girlAI->action, AN_RUN) << "still in the run's state, off the floor";
    step(LEFT + ATTACK);
    EXPECT_EQ(girlAI->action, AN_AIR_ATTACK_1);
}

namespace {

// A room 60 rows high, its floor in row 55: room for drops of more than 22 steps.
std::vector<std::string> tallRoom()
{
    std::vector<std::string> rows(60, "#......................................#");
    rows[0] = rows[55] = rows[56] = rows[57] = rows[58] = rows[59] = std::string(40, '#');
    return rows;
}
// Row 55 begins at 1760, so 1759 is the last unit above the floor.
constexpr float TALL_FLOOR_Y = 55 * 32 - 1;

} // namespace

TEST_F(GirlFightTest, DropAttackHoversThenPlungesAndLandsByItsLength)
{
    setFrames(AI_GIRL, AN_DROP_ATTACK, swingFrames(2, 3, 0, 1, frameBox(-18, 18, -30, 12)));
    struct Case {
        float height;
        int32_t dropFrames, rumble;
        bool streak;
    };
    // Falling k steps after the hover covers 1.7 k (k + 1) units.
    const Case cases[] = {
        {150, 15, 15, false},
        {330, 20, 14, false},
        {700, 26, 10, true},
        {1300, 35, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        SetUp();
        build(GX, TALL_FLOOR_Y - c.height, {}, tallRoom());
        AiAgent* g = girlAI;
        // Put into a fall before the input, because the drop attack is begun from the air by DOWN
        // with ATTACK.
        g->action = AN_FALL;
        step(DOWN + ATTACK);
        ASSERT_EQ(g->action, AN_DROP_ATTACK);
        std::vector<float> vy;
        int32_t lastDropFrames = 0;
        bool streakSeen = false;
        for (int i = 0; i < 80 && g->action == AN_DROP_ATTACK; i++) {
            // Cleared before every step, so the rumble found after the loop belongs to the landing
            // step.
            for (int32_t& v : vib)
                v = 0;
            // Read before the step because landing resets dropFrames to 0. Adding one afterwards
            // counts the landing step itself.
            lastDropFrames = g->dropFrames;
            step(DOWN);
            if (g->action == AN_DROP_ATTACK)
                vy.push_back(g->vy);
            streakSeen = streakSeen || GIRL_DRAW_DASH;
        }
        ASSERT_EQ(g->action, AN_CROUCH) << "she lands crouched";
        int32_t landed = lastDropFrames + 1;
        // For 150 units k = 9 is needed, as 1.7 × 9 × 10 = 153 while k = 8 gives 122.4. Five steps
        // of hover, nine of falling and one that turns the contact into a landing make 15. For
        // 1300 the cap matters: 21 steps cover 785.4, the remaining 514.6 take 8 more at 72, and 5
        // + 29 + 1 = 35.
        EXPECT_EQ(landed, c.dropFrames);
        EXPECT_EQ(vib[c.rumble], 1);
        // The ripple grows with the drop up to 30 steps: 15 / 60 = 0.25 for the shortest row, and
        // 30 / 60 = 0.5 for the longest, which lasts 35.
        EXPECT_EQ(EF_ripple_size, static_cast<float>(std::min(landed, 30)) / 60.0f);
        EXPECT_EQ(EF_ripple_timer, 0.0f);
        EXPECT_EQ(g->dropFrames, 0);
        EXPECT_EQ(streakSeen, c.streak);
        // Five steps of hover, then 3.4 more each step up to 72; the last step met the floor.
        ASSERT_GE(vy.size(), 7u);
        for (size_t k = 0; k < 5; k++)
            EXPECT_EQ(vy[k], 0.0f) << k;
        EXPECT_EQ(vy.back(), 0.0f);
        // Index 5 is the first falling step with 3.4, index 6 has 6.8, and from index 26 on 3.4 ×
        // 22 = 74.8 is cut to 72. The last entry is left out because the floor has already stopped
        // her there.
        for (size_t k = 5; k + 1 < vy.size(); k++)
            EXPECT_NEAR(vy[k], std::fmin(3.4f * static_cast<float>(k - 4), 72.0f), 1e-3f) << k;
        TearDown();
    }
}

TEST_F(GirlFightTest, DropListTestLooksOnceAndGuardsBlock)
{
    setFrames(AI_GIRL, AN_DROP_ATTACK, {fightFrame(FIGHT_STAND, frameBox(-18, 18, -30, 12), 3)});
    // With her y at 300 the attack box covers 270 to 312, which overlaps bodies standing at 320.
    // All three targets are in reach, so what differs in the results comes from their state, not
    // from distance.
    build(GX, 300.0f,
          {objectAt(AI_STRETCH, 1000, 320), objectAt(AI_BOMBER, 1010, 320), objectAt(AI_STRETCH, 1000, 320)});
    AiAgent* g = girlAI;
    g->action = AN_DROP_ATTACK;
    g->facingRight = 1;
    agent(3)->health = 0; // the dead are passed over
    // Builds by hand the linked list that the function walks: 1, 2, 3, then null. A stale link in
    // the last agent would carry the walk beyond it.
    for (int32_t id = 1; id <= 3; id++)
        agent(id)->scratchNext = id < 3 ? agent(id + 1) : nullptr;
    agent(2)->onFloor = 1; // a bomber on the floor guards
    AttackNum[g->id] = 5;
    RequestRecorder requests;
    RandCounter draws;
    girlCheckForDropHitAILst(g, agent(1));
    EXPECT_EQ(agent(1)->hitState, 100);
    EXPECT_EQ(agent(1)->hitFrom, 1) << "the stretch is not left of her";
    EXPECT_TRUE(std::isfinite(agent(1)->hitVx));
    // The hit point under her attack box's top, and the blood velocity: dy from the hurt box's centre, unscaled.
    EXPECT_EQ(agent(1)->hitY, 270.0f + 16.0f - 320.0f);
    // hitY is 270 + 16 - 320 = -34. The hurt box from 225 to 320 has its centre at 272.5, which is
    // -47.5 from the feet, so hitVy is -34 + 47.5 = 13.5.
    EXPECT_EQ(agent(1)->hitVy, -34.0f - ((225 + 320) * 0.5f - 320.0f));
    EXPECT_EQ(agent(2)->hitState, 0);
    EXPECT_EQ(agent(2)->hitFrom, 0) << "a blocking bomber's side is reset";
    EXPECT_EQ(agent(3)->hitFrom, 0);
    EXPECT_EQ(draws.draws(), 2u + requests.spawnDraws()) << "one spark: its x, then its y, then what it draws";
    EXPECT_EQ(requests.summary(), "sound 8, particle 26, particle 29");
    // The list is looked at once per drop.
    agent(1)->hitState = 0;
    girlCheckForDropHitAILst(g, agent(1));
    EXPECT_EQ(agent(1)->hitState, 0);
}

TEST_F(GirlFightTest, SpikeDeathsBySide)
{
    struct Case {
        const char* name;
        int32_t left, right, above, below, facing;
        int32_t action;
        const char* requests;
    };
    // Facing the spikes gives the R wall death and having them behind her gives the L one,
    // whichever side they are on. Spikes below take precedence over a side, as the corner row
    // shows.
    const Case cases[] = {
        {"spikes right, facing right", 0, 1, 0, 0, 1, AN_DIE_WALL_R, "sound 15, particle 17, particle 21, sound 6"},
        {"spikes right, facing left", 0, 1, 0, 0, 0, AN_DIE_WALL_L, "sound 15, particle 17, particle 21, sound 6"},
        {"spikes left, facing right", 1, 0, 0, 0, 1, AN_DIE_WALL_L, "sound 15, particle 17, particle 21, sound 6"},
        {"spikes left, facing left", 1, 0, 0, 0, 0, AN_DIE_WALL_R, "sound 15, particle 17, particle 21, sound 6"},
        {"spikes above", 0, 0, 1, 0, 1, AN_DIE_SPIKE_UP, "sound 15, particle 17, particle 19, sound 6"},
        {"spikes below", 0, 0, 0, 1, 1, AN_DIE_FLOOR, "sound 15, particle 12, sound 6"},
        {"a corner of a side and the floor", 1, 0, 0, 1, 1, AN_DIE_FLOOR, "sound 15, particle 12, sound 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        build(GX, FIGHT_FLOOR_Y);
        AiAgent* g = girlAI;
        // Low enough that one touch kills, since surviving spikes costs 35.
        g->health = 30;
        g->spikeLeft = c.left;
        g->spikeRight = c.right;
        g->spikeAbove = c.above;
        g->spikeBelow = c.below;
        g->facingRight = c.facing;
        // Starts moving on both axes so that the zeros checked below prove that the death stops
        // her.
        Vec2f pos = {g->x, g->y}, vel = {3.0f, 4.0f};
        RequestRecorder requests;
        girlSpikeTest(g, &pos, &vel);
        EXPECT_EQ(g->action, c.action);
        EXPECT_LT(g->health, 1);
        EXPECT_EQ(requests.summary(), c.requests);
        EXPECT_EQ(vel.x, 0.0f);
        EXPECT_EQ(vel.y, 0.0f);
        // Here the blood is tied to her as an agent. Health ends at -10, not at the -5 that 30 -
        // 35 would give, so a floor death sets its own value.
        if (c.below && !c.left) {
            ASSERT_EQ(requests.requests.size(), 3u);
            EXPECT_EQ(requests.requests[1].agent, g);
            EXPECT_EQ(g->health, -10);
        }
        TearDown();
    }
}

TEST_F(GirlFightTest, SurvivedSpikesBleedAndPushAndAreIgnoredWhileInvincible)
{
    build(GX, FIGHT_FLOOR_Y);
    AiAgent* g = girlAI;
    g->onFloor = 1;
    g->spikeBelow = 1;
    g->spikeVx = 0.0f;
    g->spikeVy = 6.0f;
    Vec2f pos = {g->x, g->y}, vel = {2.0f, 0.0f};
    RequestRecorder requests;
    girlSpikeTest(g, &pos, &vel);
    EXPECT_EQ(g->health, 65);
    EXPECT_EQ(g->hurtTimer, 12);
    // The same field that makes her ignore blows. Set to 20, it also keeps the next spike test
    // from costing health.
    EXPECT_EQ(g->aiState, 20);
    EXPECT_EQ(g->action, AN_HURT);
    EXPECT_EQ(vel.y, -10.0f) << "bounced up";
    EXPECT_EQ(vel.x, 0.0f);
    ASSERT_EQ(requests.summary(), "sound 14, particle 12");
    EXPECT_EQ(requests.requests[1].vy, -10.0f);
    // While the hurt runs the spikes cost nothing, but she still bleeds; a side spike pushes her off a unit.
    requests.clear();
    g->spikeBelow = 0;
    g->spikeLeft = 1;
    float x = g->x;
    girlSpikeTest(g, &pos, &vel);
    EXPECT_EQ(g->health, 65);
    EXPECT_EQ(requests.summary(), "particle 10");
    EXPECT_EQ(g->x, x + 1.0f);
    // Both the agent and the caller's position must take the push. If they differed, whichever was
    // used later would undo it.
    EXPECT_EQ(pos.x, g->x);
    EXPECT_EQ(g->touchLeft, 0);
    // Invincible, she is not tested at all.
    requests.clear();
    GIRL_INVINSIBLE = 5;
    girlSpikeTest(g, &pos, &vel);
    EXPECT_EQ(requests.summary(), "");
    EXPECT_EQ(g->x, x + 1.0f);
}

TEST_F(GirlFightTest, FallingOnASpearImpalesHer)
{
    // The body box spans the whole shaft, but the attack box covers just the top 15 units, so it
    // is the tip that she has to fall on.
    setFrames(AI_SPEAR, AN_SPEAR, {fightFrame(frameBox(-6, 6, -95, 0), frameBox(-6, 6, -95, -80), 4)});
    // 16 frames of two steps are 32 steps, so the 40 steps run at the end outlast the animation.
    setFrames(AI_GIRL, AN_IMPALED, swingFrames(16, 2, -1, -1, absentBox()));
    build(GX, 300.0f, {objectAt(AI_SPEAR, 1004, static_cast<int>(FIGHT_FLOOR_Y))});
    AiAgent* g = girlAI;
    AiAgent* spear = agent(1);
    g->action = AN_FALL;
    RequestRecorder requests;
    int steps = 0;
    while (g->action == AN_FALL && steps++ < 100)
        step(NONE);
    ASSERT_EQ(g->action, AN_IMPALED);
    EXPECT_EQ(g->impaledOn, spear);
    EXPECT_LE(g->health, -40);
    EXPECT_GE(g->health, -80);
    EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_WBLOOD_STREAM), 10u);
    EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_WBLOOD_GENERALBURST), 10u);
    EXPECT_EQ(requests.count(REQUEST_SOUND, SND_GIRLDEATH), 1u);
    EXPECT_EQ(requests.count(REQUEST_SOUND, SND_SPEARED), 1u);
    // The general bursts take world positions: at her, not at the world's origin.
    for (const Request& r : requests.of(REQUEST_PARTICLE, PARTICLE_WBLOOD_GENERALBURST))
        EXPECT_GT(r.x, 900.0f);
    // She slides to the spear's x and sinks along it, then the death gate opens.
    float y = g->y;
    step(NONE, 40);
    EXPECT_NEAR(g->x, spear->x, 5.0f);
    EXPECT_GT(g->y, y);
    EXPECT_EQ(g->impaledOn, nullptr);
    EXPECT_EQ(GIRL_ANIMDONE, 1);
}

TEST_F(GirlFightTest, HurtStatesRecoverOrEndInDeath)
{
    stand();
    AiAgent* g = girlAI;
    setFrames(AI_GIRL, AN_HURT, swingFrames(3, 2, -1, -1, absentBox()));
    setFrames(AI_GIRL, AN_HURT_AIR, swingFrames(8, 4, -1, -1, absentBox()));
    g->hitFrom = 1;
    step(NONE);
    EXPECT_EQ(g->action, AN_HURT);
    step(NONE, 8);
    EXPECT_EQ(g->action, AN_IDLE) << "the hurt plays back to standing";
    // Knocked into the air she lands hurt; dead, she lands in the floor death.
    g->hitFrom = -1;
    g->aiState = 0;
    GIRL_INVINSIBLE = 0;
    // Lifted by 100 so that the blow finds her in the air and she has a real fall before landing.
    place(g, g->x, g->y - 100.0f);
    g->onFloor = 0;
    step(NONE);
    EXPECT_EQ(g->action, AN_HURT_AIR);
    int steps = 0;
    while (g->action == AN_HURT_AIR && steps++ < 60)
        step(NONE);
    EXPECT_EQ(g->action, AN_HURT);
    g->health = -5;
    g->action = AN_HURT_AIR;
    place(g, g->x, g->y - 100.0f);
    g->onFloor = 0;
    steps = 0;
    while (g->action == AN_HURT_AIR && steps++ < 60) {
        // Velocity starts at 17.9 on each pass, so a single call has to bring it above 18. No
        // world step runs here, so nothing else moves her or changes her speed.
        Vec2f pos = {g->x, g->y}, vel = {0.0f, 17.9f};
        girlAttackState(g, &pos, &vel);
        EXPECT_GT(vel.y, 18.0f) << "a dead body falls past the cap";
        // The landing is faked: the fourth pass sets onFloor, and the call in the fifth sees it
        // and starts the floor death.
        g->onFloor = steps > 3;
    }
    EXPECT_EQ(g->action, AN_DIE_FLOOR);
}
