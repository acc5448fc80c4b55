// The sprite frame table. Until its issue this entry point does nothing.
#include "render/frames.h"

void initObjects() {}
