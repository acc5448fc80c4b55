// The level title card. Its steps and drawing come with their own issue; until then these entry points do nothing.
#include "frontend/titlecard.h"

#include "frontend/screens.h"

int32_t TITLE_TIMER = 0;

void updateSCStartTitle() {}
void renderSCStartTitle() {}
