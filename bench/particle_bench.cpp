// The particles with every pool full: one step of every emitter, effect and bit (below 0.3 ms), and one
// particle pass drawn in a 1280 x 720 window and finished by the GL driver (below 3 ms under Mesa's software
// renderer; run it under xvfb-run when there is no display).
#include "buildfolder.h"
#include "effects/blood.h"
#include "effects/particle.h"
#include "effects/particlepool.h"
#include "render/display.h"
#include "render/gldevice.h"
#include "render/renderer.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/random.h"
#include "world/agent.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An arena 200 x 40 tiles: rock around it, a floor at row 30, and pillars every 20 columns hanging from row 10
// to 18, for drips and wall blood.
constexpr int ARENA_W = 200, ARENA_H = 40, ARENA_FLOOR = 30;
std::vector<int32_t> logical, graphical;

void useArena()
{
    logical.assign(static_cast<size_t>(ARENA_W) * ARENA_H, TILE_NONE);
    graphical.assign(logical.size(), 157);
    for (int r = 0; r < ARENA_H; r++)
        for (int c = 0; c < ARENA_W; c++)
            if (r == 0 || r >= ARENA_FLOOR || c == 0 || c == ARENA_W - 1 || (c % 20 == 10 && r >= 10 && r <= 18))
                logical[static_cast<size_t>(r) * ARENA_W + c] = TILE_SOLID;
    TILEMAP_X = ARENA_W;
    TILEMAP_Y = ARENA_H;
    mapLogical = logical.data();
    mapGraphical = graphical.data();
}

uint32_t seed = 1;
uint32_t next() { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; }
float spread(float from, float to) { return from + (to - from) * static_cast<float>(next()) / 65535.0f; }

AiAgent bleeder;

// The records above are written in place, not handed out by the slot rules: their slots are marked live here, or
// a step would walk none of them.
void markLiveSlots()
{
    for (int i = 0; i < EMITTER_POOL; i++)
        if (emitter[i].life != 0)
            slotSetAdd(liveEmitterSlots, i);
    for (int i = 0; i < EFFECT_POOL; i++)
        if (effect[i].life != 0)
            slotSetAdd(liveEffectSlots, i);
    for (int pool = 0; pool < BIT_POOLS; pool++)
        for (int i = 0; i < BIT_POOL; i++)
            if (bitPool(pool)[i].life != 0)
                slotSetAdd(liveBitSlots[pool], i);
}

// The count of live records whose slot is not marked live: a step would pass them by.
int32_t unmarkedLive()
{
    auto marked = [](const auto& set, int i) { return (set.word[i >> 6] >> (i & 63)) & 1; };
    int32_t n = 0;
    for (int i = 0; i < EMITTER_POOL; i++)
        n += emitter[i].life != 0 && !marked(liveEmitterSlots, i);
    for (int i = 0; i < EFFECT_POOL; i++)
        n += effect[i].life != 0 && !marked(liveEffectSlots, i);
    for (int pool = 0; pool < BIT_POOLS; pool++)
        for (int i = 0; i < BIT_POOL; i++)
            n += bitPool(pool)[i].life != 0 && !marked(liveBitSlots[pool], i);
    return n;
}

