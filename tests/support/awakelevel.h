// The level of 2048 awake agents of every kind spread over ten floors, and the small levels like it: agents
// written as level 1's object set and built, on a map held here, with the demo's frame table; for the world's
// tests and benchmarks.
#pragma once
#include "content/sprites.h"
#include "game/level.h"
#include "game/step.h"
#include "render/frames.h"
#include "render/tilemap.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/girl.h"
#include "world/objects.h"
#include "world/registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

inline void putI32(std::vector<uint8_t>& out, int32_t v)
{
    for (int k = 0; k < 4; k++)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
}

struct Placed {
    int type;
    int32_t x, y, param;
};

// Writes the objects as level 1's set and builds its agents.
inline bool buildLevel(const std::vector<Placed>& objects)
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
inline void useDemoFrames()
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

// A map of `width` x `height` tiles, solid where solid(row, column) holds, held here.
template <class Solid>
inline void useMap(int width, int height, Solid solid)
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

// Every enemy, hazard, signal and pickup kind in turn, 2048 agents in all, spread evenly over ten floors of a map
// 800 tiles wide and 200 high (the swimmers and ghosts in the air above their floor), every one awake; the girl
// stands among them on the middle floor.
constexpr int EVERY_KIND[] = {AI_STRETCH,  AI_SPIKEBLOB,   AI_BOMBER,      AI_STABBY, AI_GHOST,   AI_SQUIDY,
                              AI_SAW,      AI_SPEAR,       AI_DOOR,        AI_PAGE,   AI_FSWITCH, AI_WSWITCH,
                              AI_PLATFORM, AI_BBUBBLE,     AI_VBLADEDOOR,  AI_STRETCH, AI_BOMBER, AI_HLBLADEDOOR,
                              AI_STABBY,   AI_HRBLADEDOOR, AI_TIMER,       AI_TRIGGER, AI_SQUIDY, AI_SPLITTER,
                              AI_GHOST,    AI_SPIKEBLOB};
constexpr int FLOORS_W = 800, FLOORS_H = 200, FLOOR_EVERY = 20, FLOOR_COUNT = FLOORS_H / FLOOR_EVERY;

inline void useFloors()
{
    useMap(FLOORS_W, FLOORS_H,
           [](int r, int c) { return r == 0 || r % FLOOR_EVERY == FLOOR_EVERY - 1 || c == 0 || c == FLOORS_W - 1; });
}

inline bool buildAwakeLevel()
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
inline std::string awakeLevelFault()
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

// Step `step` (from 1) of the every-kind level: she punches every other step and turns every two seconds, and
// shrugs off every blow.
inline void awakeLevelStep(int64_t step)
{
    in_cur->attack = step % 2 ? 1u : 0u;
    in_cur->moveX = step % 240 < 120 ? 1 : -1;
    girlAI->health = 100;
    simulationStep(false);
}

// Forgets the map held here, so that the map loader, which frees the layers it replaces, never frees it.
inline void dropHeldMap()
{
    mapLogical = nullptr;
    mapGraphical = nullptr;
    TILEMAP_X = TILEMAP_Y = 0;
}
