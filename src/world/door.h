// Breakable doors.
#pragma once

#include "world/agent.h"

void doorExecute(AiAgent* a);
