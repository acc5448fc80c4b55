// The renderer's own pictures: the flame sprite and the sheet the flame post effect bends by (its red channel),
// the checkpoint ring, the paper laid over every level (it tiles) and the filter picture the film program
// blends over the frame (mid grey leaves the frame as it is).
#include "content/art.h"

#include "content/style.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float TAU = 6.2831853f;

// Value noise that repeats every `period` lattice cells, so a picture made of it tiles without a seam.
float periodicNoise(float x, float y, int period, uint32_t seed)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto lattice = [&](int i, int j) {
        return hashNoise(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = lattice(x0, y0), b = lattice(x0 + 1, y0), c = lattice(x0, y0 + 1), d = lattice(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

void put(Picture& p, int x, int y, float r, float g, float b, float a = 1.0f)
{
    uint8_t* t = &p.rgba[(size_t(y) * p.width + x) * 4];
    t[0] = uint8_t(std::lround(std::clamp(r, 0.0f, 1.0f) * 255));
    t[1] = uint8_t(std::lround(std::clamp(g, 0.0f, 1.0f) * 255));
    t[2] = uint8_t(std::lround(std::clamp(b, 0.0f, 1.0f) * 255));
    t[3] = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
}

// The height of the flame's tongues at angle a (0..1 round the circle) and loop time t (0..1): waves that fit a
// whole number of times round the circle and into the loop, so the ring closes and the loop has no seam.
float tongueHeight(float a, float t)
{
    const float A = TAU * a, T = TAU * t;
    return 0.55f + 0.22f * std::sin(3 * A + 2 * T) + 0.14f * std::sin(5 * A - 3 * T + 1.3f) +
        0.08f * std::sin(8 * A + 5 * T + 0.4f) + 0.05f * std::sin(13 * A - 7 * T + 2.1f);
}

} // namespace

Picture flameSheetPicture()
{
    // The sprite the plain path adds over the girl while her meter is full: 8 x 8 cells of 32 x 32, one per frame
    // of a 60-frame loop, each a ring of flame tongues round her, drawn in red and ember brown (added to the
    // scene, so black is nothing and the tongues warm whatever lies under them).
    Picture p = makePicture(256, 256, 0);
    for (int cell = 0; cell < 64; cell++) {
        const int cx = (cell % 8) * 32, cy = (cell / 8) * 32;
        const float t = float(cell % 60) / 60.0f;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++) {
                const float dx = x - 15.5f, dy = y - 15.5f, d = std::hypot(dx, dy) / 16.0f;
                const float a = (std::atan2(dy, dx) + TAU * 0.5f) / TAU;
                // The tongues rise from a ring at half the cell's radius; hatched, as strokes of a pen would be.
                const float reach = 0.45f + 0.5f * tongueHeight(a, t);
                float v = std::clamp(1.0f - std::fabs(d - 0.42f) / std::max(0.05f, reach - 0.42f), 0.0f, 1.0f);
                if (d < 0.42f)
                    v = std::clamp((d - 0.25f) / 0.17f, 0.0f, 1.0f);
                const float hatch = 0.75f + 0.25f * std::sin(float(x + y) * 1.9f);
                v = v * v * hatch;
                put(p, cx + x, cy + y, 0.62f * v, 0.16f * v * v, 0.05f * v * v, v);
            }
    }
    return p;
}

Picture flameTonguesPicture()
{
    // The sheet the post effect bends the scene by, one cell per frame of the 60-frame loop. Across a cell runs
    // the angle round the girl, up a cell the distance out from the flame's inner edge, so each cell is a row of
    // tongues rising from its bottom edge. The red channel is what bends and reddens the scene: full at the
    // tongues' roots, thinning to their tips, with the faint stripes of hatching across them.
    Picture p = makePicture(256, 256, 0x000000ffu);
    for (int cell = 0; cell < 64; cell++) {
        const int cx = (cell % 8) * 32, cy = (cell / 8) * 32;
        const float t = float(cell % 60) / 60.0f;
        for (int x = 0; x < 32; x++) {
            const float height = tongueHeight(float(x) / 32.0f, t);
            for (int y = 0; y < 32; y++) {
                const float up = float(31 - y) / 31.0f; // 0 at the cell's bottom edge, 1 at its top
                float v = std::clamp(1.0f - up / std::max(height, 0.05f), 0.0f, 1.0f);
                v = v * v * (3 - 2 * v) * (0.9f + 0.1f * std::sin(float(x * 3 + y) * 1.3f));
                put(p, cx + x, cy + y, v, 0.75f * v * v, 0.25f * v * v * v);
            }
        }
    }
    return p;
}

Picture checkpointRingPicture()
{
    // Added over the scene round the checkpoint: a ring drawn twice by a hand that does not quite close it, ticks
    // round it like a seal's and four small lozenges, in warm red; black is nothing where it is added.
    Canvas c = makeCanvas(128, 128);
    const Point centre = {64, 64};
    inkStroke(c, circlePoints(centre, 55), Pen{0xe0503cffu, 4.5f, 0.45f, 0.8f, false, 7001}, true);
    inkStroke(c, circlePoints(centre, 49), Pen{0xa83224ffu, 1.8f, 0.3f, 0.6f, false, 7002}, true);
    for (int k = 0; k < 24; k++) {
        const float a = TAU * float(k) / 24.0f, r0 = k % 6 == 0 ? 38.0f : 43.0f;
        inkLine(c, {centre.x + std::cos(a) * r0, centre.y + std::sin(a) * r0}, {centre.x + std::cos(a) * 47, centre.y + std::sin(a) * 47},
                Pen{0xc8402effu, k % 6 == 0 ? 2.2f : 1.2f, 0.2f, 0.2f, true, 7010 + uint32_t(k)});
    }
    for (int k = 0; k < 4; k++) {
        const float a = TAU * float(k) / 4.0f;
        const Point p = {centre.x + std::cos(a) * 60, centre.y + std::sin(a) * 60};
        inkFill(c, {{p.x, p.y - 3.5f}, {p.x + 3.5f, p.y}, {p.x, p.y + 3.5f}, {p.x - 3.5f, p.y}}, 0xf07050ffu);
    }
    return canvasPicture(c);
}

Picture paperTexturePicture()
{
    // Multiplied over every level: nearly white, so the scene keeps its colours, with the cloudy mottling,
    // fibres and flecks of a page, a little warm. One picture covers the screen and the layer repeats it, so
    // every feature wraps round its edges.
    constexpr int W = 640, H = 360;
    constexpr uint32_t SEED = 7100;
    std::vector<float> shade(size_t(W) * H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const float big = periodicNoise(x / 80.0f, y / 80.0f, 8, SEED) - 0.5f;
            const float small = periodicNoise(x / 20.0f, y / 20.0f, 32, SEED + 1) - 0.5f;
            const float fleck = hashNoise(x, y, SEED + 2);
            shade[size_t(y) * W + x] = 0.955f + 0.05f * big + 0.022f * small - (fleck < 0.05f ? 0.03f : 0.0f);
        }
    // Fibres: short faint curls, wrapped round the edges.
    InkRandom rnd = inkRandom(SEED + 3);
    for (int i = 0; i < 900; i++) {
        float fx = randomRange(rnd, 0, W), fy = randomRange(rnd, 0, H), a = randomRange(rnd, 0, TAU);
        float len = randomRange(rnd, 5, 16), bend = randomRange(rnd, -0.08f, 0.08f), dark = randomUnit(rnd) < 0.7f ? -0.05f : 0.03f;
        for (float s = 0; s < len; s += 0.7f) {
            a += bend;
            fx += std::cos(a) * 0.7f, fy += std::sin(a) * 0.7f;
            const int x = ((int(fx) % W) + W) % W, y = ((int(fy) % H) + H) % H;
            shade[size_t(y) * W + x] += dark;
        }
    }
    Picture p = makePicture(W, H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const float v = std::min(1.0f, shade[size_t(y) * W + x]);
            put(p, x, y, std::min(1.0f, v + 0.03f), v, v - 0.045f);
        }
    return p;
}

Picture filmGrainPicture()
{
    // Blended over the frame as an overlay, mid grey changing nothing: the grain and mottling of a printed
    // page, a few foxing spots, and the edges of the page a little darker. The film program turns it through its
    // four mirrorings, so nothing in it is meant to read one way up.
    constexpr int W = 640, H = 360;
    constexpr uint32_t SEED = 7200;
    std::vector<float> grey(size_t(W) * H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const float nx = (x - (W - 1) * 0.5f) / (W * 0.5f), ny = (y - (H - 1) * 0.5f) / (H * 0.5f);
            const float vignette = 0.07f * std::clamp(nx * nx + ny * ny - 0.45f, 0.0f, 1.5f);
            const float mottle = (smoothNoise(float(x), float(y), 60.0f, SEED) - 0.5f) * 0.05f +
                (smoothNoise(float(x), float(y), 14.0f, SEED + 1) - 0.5f) * 0.03f;
            const float grain = (hashNoise(x, y, SEED + 2) - 0.5f) * 0.035f;
            grey[size_t(y) * W + x] = 0.5f + mottle + grain - vignette;
        }
    InkRandom rnd = inkRandom(SEED + 3);
    for (int i = 0; i < 14; i++) {
        const float fx = randomRange(rnd, 0, W), fy = randomRange(rnd, 0, H), radius = randomRange(rnd, 1.5f, 4.5f);
        for (int y = int(fy - radius) - 1; y <= int(fy + radius) + 1; y++)
            for (int x = int(fx - radius) - 1; x <= int(fx + radius) + 1; x++) {
                if (x < 0 || y < 0 || x >= W || y >= H)
                    continue;
                const float d = std::hypot(x - fx, y - fy) / radius;
                if (d < 1)
                    grey[size_t(y) * W + x] -= 0.05f * (1 - d * d);
            }
    }
    Picture p = makePicture(W, H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const float v = grey[size_t(y) * W + x];
            // A touch warm: a page's grain is brown, not grey.
            put(p, x, y, v + 0.01f, v, v - 0.02f);
        }
    return p;
}
