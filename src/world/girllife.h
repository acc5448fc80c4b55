// The girl's death and continue, the checkpoint ritual, bullet time, pickups and the level end.
#pragma once
#include <cstdint>

#include "world/agent.h"
#include "world/girl.h"
#include "world/tilecollide.h"

extern float EF_ring_block_pos[2]; // where the checkpoint ring was blocked: the blink's flash

// The continue requests of a dead girl; true when the step ends here.
bool girlContinueRequests(AiAgent* a);
// Rumble on a change of health, and the slow motion of a death.
void girlDeathRumbleAndSlowMotion(AiAgent* a);
// While she is dead: a death action is forced and the power is lost.
void girlDeathBookkeeping(AiAgent* a);
// One step of a death state or of the checkpoint ritual.
GirlStateEnd girlLifeState(AiAgent* a, Vec2f* pos, Vec2f* vel);
// The start of the checkpoint ritual, tested while she stands idle on a dry floor.
void girlCheckpointStart(AiAgent* a);
// Pages, blood bubbles and the level end touched at her position.
void girlPickups(AiAgent* a, Vec2f pos, Vec2f vel);
// Slow motion while an enemy she launched flies in front of her.
void girlBulletTime(AiAgent* a, Vec2f pos);
// A dying girl whose animation stood still this step comes to rest.
void girlRestCheck(AiAgent* a);
// The death gate opens: the continue presses count from now on.
void girlDeathGateOpens(AiAgent* a);
// The checkpoint ring parked on the marker.
void girlRingPark();
