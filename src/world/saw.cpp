// Saws: they spin, run along their waypoints (through several in one step when fast), shed the blood of what
// they cut, and offer themselves to the saw sound loops while they move.
#include "world/saw.h"

#include "audio/sound.h"
#include "effects/particle.h"
#include "world/attack.h"
#include "world/girl.h"
#include "world/motion.h"
#include "world/registry.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int32_t STOPS_AT_START = 0x8000;
constexpr int32_t BLEEDS_UNTIL_FRAME = 39;
constexpr int32_t STREAM_FRAME = 12;

bool hasPath(const AiAgent* s) { return s->pathX && s->pathY && s->pathLen >= 2 && s->pathX[1] >= 1; }

void run(AiAgent* s)
{
    float step = s->maxSpeed * GLOBAL_SPEED;
    if (s->pathIndex < 0 || s->pathIndex >= s->pathLen)
        s->pathIndex = 0; // an index off the path (a damaged save) starts it over
    // Waypoints that all coincide with the saw would never use up the step: a whole round of the path that
    // covers no distance stops the search, and the saw stands where it is.
    int32_t roundAdvances = 0;
    float roundTravel = 0.0f;
    while (step > 0.0f) {
        const float tx = static_cast<float>(s->pathX[s->pathIndex]), ty = static_cast<float>(s->pathY[s->pathIndex]);
        const float dx = tx - s->x, dy = ty - s->y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        if (step <= dist) {
            s->x += dx * step / dist;
            s->y += dy * step / dist;
            return;
        }
        step -= dist;
        s->x = tx;
        s->y = ty;
        const int32_t reached = s->pathIndex;
        s->pathIndex++;
        if (s->pathIndex >= s->pathLen || s->pathX[s->pathIndex] == 0)
            s->pathIndex = 0;
        if (reached == 0 && (s->param & STOPS_AT_START)) {
            s->inputY = 1;
            return;
        }
        roundTravel += dist;
        if (++roundAdvances >= s->pathLen) {
            if (roundTravel < 1e-3f)
                return;
            roundAdvances = 0;
            roundTravel = 0.0f;
        }
    }
}

} // namespace

void sawExecute(AiAgent* s)
{
    aiAnimateTo(s, AN_IDLE); // a bloody spin plays out, then the clean one
    s->prevX = s->x;
    s->prevY = s->y;
    // A saw without a second waypoint stays where it is, though it still cuts and bleeds.
    if (s->inputY != 1) {
        cellRemove(s);
        if (hasPath(s))
            run(s);
        cellInsert(s);
    }
    if (s->frame == STREAM_FRAME && s->frameTick == 0)
        addAgentBlood(s->kickPush > 0 ? PARTICLE_WBLOOD_STREAM : PARTICLE_BLOOD_STREAM, s, s->hitX, s->hitY, s->hitVx,
                      s->hitVy);
    if ((s->action == AN_HURT_AIR || s->action == AN_HURT) && s->frame <= BLEEDS_UNTIL_FRAME)
        addAgentBlood(s->action == AN_HURT_AIR ? PARTICLE_WBLOOD_SAW : PARTICLE_BLOOD_SAW, s, 0.0f, 0.0f, 0.0f, 0.0f);
    if (s->x != s->prevX || s->y != s->prevY)
        sndDoSaw(s);
}
