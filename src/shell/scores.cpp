// The scores file. Until its issue these entry points do nothing.
#include "shell/scores.h"

void initStatsFile() {}
void scoresFileSave() {}
