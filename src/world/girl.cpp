// The girl. Until her issue these entry points do nothing.
#include "world/girl.h"

float GLOBAL_SPEED = 1.0f;
int32_t GLOBAL_SPEED_TIMER = 0;
int32_t GIRL_DRAW_DASH = 0;

void girlDetermine(AiAgent*) {}
void girlExecute(AiAgent*) {}
