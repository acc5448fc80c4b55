// The pause screen. Until its issue lands it only stands in for it: over the frozen level it shows the pause
// panel, accept resumes play with the accept sound and escape leaves to the menus (OLD_SCREEN) with the
// front-end music, as the pause's exit does.
#include "audio/sound.h"
#include "frontend/menulists.h"
#include "frontend/screens.h"
#include "render/frame.h"
#include "render/gldevice.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "world/agent.h"

void updateSCPause()
{
    if (menuAcceptFlag) {
        playSound[SND_MENU_SELECTED] = 1;
        GAME_STATE = GAME_STATE_OLD;
    } else if (menuEscapeFlag) {
        playSound[SND_MENU_SELECTED] = 1;
        screenCalls.checkpointFiles();
        screenCalls.music(0);
        CURRENT_SCREEN = OLD_SCREEN;
    }
}

void renderSCPause()
{
    if (girlAI) {
        GLDevice.glPushMatrix();
        render();
        GLDevice.glPopMatrix();
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    GLDevice.glCallList(TUTORIAL_FLAG ? globalPauseTutorialDL : globalPauseNonGmLvlDL);
    GLDevice.glCallList(globalPauseWhiteNonGmLvlDL[0]);
}
