// The particle pools: their records, ring indices and toggles, the rules by which a spawn finds its slot, and
// the one-shot sprite effects (dust, flashes, bursts, splats) that live in the effect pool.
#pragma once
#include <cstdint>
#include <type_traits>

struct AiAgent;

constexpr int EMITTER_POOL = 1024;
constexpr int EFFECT_POOL = 128;
constexpr int BIT_POOL = 4096;
constexpr int BIT_POOLS = 2;
static_assert((EMITTER_POOL & (EMITTER_POOL - 1)) == 0 && (EFFECT_POOL & (EFFECT_POOL - 1)) == 0 &&
                  (BIT_POOL & (BIT_POOL - 1)) == 0,
              "ring indices wrap by masking");

// The routine in force of a bit, as a number; it changes together with the bit's callback, and nothing
// decides by it.
enum BitType : uint32_t {
    BITTYPE_BLOOD_REG = 0,
    BITTYPE_BLOOD_DRIP_REG = 1,
    BITTYPE_BLOOD_WALL_REG = 2,
    BITTYPE_SPARK_REG = 3,
    BITTYPE_GIRL_BLOOD_REG = 4,
    BITTYPE_GIRL_BLOOD_DRIP_REG = 5,
    BITTYPE_GIRL_BLOOD_WALL_REG = 6,
};

// The emitter routine in force, as a number (WBLOOD is the girl's blood); 12 and 13 have no emitter.
enum EmitterKind : uint32_t {
    EMITTER_BLOOD_STREAM = 0,
    EMITTER_BLOOD_BURST = 1,
    EMITTER_BLOOD_GIBSTREAM = 2,
    EMITTER_BLOOD_GIBBURST = 3,
    EMITTER_BLOOD_SPIKESIDEBURST = 4,
    EMITTER_BLOOD_SPIKEUDBURST = 5,
    EMITTER_BLOOD_GENERALBURST = 6,
    EMITTER_BLOOD_DOWNGUSH = 7,
    EMITTER_BLOOD_SIDEGUSH = 8,
    EMITTER_BLOOD_SAW = 9,
    EMITTER_WBLOOD_STREAM = 10,
    EMITTER_WBLOOD_BURST = 11,
    EMITTER_WBLOOD_SPIKESIDEBURST = 14,
    EMITTER_WBLOOD_SPIKEUDBURST = 15,
    EMITTER_WBLOOD_GENERALBURST = 16,
    EMITTER_WBLOOD_GENERALBURST2 = 17,
    EMITTER_WBLOOD_DOWNGUSH = 18,
    EMITTER_WBLOOD_SIDEGUSH = 19,
    EMITTER_WBLOOD_SAW = 20,
};

// Which picture set an effect shows: the first index of effectsDL.
enum EffectKind : uint32_t {
    EFFECT_JUMPUPDUST = 0,
    EFFECT_SPLAT_SMALL = 1,
    EFFECT_SPLAT_MEDIUM = 2,
    EFFECT_SPLAT_LARGE = 3,
    EFFECT_BLOCKFLASH = 4,
    EFFECT_CHECKPOINTFLASH = 5,
    EFFECT_MULTIPLIERBURST = 6,
};

// Rows of the particle sheet a bit is drawn from.
constexpr int32_t SHEET_ROW_ENEMY_BLOOD = 0;   // and 1
constexpr int32_t SHEET_ROW_GIRL_BLOOD = 2;    // and 3
constexpr int32_t SHEET_ROW_SHATTER_FIRST = 4; // 4..11 the colours of her sprite
constexpr int32_t SHEET_ROW_SPARK = 12;

struct ParticleBit;
struct ParticleEffect;
struct ParticleEmitter;
using BitRoutine = void (*)(ParticleBit* bit, int32_t slot);
using EffectRoutine = void (*)(ParticleEffect* effect);
using EmitterRoutine = void (*)(ParticleEmitter* emitter);

// One blood bit or spark. life 0 is a free slot.
struct ParticleBit {
    int32_t life;
    uint32_t bitType;
    int32_t column; // fade stage: the particle sheet's column
    int32_t size;   // side of the drawn square in texels; 0 draws an empty square
    float x, y;     // world units
    float vx, vy;   // world units per step
    int32_t row;    // colour: the particle sheet's row
    // The pool the bit does not live in (0 bit1, 1 bit2), where its bounce children go with that pool's ring
    // index; the pool stands for both the pool and its index.
    int32_t otherPool;
    BitRoutine callback;
};

// One animated sprite. life 0 is a free slot.
struct ParticleEffect {
    int32_t life;
    uint32_t kind;
    int32_t frame; // set by the routine at every step
    float x, y;    // world units, the origin of the picture's list
    int32_t variant;
    EffectRoutine callback;
};

