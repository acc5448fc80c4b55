// Level start, the level statistics it resets, and the deterministic random table.
#pragma once
#include <array>
#include <cstdint>

// Level statistics, compared against by the results pages. In a replay the level start counts into rp*.
extern int32_t CURRENT_FRAME_paused;
extern int32_t ST_TOTAL_TIME;
extern int32_t ST_NUM_DEATHS;
extern int32_t ST_NUM_KILLS;
extern int32_t ST_MAX_KILLS;
extern int32_t ST_NUM_SAVES;
extern int32_t ST_NUM_PAGES;
extern int32_t ST_MAX_PAGES;
extern int32_t ST_MAX_COMBO;
extern int32_t ST_UNTOUCHED; // 1 while the girl has not been hurt in the level
extern int32_t rpST_MAX_KILLS;
extern int32_t rpST_MAX_PAGES;

// Starts `level` (1..16, or a lesson 0..10 while TUTORIAL_FLAG is set). reload non-zero rebuilds the agents
// from the object set only; zero also lets a story level resume from its checkpoint file.
void startLevel(int level, int reload);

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
int INTERNAL_rand();
