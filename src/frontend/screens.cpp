// The menu screens. Until the front end lands these entry points do nothing.
#include "frontend/screens.h"

int32_t CURRENT_SCREEN = 0;
int32_t GAME_STATE_OLD = 0;
int32_t EASY_FLAG = 0;
int32_t PAUSE_INDEX = 0;
int32_t SELECT_INDEX = 0;
float titleScreenPos = 0.0f;

void initScreens() {}
void screenSetFlagsPreSelection() {}
void updateScreens() {}
void renderScreens() {}
void screensCleanup() {}
