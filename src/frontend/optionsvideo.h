// The video options page: window size, fitting, full screen, post effects, parallax, paper, vertical sync and
// their defaults; a change of size, fitting or full screen is undone unless confirmed in time.
#pragma once
#include <cstdint>

enum VideoOptionsItem : int32_t {
    VOPT_RESOLUTION = 0,
    VOPT_FIT = 1,
    VOPT_FULLSCREEN = 2,
    VOPT_SHADER = 3,
    VOPT_PARALLAX = 4,
    VOPT_PAPER = 5,
    VOPT_VSYNC = 6,
    VOPT_DEFAULTS = 7,
};
constexpr int VIDEO_OPTIONS_ITEMS = 8;
constexpr int32_t RES_CONFIRM_UPDATES = 600; // ten seconds to confirm a display change

extern int32_t opVideoIndex;      // kept between visits
extern int32_t OLD_FIT_TO_SCREEN; // the fitting before the pending change
// opResIndex, opOldResIndex, RES_TIMER, RES_OLD_X and RES_OLD_Y are the display's (render/display.h).

// Before the page is turned to: the list cursor on the size in force, or on the slot after the list's last entry,
// which then holds that size.
void optionsVideoEnter();
