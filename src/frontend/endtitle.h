// The results page's pictures and timers: what the level-end rules start and the results page runs on.
#pragma once
#include <cstdint>

extern int32_t END_TIMER;    // update steps since the level end; 10000 once accept or cancel finished the count-up
extern int32_t EP_HM_TIMER;  // the second end picture's countdown: -1 idle, 121 started, down to 0
extern int32_t EP_RIP_TIMER; // drawn frames into the current unlock page; -1 once the pages are over
extern int32_t EPRank;       // the rank of the results: 0 S .. 4 D
// The unlock pages still to show: a new lesson, a gallery key, a bonus-level token.
extern int32_t EPRipTutorial_FLAG, EPRipArt_FLAG, EPRipLevel_FLAG;

// Steps of the end picture's slide, after which accept acts.
constexpr int32_t END_SLIDE_STEPS = 90;

// Loads the end pictures of CURRENT_LEVEL into endTitle1GL and endTitle2GL; a picture that fails leaves its
// texture as it was.
void loadEndTitleImages();
// Starts the page: the pictures, and every timer at its start.
void loadEndTitlePage();
// The end picture's offset above its place after `steps` update steps: 720 at 0, eased to exactly 0 at 90.
float endTitleSlidePos(int32_t steps);
// Levels 1, 4, 7, 10 and 11 have a second end picture.
bool levelHasSecondEndPicture(int32_t level);
