// The tile map. Until its issue these entry points do nothing.
#include "render/tilemap.h"

int32_t TILEMAP_X = 0, TILEMAP_Y = 0;
int32_t* mapLogical = nullptr;
int32_t* mapGraphical = nullptr;

void initMap() {}
void loadMap(int) {}
void cleanupMap() {}
