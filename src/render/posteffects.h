// Post-effect shaders and the screen-effect clocks (the EF_ globals).
#pragma once
#include <cstdint>

extern float EF_ripple_size;
extern float EF_ripple_timer;
extern float EF_ripple_actual_pos[2];

void glslInit();
void glslMakeScreen();
