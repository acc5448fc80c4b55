// The determinism harness itself: the headless driver, the world hash and the report of a difference.
#include "effects/particle.h"
#include "effects/particlepool.h"
#include "game/level.h"
#include "render/camera.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/random.h"
#include "support/randcount.h"
#include "support/testhome.h"
#include "support/worlddriver.h"
#include "support/worldfixture.h"
#include "support/worldstate.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/registry.h"

#include <gtest/gtest.h>

namespace {

// Drives a small level with generated input and checks the tools the other replay tests rely on.
// One run stores a captured world after every step, and a second run from the same start is
// compared with those captures and with the list of hashes. Another test changes one global value
// at a time and expects the hash, the captured list and both forms of the difference report to
// notice it. The world lives in globals, so a test builds its level anew before it reads anything.
std::vector<ObjectRecord> smallLevel()
{
    return {objectAt(AI_GIRL, 2000, 2000), objectAt(AI_STRETCH, 2300, 2000), objectAt(AI_BOMBER, 2600, 2000),
            objectAt(AI_PLATFORM, 2900, 2100, 100, 0, {2900, 3300}, {2100, 2100}), objectAt(AI_PAGE, 3000, 1900)};
}

// Stands in for the input step: the byte moves the girl and draws from the table, so both show in the hash.
void moveGirl(uint8_t byte)
{
    // She is taken out at her old position and put back at the new one, so the cell lists never
    // hold her under an x she has left.
    cellRemove(girlAI);
    girlAI->x += static_cast<float>(byte % 3) - 1.0f;
    if (byte >= 100)
        INTERNAL_rand();
    cellInsert(girlAI);
}

// The sequence is fixed by n and salt: with salt 0 it runs 0, 37, 74, 111, 148, 185, 22. Values
// stay below 200, and those from 100 up make moveGirl draw.
std::vector<uint8_t> someBytes(int n, int salt)
{
    std::vector<uint8_t> b;
    for (int i = 0; i < n; i++)
        b.push_back(static_cast<uint8_t>((i * 37 + salt) % 200));
    return b;
}

// The world hash folded over the values captureWorld lists, a value at a time into two lanes in turn: what the
// hash's own walk must give.
uint64_t hashOfList(const WorldState& s)
{
    constexpr uint64_t PRIME = 1099511628211ull;
    uint64_t lanes[2] = {1469598103934665603ull, 1469598103934665603ull ^ 1};
    for (size_t i = 0; i < s.values.size(); i++)
        lanes[i & 1] = (lanes[i & 1] ^ s.values[i].bits) * PRIME;
    // The count is mixed in last, so the length of the list bears on the hash as well as its
    // values.
    const uint64_t n = static_cast<uint32_t>(s.values.size());
    return ((lanes[0] ^ n) * PRIME ^ (lanes[1] >> 29)) * PRIME ^ lanes[1];
}

} // namespace

TEST(Harness, ReplayedInputGivesTheSameWorldAtEveryStep)
{
    freshHome();
    ASSERT_TRUE(loadObjectFixture(OBJECTS_NORMAL, 3, smallLevel()));
    GAME_STATE = GAME_STATE_PLAY;
    std::vector<uint8_t> bytes = someBytes(120, 0);

    startLevel(3, 1);
    RandCounter counter;
    std::vector<WorldState> first;
    std::vector<uint64_t> a = driveWorld(bytes, moveGirl, [&](int) { first.push_back(captureWorld()); });
    // Byte 3 is 111, which draws, so a count of zero would mean the run never exercised the random
    // table.
    EXPECT_GT(counter.draws(), 0u);

    startLevel(3, 1);
    // Holds the failing step plus one, so zero can mean that nothing was reported yet, even when
    // step 0 differs. Later steps would mostly repeat the first difference.
    int step = 0;
    std::vector<uint64_t> b = driveWorld(bytes, moveGirl, [&](int s) {
        std::string d = worldDifferenceNow(first[static_cast<size_t>(s)]);
        if (!d.empty() && step == 0) {
            step = s + 1;
            ADD_FAILURE() << "step " << s << ": " << d;
        }
    });
    EXPECT_EQ(firstHashDifference(a, b), "");

    // Other input gives another world, and the report names the field.
    startLevel(3, 1);
    std::vector<uint8_t> other = bytes;
    // Byte 10 goes from 170 to 171: the remainder by 3 falls from 2 to 0, so she moves left by one
    // instead of right. Both bytes are over 100, so both draw, and the input itself changes just
    // her x.
    other[10] = static_cast<uint8_t>(other[10] + 1);
    std::vector<uint64_t> c = driveWorld(other, moveGirl);
    EXPECT_EQ(firstHashDifference(a, c), "step 10");
    std::string d = worldDifferenceNow(first.back());
    // Finding the text at position 0 is a prefix test; the two x values after it are left open.
    EXPECT_EQ(d.rfind("ais[0].x ", 0), 0u) << d;
}

