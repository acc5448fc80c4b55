// The blade doors' shared step: toward the open position while the signal is 1, home while it is 0.
#include "world/bladedoor.h"

#include "audio/sound.h"
#include "world/girl.h"
#include "world/hazard.h"
#include "world/motion.h"

#include <cstdint>

namespace {

int32_t truncated(float v) { return static_cast<int32_t>(v); }

// The sound of a change of state, once: prevMoveY remembers the state last sounded.
void soundChange(AiAgent* d, int32_t state, int sound)
{
    if (d->prevMoveY == state)
        return;
    sndStartSound(sound, d);
    d->prevMoveY = state;
}

} // namespace

void bladeDoorStep(AiAgent* d, const BladeDoorKind& k)
{
    aiAnimateLoop(d);
    if ((d->inputY != 0 && d->inputY != 1) || !d->pathX || !d->pathY)
        return;
    const bool opening = d->inputY == 1;
    soundChange(d, d->inputY, opening ? k.openSound : k.shutSound);

    float& pos = k.vertical ? d->y : d->x;
    float& speed = k.vertical ? d->vy : d->vx;
    const float home = static_cast<float>(k.vertical ? d->pathY[0] : d->pathX[0]);
    const float target = opening ? home + k.openOffset : home;
    const float accel = opening ? k.openAccel : k.shutAccel;
    // The door travels toward the target while its truncated position is short of it; then it rests there.
    const bool forward = accel > 0.0f;
    const int32_t at = truncated(pos), goal = truncated(target);
    if (forward ? at >= goal : at <= goal) {
        d->vx = d->vy = 0.0f;
        pos = target;
        return;
    }
    if (k.holdsSpeed)
        speed = forward ? (speed < 0.0f ? 0.0f : speed) : (speed > 0.0f ? 0.0f : speed);
    d->x += d->vx * GLOBAL_SPEED;
    d->y += d->vy * GLOBAL_SPEED;
    speed += accel;
    if (opening && k.trimsToOpen && (forward ? pos + speed > target : pos + speed < target))
        speed = target - pos; // it never passes the open position
    if (!opening)
        aiBladeDoorDamage(d);
}
