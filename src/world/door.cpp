// Breakable doors. Until its issue this entry point does nothing.
#include "world/door.h"

void doorExecute(AiAgent*) {}
