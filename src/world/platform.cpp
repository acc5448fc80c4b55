// Moving platforms and the agents they carry. Until its issue this entry point does nothing.
#include "world/platform.h"

void platformExecute(AiAgent*) {}
