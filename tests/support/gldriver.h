// Keeps the system's GL driver loaded to the end of a test program.
#pragma once

// The leak checker names the library of each allocation only while it is loaded, and the suppressions of
// the GL driver's own leaks match those names; closing the last GL window unloads the driver. Call this
// while a GL context exists, before the window is closed.
void keepGlDriverLoaded();