// Every emitter of every kind at the middle of its life, following one agent; every effect; every bit of both
// pools, a mix of flying blood of both colours, drips, wall blood and sparks across the arena.
void fillPools()
{
    clearParticle();
    seed = 1;
    bleeder = AiAgent{};
    bleeder.health = 100;
    bleeder.x = 3200.0f;
    bleeder.y = 900.0f;
    struct Kind {
        uint32_t kind;
        EmitterRoutine routine;
        int32_t life;
    };
    const Kind kinds[] = {
        {EMITTER_BLOOD_STREAM, fnEMITTER_BLOOD_STREAM, 30},
        {EMITTER_BLOOD_BURST, fnEMITTER_BLOOD_BURST, 4},
        {EMITTER_BLOOD_GIBSTREAM, fnEMITTER_BLOOD_GIBSTREAM, 30},
        {EMITTER_BLOOD_GIBBURST, fnEMITTER_BLOOD_GIBBURST, 4},
        {EMITTER_BLOOD_SPIKESIDEBURST, fnEMITTER_BLOOD_SPIKESIDEBURST, 4},
        {EMITTER_BLOOD_SPIKEUDBURST, fnEMITTER_BLOOD_SPIKEUDBURST, 4},
        {EMITTER_BLOOD_GENERALBURST, fnEMITTER_BLOOD_GENERALBURST, 4},
        {EMITTER_BLOOD_DOWNGUSH, fnEMITTER_BLOOD_DOWNGUSH, 40},
        {EMITTER_BLOOD_SIDEGUSH, fnEMITTER_BLOOD_SIDEGUSH, 40},
        {EMITTER_BLOOD_SAW, fnEMITTER_BLOOD_SAW, 50},
        {EMITTER_WBLOOD_STREAM, fnEMITTER_WBLOOD_STREAM, 30},
        {EMITTER_WBLOOD_BURST, fnEMITTER_WBLOOD_BURST, 4},
        {EMITTER_WBLOOD_SPIKESIDEBURST, fnEMITTER_WBLOOD_SPIKESIDEBURST, 4},
        {EMITTER_WBLOOD_SPIKEUDBURST, fnEMITTER_WBLOOD_SPIKEUDBURST, 4},
        {EMITTER_WBLOOD_GENERALBURST, fnEMITTER_WBLOOD_GENERALBURST, 4},
        {EMITTER_WBLOOD_GENERALBURST2, fnEMITTER_WBLOOD_GENERALBURST2, 4},
        {EMITTER_WBLOOD_DOWNGUSH, fnEMITTER_WBLOOD_DOWNGUSH, 40},
        {EMITTER_WBLOOD_SIDEGUSH, fnEMITTER_WBLOOD_SIDEGUSH, 40},
        {EMITTER_WBLOOD_SAW, fnEMITTER_WBLOOD_SAW, 50},
    };
    for (int i = 0; i < EMITTER_POOL; i++) {
        const Kind& k = kinds[i % (sizeof kinds / sizeof kinds[0])];
        emitter[i] = ParticleEmitter{k.life,
                                     k.kind,
                                     spread(-20.0f, 20.0f),
                                     spread(-80.0f, 0.0f),
                                     spread(-3.0f, 3.0f),
                                     spread(-3.0f, 3.0f),
                                     &bleeder,
                                     0,
                                     k.routine};
        if (k.kind == EMITTER_BLOOD_GENERALBURST || k.kind == EMITTER_WBLOOD_GENERALBURST ||
            k.kind == EMITTER_BLOOD_DOWNGUSH || k.kind == EMITTER_WBLOOD_DOWNGUSH || k.kind == EMITTER_BLOOD_SIDEGUSH ||
            k.kind == EMITTER_WBLOOD_SIDEGUSH ||
            k.kind == EMITTER_WBLOOD_GENERALBURST2) { // these spray at a world position
            emitter[i].x = spread(400.0f, 6000.0f);
            emitter[i].y = spread(100.0f, 900.0f);
        }
        if (k.kind == EMITTER_BLOOD_SIDEGUSH || k.kind == EMITTER_WBLOOD_SIDEGUSH)
            emitter[i].vx = i % 2 ? 1.0f : -1.0f;
    }
    const EffectRoutine effectRoutines[] = {
        fnEFFECT_JUMPUPDUST,     fnEF_SPLAT, fnEF_SPLAT, fnEF_SPLAT, fnEFFECT_BLOCKFLASH, fnEFFECT_CHECKPOINTFLASH,
        fnEFFECT_MULTIPLIERBURST};
    const int32_t effectLives[] = {40, 20, 30, 30, 15, 5, 10};
    for (int i = 0; i < EFFECT_POOL; i++) {
        int kind = i % 7;
        effect[i] = ParticleEffect{effectLives[kind],      static_cast<uint32_t>(kind), 2,
                                   spread(50.0f, 1650.0f), spread(50.0f, 930.0f),       kind == 6 ? i % 4 : i % 12,
                                   effectRoutines[kind]};
    }
    const BitRoutine bitRoutines[] = {fnBITTYPE_BLOOD_REG,      fnBITTYPE_GIRL_BLOOD_REG, fnBITTYPE_BLOOD_REG,
                                      fnBITTYPE_BLOOD_DRIP_REG, fnBITTYPE_BLOOD_WALL_REG, fnBITTYPE_SPARK_REG};
    const uint32_t bitTypes[] = {BITTYPE_BLOOD_REG,      BITTYPE_GIRL_BLOOD_REG, BITTYPE_BLOOD_REG,
                                 BITTYPE_BLOOD_DRIP_REG, BITTYPE_BLOOD_WALL_REG, BITTYPE_SPARK_REG};
    for (int pool = 0; pool < BIT_POOLS; pool++)
        for (int i = 0; i < BIT_POOL; i++) {
            int k = (i + pool) % 6;
            ParticleBit b{static_cast<int32_t>(100 + next() % 150),
                          bitTypes[k],
                          0,
                          static_cast<int32_t>(1 + next() % 3),
                          spread(64.0f, 6300.0f),
                          spread(64.0f, 940.0f),
                          spread(-4.0f, 4.0f),
                          spread(-6.0f, 3.0f),
                          k == 1       ? 2
                              : k == 5 ? 12
                                       : 0,
                          1 - pool,
                          bitRoutines[k]};
            if (k == 3 || k == 4) { // hanging, or beside a pillar
                b.vx = b.vy = 0.0f;
                b.x = 20.0f * 32.0f * static_cast<float>(next() % 9) + 10.0f * 32.0f - 3.0f;
                b.y = spread(330.0f, 590.0f);
                b.life = k == 3 ? 200 + static_cast<int32_t>(next() % 100) : 240;
            }
            bitPool(pool)[i] = b;
        }
    markLiveSlots();
}

