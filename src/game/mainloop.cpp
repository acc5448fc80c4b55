// The main loop: dispatch on the game state, the extra step of FORCE_30FPS and the frame limiter.
#include "game/mainloop.h"

#include "audio/sound.h"
#include "frontend/screens.h"
#include "game/step.h"
#include "render/display.h"
#include "render/frame.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/limiter.h"
#include "shell/replay.h"
#include "shell/startuptimes.h"
#include "tutorial/tutorial.h"

// One simulation step of play or of a lesson, without drawing.
static void playStep(bool lesson)
{
    input();
    simulationStep(lesson);
}

// The extra step of FORCE_30FPS; returns whether it ran a step.
static bool extraStep()
{
    if (GAME_STATE == GAME_STATE_MENU) {
        input();
        updateScreens();
        return true;
    }
    if (TUTORIAL_FLAG || GAME_STATE == GAME_STATE_PLAY) {
        playStep(TUTORIAL_FLAG != 0);
        sndUpdate();
        return true;
    }
    return false; // a replay runs no extra step
}

// The main step; returns whether it drew a frame.
static bool mainStep()
{
    if (GAME_STATE == GAME_STATE_MENU) {
        if (startupTimesMenuReady()) // the start-up benchmark's clock stops at the menu's first input step
            return false;
        input();
        updateScreens();
        renderScreens();
        renderSwapBuffers();
        sndUpdate();
        return true;
    }
    if (TUTORIAL_FLAG) {
        playStep(true);
        bool drawn = false;
        if (TUTORIAL_FLAG) { // a lesson that ended during its step draws nothing
            render();
            tutRender();
            renderSwapBuffers();
            drawn = true;
        }
        sndUpdate();
        return drawn;
    }
    if (GAME_STATE == GAME_STATE_PLAY) {
        playStep(false);
        render();
        renderSwapBuffers();
        sndUpdate();
        return true;
    }
    if (GAME_STATE == GAME_STATE_REPLAY) {
        playStep(false);
        bool drawn = false;
        if (REPLAY_SPEED > 0 && CURRENT_FRAME % REPLAY_SPEED == 0) {
            render();
            renderSwapBuffers();
            drawn = true;
        }
        sndUpdate();
        return drawn;
    }
    return false;
}

void mainLoopPass()
{
    limiterPassStart();
    int steps = 1;
    if (FORCE_30FPS && extraStep())
        steps = 2;
    // The state is read again: the extra step may have changed it.
    bool replay = GAME_STATE == GAME_STATE_REPLAY && !TUTORIAL_FLAG;
    bool drawn = mainStep();
    limiterWorkDone();
    // A replay pass that draws nothing is not paced, so REPLAY_SPEED really speeds playback up.
    waitlimit(steps, drawn || !replay);
}
