// Area triggers that signal their targets when a chosen kind comes near. Until its issue this entry point does nothing.
#include "world/trigger.h"

void triggerExecute(AiAgent*) {}
