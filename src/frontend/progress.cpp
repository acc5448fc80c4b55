// The progress flags and unlock rules. The rules come with their own issue: until then the markers stay off and
// screenSetFlagsPreSelection and the level end's rules do nothing.
#include "frontend/progress.h"

#include "frontend/frontstate.h"

int32_t NEW_main_play = 0;
int32_t NEW_main_extras = 0;
int32_t extraLVL_NUM = 0, extraLVL_NEEDED = 0, extraBB_NUM = 0, extraGAL_KEYS = 0, extraGAL_BB_NEEDED = 3;
int32_t NEW_extras_levels = 0, NEW_extras_badges = 0, NEW_extras_art = 0;
int32_t extraVID_MAX = 1;

void screenSetFlagsPreSelection() {}
// Comes with the progress rules' issue; until then the counters stay as they are.
int screenSetExtrasNEWFlags() { return NEW_main_extras; }
void screenSetFlagsPostLevel() {}
void screenSetFlagsPostEasyLevel() {}
