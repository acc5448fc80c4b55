// The level start's order of calls: every module's own level start replaced by a recorder. This program links
// the level start and the game's mode alone.
#include "audio/sound.h"
#include "effects/labels.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/screens.h"
#include "game/level.h"
#include "render/camera.h"
#include "render/guest.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "render/worldobjects.h"
#include "shell/checkpoint.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/levelend.h"
#include "world/objects.h"
#include "world/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// ---- recorders in place of every module's level start ----
static std::vector<std::string> calls;
static void record(const std::string& call) { calls.push_back(call); }
// Puts one number into the recorded text, so that a wrong argument fails the comparison as a wrong
// order does: "loadMap" and 3 give "loadMap(3)". The number need not be a level; the random seed
// and the guest frames pass through here too.
static std::string withLevel(const char* name, int level)
{
    return std::string(name) + "(" + std::to_string(level) + ")";
}

// Seventeen entries make 0 to 16 the valid indexes, so the test's level 17 is the first one past
// the end.
BestScore BESTSCORES[17];
AiAgent* aiTypeHead[AI_TYPE_COUNT];
// What the object build leaves in the kind lists, for the counts that follow it.
static std::vector<AiAgent> builtAgents;

void scoreLevelStart() { record("scoreLevelStart"); }
void checkpointFileLevelStart() { record("checkpointFileLevelStart"); }
void screensLevelStart() { record("screensLevelStart"); }
void replayLevelStart(int level) { record(withLevel("replayLevelStart", level)); }
void INTERNAL_srand(int s) { record(withLevel("INTERNAL_srand", s)); }
void ScoreClear() { record("ScoreClear"); }
void clearParticle() { record("clearParticle"); }
void clearImagesObject() { record("clearImagesObject"); }
void gibClear() { record("gibClear"); }
void loadParallax(int level) { record(withLevel("loadParallax", level)); }
void loadLabels(int level) { record(withLevel("loadLabels", level)); }
void loadMap(int level) { record(withLevel("loadMap", level)); }
void sndLevelStart() { record("sndLevelStart"); }
// Links the prepared agents into one list per type, each new agent going in front of the previous
// head.
static void buildAgents()
{
    // The same agents are linked again for every case. With an old head left in place, an agent
    // could become its own typeNext, and a walk over that list would never end.
    for (AiAgent*& head : aiTypeHead)
        head = nullptr;
    // Taken by reference because the lists keep pointers to the vector's own elements; resizing or
    // reassigning builtAgents leaves those heads stale until the next build.
    for (AiAgent& a : builtAgents) {
        a.typeNext = aiTypeHead[a.type];
        aiTypeHead[a.type] = &a;
    }
}
// Leaves the same agents as loadObjects, so only the recorded name tells a restart from a fresh
// start.
void reloadObjects(int level)
{
    record(withLevel("reloadObjects", level));
    buildAgents();
}
void loadObjects(int level)
{
    record(withLevel("loadObjects", level));
    buildAgents();
}
void guestSetFrames(int level) { record(withLevel("guestSetFrames", level)); }
void girlLevelStart() { record("girlLevelStart"); }
void levelendLevelStart() { record("levelendLevelStart"); }
void tutorialLevelStart() { record("tutorialLevelStart"); }
void cameraLevelStart() { record("cameraLevelStart"); }
void postEffectsLevelStart() { record("postEffectsLevelStart"); }
void levelStatsSetTargets(int32_t enemies, int32_t pages)
{
    record("levelStatsSetTargets(" + std::to_string(enemies) + "," + std::to_string(pages) + ")");
}
void error(const char* text, const char* detail) { record(std::string("error(") + text + " " + detail + ")"); }

namespace {

AiAgent agentOf(int32_t type, int32_t health)
{
    // Zeroing first leaves typeNext null and all other fields at known values.
    AiAgent a = {};
    a.type = type;
    a.health = health;
    return a;
}

struct LevelStartCase {
    const char* name;
    int level, reload;
    int32_t easy, tutorial;
    std::vector<std::string> expected;
};

// The whole order for a level, with the step 7 and step 8 calls given.
std::vector<std::string> order(int level, const std::string& build, int sprites, const std::string& targets)
{
    return {"scoreLevelStart",
            "checkpointFileLevelStart",
            "screensLevelStart",
            withLevel("replayLevelStart", level),
            "INTERNAL_srand(0)",
            "ScoreClear",
            "clearParticle",
            "clearImagesObject",
            "gibClear",
            withLevel("loadParallax", level),
            withLevel("loadLabels", level),
            withLevel("loadMap", level),
            "sndLevelStart",
            build,
            withLevel("guestSetFrames", sprites),
            "girlLevelStart",
            "levelendLevelStart",
            "tutorialLevelStart",
            "cameraLevelStart",
            "postEffectsLevelStart",
            targets};
}

// Flattens a call list into one line, so a mismatch prints both whole sequences. The space goes in
// only once the text is non-empty; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& c : v)
        s += (s.empty() ? "" : " ") + c;
    return s;
}

} // namespace

TEST(LevelStart, CallsEveryModulesLevelStartInTheOrderOfTheLevelStart)
{
    // Two live enemies of different kinds, a dead one, and a door, which is no enemy: the counts read the agents
    // the build of step 7 made, so they must come after it.
    builtAgents = {agentOf(AI_STABBY, 100), agentOf(AI_GHOST, 66), agentOf(AI_BOMBER, 0), agentOf(AI_DOOR, 100)};
    // The three page counts differ, so reading another level's entry changes the second target:
    // level 3 must give 5, level 14 gives 2 and level 0 gives 1.
    BESTSCORES[3].maxPages = 5;
    BESTSCORES[14].maxPages = 2;
    BESTSCORES[0].maxPages = 1;
    // Level 14 expects guest frames 14 normally but 0 with the easy flag set. The out-of-range
    // rows expect the error alone, which proves that no module was started before the level was
    // checked.
    const LevelStartCase cases[] = {
        {"fresh start", 3, 0, 0, 0, order(3, "loadObjects(3)", 0, "levelStatsSetTargets(2,5)")},
        {"restart", 3, 1, 0, 0, order(3, "reloadObjects(3)", 0, "levelStatsSetTargets(2,5)")},
        {"bonus level", 14, 0, 0, 0, order(14, "loadObjects(14)", 14, "levelStatsSetTargets(2,2)")},
        {"bonus level in novice mode", 14, 0, 1, 0, order(14, "loadObjects(14)", 0, "levelStatsSetTargets(2,2)")},
        {"lesson 0", 0, 1, 0, 1, order(0, "reloadObjects(0)", 0, "levelStatsSetTargets(2,1)")},
        {"level out of range", 17, 0, 0, 0, {"error(Level out of range: 17)"}},
        {"negative level", -1, 1, 0, 0, {"error(Level out of range: -1)"}},
    };
    for (const LevelStartCase& c : cases) {
        calls.clear();
        // Both flags are globals, so each case sets them anew rather than inheriting the previous
        // row's values.
        EASY_FLAG = c.easy;
        TUTORIAL_FLAG = c.tutorial;
        startLevel(c.level, c.reload);
        EXPECT_EQ(joined(calls), joined(c.expected)) << c.name;
    }
}
