// The stretch enemy.
#pragma once

#include "world/agent.h"

void stretchDetermine(AiAgent* a);
void stretchExecute(AiAgent* a);
