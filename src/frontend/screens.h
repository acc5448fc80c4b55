// The menu screens and their state machine. CURRENT_SCREEN, its screen ids and the novice flag are the game's
// mode (shell/gamestate.h).
#pragma once
#include <cstdint>

extern int32_t GAME_STATE_OLD; // the game state the pause screen returns to
// The caption of the replay being watched, "%s - Rank %d - Time %s"; the leaderboard screen writes it when a replay
// starts and the HUD shows it during the replay.
extern char REPLAY_DETAILS[256];
extern int32_t PAUSE_INDEX;  // the selected pause item
extern int32_t SELECT_INDEX; // the selected row of the level selection
extern float titleScreenPos; // how far the title card has slid away: 0 shown .. 720 gone

void initScreens();
void screenSetFlagsPreSelection();
// The progress rules of a finished level, standard and novice.
void screenSetFlagsPostLevel();
void screenSetFlagsPostEasyLevel();
void updateScreens();
void renderScreens();
void screensCleanup();
// The level start's part: the pause selection is kept only by a restart from the pause screen.
void screensLevelStart();
// A level resumed from its checkpoint file shows no title card.
void screensSkipTitleCard();
