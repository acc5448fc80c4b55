// Small levels for world tests.
#include "support/worldfixture.h"

#include "effects/particle.h"
#include "frontend/screens.h"
#include "render/frames.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "support/glrecorder.h"
#include "support/testhome.h"
#include "tutorial/tutorial.h"
#include "world/girl.h"
#include "world/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Turns lists of object records into loaded levels and sets up the demo's state. The records pass
// through a real file: writeObjectFixture writes it, loadObjectFixture loads it, and
// buildFixtureLevel then builds the agents. An empty path means that the writer refused the
// records.
std::string writeObjectFixture(const std::string& name, const std::vector<ObjectRecord>& records)
{
    std::string path = std::string(getenv("HOME")) + "/" + name;
    if (!writeObjectFile(path.c_str(), records))
        return "";
    return path;
}

bool loadObjectFixture(ObjectFamily family, int level, const std::vector<ObjectRecord>& records)
{
    // Family 0 and level 3 give objects0_3.bin, so each set has its own file.
    std::string path =
        writeObjectFixture("objects" + std::to_string(family) + "_" + std::to_string(level) + ".bin", records);
    return !path.empty() && objectFileLoad(family, level, path.c_str());
}

bool buildFixtureLevel(int level, const std::vector<ObjectRecord>& records)
{
    TUTORIAL_FLAG = 0;
    EASY_FLAG = 0;
    // Agents are built only from a set that loaded.
    if (!loadObjectFixture(OBJECTS_NORMAL, level, records))
        return false;
    reloadObjects(level);
    return true;
}

ObjectRecord objectAt(int type, int x, int y, int param, int flip, std::vector<int32_t> listA,
                      std::vector<int32_t> listB)
{
    ObjectRecord r;
    r.type = type;
    r.flip = flip;
    r.x = x;
    r.y = y;
    r.listA = std::move(listA);
    r.listB = std::move(listB);
    r.param = param;
    return r;
}

std::string buildDir()
{
    // Without the variable the path is relative to the working directory.
    const char* b = getenv("QUORVANE_BUILD_DIR");
    return b ? std::string(b) + "/" : std::string("./");
}

void loadDemoFrames()
{
    // The recorder must be in place before the frame table is compiled through it.
    glRecorderInstall();
    std::string path = buildDir() + "Content/frameData.bin";
    ASSERT_TRUE(fileExists(path)) << "the build writes the demo content beside the game";
    ASSERT_TRUE(frameTableLoad(path.c_str()));
    glTrace.clear();
    // Clearing alone would keep the memory the trace grew to while loading.
    glTrace.shrink_to_fit();
}

void resetForDemoPlay()
{
    freshHome();
    loadDemoFrames();
    cellClear();
    girlLevelStart();
    clearParticle();
    TUTORIAL_FLAG = 0;
    EASY_FLAG = 0;
    CURRENT_SCREEN = 0;
    *in_cur = InputState{};
}
