// The video options page. The list cursor browses the mode list of the fitting in force (list 0 in full screen);
// a size, fitting or full-screen change is applied at once and undone after ten seconds unless confirmed.
#include "frontend/optionsvideo.h"

#include "audio/sound.h"
#include "frontend/buttons.h"
#include "frontend/drawing.h"
#include "frontend/menulists.h"
#include "frontend/optionslists.h"
#include "frontend/optionsshared.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "render/display.h"
#include "render/gldevice.h"
#include "render/parallax.h"
#include "render/text.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"

#include <cstdio>

int32_t opVideoIndex = VOPT_RESOLUTION;
int32_t OLD_FIT_TO_SCREEN = 0;

namespace {

void sound(int id) { playSound[id] = 1; }

// Entry i of a list, or the size in force where the list has no such entry.
void entryOf(int list, int32_t i, int32_t* w, int32_t* h)
{
    if (i >= 0 && i <= modeK[list] && i < MODE_CAPACITY + 1) {
        *w = modeX[list][i];
        *h = modeY[list][i];
    } else {
        *w = SCREEN_X;
        *h = SCREEN_Y;
    }
}

bool entryIsInForce(int list, int32_t i)
{
    int32_t w, h;
    entryOf(list, i, &w, &h);
    return w == SCREEN_X && h == SCREEN_Y;
}

void reloadParallaxUnderPause()
{
    if (PREPAUSE_SCREEN == SCREEN_PAUSE)
        loadParallax(CURRENT_LEVEL); // the paused level shows the other layer set at once
}

void applyCursorSize(int list)
{
    RES_OLD_X = SCREEN_X;
    RES_OLD_Y = SCREEN_Y;
    OLD_FIT_TO_SCREEN = FIT_TO_SCREEN;
    entryOf(list, opResIndex, &SCREEN_X, &SCREEN_Y);
    sound(SND_MENU_SELECTED);
    renderMakeNewRes();
    RES_TIMER = RES_CONFIRM_UPDATES;
}

void undoChange()
{
    FIT_TO_SCREEN = OLD_FIT_TO_SCREEN;
    opResIndex = opOldResIndex;
    sound(SND_MENU_SELECTED);
    SCREEN_X = RES_OLD_X;
    SCREEN_Y = RES_OLD_Y;
    RES_TIMER = 0;
    if (opVideoIndex == VOPT_FULLSCREEN) {
        renderToggleFullScreen();
        // The toggle takes the window's size as it found it; the size before the change is what comes back.
        SCREEN_X = RES_OLD_X;
        SCREEN_Y = RES_OLD_Y;
    }
    renderMakeNewRes();
}

void restoreDefaults(int list)
{
    sound(SND_MENU_SELECTED);
    opResIndex = modeK[list];
    for (int32_t i = 0; i < modeK[list]; i++)
        if (modeX[list][i] == 1280 && modeY[list][i] == 720) {
            opResIndex = i;
            break;
        }
    SCREEN_X = 1280;
    SCREEN_Y = 720;
    renderMakeNewRes();
    FIT_TO_SCREEN = 0;
    if (FULLSCREEN == 0) {
        renderToggleFullScreen();
        // The toggle only changes the window's mode: the window and the viewport are made again for it.
        renderMakeNewRes();
    }
    SHADER_FLAG = 2;
    DRAW_PAPER_TEXTURE = 1;
    if (PARALLAX_FLAG == 0) {
        PARALLAX_FLAG = 1;
        reloadParallaxUnderPause();
    }
    if (VSYNCH_FLAG == 0) {
        VSYNCH_FLAG = 1;
        renderApplySwapInterval();
    }
}

// Left (dir -1) or right (+1) on an item.
void changeItem(int list, int dir)
{
    int32_t count = modeK[list];
    switch (opVideoIndex) {
    case VOPT_RESOLUTION:
        if (count > 0) // an empty list has nothing to step through
            opResIndex = dir < 0 ? (opResIndex + 1) % count : (opResIndex + count - 1) % count;
        break;
    case VOPT_FIT:
        OLD_FIT_TO_SCREEN = FIT_TO_SCREEN;
        FIT_TO_SCREEN = (FIT_TO_SCREEN + (dir < 0 ? 1 : 2)) % 3;
        renderResetViewport();
        findGoodRes();
        break;
    case VOPT_FULLSCREEN: {
        OLD_FIT_TO_SCREEN = FIT_TO_SCREEN;
        int32_t w = SCREEN_X, h = SCREEN_Y;
        renderToggleFullScreen();
        findGoodRes();
        // The toggle already took the window's new size: the undo goes back to the size before it.
        RES_OLD_X = w;
        RES_OLD_Y = h;
        break;
    }
    case VOPT_SHADER: SHADER_FLAG = (SHADER_FLAG + (dir < 0 ? 2 : 1)) % 3; break;
    case VOPT_PARALLAX:
        PARALLAX_FLAG = (PARALLAX_FLAG + 1) % 2;
        reloadParallaxUnderPause();
        break;
    case VOPT_PAPER: DRAW_PAPER_TEXTURE = (DRAW_PAPER_TEXTURE + 1) % 2; break;
    case VOPT_VSYNC:
        VSYNCH_FLAG = (VSYNCH_FLAG + 1) % 2;
        renderApplySwapInterval();
        break;
    default: break;
    }
    if (opVideoIndex != VOPT_DEFAULTS)
        sound(dir < 0 ? SND_MENU_UPLEFT : SND_MENU_DOWNRIGHT);
    if (dir < 0)
        optionsNudgeLeft();
    else
        optionsNudgeRight();
}

void moveItem(bool up)
{
    sound(up ? SND_MENU_UPLEFT : SND_MENU_DOWNRIGHT);
    if (opVideoIndex == VOPT_RESOLUTION)
        opResIndex = opOldResIndex; // a browsed size that was not applied is dropped
    else
        opOldResIndex = opResIndex;
    opVideoIndex = (opVideoIndex + (up ? 7 : 1)) % VIDEO_OPTIONS_ITEMS;
}

// A value word of the video page: the setting's value picks the word and its place; other values show none.
struct WordAt {
    int32_t value, word;
    float x, y;
};
void valueWord(int32_t value, const WordAt* words, int count)
{
    for (int i = 0; i < count; i++)
        if (words[i].value == value) {
            optionsValueWord(words[i].word, words[i].x, words[i].y);
            return;
        }
}
const WordAt FIT_WORDS[2][3] = {{{0, 2, 272, 188}, {1, 3, 279, 188}, {2, 4, 263, 188}},
                                {{0, 2, 300, 188}, {1, 3, 300, 188}, {2, 4, 286, 188}}};
const WordAt SHADER_WORDS[3] = {{0, 1, 420, 310}, {1, 6, 395, 310}, {2, 5, 415, 310}};
const WordAt PARALLAX_WORDS[2] = {{1, 5, 415, 370}, {0, 6, 395, 370}};
const WordAt PAPER_WORDS[2] = {{1, 0, 452, 432}, {0, 1, 444, 432}};
const WordAt VSYNC_WORDS[2] = {{1, 0, 452, 493}, {0, 1, 444, 493}};

} // namespace

