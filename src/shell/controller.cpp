// The game controller. Until its issue these entry points do nothing: no pad is opened or read.
#include "shell/controller.h"

SDL_GameController* controller = nullptr;
int32_t controllerInstance = 0;
int32_t INPUT_TYPE = 0;
int32_t inCurButton[8];
int32_t inOldButton[8];
float CalibRange[512];

void inputOpenController(int) {}
void inputGameController() {}
void DoHapticLeftRight() {}
