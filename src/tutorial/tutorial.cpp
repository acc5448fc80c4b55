// The lesson mode around the scripts: the lesson table, the lesson start, the tutorial's own world step, the
// reset, the lesson badges and the end of a lesson with its chaining.
#include "tutorial/tutorial.h"

#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/frontstate.h"
#include "frontend/progress.h"
#include "render/frame.h"
#include "render/rendertarget.h"
#include "shell/hooks.h"
#include "shell/scores.h"
#include "tutorial/lessons.h"
#include "tutorial/lessonstate.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/passes.h"
#include "world/registry.h"

const Lesson LESSONS[LESSON_COUNT] = {
    // script, first demonstration step, summary pages, good sound on a pass, the turn hides its panel
    {tutorialBasicAttack, 12, 1, -1, 0, 0},  {tutorialSideKick, 1, 2, -1, 0, 0},   {tutorialUpKick, 1, 3, -1, 0, 0},
    {tutorialAirHit, 1, 5, -1, 0, 1},        {tutorialDashAttack, 1, 6, 7, 1, 1},  {tutorialDuck, 2, 4, -1, 0, 0},
    {tutorialMakeCheckpoint, 1, 8, 9, 1, 0}, {tutorialAirJuggle, 1, 10, -1, 1, 0}, {tutorialDropKill, 1, 11, -1, 1, 1},
    {tutorialSlideTrip, 1, 12, -1, 1, 0},    {tutorialBombPunch, 1, 13, -1, 1, 1},
};

namespace {

// The last lesson frame with its overlay, drawn into the window-size target for the screen shown under the start
// of level 1. The caller has put the game on that screen, which takes the plain drawing path, so the target
// holds the whole frame.
void captureLastFrame()
{
    fboBindTMP2();
    render();
    tutRender();
    fboUnbind();
}

void resetLessonState()
{
    TUTORIAL_PLAYBACK = 0;
    TUTORIAL_STATE = TUTSTATE_START;
    TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
    tutorial_timer = 0;
    tutorial_failures = 0;
}

// Leaving the mode leaves the machine as a cold start has it, so nothing of the lesson reaches the next level.
void leaveLessonState()
{
    resetLessonState();
    tutorialEndRequested = 0;
    oldAccept = oldEscape = oldHealth = oldStretchTime = 0;
    TUTORIAL_MESSAGE[1] = TUTORIAL_MESSAGE[2] = TUTPANEL_NONE;
}

// The first lessons chain while none after this one up to lesson 5 was entered and the next is still new.
bool chainsToNext(int32_t i)
{
    if (i > 5)
        return false;
    for (int32_t k = i + 1; k <= 5; k++)
        if (TUT_FLAG[k] == PROGRESS_SEEN)
            return false;
    return TUT_FLAG[i + 1] == PROGRESS_NEW;
}

bool levelOneIsNew() { return (EASY_FLAG ? LEVEL_EASY_FLAG[1] : LEVEL_FLAG[1]) == PROGRESS_NEW; }

void backToTheSelection()
{
    tutorialCalls.music(0);
    leaveLessonState();
    TUTORIAL_FLAG = 0;
    CURRENT_SCREEN = SCREEN_SELECTION;
    GAME_STATE = GAME_STATE_MENU;
    tutorialCalls.newFlags();
}

} // namespace

const TutorialCalls TUTORIAL_CALLS_OF_THE_GAME = {loadMusic, nullptr, screenSetExtrasNEWFlags, captureLastFrame};
TutorialCalls tutorialCalls = TUTORIAL_CALLS_OF_THE_GAME;

void startLesson(int32_t lesson)
{
    if (lesson < 0 || lesson >= LESSON_COUNT)
        return;
    SELECT_TUT_INDEX = lesson;
    TUT_FLAG[lesson] = PROGRESS_SEEN;
    TUTORIAL_FLAG = 1;
    tutorialCalls.music(0);
    gameHooks.startLevel(lesson, 0);
    if (GAME_STATE != GAME_STATE_QUIT)
        GAME_STATE = GAME_STATE_PLAY;
}

void tutAiDetermine()
{
    if (girlAI && !TUTORIAL_PLAYBACK)
        girlDetermine(girlAI);
    aiDetermineEnemies();
}

void tutAiExecute()
{
    aiExecuteGirl();
    // The script sees the girl after her move and every other agent before its own: a victim's hitFrom and
    // kickPush are still set in the step of the hit.
    lessonStep();
    aiExecuteOthers();
}

void tutorialLevelStart()
{
    if (!TUTORIAL_FLAG)
        leaveLessonState();
}

void tutFinishStep()
{
    if (tutorialEndRequested)
        endTutorial();
}

void tutReset()
{
    leaveLessonState();
    // The lesson's first step is the script's: the player's held controls never reach the girl before it.
    TUTORIAL_PLAYBACK = 1;
    clearAttemptRoom();
}

void endTutorial()
{
    tutorialEndRequested = 0;
    const int32_t i = SELECT_TUT_INDEX;
    if (i < 0 || i >= LESSON_COUNT) {
        backToTheSelection();
        return;
    }
    TUT_FLAG[i] = PROGRESS_SEEN;
    if (chainsToNext(i)) {
        // The mode, the music and the play state go on; only the level is rebuilt.
        resetLessonState();
        SELECT_TUT_INDEX = i + 1;
        gameHooks.startLevel(i + 1, 0);
        tutorialCalls.newFlags();
        return;
    }
    if (i == LESSON_MAKE_CHECKPOINT && BB_flag[BADGE_TUTORIALS_BASIC] <= PROGRESS_NEW && levelOneIsNew() &&
        tutorialCalls.startLevelOne) {
        CURRENT_SCREEN = SCREEN_TUTORIAL;
        GAME_STATE = GAME_STATE_MENU;
        tutorialCalls.capture();
        SELECT_INDEX = 1;
        TUTORIAL_FLAG = 0;
        // Whatever the videos do, level 1 is played under the player's own input.
        leaveLessonState();
        tutorialCalls.startLevelOne(1);
        // The start marks the level seen once it has started; a level that could not start leaves the player on
        // the selection rather than on a screen with nothing to do.
        if (levelOneIsNew()) {
            backToTheSelection();
            return;
        }
        tutorialCalls.newFlags();
        return;
    }
    backToTheSelection();
}
