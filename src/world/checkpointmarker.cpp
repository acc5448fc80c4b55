// The checkpoint marker (checkpointAI). Until its issue this entry point does nothing.
#include "world/checkpointmarker.h"

void checkpointExecute(AiAgent*) {}
