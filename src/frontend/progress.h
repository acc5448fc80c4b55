// The progress flags and unlock rules: what the menus mark as new and what a level end opens.
#pragma once
#include <cstdint>

extern int32_t NEW_main_play;   // the main menu's Play shows its NEW marker
extern int32_t NEW_main_extras; // the main menu's Extras shows its NEW marker

// Recomputes the tokens, keys and NEW markers; returns NEW_main_extras.
int screenSetExtrasNEWFlags();
// Works out the NEW markers and the unlocks the menus show before the level selection or the extras open.
void screenSetFlagsPreSelection();
