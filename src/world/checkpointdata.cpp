// The world's part of the checkpoint file: the restore point written as a payload of agent records, and a file's
// payload read back into a staging copy that is checked whole before it replaces the restore point.
#include "world/checkpointdata.h"

#include "effects/score.h"
#include "render/frames.h"
#include "render/tilemap.h"
#include "shell/filedata.h"
#include "shell/log.h"
#include "world/agent.h"
#include "world/snapshot.h"
#include "world/state.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A checkpoint file read and checked, waiting to become the restore point, with its score.
std::vector<AiAgent> staging;
int32_t stagingScore = 0;

void copyAgents(AiAgent* to, const AiAgent* from)
{
    if (objLenCURRENT_LEVEL > 0 && to && from)
        memcpy(to, from, sizeof(AiAgent) * static_cast<size_t>(objLenCURRENT_LEVEL));
}

// A stored reference: the referenced agent's id, -1 for none (and for anything outside the level's agents).
int32_t storedRef(const AiAgent* r)
{
    int32_t id = agentRefId(r);
    return id >= 0 ? id : -1;
}

bool fail(char* reason, size_t size, const char* format, int32_t a, int32_t b = 0, int32_t c = 0)
{
    snprintf(reason, size, format, a, b, c);
    return false;
}

// What may stand behind a stored reference: a platform under any agent, a spear (or, for the girl, a platform)
// through it. Anything else reads as none.
AiAgent* checkedRef(int32_t id, const AgentField& field, const AiAgent& owner)
{
    if (id < 0 || id >= objLenCURRENT_LEVEL)
        return nullptr;
    AiAgent* r = &ais[id];
    int32_t type = aisBackup[id].type; // the kind the level built there
    if (field.offset == offsetof(AiAgent, standingOn))
        return type == AI_PLATFORM ? r : nullptr;
    if (type == AI_SPEAR || (type == AI_PLATFORM && owner.type == AI_GIRL))
        return r;
    return nullptr;
}

// A numeric field of a record, as a double (which holds every i32 and f32 exactly).
double fieldValue(const AiAgent& a, const AgentField& f)
{
    const uint32_t bits = agentFieldBits(a, f);
    if (f.kind == FIELD_F32) {
        float v;
        memcpy(&v, &bits, sizeof v);
        return v;
    }
    return static_cast<int32_t>(bits);
}

// The frame table's rows of a kind: the live ones, and the loaded ones a bonus level's set may have replaced
// (the level start puts its own set in after the agents are built).
int32_t mostFrames(int32_t type, int32_t action)
{
    return std::max({1, framesLen[type][action], framesLenOrg[type][action]});
}
// The longest frame and the longest action of each kind, measured once for a payload.
int32_t longestFrame[AI_TYPE_COUNT];
int32_t longestAction[AI_TYPE_COUNT];
void measureFrames()
{
    for (int32_t type = 0; type < AI_TYPE_COUNT; type++) {
        int32_t longest = 0, most = 1;
        auto scan = [&](FrameRecord* const* rows, const int32_t* lens) {
            for (int32_t action = 0; action < AN_ACTION_MAX; action++) {
                most = std::max(most, lens[action]);
                for (int32_t k = 0; rows[action] && k < lens[action]; k++)
                    longest = std::max(longest, rows[action][k].duration);
            }
        };
        scan(frames[type], framesLen[type]);
        scan(framesOrg[type], framesLenOrg[type]);
        longestFrame[type] = longest;
        longestAction[type] = most;
    }
}

// The range of a stored numeric field of record `a`, read into the slot the level built as `built`.
void fieldRange(const AgentField& f, const AiAgent& a, const AiAgent& built, double* lo, double* hi)
{
    const double made = fieldValue(built, f);
    *lo = f.lo;
    *hi = f.hi;
    switch (f.range) {
    case RANGE_LEVEL:
        *lo = std::min(*lo, made);
        *hi = std::max(*hi, made);
        break;
    case RANGE_BUILT: *lo = *hi = made; break;
    case RANGE_MAP_X:
    case RANGE_MAP_Y: {
        const double tiles = f.range == RANGE_MAP_X ? TILEMAP_X : TILEMAP_Y;
        *lo = std::min<double>(-MAP_MARGIN, made);
        *hi = std::max<double>(tiles * TILE_SIZE + MAP_MARGIN, made);
        break;
    }
    case RANGE_FRAME:
        *lo = 0;
        // The kind and the action are checked before the frame. An agent put straight into another action (the
        // stretch's crouch from its idle) keeps the frame number of the one before until its next animation step,
        // which starts the shorter action over; every frame lookup is bounded, so any frame of its kind can be left.
        *hi = std::max(mostFrames(a.type, a.action), longestAction[a.type]) - 1;
        break;
    case RANGE_TICKS:
        *lo = 0;
        *hi = static_cast<double>(longestFrame[a.type]) + 1.0;
        break;
    case RANGE_WAYPOINT:
        *lo = 0;
        *hi = std::max(built.pathLen, 1) - 1;
        break;
    default: break;
    }
}

