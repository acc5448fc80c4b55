// The window and GL context. Display modes and viewport fitting come with the renderer foundation.
#include "render/display.h"

SDL_Window* window = nullptr;
SDL_GLContext glContext = nullptr;
int swapPacesLoop = 0;

void renderSwapBuffers()
{
    if (window)
        SDL_GL_SwapWindow(window);
}

// Until the renderer foundation these entry points do nothing.
void renderResetViewport() {}
void renderApplySwapInterval() {}
void renderToggleFullScreen() {}
