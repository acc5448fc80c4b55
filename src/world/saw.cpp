// Saws running along their waypoint paths. Until its issue this entry point does nothing.
#include "world/saw.h"

void sawExecute(AiAgent*) {}
