// The ghost enemy.
#pragma once

#include "world/agent.h"

void ghostDetermine(AiAgent* a);
void ghostExecute(AiAgent* a);
