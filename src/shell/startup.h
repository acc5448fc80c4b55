// Start-up and shut-down of the whole program.
#pragma once

void init();
void cleanup();
// Ends the program at once from a loading wait after a quit request or a fatal error:
// SDL is shut down and the exit status tells whether an error was raised.
[[noreturn]] void shellQuitNow();
// The process's exit status at the end: 1 once a fatal error was raised, else 0.
int shellExitStatus();
