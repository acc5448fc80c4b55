// Post-effect shaders and the screen-effect clocks (the EF_ globals).
#pragma once
#include <cstdint>

extern float EF_ripple_size;
extern float EF_ripple_timer;
extern float EF_ripple_actual_pos[2];
extern float EF_ring_timer;         // checkpoint-ring clock; 0.9 parked
extern float EF_ring_actual_pos[2]; // the ring's world centre
extern float EF_flame_timer;        // power flame size, 0 off
extern float EF_overlay_index;      // colour grade: 0 none, up to 2 red, 3 sepia
// Set once both programs are built and linked; until then every frame takes the plain path.
extern int32_t glslProgramsLinked;

// The level start's part: the ripple off, at its start size.
void postEffectsLevelStart();
// The checkpoint ring parked at the marker's position (x, y).
void postEffectsRingRest(float x, float y);

void glslInit();
void glslMakeScreen();
// Advances the effect clocks by one step (frameCount is drawFrameCount).
void glslShaderCalc(int32_t* hurtPulse, int32_t frameCount);
// 1 selects the program of SHADER_FLAG with its textures and uniforms; anything else selects none.
void glslUseProgram(int32_t on);
