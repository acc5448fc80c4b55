// The particle pools: blood bits, drips, stains, sparks and one-shot effects.
#pragma once

struct AiAgent;

// What addParticle spawns, by the number the world asks for.
enum ParticleType : int {
    PARTICLE_GIRL_SHATTER = 0,
    PARTICLE_BLOOD_GIBSTREAM = 1,
    PARTICLE_BLOOD_STREAM = 3,
    PARTICLE_WBLOOD_STREAM = 4,
    PARTICLE_BLOOD_BURST = 6,
    PARTICLE_WBLOOD_BURST = 7,
    PARTICLE_BLOOD_GIBBURST = 8,
    PARTICLE_BLOOD_SPIKESIDEBURST = 9,
    PARTICLE_WBLOOD_SPIKESIDEBURST = 10,
    PARTICLE_BLOOD_SPIKEUDBURST = 11,
    PARTICLE_WBLOOD_SPIKEUDBURST = 12,
    PARTICLE_WBLOOD_GENERALBURST2 = 15,
    PARTICLE_BLOOD_GENERALBURST = 16,
    PARTICLE_WBLOOD_GENERALBURST = 17,
    PARTICLE_BLOOD_DOWNGUSH = 18,
    PARTICLE_WBLOOD_DOWNGUSH = 19,
    PARTICLE_BLOOD_SIDEGUSH = 20,
    PARTICLE_WBLOOD_SIDEGUSH = 21,
    PARTICLE_SPARKS_FEW = 24,
    PARTICLE_SPARKS_SMALL = 25,
    PARTICLE_SPARKS_BIG = 26,
    PARTICLE_JUMPUPDUST = 27,
    PARTICLE_MULTIPLIERBURST = 28,
    PARTICLE_BLOCKFLASH = 29,
    PARTICLE_CHECKPOINTFLASH = 30,
    PARTICLE_BLOOD_SAW = 31,
    PARTICLE_WBLOOD_SAW = 32,
    PARTICLE_BLOOD_SPRAY = 33,
};

void doParticleAi();
void initParticle();
void cleanupParticle();
void clearParticle();
// Spawns particles of `type` at (x, y) with velocity (vx, vy), following agent where the type does (may be null).
void addParticle(int type, AiAgent* agent, float x, float y, float vx, float vy);
// Sees every addParticle call, with its arguments, before it is served (the tests record the world's requests
// through it); null in the game.
extern void (*addParticleHook)(int type, AiAgent* agent, float x, float y, float vx, float vy);
// The effects, blood bits and sparks, and later the checkpoint flashes; camX, camY in whole screen units.
void renderParticle(int camX, int camY);
void renderCheckpointBlock(int camX, int camY);
