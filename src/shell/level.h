// Level start and the deterministic random table.
#pragma once

void startLevel(int level, int reload);
void INTERNAL_srand(int s);
int INTERNAL_rand();
