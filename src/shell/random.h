// The deterministic random table every simulation consumer draws from, rewound at every level start.
#pragma once
#include <array>
#include <cstdint>

// The random table: the first 256 outputs of x' = x * 214013 + 2531011 (mod 2^32) from x = 1, bits 16..30.
constexpr int RAND_TABLE_SIZE = 256;
constexpr std::array<uint32_t, RAND_TABLE_SIZE> makeRandTable()
{
    std::array<uint32_t, RAND_TABLE_SIZE> t{};
    uint32_t x = 1;
    for (int i = 0; i < RAND_TABLE_SIZE; i++) {
        x = x * 214013u + 2531011u; // unsigned, so the wrap is modulo 2^32
        t[i] = (x >> 16) & 0x7FFF;
    }
    return t;
}
inline constexpr std::array<uint32_t, RAND_TABLE_SIZE> rList = makeRandTable();
extern uint8_t Rindex; // next entry; wraps from 255 to 0
// Draws made since the program started. Only tests and diagnostics read it; the simulation never does.
extern uint32_t INTERNAL_randDraws;

void INTERNAL_srand(int s);
// Inline: the particles draw a hundred thousand numbers in a busy step.
inline int INTERNAL_rand()
{
    INTERNAL_randDraws++;
    return static_cast<int>(rList[Rindex++]);
}
