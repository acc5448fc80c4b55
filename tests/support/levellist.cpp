// The levels of the families.
#include "support/levellist.h"

// Tries the numbers 0 to 16 in story, novice and lesson order and keeps those solutionLevelExists
// accepts; the other functions turn a level into text or a family into its file prefix.
std::vector<LevelId> allLevels()
{
    std::vector<LevelId> v;
    for (SolutionFamily f : {FAMILY_STORY, FAMILY_NOVICE, FAMILY_LESSON})
        for (int32_t n = 0; n <= 16; n++)
            if (solutionLevelExists(f, n))
                v.push_back({f, n});
    return v;
}

std::string levelText(LevelId id)
{
    return std::string(solutionFamilyName(id.family)) + " " + std::to_string(id.level);
}

std::string levelFilePrefix(SolutionFamily family)
{
    return family == FAMILY_NOVICE ? "easy" : family == FAMILY_LESSON ? "tut" : "";
}

void PrintTo(const LevelId& id, std::ostream* os) { *os << levelText(id); }
