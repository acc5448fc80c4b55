// Area triggers: they signal their targets when a body of a chosen kind comes within their radius.
#include "world/trigger.h"

#include "world/registry.h"
#include "world/signal.h"
#include "world/tilecollide.h"

#include <cstdint>

namespace {

// The mask bit of param's second byte that selects each kind; kinds without one never set a trigger off.
int triggerBit(int32_t type)
{
    switch (type) {
    case AI_GIRL: return 0;
    case AI_STRETCH: return 1;
    case AI_SPIKEBLOB: return 2;
    case AI_SQUIDY: return 3;
    case AI_BOMBER: return 4;
    case AI_STABBY: return 5;
    case AI_GHOST: return 6;
    default: return -1;
    }
}

int64_t square(int64_t v) { return v * v; }

// Whether a body lies within the radius of the centre: a corner of its box, or an edge crossing the centre's
// column or the trigger's row.
bool occupies(const WorldBox& b, int64_t cx, int64_t cy, int64_t gy, int64_t r2)
{
    const int64_t L = b.left, R = b.right, T = b.top, B = b.bottom;
    if (square(R - cx) + square(B - cy) <= r2 || square(L - cx) + square(B - cy) <= r2 ||
        square(L - cx) + square(T - cy) <= r2 || square(R - cx) + square(T - cy) <= r2)
        return true;
    if (L < cx && cx < R && (square(T - cy) <= r2 || square(B - cy) <= r2))
        return true;
    return T < gy && gy < B && (square(L - cx) <= r2 || square(R - cx) <= r2);
}

} // namespace

void triggerExecute(AiAgent* g)
{
    if (g->inputY == 1)
        return; // switched off
    const uint32_t mask = (static_cast<uint32_t>(g->param) >> 8) & 0xFFu;
    // The kinds the mask names, so that the others are passed by unread.
    uint32_t kinds = 0;
    for (int32_t k = 0; k < AI_TYPE_COUNT; k++) {
        const int bit = triggerBit(k);
        if (bit >= 0 && ((mask >> bit) & 1u) != 0)
            kinds |= kindBit(k);
    }
    AiAgent* candidates = aiGatherBlock(cellBlock3x3(g->x, g->y), kinds, [mask](const AiAgent* a) {
        int bit = triggerBit(a->type);
        return bit >= 0 && ((mask >> bit) & 1u) != 0;
    });
    const int64_t radiusTiles = g->param & 0xFF;
    const int64_t r2 = radiusTiles * radiusTiles * 1024 - 4;
    const int64_t cx = worldTrunc(g->x), gy = worldTrunc(g->y), cy = gy + 5;
    int32_t occupied = 0;
    for (AiAgent* a = candidates; a && !occupied; a = a->scratchNext) {
        WorldBox b;
        if (agentBodyBox(a, &b) && occupies(b, cx, cy, gy, r2))
            occupied = 1;
    }
    // It fires on entry only: every selected body must have left for a step before it fires again.
    if (occupied && g->inputX == 0)
        signalTargets(g, SWITCH_SIGNALS);
    g->inputX = occupied;
}
