// The particle pools. Until their issue these entry points do nothing.
#include "effects/particle.h"

void doParticleAi() {}
void initParticle() {}
void cleanupParticle() {}
void clearParticle() {}
void addParticle(int, AiAgent*, float, float, float, float) {}
void renderParticle(int, int) {}
void renderCheckpointBlock(int, int) {}
