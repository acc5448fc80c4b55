// The level start: every module's own level start, called in the order that matters.
#pragma once

// Starts `level` (1..16, or a lesson 0..10 while TUTORIAL_FLAG is set). reload non-zero rebuilds the agents
// from the object set only; zero also lets a story level resume from its checkpoint file.
void startLevel(int level, int reload);
