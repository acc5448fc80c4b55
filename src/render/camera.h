// The camera: follows the girl, looks around, shakes.
#pragma once
#include <cstdint>

extern float camRstXVal, camRstYVal; // right-stick look ramps
extern int32_t cameraLookHorDistance, cameraLookVertDistance;
extern float cameraPrePosition[2]; // the follow point, before look-around and shake
extern float cameraPosition[2];

void renderCamera();
