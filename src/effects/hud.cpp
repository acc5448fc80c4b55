// The HUD. Until its issue these entry points do nothing.
#include "effects/hud.h"

void doHud() {}
void initHud() {}
void cleanupHUD() {}
void renderHud(int, int) {}
void BBAdd(int) {}
