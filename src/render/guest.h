// The bonus levels' sprite sets, swapped in place over the normal ones.
#pragma once
#include <cstdint>

void guestSetFrames(int level);
