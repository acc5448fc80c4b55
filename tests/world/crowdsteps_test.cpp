// The level of 2048 awake agents of every kind against digests recorded from it: the world hash folded over
// every step while the whole level walks, swims, floats and fights its way toward the girl. The tile test and
// the moves are written for speed; this run holds every contact, nudge, draw and field of them to what it was.
// A digest changes only with the world's steps, on purpose; then the run's new digests are recorded here.
#include "effects/particle.h"
#include "effects/score.h"
#include "render/camera.h"
#include "render/posteffects.h"
#include "render/worldobjects.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/random.h"
#include "support/awakelevel.h"
#include "support/worldfixture.h"
#include "support/worldstate.h"
#include "world/gib.h"
#include "world/levelend.h"
#include "world/registry.h"
#include "world/snapshot.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

uint64_t fold(uint64_t digest, uint64_t hash) { return (digest ^ hash) * 1099511628211ull; }
constexpr uint64_t DIGEST_START = 14695981039346656037ull;

std::string digestList(const std::vector<uint64_t>& digests)
{
    std::string list;
    for (uint64_t d : digests) {
        char text[24];
        snprintf(text, sizeof text, "0x%016" PRIx64 "ull", d);
        list += (list.empty() ? "" : ", ") + std::string(text);
    }
    return list;
}

struct Crowd : ::testing::Test {
    void SetUp() override
    {
        resetForDemoPlay();
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        // What a level start clears, as the benchmark's level is built without one.
        INTERNAL_srand(0);
        ScoreClear();
        clearImagesObject();
        gibClear();
        levelendLevelStart();
        cameraLevelStart();
        postEffectsLevelStart();
        ASSERT_TRUE(buildAwakeLevel());
        ASSERT_EQ(awakeLevelFault(), "");
    }
    void TearDown() override
    {
        dropHeldMap();
        cellClear();
        clearParticle();
        // Level 1 gets the demo's own set back, and its agents, so that none points into the crowd's.
        const std::string own = std::string(baseDirectory()) + "Content/Objects/objectData1.bin";
        objectFileLoad(OBJECTS_NORMAL, 1, own.c_str());
        reloadObjects(1);
        cellClear();
        loadDemoFrames();
        GAME_STATE = GAME_STATE_MENU;
    }
};

} // namespace

// The neighbour searches read the cell entries instead of the records: over steps of random presses, through
// deaths, blows and every kind's moves, and across a restore of the world to a snapshot, the entries name what
// the cell lists hold after every step.
TEST_F(Crowd, TheCellEntriesFollowTheListsOverRandomSteps)
{
    std::mt19937 rng(7);
    for (int64_t step = 1; step <= 400; step++) {
        if (step == 100)
            aiPreBackup();
        if (step == 250) {
            aiBackup();
            aiRestore();
        } else {
            in_cur->attack = rng() % 2;
            in_cur->jump = rng() % 4 == 0 ? 1u : 0u;
            in_cur->moveX = static_cast<int32_t>(rng() % 3) - 1;
            girlAI->health = 100;
            simulationStep(false);
        }
        ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY) << "step " << step;
        ASSERT_EQ(cellStrays, 0) << "step " << step;
        const std::string fault = cellEntriesDisagreement();
        ASSERT_EQ(fault, "") << "step " << step;
    }
}

// Ten seconds of the benchmark's crowd from its start: spread over the floors at first, much of it gathered
// around her by the end.
TEST_F(Crowd, TheCrowdStepsToItsRecordedWorlds)
{
    std::vector<uint64_t> digests;
    uint64_t digest = DIGEST_START;
    int64_t onFloorSum = 0, wallSum = 0;
    for (int64_t step = 1; step <= 600; step++) {
        awakeLevelStep(step);
        ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY) << "step " << step;
        digest = fold(digest, worldHash());
        for (int32_t i = 0; i < objLenCURRENT_LEVEL; i++) {
            onFloorSum += ais[i].onFloor != 0;
            wallSum += ais[i].touchLeft || ais[i].touchRight;
        }
        if (step % 60 == 0)
            digests.push_back(digest);
    }
    // The tile test's contacts are what the digests hold most of: floors under the walkers, walls at the ends.
    EXPECT_GT(onFloorSum / 600, 500) << "agents on a floor a step";
    EXPECT_GT(wallSum, 0) << "contacts with a wall";
    const std::vector<uint64_t> recorded = {0x45321ee0a201028eull, 0xd6d68d973a2e9d2bull, 0xf7d22f71925f4e9dull,
                                            0xb4ac2a7631088d9dull, 0x389b171b3ba3e693ull, 0x15f0db57cd3dcef4ull,
                                            0x49f2e20276088559ull, 0x4e84222430db90abull, 0xe3683824122ce06cull,
                                            0xc14bdd0a30a40d96ull};
    ASSERT_EQ(digests.size(), recorded.size()) << "this run's digests: " << digestList(digests);
    for (size_t i = 0; i < digests.size(); i++)
        if (digests[i] != recorded[i]) {
            ADD_FAILURE() << "the world first differs from the recorded one by step " << (i + 1) * 60
                          << "; this run's digests: " << digestList(digests);
            return;
        }
}
