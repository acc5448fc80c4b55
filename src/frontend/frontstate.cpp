// The front end's state that the rest of the game reads and writes.
#include "frontend/frontstate.h"

int32_t CURRENT_SCREEN = SCREEN_MAIN;
int32_t GAME_STATE_OLD = 0;
char REPLAY_DETAILS[256];
int32_t PAUSE_INDEX = 0;
int32_t SELECT_INDEX = 0;
int32_t SELECT_TUT_INDEX = 0;
float titleScreenPos = 0.0f;

void screensLevelStart()
{
    if (CURRENT_SCREEN != SCREEN_PAUSE)
        PAUSE_INDEX = 0;
}

void screensSkipTitleCard() { titleScreenPos = 720.0f; }
