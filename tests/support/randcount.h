// Counting the draws from the random table, and putting its index where a test wants it.
#pragma once
#include <cstdint>

// Counts the draws made since it was made (or last reset).
struct RandCounter {
    uint32_t start;
    RandCounter();
    void reset();
    uint32_t draws() const;
};

void setRandIndex(uint8_t index);
uint8_t randIndex();
