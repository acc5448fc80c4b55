// Signals between the level's machinery: sending to targets and the firing of switches.
#include "world/signal.h"

#include "audio/sound.h"
#include "world/registry.h"
#include "world/splitter.h"
#include "world/tilecollide.h"

AiAgent* signalTarget(const AiAgent* sender, int k)
{
    if (!sender->pathX || sender->pathLen <= k)
        return nullptr;
    return aiSignalTarget(sender->pathX[k]);
}

void signalSend(AiAgent* t, const SignalSets& sets)
{
    if (typeInMask(t->type, sets.toggle)) {
        t->inputY = t->inputY == 1 ? 0 : 1;
        if (t->type == AI_SPLITTER)
            splitterExecute(t);
    } else if (typeInMask(t->type, sets.start) && t->inputY == 1) {
        t->inputY = 0; // a running one stays running
    }
}

void signalTargets(AiAgent* sender, const SignalSets& sets)
{
    for (int k = 0; k < 2; k++)
        if (AiAgent* t = signalTarget(sender, k))
            signalSend(t, sets);
}

void flipSwitchOpenDoor(AiAgent* s) { signalTargets(s, SWITCH_SIGNALS); }

// A switch whose target is a running timer sends nothing: a lever cannot restart a countdown under way.
static bool timerLocked(const AiAgent* s)
{
    for (int k = 0; k < 2; k++) {
        const AiAgent* t = signalTarget(s, k);
        if (t && t->type == AI_TIMER && t->inputY == 0)
            return true;
    }
    return false;
}

void switchFire(AiAgent* s, int soundId)
{
    aiCheckForAgentCollisionWithTiles(s, nullptr, {s->x, s->y});
    if (!s->inFloor)
        sndStartSound(soundId, s);
    s->frame = 0;
    s->frameTick = 0;
    s->frameTimer = 0.0f;
    s->inputY = 0;
    if (!timerLocked(s) && s->param != 2)
        flipSwitchOpenDoor(s);
    if (s->param == 1)
        s->param = 2; // one-shot: spent, it still moves but sends nothing
}
