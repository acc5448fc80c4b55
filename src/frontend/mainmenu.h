// The main menu: Play, Extras, Options and Quit in a row, the mode choice that opens on Play, the quit box, the
// NEW markers and the version text.
#pragma once
#include <cstdint>

enum MainMenuItem : int32_t {
    MAIN_PLAY = 0,
    MAIN_EXTRAS = 1,
    MAIN_OPTIONS = 2,
    MAIN_QUIT = 3,
    MAIN_PLAY_CONFIRM = 4, // the mode choice is open
    MAIN_QUIT_CONFIRM = 5, // the quit box is open
};
extern int32_t MAIN_INDEX; // kept while other screens are shown
extern int32_t PLAY_INDEX; // the mode last chosen: 0 standard, 1 novice
// 1 draws an opaque page blended, like the rest (the reference for drawing it without the blend); 0 by default.
extern int32_t MENU_PAGE_BLENDED;
extern const char QRV_VERSION[];
