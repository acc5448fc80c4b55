// The ghost: it floats through walls to a spot beside the girl and swipes at her from there, holds still while
// the two face each other unless enraged, and teleports behind her after two blows. 66 health, 10 a blow.
#pragma once

#include "world/agent.h"

void ghostDetermine(AiAgent* a);
void ghostExecute(AiAgent* a);
// The swipe start from its command: a new swing, the swipe and its cool-down.
void ghostAttackCheck(AiAgent* a);
