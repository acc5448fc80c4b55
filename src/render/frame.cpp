// Frame composition. Until its issue this entry point does nothing.
#include "render/frame.h"

void render() {}
