// The lesson mode: eleven lessons on small levels of their own, each a script run in the world step that shows
// a move, hands the girl to the player and judges the attempt. TUTORIAL_FLAG and TUTORIAL_PLAYBACK are the
// game's mode (shell/gamestate.h); the lesson state machine is tutorial/lessonstate.h.
#pragma once
#include "tutorial/lessonstate.h"

#include <cstdint>

// What the end of a lesson calls outside the tutorial, so a test can see each call. The story's first level is
// started by the level selection, which the start-up connects (game/hooks.cpp); without it the lesson that would
// lead there returns to the selection instead.
struct TutorialCalls {
    void (*music)(int id);
    void (*startLevelOne)(int32_t withVideo); // the level selection's start of level SELECT_INDEX
    int (*newFlags)();                        // the menus' NEW markers, after the flags changed
    void (*capture)();                        // the last lesson frame into the window-size target
};
extern TutorialCalls tutorialCalls;
extern const TutorialCalls TUTORIAL_CALLS_OF_THE_GAME;

// Starts a lesson from the menus: marks it played, enters the mode, the front-end music, the lesson's level;
// the caller has set CURRENT_SCREEN to the screen the lesson returns to.
void startLesson(int32_t lesson);

// The lesson's world step: the enemies' decisions, and the girl's unless the script drives her; then the
// execution pass with the lesson's script right after the girl. A lesson that ended in its script is carried
// out by tutFinishStep, after the step's other passes.
void tutAiDetermine();
void tutAiExecute();
// The end of the lesson step: an end the script asked for is carried out here, once every pass of the step has
// run, so the next lesson or level starts with a clean first step.
void tutFinishStep();
// Resets the lesson for a fresh attempt; the map loader calls it before a lesson's map is read.
void tutReset();
// The level start's part: a story level leaves the lesson machine as a cold start has it (a lesson's own map
// load has already reset it for its first step).
void tutorialLevelStart();
// Ends the running lesson: the next of the first lessons, story level 1 after a first run, or the selection.
void endTutorial();

// The overlay (tutorial/overlay.cpp): the sheet and its lists, and the drawing over the lesson's frame.
int initTutorial();
// Asks for the sheet to be decoded ahead, while the loading pictures show.
void tutorialPrefetch();
void tutRender();
void tutorialCleanup();
