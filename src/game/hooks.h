// Connects the calls that go up from below (shell/hooks.h) to the parts above them.
#pragma once

// Points every entry of gameHooks at its real function: the renderer's window, the world's checkpoint request
// and girl, the level selection and the level start.
void connectGameHooks();
