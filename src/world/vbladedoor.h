// Vertical blade doors.
#pragma once

#include "world/agent.h"

void vbladedoorExecute(AiAgent* a);
