// The general options page: the ways to the video and control pages, the two volumes, the restart warning, the
// player's name, the language with the reload of its pictures, and the deletion of all progress; and what the
// three option pages draw alike. Leaving the page writes config.txt.
#include "frontend/options.h"

#include "audio/sound.h"
#include "effects/hudlists.h"
#include "frontend/buttons.h"
#include "frontend/drawing.h"
#include "frontend/menuatlas.h"
#include "frontend/menulists.h"
#include "frontend/nameentry.h"
#include "frontend/optionsatlas.h"
#include "frontend/optionslists.h"
#include "frontend/optionsshared.h"
#include "frontend/optionsvideo.h"
#include "frontend/pagecache.h"
#include "frontend/progress.h"
#include "frontend/results.h"
#include "frontend/screens.h"
#include "frontend/selectionatlas.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "render/image.h"
#include "render/text.h"
#include "shell/config.h"
#include "shell/input.h"
#include "shell/inputstate.h"
#include "shell/scores.h"
#include "tutorial/overlay.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Runs one settings page from a few shared globals that the update function changes and the render
// function reads. Each update serves one thing: a running language reload first, then an open name
// entry, then the delete dialog, and otherwise the selected row. Accept, a row change, a held
// direction and cancel each go to their own helper. A toggled language is only a proposal until it
// is accepted or its row is left by moving; the pictures are then replaced one step per update,
// with frames drawn in between.
int32_t opMainIndex = OPT_VIDEO;
float VOL_ACCEL = 0.0f;
// While this is set, updateSCOptions sends input to the dialog alone, so the rows beneath cannot
// move.
int32_t OPTION_DELETE_CONFIRM_FLAG = 0;
int32_t LANG_STEP = -1;
int32_t LANGUAGE_OLD = 0;

