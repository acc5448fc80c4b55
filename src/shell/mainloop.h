// The main loop: game states, one pass per displayed frame, the frame limiter and the frame-time dump.
#pragma once
#include <SDL2/SDL.h>
#include <cstdint>

enum : int32_t {
    GAME_STATE_QUIT = 0,   // leave the main loop after the current pass
    GAME_STATE_MENU = 1,   // the front end's screens run
    GAME_STATE_PLAY = 2,   // a level runs under the player's input
    GAME_STATE_REPLAY = 3, // a recorded run plays back
};

extern int32_t GAME_STATE;
extern int32_t CURRENT_LEVEL; // the level being played or replayed
extern int32_t REPLAY_SPEED;  // 1..16: in a replay only every REPLAY_SPEED-th step is drawn

// Frame limiter state.
constexpr int32_t WAIT_TIME_DELAY_MAX = 288; // sixths of a millisecond: the most the debug keys set
extern int32_t MS_LIMIT;
extern uint32_t oldTime;
extern uint32_t now;
extern int32_t FRAMES_MS;
extern int32_t ms[256];
extern uint8_t msIndex;
extern int32_t tmpWAIT_DELAY;
extern int32_t FRAMES_MS_OVERFLOW;

// The loop's monotonic clock in microseconds, and a wait until it reaches a given time.
// Tests replace these to drive the limiter by hand.
extern uint64_t (*loopMicros)();
extern void (*loopSleepUntil)(uint64_t micros);
// When the current pass began, and when its work ended (microseconds of loopMicros).
extern uint64_t passStartUs;
extern uint64_t passEndUs;

// One pass of the main loop: at most one drawn frame, then the limiter.
void mainLoopPass();
// The limiter at the end of a pass; steps is the number of simulation steps the pass ran,
// drawn whether it drew a frame. Returns the microseconds it waited.
uint64_t waitlimit(int steps, bool drawn);
void errorPrintFPS();
