// Wall buttons.
#pragma once

#include "world/agent.h"

void wswitchExecute(AiAgent* a);
