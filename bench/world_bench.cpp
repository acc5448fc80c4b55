// One decide and one act pass over 2048 awake agents of every kind spread over ten floors; one world step of a
// fight: 200 stretches around the girl on a floor, with the demo's frame table; one world step of the 2048
// awake agents of every kind; and a step of the arena of every enemy kind, every pen awake. Each checks that its
// level holds what its name says before its figure counts.
#include "frontend/screens.h"
#include "game/level.h"
#include "game/step.h"
#include "render/tilemap.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "world/agent.h"
#include "world/girl.h"
#include "world/objects.h"
#include "world/passes.h"
#include "world/registry.h"

#include "buildfolder.h"
#include "support/arenalevel.h"
#include "support/awakelevel.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// An arena 200 tiles wide: rock around it, its floor the top of row 30.
constexpr int ARENA_W = 200, ARENA_H = 40, ARENA_FLOOR = 30;

void useArena()
{
    useMap(ARENA_W, ARENA_H, [](int r, int c) { return r == 0 || r >= ARENA_FLOOR || c == 0 || c == ARENA_W - 1; });
}

// The girl in the middle of the arena and 200 stretches standing on both sides of her, from 30 to `spread`
// units away.
bool buildFight(int32_t spread)
{
    useDemoFrames();
    useArena();
    const int32_t feet = ARENA_FLOOR * 32 - 1, middle = ARENA_W * 16;
    std::vector<Placed> objects = {{AI_GIRL, middle, feet, 0}};
    for (int i = 0; i < 200; i++) {
        int32_t side = i % 2 ? 1 : -1;
        objects.push_back({AI_STRETCH, middle + side * (30 + (i / 2) * (spread - 30) / 100), feet, 0});
    }
    if (!buildLevel(objects))
        return false;
    GAME_STATE = GAME_STATE_PLAY;
    girlAI->action = AN_IDLE;
    return true;
}

// The demo's content from the build folder, and one of its story levels started.
bool startDemoLevel(int level)
{
    static bool loaded = false;
    if (!loaded) {
        if (!folderSetBaseDirectory(benchBuildFolder().c_str()))
            return false;
        aiInit();
        useDemoFrames();
        // The map loader frees the layers it replaces, and the arenas above are not its own.
        dropHeldMap();
        loaded = true;
    }
    GAME_STATE = GAME_STATE_PLAY;
    CURRENT_LEVEL = level;
    startLevel(level, 1);
    return GAME_STATE == GAME_STATE_PLAY && girlAI != nullptr;
}

// The arena started and run through, every pen awake (see wakeArenaPens).
std::string wakeArena()
{
    if (!startDemoLevel(ARENA_SLOT))
        return "the demo content is missing (build it first)";
    return wakeArenaPens();
}

} // namespace

// One decide and one act pass over the every-kind level, every agent awake; the level is built again every 600
// passes, so that it stays spread over its floors.
static void BM_WorldPasses(benchmark::State& state)
{
    if (!buildAwakeLevel()) {
        state.SkipWithError("the level could not be built");
        return;
    }
    std::string fault = awakeLevelFault();
    int64_t passes = 0;
    for (auto _ : state) {
        if (!fault.empty())
            break;
        if (++passes % 600 == 0) {
            state.PauseTiming();
            fault = awakeLevelFault();
            buildAwakeLevel();
            state.ResumeTiming();
        }
        aiDetermine();
        aiExecute();
        benchmark::ClobberMemory();
    }
    if (fault.empty())
        fault = awakeLevelFault();
    if (!fault.empty())
        state.SkipWithError(fault.c_str());
    state.counters["agents"] = objLenCURRENT_LEVEL;
}
BENCHMARK(BM_WorldPasses)->Unit(benchmark::kMicrosecond);

