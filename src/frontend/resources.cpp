// The menus' textures and the order in which the pictures and their display lists are made.
#include "frontend/resources.h"

#include "frontend/extraslists.h"
#include "frontend/menuatlas.h"
#include "frontend/menulists.h"
#include "frontend/optionslists.h"
#include "frontend/pagecache.h"
#include "frontend/screens.h"
#include "frontend/selectionlists.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "render/image.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/ingametext.h"

#include <algorithm>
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

namespace {

// The pictures initScreens loads, in its order: the common folder's, or the language's.
enum ScreenPicture {
    PIC_CONTROLLERS,
    PIC_GLOBAL,
    PIC_INST_1,
    PIC_INST_2,
    PIC_INST_3,
    PIC_MAIN,
    PIC_SELECTION,
    PIC_RIP,
    PIC_RANKS,
    PIC_OPTION_BACK,
    PIC_OPTIONS,
    PIC_EXTRA,
    PIC_CREDITS,
    PIC_EASY_END,
    SCREEN_PICTURES
};
struct ScreenPictureFile {
    bool language;
    const char* name;
};
constexpr ScreenPictureFile SCREEN_PICTURE_FILES[SCREEN_PICTURES] = {
    {false, "controllers.png"},
    {true, "Screens/scr_01_global.png"},
    {true, "Screens/scr_10_inst.jpg"},
    {true, "Screens/scr_11_inst.jpg"},
    {true, "Screens/scr_12_inst.jpg"},
    {true, "Screens/scr_02_main.png"},
    {true, "Screens/scr_03_selection.png"},
    {true, "Screens/scr_98_rip.png"},
    {true, "LevelSpecific/ranks0.png"},
    {true, "Screens/scr_06_optionsback.jpg"},
    {true, "Screens/scr_05_options.png"},
    {true, "Screens/scr_04_extra.png"},
    {true, "Screens/scr_07_credits.jpg"},
    {true, "Screens/scr_08_easyend.jpg"},
};

const char* pictureFolder(ScreenPicture p) { return SCREEN_PICTURE_FILES[p].language ? LANG_DIR : "Content/"; }
const char* pictureName(ScreenPicture p) { return SCREEN_PICTURE_FILES[p].name; }

bool loadScreenPicture(ScreenPicture p, unsigned int* texture, int32_t* width, int32_t* height)
{
    return loadTexture(texture, width, height, pictureFolder(p), pictureName(p));
}

// A picture of the screens, and which of the given pages of it hold only opaque texels: those a menu draws
// without the blend, or copies. A texture shrunk from a larger picture holds no page where the lists look for it.
bool loadPictureSeeingPages(ScreenPicture p, unsigned int* texture, int32_t* width, int32_t* height,
                            const AtlasRect* pages, bool* opaque, int count)
{
    uint8_t* texels = nullptr;
    int32_t tw = 0, th = 0;
    std::fill(opaque, opaque + count, false);
    if (renderLoadImage(&texels, width, height, pictureFolder(p), pictureName(p), &tw, &th))
        return false;
    *texture = renderMakeAtlasTexture(texels, tw, th);
    for (int k = 0; k < count; k++)
        opaque[k] = tw == *width && th == *height && renderRectOpaque(texels, tw, th, pages[k]);
    free(texels);
    return true;
}

// The main menu's picture and its three pages.
bool loadMainPicture()
{
    const AtlasRect pages[3] = {MAIN_PLAY_PAGE, MAIN_EXTRAS_PAGE, MAIN_OPTIONS_PAGE};
    return loadPictureSeeingPages(PIC_MAIN, &mainGL, &mainWidth, &mainHeight, pages, mainPageOpaque, 3);
}

// The shared atlas and its plain page, which the main menu's quit page starts with.
bool loadGlobalPicture()
{
    return loadPictureSeeingPages(PIC_GLOBAL, &globalGL, &globalWidth, &globalHeight, &GLOBAL_PLAIN_PAGE,
                                  &quitPageOpaque, 1);
}

} // namespace

void screensPrefetch()
{
    for (int p = 0; p < SCREEN_PICTURES; p++)
        renderPrefetchImage(pictureFolder(ScreenPicture(p)), pictureName(ScreenPicture(p)));
}

void initScreens()
{
    initInGameText(2); // reports its own failures and stops nothing
    if (!loadScreenPicture(PIC_CONTROLLERS, &controllerGL, &controllerWidth, &controllerHeight))
        return;
    buildControllerLists();
    if (!loadGlobalPicture())
        return;
    const ScreenPicture inst[3] = {PIC_INST_1, PIC_INST_2, PIC_INST_3};
    for (int p = 0; p < 3; p++)
        if (!loadScreenPicture(inst[p], &instGL[p], &instWidth, &instHeight))
            return;
    if (!loadMainPicture() || !loadScreenPicture(PIC_SELECTION, &selectGL, &selectWidth, &selectHeight) ||
        !loadScreenPicture(PIC_RIP, &ripGL, &ripWidth, &ripHeight))
        return;
    int32_t rankTexW = 0, rankTexH = 0;
    if (renderLoadImage(&rankImage, &rankWidth, &rankHeight, pictureFolder(PIC_RANKS), pictureName(PIC_RANKS),
                        &rankTexW, &rankTexH))
        return;
    rankGL = renderMakeAtlasTexture(rankImage, rankTexW, rankTexH);
    guestKeepTexture(GUEST_RANK, rankGL, rankImage, rankTexW, rankTexH);
    buildRankLists();
    if (!loadScreenPicture(PIC_OPTION_BACK, &optionBackGL, &optionBackWidth, &optionBackHeight) ||
        !loadScreenPicture(PIC_OPTIONS, &optionGenGL, &optionGenWidth, &optionGenHeight) ||
        !loadScreenPicture(PIC_EXTRA, &extraGL, &extraWidth, &extraHeight) ||
        !loadScreenPicture(PIC_CREDITS, &creditsGL, &creditsWidth, &creditsHeight))
        return;
    buildCreditsList();
    if (!loadScreenPicture(PIC_EASY_END, &easyEndGL, &easyEndWidth, &easyEndHeight))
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
    pageCacheCleanup();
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
