// The options pages: the general page (volumes, restart warning, name, language, data reset) with its language
// reload, and what the general, video and control pages draw and animate alike.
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

extern int32_t opMainIndex;               // the general page's item, kept between visits
extern float VOL_ACCEL;                   // the signed volume step of the current hold, 0 when none
extern float opLeftOffset, opRightOffset; // the arrows' nudge, 0..9, shared by the three pages
extern int32_t OPTION_DELETE_CONFIRM_FLAG;
extern int32_t LANG_STEP;    // -1, or the next step 0..15 of the language reload
extern int32_t LANGUAGE_OLD; // the language to go back to when the page is left from the language item
constexpr int LANG_STEPS = 16;

// One step of the reload of the language's pictures into their textures, LANG_STEP; then the next.
void reloadTextImagesForLangChange();

// What the three pages share.
void optionsSetFiltering(); // linear filtering on the texture bound as a page's drawing starts
void optionsNudgeLeft();
void optionsNudgeRight();
void optionsTickNudge(); // once at the end of each update that turned no page and was not spent elsewhere
// The row cursor of the general and video pages at (35, y).
void optionsRowCursor(float y);
// At the cursor's place (x, y): the confirm button's small glyph at (4, 4), the value arrows at left x and right x.
void optionsAcceptGlyph(float x, float y);
void optionsValueArrows(float x, float y, float leftX, float rightX);
// Value word k (0..9) of the language in force at (x, y).
void optionsValueWord(int k, float x, float y);
// The confirm and cancel glyphs of a two-button dialog.
void optionsDialogGlyphs();
void optionsValueText(const char* text, float x, float y);
