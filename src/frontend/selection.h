// The level selection: the lesson row and the story levels' rows of either mode.
#pragma once

#include <cstdint>

extern float selecttutXPos; // how far the lesson row has scrolled

// Starts story level SELECT_INDEX: 1 with its video and title card, 0 at once. Until the selection's issue it
// always starts the level straight into play with its music, as the page's stand-in does.
void startLevelUnderUpdateSCSelectionNrm(int32_t withVideo);
