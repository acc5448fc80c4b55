// The in-play HUD and level timer.
#pragma once

void doHud();
void initHud();
// Draws the whole HUD; camX, camY in whole screen units.
void renderHud(int camX, int camY);
