// Counting the draws from the random table.
#include "support/randcount.h"
#include "shell/random.h"

RandCounter::RandCounter() : start(INTERNAL_randDraws) {}
void RandCounter::reset() { start = INTERNAL_randDraws; }
uint32_t RandCounter::draws() const { return INTERNAL_randDraws - start; }

void setRandIndex(uint8_t index) { Rindex = index; }
uint8_t randIndex() { return Rindex; }
