// Scores and the power meter. Until its issue ScoreClear and ScoreAdd do nothing but show the call to the hook.
#include "effects/score.h"

int32_t CURRENT_SCORE = 0;
int32_t GIRL_POWER = 0;

void scoreLevelStart()
{
    CURRENT_SCORE = 0;
    GIRL_POWER = 0;
}

void ScoreClear() {}

void (*ScoreAddHook)(AiAgent*, int, int, int, int) = nullptr;

void ScoreAdd(AiAgent* a, int delayed, int envKill, int spawnPower, int burst)
{
    if (ScoreAddHook)
        ScoreAddHook(a, delayed, envKill, spawnPower, burst);
}
