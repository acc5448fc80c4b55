// The HUD. Until its issue this entry point does nothing.
#include "effects/hud.h"

void doHud() {}
void initHud() {}
