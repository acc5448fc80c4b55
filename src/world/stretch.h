// The stretch, the common foot soldier: its reach test, its decision step and its step.
#pragma once
#include <cstdint>

#include "world/agent.h"

// 1 when the strike inputY selects (0 the level strike, -1 the low strike) would reach the girl with nothing in
// between; may switch inputY between the two strikes.
int32_t stretchAttackCheck(AiAgent* a);
void stretchDetermine(AiAgent* a);
void stretchExecute(AiAgent* a);
