// Text drawing in the bitmap and TrueType fonts.
#pragma once
#include <cstdint>

void initText();
void cleanupText();
