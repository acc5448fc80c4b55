// The camera: follows the girl, looks around, shakes.
#pragma once

void renderCamera();
