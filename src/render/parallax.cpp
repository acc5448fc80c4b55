// Parallax layers behind the tile map: the rectangle and element files, the per-level lists, the clocks and
// the tiled drawing.
#include "render/parallax.h"

#include "render/covermask.h"
#include "render/gldevice.h"
#include "render/image.h"
#include "render/rendertarget.h"
#include "render/tilemap.h"
#include "render/viewport.h"
#include "shell/config.h"
#include "shell/filedata.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int32_t numParallaxLayers = 0;
ParallaxRect* parallaxRects = nullptr;
ParallaxSet plxDATA[PARALLAX_LEVELS];
ParallaxSet plxSimpleDATA[PARALLAX_LEVELS];
const ParallaxSet* plxCurrent = nullptr;
int32_t plxSIZE = 0;

float plx_ThX[PARALLAX_MAX_ELEMENTS], plx_ThY[PARALLAX_MAX_ELEMENTS];
float plx_ScrollX[PARALLAX_MAX_ELEMENTS], plx_ScrollY[PARALLAX_MAX_ELEMENTS];
int32_t plx_AlphaDCount[PARALLAX_MAX_ELEMENTS];

unsigned int parallaxTextureGL = 0;
unsigned int parDisplayIndex = 0;
int32_t currentNumOfDisplayLists = 0;
unsigned int parBlocksIndex = 0;

int32_t HorizonPosX = 0, HorizonPosY = 0;
int32_t PARALLAX_WHOLE_QUADS = 0;
int32_t PARALLAX_HIDDEN_DRAWN = 0;
int32_t PARALLAX_SOLID_BLENDED = 0;
int32_t PARALLAX_BACKDROP_DRAWN = 0;
int32_t PARALLAX_OFF_UNITS_WHOLE = 0;
int32_t PARALLAX_SLOW_DRAWN = 0;
int32_t PARALLAX_SLIDES_WHOLE = 0;
int32_t PARALLAX_PARTS_COPIED = 0;
int32_t PARALLAX_SLOW_COVERED_DRAWN = 0;
int32_t parallaxSlidesDrawn = 0, parallaxSlowPartsDrawn = 0, parallaxSlowCopiesInPart = 0;
int32_t parallaxSlowLeftCovered = 0;
const ScreenRect* parallaxCoveredAfter = nullptr;
size_t parallaxCoveredAfterCount = 0;

namespace {

constexpr size_t PATH_CAPACITY = 4096;
constexpr float ZOOM = 3.0f;
constexpr float TWO_PI = 6.2831855f;
constexpr float SCREEN_W = 1280.0f, SCREEN_H = 720.0f;

void badFile(const char* path, const char* reason)
{
    std::string detail = std::string(path) + ": " + reason;
    error("Bad parallax file", detail.c_str());
}

bool contentPath(char* path, const char* name)
{
    int n = snprintf(path, PATH_CAPACITY, "%sContent/Parallax/%s", baseDirectory(), name);
    return n >= 0 && (size_t)n < PATH_CAPACITY;
}

float readF32(const uint8_t* p)
{
    int32_t bits = readI32(p);
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

float repeatSize(int32_t size, float screen) { return size < 1 ? screen : (float)size; }

// Brings v into (-span, 0]. fmod is exact, so this matches adding or subtracting span one step at a time,
// and stays bounded for any value a file can hold.
float wrapNonPositive(float v, float span)
{
    if (!std::isfinite(v))
        return 0.0f;
    v = std::fmod(v, span);
    if (v > 0.0f)
        v -= span;
    return v;
}

// One frame of one axis: the sway phase and offset, or the drift, wrapped into the repeat size.
void stepAxis(float scroll, float rate, float span, bool cosine, float* phase, float* offset)
{
    if (scroll == 0.0f)
        return;
    if (rate != 0.0f) {
        float p = rate + *phase;
        p -= std::floor(p); // into [0, 1), as one subtraction or addition of 1 does for rates below 1
        *phase = p;
        *offset = (cosine ? std::cos(p * TWO_PI) : std::sin(p * TWO_PI)) * scroll * 0.75f;
    } else {
        *offset += scroll * 0.75f;
    }
    *offset = wrapNonPositive(*offset, span);
}

// The same axis k frames on from zero, at once; for pre-runs too long to step through.
void jumpAxis(float scroll, float rate, float span, bool cosine, int32_t k, float* phase, float* offset)
{
    if (scroll == 0.0f)
        return;
    if (rate != 0.0f) {
        double p = (double)k * (double)rate;
        *phase = (float)(p - std::floor(p));
        float wave = cosine ? std::cos(*phase * TWO_PI) : std::sin(*phase * TWO_PI);
        *offset = wrapNonPositive(wave * scroll * 0.75f, span);
    } else {
        *offset = wrapNonPositive((float)std::fmod((double)k * (double)scroll * 0.75, (double)span), span);
    }
}

int64_t pulseCycle(const ParallaxElement& el)
{
    return (int64_t)el.alphaDRise + el.alphaDMax + el.alphaDFall + el.alphaDMin;
}

// Runs element e's clocks alphaOffset frames ahead, so that elements start at different phases.
void preRun(int e)
{
    const ParallaxElement& el = plxCurrent->elements[e];
    int32_t k = el.alphaOffset;
    if (k <= 0)
        return;
    if (k <= PARALLAX_PRERUN_STEPS) {
        for (int32_t i = 0; i < k; i++) {
            parallaxStepScroll(e);
            parallaxStepOpacity(e);
        }
        return;
    }
    jumpAxis(el.scrollX, el.tx, repeatSize(el.scrW, SCREEN_W), false, k, &plx_ThX[e], &plx_ScrollX[e]);
    jumpAxis(el.scrollY, el.ty, repeatSize(el.scrH, SCREEN_H), true, k, &plx_ThY[e], &plx_ScrollY[e]);
    if (parallaxPulses(el))
        plx_AlphaDCount[e] = (int32_t)(k % pulseCycle(el));
}

// One textured quad of the rectangle, 3 screen units per texel.
void compileElementList(unsigned int list, const ParallaxRect& r)
{
    GLDevice.glNewList(list, GL_COMPILE);
    texturedQuad(0.0f, 0.0f, r.recW3, r.recH3, r.recX1f, r.recY1f, r.recX2f, r.recY2f);
    GLDevice.glEndList();
}

constexpr int32_t BLOCK = 8; // texels a side of a block

// Whether block (bx, by) of the rectangle and a texel around it are wholly clear: within the rectangle, or with
// beyondEdges also outside it on its edges, where the picture repeats, for a pixel centre on the edge of a copy
// drawn off whole units may take that texel.
bool blockClear(const ParallaxRect& r, const uint8_t* texels, int32_t w, int32_t h, int32_t bx, int32_t by,
                bool beyondEdges = false)
{
    int32_t x0 = bx * BLOCK - 1, y0 = by * BLOCK - 1;
    int32_t x1 = bx * BLOCK + BLOCK < r.recW ? bx * BLOCK + BLOCK : r.recW;
    int32_t y1 = by * BLOCK + BLOCK < r.recH ? by * BLOCK + BLOCK : r.recH;
    if (!beyondEdges) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, r.recW - 1), y1 = std::min(y1, r.recH - 1);
    }
    auto wrap = [](int32_t v, int32_t size) { return (v % size + size) % size; };
    for (int32_t y = y0; y <= y1; y++)
        for (int32_t x = x0; x <= x1; x++) {
            const size_t at = (size_t)wrap(r.recY + y, h) * (size_t)w + (size_t)wrap(r.recX + x, w);
            if (texels[at * 4 + 3] != 0)
                return false;
        }
    return true;
}

// Whether every texel of block (bx, by) itself is opaque.
bool blockSolid(const ParallaxRect& r, const uint8_t* texels, int32_t w, int32_t bx, int32_t by)
{
    int32_t x1 = bx * BLOCK + BLOCK < r.recW ? bx * BLOCK + BLOCK : r.recW;
    int32_t y1 = by * BLOCK + BLOCK < r.recH ? by * BLOCK + BLOCK : r.recH;
    for (int32_t y = by * BLOCK; y < y1; y++)
        for (int32_t x = bx * BLOCK; x < x1; x++)
            if (texels[((size_t)(r.recY + y) * (size_t)w + (size_t)(r.recX + x)) * 4 + 3] != 255)
                return false;
    return true;
}

