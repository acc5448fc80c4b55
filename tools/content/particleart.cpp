// The particle sheet (one colour per cell: blood by row and drying stage, the girl's shatter colours, sparks by
// fade) and the effect sheet (splats of each blood colour, the block and checkpoint flashes, the multiplier's
// burst, the dust of a jump), for the normal set and the bonus sets that bring their own.
#include "content/art.h"

#include "content/style.h"
#include "effects/particleatlas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float TAU = 6.2831853f;

// A set's colours: the twelve blood and shatter rows, the sparks, and the ink of its flashes and dust.
struct SheetLook {
    uint32_t rows[12];
    uint32_t spark, sparkFaded; // a spark's first colour and its last
    uint32_t flash;             // the block flash's strokes
    uint32_t flashCore;         // the light at its heart
    uint32_t burst, burstDark;  // the multiplier's burst
    uint32_t dust;
};

SheetLook sheetLook(int set)
{
    switch (set) {
    case 12: // the Inkwell: the enemies bleed ink, the girl still bleeds red; her pieces ink blue and black
        return {{0x1c2244ffu, 0x10142cffu, 0xb0141dffu, 0x8a0f18ffu, 0x42466effu, 0x14141effu, 0x14141effu, 0x14141effu,
                 0x14141effu, 0x14141effu, 0x14141effu, 0x14141effu},
                0xf4ecd4ffu, 0x8f8a7affu, 0xe9e0c8ffu, 0xffffffffu, 0xe3c35cffu, 0x9c7d2affu, 0x8f8a7affu};
    case 13: // the Lantern Fair: paper-lantern pinks for the enemies, gold sparks; her pieces in the fair's colours
        return {{0xd8439bffu, 0x95246affu, 0xb0141dffu, 0x8a0f18ffu, 0x4978c8ffu, 0xffdd96ffu, 0xf19650ffu, 0xc850a0ffu,
                 0xe8c878ffu, 0xff8040ffu, 0xfcf0dcffu, 0x282846ffu},
                0xf2b94bffu, 0xa05a1effu, 0xf2b94bffu, 0xfff3dcffu, 0xd9439bffu, 0x8a1f5fffu, 0x7d86b8ffu};
    case 14: // the Margins: graphite for the enemies, red pencil for the girl; her pieces in greys
        return {{0x4a4a50ffu, 0x333338ffu, 0xc23a2effu, 0x93281fffu, 0xffffffffu, 0x000000ffu, 0x959595ffu, 0x717171ffu,
                 0x898989ffu, 0x3a3a3affu, 0x72302affu, 0x5a5a5affu},
                0x46464affu, 0xb4b4b8ffu, 0x46464affu, 0xfffdf6ffu, 0xc23a2effu, 0x7e1f18ffu, 0x8d8d92ffu};
    default: // red blood, the enemies' a shade darker than the girl's; her pieces in the tones of her picture
        return {{0x8e1218ffu, 0x6a0c12ffu, 0xb3171fffu, 0x8c1018ffu, 0xfff6e4ffu, 0xe6d6baffu, 0x91141affu, 0xba966effu,
                 0x8e6946ffu, 0x5a3c28ffu, 0x3b322affu, 0x1e1a16ffu},
                INK, 0x9a8c76ffu, INK, 0xfffaf0ffu, INK_RED, DRIED_RED, 0x8a7a62ffu};
    }
}

// A blood row's colour at a drying stage: darker and thinner as it dries (columns 0 to 3; beyond them the last).
uint32_t bloodStage(uint32_t colour, int column)
{
    const int stage = std::min(column, 3);
    static constexpr float DARKEN[4] = {0.0f, 0.15f, 0.3f, 0.42f};
    static constexpr uint8_t ALPHA[4] = {255, 225, 180, 120};
    return colourAlpha(mixColour(colour, 0x2a0606ffu, DARKEN[stage]), ALPHA[stage]);
}

// A spark's colour by column: its first colour until its last thirteen frames, then fading out.
uint32_t sparkStage(const SheetLook& look, int column)
{
    const float t = float(column) / 12.0f;
    return colourAlpha(mixColour(look.spark, look.sparkFaded, t), uint8_t(std::lround(255 - 215 * t * t)));
}

// ---- the effect sheet's pictures ----

