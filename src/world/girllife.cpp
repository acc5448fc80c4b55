// The girl's death and continue, checkpoint ritual, bullet time, pickups and level end. Until their issue these
// entry points do nothing, except the opening of the death gate.
#include "world/girllife.h"

bool girlContinueRequests(AiAgent*) { return false; }
void girlDeathRumbleAndSlowMotion(AiAgent*) {}
void girlDeathBookkeeping(AiAgent*) {}
GirlStateEnd girlLifeState(AiAgent*, Vec2f*, Vec2f*) { return GIRL_FACING_RULE; }
void girlCheckpointStart(AiAgent*) {}
void girlPickups(AiAgent*, Vec2f, Vec2f) {}
void girlBulletTime(AiAgent*, Vec2f) {}
void girlRestCheck(AiAgent*) {}

void girlDeathGateOpens(AiAgent* a)
{
    if (GIRL_ANIMDONE == 0)
        a->continueRequest = 0;
    GIRL_ANIMDONE = 1;
}
