// The menus' textures: fourteen pictures and three blank pages, each with the size of its picture as decoded
// (texture coordinates divide by it), and every display list the front end made, kept for the clean-up.
#pragma once
#include <cstdint>

extern unsigned int controllerGL, globalGL, instGL[3], mainGL, selectGL, ripGL, rankGL, optionBackGL, optionGenGL,
    extraGL, creditsGL, easyEndGL, startTitleGL, endTitle1GL, endTitle2GL;
extern unsigned int galleryGL; // the gallery picture the extras screen makes when one is opened
extern int32_t controllerWidth, controllerHeight, globalWidth, globalHeight, instWidth, instHeight, mainWidth,
    mainHeight, selectWidth, selectHeight, ripWidth, ripHeight, rankWidth, rankHeight, optionBackWidth,
    optionBackHeight, optionGenWidth, optionGenHeight, extraWidth, extraHeight, creditsWidth, creditsHeight,
    easyEndWidth, easyEndHeight, startTitleWidth, startTitleHeight, endTitle1Width, endTitle1Height, endTitle2Width,
    endTitle2Height;
// The normal rank letters' texels, kept for the whole run: the sprite sets put them back into rankGL after a
// bonus level that brought its own.
extern uint8_t* rankImage;
// Which of the three main menu pages (play, extras, options) hold only opaque texels in mainGL; false when
// unknown, as after a language change puts other pictures in.
extern bool mainPageOpaque[3];
// Whether the plain page of the shared atlas, the first piece of the main menu's quit page, holds only opaque
// texels in globalGL; false when unknown.
extern bool quitPageOpaque;

// Every display list the front end made: the list modules add theirs as they build them.
constexpr int MAX_SCREEN_LISTS = 1024; // a few hundred are ever made
extern unsigned int screenLists[MAX_SCREEN_LISTS];
extern int screenListCount;
void screensKeepList(unsigned int list);