// A splat of blood at frame f of n in a w x h cell: the drop lands, throws a crown of droplets up and out, and
// spreads into a stain that soaks away; its floor is the cell's bottom row.
void splat(Canvas& c, AtlasRect r, int f, int n, uint32_t colour, uint32_t seed)
{
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    const float t = float(f) / float(n - 1), w = float(r.w), h = float(r.h);
    const float cx = r.x + w * 0.5f, floor = float(r.y + r.h);
    const uint8_t alpha = uint8_t(std::lround(255 * (t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) * 1.5f)));
    // The stain: wider as it spreads, flatter as it soaks in.
    const float spread = w * (0.25f + 0.25f * std::min(1.0f, t * 2.2f));
    const float thick = std::max(0.7f, h * (t < 0.15f ? 0.35f : 0.22f - 0.08f * t));
    inkFill(c, ellipsePoints({cx, floor - thick * 0.5f}, spread, thick), colourAlpha(colour, alpha));
    // The crown: droplets on arcs, up and out, falling back.
    InkRandom rnd = inkRandom(seed);
    const int drops = r.w >= 13 ? 5 : r.w >= 9 ? 4 : 2;
    for (int d = 0; d < drops; d++) {
        float side = d % 2 ? 1.0f : -1.0f, reach = randomRange(rnd, 0.25f, 0.5f), rise = randomRange(rnd, 0.5f, 0.95f);
        float u = std::min(1.0f, t * 1.6f);
        if (t <= 0.0f || u >= 1.0f)
            continue;
        float x = cx + side * reach * w * u, y = floor - thick - rise * h * std::sin(u * TAU * 0.5f) * 0.9f;
        float size = std::max(0.6f, w * 0.06f * (1.2f - u));
        inkFill(c, circlePoints({x, y}, size), colourAlpha(colour, alpha));
    }
    if (f == 0) // the drop as it lands
        inkFill(c, ellipsePoints({cx, floor - h * 0.35f}, std::max(0.8f, w * 0.12f), h * 0.3f), colour);
    cairo_restore(c.cr);
}

// The flash of a blocked blow at frame f of 6: ink strokes burst out from a light core and thin away.
void blockFlash(Canvas& c, AtlasRect r, int f, const SheetLook& look, uint32_t seed)
{
    const Point centre = {r.x + 15.5f, r.y + 15.5f};
    const float t = float(f) / 5.0f;
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    inkFill(c, blobPoints(centre, 3.0f + 9.0f * t, 0.25f, seed), colourAlpha(look.flashCore, uint8_t(230 * (1 - t))));
    InkRandom rnd = inkRandom(seed + 1);
    for (int k = 0; k < 10; k++) {
        float a = TAU * (float(k) + randomRange(rnd, -0.2f, 0.2f)) / 10.0f, long_ = k % 2 ? 0.7f : 1.0f;
        float r0 = 3.0f + 8.0f * t, r1 = r0 + (5.0f + 8.0f * long_) * (1.0f - 0.5f * t);
        inkLine(c, {centre.x + std::cos(a) * r0, centre.y + std::sin(a) * r0}, {centre.x + std::cos(a) * r1, centre.y + std::sin(a) * r1},
                Pen{colourAlpha(look.flash, uint8_t(255 * (1 - t * 0.8f))), 2.2f * (1 - t * 0.6f), 0.3f, 0.2f, true, seed + 2 + uint32_t(k)});
    }
    cairo_restore(c.cr);
}

// The flash as a checkpoint is made, at frame f of 6: a red ring opening out with four rays, as a seal pressed.
void checkpointFlash(Canvas& c, AtlasRect r, int f, const SheetLook& look, uint32_t seed)
{
    const Point centre = {r.x + 15.5f, r.y + 15.5f};
    const float t = float(f) / 5.0f, radius = 4.0f + 10.0f * t;
    const uint8_t alpha = uint8_t(255 * (1.0f - t * 0.7f));
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    inkFill(c, circlePoints(centre, radius * 0.6f), colourAlpha(look.flashCore, uint8_t(200 * (1 - t))));
    inkStroke(c, circlePoints(centre, radius), Pen{colourAlpha(look.burst, alpha), 2.6f * (1 - t * 0.5f), 0.3f, 0.3f, false, seed}, true);
    for (int k = 0; k < 4; k++) {
        float a = TAU * float(k) / 4.0f + TAU / 8;
        inkLine(c, {centre.x + std::cos(a) * (radius + 1), centre.y + std::sin(a) * (radius + 1)},
                {centre.x + std::cos(a) * (radius + 5), centre.y + std::sin(a) * (radius + 5)},
                Pen{colourAlpha(look.burst, alpha), 1.6f, 0.2f, 0.2f, true, seed + 1 + uint32_t(k)});
    }
    cairo_restore(c.cr);
}

