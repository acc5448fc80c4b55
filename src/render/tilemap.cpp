// The tile map. Until its issue these entry points do nothing.
#include "render/tilemap.h"

void initMap() {}
void loadMap(int) {}
void cleanupMap() {}
