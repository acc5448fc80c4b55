// A drawn picture in at most 256 colours: median cut, then a few rounds of k-means, in premultiplied RGBA.
#include "content/palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

constexpr int PALETTE_SIZE = 256;
// Number of times the centres move. The loop below runs once more than this, to assign colours to
// the final centres.
constexpr int REFINE_ROUNDS = 4;

using Point = std::array<float, 4>; // premultiplied R, G, B and A, 0..255

// Opaque, translucent and fully transparent texels never share an entry, so that a page stays opaque and a
// transparent gap stays 0,0,0,0 whatever the colours round them.
enum Kind { KIND_OPAQUE, KIND_TRANSLUCENT, KIND_TRANSPARENT };

// Packs straight R, G, B, A from the high byte down. Every texel with alpha 0 gets key 0 whatever
// its colour bytes hold, so they all count as one colour; no other texel can get 0, since its low
// byte is its alpha.
uint32_t keyOf(const uint8_t* t)
{
    return t[3] == 0 ? 0u : uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | t[3];
}

// Premultiplying makes a colour difference weigh less the fainter the texel is: red 200 at alpha
// 128 becomes about 100.4.
Point pointOf(uint32_t key)
{
    const float a = float(key & 255u);
    return {float(key >> 24) * a / 255.0f, float((key >> 16) & 255u) * a / 255.0f,
            float((key >> 8) & 255u) * a / 255.0f, a};
}

Kind kindOf(uint32_t key) { return key == 0 ? KIND_TRANSPARENT : (key & 255u) == 255u ? KIND_OPAQUE : KIND_TRANSLUCENT; }

// Squared distance, enough for comparing candidates without a root.
float distance(const Point& a, const Point& b)
{
    float d = 0;
    for (int k = 0; k < 4; k++)
        d += (a[k] - b[k]) * (a[k] - b[k]);
    return d;
}

// One distinct colour of the picture; the count is its weight in the median, the means and the
// error figures.
struct Colour {
    uint32_t key;
    Point at;
    double count;
    Kind kind;
};

struct Box {
    std::vector<int> members; // indexes into the colours
    Kind kind;
};

// The box to split next: the one whose widest side, weighted by how many texels it holds, is the largest.
int widestBox(const std::vector<Box>& boxes, const std::vector<Colour>& colours, int& axis)
{
    int best = -1;
    // Starting at 0 with a strict comparison leaves out boxes that have no width on any axis. The
    // result is then -1 and axis stays untouched.
    double bestScore = 0;
    for (size_t b = 0; b < boxes.size(); b++) {
        if (boxes[b].members.size() < 2)
            continue;
        double count = 0;
        Point lo{255, 255, 255, 255}, hi{0, 0, 0, 0};
        for (int i : boxes[b].members) {
            count += colours[size_t(i)].count;
            for (int k = 0; k < 4; k++) {
                lo[size_t(k)] = std::min(lo[size_t(k)], colours[size_t(i)].at[size_t(k)]);
                hi[size_t(k)] = std::max(hi[size_t(k)], colours[size_t(i)].at[size_t(k)]);
            }
        }
        for (int k = 0; k < 4; k++) {
            // The root damps the texel count: a side of 10 over 400 texels scores 200 and beats a
            // side of 50 over 9 texels, which scores 150.
            const double score = double(hi[size_t(k)] - lo[size_t(k)]) * std::sqrt(count);
            if (score > bestScore) {
                bestScore = score;
                best = int(b);
                axis = k;
            }
        }
    }
    return best;
}

