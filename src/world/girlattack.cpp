// The girl's attacks, hits taken and hazards. Until their issue these entry points do nothing.
#include "world/girlattack.h"

void girlHitReaction(AiAgent*, Vec2f*) {}
void girlSpikeTest(AiAgent*, Vec2f*, Vec2f*) {}
GirlStateEnd girlDropAttack(AiAgent*, Vec2f*, Vec2f*) { return GIRL_FACING_RULE; }
GirlStateEnd girlAttackState(AiAgent*, Vec2f*, Vec2f*) { return GIRL_FACING_RULE; }
void girlCheckForDropHitAILst(AiAgent*, AiAgent*) {}
