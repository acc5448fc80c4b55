// The stabby enemy. Until its issue these entry points do nothing.
#include "world/stabby.h"

void stabbyDetermine(AiAgent*) {}
void stabbyExecute(AiAgent*) {}
