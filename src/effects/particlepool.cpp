// The particle pools, their slot rules, and the one-shot sprite effects that live in the effect pool.
#include "effects/particlepool.h"

#include "effects/particleatlas.h"

#include <cstring>

ParticleEmitter emitter[EMITTER_POOL];
ParticleEffect effect[EFFECT_POOL];
ParticleBit bit1[BIT_POOL];
ParticleBit bit2[BIT_POOL];
SlotSet<EMITTER_POOL> liveEmitterSlots;
SlotSet<EFFECT_POOL> liveEffectSlots;
SlotSet<BIT_POOL> liveBitSlots[BIT_POOLS];
int32_t indexEmitter = 0, indexEffect = 0, indexBit1 = 0, indexBit2 = 0;
int32_t bitSwitch = 0;
int32_t EMIT = 0;
int32_t skip = 0;
int32_t oldMultiBurst = 0;

namespace {

constexpr float ZOOM = 3.0f;

// A splat's kind, life and the offset of its picture's origin from the bit, by size 1..3.
struct SplatSize {
    uint32_t kind;
    int32_t life;
    float dx, dy; // in ZOOM units
};
constexpr SplatSize SPLAT_SIZES[3] = {
    {EFFECT_SPLAT_SMALL, 28, -2.0f, -6.0f},
    {EFFECT_SPLAT_MEDIUM, 36, -4.0f, -11.0f},
    {EFFECT_SPLAT_LARGE, 36, -6.0f, -13.0f},
};

// The first clear bit of the live set after the ring index, in ring order: in these pools a clear bit is a
// record whose life is 0 and a set one a live record, so it is the first free record a scan of the pool would
// meet. The slot at the index itself comes last in ring order and is never taken.
template <class Record, int N>
Record* ringFreeSlot(Record (&pool)[N], const SlotSet<N>& live, int32_t* index)
{
    constexpr int32_t WORDS = SlotSet<N>::WORDS;
    static_assert((WORDS & (WORDS - 1)) == 0, "the words wrap by masking");
    const int32_t i = *index;
    *index = (i + 1) & (N - 1);
    const int32_t start = (i + 1) & (N - 1), w0 = start >> 6;
    const uint64_t fromStart = ~uint64_t(0) << (start & 63);
    int32_t found = -1;
    if (const uint64_t f = ~live.word[w0] & fromStart)
        found = w0 * 64 + __builtin_ctzll(f);
    for (int32_t k = 1; found < 0 && k < WORDS; k++) {
        const int32_t w = (w0 + k) & (WORDS - 1);
        if (const uint64_t f = ~live.word[w])
            found = w * 64 + __builtin_ctzll(f);
    }
    if (found < 0) {
        if (const uint64_t f = ~live.word[w0] & ~fromStart)
            found = w0 * 64 + __builtin_ctzll(f);
    }
    return found < 0 || found == i ? nullptr : &pool[found];
}

} // namespace

int32_t takeBitPool()
{
    int32_t s = bitSwitch;
    bitSwitch = 1 - s;
    return s;
}

void particlePoolsClear()
{
    memset(emitter, 0, sizeof emitter);
    memset(effect, 0, sizeof effect);
    memset(bit1, 0, sizeof bit1);
    memset(bit2, 0, sizeof bit2);
    indexEmitter = indexEffect = indexBit1 = indexBit2 = 0;
    bitSwitch = EMIT = skip = oldMultiBurst = 0;
    liveEmitterSlots = {};
    liveEffectSlots = {};
    liveBitSlots[0] = liveBitSlots[1] = {};
}

ParticleEmitter* emitterFreeSlot() { return ringFreeSlot(emitter, liveEmitterSlots, &indexEmitter); }
ParticleEffect* effectFreeSlot() { return ringFreeSlot(effect, liveEffectSlots, &indexEffect); }

// ---- the sprite effects ----

void fnEFFECT_JUMPUPDUST(ParticleEffect* e)
{
    e->life -= 1;
    e->frame = 11 - (e->life >> 2);
}

void fnEFFECT_BLOCKFLASH(ParticleEffect* e)
{
    e->life -= 1;
    e->frame = 5 - e->life / 3;
}

// The frame is set before the life counts down: the flash shows frames 0..4, and 5 only as it ends.
void fnEFFECT_CHECKPOINTFLASH(ParticleEffect* e)
{
    e->frame = 6 - e->life;
    e->life -= 1;
}

void fnEFFECT_MULTIPLIERBURST(ParticleEffect* e)
{
    e->life -= 1;
    e->frame = 5 - (e->life >> 1);
}

// The last frame number of each size has no picture, so a splat shows nothing for its last three steps.
void fnEF_SPLAT(ParticleEffect* e)
{
    e->life -= 1;
    e->frame = (e->kind == EFFECT_SPLAT_SMALL ? 7 : 9) - (e->life >> 2);
}

void addSplat(int size, int row, float x, float y)
{
    if (size < 1 || size > 3 || row < 0 || row >= EFFECT_SHEET[EFFECT_SPLAT_SMALL].rows)
        return;
    // The busy records at the front are passed four at a time: a splat lives for 28 to 36 steps, so a busy
    // fight keeps dozens of them there.
    static_assert(EFFECT_POOL % 4 == 0, "whole groups of four");
    int32_t group = 0;
    while (group < EFFECT_POOL && effect[group].life != 0 && effect[group + 1].life != 0 &&
           effect[group + 2].life != 0 && effect[group + 3].life != 0)
        group += 4;
    for (int32_t i = group; i < EFFECT_POOL; i++) {
        ParticleEffect& e = effect[i];
        if (e.life != 0)
            continue;
        const SplatSize& s = SPLAT_SIZES[size - 1];
        // Spawned during the bits' step, after the effects' step: drawn once with frame 0 before it runs.
        e = ParticleEffect{s.life, s.kind, 0, x + s.dx * ZOOM, y + s.dy * ZOOM, row, fnEF_SPLAT};
        slotSetAdd(liveEffectSlots, i);
        return;
    }
}
