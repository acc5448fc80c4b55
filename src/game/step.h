// The simulation step after the input step, the one list of passes that both the game and the tests step.
#pragma once

// One simulation step after the input step (which has already carried out the checkpoint request and taken
// this step's input): the camera, the agents' decision and execution passes (the lesson's own while a lesson
// runs), the particles and the HUD's logic.
void simulationStep(bool lesson);
