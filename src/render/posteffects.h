// Post-effect shaders and the screen-effect clocks (the EF_ globals).
#pragma once
#include <cstdint>

extern float EF_ripple_size;
extern float EF_ripple_timer;
extern float EF_ripple_actual_pos[2];
extern float EF_ring_timer;          // checkpoint-ring clock; 0.9 parked
extern float EF_ring_actual_pos[2];  // the ring's world centre

void glslInit();
void glslMakeScreen();
