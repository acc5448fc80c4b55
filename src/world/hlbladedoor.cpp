// Horizontal blade doors opening to the left. Until its issue this entry point does nothing.
#include "world/hlbladedoor.h"

void hlbladedoorExecute(AiAgent*) {}
