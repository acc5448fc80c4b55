// The camera. Until its issue this entry point does nothing.
#include "render/camera.h"

void renderCamera() {}
