// The camera. Until its issue renderCamera does nothing.
#include "render/camera.h"

float camRstXVal = 0.0f, camRstYVal = 0.0f;
int32_t cameraLookHorDistance = 0, cameraLookVertDistance = 0;

void renderCamera() {}
