// The window and GL context, display modes and viewport fitting.
#pragma once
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
// (2 and 3 sorted).
constexpr int MODE_LISTS = 4;
constexpr int MODE_CAPACITY = 256;
extern int32_t modeX[MODE_LISTS][MODE_CAPACITY];
extern int32_t modeY[MODE_LISTS][MODE_CAPACITY];
extern int32_t modeK[MODE_LISTS];

// The viewport in window texels, GL convention (origin at the lower left).
extern int32_t vpX, vpY, vpW, vpH;
// The viewport's left, lower, right and upper edges as fractions of the window.
extern float OverlayOffset1x, OverlayOffset1y, OverlayOffset2x, OverlayOffset2y;
// The viewport's width and height as fractions of the window's.
extern float EF_scaleX, EF_scaleY;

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

void renderResetViewport();
void renderToggleFullScreen();
void renderMakeNewRes();
void renderApplySwapInterval();
int32_t determineSupersample();
// Whether the swap paces the loop: the interval was really set to 1 and the display runs at 60 Hz.
int swapPacesFor(int setIntervalResult, int32_t vsync, int refreshRate);

void renderSwapBuffers();
