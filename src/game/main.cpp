// The program's entry: start-up, the main loop, shut-down. It takes no command-line arguments.
#include "game/mainloop.h"
#include "game/startup.h"
#include "shell/gamestate.h"
#include "shell/log.h"

#include <SDL2/SDL.h>

int main(int, char**)
{
    init();
    while (GAME_STATE != GAME_STATE_QUIT)
        mainLoopPass();
    cleanup();
    SDL_Quit();
    return shellExitStatus();
}
