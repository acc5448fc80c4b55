// Replay recording and playback, and the step clocks the input step advances.
#pragma once
#include <cstdint>

extern int32_t CURRENT_FRAME; // steps played in the level
extern int32_t TOTAL_FRAME;   // run clock over the story levels
extern int32_t RawInputLevel; // the level the recording belongs to
extern int32_t RawInputIndex; // the next byte to record
extern int32_t RawInputStep;  // the next byte to play