namespace {

// The step grows by this much on each update of a hold, so the volume speeds up: after n updates
// from rest it has moved 0.0001 * n(n+1)/2. Going from 0 to 1 takes about 141 updates, while the
// cap below is reached after 500.
constexpr float VOL_STEP = 0.0001f;
constexpr float VOL_STEP_MAX = 0.05f;

// Raises a request flag instead of playing anything here; asking again before the flag is consumed
// changes nothing.
void sound(int id) { playSound[id] = 1; }

// The last three rows stand 28 lower than an even spacing would put them: item 4 is at 358, item 5
// at 447 instead of 419.
float rowY(int32_t item) { return 114.0f + 61.0f * (float)item + (item >= OPT_PLAYER_NAME ? 28.0f : 0.0f); }

// When the pause screen is the one to go back to, the calls that switch the volume row's music on
// and off are skipped.
bool fromPause() { return PREPAUSE_SCREEN == SCREEN_PAUSE; }

// Null for a row without a volume, which holdDirection uses as its test for the volume branch.
float* volumeOf(int32_t item)
{
    return item == OPT_MUSIC_VOLUME ? &SND_MUSIC_VOL : item == OPT_SFX_VOLUME ? &SND_SFX_VOL : nullptr;
}

void startNameEntry()
{
    sound(SND_MENU_SELECTED);
    startNameInput();
}

void acceptItem()
{
    switch (opMainIndex) {
    case OPT_VIDEO:
        sound(SND_MENU_SELECTED);
        // The video page's own entry routine runs before the turn to that page is requested.
        optionsVideoEnter();
        pageFlipTo(SCREEN_OPTIONS_VIDEO);
        break;
    case OPT_CONTROLS:
        sound(SND_MENU_SELECTED);
        pageFlipTo(SCREEN_OPTIONS_CONTROL);
        break;
    case OPT_PLAYER_NAME: startNameEntry(); break;
    case OPT_LANGUAGE:
        LANG_STEP = 0; // runs even when the language did not change
        // From here on the chosen language counts as the current one, so leavePage will not drop
        // it.
        LANGUAGE_OLD = LANGUAGE;
        break;
    case OPT_DELETE_DATA:
        sound(SND_MENU_SELECTED);
        OPTION_DELETE_CONFIRM_FLAG = 1;
        break;
    // The volume rows and the restart warning change with left and right only; accept does nothing
    // there.
    default: break;
    }
}

// Changes the row by one, wrapping at both ends. What depends on the old row is done before
// opMainIndex changes, what depends on the new row after it.
void moveItem(bool up)
{
    if (opMainIndex == OPT_LANGUAGE && LANGUAGE != LANGUAGE_OLD)
        LANG_STEP = 0; // the reload starts on the next update; LANGUAGE_OLD keeps the old language
    sound(up ? SND_MENU_UPLEFT : SND_MENU_DOWNRIGHT);
    if (opMainIndex == OPT_MUSIC_VOLUME && !fromPause())
        screenCalls.music(0);
    // Adding 7 modulo 8 is one step back without a negative remainder: row 0 gives 7, row 3 gives
    // 10 % 8 = 2.
    opMainIndex = (opMainIndex + (up ? 7 : 1)) % OPTIONS_ITEMS;
    if (opMainIndex == OPT_MUSIC_VOLUME && !fromPause())
        screenCalls.music(1); // the first level's music, to hear the volume by
    // Remembers the language on arrival, so a later toggle can be noticed and, on cancel, undone.
    if (opMainIndex == OPT_LANGUAGE)
        LANGUAGE_OLD = LANGUAGE;
}

// A held direction: dir -1 left, +1 right; press whether it went down in this update.
void holdDirection(int dir, bool press, float previousStep)
{
    if (float* volume = volumeOf(opMainIndex)) {
        float step = dir < 0 ? previousStep - VOL_STEP : previousStep + VOL_STEP;
        step = step < -VOL_STEP_MAX ? -VOL_STEP_MAX : step > VOL_STEP_MAX ? VOL_STEP_MAX : step;
        // Handed to the next update, which continues the ramp from this value.
        VOL_ACCEL = step;
        *volume += step;
        *volume = *volume < 0.0f ? 0.0f : *volume > 1.0f ? 1.0f : *volume;
        SND_FORCE_VOLUME_CHANGE = 1;
        // A sample effect to judge the volume by, once per press; a hold would otherwise request
        // it on every update.
        if (press && opMainIndex == OPT_SFX_VOLUME)
            sound(SND_CLAWBLOCK);
    }
    // Everything below happens once per press. Without this return a held direction would flip the
    // language or the warning on every update.
    if (!press)
        return;
    if (opMainIndex == OPT_LANGUAGE) {
        // With two languages both directions do the same. Only the number changes here; no picture
        // is loaded yet.
        LANGUAGE = (LANGUAGE + 1) % 2;
    } else if (opMainIndex == OPT_RESTART_WARNING) {
        sound(dir < 0 ? SND_MENU_UPLEFT : SND_MENU_DOWNRIGHT);
        RESTART_WARNING_FLAG = (RESTART_WARNING_FLAG + 1) % 2;
    }
    if (dir < 0)
        optionsNudgeLeft();
    else
        optionsNudgeRight();
}

void leavePage()
{
    if (opMainIndex == OPT_LANGUAGE && LANGUAGE != LANGUAGE_OLD)
        LANGUAGE = LANGUAGE_OLD; // the toggled language is dropped; nothing was reloaded for it
    if (opMainIndex == OPT_MUSIC_VOLUME && !fromPause())
        screenCalls.music(0);
    sound(SND_MENU_SELECTED);
    // Written after the language has been put back, so a dropped choice cannot reach the file.
    saveConfig();
    pageBackTo(PREPAUSE_SCREEN);
}

// Stays open until one of the two flags comes. Cancel is tested first, so if both arrive in one
// update nothing is deleted.
void deleteConfirmation()
{
    if (menuCancelFlag) {
        sound(SND_MENU_SELECTED);
        OPTION_DELETE_CONFIRM_FLAG = 0;
    } else if (menuAcceptFlag) {
        sound(SND_MENU_SELECTED);
        ResetFlags();
        deleteAllData();
        OPTION_DELETE_CONFIRM_FLAG = 0;
    }
}

// ---- the language reload ----

// Puts the normal picture of the new language into the texels a bonus level restores its texture from, so
// leaving a bonus level later brings back this language's picture and not the old one.
void refreshKeptTexels(uint8_t* kept, int32_t keptW, int32_t keptH, const char* name)
{
    // Without a kept copy there is nothing to refresh.
    if (!kept)
        return;
    uint8_t* texels = nullptr;
    int32_t w, h, tw, th;
    // A non-zero result means the picture was not loaded; the kept texels then stay as they were.
    if (renderLoadImage(&texels, &w, &h, LANG_DIR, name, &tw, &th))
        return;
    // A picture of another size is not copied. The comparison uses the picture's size, the copy
    // the texture's size at four bytes per texel.
    if (w == keptW && h == keptH)
        memcpy(kept, texels, (size_t)tw * (size_t)th * 4);
    // The loaded texels belong to this function and are released whether they were copied or not.
    free(texels);
}

// Levels 12 to 16 have a picture of their own: 13 gives names[1], while 11 and 17 both fall back
// to the common one.
const char* hudDetailsName(int32_t level)
{
    static const char* const names[5] = {"LevelSpecific/hudDetails12.png", "LevelSpecific/hudDetails13.png",
                                         "LevelSpecific/hudDetails14.png", "LevelSpecific/hudDetails15.png",
                                         "LevelSpecific/hudDetails16.png"};
    return level >= 12 && level <= 16 ? names[level - 12] : "LevelSpecific/hudDetails0.png";
}

// The range is shorter than in hudDetailsName: level 15 has its own HUD picture but uses the
// common ranks.
const char* ranksName(int32_t level)
{
    static const char* const names[3] = {"LevelSpecific/ranks12.png", "LevelSpecific/ranks13.png",
                                         "LevelSpecific/ranks14.png"};
    return level >= 12 && level <= 14 ? names[level - 12] : "LevelSpecific/ranks0.png";
}

// The pictures of steps 3 to 12 and 15, each into its texture.
struct LanguagePicture {
    // The value of LANG_STEP at which the picture is loaded.
    int32_t step;
    // Points at the variable holding the texture name, which is read only when the step runs, so
    // the table can be set up before any texture exists.
    unsigned int* texture;
    const char* name;
};
// Steps missing here are handled in reloadTextImagesForLangChange, except step 2, which loads
// nothing. The selection picture comes at step 0 because renderSCOptions draws the wait panel from
// it during the reload.
const LanguagePicture LANGUAGE_PICTURES[] = {
    {0, &selectGL, "Screens/scr_03_selection.png"},  {3, &globalGL, "Screens/scr_01_global.png"},
    {4, &mainGL, "Screens/scr_02_main.png"},         {5, &extraGL, "Screens/scr_04_extra.png"},
    {6, &optionGenGL, "Screens/scr_05_options.png"}, {7, &easyEndGL, "Screens/scr_08_easyend.jpg"},
    {8, &ripGL, "Screens/scr_98_rip.png"},           {9, &tutorialGL, "Screens/tutorial.png"},
    {10, &instGL[0], "Screens/scr_10_inst.jpg"},     {11, &instGL[1], "Screens/scr_11_inst.jpg"},
    {12, &instGL[2], "Screens/scr_12_inst.jpg"},     {15, &optionBackGL, "Screens/scr_06_optionsback.jpg"},
};

} // namespace

