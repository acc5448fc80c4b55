// The pages of the extras screen and their own animation: each page's scroll and the opacity of its arrows, kept
// between visits and moved only while the page is drawn.
#pragma once
#include <cstdint>

extern float extraLvlOffsetY, extraLvlUpArrowA, extraLvlDnArrowA;
extern float extraBBOffsetY, extraBBUpArrowA, extraBBDnArrowA;
extern float extraGalOffsetY, extraGalArrowA; // one opacity for both arrows
extern float extraVidOffsetY, extraVidUpArrowA, extraVidDnArrowA;
extern float extraCrdUpArrowA, extraCrdDnArrowA; // the credits' scroll is the screen's extraCrdOffsetY

// The best results of bonus level 12 + i as its side panel writes them: the rank, the score, the best time without
// its hundredths, the hundredths, and the pages.
struct ExtrasLevelResults {
    char rank[256], score[256], time[256], hundredths[8], pages[256];
};
ExtrasLevelResults extrasLevelResults(int i);
// The scale of a page's counter: 0.75 for none, else pulsing around 1 with the menu frame.
float extrasCounterScale(int32_t n);

// Draws page tab (an ExtrasTab) under whatever translation the caller set.
void renderExtraScreen(int tab);
