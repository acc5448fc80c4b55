// The tile map: its two layers, loading and drawing.
#pragma once
#include <cstdint>

// The level's tiles, row-major, TILEMAP_X by TILEMAP_Y; null before the first map.
extern int32_t TILEMAP_X, TILEMAP_Y;
extern int32_t* mapLogical;    // collision kind of each tile
extern int32_t* mapGraphical;  // picture number of each tile, raised by blood stains

void initMap();
void loadMap(int level);
void cleanupMap();