bool rectInside(const ParallaxRect& r, int32_t w, int32_t h)
{
    return r.recX >= 0 && r.recY >= 0 && r.recW > 0 && r.recH > 0 && (int64_t)r.recX + r.recW <= w &&
        (int64_t)r.recY + r.recH <= h;
}

// The quad of columns c0..c1 and rows r0..r1 (texels) of the rectangle, placed at (x, y).
struct BlockQuad {
    float x0, y0, x1, y1, u0, v0, u1, v1;
};
BlockQuad blockQuad(const ParallaxRect& r, int32_t w, int32_t h, int32_t c0, int32_t c1, int32_t r0, int32_t r1,
                    float x, float y)
{
    return {x + (float)(3 * c0),
            y + (float)(3 * r0),
            x + (float)(3 * c1),
            y + (float)(3 * r1),
            (float)(r.recX + c0) / (float)w,
            (float)(r.recY + r0) / (float)h,
            (float)(r.recX + c1) / (float)w,
            (float)(r.recY + r1) / (float)h};
}

// The rectangle's quad cut to its 8 x 8-texel blocks that hold a texel not wholly clear, runs of a block row as
// one quad: a clear texel changes nothing under either blend, and a software renderer blends every pixel of a
// quad. Empty where the texture does not hold the picture texel for texel.
void compileBlocksList(unsigned int list, const ParallaxRect& r, const uint8_t* texels, int32_t w, int32_t h)
{
    GLDevice.glNewList(list, GL_COMPILE);
    bool inside = rectInside(r, w, h);
    int32_t columns = (r.recW + BLOCK - 1) / BLOCK, rows = (r.recH + BLOCK - 1) / BLOCK;
    for (int32_t by = 0; inside && by < rows; by++)
        for (int32_t bx = 0; bx < columns;) {
            if (blockClear(r, texels, w, h, bx, by)) {
                bx++;
                continue;
            }
            int32_t end = bx + 1;
            while (end < columns && !blockClear(r, texels, w, h, end, by))
                end++;
            int32_t c1 = end * BLOCK < r.recW ? end * BLOCK : r.recW;
            int32_t r1 = by * BLOCK + BLOCK < r.recH ? by * BLOCK + BLOCK : r.recH;
            BlockQuad q = blockQuad(r, w, h, bx * BLOCK, c1, by * BLOCK, r1, 0.0f, 0.0f);
            texturedQuad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1);
            bx = end;
        }
    GLDevice.glEndList();
}

// What each block of an element's rectangle holds, row by row: wholly clear, some texels seen, or opaque.
// And, a row of blocks at a time, which blocks hold a place along a texel row where the texel changes: edge c,
// between columns c - 1 and c (1 .. recW - 1), belongs to block c / 8.
enum BlockKind : uint8_t { BLOCK_CLEAR, BLOCK_SEEN, BLOCK_SOLID };
struct ElementBlocks {
    int32_t columns = 0, rows = 0;
    std::vector<uint8_t> kinds;
    std::vector<uint8_t> changesAlong; // rows x columns
};
ElementBlocks elementBlocks[PARALLAX_MAX_ELEMENTS];
int32_t pictureW = 1, pictureH = 1; // the current picture's size, which the texture coordinates divide by

void classifyBlocks(ElementBlocks& b, const ParallaxRect& r, const uint8_t* texels, int32_t w, int32_t h)
{
    b.columns = b.rows = 0;
    b.kinds.clear();
    b.changesAlong.clear();
    if (!rectInside(r, w, h))
        return;
    b.columns = (r.recW + BLOCK - 1) / BLOCK;
    b.rows = (r.recH + BLOCK - 1) / BLOCK;
    b.kinds.resize((size_t)b.columns * (size_t)b.rows);
    for (int32_t by = 0; by < b.rows; by++)
        for (int32_t bx = 0; bx < b.columns; bx++)
            b.kinds[(size_t)by * b.columns + bx] = blockClear(r, texels, w, h, bx, by, true) ? BLOCK_CLEAR
                : blockSolid(r, texels, w, bx, by)                                  ? BLOCK_SOLID
                                                                                    : BLOCK_SEEN;
    // Two clear texels blend alike whatever colour they hold.
    auto at = [&](int32_t x, int32_t y) {
        return texels + ((size_t)(r.recY + y) * (size_t)w + (size_t)(r.recX + x)) * 4;
    };
    auto alike = [](const uint8_t* a, const uint8_t* c) { return (a[3] == 0 && c[3] == 0) || memcmp(a, c, 4) == 0; };
    b.changesAlong.assign((size_t)b.rows * (size_t)b.columns, 0);
    for (int32_t y = 0; y < r.recH; y++) {
        uint8_t* row = &b.changesAlong[(size_t)(y / BLOCK) * (size_t)b.columns];
        for (int32_t c = 1; c < r.recW; c++)
            if (!alike(at(c - 1, y), at(c, y)))
                row[c / BLOCK] = 1;
    }
}

void deleteLists()
{
    if (currentNumOfDisplayLists > 0)
        GLDevice.glDeleteLists(parDisplayIndex, currentNumOfDisplayLists);
    if (currentNumOfDisplayLists > 0 && parBlocksIndex)
        GLDevice.glDeleteLists(parBlocksIndex, currentNumOfDisplayLists);
    parBlocksIndex = 0;
    parDisplayIndex = 0;
    currentNumOfDisplayLists = 0;
    plxSIZE = 0;
    plxCurrent = nullptr;
}

// Whether this frame's parallax may be drawn in blocks: where a unit is whole pixels.
bool blocksAllowed = false;

// One copy of an element as this frame places it, and the quads of its blocks left to draw when it is drawn
// from them.
struct PlacedCopy {
    double x, y;
    int element;
    bool whole;  // at whole units, from the element's blocks
    bool culled; // drawn from the quads below, not from a list
    int32_t first, count;
    int32_t solid; // the first quads of the count, of opaque blocks only, drawn without the blend
    bool cut;      // off whole units: the whole quad drawn within each of the pixel rectangles below
    int32_t cutFirst, cutCount;
};
std::vector<PlacedCopy> placed;
std::vector<ScreenRect> cutRects; // pixels of the scene target, rows down from its top
std::vector<float> cullVertices, cullTexCoords;

// How an element is drawn this frame.
struct ElementLook {
    bool shown;
    bool additive;
    float opacity;
};
ElementLook looks[PARALLAX_MAX_ELEMENTS];

// Places one element's copies, within the element's budget. A copy at whole units is drawn from the element's
// blocks, whose edges then fall between pixels as the whole quad's texels do.
struct CopyPlacer {
    int element;
    bool blocks;
    int drawn = 0;
    void at(double x, double y)
    {
        if (drawn >= PARALLAX_MAX_COPIES)
            return;
        drawn++;
        bool whole = blocks && blocksAllowed && x == std::trunc(x) && y == std::trunc(y);
        placed.push_back({x, y, element, whole, false, 0, 0, 0, false, 0, 0});
    }
};

// The first copy of a run that steps by -span from `start`, moved back under `limit`: what stepping by span
// while it is still at or over the limit gives, at once (exact for the whole and half units of real data).
double firstUnder(double start, double span, double limit)
{
    if (start < limit)
        return start;
    return limit + std::fmod(start - limit, span) - span;
}

// The first copy of a run that steps by +span from `start`, moved over -span: what stepping by span while it
// is still at or under -span gives, at once.
double firstOver(double start, double span)
{
    if (start > -span)
        return start;
    return -std::fmod(-span - start, span);
}

