// The particle pools: blood bits, drips, stains, sparks and one-shot effects.
#pragma once

void doParticleAi();
void initParticle();
void clearParticle();
// The effects, blood bits and sparks, and later the checkpoint flashes; camX, camY in whole screen units.
void renderParticle(int camX, int camY);
void renderCheckpointBlock(int camX, int camY);