void optionsVideoEnter()
{
    int list = optionsModeList();
    int32_t count = modeK[list];
    int32_t i = count;
    for (int32_t k = 0; k < count; k++)
        if (modeX[list][k] == SCREEN_X && modeY[list][k] == SCREEN_Y) {
            i = k;
            break;
        }
    opOldResIndex = opResIndex = i;
    if (i == count) {
        // The slot after the last entry exists even behind a full list.
        modeX[list][count] = SCREEN_X;
        modeY[list][count] = SCREEN_Y;
    }
}

void updateSCOptionsVideo()
{
    int list = optionsModeList();
    if (RES_TIMER != 0) {
        RES_TIMER--;
        if (menuAcceptFlag) {
            sound(SND_MENU_SELECTED);
            RES_TIMER = 0;
            opOldResIndex = opResIndex; // the change stays
        } else if (RES_TIMER == 0 || menuCancelFlag) {
            undoChange();
        }
    } else if (menuAcceptFlag) {
        if (opVideoIndex == VOPT_RESOLUTION)
            applyCursorSize(list);
        else if (opVideoIndex == VOPT_DEFAULTS)
            restoreDefaults(list);
    } else if (menuLeftFlag || menuRightFlag) {
        changeItem(list, menuLeftFlag ? -1 : 1);
    } else if ((menuUp && !menuUpOld) || (menuDown && !menuDownOld)) {
        moveItem(menuUp && !menuUpOld);
    } else if (menuCancelFlag) {
        sound(SND_MENU_SELECTED);
        pageBackTo(SCREEN_OPTIONS);
        return;
    }
    optionsTickNudge();
}

