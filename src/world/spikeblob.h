// The spikeblob: a slow crawler that raises its spikes while the girl is above it in its column. Every blow
// takes 55 of its 100 health.
#pragma once

#include "world/agent.h"

void spikeblobDetermine(AiAgent* a);
void spikeblobExecute(AiAgent* a);
