// The per-step passes over the agents: every kind's decision and execution step, in the fixed order of kinds.
#include "world/passes.h"

#include "world/bbubble.h"
#include "world/bomber.h"
#include "world/checkpointmarker.h"
#include "world/door.h"
#include "world/fswitch.h"
#include "world/ghost.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/hlbladedoor.h"
#include "world/hrbladedoor.h"
#include "world/levelend.h"
#include "world/page.h"
#include "world/platform.h"
#include "world/registry.h"
#include "world/saw.h"
#include "world/spikeblob.h"
#include "world/squidy.h"
#include "world/stabby.h"
#include "world/stretch.h"
#include "world/timer.h"
#include "world/trigger.h"
#include "world/vbladedoor.h"
#include "world/wswitch.h"

void aiWalkKind(int type, void (*fn)(AiAgent*))
{
    AiAgent* a = aiTypeHead[type];
    while (a) {
        fn(a);
        a = a->typeNext; // read after the call: fn may have removed a or its successor
    }
}

void aiDetermine()
{
    if (girlAI)
        girlDetermine(girlAI);
    aiDetermineEnemies();
}

void aiDetermineEnemies()
{
    aiWalkKind(AI_STRETCH, stretchDetermine);
    aiWalkKind(AI_SPIKEBLOB, spikeblobDetermine);
    aiWalkKind(AI_BOMBER, bomberDetermine);
    aiWalkKind(AI_STABBY, stabbyDetermine);
    aiWalkKind(AI_GHOST, ghostDetermine);
}

void aiExecute()
{
    aiExecuteGirl();
    aiExecuteOthers();
}

void aiExecuteGirl()
{
    aiWalkKind(AI_PLATFORM, platformExecute); // platforms move first, so riders are carried before they act
    if (girlAI)
        girlExecute(girlAI);
}

void aiExecuteOthers()
{
    aiWalkKind(AI_SAW, sawExecute);
    aiWalkKind(AI_STRETCH, stretchExecute);
    aiWalkKind(AI_SPIKEBLOB, spikeblobExecute);
    aiWalkKind(AI_PAGE, pageExecute);
    checkpointExecute(&checkpointAI);
    aiWalkKind(AI_LEVELEND, levelendExecute);
    aiWalkKind(AI_SQUIDY, squidyExecute); // the squidy decides inside its own step
    aiWalkKind(AI_DOOR, doorExecute);
    aiWalkKind(AI_FSWITCH, fswitchExecute);
    aiWalkKind(AI_WSWITCH, wswitchExecute);
    aiWalkKind(AI_VBLADEDOOR, vbladedoorExecute);
    aiWalkKind(AI_HLBLADEDOOR, hlbladedoorExecute);
    aiWalkKind(AI_HRBLADEDOOR, hrbladedoorExecute);
    aiWalkKind(AI_BBUBBLE, bbubbleExecute);
    aiWalkKind(AI_BOMBER, bomberExecute);
    aiWalkKind(AI_STABBY, stabbyExecute);
    aiWalkKind(AI_GHOST, ghostExecute);
    aiWalkKind(AI_TIMER, timerExecute);
    aiWalkKind(AI_TRIGGER, triggerExecute);
    gibExecute();
    // Kinds 0, 3, 5, 8, 9, 24 and 25 are not walked: the girl runs through girlAI, spears and the inert kinds
    // have no step, only checkpointAI runs of the markers, the horizon is never listed and splitters run when
    // signalled.
}
