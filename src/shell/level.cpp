// Level start and random numbers. Both are built with the world core; until then startLevel does nothing.
#include "shell/level.h"

void startLevel(int, int) {}
void INTERNAL_srand(int) {}
int INTERNAL_rand() { return 0; }
