// The tilesets and their outlines: rock cut in ink, ice, spikes on each side of a tile, the stained drawings of
// each, and the faint hint of an invisible wall; the normal set and each bonus set in its own look.
#include "content/art.h"

#include "content/style.h"
#include "render/tileatlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A tile picture is 8 x 8 texels drawn three times as large; every pattern below repeats in 8 (or 4) texels so
// that a wall of one picture reads as one surface, not as a grid.
constexpr int T = 8;

struct TileLook {
    uint32_t deep, deepLine;            // rock inside: its ground and its faint strokes
    uint32_t edge, edgeLine, edgeLight; // rock at the open face: ground, cross-hatching, scratched light
    uint32_t rim;                       // the outline round the rock
    uint32_t ice, iceLight, iceLine, iceRim;
    uint32_t steel, steelLight, tip, spikeRim;
    uint32_t stain, stainDark; // the enemies' blood where it dried on a tile
    uint32_t hint;             // an invisible wall's glint
    uint32_t seed;
};

TileLook tileLook(int set)
{
    switch (set) {
    case 12: // the Inkwell: wet blue-black ink, glossy where the light catches it; ink stains gleam
        return {0x10142aff, 0x1a2140ff, 0x161c38ff, 0x2c3766ff, 0x6e7fb8ff, 0x05060dff,
                0xb9d3e6ff, 0xeef6fbff, 0x6f8fb0ff, 0x0b1630ff, 0x3a4468ff, 0x8d9bc6ff,
                0xe3c35cff, 0x05060dff, 0x5a69a8ff, 0x39447aff, 0xc8d4f0ff, 1200};
    case 13: // the Lantern Fair: night-blue ground hatched in the lanterns' warm light; pink where it is hit
        return {0x171c38ff, 0x222a52ff, 0x1f2647ff, 0x4f4a6cff, 0xe0b35cff, 0x0a0c1cff,
                0xbfe6f5ff, 0xf6fcffff, 0x4e8fc0ff, 0x15214aff, 0x5a5e88ff, 0xc9c6e6ff,
                0xf2b94bff, 0x0a0c1cff, 0xd8439bff, 0x95246aff, 0xfff3dcff, 1300};
    case 14: // the Margins: graphite hatching on white paper, drawn as a reader doodles boxes
        return {0x8a8a90ff, 0x6e6e74ff, 0xe9e7e0ff, 0x8d8d92ff, 0xfdfcf8ff, 0x3a3a40ff,
                0xe6f0f5ff, 0xffffffff, 0x7aa6c2ff, 0x40586aff, 0x8d8d92ff, 0xd5d5d8ff,
                0xc23a2eff, 0x333338ff, 0x4a4a50ff, 0x26262bff, 0x5a5a60ff, 1400};
    case 16: // the Last Page: charred ink, embers glowing in the scorched face
        return {0x1b1410ff, 0x2a1e17ff, 0x2e2018ff, 0x5a3a22ff, 0xc8642aff, 0x0c0806ff,
                0xc8dde6ff, 0xf4f8faff, 0x7896aaff, 0x142030ff, 0x4a4038ff, 0x9a8c7aff,
                0x8a2a22ff, 0x0c0806ff, 0xb3171fff, 0x6a0c12ff, 0xf6eed9ff, 1600};
    default: // the story: sepia-black rock scratched lighter at its face, pale ice, dark steel with rusty tips
        return {0x2a231dff, 0x362c24ff, 0x3a3027ff, 0x6a5744ff, 0xa48c6cff, 0x141110ff,
                0xc9e2ebff, 0xf7fbfcff, 0x6f98adff, 0x1d2c38ff, 0x57534dff, 0xb5afa3ff,
                0x8a2a22ff, 0x141110ff, 0xb3171fff, 0x6e1014ff, 0xf6eed9ff, 1000};
    }
}

// What a picture number shows: its clean picture (stains taken off) and how many stains lie on it.
enum class Kind { ROCK, EDGE, ICE, SPIKE, HINT };
constexpr int PICTURE_EDGE = 157, PICTURE_ICE = 158, PICTURE_HINT = 160; // 159 and the rest are rock inside

