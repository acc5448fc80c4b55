// Post effects and screen-effect clocks. Until their issue only the ripple and ring state exist and
// glslInit and glslMakeScreen do nothing.
#include "render/posteffects.h"

float EF_ripple_size = 0.36666667f;
float EF_ripple_timer = 1.0f;
float EF_ripple_actual_pos[2] = {0.0f, 0.0f};
float EF_ring_timer = 0.9f;
float EF_ring_actual_pos[2] = {0.0f, 0.0f};

void glslInit() {}
void glslMakeScreen() {}