// The burst as the combo's multiplier climbs, frame f of 6: a splash of the accent thrown out unevenly (so that
// its mirrored copies look like other splashes), spattering droplets, then drying and thinning away.
void multiplierBurst(Canvas& c, AtlasRect r, int f, const SheetLook& look, uint32_t seed)
{
    const Point centre = {r.x + 43.0f, r.y + 43.0f};
    const float t = float(f) / 5.0f;
    const float grow = std::min(1.0f, 0.35f + t * 1.3f);
    const uint8_t alpha = uint8_t(255 * (t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 1.6f));
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    InkRandom rnd = inkRandom(seed);
    // Spokes of the splash, longer on one side.
    for (int k = 0; k < 13; k++) {
        float a = TAU * (float(k) + randomRange(rnd, -0.3f, 0.3f)) / 13.0f;
        float len = (14.0f + 22.0f * randomUnit(rnd) + (std::cos(a - 0.8f) > 0 ? 8.0f : 0.0f)) * grow;
        float w0 = 6.0f * (1.0f - 0.6f * t), w1 = 1.0f;
        Point end = {centre.x + std::cos(a) * len, centre.y + std::sin(a) * len};
        inkFill(c, limbPoints(centre, {centre.x + std::cos(a) * len * 0.3f, centre.y + std::sin(a) * len * 0.3f},
                              {centre.x + std::cos(a) * len * 0.7f, centre.y + std::sin(a) * len * 0.7f}, end, w0, w1),
                colourAlpha(k % 3 ? look.burst : look.burstDark, alpha));
        inkFill(c, circlePoints({centre.x + std::cos(a) * (len + 4 * grow), centre.y + std::sin(a) * (len + 4 * grow)},
                                1.0f + 1.8f * randomUnit(rnd)),
                colourAlpha(look.burst, alpha));
    }
    inkFill(c, blobPoints(centre, 9.0f * grow, 0.3f, seed + 1), colourAlpha(look.burst, alpha));
    // As it dries, a paler heart opens in it.
    if (t > 0.3f)
        inkFill(c, blobPoints(centre, 9.0f * (t - 0.3f) * 1.6f, 0.3f, seed + 2), colourAlpha(look.flashCore, uint8_t(alpha * 0.8f)));
    cairo_restore(c.cr);
}

// The dust of a jump, frame f of 12: two puffs kicked out left and right from the feet, rising, curling, fading.
void jumpDust(Canvas& c, AtlasRect r, int f, const SheetLook& look, uint32_t seed)
{
    const float t = float(f) / 11.0f;
    const float cx = r.x + 13.5f, floor = float(r.y + r.h) - 1.5f;
    const uint8_t alpha = uint8_t(255 * (1.0f - t * 0.85f));
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < 3; k++) {
            float out = (2.5f + 9.0f * std::sqrt(t)) * (0.6f + 0.25f * k), up = (1.0f + 5.0f * t) * (0.5f + 0.3f * k);
            float radius = (1.2f + 2.4f * t) * (1.0f - 0.15f * k);
            Point p = {cx + side * out, floor - up};
            inkFill(c, blobPoints(p, radius, 0.25f, seed + uint32_t(k) + (side > 0 ? 10u : 0u)), colourAlpha(look.dust, uint8_t(alpha * 0.55f)));
            if (k == 1 && t < 0.8f) // a curl of the pen round the biggest puff
                inkStroke(c, bezierPoints({p.x - radius, p.y}, {p.x - radius, p.y - radius}, {p.x + radius, p.y - radius}, {p.x + radius * 0.6f, p.y}),
                          Pen{colourAlpha(look.flash, uint8_t(alpha * 0.7f)), 0.8f, 0.3f, 0.1f, true, seed + 20 + uint32_t(k)});
        }
    }
    cairo_restore(c.cr);
}

} // namespace

Picture particleSheetPicture(int set)
{
    const SheetLook look = sheetLook(set);
    const int size = PARTICLE_SHEET_CELLS * PARTICLE_CELL_TEXELS;
    Picture p = makePicture(size, size, 0);
    // Every texel of a cell in its colour, not only the centre one that is sampled, so that no neighbour can bleed in.
    for (int r = 0; r < PARTICLE_SHEET_CELLS; r++)
        for (int col = 0; col < PARTICLE_SHEET_CELLS; col++) {
            uint32_t colour = r == 12 ? sparkStage(look, col) : r < 4 ? bloodStage(look.rows[r], col) : look.rows[r];
            for (int y = 0; y < PARTICLE_CELL_TEXELS; y++)
                for (int x = 0; x < PARTICLE_CELL_TEXELS; x++) {
                    uint8_t* t = &p.rgba[(size_t(r * PARTICLE_CELL_TEXELS + y) * size + size_t(col * PARTICLE_CELL_TEXELS + x)) * 4];
                    t[0] = uint8_t(colour >> 24), t[1] = uint8_t(colour >> 16), t[2] = uint8_t(colour >> 8), t[3] = uint8_t(colour);
                }
        }
    return p;
}

Picture effectSheetPicture(int set)
{
    const SheetLook look = sheetLook(set);
    Canvas c = makeCanvas(522, 463);
    const uint32_t seed = 5000 + uint32_t(set) * 100;
    for (int kind = 1; kind <= 3; kind++) {
        const EffectSheetKind& k = EFFECT_SHEET[kind];
        for (int row = 0; row < k.rows; row++)
            for (int col = 0; col < k.columns; col++)
                splat(c, effectSheetCell(kind, row, col), col, k.columns, look.rows[row], seed + uint32_t(kind * 7 + row));
    }
    for (int f = 0; f < 6; f++) {
        blockFlash(c, effectSheetCell(4, 0, f), f, look, seed + 40);
        checkpointFlash(c, effectSheetCell(5, 0, f), f, look, seed + 50);
        multiplierBurst(c, effectSheetCell(6, 0, f), f, look, seed + 60);
    }
    for (int f = 0; f < EFFECT_SHEET[0].columns; f++)
        jumpDust(c, effectSheetCell(0, 0, f), f, look, seed + 70);
    return canvasPicture(c);
}
