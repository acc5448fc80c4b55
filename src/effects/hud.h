// The in-play HUD and level timer.
#pragma once

void doHud();
void initHud();
// Awards blood badge id and queues it for the HUD corner.
void BBAdd(int id);
