// Parallax layers behind the tile map.
#pragma once
#include <cstdint>

void initParallax();
void loadParallax(int level);