// Splits a box at the weighted median of its colours along the axis.
void splitBox(std::vector<Box>& boxes, int b, int axis, const std::vector<Colour>& colours)
{
    std::vector<int>& m = boxes[size_t(b)].members;
    // Equal values fall back to the index, so the order, and with it the cut, is the same on every
    // run.
    std::sort(m.begin(), m.end(), [&](int x, int y) {
        const float a = colours[size_t(x)].at[size_t(axis)], c = colours[size_t(y)].at[size_t(axis)];
        return a < c || (a == c && x < y);
    });
    double total = 0, seen = 0;
    for (int i : m)
        total += colours[size_t(i)].count;
    size_t cut = 1;
    for (size_t j = 0; j < m.size(); j++) {
        seen += colours[size_t(m[j])].count;
        if (seen >= total / 2) {
            // Both halves must keep a member. With counts 1, 1, 8 half the total is 5, reached
            // only at the third colour; the cut of 3 is clamped to 2. This needs at least two
            // members, which widestBox guarantees.
            cut = std::clamp<size_t>(j + 1, 1, m.size() - 1);
            break;
        }
    }
    // The tail is copied out before the resize drops it. The push comes last because it may
    // reallocate boxes and leave m dangling.
    Box rest{std::vector<int>(m.begin() + std::ptrdiff_t(cut), m.end()), boxes[size_t(b)].kind};
    m.resize(cut);
    boxes.push_back(std::move(rest));
}

// Mean weighted by texel count. Members must not be empty, or this divides by zero.
Point centreOf(const std::vector<int>& members, const std::vector<Colour>& colours)
{
    double sum[4] = {0, 0, 0, 0}, count = 0;
    for (int i : members) {
        for (int k = 0; k < 4; k++)
            sum[k] += double(colours[size_t(i)].at[size_t(k)]) * colours[size_t(i)].count;
        count += colours[size_t(i)].count;
    }
    return {float(sum[0] / count), float(sum[1] / count), float(sum[2] / count), float(sum[3] / count)};
}

