// Splitters: relays that pass a signal on to many targets and wake dormant enemies.
#include "world/splitter.h"

#include "world/registry.h"

namespace {

constexpr int32_t SPLITTER_ONE_SHOT = 4;
constexpr int32_t SPLITTER_SPENT = 5;

// Set while a splitter relays. Wiring that leads back to a splitter already relaying toggles it but does not
// run it again, so a loop of splitters, or one that lists itself, ends.
uint8_t relaying[MAX_AGENTS];

void relay(AiAgent* s)
{
    for (int32_t k = 0; k < s->pathLen; k++) {
        AiAgent* t = aiSignalTarget(s->pathX[k]);
        if (!t)
            break; // the list ends at the first id that names nothing
        if (typeInMask(t->type, AI_MASK_SIGNAL_TOGGLE_RELAY)) {
            t->inputY = t->inputY == 1 ? 0 : 1;
            if (t->type == AI_SPLITTER)
                splitterExecute(t);
        } else if ((t->type == AI_SAW || t->type == AI_PLATFORM) && t->inputY == 1) {
            t->inputY = 0;
        } else if (t->param == 2 || t->param == 3) {
            t->param -= 2; // a dormant enemy wakes
            t->active = 1;
        }
    }
}

} // namespace

void splitterExecute(AiAgent* s)
{
    if (s->param == SPLITTER_SPENT || s->id < 0 || s->id >= MAX_AGENTS || relaying[s->id])
        return;
    if (s->inputY != s->prevMoveY) {
        relaying[s->id] = 1;
        relay(s);
        relaying[s->id] = 0;
        if (s->param == SPLITTER_ONE_SHOT)
            s->param = SPLITTER_SPENT;
    }
    s->prevMoveY = s->inputY;
}
