// The level title card. They come with their own issue; until then these entry points do nothing.
#include "frontend/screens.h"

void updateSCStartTitle() {}
void renderSCStartTitle() {}
