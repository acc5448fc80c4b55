// The level end, and the heart of level 11. Until its issue this entry point does nothing.
#include "world/levelend.h"

void levelendExecute(AiAgent*) {}
