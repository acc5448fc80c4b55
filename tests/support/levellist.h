// The levels of the three families and the lessons, by family and number, with the ones still waiting for a map
// and a solution run of their own.
#pragma once
#include "content/solution.h"

#include <ostream>
#include <string>
#include <vector>

struct LevelId {
    SolutionFamily family;
    int32_t level;
};

// Story and bonus levels 1 to 16, novice levels 1 to 10, lessons 0 to 10, in that order.
std::vector<LevelId> allLevels();
// "story 1", "novice 3", "lesson 0".
std::string levelText(LevelId id);
// The content builder's family prefix of the level's files: "", "easy" or "tut".
std::string levelFilePrefix(SolutionFamily family);

// The levels still on the first shared maps (meadow, caves, tower, the arena, the dummy room): the solution proof
// skips them, and the test that no two maps are alike lets them share. A level leaves this list when it gets its
// own map and its solution run; the list ends empty.
bool levelPending(LevelId id);

// How a failing test names its level.
void PrintTo(const LevelId& id, std::ostream* os);
