// Blood kicked up from stained floors under walking feet, bouncing gibs and landings.
#pragma once

#include "world/agent.h"

// Blood sprayed from a stained floor under a walking agent, and the heavier spray of a landing or slide.
void aiKickUpBlood(AiAgent* a, float vx, float vy);
void aiKickUpMoreBlood(AiAgent* a, float vx, float vy);
