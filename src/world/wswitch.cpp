// Wall buttons. Until its issue this entry point does nothing.
#include "world/wswitch.h"

void wswitchExecute(AiAgent*) {}
