// The camera: follows the girl, looks around, shakes.
#pragma once
#include <cstdint>

extern float camRstXVal, camRstYVal; // right-stick look ramps
extern int32_t cameraLookHorDistance, cameraLookVertDistance;

void renderCamera();
