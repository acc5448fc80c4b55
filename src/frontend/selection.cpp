// The level selection. Until its issue lands it only stands in for the page so the demo can be played: it shows
// the page of the mode chosen, accept starts story level 1 straight into play (no video, no title card) and
// cancel turns the page back to the main menu.
#include "frontend/selection.h"

#include "audio/sound.h"
#include "frontend/menulists.h"
#include "frontend/screens.h"
#include "frontend/selectionlists.h"
#include "render/gldevice.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/inputstate.h"

float selecttutXPos = 0.0f;
const char* const rankLetter[5] = {"S", "A", "B", "C", "D"};

void updateSCSelectionNrm()
{
    if (menuAcceptFlag) {
        playSound[SND_MENU_SELECTED] = 1;
        TUTORIAL_FLAG = 0;
        CURRENT_LEVEL = 1;
        screenCalls.music(CURRENT_LEVEL);
        gameHooks.startLevel(CURRENT_LEVEL, 0);
        screensSkipTitleCard();
        if (GAME_STATE != GAME_STATE_QUIT)
            GAME_STATE = GAME_STATE_PLAY;
    } else if (menuCancelFlag) {
        playSound[SND_MENU_SELECTED] = 1;
        pageBackTo(SCREEN_MAIN);
    }
}

void renderSCSelectionNrm()
{
    GLDevice.glCallList(EASY_FLAG ? selectEasyDL : selectNrmDL);
    GLDevice.glCallList(selectBkgDL[1]); // the selection atlas is bound by the page
    GLDevice.glCallList(selectTextDL[1]);
}