// The nearest entry of the colour's own kind.
int nearest(const Colour& c, const std::vector<Point>& centres, const std::vector<Kind>& kinds)
{
    // Stays -1 only if no centre has the colour's kind. The caller starts with a box for each kind
    // present and never drops a centre, so an entry is always found.
    int best = -1;
    float bestDistance = 0;
    for (size_t p = 0; p < centres.size(); p++) {
        if (kinds[p] != c.kind)
            continue;
        const float d = distance(c.at, centres[p]);
        if (best < 0 || d < bestDistance) {
            best = int(p);
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

// Counts the distinct colours, picks and refines the entries, rounds them to bytes, then measures
// the loss and writes the indexes. Returns false with an empty result for a malformed picture or
// when the loss exceeds the limits.
bool indexedPicture(const Picture& picture, const PaletteLimits& limits, IndexedPicture& out)
{
    out = IndexedPicture{};
    const size_t texels = size_t(picture.width) * size_t(picture.height);
    if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() != texels * 4)
        return false;
    std::unordered_map<uint32_t, double> counts;
    for (size_t i = 0; i < texels; i++)
        counts[keyOf(&picture.rgba[4 * i])] += 1;
    std::vector<Colour> colours;
    colours.reserve(counts.size());
    for (const auto& [key, count] : counts)
        colours.push_back({key, pointOf(key), count, kindOf(key)});
    // The map's iteration order is unspecified; sorting by key makes the palette reproducible.
    std::sort(colours.begin(), colours.end(), [](const Colour& a, const Colour& b) { return a.key < b.key; });

    std::vector<Point> centres;
    std::vector<Kind> kinds;
    std::vector<int> entryOf(colours.size());
    out.exact = colours.size() <= PALETTE_SIZE;
    if (out.exact) {
        for (size_t i = 0; i < colours.size(); i++) {
            entryOf[i] = int(i);
            centres.push_back(colours[i].at);
            kinds.push_back(colours[i].kind);
        }
    } else {
        std::vector<Box> boxes;
        // Splitting starts from one box per kind present, so no box ever mixes kinds. The
        // transparent box holds a single colour and is never split.
        for (Kind kind : {KIND_OPAQUE, KIND_TRANSLUCENT, KIND_TRANSPARENT}) {
            Box box{{}, kind};
            for (size_t i = 0; i < colours.size(); i++)
                if (colours[i].kind == kind)
                    box.members.push_back(int(i));
            if (!box.members.empty())
                boxes.push_back(std::move(box));
        }
        int axis = 0;
        while (boxes.size() < PALETTE_SIZE) {
            const int b = widestBox(boxes, colours, axis);
            if (b < 0)
                break;
            splitBox(boxes, b, axis, colours);
        }
        for (const Box& b : boxes) {
            centres.push_back(centreOf(b.members, colours));
            kinds.push_back(b.kind);
        }
        for (int round = 0; round <= REFINE_ROUNDS; round++) {
            std::vector<std::vector<int>> members(centres.size());
            for (size_t i = 0; i < colours.size(); i++) {
                entryOf[i] = nearest(colours[i], centres, kinds);
                members[size_t(entryOf[i])].push_back(int(i));
            }
            // The last round only assigns, so entryOf matches the centres that are stored.
            if (round == REFINE_ROUNDS)
                break;
            // An entry that attracted no colours keeps its old centre.
            for (size_t p = 0; p < centres.size(); p++)
                if (!members[p].empty())
                    centres[p] = centreOf(members[p], colours);
        }
    }

    // The entries in straight alpha, as the PNG stores them; opaque and transparent ones exactly so.
    out.palette.resize(centres.size() * 4);
    std::vector<Point> stored(centres.size());
    for (size_t p = 0; p < centres.size(); p++) {
        uint8_t* e = &out.palette[4 * p];
        if (out.exact) {
            const uint32_t key = colours[p].key;
            e[0] = uint8_t(key >> 24), e[1] = uint8_t(key >> 16), e[2] = uint8_t(key >> 8), e[3] = uint8_t(key);
            stored[p] = colours[p].at;
            continue;
        }
        // The clamp keeps rounding from changing an entry's kind: a mean alpha of 254.7 would
        // round to 255 and is stored as 254.
        const long a = kinds[p] == KIND_OPAQUE ? 255 : kinds[p] == KIND_TRANSPARENT ? 0
                                                                                     : std::clamp(std::lround(centres[p][3]), 1L, 254L);
        e[3] = uint8_t(a);
        // Undoes the premultiplication: 100.4 at alpha 128 gives 200. Alpha was rounded
        // separately, so the quotient can pass 255 and is clamped.
        for (int k = 0; k < 3; k++)
            e[k] = a == 0 ? 0 : uint8_t(std::clamp(std::lround(centres[p][size_t(k)] * 255.0f / float(a)), 0L, 255L));
        // Taken back from the bytes, so the error below includes the rounding.
        stored[p] = pointOf(keyOf(e));
    }

    // How far each texel strays, against the limits.
    std::unordered_map<uint32_t, int> index;
    index.reserve(colours.size());
    for (size_t i = 0; i < colours.size(); i++)
        index[colours[i].key] = entryOf[i];
    out.indexes.resize(texels);
    double errorSum = 0, shown = 0, rare = 0;
    for (size_t i = 0; i < colours.size(); i++) {
        // These texels are reproduced exactly; counting them would let large gaps dilute the mean
        // and the rare share.
        if (colours[i].kind == KIND_TRANSPARENT)
            continue;
        // A colour's error is its largest difference in any one premultiplied channel.
        float worst = 0;
        for (int k = 0; k < 4; k++)
            worst = std::max(worst, std::fabs(colours[i].at[size_t(k)] - stored[size_t(entryOf[i])][size_t(k)]));
        errorSum += double(worst) * colours[i].count;
        shown += colours[i].count;
        if (worst > float(limits.rareError))
            rare += colours[i].count;
    }
    // With limits of 0 or more, an exact palette passes, its error being 0. A wholly transparent
    // picture skips the test, which also avoids dividing by zero.
    if (shown > 0 && (errorSum / shown > double(limits.meanError) || rare / shown > double(limits.rareShare))) {
        out = IndexedPicture{};
        return false;
    }
    // Every key was entered in index above, so each lookup finds its entry, and with at most 256
    // entries the number fits a byte.
    for (size_t i = 0; i < texels; i++)
        out.indexes[i] = uint8_t(index[keyOf(&picture.rgba[4 * i])]);
    return true;
}
