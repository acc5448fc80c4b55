// The tile map: its two layers, loading and drawing.
#pragma once
#include <cstdint>

void initMap();
void loadMap(int level);
void cleanupMap();
