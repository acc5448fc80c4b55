// The progress flags and unlock rules: what the menus mark as new and what a level end opens.
#pragma once
#include <cstdint>

extern int32_t NEW_main_play;   // the main menu's Play shows its NEW marker
extern int32_t NEW_main_extras; // the main menu's Extras shows its NEW marker

// Works out the NEW markers and the unlocks the menus show before the level selection or the extras open.
void screenSetFlagsPreSelection();
// The progress arrays back at their initial values (the options' data reset), then the extras' NEW markers
// worked out again; the result is that of screenSetExtrasNEWFlags.
int32_t ResetFlags();
int32_t screenSetExtrasNEWFlags();
