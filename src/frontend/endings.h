// The replay end, the novice ending and the credits.
#pragma once
#include <cstdint>

extern float extraCrdOffsetY; // how far the credits have rolled
extern int32_t easyCount;     // steps the novice ending waits before it takes input
// The roll ends when the offset passes this and 600 more.
constexpr float extraCrdBottomY = 7826.0f;
// The cut-scenes of the endings.
enum : int32_t { VIDEO_EASY_END = 6, VIDEO_CREDITS = 7, VIDEO_AFTER_CREDITS = 8 };
