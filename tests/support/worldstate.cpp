// The simulation state as named values, walked from the game's description of it.
#include "support/worldstate.h"

#include "render/tilemap.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

WorldValue valueOf(const StateValue& v) { return WorldValue{v.entry, v.index, v.field, v.isFloat, v.bits}; }

std::string valueText(const WorldValue& v)
{
    char text[48];
    if (v.isFloat) {
        float f;
        memcpy(&f, &v.bits, sizeof f);
        snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
    } else {
        snprintf(text, sizeof text, "%d", static_cast<int32_t>(v.bits));
    }
    return text;
}

std::string nameOf(const WorldValue& v)
{
    std::string name = v.entry->name;
    if (v.entry->stride)
        name +=
            "[" + std::to_string(v.index / v.entry->stride) + "][" + std::to_string(v.index % v.entry->stride) + "]";
    else if (stateEntryIndexed(*v.entry))
        name += "[" + std::to_string(v.index) + "]";
    if (v.field)
        name += std::string(".") + v.field->name;
    else if (v.entry->list && strcmp(v.entry->name, "mapGraphical") == 0 && TILEMAP_X > 0)
        name += " (tile " + std::to_string(v.index % TILEMAP_X) + "," + std::to_string(v.index / TILEMAP_X) + ")";
    return name;
}

} // namespace

std::string describeValue(const WorldValue& v) { return nameOf(v) + " " + valueText(v); }

WorldState captureWorld()
{
    // The runs capture every step, and the list's size changes little from one to the next: reserved at the last
    // size, it is not grown (and copied) a dozen times over.
    static size_t lastCount = 0;
    WorldState s;
    s.values.reserve(lastCount);
    stateWalk([&s](const StateValue& v) { s.values.push_back(valueOf(v)); });
    lastCount = s.values.size();
    return s;
}

namespace {

constexpr uint8_t REFERENCE = 0xff;

// How the hash reads one step field of a record: where it lies and how, in the fields' table order.
struct FieldRead {
    uint32_t offset;
    uint8_t width; // bytes read into the value's low bits (at most 4), or REFERENCE: an agent, read as its id
};

std::vector<FieldRead> stepFieldReads()
{
    std::vector<FieldRead> reads;
    for (int32_t f = 0; f < AGENT_FIELD_COUNT; f++) {
        const AgentField& field = AGENT_FIELDS[f];
        if (field.use & FIELD_STEP)
            reads.push_back({field.offset, static_cast<uint8_t>(field.kind == FIELD_AGENT ? REFERENCE
                                                                     : field.size < 4 ? field.size : 4)});
    }
    return reads;
}

// The hash's two lanes: each value's 32 bits go in at once, into the lanes in turn, in the manner of FNV-1a.
struct Lanes {
    static constexpr uint64_t PRIME = 1099511628211ull;
    uint64_t even = 1469598103934665603ull, odd = even ^ 1;
    uint32_t n = 0;

