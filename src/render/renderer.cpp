// Renderer start-up. Until the renderer foundation lands this reads the settings and opens a plain
// window with a GL context; the fixed GL state, shared images and loading pictures come with it.
#include "render/renderer.h"

#include "render/display.h"
#include "shell/config.h"
#include "shell/log.h"
#include "shell/mainloop.h"
#include "shell/startup.h"

#include <SDL2/SDL.h>

void renderInit()
{
    initConfig();
    window = SDL_CreateWindow("Quorvane", SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                              SCREEN_X, SCREEN_Y, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        error("Unable to set SCREEN_X x SCREEN_Y window:", SDL_GetError());
        return;
    }
    glContext = SDL_GL_CreateContext(window);
    if (!glContext)
        error("Unable to create GL context:", SDL_GetError());
}

// Each loading wait ends the program at once after a quit request or a fatal error.
void renderFadeBegin(unsigned int* texture)
{
    *texture = 0;
    if (GAME_STATE == GAME_STATE_QUIT)
        shellQuitNow();
}

void renderFadeEnd(unsigned int)
{
    if (GAME_STATE == GAME_STATE_QUIT)
        shellQuitNow();
}
