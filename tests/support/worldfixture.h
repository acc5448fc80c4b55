// Small levels for world tests: object sets written with the content builder and built into agents.
#pragma once
#include <string>
#include <vector>

#include "content/writers.h"
#include "world/agent.h"
#include "world/objects.h"

// Writes the records as an object file under the current HOME and returns its path.
std::string writeObjectFixture(const std::string& name, const std::vector<ObjectRecord>& records);
// Writes the records and loads them as set `level` of `family`; false when the loader refused them.
bool loadObjectFixture(ObjectFamily family, int level, const std::vector<ObjectRecord>& records);
// Loads the records as normal level `level` and builds its agents with reloadObjects, in standard play.
bool buildFixtureLevel(int level, const std::vector<ObjectRecord>& records);
ObjectRecord objectAt(int type, int x, int y, int param = 0, int flip = 0, std::vector<int32_t> listA = {},
                      std::vector<int32_t> listB = {});

// The build folder, where the build writes the demo content beside the game, ending in '/'.
std::string buildDir();
// The demo's frame table in place of any other, compiled through the recording GLDevice (no window is needed).
void loadDemoFrames();
// Ready for a demo level: a fresh home, the demo's frame table, an empty grid and the girl's step state, in
// standard play outside a lesson with no input held.
void resetForDemoPlay();
