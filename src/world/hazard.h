// Hazards: spikes, spears and saws applied to an agent, and the activation tests of the enemies.
#pragma once
#include <cstdint>

#include "world/agent.h"
#include "world/tilecollide.h"

// Saw contact at the agent's working position, with its step velocity.
void aiTouchedSaw(AiAgent* a, Vec2f* pos, Vec2f* vel);
// Impaling on a spear the agent comes down on.
void aiCheckForSpearHit(AiAgent* a);
