// The sprite frame table and its atlas.
#pragma once
#include <cstdint>

void initObjects();
