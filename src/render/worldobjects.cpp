// World-object drawing. Until its issue these entry points do nothing.
#include "render/worldobjects.h"

AiAgent* renderList[AI_TYPE_COUNT];
int32_t RED_WHITE = 0;
DeadGirlEntry deadGirlB[DEAD_GIRL_RING];
DeadGirlEntry deadGirlF[DEAD_GIRL_RING];
int32_t deadGirlIndex = 0;
DeadGirlEntry dashImage[DASH_IMAGE_RING];

void renderMakeList(int, int) {}
void renderObjectsPre(float, float) {}
void renderObjectsMid(float, float) {}
void HitTinting(const AiAgent*) {}
void addDeadGirl() {}
void clearImagesObject() {}
