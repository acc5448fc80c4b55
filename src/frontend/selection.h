// The level selection: the lesson row and the story levels' rows of either mode, the continue-or-restart
// question of a level with a checkpoint, and the level start shared with the results page and the lessons.
#pragma once
#include <cstdint>

struct BestScore;

extern int32_t SELECTION_MESSAGE_FLAG;                  // the continue-or-restart question is open
extern float selectYOffset;                             // the page's scroll, 0..720
extern float selectionLeftOffset, selectionRightOffset; // the lesson row's arrow bumps
// The video played when a level is started: cut-scenes before levels 1, 2, 5, 8 and 11, the page flip else.
extern const int32_t videoForLevel[12];
extern const char* const rankLetter[5];

// Starts level SELECT_INDEX: withVideo 1 plays its video and title card, 0 resumes it at once from its
// checkpoint file. Nothing starts when its title picture cannot be loaded.
void startLevelUnderUpdateSCSelectionNrm(int32_t withVideo);
// One drawn frame's motion of the page: the scroll eased toward the selected row, the bumps, the lesson row.
void selectionMotion();

// The texts of the standard mode's panel of a level's best results. A level never finished has no record to
// show: em dashes stand for its rank, score and time, and its pages read a dash over the pages it holds.
struct SelectionBestTexts {
    char rank[8], score[16], time[32], hundredths[8], pages[32];
};
SelectionBestTexts selectionBestTexts(const BestScore& best);
