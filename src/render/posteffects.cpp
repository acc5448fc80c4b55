// Post effects and screen-effect clocks. Until its issue only the ripple state exists and these entry
// points do nothing.
#include "render/posteffects.h"

float EF_ripple_size = 0.36666667f;
float EF_ripple_timer = 1.0f;
float EF_ripple_actual_pos[2] = {0.0f, 0.0f};

void glslInit() {}
void glslMakeScreen() {}
