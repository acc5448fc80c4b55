// The display lists of the level selection atlas: the page in either mode, the twelve rows' pictures and labels,
// the tabs, the small back buttons, the lesson NEW marker and the replay icon. 0 until built.
#pragma once
#include <cstdint>

constexpr int SELECT_ROWS = 12;
// The screen y of each row of the two-screen-tall selection page: the lesson row, then story levels 1 to 11.
extern float selTextPos[SELECT_ROWS];
extern float selecttutXPos; // how far the lesson row has scrolled
extern uint32_t selectBkgDL[SELECT_ROWS], selectTextDL[SELECT_ROWS], selectPulseDL[SELECT_ROWS];
// By inputGetGlyphIndex(): keyboard, Xbox, Nintendo, PlayStation, PlayStation with confirm and cancel swapped.
extern uint32_t selectBackDL[5];
extern uint32_t selectNrmDL, selectEasyDL, selectTabDL, selectEasyTabDL, selectTutNewDL, selectReplayIconDL;

void buildSelectionLists();
