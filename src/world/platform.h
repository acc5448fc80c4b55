// Moving platforms and the agents they carry.
#pragma once

#include "world/agent.h"

void platformExecute(AiAgent* a);
