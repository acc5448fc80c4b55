// Scores and the power meter. Until its issue ScoreClear does nothing.
#include "effects/score.h"

int32_t CURRENT_SCORE = 0;
int32_t GIRL_POWER = 0;

void scoreLevelStart()
{
    CURRENT_SCORE = 0;
    GIRL_POWER = 0;
}

void ScoreClear() {}
