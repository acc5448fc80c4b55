// The girl's fighting: her attack states, the drop attack and its hit test, the hit reaction, the hurt and
// impaled states, and the spike test.
#pragma once
#include <cstdint>

#include "world/agent.h"
#include "world/girl.h"
#include "world/tilecollide.h"

// The reaction to a hit marked on her last step (hitFrom set), on her working velocity.
void girlHitReaction(AiAgent* a, Vec2f* vel);
// Spike contact while she is alive and not invincible; a side push moves her working position.
void girlSpikeTest(AiAgent* a, Vec2f* pos, Vec2f* vel);
// The drop attack, run before the other states.
GirlStateEnd girlDropAttack(AiAgent* a, Vec2f* pos, Vec2f* vel);
// One step of an attack, hurt or impaled state.
GirlStateEnd girlAttackState(AiAgent* a, Vec2f* pos, Vec2f* vel);
// The drop attack's hit test against her target list, in every movement sub-step.
void girlCheckForDropHitAILst(AiAgent* a, AiAgent* list);
