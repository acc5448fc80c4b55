// Parallax layers behind the tile map.
#pragma once
#include <cstdint>

extern int32_t HorizonPosX, HorizonPosY; // origin of the layers, from the level's horizon object

// The layers' origin, from the level's horizon object.
void parallaxSetHorizon(int32_t x, int32_t y);
void initParallax();
void cleanupParallax();
void loadParallax(int level);
// Draws every layer; camX, camY is the camera's top-left corner in whole world units.
void renderParallax(int camX, int camY);
