// Attack resolution and hits. Until their issue these entry points do nothing.
#include "world/attack.h"

void aiSimpleAttackCheckGirl(AiAgent*) {}
int aiCheckForHitOrObjectCollision(AiAgent*, AiAgent*, AiAgent*) { return 0; }
void aiSlideKick(AiAgent*) {}
void aiKickUpBlood(AiAgent*, float, float) {}
void aiKickUpMoreBlood(AiAgent*, float, float) {}
