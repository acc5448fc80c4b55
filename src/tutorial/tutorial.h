// The lesson mode: its passes over the agents and its overlay.
#pragma once
#include <cstdint>

extern int32_t TUTORIAL_FLAG;     // non-zero while a lesson runs
extern int32_t TUTORIAL_PLAYBACK; // non-zero while a lesson's script drives the girl

void initTutorial();
void tutAiDetermine();
void tutAiExecute();
void tutRender();
void tutorialCleanup();
// Resets the lesson for a fresh attempt; the map loader calls it before a lesson's map is read.
void tutReset();
