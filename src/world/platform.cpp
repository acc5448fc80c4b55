// Moving platforms: they run along their waypoints, pick up whoever they meet at their surface and carry their
// riders by their own motion.
#include "world/platform.h"

#include "render/frames.h"
#include "world/girl.h"
#include "world/registry.h"
#include "world/tilecollide.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int32_t STOPS_AT_START = 0x8000; // stops when it comes back to waypoint 0
constexpr int32_t MOVES_WHEN_RIDDEN = 0x4000;
constexpr int32_t RIDER_GAP = 4; // a rider's feet stand this far above the surface

int32_t truncated(float v) { return static_cast<int32_t>(v); }

bool anyRiderOn(AiAgent* riders, const AiAgent* p)
{
    for (AiAgent* r = riders; r; r = r->scratchNext)
        if (r->standingOn == p)
            return true;
    return false;
}

// Riders whose feet the surface meets at one of the probe points along this step's way land on it.
void pickUp(AiAgent* p, AiAgent* riders, float dx, float dy, float dist, float step)
{
    const FrameRecord* pf = agentFrame(p);
    if (!pf || !pf->hurt.present)
        return;
    const float ux = dx / dist, uy = dy / dist;
    float px = p->x, py = p->y;
    const int32_t probes = truncated(step) + 1;
    for (int32_t k = 0; k < probes; k++) {
        WorldBox surface = placeBox(pf->hurt, p->facingRight, truncated(px), truncated(py));
        for (AiAgent* r = riders; r; r = r->scratchNext) {
            const FrameRecord* rf = agentFrame(r);
            WorldBox body;
            if (r->health < 1 || !rf || !agentBodyBox(r, &body))
                continue;
            bool overX = body.left <= surface.right && surface.left <= body.right;
            if (overX && body.bottom + RIDER_GAP == surface.bottom) {
                r->onFloor = 1;
                r->standingOn = p;
                r->y = p->y + static_cast<float>(pf->hurt.y1) - static_cast<float>(rf->body.y1) - RIDER_GAP;
            }
        }
        px += ux;
        py += uy;
    }
}

// The waypoint after an arrival; a path ends at its last entry or at an x below 1.
bool waypointValid(const AiAgent* p, int32_t i) { return i >= 0 && i < p->pathLen && p->pathX[i] >= 1; }

} // namespace

void platformExecute(AiAgent* p)
{
    AiAgent* riders = aiGatherBlock(cellBlock2x2(p->x, p->y), AI_MASK_PLATFORM_RIDER,
                                    [](const AiAgent* a) { return a->health >= 1; });
    const bool flagged = (p->param & (STOPS_AT_START | MOVES_WHEN_RIDDEN)) != 0;
    if (p->inputY == 1 && flagged) {
        if (anyRiderOn(riders, p))
            p->inputY = 0; // it starts when stood on, and moves from the next step
        return;
    }
    // A platform without a path, or with its index off the path (a damaged save), stays where it is.
    if (p->pathLen < 1 || !p->pathX || !p->pathY || p->pathIndex < 0 || p->pathIndex >= p->pathLen) {
        p->vx = p->vy = 0.0f;
        return;
    }
    const bool returns = (p->param & MOVES_WHEN_RIDDEN) != 0;
    const bool ridden = returns && anyRiderOn(riders, p);
    const int32_t t = p->pathIndex >= 1 && returns && !ridden ? p->pathIndex - 1 : p->pathIndex;
    const float tx = static_cast<float>(p->pathX[t]), ty = static_cast<float>(p->pathY[t]);

    cellRemove(p);
    const float dx = tx - p->x, dy = ty - p->y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    const float step = p->maxSpeed * GLOBAL_SPEED;
    if (dist >= 1.0f && step >= 0.0f)
        pickUp(p, riders, dx, dy, dist, step);
    // Standing on its waypoint counts as arriving, so a platform of speed 0 there never divides by zero.
    if (step > dist || dist < 1e-6f) {
        p->x = tx;
        p->y = ty;
        p->vx = dx;
        p->vy = dy;
        if (returns) {
            p->pathIndex += ridden ? 1 : -1;
            if (p->pathIndex < 1 || !waypointValid(p, p->pathIndex)) {
                p->pathIndex = 0;
                p->inputY = 1;
            }
        } else {
            p->aiState = 2;
            if ((p->param & STOPS_AT_START) && t == 0)
                p->inputY = 1;
            p->pathIndex++;
            if (!waypointValid(p, p->pathIndex))
                p->pathIndex = 0;
        }
    } else {
        const float vx = dx * step / dist, vy = dy * step / dist;
        p->x += vx;
        p->y += vy;
        p->vx = vx;
        p->vy = vy;
    }
    for (AiAgent* r = riders; r; r = r->scratchNext)
        if (r->standingOn == p) {
            r->x += p->vx;
            r->y += p->vy;
        }
    cellInsert(p);
}
