// The random table's index and its rewinding.
#include "shell/random.h"

uint8_t Rindex = 0;
uint32_t INTERNAL_randDraws = 0;

void INTERNAL_srand(int s) { Rindex = static_cast<uint8_t>(s & 0xFF); }
