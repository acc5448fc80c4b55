// The replay end, the novice ending and the credits.
#pragma once
#include <cstdint>

extern float extraCrdOffsetY; // how far the credits have rolled
extern int32_t easyCount;     // steps the novice ending waits before it takes input
