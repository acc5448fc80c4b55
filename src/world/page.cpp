// Collectible pages. Until its issue this entry point does nothing.
#include "world/page.h"

void pageExecute(AiAgent*) {}