// One blood sprayer. life 0 is a free slot.
struct ParticleEmitter {
    int32_t life;
    uint32_t emitterKind;
    float x, y;   // an offset from the agent, or a world position (per routine)
    float vx, vy; // the base velocity handed to the bits (the side gush: a direction sign)
    AiAgent* agent;
    // 1 for a general burst whose base velocity could not be scaled: its bits are made with all their draws
    // but written where blood dies, so they leave at their first step.
    int32_t speedless;
    EmitterRoutine callback;
};

extern ParticleEmitter emitter[EMITTER_POOL];
extern ParticleEffect effect[EFFECT_POOL];
extern ParticleBit bit1[BIT_POOL];
extern ParticleBit bit2[BIT_POOL];

// Which slots of a pool may be live, a bit per slot, so that a step walks the live records and not the whole
// pool. Every record whose life is not 0 has its bit set: the bit slot rules set it as they hand a record out, a
// spawn sets it as it fills the slot an emitter or effect search found, and a walk clears the bit of a record it
// finds or leaves dead. Code that writes a live record in place without a slot rule (a test placing a bit) sets
// its bit with slotSetAdd.
// In the emitter and effect pools the bit is set only while the record's life is not 0 (a record dies only in
// its own routine, whose walk clears the bit at once), and their searches read the bits alone; code that frees
// such a record in place clears its bit with slotSetRemove.
// A second level, a bit per word that may be non-zero, lets a walk of a nearly empty pool pass by its empty words.
template <int N>
struct SlotSet {
    static constexpr int WORDS = N / 64;
    uint64_t word[WORDS];
    uint64_t words;
};
static_assert(EFFECT_POOL % 64 == 0 && EMITTER_POOL % 64 == 0 && BIT_POOL % 64 == 0, "whole words of slots");
static_assert(EFFECT_POOL <= 64 * 64 && EMITTER_POOL <= 64 * 64 && BIT_POOL <= 64 * 64, "one word of words");
extern SlotSet<EMITTER_POOL> liveEmitterSlots;
extern SlotSet<EFFECT_POOL> liveEffectSlots;
extern SlotSet<BIT_POOL> liveBitSlots[BIT_POOLS]; // 0 bit1, 1 bit2

template <int N>
inline void slotSetAdd(SlotSet<N>& s, int32_t i)
{
    s.word[i >> 6] |= uint64_t(1) << (i & 63);
    s.words |= uint64_t(1) << (i >> 6);
}
template <int N>
inline void slotSetRemove(SlotSet<N>& s, int32_t i)
{
    s.word[i >> 6] &= ~(uint64_t(1) << (i & 63));
    if (s.word[i >> 6] == 0)
        s.words &= ~(uint64_t(1) << (i >> 6));
}
// What a visit of walkLiveSlots may tell the walk of the record it visited: whether it is free after the visit
// (its life is 0), and whether the visit may have made records in the pool (so the walk looks at its slots anew).
enum SlotOutcome : uint32_t {
    SLOT_LIVE = 0,
    SLOT_FREED = 1,
    SLOT_MAYBE_MADE = 2,
};

// Every record of a pool whose bit is set, in slot order, as a plain scan of the pool would meet it: a record
// made ahead of the walk by a routine is reached in the same walk, one made behind it waits for the next (so the
// word is read again after every visit that may have made one). The visit meets records whose life is 0 too, and
// returns a SlotOutcome; a record it reports free has its bit cleared.
template <class Record, int N, class Visit>
inline void walkSetSlots(Record (&pool)[N], SlotSet<N>& live, Visit visit)
{
    for (uint64_t words = live.words; words != 0;) {
        const int32_t w = __builtin_ctzll(words);
        Record* const first = pool + w * 64;
        for (uint64_t bits = live.word[w]; bits != 0;) {
            const int32_t k = __builtin_ctzll(bits);
            const uint32_t outcome = visit(first[k], w * 64 + k);
            if (outcome == SLOT_LIVE) { // the common case first: the slots after k as they were
                bits &= bits - 1;
                continue;
            }
            if (outcome & SLOT_FREED)
                live.word[w] &= ~(uint64_t(1) << k);
            // The slots after k: as they were, or as they are now.
            bits = outcome & SLOT_MAYBE_MADE ? live.word[w] & (~uint64_t(1) << k) : bits & (bits - 1);
        }
        if (live.word[w] == 0)
            live.words &= ~(uint64_t(1) << w);
        words = live.words & (~uint64_t(1) << w); // the words after w
    }
}

