// Off-screen render targets. Until their issue these entry points do nothing.
#include "render/rendertarget.h"

void fboInit() {}
void fboBindTMP1() {}
void fboUnbind() {}
