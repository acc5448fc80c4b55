// The input step. Until the input issue lands this only pumps events and honours a quit request;
// the keyboard record, menu edges, text entry and replay recording join it there.
#include "shell/input.h"

#include "shell/mainloop.h"

#include <SDL2/SDL.h>

void inputInit() {}

void input()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT)
            GAME_STATE = GAME_STATE_QUIT;
}

void inputCleanup() {}
