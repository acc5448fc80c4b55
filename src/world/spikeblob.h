// The spikeblob enemy.
#pragma once

#include "world/agent.h"

void spikeblobDetermine(AiAgent* a);
void spikeblobExecute(AiAgent* a);
