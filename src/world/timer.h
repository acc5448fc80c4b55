// Timers that signal their targets periodically.
#pragma once

#include "world/agent.h"

void timerExecute(AiAgent* a);
