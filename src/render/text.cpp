// Text drawing. Until its issue this entry point does nothing.
#include "render/text.h"

void initText() {}
