// Replay recording and playback, and the step clocks the input step advances.
#pragma once
#include <cstdint>

extern int32_t CURRENT_FRAME; // steps played in the level
extern int32_t TOTAL_FRAME;   // run clock over the story levels
