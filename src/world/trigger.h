// Area triggers that signal their targets when a chosen kind comes near.
#pragma once

#include "world/agent.h"

void triggerExecute(AiAgent* a);
