// Collectible pages: a collected page leaves its lists in its own next step, which follows the girl's.
#include "world/page.h"

#include "shell/gamestate.h"
#include "world/motion.h"
#include "world/registry.h"

void pageExecute(AiAgent* a)
{
    if (a->health == 0) {
        aiTypeRemove(a);
        return;
    }
    // The bonus levels 13 and 15 show each page's own picture.
    if (CURRENT_LEVEL == 13 || CURRENT_LEVEL == 15)
        a->action = a->param + 1;
    aiAnimateLoop(a);
}
