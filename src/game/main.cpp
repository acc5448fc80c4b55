// The program's entry: start-up, the main loop, shut-down. It takes no command-line arguments, but for the one its
// own crash handler gives it to show the message box.
#include "game/mainloop.h"
#include "game/startup.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "shell/startuptimes.h"

#include <SDL2/SDL.h>

int main(int argc, char** argv)
{
    if (messageBoxAsked(argc, argv))
        return messageBoxMain(argv);
    startupTimesInit();
    crashUseBoxProgram();
    init();
    while (GAME_STATE != GAME_STATE_QUIT)
        mainLoopPass();
    errorBoxShow(ERROR_BOX_SECONDS); // a fatal error ended the loop: the player reads why before the window goes
    cleanup();
    SDL_Quit();
    return shellExitStatus();
}
