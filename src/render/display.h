// The window and GL context, display modes and viewport fitting.
#pragma once
#include <SDL2/SDL.h>

extern SDL_Window* window;
extern SDL_GLContext glContext;
// Set when the buffer swap really waits for a 60 Hz display; otherwise the frame limiter paces the loop.
extern int swapPacesLoop;

void renderSwapBuffers();
// Fits the viewport to the window.
void renderResetViewport();
// Sets the swap interval to VSYNCH_FLAG.
void renderApplySwapInterval();
// Flips FULLSCREEN and applies it to the window.
void renderToggleFullScreen();
