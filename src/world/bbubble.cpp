// Blood bubbles, the power pickups: a popped bubble leaves its lists in its own next step.
#include "world/bbubble.h"

#include "world/motion.h"
#include "world/registry.h"

void bbubbleExecute(AiAgent* a)
{
    if (a->health == 0) {
        aiTypeRemove(a);
        return;
    }
    a->action = AN_IDLE;
    aiAnimateLoop(a);
}
