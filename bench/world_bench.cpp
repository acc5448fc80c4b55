// One decide and one act pass over a full level: 2048 agents of mixed kinds spread over the map. The pair must
// stay far below a millisecond.
#include "frontend/screens.h"
#include "shell/gamestate.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/objects.h"
#include "world/passes.h"
#include "world/registry.h"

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

// The kinds a level is made of, in a rough mix: the girl once, then these in turn.
constexpr int MIX[] = {AI_STRETCH,     AI_SPIKEBLOB,   AI_BOMBER,  AI_STABBY,  AI_GHOST,   AI_SQUIDY,   AI_SAW,
                       AI_PLATFORM,    AI_PAGE,        AI_BBUBBLE, AI_DOOR,    AI_FSWITCH, AI_WSWITCH,  AI_VBLADEDOOR,
                       AI_HLBLADEDOOR, AI_HRBLADEDOOR, AI_TIMER,   AI_TRIGGER, AI_SPEAR,   AI_LEVELEND, AI_SPLITTER};

bool buildFullLevel()
{
    std::vector<uint8_t> file;
    putI32(file, MAX_AGENTS);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (int i = 0; i < MAX_AGENTS; i++) {
        int type = i == 0 ? AI_GIRL : MIX[i % (sizeof MIX / sizeof MIX[0])];
        int n = type == AI_SAW || type == AI_PLATFORM || type == AI_TIMER ? 2 : 0;
        int32_t x = 64 + static_cast<int32_t>(next() % 12000);
        int32_t y = 64 + static_cast<int32_t>(next() % 6000);
        putI32(file, type);
        putI32(file, static_cast<int32_t>(i & 1));
        putI32(file, x);
        putI32(file, y);
        putI32(file, n);
        for (int k = 0; k < n; k++)
            putI32(file, type == AI_TIMER ? 1 + (i + k) % (MAX_AGENTS - 1) : x + 200 * k);
        for (int k = 0; k < n; k++)
            putI32(file, y);
        putI32(file, type == AI_TIMER ? 60 : 100);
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
    return objLenCURRENT_LEVEL == MAX_AGENTS && girlAI != nullptr;
}

} // namespace

static void BM_WorldPasses(benchmark::State& state)
{
    if (!buildFullLevel()) {
        state.SkipWithError("the level could not be built");
        return;
    }
    for (auto _ : state) {
        aiDetermine();
        aiExecute();
        benchmark::ClobberMemory();
    }
    state.counters["agents"] = objLenCURRENT_LEVEL;
}
BENCHMARK(BM_WorldPasses)->Unit(benchmark::kMicrosecond);
