// The bomber enemy. Until its issue these entry points do nothing.
#include "world/bomber.h"

void bomberDetermine(AiAgent*) {}
void bomberExecute(AiAgent*) {}
