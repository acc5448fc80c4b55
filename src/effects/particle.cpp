// The particle pools. Until their issue this entry point does nothing.
#include "effects/particle.h"

void doParticleAi() {}
void initParticle() {}
void clearParticle() {}
