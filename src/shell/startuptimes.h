// The start-up's own clock, for the start-up benchmark: with QUORVANE_STARTUP_TIMES set in the environment the
// program prints the monotonic clock when the first loading picture is first swapped onto the screen and at the
// main menu's first input step, then quits there. Unset, it costs one test per frame of the loading waits.
#pragma once
#include <cstdint>

// Reads the environment once; the program's start-up calls it first.
void startupTimesInit();
// Monotonic nanoseconds (CLOCK_MONOTONIC, the clock another process reads too).
uint64_t startupTimesNow();
// A frame of a loading picture is on the screen: the first prints "first-picture <ns>".
void startupTimesPicture();
// The main menu's input step: prints "menu-input <ns>" and sets GAME_STATE_QUIT, so the program ends after the
// pass. Returns whether it did.
bool startupTimesMenuReady();
