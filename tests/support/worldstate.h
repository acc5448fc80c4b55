// The simulation state as a flat list of named values, so two runs can be compared step by step and a
// difference reported by the field it is in. Add every new piece of simulation state to worldstate.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum WorldScope : uint8_t {
    SCOPE_GLOBAL,        // Rindex, slow motion, score state
    SCOPE_AIS,           // ais[index]
    SCOPE_AIS_BACKUP,    // aisBackup[index]
    SCOPE_AIS_PREBACKUP, // aisPreBackup[index]
    SCOPE_CHECKPOINT,    // checkpointAI
    SCOPE_DASHCHECKER,   // dashChecker
    SCOPE_GIB,           // gibs[index]
    SCOPE_TILE,          // mapGraphical[index]: the stain layer
};

struct WorldValue {
    WorldScope scope;
    bool isFloat;
    int32_t index;
    const char* field; // static text
    uint32_t bits;     // the value's bits (floats bit for bit; references as the id, -1 none, -2 checkpointAI)
};

struct WorldState {
    std::vector<WorldValue> values;
};

WorldState captureWorld();
// FNV-1a over the same values captureWorld lists, without building the list.
uint64_t worldHash();
// "" when equal; otherwise the first value that differs, e.g. "ais[3].x 1604.5, expected 1603".
std::string worldDifference(const WorldState& got, const WorldState& expected);
std::string describeValue(const WorldValue& v);
