// Floor levers.
#pragma once

#include "world/agent.h"

void fswitchExecute(AiAgent* a);