// Does the work of a single step and advances LANG_STEP, so updateSCOptions has to call it once
// per update until the value is -1 again.
void reloadTextImagesForLangChange()
{
    int32_t step = LANG_STEP;
    // Has to come before the first load, as all steps read from this folder; language 1 gives
    // "Content/1/".
    if (step == 0)
        snprintf(LANG_DIR, sizeof LANG_DIR, "Content/%d/", LANGUAGE);
    for (const LanguagePicture& p : LANGUAGE_PICTURES)
        if (p.step == step) {
            guestSetImage(*p.texture, LANG_DIR, p.name);
            // The new pages' texels are not seen here.
            if (p.texture == &mainGL)
                for (bool& o : mainPageOpaque)
                    o = false;
            if (p.texture == &globalGL)
                quitPageOpaque = false;
            if (p.texture == &mainGL || p.texture == &globalGL)
                pageCacheForget();
        }
    if (step == 1)
        loadEndTitleImages();
    // Two targets that can differ: during level 13 the kept texels get the normal picture, while
    // the texture in use gets that of level 13. Step 14 does the same for the ranks.
    if (step == 13) {
        refreshKeptTexels(hudDetails, hudDetailsWidth, hudDetailsHeight, "LevelSpecific/hudDetails0.png");
        guestSetImage(hudDetailsGL, LANG_DIR, hudDetailsName(CURRENT_LEVEL));
    }
    if (step == 14) {
        refreshKeptTexels(rankImage, rankWidth, rankHeight, "LevelSpecific/ranks0.png");
        guestSetImage(rankGL, LANG_DIR, ranksName(CURRENT_LEVEL));
    }
    // Step 3 leads to 4 and step 15 to -1, which ends the reload; a call with -1 leaves it at -1.
    LANG_STEP = step + 1 >= LANG_STEPS || step < 0 ? -1 : step + 1;
}

