// The results page after a level. Until its issue lands it only stands in for the page so a finished level does
// not leave the player on an empty screen: accept or escape goes to the level selection with the front-end music,
// as leaving the results does; other enters a standard run into the level's boards under the player's name (the
// name entry comes with the page) and opens them.
#include "audio/sound.h"
#include "effects/score.h"
#include "frontend/leaderboardscreen.h"
#include "frontend/screens.h"
#include "shell/checkpoint.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "shell/leaderboard.h"
#include "shell/replay.h"

// The run of this page is on the boards.
static bool entered = false; // CURRENT_FRAME is the level's time while the page shows

static void enterRun()
{
    if (entered || EASY_FLAG || TUTORIAL_FLAG || CHECKPOINT_FROM_FILE || CURRENT_LEVEL < 1 || CURRENT_LEVEL > 16)
        return;
    entered = true;
    if (STA_UploadCheck(CURRENT_LEVEL, LB_KIND_TIME, CURRENT_FRAME))
        STA_Upload(CURRENT_LEVEL, LB_KIND_TIME, CURRENT_FRAME, RecCompressed, RecCompressedInd);
    if (STA_UploadCheck(CURRENT_LEVEL, LB_KIND_SCORE, CURRENT_SCORE))
        STA_Upload(CURRENT_LEVEL, LB_KIND_SCORE, CURRENT_SCORE, RecCompressed, RecCompressedInd);
}

void updateSCEndTitle()
{
    if (menuOtherFlag) {
        playSound[SND_MENU_SELECTED] = 1;
        enterRun();
        openLeaderboard(CURRENT_LEVEL, SCREEN_END_TITLE);
        return;
    }
    if (!menuAcceptFlag && !menuEscapeFlag)
        return;
    entered = false;
    playSound[SND_MENU_SELECTED] = 1;
    screenCalls.music(0);
    screenCalls.checkpointFiles();
    CURRENT_SCREEN = SCREEN_SELECTION;
}

void renderSCEndTitle() {}
