// Post effects and screen-effect clocks. Until their issue only the effect state other modules read exists and
// these entry points do nothing.
#include "render/posteffects.h"

float EF_ripple_size = 0.36666667f;
float EF_ripple_timer = 1.0f;
float EF_ripple_actual_pos[2] = {0.0f, 0.0f};
float EF_ring_timer = 0.9f;
float EF_ring_actual_pos[2] = {0.0f, 0.0f};
float EF_flame_timer = 0.0f;
float EF_overlay_index = 0.0f;
int32_t glslProgramsLinked = 0;

void postEffectsLevelStart()
{
    EF_ripple_size = 0.36666667f; // the single-precision value nearest 11/30
    EF_ripple_timer = 1.0f;
    EF_ripple_actual_pos[0] = EF_ripple_actual_pos[1] = 0.0f;
}

void postEffectsRingRest(float x, float y)
{
    EF_ring_timer = 0.9f;
    EF_ring_actual_pos[0] = x;
    EF_ring_actual_pos[1] = y;
}

void glslInit() {}
void glslMakeScreen() {}
void glslShaderCalc(int32_t*, int32_t) {}
void glslUseProgram(int32_t) {}
