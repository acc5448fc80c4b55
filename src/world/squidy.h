// The squidy: a swimmer without gravity that closes in on the girl in alternating horizontal and vertical legs
// and dashes at her along a clear line; any blow kills it. Its decision step is called by its own step.
#pragma once
#include <cstdint>

#include "world/agent.h"

void squidyDetermine(AiAgent* a);
void squidyExecute(AiAgent* a);
// The leg counter's step: counter += step, flipped to -step past 4 (step >= 1) or at -5 and below (step < 0).
void increaseFilpCounter(int32_t* counter, int32_t step);
