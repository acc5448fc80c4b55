// The world's part of the checkpoint file: the restore point written as a payload of agent records, and a file's
// payload read back into a staging copy that is checked whole before it replaces the restore point.
#include "world/checkpointdata.h"

#include "render/frames.h"
#include "shell/filedata.h"
#include "shell/log.h"
#include "world/agent.h"
#include "world/snapshot.h"
#include "world/state.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr float POSITION_LIMIT = 16777216.0f; // 2^24: beyond it a position is no longer a whole-unit place

// A checkpoint file read and checked, waiting to become the restore point.
std::vector<AiAgent> staging;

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
        if (field.kind == FIELD_BYTE) {
            int32_t v = *p++ != 0;
            memcpy(to, &v, sizeof v);
            continue;
        }
        int32_t bits = readI32(p);
        p += 4;
        if (field.kind == FIELD_AGENT) {
            AiAgent* r = checkedRef(bits, field, built);
            memcpy(to, &r, sizeof r);
            continue;
        }
        if (field.kind == FIELD_F32) {
            float v;
            memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v))
                return fail(reason, size, "record %d: a field is not a finite number", i);
        }
        memcpy(to, &bits, sizeof bits);
    }
    // The kind the level built there, the frame table's bounds, the path the level gave it.
    if (a.id != i)
        return fail(reason, size, "record %d holds id %d: ids do not match their order", i, a.id);
    if (a.type != built.type)
        return fail(reason, size, "record %d has kind %d, the level built kind %d", i, a.type, built.type);
    if (!built.inKindList && a.health != 0)
        return fail(reason, size, "record %d is an empty slot of the level, stored alive", i);
    if (a.type == AI_GIRL && built.inKindList && a.health < 1)
        return fail(reason, size, "record %d is the girl, stored with health %d", i, a.health);
    if (!(std::fabs(a.x) <= POSITION_LIMIT && std::fabs(a.y) <= POSITION_LIMIT))
        return fail(reason, size, "record %d lies outside the world", i);
    if (a.action < 0 || a.action >= AN_ACTION_MAX)
        return fail(reason, size, "record %d has action %d, outside 0..%d", i, a.action, AN_ACTION_MAX - 1);
    int32_t frameLimit = 1;
    if (a.type >= 0 && a.type < AI_TYPE_COUNT) {
        frameLimit = framesLen[a.type][a.action] > frameLimit ? framesLen[a.type][a.action] : frameLimit;
        frameLimit = framesLenOrg[a.type][a.action] > frameLimit ? framesLenOrg[a.type][a.action] : frameLimit;
    }
    if (a.frame < 0 || a.frame >= frameLimit)
        return fail(reason, size, "record %d has frame %d of %d", i, a.frame, frameLimit);
    int32_t pathLimit = built.pathLen > 1 ? built.pathLen : 1;
    if (a.pathIndex < 0 || a.pathIndex >= pathLimit)
        return fail(reason, size, "record %d has path index %d of %d", i, a.pathIndex, pathLimit);
    a.facingRight = a.facingRight != 0;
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

bool aiLoadCheckpointData(const uint8_t* data, size_t size, char* reason, size_t reasonSize)
{
    staging.clear();
    if (!ais || !aisBackup || objLenCURRENT_LEVEL <= 0)
        return fail(reason, reasonSize, "the level has %d agents", objLenCURRENT_LEVEL);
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
    for (int32_t i = 0; i < n; i++)
        if (!readRecord(data + 4 + record * static_cast<size_t>(i), i, read[i], reason, reasonSize))
            return false;
    staging.swap(read);
    return true;
}

void aiCommitCheckpointData(int32_t backupScore)
{
    if (staging.size() != static_cast<size_t>(objLenCURRENT_LEVEL) || !aisBackup)
        return;
    copyAgents(aisBackup, staging.data());
    Backup_CURRENT_SCORE = backupScore;
    staging.clear();
}
