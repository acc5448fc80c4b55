// Drawing of the world objects: the visible list, the dash trail and corpses.
#pragma once
#include <cstdint>

void clearImagesObject();
