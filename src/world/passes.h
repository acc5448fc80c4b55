// The per-step passes over the agents: every kind decides, then every kind acts, in the fixed order of kinds.
#pragma once

#include "world/agent.h"

// Walks the kind list of `type`, calling fn on each agent. The next agent is read after the call, so fn may
// take its own agent or the one after it out of the lists.
void aiWalkKind(int type, void (*fn)(AiAgent*));

void aiDetermine();
void aiExecute();
// The two passes in their parts, for a lesson's step, which runs its script between the girl and the rest:
// the enemies' decisions (after the girl's), the platforms and the girl, then every other kind.
void aiDetermineEnemies();
void aiExecuteGirl();
void aiExecuteOthers();