// The spike direction of pictures 101..156, as the game's table gives it.
constexpr int8_t SPIKE_DIRECTION[56] = {
    6,  6, 6,  6,  6, 6, 6, 8, 8, 8, 8, 8, 8, 8, 2, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4,
    10, 9, 11, 12, 4, 5, 6, 6, 7, 8, 4, 3, 2, 2, 1, 8, 6, 6, 6, 8, 8, 8, 2, 2, 2, 4, 4, 4,
};
enum Side { UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8 };

struct Tile {
    Kind kind;
    int clean;  // 1..200
    int stains; // 0..3
    int sides;  // spikes: the halves they stand on (DOWN: on a floor, pointing up)
    int corner; // spikes in one quarter only: the quarter's two sides, else 0
};

Tile tileOf(int picture)
{
    Tile t{Kind::ROCK, picture, 0, 0, 0};
    while (t.clean > 200) {
        t.clean -= 100;
        t.stains++;
    }
    if (t.clean >= 101 && t.clean <= 156) {
        t.kind = Kind::SPIKE;
        switch (SPIKE_DIRECTION[t.clean - 101]) {
        case 1: t.sides = t.corner = UP | LEFT; break;
        case 2: t.sides = UP; break;
        case 3: t.sides = t.corner = UP | RIGHT; break;
        case 4: t.sides = RIGHT; break;
        case 5: t.sides = t.corner = DOWN | RIGHT; break;
        case 6: t.sides = DOWN; break;
        case 7: t.sides = t.corner = DOWN | LEFT; break;
        case 8: t.sides = LEFT; break;
        case 9: t.sides = UP | LEFT; break;
        case 10: t.sides = DOWN | LEFT; break;
        case 11: t.sides = UP | RIGHT; break;
        default: t.sides = DOWN | RIGHT; break;
        }
    } else if (t.clean == PICTURE_EDGE) {
        t.kind = Kind::EDGE;
    } else if (t.clean == PICTURE_ICE) {
        t.kind = Kind::ICE;
    } else if (t.clean == PICTURE_HINT) {
        t.kind = Kind::HINT;
    }
    return t;
}

// An 8 x 8 (or 10 x 10) block of texels, 0 transparent.
template <int N>
using Block = std::array<uint32_t, N * N>;

// ---- rock ----

// Rock is drawn in strata: short level strokes, broken where a hand lifts the pen, that run on from tile to tile.
// A stroke pattern per row of the tile: '-' the stroke, '+' a point of light on it, '.' the rock's ground.
Block<T> strata(const char* const rows[T], uint32_t ground, uint32_t line, uint32_t light)
{
    Block<T> b;
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++) {
            const char ch = rows[y][x];
            b[y * T + x] = ch == '-' ? line : ch == '+' ? light : ground;
        }
    return b;
}

Block<T> rockInside(const TileLook& look)
{
    // A dark mass laid in with the pen, its strata only just lighter.
    static constexpr const char* ROWS[T] = {
        "........", "--.-----", "........", "........", "....--..", "-----.--", "........", "........",
    };
    return strata(ROWS, look.deep, look.deepLine, look.deepLine);
}

Block<T> rockFace(const TileLook& look)
{
    // The open face: the strata scratched out lighter, close together, catching the light here and there.
    static constexpr const char* ROWS[T] = {
        "........", "-+---.--", "........", "---.--+-", "........", "+-.-----", "........", "--.-.---",
    };
    return strata(ROWS, look.edge, look.edgeLine, look.edgeLight);
}

Block<T> ice(const TileLook& look)
{
    Block<T> b;
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++) {
            // Pale ice with a long glint running up to the right and a fine crack across it: it reads as smooth.
            uint32_t c = look.ice;
            if ((x + y) % 8 == 2 || (x + y) % 8 == 3)
                c = look.iceLight;
            if ((x - 2 * y + 16) % 8 == 5 && hashNoise(x, y, look.seed + 3) < 0.5f)
                c = look.iceLine;
            if (y == 0)
                c = look.iceLight; // the top catches the light
            b[y * T + x] = c;
        }
    return b;
}