    void mix(uint32_t bits)
    {
        if (n++ & 1)
            odd = (odd ^ bits) * PRIME;
        else
            even = (even ^ bits) * PRIME;
    }
    // The values read(0) .. read(count - 1) in turn, two to a round once the even lane is next.
    template <class Read>
    void mixAll(int32_t count, Read read)
    {
        int32_t k = 0;
        if (k < count && (n & 1))
            mix(read(k++));
        const int32_t pairs = (count - k) / 2;
        for (int32_t p = 0; p < pairs; p++, k += 2) {
            even = (even ^ read(k)) * PRIME;
            odd = (odd ^ read(k + 1)) * PRIME;
        }
        n += static_cast<uint32_t>(2 * pairs);
        if (k < count)
            mix(read(k));
    }
};

// `count` elements of an entry that is not a record, from element `first` on.
void mixElements(Lanes& lanes, StateKind kind, const unsigned char* base, int32_t pitch, int32_t first, int32_t count)
{
    switch (kind) {
    case STATE_U8: {
        const size_t step = pitch ? static_cast<size_t>(pitch) : 1;
        const unsigned char* p = base + step * static_cast<size_t>(first);
        lanes.mixAll(count, [&](int32_t k) { return uint32_t{p[step * static_cast<size_t>(k)]}; });
        break;
    }
    case STATE_AGENT: {
        const size_t step = pitch ? static_cast<size_t>(pitch) : sizeof(AiAgent*);
        const unsigned char* p = base + step * static_cast<size_t>(first);
        lanes.mixAll(count, [&](int32_t k) {
            const AiAgent* r;
            memcpy(&r, p + step * static_cast<size_t>(k), sizeof r);
            return static_cast<uint32_t>(agentRefId(r));
        });
        break;
    }
    default: { // i32 and f32, bit for bit
        const size_t step = pitch ? static_cast<size_t>(pitch) : 4;
        const unsigned char* p = base + step * static_cast<size_t>(first);
        lanes.mixAll(count, [&](int32_t k) {
            uint32_t bits;
            memcpy(&bits, p + step * static_cast<size_t>(k), sizeof bits);
            return bits;
        });
        break;
    }
    }
}

} // namespace

uint64_t worldHash()
{
    // Every step of a lane is a bijection of its state, so any one value that differs changes the result. The
    // proofs of long runs hash every step of them, so the values go in as stateWalk hands them over, in its order,
    // but read a run at a time: an entry's elements by their kind, a record's step fields through a table made
    // once.
    static const std::vector<FieldRead> reads = stepFieldReads();
    Lanes lanes;
    for (int32_t m = 0; m < STATE_MODULE_COUNT; m++) {
        const StateModule& module = STATE_MODULES[m];
        for (int32_t e = 0; e < module.count; e++) {
            const StateEntry& entry = module.entries[e];
            int32_t count = entry.count;
            const void* base = entry.list ? entry.list(&count) : entry.address;
            if (!base)
                continue;
            const auto* bytes = static_cast<const unsigned char*>(base);
            if (entry.kind != STATE_RECORDS) {
                if (!entry.stride) {
                    mixElements(lanes, entry.kind, bytes, entry.pitch, 0, count);
                    continue;
                }
                for (int32_t row = 0; row < count; row++) // the first `count` elements of each row
                    mixElements(lanes, entry.kind, bytes, entry.pitch, row * entry.stride, count);
                continue;
            }
            const int32_t total = entry.stride ? count * count : count;
            for (int32_t k = 0; k < total; k++) {
                const int32_t i = entry.stride ? k / count * entry.stride + k % count : k;
                const auto* record = reinterpret_cast<const unsigned char*>(static_cast<const AiAgent*>(base) + i);
                lanes.mixAll(static_cast<int32_t>(reads.size()), [&](int32_t f) {
                    const FieldRead& r = reads[static_cast<size_t>(f)];
                    const unsigned char* p = record + r.offset;
                    uint32_t bits = 0;
                    switch (r.width) {
                    case REFERENCE: {
                        const AiAgent* ref;
                        memcpy(&ref, p, sizeof ref);
                        return static_cast<uint32_t>(agentRefId(ref));
                    }
                    case 4: memcpy(&bits, p, 4); break;
                    case 1: bits = *p; break;
                    default: memcpy(&bits, p, r.width); break;
                    }
                    return bits;
                });
            }
        }
    }
    constexpr uint64_t PRIME = Lanes::PRIME;
    return ((lanes.even ^ lanes.n) * PRIME ^ (lanes.odd >> 29)) * PRIME ^ lanes.odd;
}

