// Saws running along their waypoint paths.
#pragma once

#include "world/agent.h"

void sawExecute(AiAgent* a);
