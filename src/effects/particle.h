// The particle pools: blood bits, drips, stains, sparks and one-shot effects.
#pragma once

struct AiAgent;

// What addParticle spawns, by the number the world asks for.
enum ParticleType : int {
    PARTICLE_SPARKS_FEW = 24,
    PARTICLE_SPARKS_SMALL = 25,
    PARTICLE_JUMPUPDUST = 27,
};

void doParticleAi();
void initParticle();
void cleanupParticle();
void clearParticle();
// Spawns particles of `type` at (x, y) with velocity (vx, vy), following agent where the type does (may be null).
void addParticle(int type, AiAgent* agent, float x, float y, float vx, float vy);
// The effects, blood bits and sparks, and later the checkpoint flashes; camX, camY in whole screen units.
void renderParticle(int camX, int camY);
void renderCheckpointBlock(int camX, int camY);
