// Blood bubbles, the power pickups. Until its issue this entry point does nothing.
#include "world/bbubble.h"

void bbubbleExecute(AiAgent*) {}
