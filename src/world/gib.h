// Gibs: the pieces a burst agent leaves.
#pragma once
#include <cstdint>

#include "world/agent.h"

constexpr int MAX_GIBS = 64;
extern AiAgent gibs[MAX_GIBS]; // never in a kind list or a cell

void gibClear();
void gibExecute();
// Bursts a stretch into its six pieces, with an extra velocity (vx, vy).
void addStretchGib(AiAgent* a, float vx, float vy);
