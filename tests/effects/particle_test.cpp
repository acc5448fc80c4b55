// The particle pools and their spawning: the three rules of a busy bit slot and the ring search of emitters and
// effects, what every particle type spawns and draws, the girl's shatter, the thinning of few sparks, the
// multiplier burst's variants, and the effects' frames from spawn to end with the splats.
#include "audio/sound.h"
#include "effects/blood.h"
#include "effects/particle.h"
#include "render/frames.h"
#include "shell/gamestate.h"
#include "shell/random.h"
#include "support/particlefixture.h"
#include "support/randcount.h"
#include "support/tilefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using ParticleTest = ParticleFixture;

constexpr int32_t EMIT_AT = 4095; // the ring index the slot cases start from: the write wraps it

// Gives every bit of a pool a life, so every slot is busy.
void fillBits(int32_t pool)
{
    for (int32_t i = 0; i < BIT_POOL; i++)
        placeBit(pool, i, flyingBit(100.0f, 100.0f, 0.0f, 0.0f));
}

// Gives a record its life and its bit in the live set together, as a spawn or a walk leaves them.
template <class Record, int N>
void setLife(Record (&pool)[N], SlotSet<N>& live, int32_t slot, int32_t life)
{
    pool[slot].life = life;
    if (life != 0)
        slotSetAdd(live, slot);
    else
        slotSetRemove(live, slot);
}
void setEmitterLife(int32_t slot, int32_t life) { setLife(emitter, liveEmitterSlots, slot, life); }
void setEffectLife(int32_t slot, int32_t life) { setLife(effect, liveEffectSlots, slot, life); }

// The free record a scan of the pool meets first after the ring index, in ring order, or -1.
template <class Record, int N>
int32_t firstFreeByScan(const Record (&pool)[N], int32_t index)
{
    for (int32_t k = 1; k < N; k++)
        if (pool[(index + k) & (N - 1)].life == 0)
            return (index + k) & (N - 1);
    return -1;
}

// The slots of a pool whose bit in the live set does not match their life.
template <class Record, int N>
std::vector<int32_t> unmatchedBits(const Record (&pool)[N], const SlotSet<N>& live)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < N; i++) {
        const bool marked = (live.word[i >> 6] >> (i & 63)) & 1;
        if (marked != (pool[i].life != 0))
            out.push_back(i);
    }
    return out;
}

} // namespace

