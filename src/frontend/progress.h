// The progress flags and unlock rules: what the menus mark as new and what a level end opens.
#pragma once
#include <cstdint>

extern int32_t NEW_main_play;      // the main menu's Play shows its NEW marker
extern int32_t NEW_main_extras;    // the main menu's Extras shows its NEW marker
extern int32_t extraLVL_NUM;       // bonus-level tokens in hand
extern int32_t extraLVL_NEEDED;    // tokens earned so far (0..2), before any is spent
extern int32_t extraBB_NUM;        // badges earned
extern int32_t extraGAL_KEYS;      // gallery keys in hand (0..19)
extern int32_t extraGAL_BB_NEEDED; // badges still needed for the next key (1..3)
extern int32_t NEW_extras_levels, NEW_extras_badges, NEW_extras_art;
extern int32_t extraVID_MAX; // cut-scenes playable in the extras, 1..8

// Works out the NEW markers and the unlocks the menus show before the level selection or the extras open.
void screenSetFlagsPreSelection();
// Recomputes the tokens, keys and NEW markers; returns NEW_main_extras.
int screenSetExtrasNEWFlags();
