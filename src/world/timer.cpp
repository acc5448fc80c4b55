// Timers that signal their targets periodically. Until its issue this entry point does nothing.
#include "world/timer.h"

void timerExecute(AiAgent*) {}