// The upward and downward copies at x.
void placeColumn(CopyPlacer& d, const ParallaxElement& el, double x, double oy)
{
    double h = repeatSize(el.scrH, SCREEN_H);
    if (el.tileUp)
        for (double y = firstUnder(oy - h, h, SCREEN_H); y > -h && d.drawn < PARALLAX_MAX_COPIES; y -= h)
            d.at(x, y);
    if (el.tileDown)
        for (double y = firstOver(oy + h, h); y < SCREEN_H && d.drawn < PARALLAX_MAX_COPIES; y += h)
            d.at(x, y);
}

// Where element e's first copy lies this frame, in whole units, from its clocks as they stand; false where that
// is no number.
bool firstCopyAt(int e, int camX, int camY, double* x0, double* y0)
{
    const ParallaxElement& el = plxCurrent->elements[e];
    const ParallaxRect& r = parallaxRects[el.index];
    // The camera and horizon differences in 64 bits: both come from files.
    float ox = (float)el.x + ((float)r.offsetX + (float)((int64_t)HorizonPosX - camX) * 0.75f * el.dx) + plx_ScrollX[e];
    float oy = (float)el.y + ((float)r.offsetY + (float)((int64_t)HorizonPosY - 480 - camY) * 0.75f * el.dy) + 360.0f +
        plx_ScrollY[e];
    if (!std::isfinite(ox) || !std::isfinite(oy))
        return false;
    *x0 = std::trunc((double)ox), *y0 = std::trunc((double)oy);
    return true;
}

// Advances element e's clocks and places its copies for this frame.
void placeElement(int e, int camX, int camY)
{
    const ParallaxElement& el = plxCurrent->elements[e];
    parallaxStepScroll(e);

    ElementLook& look = looks[e];
    float top = el.alphaMax;
    look.additive = top < 0.0f;
    if (look.additive)
        top = -top;
    look.opacity = 1.0f; // without a pulse fully opaque, whatever alphaMax holds
    if (parallaxPulses(el)) {
        look.opacity = parallaxOpacity(el, plx_AlphaDCount[e], top);
        parallaxStepOpacity(e);
    }

    double x0, y0;
    look.shown = firstCopyAt(e, camX, camY, &x0, &y0);
    if (!look.shown)
        return;

    CopyPlacer d{e, parBlocksIndex != 0};
    d.at(x0, y0);
    if (el.tileLeft) {
        double w = repeatSize(el.scrW, SCREEN_W);
        for (double x = firstUnder(x0 - w, w, SCREEN_W); x > -w && d.drawn < PARALLAX_MAX_COPIES; x -= w) {
            d.at(x, y0);
            placeColumn(d, el, x, y0);
        }
    }
    if (el.tileRight) {
        // Copies to the right overlap by half a unit, so no seam opens between them.
        float wf = (float)el.scrW - 0.5f;
        double w = wf < 1.0f ? SCREEN_W : wf;
        for (double x = firstOver(x0 + w, w); x < SCREEN_W && d.drawn < PARALLAX_MAX_COPIES; x += w) {
            d.at(x, y0);
            placeColumn(d, el, x, y0);
        }
    }
    placeColumn(d, el, x0, y0);
}

void coverTiles(int32_t x, int32_t y, int32_t w, int32_t h) { coverMaskAdd(x, y, (int64_t)x + w, (int64_t)y + h); }

void addQuad(const BlockQuad& q)
{
    const float corners[8] = {q.x0, q.y0, q.x1, q.y0, q.x1, q.y1, q.x0, q.y1};
    const float window[8] = {q.u0, q.v0, q.u1, q.v0, q.u1, q.v1, q.u0, q.v1};
    cullVertices.insert(cullVertices.end(), corners, corners + 8);
    cullTexCoords.insert(cullTexCoords.end(), window, window + 8);
}

// The blocks of a copy at whole units that would show, runs of a row as one quad; then, when the copy is drawn
// opaque (the normal blend at full opacity, where an opaque texel replaces what lies under it), what its opaque
// blocks cover for the copies drawn before it. An opaque copy's opaque blocks come first, in runs of their own:
// there the blend gives the texel unchanged, so they are drawn without it, for less work per pixel.
void cullCopy(PlacedCopy& c)
{
    const ParallaxElement& el = plxCurrent->elements[c.element];
    const ParallaxRect& r = parallaxRects[el.index];
    const ElementBlocks& b = elementBlocks[c.element];
    const int64_t cx = (int64_t)c.x, cy = (int64_t)c.y;
    constexpr int64_t UNITS = 3 * BLOCK;
    c.culled = true;
    c.first = (int32_t)(cullVertices.size() / 8);
    // The block rows and columns on the screen.
    int64_t byLo = cy < 0 ? -cy / UNITS : 0, byHi = (719 - cy) / UNITS;
    int64_t bxLo = cx < 0 ? -cx / UNITS : 0, bxHi = (1279 - cx) / UNITS;
    if (cy > 719 || cx > 1279)
        byHi = -1;
    byHi = byHi < b.rows - 1 ? byHi : b.rows - 1;
    bxHi = bxHi < b.columns - 1 ? bxHi : b.columns - 1;
    auto columnEnd = [&](int64_t bx) { return bx * BLOCK + BLOCK < r.recW ? bx * BLOCK + BLOCK : (int64_t)r.recW; };
    const ElementLook& look = looks[c.element];
    const bool opaque = !look.additive && look.opacity == 1.0f;
    // The runs of the blocks whose kind `want` accepts.
    auto addRuns = [&](auto want) {
        for (int64_t by = byLo; by <= byHi; by++) {
            const uint8_t* kinds = &b.kinds[(size_t)by * b.columns];
            int64_t r0 = by * BLOCK, r1 = r0 + BLOCK < r.recH ? r0 + BLOCK : r.recH;
            auto shows = [&](int64_t bx) {
                return want(kinds[bx]) &&
                    !coverMaskHides(cx + 3 * bx * BLOCK, cy + 3 * r0, cx + 3 * columnEnd(bx), cy + 3 * r1);
            };
            for (int64_t bx = bxLo; bx <= bxHi;) {
                if (!shows(bx)) {
                    bx++;
                    continue;
                }
                int64_t end = bx + 1;
                while (end <= bxHi && shows(end))
                    end++;
                addQuad(blockQuad(r, pictureW, pictureH, (int32_t)(bx * BLOCK), (int32_t)columnEnd(end - 1),
                                  (int32_t)r0, (int32_t)r1, (float)c.x, (float)c.y));
                bx = end;
            }
        }
    };
    if (opaque && !PARALLAX_SOLID_BLENDED) {
        addRuns([](uint8_t k) { return k == BLOCK_SOLID; });
        c.solid = (int32_t)(cullVertices.size() / 8) - c.first;
        addRuns([](uint8_t k) { return k == BLOCK_SEEN; });
    } else {
        addRuns([](uint8_t k) { return k != BLOCK_CLEAR; });
    }
    c.count = (int32_t)(cullVertices.size() / 8) - c.first;
    if (!opaque)
        return;
    // A run of opaque blocks along a row covers as one rectangle.
    for (int64_t by = byLo; by <= byHi; by++) {
        const uint8_t* kinds = &b.kinds[(size_t)by * b.columns];
        int64_t r0 = by * BLOCK, r1 = r0 + BLOCK < r.recH ? r0 + BLOCK : r.recH;
        for (int64_t bx = bxLo; bx <= bxHi;) {
            if (kinds[bx] != BLOCK_SOLID) {
                bx++;
                continue;
            }
            int64_t end = bx + 1;
            while (end <= bxHi && kinds[end] == BLOCK_SOLID)
                end++;
            coverMaskAdd(cx + 3 * bx * BLOCK, cy + 3 * r0, cx + 3 * columnEnd(end - 1), cy + 3 * r1);
            bx = end;
        }
    }
}

