// Parallax layers. Until their issue these entry points do nothing.
#include "render/parallax.h"

int32_t HorizonPosX = 0, HorizonPosY = 0;

void parallaxSetHorizon(int32_t x, int32_t y)
{
    HorizonPosX = x;
    HorizonPosY = y;
}

void initParallax() {}
void cleanupParallax() {}
void loadParallax(int) {}
void renderParallax(int, int) {}
