// The request recorder: every particle, sound, score and badge request the world makes, with its arguments, in
// the order made, so a test can check what a hit asked for. The requests still reach their modules.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AiAgent;

enum RequestKind : uint8_t { REQUEST_PARTICLE, REQUEST_SOUND, REQUEST_SCORE, REQUEST_BADGE };

struct Request {
    RequestKind kind;
    int32_t id;           // particle type, sound id, badge id; 0 for a score
    const AiAgent* agent; // the particle's agent, the sound's source, the scored agent; may be null
    float x, y, vx, vy;   // a particle's position and velocity
    int32_t flags[4];     // a score's delayed, environment kill, spawn power, burst
    uint32_t drawsBefore; // random draws made since recording started, when the request came
};

// Records from its construction to its destruction; at most one at a time.
struct RequestRecorder {
    std::vector<Request> requests;
    uint8_t indexAtStart; // the random table's index when recording started
    int32_t skipAtStart;  // the spark thinning counter then
    RequestRecorder();
    ~RequestRecorder();
    RequestRecorder(const RequestRecorder&) = delete;
    RequestRecorder& operator=(const RequestRecorder&) = delete;

    void clear();
    // The requests of one kind (and id, when id >= 0).
    std::vector<Request> of(RequestKind kind, int32_t id = -1) const;
    size_t count(RequestKind kind, int32_t id = -1) const { return of(kind, id).size(); }
    // The list as text, one request a line ("particle 16 agent 3 (1620.5, 410) v (-1.2, 3)"), for failure
    // messages and for comparing whole sequences.
    std::string text() const;
    // The kinds and ids only, e.g. "sound 8, particle 3, particle 16, score 1101".
    std::string summary() const;
    // The draws the recorded particle requests made as they were served, worked out from the random table: sparks
    // their count and six per spark, a multiplier burst its variant (the effect pool having room); every other
    // type but the girl's shatter draws nothing when it is spawned.
    uint32_t spawnDraws() const;
};

std::string describeRequest(const Request& r);
// The summary of a stretch's burst into six gibs taking the slots from `firstSlot` on (1 after a level start):
// the gibbing sound, each piece's blood trail, and the burst of each even slot.
std::string gibBurstSummary(int firstSlot = 1);
