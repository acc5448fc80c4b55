// Replay recording and playback. The recording itself comes with the input issue.
#include "shell/replay.h"

int32_t CURRENT_FRAME = 0;
int32_t TOTAL_FRAME = 0;
int32_t RawInputLevel = 0;
int32_t RawInputIndex = 0;
int32_t RawInputStep = 0;
