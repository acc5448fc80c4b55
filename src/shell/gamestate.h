// What the game is doing, read by every subsystem and by the ground itself: the game state, the level, the replay
// speed and the novice and lesson modes. The parts that change mode write these; everyone else only reads them.
// The screen being shown is the front end's (frontend/frontstate.h).
#pragma once
#include <cstdint>

enum : int32_t {
    GAME_STATE_QUIT = 0,   // leave the main loop after the current pass
    GAME_STATE_MENU = 1,   // the front end's screens run
    GAME_STATE_PLAY = 2,   // a level runs under the player's input
    GAME_STATE_REPLAY = 3, // a recorded run plays back
};

extern int32_t GAME_STATE;
extern int32_t CURRENT_LEVEL;     // the level being played or replayed
extern int32_t REPLAY_SPEED;      // 1..16: in a replay only every REPLAY_SPEED-th step is drawn
extern int32_t EASY_FLAG;         // 0 standard, 1 novice (set by the front end)
extern int32_t TUTORIAL_FLAG;     // non-zero while a lesson runs (set by the front end and the tutorial)
extern int32_t TUTORIAL_PLAYBACK; // non-zero while a lesson's script drives the girl

// A level start loads the novice level files in novice mode, but never for a replay: the boards hold standard
// runs only, and no novice file need exist for the level being replayed.
bool levelFilesNovice();
