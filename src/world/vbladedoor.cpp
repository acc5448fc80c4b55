// Vertical blade doors. Until its issue this entry point does nothing.
#include "world/vbladedoor.h"

void vbladedoorExecute(AiAgent*) {}
