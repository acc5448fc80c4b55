// The arena of every enemy kind (tools/levels/story-arena.txt), a map no level plays: built from its text and
// started in story level 4's place, for the world's tests and benchmarks.
#pragma once
#include "content/levels.h"
#include "content/tree.h"
#include "content/writers.h"
#include "game/level.h"
#include "render/tilemap.h"
#include "shell/folders.h"
#include "world/objects.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// The story level whose place the arena takes: its object set is the arena's until arenaLevelEnd.
constexpr int ARENA_SLOT = 4;

// Starts story level 4 (its counters, backdrop and random table), then puts the arena's map and agents in its
// place. Empty when it did, else what went wrong.
inline std::string startArenaLevel()
{
    LevelData level;
    std::string why;
    if (!parseLevelText(embeddedLevelText("story-arena.txt"), level, why))
        return "story-arena.txt: " + why;
    char dir[] = "/tmp/quorvane-arena-XXXXXX";
    if (!mkdtemp(dir))
        return "no temporary folder for the arena's files";
    const std::string map = std::string(dir) + "/mapData.bin", objects = std::string(dir) + "/objectData.bin";
    const bool written =
        writeMapFile(map.c_str(), level.width, level.height, level.logical.data(), level.graphical.data()) &&
        writeObjectFile(objects.c_str(), level.objects);
    startLevel(ARENA_SLOT, 1);
    const bool loaded = written && objectFileLoad(OBJECTS_NORMAL, ARENA_SLOT, objects.c_str());
    if (loaded) {
        loadMapFile(ARENA_SLOT, map.c_str());
        reloadObjects(ARENA_SLOT);
    }
    remove(map.c_str());
    remove(objects.c_str());
    rmdir(dir);
    if (!written)
        return "the arena's files could not be written";
    return loaded ? "" : "the arena's objects did not load";
}

// Gives story level 4 its own object set back and builds its agents, so that none points into the arena's.
inline void arenaLevelEnd()
{
    const std::string own = std::string(baseDirectory()) + "Content/Objects/objectData4.bin";
    objectFileLoad(OBJECTS_NORMAL, ARENA_SLOT, own.c_str());
    reloadObjects(ARENA_SLOT);
}
