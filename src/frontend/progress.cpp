// The progress flags and unlock rules. The rules come with their own issue: until then the markers stay off and
// screenSetFlagsPreSelection, screenSetExtrasNEWFlags and the level end's rules do nothing.
#include "frontend/progress.h"

#include "frontend/frontstate.h"

int32_t NEW_main_play = 0;
int32_t NEW_main_extras = 0;

int screenSetExtrasNEWFlags() { return NEW_main_extras; }
void screenSetFlagsPreSelection() {}
void screenSetFlagsPostLevel() {}
void screenSetFlagsPostEasyLevel() {}
