// The main loop: one pass per displayed frame, dispatched on the game state, with the extra step of FORCE_30FPS.
#pragma once

// One pass of the main loop: at most one drawn frame, then the limiter.
void mainLoopPass();
