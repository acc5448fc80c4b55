// The scores file. Until its issue initStatsFile and scoresFileSave do nothing.
#include "shell/scores.h"

BestScore BESTSCORES[17];

void initStatsFile() {}
void scoresFileSave() {}
