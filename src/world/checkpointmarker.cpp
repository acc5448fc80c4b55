// The checkpoint marker (checkpointAI): it plays its appearing once when a checkpoint is made, then idles.
#include "world/checkpointmarker.h"

#include "world/motion.h"

void checkpointExecute(AiAgent* m)
{
    if (m->health == 0)
        return; // hidden
    if (m->action == AN_IDLE)
        aiAnimateLoop(m);
    else if (m->action == AN_APPEAR)
        aiAnimateTo(m, AN_IDLE);
}
