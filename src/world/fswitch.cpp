// Floor levers. Until its issue this entry point does nothing.
#include "world/fswitch.h"

void fswitchExecute(AiAgent*) {}
