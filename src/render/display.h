// The window and GL context, display modes and viewport fitting.
#pragma once
#include "render/viewport.h"

#include <SDL2/SDL.h>
#include <cstdint>

extern SDL_Window* window;
extern SDL_GLContext glContext;

// The context's version and extension texts, kept after start-up (the extension list runs to thousands
// of characters, so it stays the driver's own text).
extern const char* GL_VERSION_STRING;
extern const char* GL_EXTENSION_STRING;

// The window sizes the video options offer: 0 the display's RGB888 modes as reported, 1 the fixed sizes,
// 2 the display's modes cut to 16:9 plus the fixed sizes, 3 the display's modes plus the fixed sizes
// (2 and 3 sorted). Each list has one slot more than it can fill: the video options put the size in force there
// when the list lacks it, even behind a full list.
constexpr int MODE_LISTS = 4;
constexpr int MODE_CAPACITY = 256;
extern int32_t modeX[MODE_LISTS][MODE_CAPACITY + 1];
extern int32_t modeY[MODE_LISTS][MODE_CAPACITY + 1];
extern int32_t modeK[MODE_LISTS];

// The virtual screen fitted into a W x H window by a FIT_TO_SCREEN value.
struct ViewportFit {
    int32_t x, y, w, h;
    float offset1x, offset1y, offset2x, offset2y;
    float scaleX, scaleY;
};
ViewportFit fitViewport(int32_t windowW, int32_t windowH, int32_t fit);

// Builds the four mode lists from the given modes of display 0 (the start-up passes SDL's).
void renderBuildModeLists(const SDL_DisplayMode* modes, int count);
// Builds the mode lists, opens the window and its context, fills GLDevice and fits the viewport.
// False after a fatal error.
bool renderOpenWindow();
// A window size below 320 x 180 cannot show the game: such a SCREEN_X x SCREEN_Y becomes 1280 x 720.
void renderCheckScreenSize();

// The video options screen's pending size change: the list cursor and the entry in force before the change, the
// size before it, and the updates left to confirm it (0: nothing pending). findGoodRes writes them; the screen
// reads them and undoes the change when it is not confirmed.
extern int32_t opResIndex, opOldResIndex, RES_OLD_X, RES_OLD_Y, RES_TIMER;
// The mode list the video options offer now: list 0 in full screen, else FIT_TO_SCREEN + 1 (list 0 again above 2);
// the fixed sizes of list 1 when the display reported no mode for list 0.
int optionsModeList();

// The window's size as the window system really has it; false when there is no window.
bool renderWindowSize(int32_t* w, int32_t* h);
// Fits the viewport to the window's real size, which SCREEN_X x SCREEN_Y then hold.
void renderResetViewport();
// The window got the focus back or a new size: the viewport is fitted again, the render targets rebuilt when the
// size changed.
void renderWindowChanged();
void renderToggleFullScreen();
void renderMakeNewRes();
// After a change of fitting or full screen: the size in force when the new list holds it, else its entry 2 in a
// window or 0 in full screen, applied with renderMakeNewRes and waiting 600 updates for confirmation.
void findGoodRes();
void renderApplySwapInterval();
// Whether the swap paces the loop: the interval was really set to 1 and the display runs at 60 Hz.
int swapPacesFor(int setIntervalResult, int32_t vsync, int refreshRate);

void renderSwapBuffers();
