// The arena of every enemy kind (tools/levels/story-arena.txt), a map no level plays: built from its text and
// started in story level 4's place, for the world's tests and benchmarks.
#pragma once
#include "content/levels.h"
#include "content/tree.h"
#include "content/writers.h"
#include "game/level.h"
#include "game/step.h"
#include "render/tilemap.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "world/agent.h"
#include "world/girl.h"
#include "world/objects.h"
#include "world/registry.h"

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

// The arena's enemies, or only those of them awake.
inline int32_t arenaEnemies(bool awakeOnly)
{
    int32_t n = 0;
    for (int32_t i = 0; i < objLenCURRENT_LEVEL; i++)
        for (int kind : {AI_STRETCH, AI_SPIKEBLOB, AI_STABBY, AI_SQUIDY, AI_BOMBER, AI_GHOST})
            n += ais[i].type == kind && (!awakeOnly || ais[i].active);
    return n;
}

// The arena started and run through: she is carried along its floor eight tiles at a time, two steps at each
// stop, to the last pen before its end, and set down again where she started, so that every pen has woken. Empty
// when every enemy of the arena is awake, else what is wrong. The demo's frames and objects are loaded.
inline std::string wakeArenaPens()
{
    const std::string why = startArenaLevel();
    if (!why.empty())
        return why;
    const AiAgent* end = aiTypeHead[AI_LEVELEND];
    if (!end || !girlAI)
        return "the arena has no girl or no level end";
    const float startX = girlAI->x, floorY = girlAI->y, lastPen = end->x - 256.0f;
    *in_cur = {};
    auto carry = [&](float x) {
        cellRemove(girlAI);
        girlAI->x = girlAI->prevX = x;
        girlAI->y = girlAI->prevY = floorY;
        girlAI->vx = girlAI->vy = 0.0f;
        cellInsert(girlAI);
        for (int k = 0; k < 2; k++) {
            girlAI->health = 100;
            simulationStep(false);
        }
    };
    for (float x = startX; x < lastPen; x += 256.0f)
        carry(x);
    carry(startX);
    const int32_t enemies = arenaEnemies(false), awake = arenaEnemies(true);
    if (GAME_STATE != GAME_STATE_PLAY || enemies == 0 || awake != enemies)
        return std::to_string(awake) + " of the arena's " + std::to_string(enemies) + " enemies are awake";
    return "";
}

// Step `step` (from 1) of the fight by the first pens of a woken arena: she turns every second, jumps and
// punches, and shrugs off every blow.
inline void arenaFightStep(int64_t step)
{
    in_cur->moveX = step % 120 < 60 ? 1 : -1;
    in_cur->attack = step % 6 < 2 ? 1u : 0u;
    in_cur->jump = step % 50 < 10 ? 1u : 0u;
    girlAI->health = 100;
    simulationStep(false);
}
