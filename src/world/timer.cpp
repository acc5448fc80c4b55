// Timers: a countdown of param steps that clicks as it nears its end, fires, and signals its two targets.
#include "world/timer.h"

#include "audio/sound.h"
#include "world/girl.h"
#include "world/signal.h"

namespace {

// The countdown values that tick: closer together as the end nears. Above these, every value with its low five
// bits set ticks.
constexpr int32_t TICKS[] = {5, 7, 12, 20, 31, 45, 62, 82, 105, 131};
constexpr int32_t TICKS_EVERY_32_FROM = 156;

bool ticksAt(int32_t c)
{
    for (int32_t t : TICKS)
        if (c == t)
            return true;
    return c >= TICKS_EVERY_32_FROM && (c & 31) == 31;
}

} // namespace

void timerExecute(AiAgent* t)
{
    if (t->inputY == 1)
        return; // stopped
    if (t->aiState < 0) {
        // The step after the countdown ran out reloads it and signals; it does not count, so a timer at normal
        // speed fires every param + 2 steps.
        t->aiState = t->param;
        signalTargets(t, RELAY_SIGNALS);
        return;
    }
    t->frameTimer += GLOBAL_SPEED;
    if (t->frameTimer >= 1.0f) {
        t->frameTimer -= 1.0f;
        t->aiState--;
        if (t->aiState == -1) {
            sndStartSound(SND_TIMERON, t);
            return;
        }
    }
    // In slow motion a step that did not reach the next value ticks the current one again.
    if (ticksAt(t->aiState))
        sndStartSound(SND_TIMERTICK1, t);
}