// What one step changes, kept to be put back before the next.
struct Snapshot {
    std::vector<ParticleEmitter> emitters;
    std::vector<ParticleEffect> effects;
    std::vector<ParticleBit> bits1, bits2;
    std::vector<int32_t> pictures;
    SlotSet<EMITTER_POOL> emitterSlots;
    SlotSet<EFFECT_POOL> effectSlots;
    SlotSet<BIT_POOL> bitSlots[BIT_POOLS];
    int32_t indices[8];
    uint8_t rand;
    void take()
    {
        emitters.assign(emitter, emitter + EMITTER_POOL);
        effects.assign(effect, effect + EFFECT_POOL);
        bits1.assign(bit1, bit1 + BIT_POOL);
        bits2.assign(bit2, bit2 + BIT_POOL);
        pictures = graphical;
        emitterSlots = liveEmitterSlots;
        effectSlots = liveEffectSlots;
        bitSlots[0] = liveBitSlots[0];
        bitSlots[1] = liveBitSlots[1];
        const int32_t now[8] = {indexEmitter, indexEffect, indexBit1, indexBit2, bitSwitch, EMIT, skip, oldMultiBurst};
        memcpy(indices, now, sizeof indices);
        rand = Rindex;
    }
    void put() const
    {
        memcpy(emitter, emitters.data(), sizeof emitter);
        memcpy(effect, effects.data(), sizeof effect);
        memcpy(bit1, bits1.data(), sizeof bit1);
        memcpy(bit2, bits2.data(), sizeof bit2);
        graphical = pictures;
        mapGraphical = graphical.data();
        liveEmitterSlots = emitterSlots;
        liveEffectSlots = effectSlots;
        liveBitSlots[0] = bitSlots[0];
        liveBitSlots[1] = bitSlots[1];
        indexEmitter = indices[0];
        indexEffect = indices[1];
        indexBit1 = indices[2];
        indexBit2 = indices[3];
        bitSwitch = indices[4];
        EMIT = indices[5];
        skip = indices[6];
        oldMultiBurst = indices[7];
        Rindex = rand;
    }
};

int32_t live(const ParticleBit* pool)
{
    int32_t n = 0;
    for (int i = 0; i < BIT_POOL; i++)
        n += pool[i].life != 0;
    return n;
}

} // namespace

// The argument is the number of live emitters: all 1024, or 64 as in a heavy fight.
static void BM_ParticleStepFullPools(benchmark::State& state)
{
    useArena();
    fillPools();
    for (int i = static_cast<int>(state.range(0)); i < EMITTER_POOL; i++)
        emitter[i].life = 0;
    if (const int32_t unmarked = unmarkedLive()) {
        state.SkipWithError((std::to_string(unmarked) + " live records are not marked live").c_str());
        return;
    }
    Snapshot full;
    full.take();
    for (auto _ : state) {
        state.PauseTiming();
        full.put();
        state.ResumeTiming();
        doParticleAi();
        benchmark::ClobberMemory();
    }
    state.counters["bits live after"] = live(bit1) + live(bit2);
}
BENCHMARK(BM_ParticleStepFullPools)->Arg(1024)->Arg(64)->Unit(benchmark::kMicrosecond);

namespace {

using Finish = void(APIENTRY*)();

// A 1280 x 720 window through the game's own opening, the demo's sheets loaded from the build folder.
bool openWindowWithSheets()
{
    static bool opened = false;
    if (opened)
        return true;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    FULLSCREEN = 0;
    VSYNCH_FLAG = 0;
    SCREEN_X = 1280;
    SCREEN_Y = 720;
    if (!renderOpenWindow())
        return false;
    renderSetFixedState();
    if (!folderSetBaseDirectory(benchBuildFolder().c_str()))
        return false;
    initParticle();
    opened = particleGL != 0 && effectsGL != 0;
    return opened;
}

} // namespace

// Every bit of both pools and every effect on the screen: the effects' lists and one batch of 8192 quads. The
// argument leaves out the effects (1) or the bits (2), to tell the two costs apart.
static void BM_ParticlePassFullPools(benchmark::State& state)
{
    if (!openWindowWithSheets()) {
        state.SkipWithError("no GL window or no sheets (run under xvfb-run from the build folder)");
        return;
    }
    Finish finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    useArena();
    fillPools();
    // On the screen: camera at the origin, 1280 x 720 screen units are 1706 x 960 world units.
    seed = 7;
    for (ParticleBit* pool : {bit1, bit2})
        for (int i = 0; i < BIT_POOL; i++) {
            pool[i].x = spread(0.0f, 1690.0f);
            pool[i].y = spread(0.0f, 945.0f);
            pool[i].size = 1 + static_cast<int32_t>(next() % 3);
            pool[i].column = static_cast<int32_t>(next() % 4);
        }
    for (ParticleEffect& e : effect) {
        e.frame = e.kind == EFFECT_JUMPUPDUST ? 5 : 2;
        if (state.range(0) == 1)
            e.life = 0;
    }
    if (state.range(0) == 2)
        for (ParticleBit* pool : {bit1, bit2})
            for (int i = 0; i < BIT_POOL; i++)
                pool[i].life = 0;
    for (auto _ : state) {
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        renderParticle(0, 0);
        finish();
    }
    state.counters["quads"] = numPartToRender / 6;
    renderSwapBuffers();
}
BENCHMARK(BM_ParticlePassFullPools)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