// ---- the general page ----

void updateSCOptions()
{
    // The step is taken out and cleared at once. Only holdDirection on a volume row puts it back,
    // so any update without such a hold makes the next ramp start from 0.
    float previousStep = VOL_ACCEL;
    VOL_ACCEL = 0.0f;
    if (LANG_STEP >= 0) {
        reloadTextImagesForLangChange(); // no input is handled meanwhile
        return;
    }
    if (NAMEINPUT_FLAG) {
        NAMEINPUT_FLAG = updateSCNameInput();
        return;
    }
    if (OPTION_DELETE_CONFIRM_FLAG) {
        deleteConfirmation();
    } else if (menuAcceptFlag) {
        acceptItem();
        if (SHOW_VIDEO_FLAG)
            return; // a page turn started
    } else if ((menuUp && !menuUpOld) || (menuDown && !menuDownOld)) {
        moveItem(menuUp && !menuUpOld);
    } else if (menuLeft) {
        // menuLeft lasts as long as the hold, menuLeftFlag tells whether it was pressed in this
        // update; the volumes need the first, the toggles the second.
        holdDirection(-1, menuLeftFlag != 0, previousStep);
    } else if (menuRight) {
        holdDirection(1, menuRightFlag != 0, previousStep);
    } else if (menuCancelFlag) {
        leavePage();
        return;
    }
    optionsTickNudge();
}

