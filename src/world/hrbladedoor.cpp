// Horizontal blade doors opening to the right. Until its issue this entry point does nothing.
#include "world/hrbladedoor.h"

void hrbladedoorExecute(AiAgent*) {}
