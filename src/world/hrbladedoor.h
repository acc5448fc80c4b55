// Horizontal blade doors opening to the right.
#pragma once

#include "world/agent.h"

void hrbladedoorExecute(AiAgent* a);
