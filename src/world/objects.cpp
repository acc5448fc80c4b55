// Level objects. Until the world core lands these entry points do nothing.
#include "world/objects.h"

void aiInit() {}
void aiCleanup() {}
