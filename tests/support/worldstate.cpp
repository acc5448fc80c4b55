// The simulation state as named values, walked from the game's description of it.
#include "support/worldstate.h"

#include "render/tilemap.h"

#include <cstdio>
#include <cstring>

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
    WorldState s;
    stateWalk([&s](const StateValue& v) { s.values.push_back(valueOf(v)); });
    return s;
}

uint64_t worldHash()
{
    // Each value's 32 bits go in at once, into two lanes in turn so the mixes do not wait on each other; every
    // step of a lane is a bijection of its state, so any one value that differs changes the result. The proofs
    // of long runs hash every step of them.
    constexpr uint64_t PRIME = 1099511628211ull;
    uint64_t even = 1469598103934665603ull, odd = even ^ 1;
    uint32_t n = 0;
    stateWalk([&](const StateValue& v) {
        if (n++ & 1)
            odd = (odd ^ v.bits) * PRIME;
        else
            even = (even ^ v.bits) * PRIME;
    });
    return ((even ^ n) * PRIME ^ (odd >> 29)) * PRIME ^ odd;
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

std::string firstHashDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i] != b[i])
            return "step " + std::to_string(i);
    return a.size() == b.size() ? "" : "lengths differ";
}
