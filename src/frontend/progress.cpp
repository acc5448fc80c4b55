// The progress flags and unlock rules. The rules come with their own issue: until then the markers stay off and
// screenSetFlagsPreSelection does nothing.
#include "frontend/progress.h"

#include "shell/scores.h"

int32_t NEW_main_play = 0;
int32_t NEW_main_extras = 0;

void screenSetFlagsPreSelection() {}

int32_t ResetFlags()
{
    for (int i = 0; i < BB_COUNT; i++)
        BB_flag[i] = PROGRESS_LOCKED;
    for (int i = 0; i <= 10; i++)
        LEVEL_EASY_FLAG[i] = i == 1 ? PROGRESS_NEW : PROGRESS_LOCKED;
    for (int i = 0; i <= 13; i++)
        LEVEL_FLAG[i] = i == 1 ? PROGRESS_NEW : PROGRESS_LOCKED;
    for (int i = 14; i <= 16; i++)
        LEVEL_FLAG[i] = PROGRESS_SEEN; // the bonus levels 14 to 16 are open from the start
    for (int i = 0; i < ART_FLAGS; i++)
        ART_FLAG[i] = PROGRESS_LOCKED;
    for (int i = 0; i <= 10; i++)
        TUT_FLAG[i] = i <= 6 ? PROGRESS_NEW : PROGRESS_LOCKED;
    return screenSetExtrasNEWFlags();
}

// Comes with the progress rules' issue; until then no extras marker is worked out.
int32_t screenSetExtrasNEWFlags() { return 0; }