Block<T> hint(const TileLook& look)
{
    // Almost nothing: a few faint glints along a diagonal, as a pane of glass shows where the light strikes it.
    Block<T> b{};
    for (int i = 1; i < T - 1; i += 2)
        b[(T - 1 - i) * T + i] = colourAlpha(look.hint, 26);
    b[2 * T + 6] = colourAlpha(look.hint, 18);
    return b;
}

// ---- spikes ----

// The teeth standing on a floor, pointing up, as a mask: 1 the base, 2 the body, 3 the point, 4 its tip.
// Two teeth a tile, so a run of spike tiles keeps one spacing.
Block<T> teethUp(int variant)
{
    static constexpr const char* ROWS[T] = {
        "........", "........", "........", ".4...4..", ".3...3..", "222.222.", "222.222.", "11111111",
    };
    Block<T> b{};
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++)
            b[y * T + x] = uint32_t(ROWS[y][x] == '.' ? 0 : ROWS[y][x] - '0');
    // No tooth rises past the tile's spiky half by more than its point; the variants only catch the light
    // on another tooth.
    if (variant % 3 == 1)
        b[5 * T + 2] = 3;
    else if (variant % 3 == 2)
        b[6 * T + 4] = 3;
    return b;
}

// The mask turned so that its base lies on the side given (DOWN: as drawn).
Block<T> turned(const Block<T>& up, int side)
{
    Block<T> b{};
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++) {
            int sx = x, sy = y;
            if (side == UP)
                sy = T - 1 - y;
            else if (side == LEFT) // base on the left, pointing right
                sx = y, sy = T - 1 - x;
            else if (side == RIGHT)
                sx = y, sy = x;
            b[y * T + x] = up[sy * T + sx];
        }
    return b;
}

Block<T> spikeMask(const Tile& t)
{
    Block<T> mask{};
    Block<T> up = teethUp(t.clean);
    for (int side : {DOWN, UP, LEFT, RIGHT}) {
        if (!(t.sides & side))
            continue;
        Block<T> m = turned(up, side);
        for (int i = 0; i < T * T; i++) {
            int x = i % T, y = i / T;
            // A corner piece keeps only the quarter its two sides share.
            if (t.corner && !(((t.corner & LEFT) ? x < 4 : x >= 4) && ((t.corner & UP) ? y < 4 : y >= 4)))
                continue;
            mask[i] = std::max(mask[i], m[i]);
        }
    }
    return mask;
}

Block<T> spikes(const TileLook& look, const Tile& t)
{
    Block<T> mask = spikeMask(t), b{};
    for (int i = 0; i < T * T; i++) {
        int x = i % T, y = i / T;
        switch (mask[i]) {
        case 1: b[i] = look.spikeRim; break;
        case 2: b[i] = (x + y) % 4 == 0 ? look.steelLight : look.steel; break; // a glint on each tooth
        case 3: b[i] = look.steelLight; break;
        case 4: b[i] = look.tip; break;
        default: break;
        }
    }
    return b;
}

// ---- stains ----

// Blood dried onto a tile: the more stains, the more of it, each stage keeping the last one's blots. Spikes take
// it on their points first; rock in spatter. The texels are ranked once per picture, so a stage stains a known
// share of the tile and the next stage only adds to it.
void stain(Block<T>& b, const TileLook& look, const Tile& t)
{
    if (t.stains == 0 || t.kind == Kind::HINT)
        return;
    Block<T> mask{};
    if (t.kind == Kind::SPIKE)
        mask = spikeMask(t);
    std::vector<std::pair<float, int>> ranked;
    for (int i = 0; i < T * T; i++) {
        if (b[i] == 0)
            continue;
        const int x = i % T, y = i / T;
        // Mostly spatter, a little clotted: a shape would repeat tile after tile along a stained floor.
        float n = 0.3f * smoothNoise(float(x), float(y), 2.5f, look.seed + 7 + uint32_t(t.clean)) +
            0.7f * hashNoise(x, y, look.seed + 8 + uint32_t(t.clean));
        if (t.kind == Kind::SPIKE)
            n -= mask[i] >= 3 ? 0.5f : mask[i] == 2 ? 0.15f : -0.2f; // the points first, the base last
        ranked.push_back({n, i});
    }
    std::sort(ranked.begin(), ranked.end());
    // Spikes are a few texels of teeth: they take a larger share, so each stain shows on them as well.
    static constexpr float ROCK_SHARE[4] = {0.0f, 0.14f, 0.27f, 0.42f}, SPIKE_SHARE[4] = {0.0f, 0.2f, 0.38f, 0.56f};
    const float share = (t.kind == Kind::SPIKE ? SPIKE_SHARE : ROCK_SHARE)[t.stains];
    const size_t count = std::min(ranked.size(), size_t(std::lround(share * float(ranked.size()))) + 1);
    for (size_t k = 0; k < count; k++)
        b[size_t(ranked[k].second)] =
            k < count / 3 ? look.stain : look.stainDark; // fresh where most fell, dried round it
}

