// The request recorder, through the hooks of the request entry points.
#include "support/requests.h"

#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/particle.h"
#include "effects/particlepool.h"
#include "effects/score.h"
#include "shell/random.h"
#include "world/state.h"

#include <cstdio>

namespace {

// Collects the world's particle, sound, score and badge requests through four global hooks. Each
// hook packs its arguments into a Request, and record() stamps it with the draws made so far and
// appends it to the current recorder's list. The recorder can then filter the list, print it, or
// replay it against the random table to work out what the spawns drew. The hooks are plain
// functions, so they find their recorder through this pointer.
RequestRecorder* recording = nullptr;
uint32_t drawsAtStart = 0;

void record(Request r)
{
    // Unsigned subtraction keeps the count right even if the draw counter wraps.
    r.drawsBefore = INTERNAL_randDraws - drawsAtStart;
    recording->requests.push_back(r);
}

void onParticle(int type, AiAgent* agent, float x, float y, float vx, float vy)
{
    record(Request{REQUEST_PARTICLE, type, agent, x, y, vx, vy, {0, 0, 0, 0}, 0});
}

void onSound(int id, AiAgent* source) { record(Request{REQUEST_SOUND, id, source, 0, 0, 0, 0, {0, 0, 0, 0}, 0}); }

void onScore(AiAgent* a, int delayed, int envKill, int spawnPower, int burst)
{
    record(Request{REQUEST_SCORE, 0, a, 0, 0, 0, 0, {delayed, envKill, spawnPower, burst}, 0});
}

void onBadge(int id) { record(Request{REQUEST_BADGE, id, nullptr, 0, 0, 0, 0, {0, 0, 0, 0}, 0}); }

const char* kindName(RequestKind k)
{
    switch (k) {
    case REQUEST_PARTICLE: return "particle";
    case REQUEST_SOUND: return "sound";
    case REQUEST_SCORE: return "score";
    default: return "badge";
    }
}

std::string shortText(const Request& r)
{
    // A score's four flags are run together without spaces: 1, 1, 0, 1 gives "score 1101".
    std::string s = kindName(r.kind);
    if (r.kind == REQUEST_SCORE)
        return s + " " + std::to_string(r.flags[0]) + std::to_string(r.flags[1]) + std::to_string(r.flags[2]) +
            std::to_string(r.flags[3]);
    return s + " " + std::to_string(r.id);
}

} // namespace

RequestRecorder::RequestRecorder()
{
    // Set before the hooks go in, and cleared after they come out, because record() uses the
    // pointer without a check.
    recording = this;
    drawsAtStart = INTERNAL_randDraws;
    indexAtStart = Rindex;
    skipAtStart = skip;
    addParticleHook = onParticle;
    sndStartSoundHook = onSound;
    ScoreAddHook = onScore;
    BBAddHook = onBadge;
}

RequestRecorder::~RequestRecorder()
{
    addParticleHook = nullptr;
    sndStartSoundHook = nullptr;
    ScoreAddHook = nullptr;
    BBAddHook = nullptr;
    recording = nullptr;
}

void RequestRecorder::clear()
{
    // The hooks stay in place. The draw count, table index and thinning counter restart together
    // because spawnDraws reckons from all three.
    requests.clear();
    drawsAtStart = INTERNAL_randDraws;
    indexAtStart = Rindex;
    skipAtStart = skip;
}

uint32_t RequestRecorder::spawnDraws() const
{
    uint32_t total = 0;
    // The requests must be replayed in order, because each sparks-few request can change the
    // counter the next one meets.
    int32_t thinning = skipAtStart;
    for (const Request& r : requests) {
        if (r.kind != REQUEST_PARTICLE)
            continue;
        // The first number the spawn draws, scaled to 0..n-1.
        const uint32_t first = rList[static_cast<uint8_t>(indexAtStart + r.drawsBefore)];
        // A table value of 16384 with n = 7 gives 114688 / 32767, so 3.
        auto below = [first](uint32_t n) { return static_cast<int32_t>(first * n / 32767); };
        int32_t sparks = 0;
        switch (r.id) {
        case PARTICLE_MULTIPLIERBURST: total += 1; continue;
        case PARTICLE_SPARKS_FEW: {
            // A 5 or 6 gives one or two sparks and sets the counter to 1. Anything lower gives
            // none and counts up, until a counter of 5 or more lets one spark through and goes
            // back to 0.
            const int32_t n = below(7);
            if (n >= 5) {
                sparks = n - 4;
                thinning = 1;
            } else if (thinning >= 5) {
                sparks = 1;
                thinning = 0;
            } else {
                thinning++;
            }
            break;
        }
        case PARTICLE_SPARKS_SMALL: sparks = below(3) + 1; break;
        case PARTICLE_SPARKS_BIG: sparks = below(3) + 4; break;
        default: continue;
        }
        // Two sparks cost 1 + 12 = 13 draws; a thinned-out request still costs its first draw.
        total += 1 + 6 * static_cast<uint32_t>(sparks);
    }
    return total;
}

std::vector<Request> RequestRecorder::of(RequestKind kind, int32_t id) const
{
    std::vector<Request> out;
    for (const Request& r : requests)
        if (r.kind == kind && (id < 0 || r.id == id))
            out.push_back(r);
    return out;
}

std::string describeRequest(const Request& r)
{
    std::string s = shortText(r) + " agent " + std::to_string(agentRefId(r.agent));
    if (r.kind == REQUEST_PARTICLE) {
        char text[96];
        // Nine significant digits tell any two different floats apart, so comparing texts also
        // compares the values exactly.
        snprintf(text, sizeof text, " (%.9g, %.9g) v (%.9g, %.9g)", static_cast<double>(r.x), static_cast<double>(r.y),
                 static_cast<double>(r.vx), static_cast<double>(r.vy));
        s += text;
    }
    return s + " after " + std::to_string(r.drawsBefore) + " draws";
}

std::string RequestRecorder::text() const
{
    std::string s;
    for (const Request& r : requests)
        s += describeRequest(r) + "\n";
    return s;
}

std::string RequestRecorder::summary() const
{
    std::string s;
    for (const Request& r : requests)
        s += (s.empty() ? "" : ", ") + shortText(r);
    return s;
}

std::string gibBurstSummary(int firstSlot)
{
    std::string s = "sound 30";
    for (int k = 0; k < 6; k++) {
        // From slot 1 the pieces take slots 1 to 6, so the second, fourth and sixth add a burst.
        s += ", particle 1";
        if ((firstSlot + k) % 2 == 0)
            s += ", particle 8";
    }
    return s;
}
