// The particle tests' ground.
#include "support/particlefixture.h"

#include "effects/blood.h"
#include "effects/particle.h"
#include "render/tilemap.h"
#include "shell/gamestate.h"
#include "shell/random.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "world/girl.h"

// Gives particle tests a clean start and the means to seed, step and count particles. SetUp
// empties the map and pools and puts the random index at 0; a test then places bits or loads a
// map, runs steps and counts what is left. TableReader walks the same rList on its own index, a
// uint8_t that wraps from 255 to 0, so expected values can be worked out without moving Rindex.
int32_t TableReader::below(int32_t n) { return static_cast<int32_t>(rList[at++] * static_cast<uint32_t>(n) / 32767); }
float TableReader::unit() { return static_cast<float>(rList[at++]) / 32767.0f; }

int32_t liveBits(const ParticleBit* pool)
{
    int32_t n = 0;
    for (int32_t i = 0; i < BIT_POOL; i++)
        n += pool[i].life != 0;
    return n;
}
int32_t liveBits() { return liveBits(bit1) + liveBits(bit2); }

int32_t liveEmitters()
{
    int32_t n = 0;
    for (const ParticleEmitter& e : emitter)
        n += e.life != 0;
    return n;
}

int32_t liveEffects()
{
    int32_t n = 0;
    for (const ParticleEffect& e : effect)
        n += e.life != 0;
    return n;
}

ParticleBit flyingBit(float x, float y, float vx, float vy, bool girl, int32_t size)
{
    return ParticleBit{200, girl ? BITTYPE_GIRL_BLOOD_REG : BITTYPE_BLOOD_REG,    0, size, x, y, vx, vy, girl ? 2 : 0,
                       1,   girl ? fnBITTYPE_GIRL_BLOOD_REG : fnBITTYPE_BLOOD_REG};
}

ParticleBit* placeBit(int32_t pool, int32_t slot, const ParticleBit& b)
{
    ParticleBit* p = &bitPool(pool)[slot];
    *p = b;
    p->otherPool = 1 - pool;
    // The copy above only fills the slot, so the pool's set of live slots must be told of it
    // separately.
    slotSetAdd(liveBitSlots[pool], slot);
    return p;
}

void particleSteps(int n)
{
    for (int i = 0; i < n; i++)
        doParticleAi();
}

void ParticleFixture::SetUp()
{
    freshHome();
    cleanupMap();
    clearParticle();
    GLOBAL_SPEED = 1.0f;
    CURRENT_LEVEL = 1;
    girlAI = nullptr;
    Rindex = 0;
}

void ParticleFixture::TearDown()
{
    clearParticle();
    cleanupMap();
    clearFrames();
    GLOBAL_SPEED = 1.0f;
    girlAI = nullptr;
}

void ParticleFixture::map(const std::vector<std::string>& rows) { ASSERT_TRUE(loadTileArt(rows)); }

// The reference is into the map itself, so assigning to it changes the tile's picture; the cell
// must exist.
int32_t& ParticleFixture::picture(int32_t column, int32_t row) { return *mapTilePictureCell(column, row); }
