// Attack resolution and hits: attack starts from commands, the slide trip, collisions of a moving agent with
// its neighbours, and the blood kicked up from stained floors.
#pragma once
#include <cstdint>

#include "world/agent.h"

// Starts the girl's attack from her commands.
void aiSimpleAttackCheckGirl(AiAgent* a);
// The moving agent against the attack boxes and bodies of two neighbour lists (through scratchNext); 1 when it
// ran into one and must not go on sideways.
int aiCheckForHitOrObjectCollision(AiAgent* a, AiAgent* list, AiAgent* list2);
// The sliding girl trips enemies.
void aiSlideKick(AiAgent* a);
// Blood sprayed from a stained floor under a walking agent, and the heavier spray of a landing or slide.
void aiKickUpBlood(AiAgent* a, float vx, float vy);
void aiKickUpMoreBlood(AiAgent* a, float vx, float vy);
