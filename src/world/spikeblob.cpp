// The spikeblob enemy. Until its issue these entry points do nothing.
#include "world/spikeblob.h"

void spikeblobDetermine(AiAgent*) {}
void spikeblobExecute(AiAgent*) {}
