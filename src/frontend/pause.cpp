// The pause screen: the item list over the frozen level, the instruction pages, and the exit and restart boxes.
#include "frontend/pause.h"

#include "audio/sound.h"
#include "frontend/buttons.h"
#include "frontend/drawing.h"
#include "frontend/menulists.h"
#include "frontend/progress.h"
#include "frontend/screens.h"
#include "render/frame.h"
#include "render/gldevice.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/inputstate.h"
#include "shell/stats.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"

// Runs the pause screen in one of four modes: the instruction pages, the exit box, the restart box
// or the item list. The list opens the others by setting pauseInstIndex or a box flag, and backing
// out of one resets its variable, so the next update is the list's again. Drawing reads the same
// variables: an instruction page replaces the whole picture, while a box lies over the level and
// the list.
int32_t pauseInstIndex = -1;
int32_t instLeftArrowBump = 0, instRightArrowBump = 0;
int32_t PAUSE_EXIT_CONFIRM_FLAG = 0, PAUSE_RESTART_FLAG = 0;

namespace {

constexpr int32_t INSTRUCTION_PAGES = 3;
constexpr int32_t ARROW_BUMP = 9;

void sound(int id) { playSound[id] = 1; }

// True only in the step the key goes down, so a held key moves one item and not one every update.
bool upPressed() { return menuUp && !menuUpOld; }
bool downPressed() { return menuDown && !menuDownOld; }
bool backPressed() { return menuEscapeFlag || menuCancelFlag; }

void restartLevel()
{
    GAME_STATE = GAME_STATE_OLD;
    // The level from its beginning: the checkpoints made so far are dropped with it.
    gameHooks.startLevel(CURRENT_LEVEL, 1);
}

void updateInstructions()
{
    if (menuLeftFlag) {
        sound(SND_MENU_UPLEFT);
        instLeftArrowBump = ARROW_BUMP;
        // Adding the page count first keeps the remainder from going negative: from page 0, (0 + 3
        // - 1) % 3 gives page 2.
        pauseInstIndex = (pauseInstIndex + INSTRUCTION_PAGES - 1) % INSTRUCTION_PAGES;
    } else if (menuRightFlag) {
        sound(SND_MENU_DOWNRIGHT);
        instRightArrowBump = ARROW_BUMP;
        pauseInstIndex = (pauseInstIndex + 1) % INSTRUCTION_PAGES;
    } else if (backPressed()) {
        sound(SND_MENU_SELECTED);
        pauseInstIndex = -1;
    }
}

void updateExitBox()
{
    if (menuAcceptFlag) {
        sound(SND_MENU_SELECTED);
        // The same test picks the box's picture in renderSCPause, so what the player confirms
        // matches what is done here.
        if (pauseExitSaves())
            checkpointFileSave();
        screenCalls.checkpointFiles();
        screenCalls.music(0);
        CURRENT_SCREEN = OLD_SCREEN;
        PAUSE_EXIT_CONFIRM_FLAG = 0;
        // Badges opened during play change the counts and the menus' new markers, so these are
        // worked out again on leaving.
        if (!TUTORIAL_FLAG)
            screenSetExtrasNEWFlags();
    } else if (backPressed()) {
        sound(SND_MENU_SELECTED);
        PAUSE_EXIT_CONFIRM_FLAG = 0;
    }
}

void updateRestartBox()
{
    if (menuAcceptFlag) {
        sound(SND_MENU_SELECTED);
        restartLevel();
        PAUSE_RESTART_FLAG = 0;
    } else if (backPressed()) {
        sound(SND_MENU_SELECTED);
        PAUSE_RESTART_FLAG = 0;
    }
}

void updateItems()
{
    // With n = 4, down from item 3 gives (3 + 1) % 4 = 0, so a lesson's cursor never steps onto
    // restart. An index of 4 held on entering a lesson comes back into range at the first move: up
    // gives 3, down gives 1.
    const int32_t n = TUTORIAL_FLAG ? 4 : 5;
    if (menuAcceptFlag) {
        sound(SND_MENU_SELECTED);
        switch (PAUSE_INDEX) {
        case PAUSE_RESUME: GAME_STATE = GAME_STATE_OLD; break;
        case PAUSE_OPTIONS:
            // The video options page looks at this to reload the paused level's parallax as soon
            // as that setting changes.
            PREPAUSE_SCREEN = SCREEN_PAUSE;
            pageFlipTo(SCREEN_OPTIONS);
            break;
        case PAUSE_INSTRUCTIONS: pauseInstIndex = 0; break;
        case PAUSE_EXIT: PAUSE_EXIT_CONFIRM_FLAG = 1; break;
        case PAUSE_RESTART:
            if (TUTORIAL_FLAG) {
                break; // a lesson has no restart item
            } else if (RESTART_WARNING_FLAG) {
                PAUSE_RESTART_FLAG = 1;
            } else {
                restartLevel();
                GAME_STATE = GAME_STATE_PLAY;
            }
            break;
        default: break;
        }
    } else if (upPressed()) {
        sound(SND_MENU_UPLEFT);
        PAUSE_INDEX = (PAUSE_INDEX + n - 1) % n;
    } else if (downPressed()) {
        sound(SND_MENU_DOWNRIGHT);
        PAUSE_INDEX = (PAUSE_INDEX + 1) % n;
    } else if (backPressed()) {
        sound(SND_MENU_SELECTED);
        GAME_STATE = GAME_STATE_OLD;
    }
}

// The highlighted item's list; an index the list lacks (a lesson's restart) highlights nothing.
uint32_t whiteItem(const uint32_t (&lists)[5], int32_t n)
{
    return PAUSE_INDEX >= 0 && PAUSE_INDEX < n ? lists[PAUSE_INDEX] : 0;
}

} // namespace

