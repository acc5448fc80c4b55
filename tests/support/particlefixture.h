// The particle tests' ground: empty pools, a small map when a test wants one, and the random table's own values
// to work expected draws out from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "effects/particlepool.h"
#include "world/agent.h"

#include <gtest/gtest.h>

// The random table as the particles read it, from a chosen index: R(n) and U() of the next entry.
struct TableReader {
    uint8_t at;
    explicit TableReader(uint8_t start) : at(start) {}
    int32_t below(int32_t n);
    float unit();
};

int32_t liveBits(const ParticleBit* pool);
int32_t liveBits(); // both pools
int32_t liveEmitters();
int32_t liveEffects();
// A flying blood bit of the enemy's (or the girl's) colour, life 200, in its first sheet row.
ParticleBit flyingBit(float x, float y, float vx, float vy, bool girl = false, int32_t size = 1);
// Puts a bit straight into slot `slot` of a pool, its other pool set.
ParticleBit* placeBit(int32_t pool, int32_t slot, const ParticleBit& b);
// Runs doParticleAi n times.
void particleSteps(int n);

struct ParticleFixture : ::testing::Test {
    void SetUp() override;
    void TearDown() override;
    // Loads the art as the map (tilefixture's characters).
    void map(const std::vector<std::string>& rows);
    int32_t& picture(int32_t column, int32_t row);
};
