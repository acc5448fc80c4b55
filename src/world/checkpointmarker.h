// The checkpoint marker (checkpointAI).
#pragma once

#include "world/agent.h"

void checkpointExecute(AiAgent* a);
