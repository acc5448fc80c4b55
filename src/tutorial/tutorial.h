// The lesson mode: its passes over the agents and its overlay. TUTORIAL_FLAG and TUTORIAL_PLAYBACK are the
// game's mode (shell/gamestate.h).
#pragma once

// The lessons' message sheet ("Screens/tutorial.png" of the language folder), 0 until it is loaded.
extern unsigned int tutorialGL;

void initTutorial();
void tutAiDetermine();
void tutAiExecute();
void tutRender();
void tutorialCleanup();
// Resets the lesson for a fresh attempt; the map loader calls it before a lesson's map is read.
void tutReset();
