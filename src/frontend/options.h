// The general options page (volumes, restart warning, name, language, data reset) with its language reload.
#pragma once
#include <cstdint>

enum OptionsItem : int32_t {
    OPT_VIDEO = 0,
    OPT_CONTROLS = 1,
    OPT_MUSIC_VOLUME = 2,
    OPT_SFX_VOLUME = 3,
    OPT_RESTART_WARNING = 4,
    OPT_PLAYER_NAME = 5,
    OPT_LANGUAGE = 6,
    OPT_DELETE_DATA = 7,
};
constexpr int OPTIONS_ITEMS = 8;

extern int32_t opMainIndex; // the general page's item, kept between visits
extern float VOL_ACCEL;     // the signed volume step of the current hold, 0 when none
extern int32_t OPTION_DELETE_CONFIRM_FLAG;
extern int32_t LANG_STEP;    // -1, or the next step 0..15 of the language reload
extern int32_t LANGUAGE_OLD; // the language to go back to when the page is left from the language item
constexpr int LANG_STEPS = 16;

// One step of the reload of the language's pictures into their textures, LANG_STEP; then the next.
void reloadTextImagesForLangChange();