// Every live record of a pool in slot order, as walkSetSlots meets them; a record whose life is 0 is passed by
// (and its bit cleared). A visit returns a SlotOutcome, or nothing: then it may have made records, and the walk
// reads the record's life again.
template <class Record, int N, class Visit>
inline void walkLiveSlots(Record (&pool)[N], SlotSet<N>& live, Visit visit)
{
    walkSetSlots(pool, live, [&visit](Record& r, int32_t i) {
        if (r.life == 0)
            return SLOT_FREED;
        if constexpr (std::is_same_v<decltype(visit(r, i)), SlotOutcome>) {
            return visit(r, i);
        } else {
            visit(r, i);
            return SlotOutcome(SLOT_MAYBE_MADE | (r.life == 0 ? SLOT_FREED : SLOT_LIVE));
        }
    });
}

extern int32_t indexEmitter, indexEffect, indexBit1, indexBit2;
extern int32_t bitSwitch;     // which bit pool the next spawn uses: 0 bit1, 1 bit2
extern int32_t EMIT;          // the one toggle of the busy-slot rules, shared by every pool and spawner
extern int32_t skip;          // the spark thinning counter, 0..5
extern int32_t oldMultiBurst; // the variant of the last multiplier burst

// A bit pool and its ring index, by number (0 bit1, 1 bit2).
inline ParticleBit* bitPool(int32_t pool) { return pool == 0 ? bit1 : bit2; }
inline int32_t* bitPoolIndex(int32_t pool) { return pool == 0 ? &indexBit1 : &indexBit2; }
// Reads bitSwitch and flips it: the pool this spawn or emitter step writes into.
int32_t takeBitPool();

// Empties every pool and puts every ring index and toggle back to 0.
void particlePoolsClear();

// The free slot of an emitter or effect spawn: the first free record after the ring index (the slot at the
// index itself is never looked at), or null; the index moves on by one either way. The spawn that fills the
// record sets its bit in the live set.
ParticleEmitter* emitterFreeSlot();
ParticleEffect* effectFreeSlot();

// The three rules for the slot at a bit pool's ring index. Each returns the record to write (the caller fills
// it in whole), or null when no bit is made; after a record is handed out the ring index has moved on. Inline:
// the emitters take thousands of slots in a busy step.
namespace particleslot {
// Hands out the slot at the ring index and moves the index on.
inline ParticleBit* take(int32_t pool, int32_t* slot)
{
    int32_t* index = bitPoolIndex(pool);
    const int32_t i = *index;
    *index = (i + 1) & (BIT_POOL - 1);
    if (slot)
        *slot = i;
    slotSetAdd(liveBitSlots[pool], i);
    return &bitPool(pool)[i];
}
// A busy slot flips EMIT; true when it was 1, and the index then moves on without a bit.
inline bool busyAndPassed(int32_t pool)
{
    int32_t* index = bitPoolIndex(pool);
    if (bitPool(pool)[*index].life == 0)
        return false;
    const int32_t was = EMIT;
    EMIT = 1 - was;
    if (was == 1)
        *index = (*index + 1) & (BIT_POOL - 1);
    return was == 1;
}
} // namespace particleslot

// Blind: the slot whether it is free or not.
inline ParticleBit* bitSlotBlind(int32_t pool, int32_t* slot = nullptr) { return particleslot::take(pool, slot); }
// Drop: a busy slot makes no bit; EMIT flips, and when it was 1 the index moves on.
inline ParticleBit* bitSlotDrop(int32_t pool, int32_t* slot = nullptr)
{
    if (bitPool(pool)[*bitPoolIndex(pool)].life != 0) {
        particleslot::busyAndPassed(pool);
        return nullptr;
    }
    return particleslot::take(pool, slot);
}
// Overwrite-or-advance: at a busy slot EMIT flips; when it was 1 no bit is made and the index moves on, when
// it was 0 the live bit is written over.
inline ParticleBit* bitSlotOverwriteOrAdvance(int32_t pool, int32_t* slot = nullptr)
{
    return particleslot::busyAndPassed(pool) ? nullptr : particleslot::take(pool, slot);
}

// The effect routines; each counts its life down and sets the frame it shows.
void fnEFFECT_JUMPUPDUST(ParticleEffect* e);
void fnEFFECT_BLOCKFLASH(ParticleEffect* e);
void fnEFFECT_CHECKPOINTFLASH(ParticleEffect* e);
void fnEFFECT_MULTIPLIERBURST(ParticleEffect* e);
void fnEF_SPLAT(ParticleEffect* e);

// A blood splat of size 1 (small), 2 (medium) or 3 (large) in colour row `row` at world (x, y), in the first
// free effect slot from slot 0 (indexEffect is neither read nor moved); other sizes, a row the sheet does not
// have or a full pool make nothing.
void addSplat(int size, int row, float x, float y);
