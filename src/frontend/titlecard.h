// The level title card: the level's title picture over the level just started, sliding up off the screen
// before play begins.
#pragma once
#include <cstdint>

extern int32_t TITLE_TIMER; // update steps on the card; 0 at the level start

// The step counts of the card: accept is taken from step 60, the card slides from 599 (or 600 after accept)
// over 90 steps, and play begins on the step that starts at 690.
constexpr int32_t TITLE_ACCEPT_FROM = 60;
constexpr int32_t TITLE_SLIDE_FROM = 599;
constexpr int32_t TITLE_PLAY_FROM = 690;

// The card's offset after the step that started at t: 0 until the slide, half a cosine wave up to exactly 720.
float titleCardSlidePos(int32_t t);
