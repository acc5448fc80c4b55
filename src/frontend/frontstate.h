// The front end's state that the rest of the game reads and writes: the screen being shown, the screen ids, and
// what the world, the level start and the HUD hand over to the screens. The game's mode (GAME_STATE, EASY_FLAG,
// TUTORIAL_FLAG ...) stays with the ground, which reads it too; it comes along with this header.
#pragma once
#include "shell/gamestate.h"

#include <cstdint>

// The menu screens, the values of CURRENT_SCREEN.
enum ScreenId : int32_t {
    SCREEN_MAIN = 0,
    SCREEN_SELECTION = 1,
    SCREEN_UNUSED = 2, // never entered
    SCREEN_EXTRAS = 3,
    SCREEN_GALLERY = 4,
    SCREEN_OPTIONS = 5,
    SCREEN_OPTIONS_VIDEO = 6,
    SCREEN_OPTIONS_CONTROL = 7,
    SCREEN_START_TITLE = 8,
    SCREEN_END_TITLE = 9,
    SCREEN_PAUSE = 10,
    SCREEN_TUTORIAL = 11, // the last lesson's frame under the start of story level 1
    SCREEN_LEADERBOARD = 12,
    SCREEN_CREDITS = 13,
    SCREEN_EASY_END = 14,
    SCREEN_REPLAY_END = 15,
};
constexpr int SCREEN_COUNT = 16;

extern int32_t CURRENT_SCREEN; // the screen drawn and updated while GAME_STATE is GAME_STATE_MENU
extern int32_t GAME_STATE_OLD; // the game state the pause screen returns to
// The caption of the replay being watched, "%s - Rank %d - Score %s" (or "- Time %s" for a time entry); the
// leaderboard screen writes it when a replay starts and the HUD shows it during the replay.
extern char REPLAY_DETAILS[256];
extern int32_t PAUSE_INDEX;      // the selected pause item
extern int32_t SELECT_INDEX;     // the selected row of the level selection
extern int32_t SELECT_TUT_INDEX; // the lesson chosen (0..10), the level number of a lesson
extern float titleScreenPos;     // how far the title card has slid away: 0 shown .. 720 gone

// The level start's part: the pause selection is kept only by a restart from the pause screen.
void screensLevelStart();
// A level resumed from its checkpoint file shows no title card.
void screensSkipTitleCard();
// The progress rules of a finished level, standard and novice: run once by the world's level end.
void screenSetFlagsPostLevel();
void screenSetFlagsPostEasyLevel();