// A copy off whole units, whose texel edges may fall on pixel centres, cut to the pixels that can show one of
// its texels: the pixel rectangles of its blocks that hold a texel not wholly clear, less those under what is
// drawn later. A pixel belongs to the block its centre lies in, its left and upper edges included; a clear
// block's texels and the texels round it are clear, so a pixel of it shows a clear texel, whichever of two
// texels a tie picks. The whole quad is drawn within each rectangle, so every pixel drawn takes the texel the
// whole quad gives it; the rectangles do not overlap, so none is blended twice.
void cutCopy(PlacedCopy& c)
{
    const ParallaxRect& r = parallaxRects[plxCurrent->elements[c.element].index];
    const ElementBlocks& b = elementBlocks[c.element];
    if (b.kinds.empty())
        return;
    // The first pixel whose centre lies at or past a unit position.
    auto pixel = [](double at) { return (int64_t)std::ceil(at - 0.5); };
    auto columnEnd = [&](int32_t bx) { return bx * BLOCK + BLOCK < r.recW ? bx * BLOCK + BLOCK : r.recW; };
    auto rowEnd = [&](int32_t by) { return by * BLOCK + BLOCK < r.recH ? by * BLOCK + BLOCK : r.recH; };
    c.cut = true;
    c.cutFirst = (int32_t)cutRects.size();
    size_t rowStart = cutRects.size(), lastRowStart = cutRects.size();
    bool lastRowEmpty = true;
    for (int32_t by = 0; by < b.rows; by++) {
        int64_t y0 = pixel(c.y + 3.0 * by * BLOCK), y1 = pixel(c.y + 3.0 * rowEnd(by));
        if (y1 <= 0 || y0 >= 720 || y0 >= y1)
            continue;
        y0 = std::max<int64_t>(y0, 0), y1 = std::min<int64_t>(y1, 720);
        const uint8_t* kinds = &b.kinds[(size_t)by * b.columns];
        auto columnPixels = [&](int32_t bx0, int32_t bx1, int64_t* x0, int64_t* x1) {
            *x0 = std::max<int64_t>(pixel(c.x + 3.0 * bx0 * BLOCK), 0);
            *x1 = std::min<int64_t>(pixel(c.x + 3.0 * columnEnd(bx1)), 1280);
            return *x0 < *x1;
        };
        auto shows = [&](int32_t bx) {
            int64_t x0, x1;
            return kinds[bx] != BLOCK_CLEAR && columnPixels(bx, bx, &x0, &x1) &&
                (PARALLAX_HIDDEN_DRAWN || !coverMaskHides(x0, y0, x1, y1));
        };
        rowStart = cutRects.size();
        for (int32_t bx = 0; bx < b.columns;) {
            if (!shows(bx)) {
                bx++;
                continue;
            }
            int32_t end = bx + 1;
            while (end < b.columns && shows(end))
                end++;
            int64_t x0, x1;
            columnPixels(bx, end - 1, &x0, &x1);
            cutRects.push_back({(int32_t)x0, (int32_t)y0, (int32_t)x1, (int32_t)y1});
            bx = end;
        }
        // A row of the same rectangles across as the row above, and touching it, lengthens them.
        const size_t n = cutRects.size() - rowStart;
        bool same = !lastRowEmpty && n == rowStart - lastRowStart && n > 0;
        for (size_t i = 0; same && i < n; i++) {
            const ScreenRect &above = cutRects[lastRowStart + i], &here = cutRects[rowStart + i];
            same = above.x0 == here.x0 && above.x1 == here.x1 && above.y1 == here.y0;
        }
        if (same) {
            for (size_t i = 0; i < n; i++)
                cutRects[lastRowStart + i].y1 = cutRects[rowStart + i].y1;
            cutRects.resize(rowStart);
            continue;
        }
        lastRowStart = rowStart;
        lastRowEmpty = n == 0;
    }
    c.cutCount = (int32_t)cutRects.size() - c.cutFirst;
}

void drawPlaced(const PlacedCopy& c)
{
    if (c.cut) {
        if (c.cutCount == 0)
            return;
        GLDevice.glEnable(GL_SCISSOR_TEST);
        GLDevice.glPushMatrix();
        GLDevice.glTranslatef((float)c.x, (float)c.y, 0.0f);
        for (int32_t k = c.cutFirst; k < c.cutFirst + c.cutCount; k++) {
            const ScreenRect& q = cutRects[(size_t)k];
            GLDevice.glScissor(q.x0, 720 - q.y1, q.x1 - q.x0, q.y1 - q.y0);
            GLDevice.glCallList(parDisplayIndex + (unsigned int)c.element);
        }
        GLDevice.glPopMatrix();
        GLDevice.glDisable(GL_SCISSOR_TEST);
        return;
    }
    if (c.culled) {
        if (c.count == 0)
            return;
        GLDevice.glEnableClientState(GL_VERTEX_ARRAY);
        GLDevice.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        GLDevice.glVertexPointer(2, GL_FLOAT, 0, cullVertices.data());
        GLDevice.glTexCoordPointer(2, GL_FLOAT, 0, cullTexCoords.data());
        if (c.solid > 0) {
            GLDevice.glDisable(GL_BLEND);
            GLDevice.glDrawArrays(GL_QUADS, c.first * 4, c.solid * 4);
            GLDevice.glEnable(GL_BLEND);
        }
        if (c.count > c.solid)
            GLDevice.glDrawArrays(GL_QUADS, (c.first + c.solid) * 4, (c.count - c.solid) * 4);
        GLDevice.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        GLDevice.glDisableClientState(GL_VERTEX_ARRAY);
        return;
    }
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef((float)c.x, (float)c.y, 0.0f);
    GLDevice.glCallList(c.whole ? parBlocksIndex + (unsigned int)c.element : parDisplayIndex + (unsigned int)c.element);
    GLDevice.glPopMatrix();
}

// The backdrop: the set's first layer where it is opaque in every texel, fixed on the screen and covering all of
// it. It is the same every frame, so it is drawn once into a target of its own, as the scene target would hold
// it, and copied from there into the scene target in place of its clear: a copy of rows for a software driver,
// where drawing it cost as much as any other full-screen layer.
unsigned int backdropFBO = 0, backdropTexture = 0;
bool backdropRefused = false; // the target could not be made: not tried again every frame
bool backdropHeld = false;    // the target holds the layer's copy at backdropX, backdropY of load backdropLoad
double backdropX = 0.0, backdropY = 0.0;
int32_t parallaxLoads = 0, backdropLoad = -1;
int32_t backdropDraws = 0;   // times the backdrop's target was drawn
bool backdropCopied = false; // the scene target holds this frame's copy; the layer pass leaves it out

void deleteSlow();

void deleteBackdrop()
{
    deleteSlow();
    deleteColourTarget(&backdropFBO, &backdropTexture);
    backdropHeld = backdropRefused = backdropCopied = false;
}

// The backdrop's target, of the scene target's size and texel format, so that the copy between them is one of
// rows.
bool makeBackdrop()
{
    if (makeColourTarget(1280, 720, GL_RGBA, tmpFBO1, &backdropFBO, &backdropTexture))
        return true;
    deleteBackdrop();
    backdropRefused = true;
    return false;
}

// Whether the first element is a backdrop this frame, and where its first copy lies.
bool backdropFits(int camX, int camY, double* x, double* y)
{
    if (!plxCurrent || plxSIZE <= 0 || !parBlocksIndex)
        return false;
    const ParallaxElement& el = plxCurrent->elements[0];
    const ParallaxRect& r = parallaxRects[el.index];
    const std::vector<uint8_t>& kinds = elementBlocks[0].kinds;
    // No depth, drift or sway moves it, it neither pulses nor adds its light, and every texel is opaque.
    if (el.dx != 0.0f || el.dy != 0.0f || el.scrollX != 0.0f || el.scrollY != 0.0f || el.alphaMax < 0.0f ||
        parallaxPulses(el) || kinds.empty() ||
        std::any_of(kinds.begin(), kinds.end(), [](uint8_t k) { return k != BLOCK_SOLID; }))
        return false;
    return firstCopyAt(0, camX, camY, x, y) && *x <= 0.0 && *y <= 0.0 && *x + r.recW3 >= SCREEN_W &&
        *y + r.recH3 >= SCREEN_H;
}

