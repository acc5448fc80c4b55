// The particle pools: blood bits, drips, stains, sparks and one-shot effects.
#pragma once

void doParticleAi();
void initParticle();
void clearParticle();
