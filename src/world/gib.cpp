// Gibs. Until their issue these entry points do nothing.
#include "world/gib.h"

AiAgent gibs[MAX_GIBS] = {};

void gibClear() {}
void gibExecute() {}
void addStretchGib(AiAgent*, float, float) {}
