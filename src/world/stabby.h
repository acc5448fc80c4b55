// The stabby: a small spear carrier that walks at the girl, thrusts, jumps, drops spear-first on her from
// above and blocks her punches when the two face each other; any blow that gets through kills it.
#pragma once

#include "world/agent.h"
#include "world/tilecollide.h"

void stabbyDetermine(AiAgent* a);
void stabbyExecute(AiAgent* a);
// Starts the drop attack when the girl is right below, with nothing in between.
void dropAttackCheckStabby(AiAgent* a);
// Starts a jump on the floor toward the girl when it is asked for and the column to her is clear.
void stabbyFloorJump(AiAgent* a, Vec2f* vel);
// Starts the thrust when the girl is within 64 units.
void simpleAttackCheckStabby(AiAgent* a);
// Takes its guard against a punch from a girl it faces within 128 units; a rising velocity stops.
void stabbyBlocks(AiAgent* a, Vec2f* vel);
// The air tail's landing: on the floor it lands, and the drop attack is tried.
void stabbyLand(AiAgent* a, Vec2f* vel);