void copyBackdrop()
{
    GLDevice.glBindFramebuffer(GL_READ_FRAMEBUFFER, backdropFBO);
    GLDevice.glBlitFramebuffer(0, 0, 1280, 720, 0, 0, 1280, 720, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    GLDevice.glBindFramebuffer(GL_READ_FRAMEBUFFER, tmpFBO1);
}

// The backdrop's copy drawn into its target as the layer pass draws a copy at whole units, without the blend,
// which gives an opaque texel unchanged.
void drawBackdrop(double x, double y)
{
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, backdropFBO);
    GLDevice.glDisable(GL_BLEND);
    GLDevice.glBindTexture(GL_TEXTURE_2D, parallaxTextureGL);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef((float)x, (float)y, 0.0f);
    GLDevice.glCallList(parDisplayIndex);
    GLDevice.glPopMatrix();
    GLDevice.glEnable(GL_BLEND);
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, tmpFBO1);
    backdropHeld = true;
    backdropX = x, backdropY = y;
    backdropLoad = parallaxLoads;
    backdropDraws++;
}

// The slow layers: the elements after the backdrop up to the first that moves with the camera or drifts faster,
// which at a running pace move a whole pixel only every few frames. They are kept drawn over the backdrop in a
// target of their own, which is copied into the scene target in place of the backdrop; where one has moved or
// changed its opacity, only the screen rectangles its copies left and reach are drawn again, from the backdrop up.
constexpr float SLOW_DEPTH = 0.05f, SLOW_DRIFT = 0.2f;
int32_t slowEnd = 0; // elements 1 .. slowEnd - 1 of the current set are the slow layers
unsigned int slowFBO = 0, slowTexture = 0;
bool slowRefused = false;
bool slowHeld = false; // the target holds the slow layers at slowKeys, over the backdrop of draw slowLoad
int32_t slowLoad = -1;
bool slowPending = false; // the backdrop is to be copied in by the layer pass, with the slow layers
// Each slow layer's place in the target: its copies' corners and opacity, and their screen rectangles.
std::vector<double> slowKeys[PARALLAX_MAX_ELEMENTS], keysNow[PARALLAX_MAX_ELEMENTS];
std::vector<ScreenRect> slowAreas[PARALLAX_MAX_ELEMENTS], areasNow[PARALLAX_MAX_ELEMENTS];
std::vector<ScreenRect> redrawn;

void deleteSlow()
{
    deleteColourTarget(&slowFBO, &slowTexture);
    slowRefused = slowHeld = slowPending = false;
}

bool isSlow(const ParallaxElement& el)
{
    return std::fabs(el.dx) <= SLOW_DEPTH && std::fabs(el.dy) <= SLOW_DEPTH && std::fabs(el.scrollX) <= SLOW_DRIFT &&
        std::fabs(el.scrollY) <= SLOW_DRIFT;
}

// The screen rectangle a copy's pixels lie in, empty where it lies off the screen.
ScreenRect copyArea(const PlacedCopy& c)
{
    const ParallaxRect& r = parallaxRects[plxCurrent->elements[c.element].index];
    auto within = [](double v, double most) { return (int32_t)std::min(std::max(v, 0.0), most); };
    return {within(std::floor(c.x), 1280.0), within(std::floor(c.y), 720.0), within(std::ceil(c.x + r.recW3), 1280.0),
            within(std::ceil(c.y + r.recH3), 720.0)};
}

