// Floor levers: a side kick from the right side, or a signal, throws the lever to its other pose and sends.
#include "world/fswitch.h"

#include "audio/sound.h"
#include "world/motion.h"
#include "world/signal.h"

namespace {
constexpr int32_t LEVER_REST_FRAME = 6;
}

void fswitchExecute(AiAgent* f)
{
    int32_t pose = -1;
    const AiAgent* g = girlAI;
    if (f->kickPush && g && g->action == AN_SIDE_KICK && f->frame == LEVER_REST_FRAME) {
        bool sameFacing = (f->facingRight != 0) == (g->facingRight != 0);
        // A kick from the side the lever points to does not throw it.
        if (f->action == AN_PUNCH_3 && !sameFacing)
            pose = AN_PUNCH_2;
        else if (f->action == AN_PUNCH_2 && sameFacing)
            pose = AN_PUNCH_3;
    }
    if (pose < 0 && f->inputY >= 1)
        pose = f->action == AN_PUNCH_2 ? AN_PUNCH_3 : AN_PUNCH_2;
    if (pose >= 0) {
        f->action = pose;
        switchFire(f, SND_FSWITCH);
    }
    f->kickPush = 0;
    aiAnimateAndHoldEnd(f);
}
