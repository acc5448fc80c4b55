// The bomber enemy.
#pragma once

#include "world/agent.h"

void bomberDetermine(AiAgent* a);
void bomberExecute(AiAgent* a);
