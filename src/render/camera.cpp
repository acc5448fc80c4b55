// The camera. Until its issue renderCamera does nothing.
#include "render/camera.h"

float camRstXVal = 0.0f, camRstYVal = 0.0f;
int32_t cameraLookHorDistance = 0, cameraLookVertDistance = 0;
float cameraPrePosition[2] = {0.0f, 0.0f};
float cameraPosition[2] = {0.0f, 0.0f};

void renderCamera() {}
