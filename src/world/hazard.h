// Hazards: spikes, spears and saws applied to an agent, and the activation tests of the enemies.
#pragma once
#include <cstdint>

#include "world/agent.h"
#include "world/tilecollide.h"

// Spike contact from the agent's last collision test: the hurt, the bounce and the knock, on its step velocity.
void aiTouchedSpikes(AiAgent* a, Vec2f* vel);
// Saw contact at the agent's working position, with its step velocity.
void aiTouchedSaw(AiAgent* a, Vec2f* pos, Vec2f* vel);
// Crushing by a shutting blade door: every victim its edge meets.
void aiBladeDoorDamage(AiAgent* d);
// Tiles in the band beyond each side of the agent's body box, as far as it moves in a step.
void aiCheckSafety(const AiAgent* a, bool* left, bool* right, bool* below, bool* above);
// Impaling on a spear the agent comes down on.
void aiCheckForSpearHit(AiAgent* a);
// The spears of one 3 x 3 block of cells and their tips, in the order the search for a spear below visits them.
// Nothing moves a spear or files one anew during a move, whose sub-steps search again and again, mostly in the
// same block.
constexpr int32_t NEAR_SPEARS = 16;
struct SpearsNear {
    bool known = false;
    CellBlock block;
    int32_t count; // -1: more than the room, and the cells are walked at every search
    AiAgent* at[NEAR_SPEARS];
    WorldBox tip[NEAR_SPEARS];
};
// The same, for the sub-steps of one move, which keep the block's spears in near.
void aiCheckForSpearHit(AiAgent* a, SpearsNear* near);
// Whether that search would find no spear below the agent standing at each position from first to last, on one height
// and each x running one way between them, with its standingOn cleared; false whenever that is not certain (the
// ends in two blocks, more spears than the room, a tip within reach of the swept box).
bool aiNoSpearBelowAlong(const AiAgent* a, SpearsNear* near, Vec2f first, Vec2f last);
// Wakes an enemy the girl comes near; 1 when it runs this step (awake, or near enough to keep moving).
int32_t aiCheckIfOtherACTIVE(AiAgent* e);
// Wakes a ghost the girl comes within 512 units of on both axes; its `active`.
int32_t aiCheckIfGhostACTIVE(AiAgent* g);
