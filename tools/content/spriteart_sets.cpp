// The bonus sets' looks: each dresses the kind's own drawing (the same pose, texel for texel) in its level's inks.
#include "content/spriteart.h"

#include "world/agent.h"

#include <algorithm>
#include <cmath>

namespace {

// What a texel of the kind's drawing is, as a set reads it.
enum Tone { TONE_DARK, TONE_SHADE, TONE_MID, TONE_LIGHT, TONE_PALE, TONE_RED, TONE_LAMP };

// Blood, the scarf, the heart: red well above the other two; the lit doorway's glow and a lamp: warm and bright.
Tone toneOf(uint8_t r, uint8_t g, uint8_t b)
{
    const int ri = r, gi = g, bi = b;
    if (ri > 110 && ri - std::max(gi, bi) > 55)
        return TONE_RED;
    if (ri > 210 && gi > 170 && bi < 150 && ri - bi > 80)
        return TONE_LAMP;
    const float y = (0.299f * ri + 0.587f * gi + 0.114f * bi) / 255.0f;
    if (y < 0.17f)
        return TONE_DARK;
    if (y < 0.36f)
        return TONE_SHADE;
    if (y < 0.56f)
        return TONE_MID;
    if (y < 0.78f)
        return TONE_LIGHT;
    return TONE_PALE;
}

// A set's inks by tone, and how it treats the silhouette's edge and the fill.
struct Look {
    uint32_t tone[7];
    uint32_t edge;        // the outer outline: every opaque texel beside a clear one (or the picture's edge)
    uint32_t lit;         // 0, or the light caught by edges facing up
    uint32_t hatch;       // 0, or a diagonal line over the middle tones (a pen's hatching)
    int hatchSpacing;     // texels between the hatching's lines
    bool gildedEdge;      // every other outline texel gilt
    float dissolve;       // share of the outline that fades away (never for the girl: her texels are her burst)
    bool drips;           // ink running down from the lowest edges (never for the girl)
    bool redLamp;         // light drawn as red pen lines: a doodle has no glow, so red makes it catch the eye
    // 0, or the colours a page takes by its action: in these levels a page's action is chosen by the map, and each
    // page is its own (a lantern's paper, a binding's leather).
    const uint32_t* pageTints;
};

constexpr uint32_t LANTERN_PAGES[] = {0xff8028ffu, 0xc83478ffu, 0xffdd6effu, 0xf14dd5ffu, 0x4eb8f5ffu, 0xe8285affu};
constexpr uint32_t BINDERY_PAGES[] = {0x8a4a26ffu, 0x7a1c20ffu, 0x2e5a3cffu, 0x283c6effu, 0x5a3a6affu, 0xb88a3cffu};
constexpr int PAGE_TINTS = 6;

// 12 The Inkwell: wet blue-black ink, a pale edge so a figure reads on the dark well, drips below.
constexpr Look INKWELL = {
    {0x42265cffu, 0x423476ffu, 0x424a92ffu, 0x4268b0ffu, 0x428ccaffu, 0xe43c46ffu, 0x42b8e0ffu},
    0xdde6f4ffu, 0, 0, 0, false, 0.0f, true, false, nullptr};
// 13 The Lantern Fair: plum ink lit in the lanterns' rose, orange and gold, crimson for blood.
constexpr Look LANTERN = {
    {0x491e54ffu, 0xc83478ffu, 0xff8028ffu, 0xffdd6effu, 0xfcf6e2ffu, 0xe8285affu, 0xffdd6effu},
    0x491e54ffu, 0xf14dd5ffu, 0, 0, false, 0.0f, false, false, LANTERN_PAGES};
// 14 The Margins: a doodle in the margin, black ballpoint line on white with blue hatching.
constexpr Look MARGINS = {
    {0x3a4296ffu, 0x3a4296ffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0x95141effu, 0xffffffffu},
    0x000000ffu, 0, 0x7176aaffu, 3, false, 0.0f, false, true, nullptr};
// 15 The Bindery: tooled leather, its edge gilt.
constexpr Look BINDERY = {
    {0x2e1a10ffu, 0x5a2e18ffu, 0x8a4a26ffu, 0xb06a36ffu, 0xd6aa54ffu, 0x781418ffu, 0xe2ba5affu},
    0x2e1a10ffu, 0, 0, 0, true, 0.0f, false, false, BINDERY_PAGES};
// 16 The Last Page: the ink fading into the paper, its edges coming apart.
constexpr Look LAST_PAGE = {
    {0x6c645cffu, 0x847b70ffu, 0x9e9486ffu, 0xb8ae9effu, 0xd2c9b8ffu, 0xa8302affu, 0xd8c8a0ffu},
    0x5e5750ffu, 0, 0, 0, false, 0.45f, false, false, nullptr};

uint32_t rgbaAt(const Picture& p, int x, int y)
{
    const uint8_t* t = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
    return uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | t[3];
}

void put(Picture& p, int x, int y, uint32_t rgba)
{
    uint8_t* t = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
    t[0] = uint8_t(rgba >> 24), t[1] = uint8_t(rgba >> 16), t[2] = uint8_t(rgba >> 8), t[3] = uint8_t(rgba);
}

bool clearAt(const Picture& p, int x, int y)
{
    return x < 0 || y < 0 || x >= p.width || y >= p.height || (rgbaAt(p, x, y) & 0xffu) == 0;
}

// The kind's drawing, recoloured texel by texel from what each was in it. A guest girl keeps every texel's alpha:
// her burst turns each opaque texel of her picture into blood, so a set may change her colours but never her
// outline. The noise seeds by position alone, so frames drawn alike stay alike (and share their atlas place).
Picture dress(const SpriteFrame& f, int w, int h, Look look, uint32_t seed)
{
    if (f.kind == AI_PAGE && look.pageTints) {
        const uint32_t tint = look.pageTints[(f.action + PAGE_TINTS - 1) % PAGE_TINTS];
        for (Tone t : {TONE_SHADE, TONE_MID, TONE_LIGHT, TONE_PALE})
            look.tone[t] = mixColour(look.tone[t], tint, t == TONE_PALE ? 0.35f : 0.6f);
    }
    const Picture base = kindArt(f.kind).draw(f, w, h);
    const bool girl = f.kind == AI_GIRL;
    Picture p = base;
    for (int y = 0; y < base.height; y++)
        for (int x = 0; x < base.width; x++) {
            const uint32_t c = rgbaAt(base, x, y);
            const uint8_t alpha = uint8_t(c);
            if (alpha == 0)
                continue;
            const Tone tone = toneOf(uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8));
            uint32_t ink = look.tone[tone];
            const bool edge = clearAt(base, x - 1, y) || clearAt(base, x + 1, y) || clearAt(base, x, y - 1) ||
                clearAt(base, x, y + 1);
            if (look.hatch && (tone == TONE_MID || tone == TONE_SHADE || tone == TONE_DARK)) {
                // Middle tones hatched one way, shade cross-hatched, the darks hatched close: the paper white
                // between the lines.
                const int s = tone == TONE_DARK ? 2 : look.hatchSpacing;
                const bool line = (x + y) % s == 0;
                const bool cross = tone != TONE_MID && (x - y + s * h) % s == 0;
                ink = line || cross ? (tone == TONE_MID ? look.hatch : look.tone[tone]) : look.tone[TONE_PALE];
            }
            if (look.redLamp && tone == TONE_LAMP)
                ink = (x + y) % 2 == 0 ? look.tone[TONE_RED] : look.tone[TONE_PALE];
            if (look.lit && tone != TONE_DARK && clearAt(base, x, y - 1))
                ink = look.lit;
            if (edge && tone != TONE_RED)
                ink = look.gildedEdge && (x + y) % 2 == 0 ? look.tone[TONE_LAMP] : look.edge;
            uint8_t a = alpha;
            if (!girl && edge && look.dissolve > 0.0f && hashNoise(x, y, seed) < look.dissolve)
                a = 0;
            put(p, x, y, colourAlpha(ink, a));
        }
    if (look.drips && !girl) {
        // A drip under some of the lowest texels of each column: one or two texels of the darkest ink.
        for (int x = 0; x < base.width; x++)
            for (int y = base.height - 2; y >= 0; y--) {
                if (clearAt(base, x, y) || !clearAt(base, x, y + 1))
                    continue;
                const float n = hashNoise(x, y, seed);
                if (n < 0.22f) {
                    put(p, x, y + 1, look.tone[TONE_DARK]);
                    if (n < 0.08f && y + 2 < base.height && clearAt(base, x, y + 2))
                        put(p, x, y + 2, look.tone[TONE_DARK]);
                }
                break;
            }
    }
    return p;
}

} // namespace

Picture drawInkwellFrame(const SpriteFrame& f, int w, int h) { return dress(f, w, h, INKWELL, 1201u); }
Picture drawLanternFrame(const SpriteFrame& f, int w, int h) { return dress(f, w, h, LANTERN, 1301u); }
Picture drawMarginsFrame(const SpriteFrame& f, int w, int h) { return dress(f, w, h, MARGINS, 1401u); }
Picture drawBinderyFrame(const SpriteFrame& f, int w, int h) { return dress(f, w, h, BINDERY, 1501u); }
Picture drawLastPageFrame(const SpriteFrame& f, int w, int h) { return dress(f, w, h, LAST_PAGE, 1601u); }
