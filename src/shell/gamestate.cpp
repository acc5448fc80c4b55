// What the game is doing.
#include "shell/gamestate.h"

// Holds the shared mode state, which starts in the menu.
int32_t GAME_STATE = GAME_STATE_MENU;
int32_t CURRENT_LEVEL = 0;
int32_t REPLAY_SPEED = 1;
int32_t EASY_FLAG = 0;
int32_t TUTORIAL_FLAG = 0;
int32_t TUTORIAL_PLAYBACK = 0;

// Tests GAME_STATE at the call, so set it first.
bool levelFilesNovice() { return EASY_FLAG && GAME_STATE != GAME_STATE_REPLAY; }
