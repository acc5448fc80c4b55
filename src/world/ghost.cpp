// The ghost enemy. Until its issue these entry points do nothing.
#include "world/ghost.h"

void ghostDetermine(AiAgent*) {}
void ghostExecute(AiAgent*) {}
