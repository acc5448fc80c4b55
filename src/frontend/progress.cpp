// The progress flags and unlock rules. The rules come with their own issue: until then the markers stay off and
// screenSetFlagsPreSelection does nothing.
#include "frontend/progress.h"

int32_t NEW_main_play = 0;
int32_t NEW_main_extras = 0;

void screenSetFlagsPreSelection() {}
