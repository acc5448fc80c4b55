// The in-play HUD and level timer.
#pragma once

void doHud();
void initHud();