std::string worldDifference(const WorldState& got, const WorldState& expected)
{
    size_t n = got.values.size() < expected.values.size() ? got.values.size() : expected.values.size();
    for (size_t i = 0; i < n; i++) {
        const WorldValue& g = got.values[i];
        const WorldValue& e = expected.values[i];
        if (g.entry != e.entry || g.index != e.index || g.field != e.field)
            return "the worlds differ in shape at " + describeValue(g) + ", expected " + describeValue(e);
        if (g.bits != e.bits)
            return describeValue(g) + ", expected " + valueText(e);
    }
    if (got.values.size() != expected.values.size())
        return "the worlds hold " + std::to_string(got.values.size()) + " values, expected " +
            std::to_string(expected.values.size());
    return "";
}

std::string worldDifferenceNow(const WorldState& expected)
{
    std::string difference;
    size_t i = 0;
    stateWalk([&](const StateValue& v) {
        const size_t at = i++;
        if (!difference.empty() || at >= expected.values.size())
            return;
        const WorldValue g = valueOf(v);
        const WorldValue& e = expected.values[at];
        if (g.entry != e.entry || g.index != e.index || g.field != e.field)
            difference = "the worlds differ in shape at " + describeValue(g) + ", expected " + describeValue(e);
        else if (g.bits != e.bits)
            difference = describeValue(g) + ", expected " + valueText(e);
    });
    if (difference.empty() && i != expected.values.size())
        difference = "the worlds hold " + std::to_string(i) + " values, expected " +
            std::to_string(expected.values.size());
    return difference;
}

std::string firstHashDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i] != b[i])
            return "step " + std::to_string(i);
    return a.size() == b.size() ? "" : "lengths differ";
}

std::string cellEntriesDisagreement(int rows, int cols)
{
    for (int row = 0; row < rows; row++)
        for (int col = 0; col < cols; col++) {
            const AiAgent* p = cells[row][col];
            int32_t i = static_cast<int32_t>(cellHeads[row][col].all) - 1;
            for (int at = 0; p || i >= 0; at++, p = p->cellNext, i = cellLinks[i].next) {
                if (at > objLenCURRENT_LEVEL)
                    return "cell " + std::to_string(col) + "," + std::to_string(row) + ": the list or its entries loop";
                const std::string where =
                    "cell " + std::to_string(col) + "," + std::to_string(row) + " place " + std::to_string(at) + ": ";
                if (!p || i < 0)
                    return where + (p ? "the entries end before the list" : "the list ends before the entries");
                if (i >= objLenCURRENT_LEVEL || &ais[i] != p)
                    return where + "the entry names record " + std::to_string(i) + ", the list agent " +
                        std::to_string(p->id);
                if (cellLinks[i].bit != typeMaskBit(p->type))
                    return where + "the entry's kind bit " + std::to_string(cellLinks[i].bit) + ", the agent's kind " +
                        std::to_string(p->type);
            }
            // Each group's chain: the cell's records of the group's kinds, in the list's order.
            for (int g = 0; g < CELL_GROUP_COUNT; g++) {
                const std::string chain =
                    "cell " + std::to_string(col) + "," + std::to_string(row) + " group " + std::to_string(g) + " ";
                int32_t c = static_cast<int32_t>(cellHeads[row][col].group[g]) - 1;
                int at = 0;
                for (const AiAgent* q = cells[row][col]; q; q = q->cellNext) {
                    if (!typeInMask(q->type, CELL_GROUP_KINDS[g]))
                        continue;
                    const std::string where = chain + "place " + std::to_string(at++) + ": ";
                    if (c < 0)
                        return where + "the chain ends before the list's agent " + std::to_string(q->id);
                    if (c >= objLenCURRENT_LEVEL || &ais[c] != q)
                        return where + "the chain names record " + std::to_string(c) + ", the list agent " +
                            std::to_string(q->id);
                    c = cellGroupLinks[c].next;
                }
                if (c >= 0)
                    return chain + "place " + std::to_string(at) + ": the chain names record " + std::to_string(c) +
                        " past the list's end";
            }
        }
    return "";
}
