// The stretch enemy. Until its issue these entry points do nothing.
#include "world/stretch.h"

void stretchDetermine(AiAgent*) {}
void stretchExecute(AiAgent*) {}
