// The level title card: the level's title picture over the level just started, sliding up off the screen
// before play begins.
#pragma once
#include <cstdint>

extern int32_t TITLE_TIMER; // update steps on the card; 0 at the level start