void renderSCOptions()
{
    optionsSetFiltering();
    // Both languages' backgrounds are lists of one texture, so this page follows a toggle at once,
    // before any reload.
    GLDevice.glCallList(optionBackMainDL[LANGUAGE == 1 ? 1 : 0]);

    GLDevice.glPushMatrix();
    GLDevice.glBindTexture(GL_TEXTURE_2D, optionGenGL);
    const AtlasRect& bar = OPTIONS_SELECTOR_TEXEL;
    const uint32_t W = (uint32_t)optionGenWidth, H = (uint32_t)optionGenHeight;
    // One flat texel is stretched into the bar: a volume of 0.5 gives a width of 186 out of 372.
    addImagePart(W, H, (float)bar.x, (float)bar.y, 1.0f, 1.0f, 129.0f, 267.0f, 372.0f * SND_MUSIC_VOL, 9.0f);
    addImagePart(W, H, (float)bar.x, (float)bar.y, 1.0f, 1.0f, 129.0f, 328.0f, 372.0f * SND_SFX_VOL, 9.0f);
    if (RESTART_WARNING_FLAG)
        optionsValueWord(0, 452.0f, 370.0f);
    else
        optionsValueWord(1, 444.0f, 370.0f);
    optionsValueText(STM_NAME, 211.0f, 454.0f);

    int32_t item = opMainIndex >= 0 && opMainIndex < OPTIONS_ITEMS ? opMainIndex : OPT_VIDEO;
    float x = 35.0f, y = rowY(item);
    optionsRowCursor(y);
    switch (item) {
    case OPT_VIDEO:
    case OPT_CONTROLS:
        optionsAcceptGlyph(x, y);
        renderDL(optionGenArrowLrgDL, x + (item == OPT_VIDEO ? 262.0f : 357.0f), y + 15.0f);
        break;
    case OPT_MUSIC_VOLUME:
    case OPT_SFX_VOLUME: optionsValueArrows(x, y, 72.0f, 478.0f); break;
    case OPT_RESTART_WARNING: optionsValueArrows(x, y, 389.0f, 478.0f); break;
    case OPT_LANGUAGE:
        // Accept is offered only while the shown language differs from the remembered one.
        if (LANGUAGE != LANGUAGE_OLD)
            optionsAcceptGlyph(x, y);
        optionsValueArrows(x, y, 234.0f, 478.0f);
        break;
    default: optionsAcceptGlyph(x, y); break;
    }
    GLDevice.glPopMatrix();

    if (OPTION_DELETE_CONFIRM_FLAG) {
        GLDevice.glCallList(globalDeleteConfDL);
        optionsDialogGlyphs();
    }
    renderButton(BUTTON_BACK, 35.0f, 650.0f);

    if (LANG_STEP >= 0) {
        GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
        const AtlasRect& p = SELECTION_WAIT_PANEL;
        const uint32_t sw = (uint32_t)selectWidth, sh = (uint32_t)selectHeight;
        addImagePart(sw, sh, (float)p.x, (float)p.y, (float)p.w, (float)p.h, 394.0f, 285.0f, 492.0f, 151.0f);
        // The dots count 0 to 3 and start over: step 3 shows three at x 728, 738 and 748, step 4
        // none.
        for (int d = 0; d < LANG_STEP % 4; d++)
            addImagePart(sw, sh, 1688.0f, 2677.0f, 8.0f, 8.0f, 728.0f + 10.0f * (float)d, 362.0f, 8.0f, 8.0f);
        // GL keeps errors until they are read, so this empties what has gathered.
        while (GLDevice.glGetError() != GL_NO_ERROR) {}
    }

    if (opMainIndex == OPT_PLAYER_NAME && NAMEINPUT_FLAG) {
        GLDevice.glCallList(nameInputDL);
        if (NAMEINPUT_ENTER_FLAG == 0) {
            const AtlasRect& m = GLOBAL_ENTER_GLYPH;
            GLDevice.glBindTexture(GL_TEXTURE_2D, globalGL);
            GLDevice.glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
            addImagePart((uint32_t)globalWidth, (uint32_t)globalHeight, (float)m.x, (float)m.y, (float)m.w, (float)m.h,
                         464.0f, 387.0f, (float)m.w, (float)m.h);
            // The colour is lasting GL state; left grey it would tint what is drawn next.
            GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        // Room for the full name plus the text still being composed, which is shown here but is
        // not yet part of STM_NAME.
        char shown[sizeof STM_NAME + NAME_STRING_SIZE];
        snprintf(shown, sizeof shown, "%s%s", STM_NAME, NAME_EDIT_STRING);
        // Leaves the measured size in textSizeX and textSizeY, which the next call uses to centre
        // the text on 1280 x 720: a width of 200 starts at x 540.
        sizeText(0, shown, 1.0f);
        renderText(0, shown, globalGL, (1280.0f - textSizeX) / 2.0f, (720.0f - textSizeY) / 2.0f, 1.0f, 1.0f, 1.0f,
                   1.0f, 1.0f);
    }
}
