// The bit pools' steps against digests recorded from them: the world hash folded over every step of the arena's
// fight and of random pools mixing every bit routine, slow motion, spawns and infinite and NaN speeds. The step
// of the bits is written for speed; these runs hold every draw, stain, splat, child and field of it to what it
// was. A digest changes only with the world's steps, on purpose; then the run's new digests are recorded here.
#include "effects/blood.h"
#include "effects/particle.h"
#include "render/tilemap.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "shell/random.h"
#include "support/arenafixture.h"
#include "support/arenalevel.h"
#include "support/particlefixture.h"
#include "support/worldfixture.h"
#include "support/worldstate.h"
#include "world/girl.h"
#include "world/registry.h"
#include "world/state.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

uint64_t fold(uint64_t digest, uint64_t hash) { return (digest ^ hash) * 1099511628211ull; }
constexpr uint64_t DIGEST_START = 14695981039346656037ull;

std::string hex(uint64_t v)
{
    char text[24];
    snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// The digests of a run at the end of each of its stretches against the recorded ones; a failure names the first
// stretch that differs and lists the run's digests as they would be recorded.
void expectDigests(const std::vector<uint64_t>& got, const std::vector<uint64_t>& recorded, const char* stretch)
{
    std::string list;
    for (uint64_t d : got)
        list += (list.empty() ? "0x" : ", 0x") + hex(d) + "ull";
    ASSERT_EQ(got.size(), recorded.size()) << "this run's digests: " << list;
    for (size_t i = 0; i < got.size(); i++)
        if (got[i] != recorded[i]) {
            ADD_FAILURE() << "the world first differs from the recorded one in " << stretch << " " << i
                          << "; this run's digests: " << list;
            return;
        }
}

// The arena's fight, with the particles and the world's speed put back after it.
struct ArenaBits : ArenaFixture {
    void TearDown() override
    {
        ArenaFixture::TearDown();
        clearParticle();
        GLOBAL_SPEED = 1.0f;
    }
};

using RandomBits = ParticleFixture;

// The world hash's values of what the bits read and write alone (the table's index, the world's speed, the tiles'
// pictures and the particle pools), in the same order, so that what other tests leave in the agents and the rest
// does not count (and the agents' many fields are not walked at every step).
uint64_t bitsHash()
{
    uint64_t h = DIGEST_START;
    for (int32_t m = 0; m < STATE_MODULE_COUNT; m++) {
        const StateModule& module = STATE_MODULES[m];
        const std::string name = module.name;
        if (name != "random" && name != "slow motion" && name != "stains" && name != "particles")
            continue;
        for (int32_t e = 0; e < module.count; e++) {
            const StateEntry& entry = module.entries[e];
            EXPECT_NE(entry.kind, STATE_RECORDS) << entry.name;
            int32_t n = entry.count;
            const void* base = entry.list ? entry.list(&n) : entry.address;
            if (!base || entry.kind == STATE_RECORDS)
                continue;
            const int32_t total = entry.stride ? n * n : n;
            for (int32_t k = 0; k < total; k++) {
                const int32_t i = entry.stride ? k / n * entry.stride + k % n : k;
                h = (h ^ stateElementBits(entry.kind, base, i, entry.pitch)) * 1099511628211ull;
            }
        }
    }
    return h;
}

// Every kind of tile in a closed room: mostly air, with solid, ice, invisible and spike tiles strewn about.
std::vector<std::string> strewnRoom(std::mt19937& draw)
{
    const char kinds[] = "..........#~:DULRab";
    std::vector<std::string> rows;
    for (int r = 0; r < 30; r++) {
        std::string row;
        for (int c = 0; c < 44; c++)
            row += r == 0 || r >= 28 || c == 0 || c == 43 ? '#' : kinds[draw() % (sizeof kinds - 1)];
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// The benchmark's fight by the arena's first pens, every pen awake, the arena woken again every 1200 steps: about
// 560 live bits a step, flying, striking floors, walls and ceilings, bouncing and splitting.
TEST_F(ArenaBits, TheArenasFightStepsToItsRecordedWorlds)
{
    ASSERT_EQ(wakeArenaPens(), "");
    std::set<uint32_t> routines;
    int64_t liveSum = 0;
    std::vector<uint64_t> digests;
    uint64_t digest = DIGEST_START;
    for (int64_t step = 1; step <= 2400; step++) {
        if (step % 1200 == 0 || GAME_STATE != GAME_STATE_PLAY) {
            ASSERT_EQ(wakeArenaPens(), "");
        }
        arenaFightStep(step);
        digest = fold(digest, worldHash());
        liveSum += liveBits();
        if (step % 100 == 0)
            for (const ParticleBit* pool : {bit1, bit2})
                for (int32_t i = 0; i < BIT_POOL; i++)
                    if (pool[i].life != 0)
                        routines.insert(pool[i].bitType);
        if (step % 300 == 0)
            digests.push_back(digest);
    }
    EXPECT_GT(routines.size(), 4u) << "blood flies, hangs from ceilings and runs down walls";
    EXPECT_GT(liveSum / 2400, 300) << "live bits a step";
    expectDigests(digests,
                  {0x38b8c46be0fa3cb7ull, 0x19416d363e983448ull, 0x8af60a649ef84121ull, 0xb01c1edfc4ec731cull,
                   0x417d8d53e0c02c1eull, 0xf658aebf4f9cc06cull, 0x0658de708b7bb03dull, 0x4b25f9b58c58abe6ull},
                  "the stretch of 300 steps");
}

// Both pools filled with bits of every routine at random, on and off the map and in its outer ring, with
// lives about their turns, every size and speeds from 0 to infinite and NaN, some with their children's pool
// their own; stepped with spawns among them at full speed and in slow motion, and last at world speeds that play
// never sets, NaN and infinite among them.
TEST_F(RandomBits, RandomPoolsStepToTheirRecordedWorlds)
{
    std::mt19937 draw(20261225);
    map(strewnRoom(draw));
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float odd[] = {0.0f, -0.0f, 1e-40f, -1e-40f, 0.001f, 1.0f, -1.0f, 31.99f, 32.0f, 40.0f, -40.0f,
                         1e30f, -1e30f,  inf,    -inf,   nan};
    const int32_t lives[] = {1, 2, 3, 63, 64, 65, 180, 181, 182, 239, 240, 254};
    const float speeds[] = {1.0f, 0.25f, 0.5f, 0.9f, 1.0f, 0.3f};
    const float outOfPlay[] = {nan, inf, 0.0f, 1.5f, -0.5f, 1e-30f}; // world speeds play never sets
    const BitRoutine routines[] = {fnBITTYPE_BLOOD_REG,      fnBITTYPE_BLOOD_DRIP_REG,      fnBITTYPE_BLOOD_WALL_REG,
                                   fnBITTYPE_SPARK_REG,      fnBITTYPE_GIRL_BLOOD_REG,      fnBITTYPE_GIRL_BLOOD_DRIP_REG,
                                   fnBITTYPE_GIRL_BLOOD_WALL_REG};
    const float width = static_cast<float>(TILEMAP_X << TILE_SHIFT), height = static_cast<float>(TILEMAP_Y << TILE_SHIFT);
    auto unit = [&] { return static_cast<float>(draw() % 1000000) / 1000000.0f; };
    auto coordinate = [&](float extent) {
        const uint32_t how = draw() % 10;
        return how == 0 ? odd[draw() % 16] * 50.0f : how == 1 ? odd[draw() % 16] : unit() * (extent + 100.0f) - 50.0f;
    };
    auto speed = [&] { return draw() % 3 == 0 ? odd[draw() % 16] : unit() * 30.0f - 15.0f; };
    std::vector<uint64_t> digests;
    uint64_t digest = DIGEST_START;
    for (int round = 0; round < 10; round++) {
        clearParticle();
        for (int32_t pool = 0; pool < BIT_POOLS; pool++)
            for (int32_t slot = 0; slot < BIT_POOL; slot++) {
                if (draw() % 4 == 0)
                    continue;
                const uint32_t type = draw() % 7;
                ParticleBit b{};
                b.life = draw() % 2 ? lives[draw() % 12] : static_cast<int32_t>(draw() % 300) + 1;
                b.bitType = type;
                b.column = static_cast<int32_t>(draw() % 4);
                b.size = static_cast<int32_t>(draw() % 5);
                b.x = coordinate(width);
                b.y = coordinate(height);
                b.vx = speed();
                b.vy = speed();
                b.row = static_cast<int32_t>(draw() % 13);
                b.callback = routines[type];
                placeBit(pool, slot, b);
                if (draw() % 50 == 0)
                    bitPool(pool)[slot].otherPool = pool;
            }
        for (int step = 0; step < 240; step++) {
            if (step % 40 == 0)
                GLOBAL_SPEED = round < 8 ? speeds[(round + step / 40) % 6] : outOfPlay[(round + step / 40) % 6];
            if (step % 5 == 0)
                addParticle(static_cast<int>(draw() % PARTICLE_TYPES), nullptr, unit() * width, unit() * height,
                            speed(), speed());
            doParticleAi();
            digest = fold(digest, bitsHash());
        }
        digests.push_back(digest);
    }
    expectDigests(digests,
                  {0xcc6102dcc70b3ee8ull, 0x90560d116c5c450aull, 0x4b8a3fa90fa5820cull, 0xa27dbdc2989feccbull,
                   0xdc2a6fbc68c2407eull, 0x814f10a632ac3718ull, 0xf9c99e21d1d8376aull, 0x45f0008f7a7cbb4cull,
                   0x5980f790a1d376e3ull, 0xd4778f1394df18dbull},
                  "round");
}
