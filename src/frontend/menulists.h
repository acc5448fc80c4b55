// The display lists of the rank letters, the credits and novice-ending pages, the shared atlas (button glyphs,
// the bonus stamp, the pause panel, the dialog boxes, the name entry and start-or-load boxes), the main menu and
// the instruction pages. 0 until built.
#pragma once
#include <cstdint>

extern uint32_t rankDL[5];
extern uint32_t creditsDL, easyEndDL;
extern uint32_t globalADL[3], globalBDL[3], globalYDL[3];
extern uint32_t globalSpaceDL, globalEscapeDL, globalLShiftDL, globalBONUSDL;
extern uint32_t globalPauseDL, globalPauseNonGmLvlDL, globalPauseTutorialDL;
extern uint32_t globalPauseWhiteDL[5], globalPauseWhiteNonGmLvlDL[5];
extern uint32_t globalDeleteConfDL, globalResTimerDL, globalRestartConfDL, globalStartLoadCancelDL, nameInputDL;
extern uint32_t mainTextDL, mainPlayDL, mainPlayWhiteTextDL, mainPlayConfirmStandardDL, mainPlayConfirmNoviceDL,
    mainPlayConfirmStandardWhiteDL, mainPlayConfirmNoviceWhiteDL, mainExtrasDL, mainExtrasWhiteTextDL, mainOptionsDL,
    mainOptionsWhiteTextDL, mainQuitDL, mainQuitWhiteTextDL, mainQuitConfirmDL;
extern uint32_t pauseExitConfirmDL, pauseExitnSaveConfirmDL;
extern uint32_t instDL[3], instLeftArrowDL, instRightArrowDL;

// Each right after the texture it draws from.
void buildRankLists();
void buildCreditsList();
void buildEasyEndList();
// The shared atlas's, the main menu's, the pause screen's and the instruction pages' lists, in that order.
void buildMenuLists();