bool pauseExitSaves()
{
    // GAME_STATE_OLD is tested because it is the state that resuming goes back to. Levels from 12
    // up never save, and neither does a level with no checkpoint made yet.
    return !TUTORIAL_FLAG && CURRENT_LEVEL < 12 && ST_NUM_SAVES != 0 && GAME_STATE_OLD != GAME_STATE_REPLAY;
}

void updateSCPause()
{
    if (pauseInstIndex >= 0)
        updateInstructions();
    else if (PAUSE_EXIT_CONFIRM_FLAG)
        updateExitBox();
    else if (PAUSE_RESTART_FLAG)
        updateRestartBox();
    else
        updateItems();
    // A bump set in this step is first drawn one less.
    if (instLeftArrowBump > 0)
        instLeftArrowBump--;
    if (instRightArrowBump > 0)
        instRightArrowBump--;
}

void renderSCPause()
{
    // The upper bound guards the read of instDL, and the return below leaves the level undrawn
    // behind a page.
    if (pauseInstIndex >= 0 && pauseInstIndex < 3) {
        GLDevice.glCallList(instDL[pauseInstIndex]);
        renderDL(instLeftArrowDL, (float)-instLeftArrowBump, 0.0f);
        renderDL(instRightArrowDL, (float)instRightArrowBump, 0.0f);
        renderButton(BUTTON_BACK, 1150.0f, 50.0f);
        return;
    }
    // The frozen level, when one was built.
    if (girlAI) {
        // The matrix is restored and the colour set back to white, so nothing the level's drawing
        // changed in them can shift or tint the menu pictures.
        GLDevice.glPushMatrix();
        render();
        GLDevice.glPopMatrix();
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    uint32_t white;
    if (TUTORIAL_FLAG) {
        tutRender();
        GLDevice.glCallList(globalPauseTutorialDL);
        white = whiteItem(globalPauseWhiteNonGmLvlDL, 4);
    } else if (pauseExitSaves()) {
        GLDevice.glCallList(globalPauseDL);
        white = whiteItem(globalPauseWhiteDL, 5);
    } else {
        GLDevice.glCallList(globalPauseNonGmLvlDL);
        white = whiteItem(globalPauseWhiteNonGmLvlDL, 5);
    }
    // A 0 from whiteItem means no item is highlighted.
    if (white)
        GLDevice.glCallList(white);

    if (PAUSE_EXIT_CONFIRM_FLAG || PAUSE_RESTART_FLAG) {
        // updateItems sets these flags and does not run while either is set, so it never opens one
        // box over the other.
        GLDevice.glCallList(PAUSE_RESTART_FLAG     ? globalRestartConfDL
                                : pauseExitSaves() ? pauseExitnSaveConfirmDL
                                                   : pauseExitConfirmDL);
        renderButton(BUTTON_ACCEPT, 409.0f, 368.0f);
        renderButton(BUTTON_CANCEL, 693.0f, 368.0f);
    }
}
