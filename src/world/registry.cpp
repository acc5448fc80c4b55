// The per-step passes. Until the world core lands these entry points do nothing.
#include "world/registry.h"

void aiDetermine() {}
void aiExecute() {}
