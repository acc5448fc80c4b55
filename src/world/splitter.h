// Splitters: relays that pass a signal on to many targets and wake dormant enemies. They are run by whoever
// signals them, never by the kind-list walk.
#pragma once

#include "world/agent.h"

void splitterExecute(AiAgent* a);
