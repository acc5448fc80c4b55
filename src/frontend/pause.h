// The pause screen over a frozen level or lesson: resume, options, three instruction pages, exit (with the
// level's checkpoint written to its file) and restart.
#pragma once
#include <cstdint>

// The items, the values of PAUSE_INDEX; a lesson has the first four.
enum PauseItem : int32_t {
    PAUSE_RESUME = 0,
    PAUSE_OPTIONS = 1,
    PAUSE_INSTRUCTIONS = 2,
    PAUSE_EXIT = 3,
    PAUSE_RESTART = 4,
};

extern int32_t pauseInstIndex; // the instructions page shown, 0..2; -1 for none
// How far the instructions' arrows are pushed outwards: 9 on a page turn, one less after every step.
extern int32_t instLeftArrowBump, instRightArrowBump;
extern int32_t PAUSE_EXIT_CONFIRM_FLAG, PAUSE_RESTART_FLAG; // the exit or the restart box is open

// Leaving writes the level's checkpoint to its file: a story level outside a lesson and a replay, after at
// least one checkpoint.
bool pauseExitSaves();
