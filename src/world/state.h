// The simulation's state, described once: every field of the agent record, and every module's step state. The
// world hash and its difference report walk these tables, and the checkpoint payload walks the fields marked
// for it with the range of values play leaves in each, so a field or a module's state added here is compared,
// reported, stored and checked at once.
#pragma once
#include <cstdint>
#include <cstring>

#include "world/agent.h"

// How a field of the agent record is held.
enum FieldKind : uint8_t {
    FIELD_I32,   // int32_t
    FIELD_F32,   // float, compared bit for bit
    FIELD_BYTE,  // int32_t holding 0 or 1, one byte in the checkpoint payload
    FIELD_AGENT, // AiAgent*, compared and stored as the referenced agent's id
    FIELD_LIST,  // int32_t*, a list borrowed from the level's object set
    FIELD_SPARE, // bytes no field uses
};

// What a field takes part in, besides the record.
enum : uint8_t {
    FIELD_STEP = 1,       // state that one step hands to the next: hashed and compared
    FIELD_CHECKPOINT = 2, // stored in the checkpoint payload's agent record, in table order
};

// The values play can leave in a field of the checkpoint payload. The file is outside input: a payload holding
// any other value is refused whole, since the steps after it assume play's values (a counter at its type's limit
// overflows, a time of 1e37 has no whole tick).
enum FieldRange : uint8_t {
    RANGE_NONE,     // not stored
    RANGE_FLAG,     // any value, read as 0 or 1
    RANGE_AGENT,    // an id, read as an agent of a kind that may stand there, or as none
    RANGE_VALUES,   // lo..hi
    RANGE_LEVEL,    // lo..hi, widened to take in the value the level built there (a timer's period, a parameter)
    RANGE_BUILT,    // only the value the level built there: play never changes it
    RANGE_MAP_X,    // inside the map's width and MAP_MARGIN beyond, widened to take in where the level built it
    RANGE_MAP_Y,    // the same down the map's height
    RANGE_FRAME,    // a frame number the frame table holds for one of the agent's kind's actions
    RANGE_TICKS,    // 0 up to the longest frame of the agent's kind in the frame table, and one tick more
    RANGE_WAYPOINT, // a waypoint of the path the level gave the agent (0 without one)
};

// How far outside the map a stored position may lie: the map's outside is solid, so only a position whose
// frame boxes reach back into the map (a box lies well within a cell of it) is ever outside.
constexpr float MAP_MARGIN = 512.0f;

struct AgentField {
    const char* name;
    uint32_t offset;
    uint32_t size;
    FieldKind kind;
    uint8_t use;
    FieldRange range = RANGE_NONE; // every field stored in the checkpoint payload has one
    double lo = 0.0, hi = 0.0;     // the numbers of RANGE_VALUES and RANGE_LEVEL
};

// Every field of AiAgent, in the order the world hash and the checkpoint payload read them, which is not the
// order the record lays them out in; the build checks that the rows cover the record byte for byte.
extern const AgentField AGENT_FIELDS[];
extern const int32_t AGENT_FIELD_COUNT;

// Whether `count` rows cover a record of `size` bytes: every byte by exactly one row, whatever the rows' order.
constexpr bool agentFieldsCover(const AgentField* rows, int32_t count, uint32_t size)
{
    uint64_t total = 0;
    for (int32_t i = 0; i < count; i++) {
        const AgentField& a = rows[i];
        if (a.size == 0 || a.offset + a.size > size)
            return false;
        for (int32_t j = 0; j < i; j++) {
            const AgentField& b = rows[j];
            if (a.offset < b.offset + b.size && b.offset < a.offset + a.size)
                return false; // two rows claim one byte
        }
        total += a.size;
    }
    return total == size;
}

// The bytes a field of this kind takes in the checkpoint payload.
constexpr int32_t checkpointFieldSize(FieldKind kind) { return kind == FIELD_BYTE ? 1 : 4; }
// The bytes one agent record takes in the checkpoint payload: the sum over the fields marked for it.
int32_t agentCheckpointRecordSize();

// An agent reference as an id: -1 none, -2 checkpointAI, -100 - k gib k, -3 anything else.
int32_t agentRefId(const AiAgent* r);

