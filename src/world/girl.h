// The girl, the player's agent: her decision and execution steps and the slow motion she sets off.
#pragma once
#include <cstdint>

#include "world/agent.h"

extern float GLOBAL_SPEED;          // world time scale, 1.0 normally
extern int32_t GLOBAL_SPEED_TIMER;  // bullet-time steps left
extern int32_t GIRL_DRAW_DASH;      // the dash streak shows this step

void girlDetermine(AiAgent* a);
void girlExecute(AiAgent* a);
