// The random table's index and its two calls.
#include "shell/random.h"

uint8_t Rindex = 0;
uint32_t INTERNAL_randDraws = 0;

void INTERNAL_srand(int s) { Rindex = static_cast<uint8_t>(s & 0xFF); }

int INTERNAL_rand()
{
    INTERNAL_randDraws++;
    return static_cast<int>(rList[Rindex++]);
}
