// The scores file: best results, unlocks and badges.
#pragma once

void initStatsFile();
void scoresFileSave();
