// Fights on small levels: a room of rock with a floor, the girl and other agents placed by coordinates, and a
// frame table of plain bodies in which a test gives chosen frames their attack boxes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/tilefixture.h"
#include "support/worldfixture.h"
#include "world/agent.h"

#include <gtest/gtest.h>

// Input bytes as a recording holds them: move digit + 3 x vertical digit + 9 attack + 18 jump.
namespace fightinput {
constexpr uint8_t NONE = 0, LEFT = 1, RIGHT = 2, UP = 3, DOWN = 6, ATTACK = 9, JUMP = 18;
}

// A humanoid standing: 24 units wide, 96 high, feet on its position; crouched: 56 high.
extern const FrameBox FIGHT_STAND;
extern const FrameBox FIGHT_LOW;

// A frame whose body is also its hurt box (guard area and hit centre), with an attack box or none.
FrameRecord fightFrame(const FrameBox& body, const FrameBox& attack, int32_t duration);
// `count` frames of `duration` steps, striking with `attack` on frames from..to.
std::vector<FrameRecord> swingFrames(int32_t count, int32_t duration, int32_t from, int32_t to, const FrameBox& attack,
                                     const FrameBox& body = FIGHT_STAND);
// Every kind's every action: one frame of `duration` steps, standing body, no attack box.
void plainFrames(int32_t duration);

// A room 40 tiles wide and 20 high: rock around it, its floor the top of row 17 (feet at y 543).
std::vector<std::string> fightRoom();
constexpr float FIGHT_FLOOR_Y = 17 * 32 - 1;

// How often the front end's level-end rules were asked for since the fixture's SetUp.
extern int32_t levelEndRulesRun;

struct FightFixture : ::testing::Test {
    void (*keptLevelEndRules)(int32_t easy) = nullptr; // the rules the test's stub stands in for
    void SetUp() override;
    void TearDown() override;
    // Loads the map and builds the girl at (x, y) facing right, then the others in order (ids 1, 2 ...), all
    // filed in the grid; the girl stands idle, past her title pose, and no step has run.
    void build(float girlX, float girlY, std::vector<ObjectRecord> others = {},
               const std::vector<std::string>& rows = fightRoom());
    AiAgent* agent(int32_t id) const;
    // Moves an agent and files it again; its previous position is set to the new one.
    static void place(AiAgent* a, float x, float y);
    // Whole world steps from recorded input bytes.
    static void step(uint8_t byte, int n = 1);
};