void renderSCOptionsVideo()
{
    optionsSetFiltering();
    GLDevice.glCallList(optionBackVideoDL);

    int list = optionsModeList();
    char text[32];
    if (FULLSCREEN) {
        snprintf(text, sizeof text, "Desktop");
    } else {
        int32_t w, h;
        entryOf(list, opResIndex, &w, &h);
        snprintf(text, sizeof text, "%d x %d", w, h);
    }
    sizeText(0, text, 1.0f);
    optionsValueText(text, 408.0f - textSizeX / 2.0f, 121.0f);

    int32_t item = opVideoIndex >= 0 && opVideoIndex < VIDEO_OPTIONS_ITEMS ? opVideoIndex : VOPT_RESOLUTION;
    GLDevice.glCallList(opVideoSide[item]);

    valueWord(FIT_TO_SCREEN, FIT_WORDS[LANGUAGE == 1 ? 1 : 0], 3);
    if (FULLSCREEN)
        optionsValueWord(0, 452.0f, 248.0f);
    else
        optionsValueWord(1, 444.0f, 248.0f);
    valueWord(SHADER_FLAG, SHADER_WORDS, 3);
    valueWord(PARALLAX_FLAG, PARALLAX_WORDS, 2);
    valueWord(DRAW_PAPER_TEXTURE, PAPER_WORDS, 2);
    valueWord(VSYNCH_FLAG, VSYNC_WORDS, 2);

    float x = 35.0f, y = 114.0f + 61.0f * (float)item;
    optionsRowCursor(y);
    switch (item) {
    case VOPT_RESOLUTION:
        if (!FULLSCREEN) {
            if (!entryIsInForce(list, opResIndex))
                optionsAcceptGlyph(x, y);
            optionsValueArrows(x, y, 258.0f, 478.0f);
        }
        break;
    case VOPT_FIT: optionsValueArrows(x, y, 208.0f, 478.0f); break;
    case VOPT_SHADER:
    case VOPT_PARALLAX: optionsValueArrows(x, y, 340.0f, 478.0f); break;
    case VOPT_DEFAULTS: optionsAcceptGlyph(x, y); break;
    default: optionsValueArrows(x, y, 389.0f, 478.0f); break;
    }

    if (RES_TIMER != 0) {
        GLDevice.glCallList(globalResTimerDL);
        optionsDialogGlyphs();
        snprintf(text, sizeof text, "%d", RES_TIMER / 60 + 1);
        sizeText(0, text, 1.0f);
        bool second = LANGUAGE == 1;
        renderText(0, text, globalGL, (second ? 488.0f : 776.0f) - textSizeX / 2.0f, second ? 329.0f : 326.0f,
                   46.0f / 255.0f, 43.0f / 255.0f, 35.0f / 255.0f, 1.0f, 1.0f);
    }
    renderButton(BUTTON_BACK, 35.0f, 650.0f);
}
