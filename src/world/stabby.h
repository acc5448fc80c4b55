// The stabby enemy.
#pragma once

#include "world/agent.h"

void stabbyDetermine(AiAgent* a);
void stabbyExecute(AiAgent* a);
