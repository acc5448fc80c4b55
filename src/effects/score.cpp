// Scores and the power meter. Until the scoring issue ScoreClear and ScoreAdd do nothing but show the call to the
// hook, and the pop-up and mote steps and the pop-up drawing do nothing.
#include "effects/score.h"

ScorePopup sc[SCORE_POPUPS];
PowerMote gmp[POWER_MOTES];
int32_t CURRENT_SCORE = 0;
int32_t GIRL_POWER = 0;
int32_t GIRL_POWER_DISPLAY = 0;
int32_t GIRL_POWER_OUTSTANDING = 0;
int32_t GIRL_POWER_METER_PULSE = 0;

void scoreLevelStart()
{
    CURRENT_SCORE = 0;
    GIRL_POWER = 0;
    // The motes home in on the shown level, so a replay must start from the level its play started from.
    GIRL_POWER_DISPLAY = 0;
}

void ScoreClear() {}

void (*ScoreAddHook)(AiAgent*, int, int, int, int) = nullptr;

void ScoreAdd(AiAgent* a, int delayed, int envKill, int spawnPower, int burst)
{
    if (ScoreAddHook)
        ScoreAddHook(a, delayed, envKill, spawnPower, burst);
}

void gmpStep() {}
void DetachedScores() {}
// The pop-ups are the scoring issue's: until it lands nothing is pending, so this does nothing.
void ScoreAddAtEnd() {}
void renderDetachedScores(int, int) {}
