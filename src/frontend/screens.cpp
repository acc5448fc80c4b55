// The menu screens. Until the front end lands these entry points do nothing.
#include "frontend/screens.h"

int32_t CURRENT_SCREEN = 0;

void initScreens() {}
void screenSetFlagsPreSelection() {}
void updateScreens() {}
void renderScreens() {}
void screensCleanup() {}
