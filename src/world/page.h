// Collectible pages.
#pragma once

#include "world/agent.h"

void pageExecute(AiAgent* a);
