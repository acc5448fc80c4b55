// In-level labels.
#pragma once
#include <cstdint>

void initLabels();
void cleanupLabels();
void loadLabels(int level);
// Draws the labels near the camera; camX, camY in whole screen units.
void renderLabels(int camX, int camY);
