// The menu screens. Until the front end lands, the menu only stands in for it so the demo can be played:
// it starts the first story level's music and goes straight into that level, and the pause screen shows the
// frozen level and resumes play on accept or escape with the accept sound. initScreens only reads the in-game
// text tables; the other entry points do nothing until then.
#include "frontend/screens.h"

#include "audio/sound.h"
#include "render/frame.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/ingametext.h"
#include "shell/inputstate.h"
#include "world/agent.h"

int32_t GAME_STATE_OLD = 0;
char REPLAY_DETAILS[256];
int32_t PAUSE_INDEX = 0;
int32_t SELECT_INDEX = 0;
float titleScreenPos = 0.0f;

void initScreens() { initInGameText(2); }
void screenSetFlagsPreSelection() {}
// Until the front end lands, a finished level awards nothing.
void screenSetFlagsPostLevel() {}
void screenSetFlagsPostEasyLevel() {}
void updateScreens()
{
    if (CURRENT_SCREEN == SCREEN_PAUSE) {
        if (menuAcceptFlag || menuEscapeFlag) {
            playSound[SND_MENU_SELECTED] = 1;
            GAME_STATE = GAME_STATE_OLD;
        }
        return;
    }
    EASY_FLAG = 0;
    TUTORIAL_FLAG = 0;
    CURRENT_LEVEL = 1;
    titleScreenPos = 720.0f; // no title card to slide away
    loadMusic(CURRENT_LEVEL);
    gameHooks.startLevel(1, 0);
    if (GAME_STATE != GAME_STATE_QUIT)
        GAME_STATE = GAME_STATE_PLAY;
}

void renderScreens()
{
    if (CURRENT_SCREEN == SCREEN_PAUSE && girlAI)
        render();
}
void screensCleanup() {}

void screensLevelStart()
{
    if (CURRENT_SCREEN != SCREEN_PAUSE)
        PAUSE_INDEX = 0;
}

void screensSkipTitleCard() { titleScreenPos = 720.0f; }

