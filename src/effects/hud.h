// The in-play HUD and level timer.
#pragma once

void doHud();
void initHud();
void cleanupHUD();
// Draws the whole HUD; camX, camY in whole screen units.
void renderHud(int camX, int camY);
// Awards blood badge id and queues it for the HUD corner.
void BBAdd(int id);
// Sees every BBAdd call before it is served (the tests record the world's requests through it); null in the game.
extern void (*BBAddHook)(int id);
