// Gibs. Until their issue gibExecute does nothing.
#include "world/gib.h"

AiAgent gibs[MAX_GIBS] = {};

void gibClear()
{
    for (AiAgent& g : gibs)
        g = AiAgent{};
}
void gibExecute() {}
void addStretchGib(AiAgent*, float, float) {}
