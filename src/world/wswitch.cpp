// Wall buttons: an up kick at rest, or a signal, presses the button and sends.
#include "world/wswitch.h"

#include "audio/sound.h"
#include "world/motion.h"
#include "world/signal.h"

namespace {
constexpr int32_t BUTTON_REST_FRAME = 11;
}

void wswitchExecute(AiAgent* w)
{
    const AiAgent* g = girlAI;
    bool kicked = w->kickPush && g && g->action == AN_UP_KICK && w->frame == BUTTON_REST_FRAME;
    if (kicked || w->inputY == 1)
        switchFire(w, SND_WSWITCH); // the press animation restarts
    w->kickPush = 0;
    aiAnimateAndHoldEnd(w);
}
