// The girl. Until her issue these entry points do nothing.
#include "world/girl.h"

float GLOBAL_SPEED = 1.0f;
int32_t GLOBAL_SPEED_TIMER = 0;
float GLOBAL_ACCEL = 0.01f;

int32_t GIRL_INVINSIBLE = 0;
int32_t GIRL_ANIMDONE = 0;
int32_t GIRL_DRAW_DASH = 0;
int32_t GIRL_SHOW_CP_BLOCKED = 0;
int32_t RENDER_CONTINUE_A = 0;
int32_t HurtPulse = 0;
int32_t THERE_IS_A_GUY_IN_THE_AIR = 0;

int32_t old_goX[4] = {0, 0, 0, 0};
int32_t old_goX_index = 0;
int32_t girlOldHealth = 0;

void girlDetermine(AiAgent*) {}
void girlExecute(AiAgent*) {}
