// The start-up's own clock, for the start-up benchmark: with QUORVANE_STARTUP_TIMES set in the environment the
// program prints the monotonic clock at its first buffer swap and at the main menu's first input step, then quits
// there. Unset, it costs one test per swap.
#pragma once
#include <cstdint>

// Reads the environment once; the program's start-up calls it first.
void startupTimesInit();
// Monotonic nanoseconds (CLOCK_MONOTONIC, the clock another process reads too).
uint64_t startupTimesNow();
// The first buffer swap: prints "first-swap <ns>" once.
void startupTimesSwap();
// The main menu's input step: prints "menu-input <ns>" and sets GAME_STATE_QUIT, so the program ends after the
// pass. Returns whether it did.
bool startupTimesMenuReady();
