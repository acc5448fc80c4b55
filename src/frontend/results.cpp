// The results page after a level. They come with their own issue; until then these entry points do nothing.
#include "frontend/results.h"
#include "frontend/screens.h"

void updateSCEndTitle() {}
void renderSCEndTitle() {}
void loadEndTitleImages() {}
