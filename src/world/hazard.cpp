// Hazards and activation. Until their issue these entry points do nothing.
#include "world/hazard.h"

void aiTouchedSaw(AiAgent*, Vec2f*, Vec2f*) {}
void aiCheckForSpearHit(AiAgent*) {}