// The slow layers' copies as the layer pass would draw them without leaving any block out: at whole units from
// their blocks, elsewhere as whole quads (a clear texel changes nothing). Within a rectangle cut by the scissor,
// only the copies that reach it.
std::vector<PlacedCopy> slowPlaced;
void drawSlowCopies(const ScreenRect* within = nullptr)
{
    for (const PlacedCopy& c : slowPlaced) {
        const ElementLook& look = looks[c.element];
        if (!look.shown)
            continue;
        if (within && !PARALLAX_SLIDES_WHOLE) {
            const ScreenRect a = copyArea(c);
            if (a.x1 <= within->x0 || within->x1 <= a.x0 || a.y1 <= within->y0 || within->y1 <= a.y0)
                continue;
        }
        GLDevice.glBlendFunc(GL_SRC_ALPHA, look.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, look.opacity);
        GLDevice.glPushMatrix();
        GLDevice.glTranslatef((float)c.x, (float)c.y, 0.0f);
        GLDevice.glCallList(c.whole ? parBlocksIndex + (unsigned int)c.element
                                    : parDisplayIndex + (unsigned int)c.element);
        GLDevice.glPopMatrix();
    }
    GLDevice.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Where the pixels of a copy at y can change as it moves along its rows from xa to xb: the runs of blocks in each
// block row that hold a change along a texel row (runs a few blocks apart taken as one), and the copy's two edges,
// where a pixel centre on the edge may take the texel beyond. Of a texel edge, the pixels whose centres lie
// between its places before and after, both included: a copy half a unit off has pixel centres on texel edges,
// which may take either texel. Elsewhere each pixel takes a texel alike before and after.
void addSlideAreas(const ParallaxRect& r, const ElementBlocks& b, double xa, double xb, double y)
{
    constexpr int32_t GAP = 4; // blocks between two runs taken as one
    const double lo = std::min(xa, xb), hi = std::max(xa, xb);
    auto within = [](double v, double most) { return (int32_t)std::min(std::max(v, 0.0), most); };
    // Texel edges c0 .. c1 over texel rows t0 .. t1 - 1; a rectangle right under one as wide lengthens it.
    auto add = [&](int32_t c0, int32_t c1, int32_t t0, int32_t t1, size_t firstArea) {
        const ScreenRect a{within(std::ceil(lo + 3.0 * c0 - 0.5), 1280.0), within(y + 3.0 * t0, 720.0),
                           within(std::floor(hi + 3.0 * c1 - 0.5) + 1.0, 1280.0), within(y + 3.0 * t1, 720.0)};
        if (a.x0 >= a.x1 || a.y0 >= a.y1)
            return;
        for (size_t k = firstArea; k < redrawn.size(); k++)
            if (redrawn[k].x0 == a.x0 && redrawn[k].x1 == a.x1 && redrawn[k].y1 == a.y0) {
                redrawn[k].y1 = a.y1;
                return;
            }
        redrawn.push_back(a);
    };
    const size_t firstArea = redrawn.size();
    add(0, 0, 0, r.recH, firstArea);
    add(r.recW, r.recW, 0, r.recH, firstArea);
    const size_t firstRun = redrawn.size();
    for (int32_t by = 0; by < b.rows; by++) {
        const uint8_t* row = &b.changesAlong[(size_t)by * (size_t)b.columns];
        const int32_t t0 = BLOCK * by, t1 = std::min(t0 + BLOCK, r.recH);
        for (int32_t bx = 0; bx < b.columns;) {
            if (!row[bx]) {
                bx++;
                continue;
            }
            int32_t last = bx;
            for (int32_t next = bx + 1; next < b.columns && next <= last + GAP; next++)
                if (row[next])
                    last = next;
            add(std::max(BLOCK * bx, 1), std::min(BLOCK * last + BLOCK - 1, r.recW - 1), t0, t1, firstRun);
            bx = last + 1;
        }
    }
}

int32_t slides = 0; // this frame's slow layers that slid

// Where slow layer e changed only by sliding along its rows, every copy by the same whole units with its look
// unchanged: the areas whose pixels can change, added to those drawn again, and true. Its keys are its look,
// then each copy's corner.
bool addSlide(int e)
{
    const std::vector<double>&was = slowKeys[e], &now = keysNow[e];
    const ElementBlocks& b = elementBlocks[e];
    if (PARALLAX_SLIDES_WHOLE || b.changesAlong.empty() || was.size() != now.size() || now.size() < 5 ||
        !std::equal(now.begin(), now.begin() + 3, was.begin()))
        return false;
    const double shift = now[3] - was[3];
    for (size_t k = 3; k + 1 < now.size(); k += 2)
        if (now[k] - was[k] != shift || now[k + 1] != was[k + 1])
            return false;
    const ParallaxRect& r = parallaxRects[plxCurrent->elements[e].index];
    for (size_t k = 3; k + 1 < now.size(); k += 2)
        addSlideAreas(r, b, was[k], now[k], now[k + 1]);
    slides++;
    return true;
}

// The slow layers' target, made where it is not yet; false where it cannot be had.
bool slowTargetMade()
{
    if (slowFBO)
        return true;
    const bool made = makeColourTarget(1280, 720, GL_RGBA, tmpFBO1, &slowFBO, &slowTexture);
    GLDevice.glBindTexture(GL_TEXTURE_2D, parallaxTextureGL);
    if (!made) {
        deleteSlow();
        slowRefused = true;
    }
    return made;
}

// The units of the slow layers' target that do not hold the layers as their keys place them: where they changed
// while the nearer layers, the tiles or the HUD covered them, so that no frame showed them.
UnitMask slowStale;
std::vector<ScreenRect> slowParts;

// The backdrop and the slow layers, slowPlaced, kept in their own target: drawn again there where they changed
// since it was drawn, or changed before while covered, and where the cover mask leaves them uncovered; what is
// covered is left to a later frame that shows it.
void keepSlowLayers()
{
    for (int e = 1; e < slowEnd; e++) {
        keysNow[e].assign({looks[e].shown ? 1.0 : 0.0, looks[e].additive ? 1.0 : 0.0, (double)looks[e].opacity});
        areasNow[e].clear();
    }
    // The backdrop's other copies, if any, are as still as it is.
    for (const PlacedCopy& c : slowPlaced) {
        if (c.element == 0)
            continue;
        keysNow[c.element].insert(keysNow[c.element].end(), {c.x, c.y});
        areasNow[c.element].push_back(copyArea(c));
    }
    // Where the layers changed: the rectangles their copies left and reach; all of it where the target holds
    // nothing of this load yet.
    redrawn.clear();
    const bool whole = !slowHeld || slowLoad != backdropDraws;
    auto shows = [](const ScreenRect& r) { return r.x0 < r.x1 && r.y0 < r.y1; };
    slides = 0;
    for (int e = 1; e < slowEnd && !whole; e++) {
        if (keysNow[e] == slowKeys[e] || addSlide(e))
            continue;
        const std::vector<ScreenRect>&was = slowAreas[e], &now = areasNow[e];
        for (size_t k = 0; k < std::max(was.size(), now.size()); k++) {
            // A copy's area before and after as one, where they meet: a light that changed its opacity in
            // place, or a copy moved a few pixels.
            if (!PARALLAX_SLIDES_WHOLE && k < was.size() && k < now.size() && shows(was[k]) && shows(now[k]) &&
                was[k].x0 < now[k].x1 && now[k].x0 < was[k].x1 && was[k].y0 < now[k].y1 && now[k].y0 < was[k].y1) {
                redrawn.push_back({std::min(was[k].x0, now[k].x0), std::min(was[k].y0, now[k].y0),
                                   std::max(was[k].x1, now[k].x1), std::max(was[k].y1, now[k].y1)});
                continue;
            }
            for (const std::vector<ScreenRect>* list : {&was, &now})
                if (k < list->size() && shows((*list)[k]))
                    redrawn.push_back((*list)[k]);
        }
    }
    if (whole)
        redrawn.assign(1, ScreenRect{0, 0, 1280, 720});
    for (const ScreenRect& r : redrawn)
        unitMaskAdd(slowStale, r.x0, r.y0, r.x1, r.y1);
    for (int e = 1; e < slowEnd; e++) {
        slowKeys[e] = keysNow[e];
        slowAreas[e] = areasNow[e];
    }
    slowHeld = true;
    slowLoad = backdropDraws;
    // What of that shows this frame, in rectangles a pass over the layers that reach each, runs this close together
    // taken as one.
    constexpr int32_t PART_GAP = 64;
    coverMaskOpen(PART_GAP, slowParts, &slowStale);
    if (slowParts.empty()) {
        parallaxSlowLeftCovered += unitMaskAny(slowStale);
        return;
    }
    if (!whole)
        parallaxSlidesDrawn += slides;
    const bool everywhere = slowParts.size() == 1 && slowParts[0].x0 == 0 && slowParts[0].y0 == 0 &&
        slowParts[0].x1 == 1280 && slowParts[0].y1 == 720;
    if (!everywhere)
        parallaxSlowPartsDrawn += (int32_t)slowParts.size();
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, slowFBO);
    GLDevice.glBindFramebuffer(GL_READ_FRAMEBUFFER, backdropFBO);
    // The backdrop into every rectangle first, then the layers over each rectangle within it alone. After the first
    // rectangle, the backdrop is drawn in from its target texel for pixel, unblended, which gives its texels
    // unchanged: a copy between framebuffers would first have the driver rasterise all that was drawn before it,
    // waking each of its threads once a rectangle. The backdrop's draws go together, before the layers': each switch
    // between its unblended draws and their blended ones has the driver store its whole state again in the frame's
    // bins, a block of 64 KB each time.
    bool backdropDrawn = false;
    for (const ScreenRect& r : slowParts) {
        if (&r == &slowParts.front() || PARALLAX_PARTS_COPIED) {
            GLDevice.glBlitFramebuffer(r.x0, 720 - r.y1, r.x1, 720 - r.y0, r.x0, 720 - r.y1, r.x1, 720 - r.y0,
                                       GL_COLOR_BUFFER_BIT, GL_NEAREST);
            continue;
        }
        if (!backdropDrawn) {
            GLDevice.glBindTexture(GL_TEXTURE_2D, backdropTexture);
            GLDevice.glDisable(GL_BLEND);
            GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f); // its texels as they are, whatever colour was left current
            backdropDrawn = true;
        }
        texturedQuad((float)r.x0, (float)r.y0, (float)r.x1, (float)r.y1, (float)r.x0 / 1280.0f,
                     1.0f - (float)r.y0 / 720.0f, (float)r.x1 / 1280.0f, 1.0f - (float)r.y1 / 720.0f);
    }
    if (backdropDrawn) {
        GLDevice.glEnable(GL_BLEND);
        GLDevice.glBindTexture(GL_TEXTURE_2D, parallaxTextureGL);
    }
    if (!everywhere)
        GLDevice.glEnable(GL_SCISSOR_TEST);
    for (const ScreenRect& r : slowParts) {
        if (!everywhere)
            GLDevice.glScissor(r.x0, 720 - r.y1, r.x1 - r.x0, r.y1 - r.y0);
        drawSlowCopies(everywhere ? nullptr : &r);
        unitMaskRemove(slowStale, r.x0, r.y0, r.x1, r.y1);
    }
    if (!everywhere)
        GLDevice.glDisable(GL_SCISSOR_TEST);
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, tmpFBO1);
    parallaxSlowLeftCovered += unitMaskAny(slowStale);
}

// The kept backdrop and slow layers copied into the scene target, as one rectangle round every unit the cover mask
// leaves uncovered: the nearer layers' opaque blocks, the opaque tile pictures and the HUD replace every pixel of
// the rest. One copy, as each copy into the scene target has the driver first rasterise all that was drawn into
// it, waking each of its threads.
std::vector<ScreenRect> slowOpen;
void copySlowLayers()
{
    coverMaskOpen(1280, slowOpen);
    if (slowOpen.empty())
        return;
    ScreenRect box = slowOpen[0];
    for (const ScreenRect& r : slowOpen)
        box = {std::min(box.x0, r.x0), std::min(box.y0, r.y0), std::max(box.x1, r.x1), std::max(box.y1, r.y1)};
    GLDevice.glBindFramebuffer(GL_READ_FRAMEBUFFER, slowFBO);
    GLDevice.glBlitFramebuffer(box.x0, 720 - box.y1, box.x1, 720 - box.y0, box.x0, 720 - box.y1, box.x1, 720 - box.y0,
                               GL_COLOR_BUFFER_BIT, GL_NEAREST);
    GLDevice.glBindFramebuffer(GL_READ_FRAMEBUFFER, tmpFBO1);
    if (box.x1 - box.x0 != 1280 || box.y1 - box.y0 != 720)
        parallaxSlowCopiesInPart++;
}