// One world step of the fight: the camera, every agent's decision and act, particles and HUD. She punches every
// other step, turns every two seconds and never dies; the level is built again every 600 steps, so that it stays
// a fight of 200. The crowd stands within striking range of her (150 units), or within 640 units, where most of
// it presses in on her from farther off.
static void BM_FightStep(benchmark::State& state)
{
    const int32_t spread = static_cast<int32_t>(state.range(0));
    if (!buildFight(spread)) {
        state.SkipWithError("the arena could not be built");
        return;
    }
    int64_t steps = 0;
    for (auto _ : state) {
        if (++steps % 600 == 0) {
            state.PauseTiming();
            buildFight(spread);
            state.ResumeTiming();
        }
        in_cur->attack = steps % 2 ? 1u : 0u;
        in_cur->moveX = steps % 240 < 120 ? 1 : -1;
        girlAI->health = 100;
        simulationStep(false);
        benchmark::ClobberMemory();
    }
    // Only the nearest on each side has a clear line to strike along; the others press on her, guard or recover.
    int32_t standing = 0;
    for (const AiAgent* s = aiTypeHead[AI_STRETCH]; s; s = s->typeNext)
        standing += s->health > 0;
    state.counters["stretches standing"] = standing;
}
BENCHMARK(BM_FightStep)->Arg(150)->Arg(640)->Unit(benchmark::kMicrosecond);

// One world step of 2048 awake agents of every kind. Awake, the whole level walks, swims and floats toward the
// girl, so the level is built again every `range(0)` steps: after 2 seconds it is still spread over the map,
// after 10 much of it has gathered around her. She shrugs off every blow.
static void BM_EveryKindAwakeStep(benchmark::State& state)
{
    const int64_t rebuildEvery = state.range(0);
    if (!buildAwakeLevel()) {
        state.SkipWithError("the level could not be built");
        return;
    }
    std::string fault = awakeLevelFault();
    int64_t steps = 0;
    for (auto _ : state) {
        if (!fault.empty())
            break;
        if (++steps % rebuildEvery == 0) {
            state.PauseTiming();
            fault = awakeLevelFault();
            buildAwakeLevel();
            state.ResumeTiming();
        }
        awakeLevelStep(steps);
        benchmark::ClobberMemory();
    }
    if (fault.empty())
        fault = awakeLevelFault();
    if (!fault.empty())
        state.SkipWithError(fault.c_str());
    state.counters["agents"] = objLenCURRENT_LEVEL;
}
BENCHMARK(BM_EveryKindAwakeStep)->Arg(120)->Arg(600)->Unit(benchmark::kMicrosecond);
// The same steps, a fixed 600 of them after one build for each argument, for counting instructions under a profiler.
BENCHMARK(BM_EveryKindAwakeStep)->Arg(120)->Arg(600)->Iterations(600)->Unit(benchmark::kMicrosecond);

// One world step of the arena of every enemy kind with all of its pens awake: she fights by the first pens,
// turning every second, jumping and punching, and shrugs off every blow; the arena is started and run through
// again, untimed, every 1200 steps.
static void BM_ArenaLevelStep(benchmark::State& state)
{
    std::string fault = wakeArena();
    int64_t steps = 0;
    for (auto _ : state) {
        if (!fault.empty())
            break;
        if (++steps % 1200 == 0 || GAME_STATE != GAME_STATE_PLAY) {
            state.PauseTiming();
            fault = wakeArena();
            state.ResumeTiming();
        }
        arenaFightStep(steps);
        benchmark::ClobberMemory();
    }
    if (!fault.empty())
        state.SkipWithError(fault.c_str());
    state.counters["agents"] = objLenCURRENT_LEVEL;
    state.counters["enemies awake"] = arenaEnemies(true);
}
BENCHMARK(BM_ArenaLevelStep)->Unit(benchmark::kMicrosecond);
// The same steps, a fixed number of them after one start, for counting instructions under a profiler.
BENCHMARK(BM_ArenaLevelStep)->Iterations(1199)->Unit(benchmark::kMicrosecond);

// A step of story level 1 with the girl standing still where she starts, nothing pressed: what the world costs
// when nothing happens near her. Fails unless she stands idle on the level's floor at the end.
static void BM_StandingStillStep(benchmark::State& state)
{
    if (!startDemoLevel(1)) {
        state.SkipWithError("the demo content is missing (build it first)");
        return;
    }
    *in_cur = {};
    for (int i = 0; i < 120; i++) // she lands and settles
        simulationStep(false);
    for (auto _ : state) {
        simulationStep(false);
        benchmark::ClobberMemory();
    }
    if (GAME_STATE != GAME_STATE_PLAY || !girlAI || girlAI->action != AN_IDLE || TILEMAP_X <= 0)
        state.SkipWithError("she is not standing idle in level 1");
    state.counters["agents"] = objLenCURRENT_LEVEL;
}
BENCHMARK(BM_StandingStillStep)->Unit(benchmark::kMicrosecond);
