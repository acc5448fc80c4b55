// Score pop-ups, the combo multiplier, power motes and the power meter.
#pragma once
#include <cstdint>

extern int32_t CURRENT_SCORE;
extern int32_t GIRL_POWER;

// The level start's part: no score and an empty power meter.
void scoreLevelStart();
void ScoreClear();
