// Text drawing. Until its issue these entry points do nothing.
#include "render/text.h"

void initText() {}
void cleanupText() {}
