// The menus' textures and the order in which the pictures and their display lists are made.
#include "frontend/resources.h"

#include "frontend/extraslists.h"
#include "frontend/menulists.h"
#include "frontend/optionslists.h"
#include "frontend/screens.h"
#include "frontend/selectionlists.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "render/image.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/ingametext.h"

#include <cstdlib>

// Loads a picture into a new texture; false when the loader failed (the texture stays 0). keep: the texels are
// handed over instead of released.
static bool loadTexture(unsigned int* texture, int32_t* width, int32_t* height, const char* folder, const char* name,
                        uint8_t** keep = nullptr)
{
    uint8_t* texels = nullptr;
    int32_t tw = 0, th = 0;
    if (renderLoadImage(&texels, width, height, folder, name, &tw, &th) != 0)
        return false;
    *texture = renderMakeAtlasTexture(texels, tw, th);
    if (keep)
        *keep = texels;
    else
        free(texels);
    return true;
}

void initScreens()
{
    initInGameText(2); // reports its own failures and stops nothing
    if (!loadTexture(&controllerGL, &controllerWidth, &controllerHeight, "Content/", "controllers.png"))
        return;
    buildControllerLists();
    const char* lang = LANG_DIR;
    if (!loadTexture(&globalGL, &globalWidth, &globalHeight, lang, "Screens/scr_01_global.png"))
        return;
    const char* inst[3] = {"Screens/scr_10_inst.jpg", "Screens/scr_11_inst.jpg", "Screens/scr_12_inst.jpg"};
    for (int p = 0; p < 3; p++)
        if (!loadTexture(&instGL[p], &instWidth, &instHeight, lang, inst[p]))
            return;
    if (!loadTexture(&mainGL, &mainWidth, &mainHeight, lang, "Screens/scr_02_main.png") ||
        !loadTexture(&selectGL, &selectWidth, &selectHeight, lang, "Screens/scr_03_selection.png") ||
        !loadTexture(&ripGL, &ripWidth, &ripHeight, lang, "Screens/scr_98_rip.png"))
        return;
    int32_t rankTexW = 0, rankTexH = 0;
    if (renderLoadImage(&rankImage, &rankWidth, &rankHeight, lang, "LevelSpecific/ranks0.png", &rankTexW, &rankTexH))
        return;
    rankGL = renderMakeAtlasTexture(rankImage, rankTexW, rankTexH);
    guestKeepTexture(GUEST_RANK, rankGL, rankImage, rankTexW, rankTexH);
    buildRankLists();
    if (!loadTexture(&optionBackGL, &optionBackWidth, &optionBackHeight, lang, "Screens/scr_06_optionsback.jpg") ||
        !loadTexture(&optionGenGL, &optionGenWidth, &optionGenHeight, lang, "Screens/scr_05_options.png") ||
        !loadTexture(&extraGL, &extraWidth, &extraHeight, lang, "Screens/scr_04_extra.png") ||
        !loadTexture(&creditsGL, &creditsWidth, &creditsHeight, lang, "Screens/scr_07_credits.jpg"))
        return;
    buildCreditsList();
    if (!loadTexture(&easyEndGL, &easyEndWidth, &easyEndHeight, lang, "Screens/scr_08_easyend.jpg"))
        return;
    buildEasyEndList();

    buildMenuLists();      // the shared atlas, the main menu, the pause screen and the instruction pages
    buildSelectionLists(); // the level selection
    // The blank pages the title card and the results page write their pictures into.
    startTitleGL = renderMakeAtlasTexture(nullptr, startTitleWidth, startTitleHeight);
    endTitle1GL = renderMakeAtlasTexture(nullptr, endTitle1Width, endTitle1Height);
    endTitle2GL = renderMakeAtlasTexture(nullptr, endTitle2Width, endTitle2Height);
    buildExtrasLists();
    buildOptionsLists();

    // The intro: no fade-in, so its first frame covers the page and the main menu is behind it.
    startVideo(1, SCREEN_MAIN, 0, 6, 0);
}

bool screenLoadPage(unsigned int texture, int32_t pageW, int32_t pageH, const char* name)
{
    uint8_t* texels = nullptr;
    int32_t w = 0, h = 0, tw = 0, th = 0;
    if (renderLoadImage(&texels, &w, &h, LANG_DIR, name, &tw, &th) != 0)
        return false;
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLDevice.glPixelStorei(GL_UNPACK_ROW_LENGTH, tw);
    GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tw < pageW ? tw : pageW, th < pageH ? th : pageH, GL_RGBA,
                             GL_UNSIGNED_BYTE, texels);
    GLDevice.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    free(texels);
    return true;
}

void screensCleanup()
{
    for (int i = 0; i < screenListCount; i++)
        GLDevice.glDeleteLists(screenLists[i], 1);
    screenListCount = 0;
    unsigned int* textures[] = {&controllerGL, &globalGL, &instGL[0],    &instGL[1],    &instGL[2],   &mainGL,
                                &selectGL,     &ripGL,    &optionBackGL, &optionGenGL,  &extraGL,     &creditsGL,
                                &easyEndGL,    &rankGL,   &galleryGL,    &startTitleGL, &endTitle1GL, &endTitle2GL};
    for (unsigned int* t : textures)
        if (*t) {
            GLDevice.glDeleteTextures(1, t);
            *t = 0; // a page that is not loaded again reads as absent, not as a deleted name
        }
    if (rankGL || rankImage)
        guestKeepTexture(GUEST_RANK, 0, nullptr, 0, 0);
    free(rankImage);
    rankImage = nullptr;
}
