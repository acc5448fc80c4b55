// The menus' textures and display lists.
#include "frontend/textures.h"

// Holds the menus' texture names, picture sizes and display list table as globals shared through
// textures.h; the names start at 0, while the start and end title pages have their size preset to
// 1280 by 720.
bool mainPageOpaque[3] = {false, false, false};
bool quitPageOpaque = false;
unsigned int controllerGL = 0, globalGL = 0, instGL[3] = {0, 0, 0}, mainGL = 0, selectGL = 0, ripGL = 0, rankGL = 0,
             optionBackGL = 0, optionGenGL = 0, extraGL = 0, creditsGL = 0, easyEndGL = 0, startTitleGL = 0,
             endTitle1GL = 0, endTitle2GL = 0;
unsigned int galleryGL = 0;
int32_t controllerWidth = 0, controllerHeight = 0, globalWidth = 0, globalHeight = 0, instWidth = 0, instHeight = 0,
        mainWidth = 0, mainHeight = 0, selectWidth = 0, selectHeight = 0, ripWidth = 0, ripHeight = 0, rankWidth = 0,
        rankHeight = 0, optionBackWidth = 0, optionBackHeight = 0, optionGenWidth = 0, optionGenHeight = 0,
        extraWidth = 0, extraHeight = 0, creditsWidth = 0, creditsHeight = 0, easyEndWidth = 0, easyEndHeight = 0,
        startTitleWidth = 1280, startTitleHeight = 720, endTitle1Width = 1280, endTitle1Height = 720,
        endTitle2Width = 1280, endTitle2Height = 720;
uint8_t* rankImage = nullptr;

unsigned int screenLists[MAX_SCREEN_LISTS];
int screenListCount = 0;

void screensKeepList(unsigned int list)
{
    // An id of 0, which OpenGL gives when no list could be made, is not kept, and a full table
    // ignores further ids rather than write past its end.
    if (list && screenListCount < MAX_SCREEN_LISTS)
        screenLists[screenListCount++] = list;
}