// The bits of one field of a record: floats bit for bit, references as ids.
inline uint32_t agentFieldBits(const AiAgent& a, const AgentField& f)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&a) + f.offset;
    if (f.kind == FIELD_AGENT) {
        const AiAgent* r;
        memcpy(&r, p, sizeof r);
        return static_cast<uint32_t>(agentRefId(r));
    }
    uint32_t bits = 0;
    memcpy(&bits, p, f.size < sizeof bits ? f.size : sizeof bits);
    return bits;
}

// How a value of a module's step state is held.
enum StateKind : uint8_t {
    STATE_I32,
    STATE_F32,
    STATE_U8,
    STATE_AGENT,   // AiAgent*: compared as the referenced agent's id
    STATE_RECORDS, // AiAgent records: their fields marked FIELD_STEP
};

// One global of a module's step state: a value, a fixed array, or a list held through a pointer whose length
// is known only while the level runs. A list with a row stride is a square table: its first `length` rows of
// `length` elements each, rows `stride` elements apart. A field of a fixed array of records is an array whose
// elements lie `pitch` bytes apart.
struct StateEntry {
    const char* name;
    StateKind kind;
    const void* address;                  // the global, or its first element
    int32_t count;                        // elements of a fixed array, 1 for a single value
    const void* (*list)(int32_t* length); // a list through a pointer: its elements and length now
    int32_t stride = 0;                   // elements from one row of a square table to the next, 0 for a list
    int32_t pitch = 0;                    // bytes from one element to the next, 0 for the element's own size
};

// The step state of one module, named for the report.
struct StateModule {
    const char* name;
    const StateEntry* entries;
    int32_t count;
};
extern const StateModule STATE_MODULES[];
extern const int32_t STATE_MODULE_COUNT;

// One value of the step state as the walk hands it over.
struct StateValue {
    const StateModule* module;
    const StateEntry* entry;
    int32_t index;           // the element or record; 0 for a single value
    const AgentField* field; // the field of a record, else null
    bool isFloat;
    uint32_t bits; // floats bit for bit, references as ids
};

// Whether a value's name carries its index: every element of an array or a list does.
inline bool stateEntryIndexed(const StateEntry& e) { return e.list != nullptr || e.count > 1; }

inline uint32_t stateElementBits(StateKind kind, const void* base, int32_t i, int32_t pitch = 0)
{
    const size_t size = kind == STATE_U8 ? 1 : kind == STATE_AGENT ? sizeof(AiAgent*) : 4;
    const unsigned char* p =
        static_cast<const unsigned char*>(base) + (pitch ? static_cast<size_t>(pitch) : size) * static_cast<size_t>(i);
    switch (kind) {
    case STATE_U8: return *p;
    case STATE_AGENT: {
        const AiAgent* r;
        memcpy(&r, p, sizeof r);
        return static_cast<uint32_t>(agentRefId(r));
    }
    default: { // i32 and f32, bit for bit
        uint32_t bits;
        memcpy(&bits, p, sizeof bits);
        return bits;
    }
    }
}

// Calls visit(const StateValue&) for every value of the step state, module by module in table order.
template <class Visit>
void stateWalk(Visit&& visit)
{
    for (int32_t m = 0; m < STATE_MODULE_COUNT; m++) {
        const StateModule& module = STATE_MODULES[m];
        for (int32_t e = 0; e < module.count; e++) {
            const StateEntry& entry = module.entries[e];
            int32_t n = entry.count;
            const void* base = entry.list ? entry.list(&n) : entry.address;
            if (!base)
                continue;
            const int32_t total = entry.stride ? n * n : n;
            for (int32_t k = 0; k < total; k++) {
                const int32_t i = entry.stride ? k / n * entry.stride + k % n : k; // the element's own index
                if (entry.kind != STATE_RECORDS) {
                    visit(StateValue{&module, &entry, i, nullptr, entry.kind == STATE_F32,
                                     stateElementBits(entry.kind, base, i, entry.pitch)});
                    continue;
                }
                const AiAgent& a = static_cast<const AiAgent*>(base)[i];
                for (int32_t f = 0; f < AGENT_FIELD_COUNT; f++) {
                    const AgentField& field = AGENT_FIELDS[f];
                    if (field.use & FIELD_STEP)
                        visit(
                            StateValue{&module, &entry, i, &field, field.kind == FIELD_F32, agentFieldBits(a, field)});
                }
            }
        }
    }
}
