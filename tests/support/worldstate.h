// The simulation state as a flat list of named values, read from the game's own description of it
// (world/state.h), so two runs can be compared step by step and a difference reported by the field it is in.
#pragma once
#include "world/registry.h"
#include "world/state.h"

#include <cstdint>
#include <string>
#include <vector>

struct WorldValue {
    const StateEntry* entry; // the global
    int32_t index;           // its element or record
    const AgentField* field; // the record's field, or null
    bool isFloat;
    uint32_t bits; // the value's bits (floats bit for bit; references as the id, -1 none, -2 checkpointAI)
};

struct WorldState {
    std::vector<WorldValue> values;
};

WorldState captureWorld();
// A hash of the same values captureWorld lists, without building the list, in the manner of FNV-1a a value at a
// time.
uint64_t worldHash();
// "" when equal; otherwise the first value that differs, e.g. "ais[3].x 1604.5, expected 1603".
std::string worldDifference(const WorldState& got, const WorldState& expected);
// worldDifference(captureWorld(), expected), walked from the state as it stands without building its list: the
// proofs compare every step of long runs.
std::string worldDifferenceNow(const WorldState& expected);
// A value's name and value: "ais[3].x 1604.5", "cameraPosition[1] 212", "mapGraphical[300] (tile 44,2) 201".
std::string describeValue(const WorldValue& v);
// "" when two runs' hashes agree at every step; otherwise "step 412", the first step where they differ, or
// "lengths differ".
std::string firstHashDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b);
// Where the registry's cell entries (cellHeads, cellLinks, cellGroupLinks) first disagree with the cell lists, over
// the cells rows x cols from the corner; empty when every cell's entries name its list's records in its order, with
// their kinds, and each group's chain names the list's records of its kinds in that order.
std::string cellEntriesDisagreement(int rows = CELL_COUNT, int cols = CELL_COUNT);