TEST(Harness, RecordedBytesReachTheInputRecord)
{
    freshHome();
    ASSERT_TRUE(buildFixtureLevel(3, smallLevel()));
    // Right (2) + down (3 x 2) + attack (9) + look left (36 x 1).
    worldStep(2 + 6 + 9 + 36, applyRecordedByte);
    // In the byte a direction digit of 2 reads as +1 and a digit of 1 as -1. Jump and vertical
    // look add nothing to the sum of 53 and must stay 0.
    EXPECT_EQ(in_cur->moveX, 1);
    EXPECT_EQ(in_cur->moveY, 1);
    EXPECT_EQ(in_cur->attack, 1u);
    EXPECT_EQ(in_cur->jump, 0u);
    EXPECT_EQ(in_cur->lookX, -1);
    EXPECT_EQ(in_cur->lookY, 0);
}

TEST(Harness, DifferenceNamesTheFirstChangedValue)
{
    freshHome();
    ASSERT_TRUE(buildFixtureLevel(3, smallLevel()));
    // Static, so that the lambdas below can write to it without a capture and still convert to
    // plain function pointers.
    static int32_t tiles[8];
    TILEMAP_X = 4;
    TILEMAP_Y = 2;
    mapGraphical = tiles;
    struct Case {
        const char* expected;
        void (*change)();
    };
    // The texts give the new value, then the old one. Agent pointers are reported as indices, with
    // -1 for null, and tile 6 of a map 4 wide is column 2, row 1.
    const Case cases[] = {
        {"Rindex 5, expected 0", [] { setRandIndex(5); }},
        {"ais[2].health 7, expected 100", [] { ais[2].health = 7; }},
        {"aisBackup[4].vx 1.5, expected 0", [] { aisBackup[4].vx = 1.5f; }},
        {"ais[2].typePrev 0, expected -1", [] { ais[2].typePrev = &ais[0]; }},
        {"checkpointAI.frame 2, expected 0", [] { checkpointAI.frame = 2; }},
        {"gibs[5].angle 0.25, expected 0", [] { gibs[5].angle = 0.25f; }},
        {"mapGraphical[6] (tile 2,1) 306, expected 6", [] { tiles[6] = 306; }},
        {"old_goX[2] 1, expected 0", [] { old_goX[2] = 1; }},
        {"cameraVelocity[1] 3, expected 0", [] { cameraVelocity[1] = 3.0f; }},
        {"EF_ripple_timer 0.5, expected 1", [] { EF_ripple_timer = 0.5f; }},
        {"girlAI 2, expected 0", [] { girlAI = &ais[2]; }},
        {"AttackNum[3] 2, expected 0", [] { AttackNum[3] = 2; }},
        {"AttackHitBy[2][4] 1, expected 0", [] { AttackHitBy[2][4] = 1; }},
        {"EMIT 1, expected 0", [] { EMIT = 1; }},
        {"emitter.agent[3] 2, expected -1", [] { emitter[3].agent = &ais[2]; }},
        {"effect.variant[127] 2, expected 0", [] { effect[127].variant = 2; }},
        {"bit2.vx[4095] 1.5, expected 0", [] { bit2[4095].vx = 1.5f; }},
        {"bit1.otherPool[7] 1, expected 0", [] { bit1[7].otherPool = 1; }},
    };
    for (const Case& c : cases) {
        // The previous case's change is still in the globals, so the state is rebuilt before the
        // next capture.
        buildFixtureLevel(3, smallLevel());
        clearParticle();
        girlLevelStart();
        cameraLevelStart();
        postEffectsLevelStart();
        setRandIndex(0);
        for (int i = 0; i < 8; i++)
            tiles[i] = i;
        gibs[5] = AiAgent{};
        WorldState before = captureWorld();
        uint64_t hash = worldHash();
        EXPECT_EQ(hash, hashOfList(before));
        c.change();
        EXPECT_NE(worldHash(), hash) << c.expected;
        EXPECT_EQ(worldHash(), hashOfList(captureWorld())) << c.expected;
        EXPECT_EQ(worldDifference(captureWorld(), before), c.expected);
        EXPECT_EQ(worldDifferenceNow(before), c.expected) << "walked from the state as it stands";
    }
    // A shorter tile map moves every value after it: both forms tell where the two worlds part.
    {
        // Captured afresh, because the last case's change is still in the world.
        const WorldState before = captureWorld();
        TILEMAP_Y = 1;
        const std::string parted = worldDifference(captureWorld(), before);
        EXPECT_NE(parted, "");
        EXPECT_EQ(worldDifferenceNow(before), parted);
        TILEMAP_Y = 2;
        EXPECT_EQ(worldDifferenceNow(before), "");
    }
    // The swing marks are compared for the level's agents only: no id reaches past them.
    buildFixtureLevel(3, smallLevel());
    uint64_t hash = worldHash();
    // The level's length is the first index past its agents, so these writes touch a column and a
    // row that the hash must skip.
    AttackHitBy[2][objLenCURRENT_LEVEL] = 9;
    AttackHitBy[objLenCURRENT_LEVEL][0] = 9;
    EXPECT_EQ(worldHash(), hash);
    AttackHitBy[2][objLenCURRENT_LEVEL] = AttackHitBy[objLenCURRENT_LEVEL][0] = 0;
    gibs[5] = AiAgent{};
    clearParticle();
    // The map pointer still names this test's own array; it and the sizes are cleared for the
    // tests that follow.
    mapGraphical = nullptr;
    TILEMAP_X = TILEMAP_Y = 0;
}
