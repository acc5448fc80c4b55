// The results page after a level. Until its issue lands it only stands in for the page so a finished level does
// not leave the player on an empty screen: accept or escape goes to the level selection with the front-end music,
// as leaving the results does.
#include "audio/sound.h"
#include "frontend/screens.h"
#include "shell/inputstate.h"

void updateSCEndTitle()
{
    if (!menuAcceptFlag && !menuEscapeFlag)
        return;
    playSound[SND_MENU_SELECTED] = 1;
    screenCalls.music(0);
    screenCalls.checkpointFiles();
    CURRENT_SCREEN = SCREEN_SELECTION;
}

void renderSCEndTitle() {}
