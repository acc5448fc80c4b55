// The level end, and the heart of level 11.
#pragma once

#include "world/agent.h"

void levelendExecute(AiAgent* a);
