// The levels of the families and the ones still waiting for their own map.
#include "support/levellist.h"

#include <algorithm>

namespace {

// The story levels 2 to 11 and novice levels 2 to 10 not yet done still play one of the first shared maps.
const std::vector<LevelId>& pendingLevels()
{
    static const std::vector<LevelId> levels = [] {
        std::vector<LevelId> v;
        const auto done = [](int32_t n) { return n == 2 || n == 3 || (n >= 5 && n <= 11); };
        for (int32_t n = 2; n <= 11; n++)
            if (!done(n))
                v.push_back({FAMILY_STORY, n});
        for (int32_t n = 2; n <= 10; n++)
            if (!done(n))
                v.push_back({FAMILY_NOVICE, n});
        return v;
    }();
    return levels;
}

} // namespace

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

bool levelPending(LevelId id)
{
    const auto& p = pendingLevels();
    return std::any_of(p.begin(), p.end(),
                       [&](const LevelId& l) { return l.family == id.family && l.level == id.level; });
}

void PrintTo(const LevelId& id, std::ostream* os) { *os << levelText(id); }
