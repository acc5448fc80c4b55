// Horizontal blade doors opening to the left.
#pragma once

#include "world/agent.h"

void hlbladedoorExecute(AiAgent* a);