// One stored record into `a` (which holds the level-start record of its slot); false with the reason when a
// field cannot be taken.
bool readRecord(const uint8_t* p, int32_t i, AiAgent& a, char* reason, size_t size)
{
    const AiAgent& built = aisBackup[i];
    for (int32_t f = 0; f < AGENT_FIELD_COUNT; f++) {
        const AgentField& field = AGENT_FIELDS[f];
        if (!(field.use & FIELD_CHECKPOINT))
            continue;
        unsigned char* to = reinterpret_cast<unsigned char*>(&a) + field.offset;
        int32_t bits = 0;
        if (field.kind == FIELD_BYTE) {
            bits = *p++;
        } else {
            bits = readI32(p);
            p += 4;
        }
        if (field.range == RANGE_FLAG)
            bits = bits != 0;
        if (field.kind == FIELD_AGENT) {
            AiAgent* r = checkedRef(bits, field, built);
            memcpy(to, &r, sizeof r);
            continue;
        }
        memcpy(to, &bits, sizeof bits);
    }
    // Every number within what play leaves there, in the table's order, so that the kind and the action are
    // known good before the frame is measured against them.
    for (int32_t f = 0; f < AGENT_FIELD_COUNT; f++) {
        const AgentField& field = AGENT_FIELDS[f];
        if (!(field.use & FIELD_CHECKPOINT) || field.range == RANGE_FLAG || field.range == RANGE_AGENT)
            continue;
        double lo, hi;
        fieldRange(field, a, built, &lo, &hi);
        const double v = fieldValue(a, field);
        if (!(v >= lo && v <= hi)) { // false for a NaN too
            if (field.range == RANGE_BUILT)
                snprintf(reason, size, "record %d (kind %d): %s %.9g is not the level's %.9g", i, built.type,
                         field.name, v, lo);
            else
                snprintf(reason, size, "record %d (kind %d): %s %.9g is outside %.9g..%.9g", i, built.type, field.name,
                         v, lo, hi);
            return false;
        }
    }
    if (!built.inKindList && a.health != 0)
        return fail(reason, size, "record %d is an empty slot of the level, stored alive", i);
    if (a.type == AI_GIRL && built.inKindList && a.health < 1)
        return fail(reason, size, "record %d is the girl, stored with health %d", i, a.health);
    a.touchedSaw = nullptr;
    a.scorePoints = 0;
    a.comboCount = 0;
    return true;
}

} // namespace

int32_t aiCheckpointScore() { return Backup_CURRENT_SCORE; }

int32_t aiSaveCheckpointDataLen() { return 4 + agentCheckpointRecordSize() * objLenCURRENT_LEVEL; }

void aiSaveCheckpointData(uint8_t* out)
{
    putI32(out, objLenCURRENT_LEVEL);
    out += 4;
    for (int32_t i = 0; i < objLenCURRENT_LEVEL; i++) {
        const AiAgent& a = aisBackup[i];
        if (a.id != i)
            logmsg("WFT", "id != i!!!");
        for (int32_t f = 0; f < AGENT_FIELD_COUNT; f++) {
            const AgentField& field = AGENT_FIELDS[f];
            if (!(field.use & FIELD_CHECKPOINT))
                continue;
            const unsigned char* from = reinterpret_cast<const unsigned char*>(&a) + field.offset;
            int32_t bits;
            if (field.kind == FIELD_AGENT) {
                const AiAgent* r;
                memcpy(&r, from, sizeof r);
                bits = storedRef(r);
            } else {
                memcpy(&bits, from, sizeof bits);
            }
            if (field.kind == FIELD_BYTE) {
                *out++ = bits != 0;
            } else {
                putI32(out, bits);
                out += 4;
            }
        }
    }
}

bool aiLoadCheckpointData(const uint8_t* data, size_t size, int32_t score, char* reason, size_t reasonSize)
{
    staging.clear();
    if (!ais || !aisBackup || objLenCURRENT_LEVEL <= 0)
        return fail(reason, reasonSize, "the level has %d agents", objLenCURRENT_LEVEL);
    if (score < 0 || score > SCORE_LIMIT)
        return fail(reason, reasonSize, "its score %d is outside 0..%d", score, SCORE_LIMIT);
    if (size < 4)
        return fail(reason, reasonSize, "the payload is %d bytes, cut short before its count",
                    static_cast<int32_t>(size));
    const int32_t n = readI32(data);
    if (n != objLenCURRENT_LEVEL)
        return fail(reason, reasonSize, "the payload holds %d agents, the level %d", n, objLenCURRENT_LEVEL);
    const size_t record = static_cast<size_t>(agentCheckpointRecordSize());
    if (size != 4 + record * static_cast<size_t>(n))
        return fail(reason, reasonSize, "the payload of %d agents is %d bytes long", n, static_cast<int32_t>(size));
    // Unstored fields keep the values the level just built.
    std::vector<AiAgent> read(aisBackup, aisBackup + n);
    measureFrames();
    for (int32_t i = 0; i < n; i++)
        if (!readRecord(data + 4 + record * static_cast<size_t>(i), i, read[i], reason, reasonSize))
            return false;
    staging.swap(read);
    stagingScore = score;
    return true;
}

void aiCommitCheckpointData()
{
    if (staging.size() != static_cast<size_t>(objLenCURRENT_LEVEL) || !aisBackup)
        return;
    copyAgents(aisBackup, staging.data());
    Backup_CURRENT_SCORE = stagingScore;
    staging.clear();
}