// ---- outlines ----

// The ink round a tile: a filled 10 x 10 square whose corners are cut, so a block's outer corners come out
// rounded, the ring a little uneven; spikes are traced round their teeth.
Block<10> outline(const TileLook& look, const Tile& t)
{
    Block<10> o{};
    if (t.kind == Kind::HINT)
        return o;
    if (t.kind == Kind::SPIKE) {
        Block<T> mask = spikeMask(t);
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 10; x++) {
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; dy++)
                    for (int dx = -1; dx <= 1 && !near; dx++) {
                        if (dx != 0 && dy != 0)
                            continue; // traced on four sides: the points stay sharp
                        int mx = x - 1 + dx, my = y - 1 + dy;
                        near = mx >= 0 && my >= 0 && mx < T && my < T && mask[my * T + mx] != 0;
                    }
                if (near)
                    o[y * 10 + x] = look.spikeRim;
            }
        return o;
    }
    uint32_t ink = t.kind == Kind::ICE ? look.iceRim : look.rim;
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++) {
            bool corner = (x == 0 || x == 9) && (y == 0 || y == 9);
            if (!corner)
                o[y * 10 + x] = ink;
        }
    return o;
}

void place(Picture& p, const uint32_t* b, int N, int x0, int y0)
{
    for (int y = 0; y < N; y++)
        for (int x = 0; x < N; x++) {
            uint32_t c = b[y * N + x];
            uint8_t* t = &p.rgba[(size_t(y0 + y) * p.width + size_t(x0 + x)) * 4];
            if ((c & 255u) == 0) {
                t[0] = t[1] = t[2] = t[3] = 0; // fully transparent: no colour behind the nothing
                continue;
            }
            t[0] = uint8_t(c >> 24), t[1] = uint8_t(c >> 16), t[2] = uint8_t(c >> 8), t[3] = uint8_t(c);
        }
}

} // namespace

Picture tilesetPicture(int set)
{
    const TileLook look = tileLook(set);
    Picture p = makePicture(TILESET_COLUMNS * TILESET_PITCH, TILESET_ROWS * TILESET_PITCH, 0);
    for (int c = 0; c < TILESET_CELLS; c++) {
        const Tile t = tileOf(c + 1);
        Block<T> b = t.kind == Kind::EDGE ? rockFace(look)
            : t.kind == Kind::ICE         ? ice(look)
            : t.kind == Kind::SPIKE       ? spikes(look, t)
            : t.kind == Kind::HINT        ? hint(look)
                                          : rockInside(look);
        stain(b, look, t);
        AtlasRect r = tilePictureRect(c);
        place(p, b.data(), T, r.x, r.y);
    }
    return p;
}

Picture tilesetOutlinePicture(int set)
{
    const TileLook look = tileLook(set);
    Picture p = makePicture(TILESET_COLUMNS * TILESET_PITCH, TILESET_ROWS * TILESET_PITCH, 0);
    for (int c = 0; c < TILESET_CELLS; c++) {
        AtlasRect r = tileOutlineRect(c);
        place(p, outline(look, tileOf(c + 1)).data(), 10, r.x, r.y);
    }
    return p;
}
