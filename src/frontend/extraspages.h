// The pages of the extras screen and their own animation: each page's scroll and the opacity of its arrows, kept
// between visits and moved only while the page is drawn.
#pragma once

extern float extraLvlOffsetY, extraLvlUpArrowA, extraLvlDnArrowA;
extern float extraBBOffsetY, extraBBUpArrowA, extraBBDnArrowA;
extern float extraGalOffsetY, extraGalArrowA; // one opacity for both arrows
extern float extraVidOffsetY, extraVidUpArrowA, extraVidDnArrowA;
extern float extraCrdUpArrowA, extraCrdDnArrowA; // the credits' scroll is the screen's extraCrdOffsetY

// Draws page tab (an ExtrasTab) under whatever translation the caller set.
void renderExtraScreen(int tab);
