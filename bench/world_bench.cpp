// One decide and one act pass over 2048 awake agents of every kind spread over ten floors; one world step of a
// fight: 200 stretches around the girl on a floor, with the demo's frame table; one world step of the 2048
// awake agents of every kind; and a step of the arena of every enemy kind, every pen awake. Each checks that its
// level holds what its name says before its figure counts.
#include "content/sprites.h"
#include "frontend/screens.h"
#include "game/level.h"
#include "game/step.h"
#include "render/frames.h"
#include "render/tilemap.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/girl.h"
#include "world/objects.h"
#include "world/passes.h"
#include "world/registry.h"

#include "buildfolder.h"
#include "support/arenalevel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void putI32(std::vector<uint8_t>& out, int32_t v)
{
    for (int k = 0; k < 4; k++)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
}

struct Placed {
    int type;
    int32_t x, y, param;
};

// Writes the objects as level 1's set and builds its agents.
bool buildLevel(const std::vector<Placed>& objects)
{
    std::vector<uint8_t> file;
    putI32(file, static_cast<int32_t>(objects.size()));
    for (size_t i = 0; i < objects.size(); i++) {
        const Placed& o = objects[i];
        int n = o.type == AI_SAW || o.type == AI_PLATFORM || o.type == AI_TIMER ? 2 : 0;
        putI32(file, o.type);
        putI32(file, static_cast<int32_t>(i & 1));
        putI32(file, o.x);
        putI32(file, o.y);
        putI32(file, n);
        for (int k = 0; k < n; k++)
            putI32(file, o.type == AI_TIMER ? 1 + static_cast<int32_t>(i + k) % (MAX_AGENTS - 1) : o.x + 200 * k);
        for (int k = 0; k < n; k++)
            putI32(file, o.y);
        putI32(file, o.param);
    }
    char dir[] = "/tmp/quorvane-bench-XXXXXX";
    if (!mkdtemp(dir))
        return false;
    std::string path = std::string(dir) + "/objectData1.bin";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool written = fwrite(file.data(), 1, file.size(), f) == file.size();
    fclose(f);
    bool loaded = written && objectFileLoad(OBJECTS_NORMAL, 1, path.c_str());
    remove(path.c_str());
    rmdir(dir);
    if (!loaded)
        return false;
    TUTORIAL_FLAG = 0;
    EASY_FLAG = 0;
    reloadObjects(1);
    return objLenCURRENT_LEVEL == static_cast<int32_t>(objects.size()) && girlAI != nullptr;
}

// The demo's frame table, held here: the fight needs its bodies, strikes and reach boxes.
void useDemoFrames()
{
    static std::vector<std::vector<FrameRecord>> held;
    if (!held.empty())
        return;
    Picture atlas;
    FrameTableData table = buildSpriteFrames(atlas);
    held.resize(static_cast<size_t>(AI_TYPE_COUNT) * AN_ACTION_MAX);
    auto box = [](const FrameBoxData& b) {
        return FrameBox{b.present, b.leftX0, b.leftX1, b.rightX0, b.rightX1, b.y0, b.y1};
    };
    for (int t = 0; t < AI_TYPE_COUNT; t++)
        for (int a = 0; a < AN_ACTION_MAX; a++) {
            std::vector<FrameRecord>& v = held[static_cast<size_t>(t) * AN_ACTION_MAX + a];
            for (const FrameEntry& e : table.at(t, a))
                v.push_back(FrameRecord{box(e.body), box(e.attack), box(e.hurt), e.duration, e.offsetX, e.offsetY,
                                        e.atlasX, e.atlasY, e.width, e.height});
            frames[t][a] = v.empty() ? nullptr : v.data();
            framesLen[t][a] = static_cast<int32_t>(v.size());
        }
}

// An arena 200 tiles wide: rock around it, its floor the top of row 30.
constexpr int ARENA_W = 200, ARENA_H = 40, ARENA_FLOOR = 30;

// A map of `width` x `height` tiles, solid where solid(row, column) holds, held here.
template <class Solid>
void useMap(int width, int height, Solid solid)
{
    static std::vector<int32_t> logical, graphical;
    logical.assign(static_cast<size_t>(width) * height, TILE_NONE);
    graphical.assign(logical.size(), 0);
    for (int r = 0; r < height; r++)
        for (int c = 0; c < width; c++)
            if (solid(r, c))
                logical[static_cast<size_t>(r) * width + c] = TILE_SOLID;
    TILEMAP_X = width;
    TILEMAP_Y = height;
    mapLogical = logical.data();
    mapGraphical = graphical.data();
}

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

