// The menu screens and their state machine.
#pragma once
#include <cstdint>

enum : int32_t {
    SCREEN_SELECTION = 1,
    SCREEN_START_TITLE = 8,
    SCREEN_END_TITLE = 9,
    SCREEN_PAUSE = 10,
    SCREEN_LEADERBOARD = 12,
    SCREEN_REPLAY_END = 15,
};

extern int32_t CURRENT_SCREEN;
extern int32_t GAME_STATE_OLD; // the game state the pause screen returns to
extern int32_t EASY_FLAG;      // 0 standard, 1 novice
extern int32_t PAUSE_INDEX;    // the selected pause item
extern int32_t SELECT_INDEX;   // the selected row of the level selection
extern float titleScreenPos;   // how far the title card has slid away: 0 shown .. 720 gone

void initScreens();
void screenSetFlagsPreSelection();
void updateScreens();
void renderScreens();
void screensCleanup();
