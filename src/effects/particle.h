// The particles as the world and the frame see them: spawning by type, the per-step update of every pool,
// the two sprite sheets with their lists, and the drawing passes. The pools themselves are
// effects/particlepool.h, the blood routines effects/blood.h.
#pragma once
#include <cstdint>

struct AiAgent;

// What addParticle spawns, by the number the world asks for; 2, 5, 13, 14, 22, 23 and anything outside 0..33
// spawn nothing.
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
constexpr int PARTICLE_TYPES = 34;

// The particle sheet: 13 x 13 cells, one list each (13 row + column), and each cell's eight texture
// coordinates for the batched drawing.
constexpr int PARTICLE_CELLS = 13;
extern uint8_t* particle;                     // the sheet's texels at the texture's size
extern int32_t particleWidth, particleHeight; // the file's size
extern unsigned int particleGL;
extern unsigned int particleDL[PARTICLE_CELLS * PARTICLE_CELLS];
extern float particleTextCoord[PARTICLE_CELLS][PARTICLE_CELLS][8];
// The effect sheet: a list per kind, row and column; an entry never built is 0 and draws nothing.
constexpr int EFFECT_KINDS = 7, EFFECT_ROWS = 12, EFFECT_COLUMNS = 12;
extern uint8_t* effects;
extern int32_t effectsWidth, effectsHeight;
extern unsigned int effectsGL;
extern unsigned int effectsDL[EFFECT_KINDS][EFFECT_ROWS][EFFECT_COLUMNS];

// The batch that draws every bit of both pools in one call: corners and texture corners of 8192 quads, two
// triangles of indices each; and what the last particle pass put in it.
constexpr int PARTICLE_BATCH = 8192;
extern float vertices[PARTICLE_BATCH * 8];
extern float textcoords[PARTICLE_BATCH * 8];
extern uint32_t elements[PARTICLE_BATCH * 6];
extern int32_t infoPartIndex, numPartToRender;

// Once at start-up: the batch's indices, both sheets with their textures and lists, empty pools. A sheet that
// fails to load ends it there (the loader has reported it).
void initParticle();
// Asks for its start-up pictures to be decoded ahead (renderPrefetchImage).
void prefetchParticle();
// Empties every pool with its ring indices and toggles (level start, restore, lesson reset).
void clearParticle();
// Deletes the lists, textures and texels.
void cleanupParticle();
// Spawns by `type` (ParticleType) at (x, y) with velocity (vx, vy), following agent where the type does. Every
// call flips the bit pool of the next spawn, even one that spawns nothing. A type that needs an agent and is
// given none moves its ring on as any spawn and then spawns nothing.
void addParticle(int type, AiAgent* agent, float x, float y, float vx, float vy);
// Sees every addParticle call, with its arguments, before it is served (the tests record the world's requests
// through it); null in the game.
extern void (*addParticleHook)(int type, AiAgent* agent, float x, float y, float vx, float vy);
// Once per step after the agents: every live emitter, effect, bit of bit1 and of bit2, in slot order; a record
// spawned during the walk into a later slot runs in the same step.
void doParticleAi();
// Every effect but the checkpoint flashes, then every bit and spark; camX, camY in whole screen units. Draws no
// random number and changes no pool.
void renderParticle(int camX, int camY);
// The checkpoint flashes, later in the frame.
void renderCheckpointBlock(int camX, int camY);