TEST_F(ParticleTest, BusyBitSlotsGoByTheirRuleAndTheSharedToggle)
{
    enum Rule { BLIND, DROP, OVERWRITE };
    struct Case {
        const char* name;
        Rule rule;
        bool busy;
        int32_t emitBefore;
        bool written;
        int32_t indexAfter, emitAfter;
    };
    const Case cases[] = {
        {"blind, free", BLIND, false, 0, true, 0, 0},
        {"blind, busy", BLIND, true, 1, true, 0, 1},
        {"drop, free", DROP, false, 1, true, 0, 1},
        {"drop, busy, toggle 0: stays", DROP, true, 0, false, EMIT_AT, 1},
        {"drop, busy, toggle 1: moves on", DROP, true, 1, false, 0, 0},
        {"overwrite, free", OVERWRITE, false, 1, true, 0, 1},
        {"overwrite, busy, toggle 0: written over", OVERWRITE, true, 0, true, 0, 1},
        {"overwrite, busy, toggle 1: skipped, moves on", OVERWRITE, true, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearParticle();
        for (int32_t pool : {0, 1}) {
            ParticleBit* slotBit = &bitPool(pool)[EMIT_AT];
            if (c.busy)
                placeBit(pool, EMIT_AT, flyingBit(1.0f, 2.0f, 0.0f, 0.0f));
            *bitPoolIndex(pool) = EMIT_AT;
            EMIT = c.emitBefore;
            int32_t slot = -1;
            ParticleBit* got = c.rule == BLIND ? bitSlotBlind(pool, &slot)
                : c.rule == DROP               ? bitSlotDrop(pool, &slot)
                                               : bitSlotOverwriteOrAdvance(pool, &slot);
            EXPECT_EQ(got, c.written ? slotBit : nullptr) << "pool " << pool;
            if (c.written) {
                EXPECT_EQ(slot, EMIT_AT);
            }
            EXPECT_EQ(*bitPoolIndex(pool), c.indexAfter);
            EXPECT_EQ(EMIT, c.emitAfter);
            EXPECT_EQ(*bitPoolIndex(1 - pool), pool == 0 ? 0 : c.indexAfter) << "the other pool's index stays";
        }
    }
}

TEST_F(ParticleTest, EmitterAndEffectSearchesPassTheRingIndexAndAFullPoolDropsTheSpawn)
{
    AiAgent a{};
    a.health = 100;
    // Every emitter busy but the one at the ring index, which the search never looks at.
    for (int32_t i = 0; i < EMITTER_POOL; i++)
        setEmitterLife(i, 9);
    setEmitterLife(500, 0);
    indexEmitter = 500;
    RandCounter draws;
    addParticle(PARTICLE_BLOOD_STREAM, &a, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(emitter[500].life, 0) << "slot i is never examined";
    EXPECT_EQ(indexEmitter, 501);
    // A free slot further on is taken; the index still moves on by one only.
    setEmitterLife(503, 0);
    addParticle(PARTICLE_BLOOD_STREAM, &a, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(emitter[503].life, 40);
    EXPECT_EQ(emitter[503].callback, fnEMITTER_BLOOD_STREAM);
    EXPECT_EQ(emitter[503].agent, &a);
    EXPECT_EQ(indexEmitter, 502);
    // The search wraps: from the last slot the first free one is at the pool's start.
    setEmitterLife(2, 0);
    indexEmitter = 1023;
    addParticle(PARTICLE_BLOOD_BURST, &a, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(emitter[2].life, 5);
    EXPECT_EQ(indexEmitter, 0);

    // The effect pool alike, and a multiplier burst dropped for want of a slot draws nothing.
    for (int32_t i = 0; i < EFFECT_POOL; i++)
        setEffectLife(i, 9);
    indexEffect = 127;
    oldMultiBurst = 2;
    draws.reset();
    addParticle(PARTICLE_MULTIPLIERBURST, nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(indexEffect, 0);
    EXPECT_EQ(oldMultiBurst, 2);
    EXPECT_EQ(draws.draws(), 0u);
    setEffectLife(64, 0);
    addParticle(PARTICLE_BLOCKFLASH, nullptr, 10.0f, 20.0f, 0.0f, 0.0f);
    EXPECT_EQ(effect[64].life, 18);
    EXPECT_EQ(effect[64].kind, EFFECT_BLOCKFLASH);
    EXPECT_EQ(effect[64].x, 10.0f);
    EXPECT_EQ(indexEffect, 1);
}

// The emitter and effect searches read the live set, not the records: on every pattern of free slots they take
// the record a scan of the pool would meet first after the ring index.
TEST_F(ParticleTest, RingSearchesTakeTheFirstFreeSlotAfterTheIndexInRingOrder)
{
    struct Case {
        const char* name;
        bool allFree;              // else every slot is busy but those in `free`
        std::vector<int32_t> free; // a negative slot counts from the pool's end
        int32_t index;
        int32_t slot; // -1: none (negative counts from the end otherwise)
    };
    constexpr int32_t NONE = INT32_MIN;
    const Case cases[] = {
        {"empty: the slot after the index", true, {}, 5, 6},
        {"empty, the index at the end: slot 0", true, {}, -1, 0},
        {"full", false, {}, 0, NONE},
        {"full but the index's own slot", false, {7}, 7, NONE},
        {"one free at the wrap", false, {0}, -1, 0},
        {"the last slot, the whole way round", false, {-1}, 0, -1},
        {"behind the index in its own word: found last", false, {65}, 70, 65},
        {"ahead in the index's word before behind it", false, {65, 100}, 70, 100},
        {"the index at a word's last slot", false, {0, 64}, 63, 64},
        {"just behind the index", false, {62}, 63, 62},
        {"a later word before the wrap", false, {3, 120}, 10, 120},
    };
    auto test = [](auto& pool, auto& live, int32_t* index, auto search, const Case& c) {
        constexpr int32_t N = static_cast<int32_t>(sizeof pool / sizeof pool[0]);
        auto at = [&](int32_t slot) { return slot < 0 ? N + slot : slot; };
        clearParticle();
        for (int32_t i = 0; i < N && !c.allFree; i++)
            setLife(pool, live, i, 9);
        for (int32_t slot : c.free)
            setLife(pool, live, at(slot), 0);
        *index = at(c.index);
        const int32_t byScan = firstFreeByScan(pool, *index);
        const auto* got = search();
        EXPECT_EQ(got ? static_cast<int32_t>(got - pool) : -1, byScan);
        EXPECT_EQ(byScan, c.slot == NONE ? -1 : at(c.slot));
        EXPECT_EQ(*index, (at(c.index) + 1) % N);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test(emitter, liveEmitterSlots, &indexEmitter, emitterFreeSlot, c);
        test(effect, liveEffectSlots, &indexEffect, effectFreeSlot, c);
    }
    // Random patterns, from nearly empty to nearly full, at every kind of index.
    std::mt19937 rng(39);
    for (int round = 0; round < 400; round++) {
        const double busy = round % 4 == 0 ? 0.1 : round % 4 == 1 ? 0.9 : round % 4 == 2 ? 0.995 : 1.0;
        std::bernoulli_distribution isBusy(busy);
        clearParticle();
        for (int32_t i = 0; i < EMITTER_POOL; i++)
            setEmitterLife(i, isBusy(rng) ? 9 : 0);
        for (int32_t i = 0; i < EFFECT_POOL; i++)
            setEffectLife(i, isBusy(rng) ? 9 : 0);
        indexEmitter = static_cast<int32_t>(rng() % EMITTER_POOL);
        indexEffect = static_cast<int32_t>(rng() % EFFECT_POOL);
        const int32_t emitterByScan = firstFreeByScan(emitter, indexEmitter);
        const int32_t effectByScan = firstFreeByScan(effect, indexEffect);
        const ParticleEmitter* e = emitterFreeSlot();
        const ParticleEffect* f = effectFreeSlot();
        ASSERT_EQ(e ? static_cast<int32_t>(e - emitter) : -1, emitterByScan) << "round " << round;
        ASSERT_EQ(f ? static_cast<int32_t>(f - effect) : -1, effectByScan) << "round " << round;
    }
}

// A spawn marks the record it fills as live, and one dropped after its search (no agent to bleed from, or no
// health to give the stream a life) leaves its slot free for the next search.
TEST_F(ParticleTest, SpawnsMarkWhatTheyFillAndADroppedSpawnLeavesItsSlotFree)
{
    AiAgent weak{};
    weak.health = 1; // half of it is no life
    AiAgent a{};
    a.health = 100;
    addParticle(PARTICLE_BLOOD_SPIKEUDBURST, nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
    addParticle(PARTICLE_BLOOD_GIBSTREAM, &weak, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(liveEmitters(), 0);
    EXPECT_EQ(indexEmitter, 2) << "each search moved the index on";
    indexEmitter = 0;
    addParticle(PARTICLE_BLOOD_STREAM, &a, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(emitter[1].life, 40) << "the dropped spawn's slot is taken";
    addParticle(PARTICLE_BLOCKFLASH, nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
    addSplat(1, 0, 0.0f, 0.0f);
    EXPECT_EQ(liveEffects(), 2);
    EXPECT_EQ(unmatchedBits(emitter, liveEmitterSlots), std::vector<int32_t>{});
    EXPECT_EQ(unmatchedBits(effect, liveEffectSlots), std::vector<int32_t>{});
    // Stepped past the emitter's end (its blood may leave splats), every bit still matches its record.
    particleSteps(60);
    EXPECT_EQ(liveEmitters(), 0);
    EXPECT_EQ(unmatchedBits(emitter, liveEmitterSlots), std::vector<int32_t>{});
    EXPECT_EQ(unmatchedBits(effect, liveEffectSlots), std::vector<int32_t>{});
}

// For every type 0..33 (and a few outside): the pool flips, and the spawn makes what the table says with the
// draws it says, from the start of the random table.
TEST_F(ParticleTest, EveryTypeFlipsThePoolAndSpawnsWithItsDraws)
{
    // The girl shows a 3 x 1 frame with two opaque texels, for the shatter.
    std::vector<uint8_t> picture = {255, 0, 0, 255, 0, 0, 0, 0, 90, 9, 9, 255};
    uint8_t* keptImage = frameImage;
    int32_t keptW = frameWidth, keptH = frameHeight;
    frameImage = picture.data();
    frameWidth = 3;
    frameHeight = 1;
    FrameRecord f = {};
    f.width = 3;
    f.height = 1;
    setFrames(AI_GIRL, AN_IDLE, {f});
    AiAgent girl{};
    girl.action = AN_IDLE;
    girlAI = &girl;
    AiAgent a{};
    a.health = 100;
    a.x = 500.0f;
    a.y = 400.0f;

    struct Case {
        int type;
        uint32_t draws;
        int32_t emitters, effects, bits;
        uint32_t kind; // of the emitter or effect
        int32_t life;
    };
    const Case cases[] = {
        {0, 30, 0, 0, 6, 0, 240},
        {1, 0, 1, 0, 0, EMITTER_BLOOD_GIBSTREAM, 50},
        {2, 0, 0, 0, 0, 0, 0},
        {3, 0, 1, 0, 0, EMITTER_BLOOD_STREAM, 40},
        {4, 0, 1, 0, 0, EMITTER_WBLOOD_STREAM, 40},
        {5, 0, 0, 0, 0, 0, 0},
        {6, 0, 1, 0, 0, EMITTER_BLOOD_BURST, 5},
        {7, 0, 1, 0, 0, EMITTER_WBLOOD_BURST, 5},
        {8, 0, 1, 0, 0, EMITTER_BLOOD_GIBBURST, 5},
        {9, 0, 1, 0, 0, EMITTER_BLOOD_SPIKESIDEBURST, 5},
        {10, 0, 1, 0, 0, EMITTER_WBLOOD_SPIKESIDEBURST, 5},
        {11, 0, 1, 0, 0, EMITTER_BLOOD_SPIKEUDBURST, 5},
        {12, 0, 1, 0, 0, EMITTER_WBLOOD_SPIKEUDBURST, 5},
        {13, 0, 0, 0, 0, 0, 0},
        {14, 0, 0, 0, 0, 0, 0},
        {15, 0, 1, 0, 0, EMITTER_WBLOOD_GENERALBURST2, 5},
        {16, 0, 1, 0, 0, EMITTER_BLOOD_GENERALBURST, 5},
        {17, 0, 1, 0, 0, EMITTER_WBLOOD_GENERALBURST, 5},
        {18, 0, 1, 0, 0, EMITTER_BLOOD_DOWNGUSH, 60},
        {19, 0, 1, 0, 0, EMITTER_WBLOOD_DOWNGUSH, 60},
        {20, 0, 1, 0, 0, EMITTER_BLOOD_SIDEGUSH, 60},
        {21, 0, 1, 0, 0, EMITTER_WBLOOD_SIDEGUSH, 60},
        {22, 0, 0, 0, 0, 0, 0},
        {23, 0, 0, 0, 0, 0, 0},
        {24, 1, 0, 0, 0, 0, 0},   // R(7) is 0: thinned away
        {25, 7, 0, 0, 1, 0, 10},  // R(3) + 1 = 1 spark of six draws; life 3 + 3 + 2 + 2
        {26, 25, 0, 0, 4, 0, 15}, // 4 sparks; the first's life 12 + 1 + 1 + 1
        {27, 0, 0, 1, 0, EFFECT_JUMPUPDUST, 48},
        {28, 1, 0, 1, 0, EFFECT_MULTIPLIERBURST, 12},
        {29, 0, 0, 1, 0, EFFECT_BLOCKFLASH, 18},
        {30, 0, 0, 1, 0, EFFECT_CHECKPOINTFLASH, 6},
        {31, 0, 1, 0, 0, EMITTER_BLOOD_SAW, 60},
        {32, 0, 1, 0, 0, EMITTER_WBLOOD_SAW, 60},
        {33, 6, 0, 0, 3, 0, 240},
        {34, 0, 0, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0, 0, 0},
        {1000, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        clearParticle();
        bitSwitch = 1; // this call's bits go into bit2
        Rindex = 0;
        playSound[SND_GIRLSPLASHDEATH] = 0;
        RandCounter draws;
        addParticle(c.type, &a, 30.0f, 40.0f, 1.0f, -3.0f);
        EXPECT_EQ(bitSwitch, 0) << "every call flips the pool";
        EXPECT_EQ(draws.draws(), c.draws);
        EXPECT_EQ(liveEmitters(), c.emitters);
        EXPECT_EQ(liveEffects(), c.effects);
        EXPECT_EQ(liveBits(bit2), c.bits);
        EXPECT_EQ(liveBits(bit1), 0);
        EXPECT_EQ(indexBit2, c.bits);
        EXPECT_EQ(playSound[SND_GIRLSPLASHDEATH], c.type == 0 ? 1 : 0);
        if (c.emitters) {
            EXPECT_EQ(emitter[1].emitterKind, c.kind) << "the first slot after the ring index";
            EXPECT_EQ(emitter[1].life, c.life);
        }
        if (c.effects) {
            EXPECT_EQ(effect[1].kind, c.kind);
            EXPECT_EQ(effect[1].life, c.life);
            EXPECT_EQ(effect[1].variant, c.type == PARTICLE_MULTIPLIERBURST ? 1 : 0) << "(0 + R(3) + 1) mod 4";
        }
        if (c.bits) {
            EXPECT_EQ(bit2[0].life, c.life);
            EXPECT_EQ(bit2[0].otherPool, 0);
        }
    }

    // The order of the draws shows in what they made. The spray: per bit vx's draw, then vy's.
    clearParticle();
    Rindex = 0;
    addParticle(PARTICLE_BLOOD_SPRAY, nullptr, 30.0f, 40.0f, 0.0f, -3.0f);
    EXPECT_FLOAT_EQ(bit1[0].vx, -3.2f) << "(R(5) = 0 + 8) x -0.4";
    EXPECT_FLOAT_EQ(bit1[0].vy, -2.4f) << "(R(11) = 6 + 2) x -3 x 0.1";
    EXPECT_EQ(bit1[1].row, 1) << "row 1 in a slot of 1 mod 3";
    EXPECT_GT(bit1[1].vx, 3.0f) << "the second flies right";
    // Sparks: angle, vx, vy, then three for the life.
    clearParticle();
    Rindex = 0;
    addParticle(PARTICLE_SPARKS_BIG, nullptr, 30.0f, 40.0f, 0.0f, 0.0f);
    for (int k = 0; k < 4; k++) {
        TableReader t(static_cast<uint8_t>(1 + 6 * k + 3));
        int32_t life = 12 + t.below(3) + t.below(3) + t.below(3);
        EXPECT_EQ(bit1[k].life, life) << "spark " << k;
        EXPECT_EQ(bit1[k].row, 12);
        EXPECT_EQ(bit1[k].callback, fnBITTYPE_SPARK_REG);
    }
    // The shatter: per bit its size first, then four for the motion.
    clearParticle();
    Rindex = 0;
    addParticle(PARTICLE_GIRL_SHATTER, nullptr, 30.0f, 40.0f, 0.0f, 0.0f);
    for (int k = 0; k < 6; k++) {
        TableReader t(static_cast<uint8_t>(5 * k));
        EXPECT_EQ(bit1[k].size, t.below(3) + 1) << "bit " << k;
        EXPECT_EQ(bit1[k].callback, fnBITTYPE_GIRL_BLOOD_REG);
        EXPECT_LT(bit1[k].vy, 0.0f) << "upwards";
    }

    frameImage = keptImage;
    frameWidth = keptW;
    frameHeight = keptH;
}

TEST_F(ParticleTest, ASprayIntoBusySlotsMakesNothingAndFlipsTheToggleThreeTimes)
{
    fillBits(0);
    for (int32_t emitBefore : {0, 1}) {
        SCOPED_TRACE(emitBefore);
        indexBit1 = 10;
        EMIT = emitBefore;
        bitSwitch = 0;
        RandCounter draws;
        addParticle(PARTICLE_BLOOD_SPRAY, nullptr, 100.0f, 100.0f, 1.0f, -2.0f);
        EXPECT_EQ(draws.draws(), 0u);
        EXPECT_EQ(EMIT, 1 - emitBefore);
        EXPECT_EQ(indexBit1, emitBefore == 0 ? 11 : 12) << "moved on once or twice";
        EXPECT_EQ(bit1[10].x, 100.0f);
        EXPECT_EQ(bit1[10].vx, 0.0f) << "nothing was written over";
    }
}

// A type whose emitter reads its agent and is given none moves the rings on and spawns nothing; an emitter with
// the agent test is spawned and ends at its first step without a draw.
TEST_F(ParticleTest, ATypeThatNeedsAnAgentSpawnsNothingWithoutOne)
{
    for (int type : {PARTICLE_BLOOD_GIBSTREAM, PARTICLE_BLOOD_SPIKEUDBURST, PARTICLE_WBLOOD_SPIKEUDBURST,
                     PARTICLE_BLOOD_SAW, PARTICLE_WBLOOD_SAW}) {
        SCOPED_TRACE(type);
        clearParticle();
        addParticle(type, nullptr, 1.0f, 2.0f, 3.0f, 4.0f);
        EXPECT_EQ(liveEmitters(), 0);
        EXPECT_EQ(indexEmitter, 1);
        EXPECT_EQ(bitSwitch, 1);
    }
    clearParticle();
    addParticle(PARTICLE_BLOOD_STREAM, nullptr, 1.0f, 2.0f, 3.0f, 4.0f);
    ASSERT_EQ(liveEmitters(), 1);
    RandCounter draws;
    doParticleAi();
    EXPECT_EQ(liveEmitters(), 0);
    EXPECT_EQ(draws.draws(), 0u);
    EXPECT_EQ(bitSwitch, 0) << "its step still took a pool";
    // A gib whose health gives no life (1 >> 1 is 0, -4 >> 1 never counts down to 0) streams nothing.
    for (int32_t health : {1, -4}) {
        AiAgent gib{};
        gib.health = health;
        clearParticle();
        addParticle(PARTICLE_BLOOD_GIBSTREAM, &gib, 0.0f, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(liveEmitters(), 0) << health;
        EXPECT_EQ(indexEmitter, 1);
    }
}

namespace {

// A 10 x 10 frame at (20, 30) of a 40 x 50 picture, with opaque texels where (x + 2y) mod 3 is 0 and their red
// byte 145 (row 6 of the ordinary levels).
struct ShatterPicture {
    std::vector<uint8_t> texels;
    FrameRecord frame = {};
    int32_t opaque = 0;
    uint8_t* keptImage;
    int32_t keptW, keptH;
    ShatterPicture()
    {
        texels.assign(40 * 50 * 4, 0);
        for (int32_t y = 0; y < 10; y++)
            for (int32_t x = 0; x < 10; x++)
                if ((x + 2 * y) % 3 == 0) {
                    uint8_t* t = &texels[((30 + y) * 40 + 20 + x) * 4];
                    t[0] = 145;
                    t[3] = 255;
                    opaque++;
                }
        frame.atlasX = 20;
        frame.atlasY = 30;
        frame.width = frame.height = 10;
        frame.offsetX = -5;
        frame.offsetY = -12;
        keptImage = frameImage;
        keptW = frameWidth;
        keptH = frameHeight;
        frameImage = texels.data();
        frameWidth = 40;
        frameHeight = 50;
    }
    ~ShatterPicture()
    {
        frameImage = keptImage;
        frameWidth = keptW;
        frameHeight = keptH;
    }
};

} // namespace

TEST_F(ParticleTest, TheShatterMakesThreeBitsOfFiveDrawsPerOpaqueTexelMirroredByHerFacing)
{
    ShatterPicture p;
    setFrames(AI_GIRL, AN_DIE, {p.frame});
    AiAgent girl{};
    girl.action = AN_DIE;
    girlAI = &girl;
    for (int32_t facing : {0, 1}) {
        SCOPED_TRACE(facing);
        clearParticle();
        girl.facingRight = facing;
        RandCounter draws;
        addParticle(PARTICLE_GIRL_SHATTER, nullptr, 1000.0f, 2000.0f, 0.5f, 0.0f);
        EXPECT_EQ(draws.draws(), 15u * static_cast<uint32_t>(p.opaque));
        ASSERT_EQ(liveBits(bit1), 3 * p.opaque);
        // The first opaque texel is (0, 0) of the frame: facing left it lies at dx 0, facing right at dx 10.
        int32_t dx = facing ? 10 : 0;
        EXPECT_EQ(bit1[0].x, 1000.0f + 4.0f * static_cast<float>(dx - 5));
        EXPECT_EQ(bit1[0].y, 2000.0f + 4.0f * -12.0f);
        EXPECT_EQ(bit1[0].row, 6);
        EXPECT_EQ(bit1[0].life, 240);
        // Bits fly upwards in a cone of 0.4 pi about the vertical, offset by the call's velocity.
        for (int32_t i = 0; i < 3 * p.opaque; i++) {
            float vx = bit1[i].vx - 0.5f, vy = bit1[i].vy;
            ASSERT_LE(vy, 0.0f) << "bit " << i;
            ASSERT_LE(std::fabs(vx), -vy * std::tan(0.2f * 3.1415927f) + 1e-5f) << "bit " << i;
        }
    }
    // With no frame to show the shatter asks for its sound and makes nothing.
    clearParticle();
    girl.action = AN_IDLE;
    playSound[SND_GIRLSPLASHDEATH] = 0;
    RandCounter draws;
    addParticle(PARTICLE_GIRL_SHATTER, nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(playSound[SND_GIRLSPLASHDEATH], 1);
    EXPECT_EQ(draws.draws(), 0u);
    EXPECT_EQ(liveBits(), 0);
}

TEST_F(ParticleTest, ShatterColoursGoByTheLevel)
{
    struct Case {
        int32_t level, red, green, row;
    };
    const Case cases[] = {
        {1, 255, 0, 4},   {1, 229, 0, 5},  {1, 146, 9, 6},   {1, 188, 0, 11},   {1, 58, 0, 10},    {14, 1, 0, 5},
        {14, 114, 0, 7},  {14, 113, 0, 7}, {14, 115, 0, 10}, {13, 255, 220, 5}, {13, 254, 127, 9}, {13, 255, 0, 11},
        {13, 253, 0, 10}, {12, 67, 0, 4},  {12, 255, 0, 5},  {16, 90, 0, 9},
    };
    std::vector<uint8_t> texel(4);
    uint8_t* keptImage = frameImage;
    int32_t keptW = frameWidth, keptH = frameHeight;
    frameImage = texel.data();
    frameWidth = frameHeight = 1;
    FrameRecord f = {};
    f.width = f.height = 1;
    setFrames(AI_GIRL, AN_DIE, {f});
    AiAgent girl{};
    girl.action = AN_DIE;
    girlAI = &girl;
    for (const Case& c : cases) {
        clearParticle();
        CURRENT_LEVEL = c.level;
        texel = {static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green), 0, 255};
        frameImage = texel.data();
        addParticle(PARTICLE_GIRL_SHATTER, nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(bit1[0].row, c.row) << "level " << c.level << " red " << c.red << " green " << c.green;
    }
    frameImage = keptImage;
    frameWidth = keptW;
    frameHeight = keptH;
}

// A frame whose rectangle reaches past the picture (a picture smaller than its table says): only the texels
// inside it are read, and those outside make nothing.
TEST_F(ParticleTest, AFrameReachingPastThePictureReadsOnlyThePicture)
{
    ShatterPicture p;
    // Only the top-left 6 x 4 texels of the 10 x 10 frame lie inside a 26 x 34 picture.
    std::vector<uint8_t> small(26 * 34 * 4);
    for (int32_t y = 0; y < 34; y++)
        for (int32_t x = 0; x < 26; x++)
            for (int k = 0; k < 4; k++)
                small[(y * 26 + x) * 4 + k] = p.texels[(y * 40 + x) * 4 + k];
    small[0] = 200; // one opaque texel at the picture's corner, for the frame that starts left of it
    small[3] = 255;
    frameImage = small.data();
    frameWidth = 26;
    frameHeight = 34;
    int32_t inside = 0;
    for (int32_t y = 0; y < 4; y++)
        for (int32_t x = 0; x < 6; x++)
            inside += (x + 2 * y) % 3 == 0;
    FrameRecord reaching = p.frame;
    FrameRecord before = p.frame;
    before.atlasX = -5; // starts left of the picture
    before.atlasY = -3;
    setFrames(AI_GIRL, AN_DIE, {reaching, before});
    AiAgent girl{};
    girl.action = AN_DIE;
    girlAI = &girl;
    RandCounter draws;
    addParticle(PARTICLE_GIRL_SHATTER, nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(liveBits(bit1), 3 * inside);
    EXPECT_EQ(draws.draws(), 15u * static_cast<uint32_t>(inside));
    girl.frame = 1;
    clearParticle();
    addParticle(PARTICLE_GIRL_SHATTER, nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_GT(liveBits(bit1), 0) << "the part of the picture it covers";
    EXPECT_EQ(bit1[0].x, 4.0f * static_cast<float>(0 + 5 - 5)) << "texel (0, 0) lies 5 right of its frame's edge";
}

// Over the whole random table: a call of few sparks makes n - 4 when R(7) = n is 5 or more, and otherwise one
// spark once the calls since the last spark have made nothing five times (four after a spark of R(7)).
TEST_F(ParticleTest, FewSparksAreThinnedToAtMostFiveSilentCallsInARow)
{
    int silent = 0, longest = 0, bits = 0;
    for (int call = 0; call < 3000; call++) {
        for (int k = 0; k < call % 3; k++)
            INTERNAL_rand(); // other draws between the calls, so the calls meet the table at every phase
        const int32_t n = static_cast<int32_t>(rList[Rindex] * 7 / 32767);
        const int32_t skipBefore = skip;
        const int32_t before = liveBits();
        addParticle(PARTICLE_SPARKS_FEW, nullptr, 500.0f, 500.0f, 0.0f, 0.0f);
        const int32_t made = liveBits() - before;
        bits += made;
        if (n >= 5)
            ASSERT_EQ(made, n - 4) << "call " << call;
        else
            ASSERT_EQ(made, skipBefore >= 5 ? 1 : 0) << "call " << call;
        silent = made ? 0 : silent + 1;
        longest = std::max(longest, silent);
        ASSERT_LE(skip, 5);
    }
    EXPECT_EQ(longest, 5);
    EXPECT_GT(bits, 0);
}

TEST_F(ParticleTest, TwoMultiplierBurstsInARowNeverShareAVariant)
{
    int32_t seen[4] = {0, 0, 0, 0};
    int32_t last = oldMultiBurst;
    for (int i = 0; i < 600; i++) {
        if (liveEffects() > 100) {
            clearParticle();
            last = 0;
        }
        addParticle(PARTICLE_MULTIPLIERBURST, nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
        int32_t v = effect[indexEffect].variant; // the slot after the last index: the search's first pick
        ASSERT_NE(v, last) << "burst " << i;
        ASSERT_EQ(oldMultiBurst, v);
        seen[v]++;
        last = v;
    }
    for (int v = 0; v < 4; v++)
        EXPECT_GT(seen[v], 0) << "variant " << v;
}

// The frame each effect shows at every drawn step, from its spawn to its end.
TEST_F(ParticleTest, EffectsShowTheirFramesFromSpawnToEnd)
{
    // n frames of each picture 0..last, the last one `lastTimes` times; a splat is first seen at frame 0.
    auto run = [](int first, int last, int each, int lastTimes) {
        std::vector<int32_t> v;
        for (int f = first; f < last; f++)
            v.insert(v.end(), static_cast<size_t>(each), f);
        v.insert(v.end(), static_cast<size_t>(lastTimes), last);
        return v;
    };
    struct Case {
        const char* name;
        int type; // a particle type, or -size for a splat
        std::vector<int32_t> frames;
    };
    std::vector<int32_t> small = run(1, 7, 4, 3), large = run(1, 9, 4, 3);
    small.insert(small.begin(), 0);
    large.insert(large.begin(), 0);
    const Case cases[] = {
        {"dust", PARTICLE_JUMPUPDUST, run(0, 11, 4, 3)},
        {"block flash", PARTICLE_BLOCKFLASH, run(0, 5, 3, 2)},
        {"checkpoint flash", PARTICLE_CHECKPOINTFLASH, run(0, 4, 1, 1)},
        {"multiplier burst", PARTICLE_MULTIPLIERBURST, run(0, 5, 2, 1)},
        {"small splat", -1, small},
        {"large splat", -3, large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearParticle();
        std::vector<int32_t> seen;
        if (c.type < 0) {
            addSplat(-c.type, 2, 100.0f, 100.0f);
            seen.push_back(effect[0].frame); // drawn once before its routine first runs
        } else {
            addParticle(c.type, nullptr, 100.0f, 100.0f, 0.0f, 0.0f);
        }
        ParticleEffect& e = c.type < 0 ? effect[0] : effect[1];
        for (int step = 0; step < 100 && e.life != 0; step++) {
            doParticleAi();
            if (e.life != 0)
                seen.push_back(e.frame);
        }
        EXPECT_EQ(seen, c.frames);
    }
}

namespace {

// Where a bit's routine ran: its slot, plus 10000 in bit2.
std::vector<int32_t> walked;

int32_t walkedMark(const ParticleBit* b, int32_t slot) { return (b >= bit2 && b < bit2 + BIT_POOL ? 10000 : 0) + slot; }

void recordWalk(ParticleBit* b, int32_t slot) { walked.push_back(walkedMark(b, slot)); }

ParticleBit recordingBit()
{
    ParticleBit b = flyingBit(0.0f, 0.0f, 0.0f, 0.0f);
    b.callback = recordWalk;
    return b;
}

// Makes a bit ahead of the walk (slot 100) and one behind it (slot 2), then ends.
void spawnAroundAndEnd(ParticleBit* b, int32_t slot)
{
    recordWalk(b, slot);
    indexBit1 = 100;
    *bitSlotBlind(0) = recordingBit();
    indexBit1 = 2;
    *bitSlotBlind(0) = recordingBit();
    b->life = 0;
}

} // namespace

TEST_F(ParticleTest, TheStepWalksLiveBitsInSlotOrderAndReachesOnesMadeAheadOfIt)
{
    ParticleBit spawner = flyingBit(0.0f, 0.0f, 0.0f, 0.0f);
    spawner.callback = spawnAroundAndEnd;
    placeBit(0, 5, spawner);
    placeBit(0, 4000, recordingBit());
    placeBit(1, 3, recordingBit());
    walked.clear();
    doParticleAi();
    EXPECT_EQ(walked, (std::vector<int32_t>{5, 100, 4000, 10003})) << "slot 2 lies behind the walk: next step";
    walked.clear();
    doParticleAi();
    EXPECT_EQ(walked, (std::vector<int32_t>{2, 100, 4000, 10003})) << "slot 5 ended";
    // A slot handed out again after it ended is walked again; one ended from outside is not.
    indexBit1 = 5;
    *bitSlotBlind(0) = recordingBit();
    bit1[4000].life = 0;
    walked.clear();
    doParticleAi();
    EXPECT_EQ(walked, (std::vector<int32_t>{2, 5, 100, 10003}));
    clearParticle();
    walked.clear();
    doParticleAi();
    EXPECT_TRUE(walked.empty());
}

TEST_F(ParticleTest, SplatsBySizeTakeTheFirstFreeSlotAndLeaveTheRingAlone)
{
    struct Case {
        int size;
        bool made;
        uint32_t kind;
        int32_t life;
        float x, y;
    };
    const Case cases[] = {
        {0, false, 0, 0, 0, 0},
        {1, true, EFFECT_SPLAT_SMALL, 28, 94.0f, 182.0f},
        {2, true, EFFECT_SPLAT_MEDIUM, 36, 88.0f, 167.0f},
        {3, true, EFFECT_SPLAT_LARGE, 36, 82.0f, 161.0f},
        {4, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        clearParticle();
        effect[0].life = 3; // busy: the next one from slot 0 is taken
        indexEffect = 77;
        addSplat(c.size, 5, 100.0f, 200.0f);
        EXPECT_EQ(liveEffects(), c.made ? 2 : 1);
        EXPECT_EQ(indexEffect, 77);
        if (!c.made)
            continue;
        const ParticleEffect& e = effect[1];
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.life, c.life);
        EXPECT_EQ(e.x, c.x);
        EXPECT_EQ(e.y, c.y);
        EXPECT_EQ(e.variant, 5);
        EXPECT_EQ(e.frame, 0);
        EXPECT_EQ(e.callback, fnEF_SPLAT);
    }
    // A colour row the sheet does not have, and a full pool, make nothing.
    clearParticle();
    addSplat(2, 12, 0.0f, 0.0f);
    addSplat(2, -1, 0.0f, 0.0f);
    EXPECT_EQ(liveEffects(), 0);
    for (ParticleEffect& e : effect)
        e.life = 1;
    addSplat(1, 0, 0.0f, 0.0f);
    EXPECT_EQ(effect[0].kind, 0u);
    // The first free slot after runs of busy ones of every length about the groups of four, and free slots
    // further on that are not the first.
    for (int32_t busy : {1, 3, 4, 5, 7, 8, 126, 127}) {
        SCOPED_TRACE(busy);
        clearParticle();
        for (int32_t i = 0; i < busy; i++)
            effect[i].life = 1;
        if (busy + 2 < EFFECT_POOL)
            effect[busy + 2].life = 1;
        addSplat(1, 0, 0.0f, 0.0f);
        for (int32_t i = 0; i < EFFECT_POOL; i++)
            EXPECT_EQ(effect[i].kind == EFFECT_SPLAT_SMALL, i == busy) << "slot " << i;
    }
}
