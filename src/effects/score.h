// Score pop-ups, the combo multiplier, power motes and the power meter.
#pragma once
#include <cstdint>

struct AiAgent;

extern int32_t CURRENT_SCORE;
extern int32_t GIRL_POWER;

// The level start's part: no score and an empty power meter.
void scoreLevelStart();
void ScoreClear();
// Moves the agent's pending scorePoints into a score pop-up; the flags, in this order: a delayed kill, an
// environmental kill, spawn power motes, burst the combo.
void ScoreAdd(AiAgent* a, int delayed, int envKill, int spawnPower, int burst);
// Sees every ScoreAdd call before it is served (the tests record the world's requests through it); null in the
// game.
extern void (*ScoreAddHook)(AiAgent* a, int delayed, int envKill, int spawnPower, int burst);
