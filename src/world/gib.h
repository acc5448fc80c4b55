// Gibs: the pieces a burst agent leaves.
#pragma once
#include <cstdint>

void gibClear();
