// The squidy enemy; its decision step is called by its own execution step.
#pragma once

#include "world/agent.h"

void squidyDetermine(AiAgent* a);
void squidyExecute(AiAgent* a);
