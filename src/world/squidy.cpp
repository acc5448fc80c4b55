// The squidy enemy; its decision step is called by its own execution step. Until its issue these entry points do nothing.
#include "world/squidy.h"

void squidyDetermine(AiAgent*) {}
void squidyExecute(AiAgent*) {}
