// The lesson mode: its passes over the agents and its overlay.
#pragma once
#include <cstdint>

extern int32_t TUTORIAL_FLAG; // non-zero while a lesson runs

void initTutorial();
void tutAiDetermine();
void tutAiExecute();
void tutRender();
void tutorialCleanup();
