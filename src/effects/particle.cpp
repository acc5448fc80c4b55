// The particle pools. Until their issue these entry points do nothing.
#include "effects/particle.h"

void doParticleAi() {}
void initParticle() {}
void clearParticle() {}
void renderParticle(int, int) {}
void renderCheckpointBlock(int, int) {}
