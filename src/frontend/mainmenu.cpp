// The main menu, the root of every menu page.
#include "frontend/mainmenu.h"

#include "audio/sound.h"
#include "frontend/buttons.h"
#include "frontend/drawing.h"
#include "frontend/menuatlas.h"
#include "frontend/menulists.h"
#include "frontend/pagecache.h"
#include "frontend/progress.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "render/text.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/inputstate.h"
#include "shell/scores.h"
#include "tutorial/tutorial.h"

int32_t MAIN_INDEX = MAIN_PLAY;
int32_t MENU_PAGE_BLENDED = 0;
int32_t PLAY_INDEX = 0;
const char QRV_VERSION[] = "vindle ver. 20.10.10";

namespace {

void sound(int id) { playSound[id] = 1; }

// Accept in the mode choice: into the level selection, or on a first run straight into the first lesson.
void startPlay()
{
    OLD_SCREEN = SCREEN_SELECTION;
    EASY_FLAG = PLAY_INDEX;
    MAIN_INDEX = MAIN_PLAY;
    sound(SND_MENU_SELECTED);
    screenSetFlagsPreSelection();
    if (BB_flag[BADGE_TUTORIALS_BASIC] == PROGRESS_LOCKED) {
        CURRENT_SCREEN = SCREEN_SELECTION; // where the lesson returns to
        startLesson(LESSON_BASIC_ATTACK);
        return;
    }
    pageFlipTo(SCREEN_SELECTION);
}

void updateItems()
{
    if (menuAcceptFlag) {
        sound(SND_MENU_SELECTED);
        switch (MAIN_INDEX) {
        case MAIN_PLAY: MAIN_INDEX = MAIN_PLAY_CONFIRM; break;
        case MAIN_EXTRAS:
            OLD_SCREEN = SCREEN_EXTRAS;
            screenSetFlagsPreSelection();
            pageFlipTo(SCREEN_EXTRAS);
            break;
        case MAIN_OPTIONS:
            PREPAUSE_SCREEN = SCREEN_MAIN;
            pageFlipTo(SCREEN_OPTIONS);
            break;
        default: MAIN_INDEX = MAIN_QUIT_CONFIRM; break;
        }
    } else if (menuRightFlag) {
        sound(SND_MENU_DOWNRIGHT);
        MAIN_INDEX = (MAIN_INDEX + 1) % 4;
    } else if (menuLeftFlag) {
        sound(SND_MENU_UPLEFT);
        MAIN_INDEX = (MAIN_INDEX + 3) % 4;
    }
}

void updateModeChoice()
{
    if (menuAcceptFlag) {
        startPlay();
    } else if (menuCancelFlag) {
        MAIN_INDEX = MAIN_PLAY;
        sound(SND_MENU_SELECTED);
    } else if (menuRightFlag) {
        sound(SND_MENU_DOWNRIGHT);
        PLAY_INDEX = 1;
    } else if (menuLeftFlag) {
        sound(SND_MENU_UPLEFT);
        PLAY_INDEX = 0;
    }
}

void updateQuitBox()
{
    if (menuAcceptFlag) {
        sound(SND_MENU_SELECTED);
        screensQuitGame();
    } else if (menuCancelFlag) {
        MAIN_INDEX = MAIN_QUIT;
        sound(SND_MENU_SELECTED);
    } else if (menuRightFlag) {
        sound(SND_MENU_DOWNRIGHT);
        MAIN_INDEX = MAIN_OPTIONS; // the row's wrap taken from the box
    } else if (menuLeftFlag) {
        sound(SND_MENU_UPLEFT);
        MAIN_INDEX = MAIN_PLAY;
    }
}

// Each item's page, highlighted label and its place in the row.
struct MainItem {
    const uint32_t* page;
    const uint32_t* whiteLabel;
    float x;
};
const MainItem MAIN_ITEMS[4] = {
    {&mainPlayDL, &mainPlayWhiteTextDL, 285},
    {&mainExtrasDL, &mainExtrasWhiteTextDL, 437},
    {&mainOptionsDL, &mainOptionsWhiteTextDL, 654},
    {&mainQuitDL, &mainQuitWhiteTextDL, 886},
};

void newMarker(float x)
{
    const AtlasRect& n = GLOBAL_NEW_MARKER;
    GLDevice.glBindTexture(GL_TEXTURE_2D, globalGL);
    addImagePart((uint32_t)globalWidth, (uint32_t)globalHeight, (float)n.x, (float)n.y, (float)n.w, (float)n.h, x,
                 534.0f, (float)n.w, (float)n.h);
    GLDevice.glBindTexture(GL_TEXTURE_2D, mainGL);
}

// The item whose page drawPageAndLabels draws.
int32_t layerItem = MAIN_PLAY;

// The page under the labels. An opaque page is drawn without the blend, which would give its texels unchanged:
// a pass over every pixel that reads none of them. The page is the first thing drawn, in white.
void drawPageAndLabels()
{
    const bool unblended = layerItem < 3 && mainPageOpaque[layerItem] && !MENU_PAGE_BLENDED;
    if (unblended)
        GLDevice.glDisable(GL_BLEND);
    GLDevice.glCallList(*MAIN_ITEMS[layerItem].page);
    if (unblended)
        GLDevice.glEnable(GL_BLEND);
    GLDevice.glCallList(mainTextDL);
}

} // namespace

