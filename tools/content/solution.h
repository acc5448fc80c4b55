// Solution runs as text (tools/levels/solutions/*.txt): the keys a player holds, step by step, from a level's
// start to its end, with the level they play and the figures the run must end with. The form is in
// tools/levels/README.md; the runner that plays them is tools/solve.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The level families of the game's files: story and bonus levels 1 to 16, novice levels 1 to 10, lessons 0 to 10.
enum SolutionFamily : int32_t { FAMILY_STORY = 0, FAMILY_NOVICE = 1, FAMILY_LESSON = 2 };

// A held key, one bit each. Look is the right stick (or its keys); accept is the continue press of a dead girl.
enum SolutionKey : uint16_t {
    KEY_RIGHT = 1 << 0,
    KEY_LEFT = 1 << 1,
    KEY_UP = 1 << 2,
    KEY_DOWN = 1 << 3,
    KEY_JUMP = 1 << 4,
    KEY_ATTACK = 1 << 5,
    KEY_LOOK_LEFT = 1 << 6,
    KEY_LOOK_RIGHT = 1 << 7,
    KEY_LOOK_UP = 1 << 8,
    KEY_LOOK_DOWN = 1 << 9,
    KEY_ACCEPT = 1 << 10,
};

// What a run ends with: the step of the level end (or of the lesson's pass), counted from 1 at the level's
// start through every restart, and the results' figures at that step.
struct SolutionFigures {
    int32_t end = 0;         // steps played, the last one the step that ends the level
    int32_t time = 0;        // the level clock: steps since the girl appeared, since the last restart
    int32_t deaths = 0;      // deaths continued from a checkpoint
    int32_t kills = 0;       // enemies killed
    int32_t pages = 0;       // pages collected
    int32_t checkpoints = 0; // checkpoints made
};
bool operator==(const SolutionFigures& a, const SolutionFigures& b);
// "end 3612 time 3570 deaths 0 kills 7 pages 4 checkpoints 1", the form of the script's expect line.
std::string solutionFiguresText(const SolutionFigures& f);

struct SolutionHold {
    uint16_t keys; // SolutionKey bits
    int32_t steps; // 1 or more
    int32_t line;  // in the script's text, for messages
};

struct SolutionScript {
    SolutionFamily family = FAMILY_STORY;
    int32_t level = 0;
    SolutionFigures expected;
    std::vector<SolutionHold> holds;
};

// The longest run a script may hold: what one recording holds.
constexpr int32_t SOLUTION_MAX_STEPS = 16777216;

// "story", "novice" or "lesson"; and the words a script may name a family by ("bonus" and "easy" too).
const char* solutionFamilyName(SolutionFamily family);
bool solutionFamilyOf(const std::string& word, SolutionFamily& family);
// Whether the family has that level: story 1..16, novice 1..10, lesson 0..10.
bool solutionLevelExists(SolutionFamily family, int32_t level);

// The held keys as the script writes them ("right+jump", "none" for nothing); false for an unknown key name or
// one held together with its opposite.
std::string solutionKeysText(uint16_t keys);
bool solutionKeysOf(const std::string& text, uint16_t& keys, std::string& error);

int32_t solutionSteps(const SolutionScript& s);
// The keys of every step, in order.
std::vector<uint16_t> solutionExpand(const SolutionScript& s);
// Runs of equal keys as holds.
std::vector<SolutionHold> solutionHoldsOf(const std::vector<uint16_t>& keys);

// Parses the text; on failure returns false with the reason, naming the line.
bool parseSolutionText(const std::string& text, SolutionScript& s, std::string& error);
bool loadSolutionFile(const std::string& path, SolutionScript& s, std::string& error);
// The script as text, the comment lines first (each given without its "# ").
std::string solutionText(const SolutionScript& s, const std::vector<std::string>& comments);