// Every enemy, hazard, signal and pickup kind in turn, 2048 agents in all, spread evenly over ten floors of a map
// 800 tiles wide and 200 high (the swimmers and ghosts in the air above their floor), every one awake; the girl
// stands among them on the middle floor.
constexpr int EVERY_KIND[] = {AI_STRETCH,  AI_SPIKEBLOB,   AI_BOMBER,      AI_STABBY, AI_GHOST,   AI_SQUIDY,
                              AI_SAW,      AI_SPEAR,       AI_DOOR,        AI_PAGE,   AI_FSWITCH, AI_WSWITCH,
                              AI_PLATFORM, AI_BBUBBLE,     AI_VBLADEDOOR,  AI_STRETCH, AI_BOMBER, AI_HLBLADEDOOR,
                              AI_STABBY,   AI_HRBLADEDOOR, AI_TIMER,       AI_TRIGGER, AI_SQUIDY, AI_SPLITTER,
                              AI_GHOST,    AI_SPIKEBLOB};
constexpr int FLOORS_W = 800, FLOORS_H = 200, FLOOR_EVERY = 20, FLOOR_COUNT = FLOORS_H / FLOOR_EVERY;

void useFloors()
{
    useMap(FLOORS_W, FLOORS_H,
           [](int r, int c) { return r == 0 || r % FLOOR_EVERY == FLOOR_EVERY - 1 || c == 0 || c == FLOORS_W - 1; });
}

bool buildAwakeLevel()
{
    useDemoFrames();
    useFloors();
    const int perFloor = MAX_AGENTS / FLOOR_COUNT + 1;
    const int32_t spacing = (FLOORS_W - 4) * 32 / perFloor;
    auto feet = [](int floor) { return (floor * FLOOR_EVERY + FLOOR_EVERY - 1) * 32 - 1; };
    std::vector<Placed> objects = {{AI_GIRL, FLOORS_W * 16 + spacing / 2, feet(FLOOR_COUNT / 2), 0}};
    for (int i = 1; i < MAX_AGENTS; i++) {
        int type = EVERY_KIND[(i / FLOOR_COUNT + i) % (sizeof EVERY_KIND / sizeof EVERY_KIND[0])];
        int floor = i % FLOOR_COUNT;
        int32_t x = 64 + (i / FLOOR_COUNT) * spacing;
        int32_t y = type == AI_GHOST || type == AI_SQUIDY ? feet(floor) - 100 - (i * 97) % 300 : feet(floor);
        int32_t param = type == AI_SAW || type == AI_PLATFORM ? 100 : type == AI_TIMER ? 60 : 0;
        objects.push_back({type, x, y, param});
    }
    if (!buildLevel(objects))
        return false;
    for (int32_t i = 0; i < objLenCURRENT_LEVEL; i++)
        ais[i].active = 1;
    GAME_STATE = GAME_STATE_PLAY;
    girlAI->action = AN_IDLE;
    return true;
}

// What the every-kind level must hold for its benchmarks to time what they name: its map, 2048 agents all
// awake, and every kind of EVERY_KIND among them; empty when it does, else what is wrong.
std::string awakeLevelFault()
{
    if (TILEMAP_X != FLOORS_W || TILEMAP_Y != FLOORS_H || !mapLogical)
        return "the floors' map is not loaded";
    if (objLenCURRENT_LEVEL != MAX_AGENTS)
        return "the level holds " + std::to_string(objLenCURRENT_LEVEL) + " agents, not " + std::to_string(MAX_AGENTS);
    int32_t awake = 0;
    for (int32_t i = 0; i < objLenCURRENT_LEVEL; i++)
        awake += ais[i].active != 0;
    if (awake != MAX_AGENTS)
        return std::to_string(awake) + " of the agents are awake";
    for (int kind : EVERY_KIND)
        if (!aiTypeHead[kind])
            return "kind " + std::to_string(kind) + " is missing";
    return "";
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
        mapLogical = nullptr;
        mapGraphical = nullptr;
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
        in_cur->attack = steps % 2 ? 1u : 0u;
        in_cur->moveX = steps % 240 < 120 ? 1 : -1;
        girlAI->health = 100;
        simulationStep(false);
        benchmark::ClobberMemory();
    }
    if (fault.empty())
        fault = awakeLevelFault();
    if (!fault.empty())
        state.SkipWithError(fault.c_str());
    state.counters["agents"] = objLenCURRENT_LEVEL;
}
BENCHMARK(BM_EveryKindAwakeStep)->Arg(120)->Arg(600)->Unit(benchmark::kMicrosecond);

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
