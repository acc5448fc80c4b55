// The levels of the three families and the lessons, by family and number.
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

// How a failing test names its level.
void PrintTo(const LevelId& id, std::ostream* os);