void updateSCMain()
{
    if (MAIN_INDEX == MAIN_PLAY_CONFIRM)
        updateModeChoice();
    else if (MAIN_INDEX == MAIN_QUIT_CONFIRM)
        updateQuitBox();
    else if (MAIN_INDEX >= 0 && MAIN_INDEX < 4)
        updateItems();
}

void renderSCMain()
{
    int32_t item = MAIN_INDEX == MAIN_PLAY_CONFIRM ? MAIN_PLAY
        : MAIN_INDEX == MAIN_QUIT_CONFIRM          ? MAIN_QUIT
                                                   : MAIN_INDEX;
    if (item < 0 || item > 3)
        item = MAIN_PLAY;
    // An opaque page and the labels over it do not change from frame to frame: they are copied from where they
    // were drawn once. A page that may let the window show through is drawn in place.
    layerItem = item;
    const bool opaque = item < 3 ? mainPageOpaque[item] : quitPageOpaque;
    if (opaque && pageCacheShow(item + (MENU_PAGE_BLENDED ? 4 : 0), drawPageAndLabels))
        GLDevice.glBindTexture(GL_TEXTURE_2D, mainGL); // as the page leaves it for the lists that bind nothing
    else
        drawPageAndLabels();
    if (MAIN_INDEX >= 0 && MAIN_INDEX < 4)
        renderMenuItemPulseSlow(*MAIN_ITEMS[item].whiteLabel, MAIN_ITEMS[item].x, 546.0f);

    // The markers shift with the labels' lengths in each language.
    bool second = LANGUAGE == 1;
    if (NEW_main_play)
        newMarker(second ? 370.0f : 374.0f);
    if (NEW_main_extras)
        newMarker(second ? 589.0f : 591.0f);

    if (MAIN_INDEX == MAIN_QUIT_CONFIRM) {
        GLDevice.glCallList(mainQuitConfirmDL);
        renderButton(BUTTON_ACCEPT, 409.0f, 368.0f);
        renderButton(BUTTON_CANCEL, 693.0f, 368.0f);
    } else if (MAIN_INDEX == MAIN_PLAY_CONFIRM) {
        if (PLAY_INDEX == 0) {
            GLDevice.glCallList(mainPlayConfirmStandardDL);
            renderMenuItemPulseSlow(mainPlayConfirmStandardWhiteDL, 167.0f, 187.0f);
        } else {
            GLDevice.glCallList(mainPlayConfirmNoviceDL);
            renderMenuItemPulseSlow(mainPlayConfirmNoviceWhiteDL, 661.0f, 188.0f);
        }
    }

    sizeText(0, QRV_VERSION, 0.4f);
    renderText(0, QRV_VERSION, mainGL, 1275.0f - textSizeX, 720.0f - textSizeY, 50.0f / 255.0f, 47.0f / 255.0f,
               38.0f / 255.0f, 1.0f, 0.4f);
}
