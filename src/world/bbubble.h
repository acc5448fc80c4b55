// Blood bubbles, the power pickups.
#pragma once

#include "world/agent.h"

void bbubbleExecute(AiAgent* a);