// Every element's clocks, then its copies drawn back to front. Blocks that what is drawn after them covers
// with opaque texels are left out: the layers behind the opaque parts of nearer layers and, when the tile
// pass follows, of the opaque tile pictures, were most of the parallax's pixels.
void drawLayers(int camX, int camY, bool tilesFollow)
{
    GLDevice.glBindTexture(GL_TEXTURE_2D, parallaxTextureGL);
    GLDevice.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    blocksAllowed = (fboBound == TARGET_SCENE || viewportWholeScale()) && !PARALLAX_WHOLE_QUADS;
    placed.clear();
    for (int e = 0; e < plxSIZE; e++)
        placeElement(e, camX, camY);
    // The backdrop's copy is in the target already, or is copied in now with the slow layers: the first copy
    // placed, where it was copied from.
    const bool backdropFirst =
        !placed.empty() && placed[0].element == 0 && placed[0].x == backdropX && placed[0].y == backdropY;
    // The slow layers, kept, are drawn again and copied in once the mask below knows what the nearer layers cover.
    bool slowKept = false;
    if (slowPending) {
        size_t end = backdropFirst ? 1 : 0;
        while (end < placed.size() && placed[end].element < slowEnd)
            end++;
        slowKept = backdropFirst && slowTargetMade();
        if (!slowKept) {
            copyBackdrop();
        } else {
            slowPlaced.assign(placed.begin() + 1, placed.begin() + (ptrdiff_t)end);
            placed.erase(placed.begin(), placed.begin() + (ptrdiff_t)end);
        }
        slowPending = false;
    } else if (backdropCopied && backdropFirst) {
        placed.erase(placed.begin());
    }
    backdropCopied = false;

    cullVertices.clear();
    cullTexCoords.clear();
    cutRects.clear();
    // Copies off whole units are cut by the scissor in the scene target at one pixel a unit, whose rows the
    // scissor counts up from the bottom.
    const bool cutOffUnits = blocksAllowed && !PARALLAX_OFF_UNITS_WHOLE && GLDevice.glScissor &&
        fboBound == TARGET_SCENE && determineSupersample() == 1 && parBlocksIndex;
    const bool masked = blocksAllowed && (!PARALLAX_HIDDEN_DRAWN || cutOffUnits) && GLDevice.hasVertexArrays;
    if (masked) {
        coverMaskClear();
        if (tilesFollow)
            tileVisitOpaque((float)camX, (float)camY, coverTiles);
        for (size_t k = 0; parallaxCoveredAfter && k < parallaxCoveredAfterCount; k++) {
            const ScreenRect& r = parallaxCoveredAfter[k];
            coverMaskAdd(r.x0, r.y0, r.x1, r.y1);
        }
        for (size_t i = placed.size(); i-- > 0;) {
            if (!looks[placed[i].element].shown)
                continue;
            if (placed[i].whole && !PARALLAX_HIDDEN_DRAWN)
                cullCopy(placed[i]);
            else if (!placed[i].whole && cutOffUnits)
                cutCopy(placed[i]);
        }
    }
    if (slowKept) {
        // Without the mask, or as the reference, nothing counts as covered.
        if (!masked || PARALLAX_SLOW_COVERED_DRAWN)
            coverMaskClear();
        keepSlowLayers();
        copySlowLayers();
    }

    size_t i = 0;
    for (int e = 0; e < plxSIZE; e++) {
        const ElementLook& look = looks[e];
        if (!look.shown)
            continue;
        GLDevice.glBlendFunc(GL_SRC_ALPHA, look.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, look.opacity);
        for (; i < placed.size() && placed[i].element == e; i++)
            drawPlaced(placed[i]);
    }
    GLDevice.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace

void parallaxSetHorizon(int32_t x, int32_t y)
{
    HorizonPosX = x;
    HorizonPosY = y;
}

void parallaxStepScroll(int e)
{
    const ParallaxElement& el = plxCurrent->elements[e];
    stepAxis(el.scrollX, el.tx, repeatSize(el.scrW, SCREEN_W), false, &plx_ThX[e], &plx_ScrollX[e]);
    stepAxis(el.scrollY, el.ty, repeatSize(el.scrH, SCREEN_H), true, &plx_ThY[e], &plx_ScrollY[e]);
}

void parallaxStepOpacity(int e)
{
    const ParallaxElement& el = plxCurrent->elements[e];
    if (parallaxPulses(el))
        plx_AlphaDCount[e] = (int32_t)(((int64_t)plx_AlphaDCount[e] + 1) % pulseCycle(el));
}

bool parallaxPulses(const ParallaxElement& el)
{
    // A cycle of no length has nothing to wrap in: such an element does not pulse.
    return el.alphaMin < 1.0f && pulseCycle(el) > 0;
}

float parallaxOpacity(const ParallaxElement& el, int32_t c, float top)
{
    // In float: the rise and fall are fractions of their durations. The differences in 64 bits, as the
    // durations come from a file.
    if (c < el.alphaDRise)
        return el.alphaMin + (top - el.alphaMin) * (float)c / (float)el.alphaDRise;
    if ((int64_t)c - el.alphaDRise < el.alphaDMax)
        return top;
    int64_t f = (int64_t)c - el.alphaDRise - el.alphaDMax;
    if (f < el.alphaDFall)
        return top + (el.alphaMin - top) * (float)f / (float)el.alphaDFall;
    return el.alphaMin;
}

bool parallaxReadRects(const char* path)
{
    free(parallaxRects);
    parallaxRects = nullptr;
    numParallaxLayers = 0;
    std::vector<uint8_t> data;
    if (!readWholeFile(path, data)) {
        error("Could not open file 'Content/Parallax/ParallaxData.bin'", "");
        return false;
    }
    char reason[160];
    int32_t n = data.size() >= 4 ? readI32(data.data()) : -1;
    if (n < 0 || (uint64_t)data.size() != 4 + (uint64_t)PARALLAX_RECT_BYTES * (uint64_t)n) {
        snprintf(reason, sizeof reason, "%zu bytes do not hold the %d rectangles the file counts", data.size(), n);
        badFile(path, reason);
        return false;
    }
    ParallaxRect* rects = static_cast<ParallaxRect*>(calloc(n > 0 ? (size_t)n : 1, sizeof(ParallaxRect)));
    if (!rects) {
        badFile(path, "out of memory for the rectangles");
        return false;
    }
    // Six arrays of n, one per field.
    const uint8_t* p = data.data() + 4;
    for (int32_t ParallaxRect::*f : {&ParallaxRect::offsetX, &ParallaxRect::offsetY, &ParallaxRect::recX,
                                     &ParallaxRect::recY, &ParallaxRect::recW, &ParallaxRect::recH})
        for (int32_t i = 0; i < n; i++, p += 4)
            rects[i].*f = readI32(p);
    for (int32_t i = 0; i < n; i++) {
        rects[i].recW3 = std::trunc((float)rects[i].recW * ZOOM);
        rects[i].recH3 = std::trunc((float)rects[i].recH * ZOOM);
    }
    parallaxRects = rects;
    numParallaxLayers = n;
    return true;
}

bool parallaxReadSet(const char* path, ParallaxSet* set)
{
    set->count = 0;
    std::vector<uint8_t> data;
    if (!readWholeFile(path, data)) {
        error("Could not open file: ", path);
        return false;
    }
    char reason[160];
    int32_t n = data.size() >= 4 ? readI32(data.data()) : -1;
    // The count sizes the clocks: at most 128, and the file holds exactly that many.
    if (n < 0 || n > PARALLAX_MAX_ELEMENTS) {
        snprintf(reason, sizeof reason, "%d elements, expected 0..%d", n, PARALLAX_MAX_ELEMENTS);
        badFile(path, reason);
        return false;
    }
    if ((uint64_t)data.size() != 4 + (uint64_t)PARALLAX_ELEMENT_BYTES * (uint64_t)n) {
        snprintf(reason, sizeof reason, "%zu bytes, expected %d for %d elements", data.size(),
                 4 + PARALLAX_ELEMENT_BYTES * n, n);
        badFile(path, reason);
        return false;
    }
    using E = ParallaxElement;
    static ParallaxElement read[PARALLAX_MAX_ELEMENTS];
    const uint8_t* p = data.data() + 4;
    // One array per field, in the order of the file.
    for (int32_t E::*f : {&E::index, &E::x, &E::y, &E::scrW, &E::scrH})
        for (int32_t i = 0; i < n; i++, p += 4)
            read[i].*f = readI32(p);
    for (float E::*f : {&E::dx, &E::dy, &E::tx, &E::ty})
        for (int32_t i = 0; i < n; i++, p += 4)
            read[i].*f = readF32(p);
    for (uint8_t E::*f : {&E::tileUp, &E::tileDown, &E::tileLeft, &E::tileRight})
        for (int32_t i = 0; i < n; i++, p += 1)
            read[i].*f = *p;
    for (float E::*f : {&E::scrollX, &E::scrollY})
        for (int32_t i = 0; i < n; i++, p += 4)
            read[i].*f = readF32(p);
    for (int32_t i = 0; i < n; i++, p += 4)
        read[i].alphaOffset = readI32(p);
    for (float E::*f : {&E::alphaMin, &E::alphaMax})
        for (int32_t i = 0; i < n; i++, p += 4)
            read[i].*f = readF32(p);
    for (int32_t E::*f : {&E::alphaDRise, &E::alphaDMax, &E::alphaDFall, &E::alphaDMin})
        for (int32_t i = 0; i < n; i++, p += 4)
            read[i].*f = readI32(p);
    // An element indexes the rectangles when it is drawn: one without its rectangle is dropped.
    for (int32_t i = 0; i < n; i++) {
        if (read[i].index < 0 || read[i].index >= numParallaxLayers) {
            snprintf(reason, sizeof reason, "%s: element %d uses rectangle %d of %d; skipped", path, i, read[i].index,
                     numParallaxLayers);
            logmsg("Parallax:", reason);
            continue;
        }
        set->elements[set->count++] = read[i];
    }
    return true;
}

void initParallax()
{
    cleanupParallax();
    // 1. The one texture every level's picture is uploaded into.
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLDevice.glGenTextures(1, &parallaxTextureGL);
    // 2. The rectangles, before the sets that index them.
    char path[PATH_CAPACITY];
    if (contentPath(path, "ParallaxData.bin"))
        parallaxReadRects(path);
    else
        error("Could not open file 'Content/Parallax/ParallaxData.bin'", "");
    // 3. The full sets 0..16 and the simple sets 1..16.
    auto readSet = [&](const char* pattern, int d, ParallaxSet* set) {
        char name[64];
        snprintf(name, sizeof name, pattern, d);
        if (contentPath(path, name))
            parallaxReadSet(path, set);
        else
            error("Could not open file: ", name);
    };
    for (int d = 0; d < PARALLAX_LEVELS; d++) {
        readSet("parallaxData%d.bin", d, &plxDATA[d]);
        if (d > 0)
            readSet("parallaxSimpleData%d.bin", d, &plxSimpleDATA[d]);
    }
}

void loadParallax(int level)
{
    // Without the start-up's texture there is nothing to draw into (a world run without the renderer).
    if (!parallaxTextureGL)
        return;
    // 1. The tutorial always shows the full set of level 0.
    int l = TUTORIAL_FLAG ? 0 : level;
    if (l < 0 || l >= PARALLAX_LEVELS) {
        char detail[32];
        snprintf(detail, sizeof detail, "%d", l);
        logmsg("Parallax: no set for level", detail);
        return;
    }
    bool full = PARALLAX_FLAG || l == 0;
    // 2. The picture; on failure (reported by the loader) the last level's lists and clocks stay.
    char name[96];
    snprintf(name, sizeof name,
             full ? "Content/Parallax/parallaxLevel_%d.png" : "Content/Parallax/parallaxSimpleLevel_%d.png", l);
    uint8_t* texels;
    int32_t w, h, tw, th;
    if (renderLoadImage(&texels, &w, &h, "", name, &tw, &th))
        return;
    // 3. Repeated both ways, nearest texels.
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLDevice.glBindTexture(GL_TEXTURE_2D, parallaxTextureGL);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // 4. The set and one list per element, and one of its blocks where the texture holds the picture as it is.
    deleteLists();
    parallaxLoads++; // a backdrop held from the last load is not this one's
    const ParallaxSet* set = full ? &plxDATA[l] : &plxSimpleDATA[l];
    if (set->count > 0) {
        parDisplayIndex = GLDevice.glGenLists(set->count);
        if (!parDisplayIndex) {
            free(texels);
            return;
        }
        currentNumOfDisplayLists = set->count;
        if (tw == w && th == h)
            parBlocksIndex = GLDevice.glGenLists(set->count);
    }
    plxCurrent = set;
    plxSIZE = set->count;
    slowEnd = 1;
    while (slowEnd < plxSIZE && isSlow(set->elements[slowEnd]))
        slowEnd++;
    pictureW = w;
    pictureH = h;
    // 5. Texture coordinates by the picture's own size (a shrunk texture keeps them right), the list, and
    // the clocks from their phase.
    for (int e = 0; e < plxSIZE; e++) {
        plx_ThX[e] = plx_ThY[e] = plx_ScrollX[e] = plx_ScrollY[e] = 0.0f;
        plx_AlphaDCount[e] = 0;
        ParallaxRect& r = parallaxRects[set->elements[e].index];
        r.recX1f = (float)r.recX / (float)w;
        r.recY1f = (float)r.recY / (float)h;
        r.recX2f = (float)(r.recX + r.recW) / (float)w;
        r.recY2f = (float)(r.recY + r.recH) / (float)h;
        compileElementList(parDisplayIndex + (unsigned int)e, r);
        if (parBlocksIndex) {
            compileBlocksList(parBlocksIndex + (unsigned int)e, r, texels, w, h);
            classifyBlocks(elementBlocks[e], r, texels, w, h);
        }
        preRun(e);
    }
    free(texels);
}

bool parallaxCopyBackdrop(int camX, int camY)
{
    backdropCopied = false;
    double x, y;
    if (PARALLAX_BACKDROP_DRAWN || PARALLAX_WHOLE_QUADS || backdropRefused || !GLDevice.hasFramebuffers ||
        !GLDevice.glBlitFramebuffer || fboBound != TARGET_SCENE || fboBuilt.supersample != 1 ||
        fboBuilt.sceneW != 1280 || fboBuilt.sceneH != 720 || !backdropFits(camX, camY, &x, &y))
        return false;
    if (!backdropFBO && !makeBackdrop())
        return false;
    if (!backdropHeld || backdropLoad != parallaxLoads || x != backdropX || y != backdropY)
        drawBackdrop(x, y);
    backdropCopied = true;
    // With slow layers the layer pass copies it in with them, once it has placed them.
    slowPending = slowEnd > 1 && !PARALLAX_SLOW_DRAWN && !slowRefused && GLDevice.glScissor;
    if (!slowPending)
        copyBackdrop();
    return true;
}

void parallaxDropBackdropNames()
{
    backdropFBO = backdropTexture = slowFBO = slowTexture = 0;
    deleteBackdrop();
}

void renderParallax(int camX, int camY)
{
    if (!plxCurrent || plxSIZE <= 0)
        return;
    drawLayers(camX, camY, false);
}

void renderParallaxUnderMap(int camX, int camY)
{
    if (!plxCurrent || plxSIZE <= 0)
        return;
    drawLayers(camX, camY, true);
}

void cleanupParallax()
{
    deleteLists();
    deleteBackdrop();
    if (parallaxTextureGL)
        GLDevice.glDeleteTextures(1, &parallaxTextureGL);
    parallaxTextureGL = 0;
    free(parallaxRects);
    parallaxRects = nullptr;
    numParallaxLayers = 0;
    for (int d = 0; d < PARALLAX_LEVELS; d++)
        plxDATA[d].count = plxSimpleDATA[d].count = 0;
}
