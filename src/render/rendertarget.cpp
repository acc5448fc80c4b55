// Off-screen render targets. Until its issue this entry point does nothing.
#include "render/rendertarget.h"

void fboInit() {}
