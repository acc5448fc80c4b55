// The tile map: the level's two tile layers, their loader, the tileset atlas and the two tile passes.
#include "render/tilemap.h"
#include "shell/filedata.h"

#include "render/gldevice.h"
#include "render/guest.h"
#include "render/image.h"
#include "render/rendertarget.h"
#include "render/tileatlas.h"
#include "render/viewport.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "tutorial/tutorial.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int TILE_STEP = 24; // screen units per tile (8 texels x ZOOM)
constexpr size_t PATH_CAPACITY = 4096;
constexpr int32_t VIEW_W = 1280, VIEW_H = 720;          // the virtual screen the passes cover
constexpr int32_t OUTLINE_QUAD = 30, PICTURE_QUAD = 24; // screen units of an outline's and a picture's quad
// The most cells whose quads reach into the view, across and down.
constexpr int32_t MAX_PASS_COLUMNS = (VIEW_W - 1 + OUTLINE_QUAD) / TILE_STEP + 1;
constexpr int32_t MAX_PASS_ROWS = (VIEW_H - 1 + OUTLINE_QUAD) / TILE_STEP + 1;
constexpr int32_t MAX_PASS_QUADS = MAX_PASS_COLUMNS * MAX_PASS_ROWS;

// The texture window of one atlas cell's quad.
struct CellCoords {
    float u0, v0, u1, v1;
};
CellCoords tileImageCoords[TILE_PICTURES];
CellCoords tileOutlineCoords[TILE_PICTURES];
// Whether each tile picture covers its whole cell (every texel opaque).
bool tilePictureOpaque[TILE_PICTURES];
// The texels of each opaque picture, and a texture of its own that repeats them, made the first time a run of it
// is drawn after its texels were taken: a row of cells of one opaque picture is then one quad.
constexpr int32_t PICTURE_TEXELS = 8;
uint8_t opaquePictureTexels[TILE_PICTURES][PICTURE_TEXELS * PICTURE_TEXELS * 4];
unsigned int pictureRunGL[TILE_PICTURES];
int32_t pictureTexelsTaken = 0, pictureRunMade[TILE_PICTURES];
// The most quads of one outline in pieces: two runs in each of its three piece rows.
constexpr int32_t MAX_OUTLINE_PIECES = 6;
// The batched pass's quads, four corners of two floats each, refilled by every pass.
float quadVertices[MAX_PASS_QUADS * MAX_OUTLINE_PIECES * 8];
float quadTexCoords[MAX_PASS_QUADS * MAX_OUTLINE_PIECES * 8];
// The outline image's size in texels, which its texture coordinates divide by.
float outlineAtlasW = 1.0f, outlineAtlasH = 1.0f;

// The spike direction of every clean spike picture 101..156; the stained copies 201..256, 301..356 and
// 401..456 repeat it.
constexpr TileSpikeType SPIKE_PICTURES[56] = {
    TILE_SP_DD,   TILE_SP_DD,   TILE_SP_DD,   TILE_SP_DD,   TILE_SP_DD, TILE_SP_DD, TILE_SP_DD, // 101-107
    TILE_SP_LL,   TILE_SP_LL,   TILE_SP_LL,   TILE_SP_LL,   TILE_SP_LL, TILE_SP_LL, TILE_SP_LL, // 108-114
    TILE_SP_UU,   TILE_SP_UU,   TILE_SP_UU,   TILE_SP_UU,   TILE_SP_UU, TILE_SP_UU, TILE_SP_UU, // 115-121
    TILE_SP_RR,   TILE_SP_RR,   TILE_SP_RR,   TILE_SP_RR,   TILE_SP_RR, TILE_SP_RR, TILE_SP_RR, // 122-128
    TILE_SP_DDLL, TILE_SP_UULL, TILE_SP_UURR, TILE_SP_DDRR,                                     // 129-132
    TILE_SP_RR,   TILE_SP_DR,   TILE_SP_DD,   TILE_SP_DD,   TILE_SP_DL, TILE_SP_LL, TILE_SP_RR, // 133-139
    TILE_SP_UR,   TILE_SP_UU,   TILE_SP_UU,   TILE_SP_UL,   TILE_SP_LL,                         // 140-144
    TILE_SP_DD,   TILE_SP_DD,   TILE_SP_DD,   TILE_SP_LL,   TILE_SP_LL, TILE_SP_LL,             // 145-150
    TILE_SP_UU,   TILE_SP_UU,   TILE_SP_UU,   TILE_SP_RR,   TILE_SP_RR, TILE_SP_RR,             // 151-156
};

constexpr std::array<int32_t, TILE_PICTURES + 1> buildSpikeTable()
{
    std::array<int32_t, TILE_PICTURES + 1> t{};
    for (int stain = 0; stain < 4; stain++)
        for (int i = 0; i < 56; i++)
            t[101 + 100 * stain + i] = SPIKE_PICTURES[i];
    return t;
}

bool onMap(int32_t column, int32_t row)
{
    return mapLogical && column >= 0 && row >= 0 && column < TILEMAP_X && row < TILEMAP_Y;
}

size_t cellIndex(int32_t column, int32_t row) { return (size_t)row * (size_t)TILEMAP_X + (size_t)column; }

void releaseLayers()
{
    free(mapLogical);
    free(mapGraphical);
    mapLogical = mapGraphical = nullptr;
    TILEMAP_X = TILEMAP_Y = 0;
}

void deleteRing();

void releaseAtlas()
{
    deleteRing();
    if (tileOutlineDL)
        GLDevice.glDeleteLists(tileOutlineDL, TILE_PICTURES);
    if (tileImageDL)
        GLDevice.glDeleteLists(tileImageDL, TILE_PICTURES);
    if (mapImageGL)
        GLDevice.glDeleteTextures(1, &mapImageGL);
    if (mapOutlineGL)
        GLDevice.glDeleteTextures(1, &mapOutlineGL);
    tileOutlineDL = tileImageDL = mapImageGL = mapOutlineGL = 0;
    for (unsigned int& t : pictureRunGL)
        if (t)
            GLDevice.glDeleteTextures(1, &t);
    memset(pictureRunGL, 0, sizeof pictureRunGL);
    guestKeepTexture(GUEST_MAP_IMAGE, 0, nullptr, 0, 0);
    guestKeepTexture(GUEST_MAP_OUTLINE, 0, nullptr, 0, 0);
    mapSetTileOpacity(nullptr, 0, 0);
    free(mapImage);
    free(mapOutline);
    mapImage = mapOutline = nullptr;
    mapImageWidth = mapImageHeight = mapOutlineWidth = mapOutlineHeight = 0;
}

// One textured quad from (0, 0) to (size, size), corners top-left, top-right, bottom-right, bottom-left.
void compileCell(unsigned int list, float size, const CellCoords& t)
{
    GLDevice.glNewList(list, GL_COMPILE);
    GLDevice.glBegin(GL_QUADS);
    GLDevice.glTexCoord2f(t.u0, t.v0);
    GLDevice.glVertex2f(0.0f, 0.0f);
    GLDevice.glTexCoord2f(t.u1, t.v0);
    GLDevice.glVertex2f(size, 0.0f);
    GLDevice.glTexCoord2f(t.u1, t.v1);
    GLDevice.glVertex2f(size, size);
    GLDevice.glTexCoord2f(t.u0, t.v1);
    GLDevice.glVertex2f(0.0f, size);
    GLDevice.glEnd();
    GLDevice.glEndList();
}

CellCoords cellCoords(AtlasRect r, float w, float h)
{
    return {(float)r.x / w, (float)r.y / h, (float)(r.x + r.w) / w, (float)(r.y + r.h) / h};
}

// Reads one layer's runs from data[*at..] into cells; returns the position the runs reached. A run is cut at
// the layer's last cell, and the file's end stops the layer where it is.
int64_t readLayer(const std::vector<uint8_t>& data, size_t* at, int32_t* cells, int64_t count)
{
    int64_t p = 0;
    while (p < count && *at + 2 <= data.size()) {
        uint8_t n = data[*at];
        int32_t value = data[*at + 1];
        *at += 2;
        int64_t end = p + n < count ? p + n : count;
        for (int64_t i = p; i < end; i++)
            cells[i] = value;
        p += n;
    }
    return p;
}

void mapFileError(const char* path, const char* reason)
{
    std::string detail = std::string(path) + ": " + reason;
    error("LEVEL LOAD", detail.c_str());
}

// The first column or row of a pass: the camera's tile by truncation. The view's origin is placed from it,
// and the clip then keeps the cells that lie on the map. False for a camera no map reaches.
bool firstCell(float cam, int32_t* cell)
{
    if (!(std::fabs(cam) < 16777216.0f))
        return false;
    *cell = (int32_t)(cam * 0.03125f);
    return true;
}

int32_t floorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The cells first + k whose quad of `quad` units, the k-th placed at origin + 24 k, reaches into the view's
// 0..extent - 1, clipped to the map's cells 0..cells - 1. A fixed count of cells from the camera's tile leaves
// the view's last units bare when the first cell starts more than the spare part of a cell off the view.
bool visibleSpan(int32_t first, int32_t origin, int32_t quad, int32_t extent, int32_t cells, int32_t* lo, int32_t* hi)
{
    int32_t a = first + floorDiv(-quad - origin, TILE_STEP) + 1;
    int32_t b = first + floorDiv(extent - 1 - origin, TILE_STEP);
    *lo = a > 0 ? a : 0;
    *hi = b < cells - 1 ? b : cells - 1;
    return *lo <= *hi;
}

// Which pictures a fill of the tile pass takes.
enum { TAKE_ALL, TAKE_OPAQUE, TAKE_SEEN_THROUGH };

// One pass over the cells that show: the pass's first cell (c0, r0) has its quad's corner at screen (x0, y0).
struct CellPass {
    unsigned int firstList;
    const CellCoords* coords; // the texture window of each picture, the one its display list holds
    int32_t quad;             // the quad's size in screen units
    int32_t c0, r0, x0, y0;
    bool bottomFirst; // the outlines: a row covers the row below it
    bool pieces;      // the outlines lie 3 units out from their tiles at a whole scale: drawn in pieces
};

// Whether the tile pass, which draws after the outlines, covers cell (c, r) with an opaque picture. Nothing
// drawn between the two passes can show there either.
bool tileCovers(int32_t c, int32_t r)
{
    if (c < 0 || r < 0 || c >= TILEMAP_X || r >= TILEMAP_Y)
        return false;
    int32_t v = mapGraphical[cellIndex(c, r)];
    return v >= 1 && v <= TILE_PICTURES && tilePictureOpaque[v - 1];
}

// tileCovers of the outline pass's cells and the ring round them, taken once a pass: the outlines ask it nine
// times a cell.
constexpr int32_t COVER_GRID_W = MAX_PASS_COLUMNS + 2, COVER_GRID_H = MAX_PASS_ROWS + 2;
bool passCovers[COVER_GRID_H][COVER_GRID_W];
int32_t passCoversC0 = 0, passCoversR0 = 0;

void takePassCovers(int32_t cFirst, int32_t cLast, int32_t rFirst, int32_t rLast)
{
    passCoversC0 = cFirst - 1, passCoversR0 = rFirst - 1;
    for (int32_t r = rFirst - 1; r <= rLast + 1; r++)
        for (int32_t c = cFirst - 1; c <= cLast + 1; c++)
            passCovers[r - passCoversR0][c - passCoversC0] = tileCovers(c, r);
}

// Within the pass's cells and the ring round them.
bool coveredInPass(int32_t c, int32_t r) { return passCovers[r - passCoversR0][c - passCoversC0]; }

// Whether the tile pass covers the cell's outline whole: the outline reaches 3 units beyond its tile, so the
// tile and its eight neighbours must all be opaque pictures.
bool outlineHidden(int32_t c, int32_t r)
{
    for (int32_t y = r - 1; y <= r + 1; y++)
        for (int32_t x = c - 1; x <= c + 1; x++)
            if (!coveredInPass(x, y))
                return false;
    return true;
}

void addQuad(int32_t* quads, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
{
    const float corners[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
    const float window[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    memcpy(&quadVertices[(size_t)*quads * 8], corners, sizeof corners);
    memcpy(&quadTexCoords[(size_t)*quads * 8], window, sizeof window);
    (*quads)++;
}

// An outline in the 3 x 3 pieces its tile and the eight neighbours lie over (a 1-texel border and the 8-texel
// middle), only the pieces no opaque tile covers, runs of a piece row as one quad. The pieces' edges lie on
// whole texels and, at a whole scale, on whole pixels, so each pixel drawn samples the texel the whole quad
// gives it.
void addOutlinePieces(int32_t* quads, int32_t c, int32_t r, int32_t v, float x, float y)
{
    bool drawn[3][3];
    int32_t shown = 0;
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++)
            shown += drawn[j][i] = !coveredInPass(c - 1 + i, r - 1 + j);
    const CellCoords& t = tileOutlineCoords[v - 1];
    if (shown == 9) {
        addQuad(quads, x, y, x + (float)OUTLINE_QUAD, y + (float)OUTLINE_QUAD, t.u0, t.v0, t.u1, t.v1);
        return;
    }
    AtlasRect a = tileOutlineRect(v - 1);
    constexpr int32_t EDGE[4] = {0, 1, 9, 10}; // piece edges in texels; 3 screen units a texel
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3;) {
            if (!drawn[j][i]) {
                i++;
                continue;
            }
            int k = i;
            while (k < 3 && drawn[j][k])
                k++;
            addQuad(quads, x + (float)(3 * EDGE[i]), y + (float)(3 * EDGE[j]), x + (float)(3 * EDGE[k]),
                    y + (float)(3 * EDGE[j + 1]), (float)(a.x + EDGE[i]) / outlineAtlasW,
                    (float)(a.y + EDGE[j]) / outlineAtlasH, (float)(a.x + EDGE[k]) / outlineAtlasW,
                    (float)(a.y + EDGE[j + 1]) / outlineAtlasH);
            i = k;
        }
}

// The visible pictures in the pass's order as one array of quads: each row's cells left to right, the rows top
// or bottom first, so later quads cover earlier ones as the display lists' calls do. Outline parts that the tile
// pass covers are left out: on a software renderer they were a third of the frame's pixels. `take` keeps the
// pictures of the tile pass that it accepts (its quads do not overlap, so their order does not matter).
int32_t fillQuads(const CellPass& p, int32_t cFirst, int32_t cLast, int32_t rFirst, int32_t rLast, int32_t quads = 0,
                  int take = TAKE_ALL)
{
    float q = (float)p.quad;
    if (p.bottomFirst)
        takePassCovers(cFirst, cLast, rFirst, rLast);
    for (int32_t i = 0; i <= rLast - rFirst; i++) {
        int32_t r = p.bottomFirst ? rLast - i : rFirst + i;
        const int32_t* row = mapGraphical + cellIndex(0, r);
        float y = (float)(p.y0 + TILE_STEP * (r - p.r0));
        for (int32_t c = cFirst; c <= cLast; c++) {
            int32_t v = row[c];
            if (v < 1 || v > TILE_PICTURES)
                continue;
            if (take != TAKE_ALL && (take == TAKE_OPAQUE) != tilePictureOpaque[v - 1])
                continue;
            float x = (float)(p.x0 + TILE_STEP * (c - p.c0));
            if (p.bottomFirst && p.pieces) {
                addOutlinePieces(&quads, c, r, v, x, y);
                continue;
            }
            if (p.bottomFirst && outlineHidden(c, r))
                continue;
            const CellCoords& t = p.coords[v - 1];
            addQuad(&quads, x, y, x + q, y + q, t.u0, t.v0, t.u1, t.v1);
        }
    }
    return quads;
}

// Calls the list of every picture of the visible cells, each row placed by its own matrix push and pop.
void callLists(const CellPass& p, int32_t cFirst, int32_t cLast, int32_t rFirst, int32_t rLast)
{
    for (int32_t i = 0; i <= rLast - rFirst; i++) {
        int32_t r = p.bottomFirst ? rLast - i : rFirst + i;
        GLDevice.glPushMatrix();
        GLDevice.glTranslatef((float)(p.x0 + TILE_STEP * (cFirst - p.c0)), (float)(p.y0 + TILE_STEP * (r - p.r0)),
                              0.0f);
        const int32_t* row = mapGraphical + cellIndex(0, r);
        for (int32_t c = cFirst; c <= cLast; c++) {
            int32_t v = row[c];
            // Pictures outside 1..500 (only a faulty stain could make one) have no list.
            if (v >= 1 && v <= TILE_PICTURES)
                GLDevice.glCallList(p.firstList + (unsigned int)(v - 1));
            GLDevice.glTranslatef((float)TILE_STEP, 0.0f, 0.0f);
        }
        GLDevice.glPopMatrix();
    }
}

// One run of cells of one opaque picture along a row.
struct PictureRun {
    int32_t picture; // 1..500
    float x, y;
    int32_t cells;
};
std::vector<PictureRun> pictureRuns;

// The texture that repeats an opaque picture's texels, made again when they were taken since it was made.
unsigned int pictureRunTexture(int32_t picture)
{
    const int32_t c = picture - 1;
    if (pictureRunGL[c] && pictureRunMade[c] == pictureTexelsTaken)
        return pictureRunGL[c];
    if (!pictureRunGL[c])
        GLDevice.glGenTextures(1, &pictureRunGL[c]);
    GLDevice.glBindTexture(GL_TEXTURE_2D, pictureRunGL[c]);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, PICTURE_TEXELS, PICTURE_TEXELS, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          opaquePictureTexels[c]);
    pictureRunMade[c] = pictureTexelsTaken;
    return pictureRunGL[c];
}

// The tile pass's opaque pictures as runs of one picture along each row, in the order of their pictures, each
// run one quad that repeats the picture's own texture, from quad `quads` of the arrays on; returns the quads then
// filled. At a whole scale every pixel centre lies a clear third of a texel inside the texel the cell's own quad
// gives it, so the run gives each pixel that texel.
int32_t fillPictureRuns(const CellPass& p, int32_t cFirst, int32_t cLast, int32_t rFirst, int32_t rLast)
{
    pictureRuns.clear();
    for (int32_t r = rFirst; r <= rLast; r++) {
        const int32_t* row = mapGraphical + cellIndex(0, r);
        const float y = (float)(p.y0 + TILE_STEP * (r - p.r0));
        for (int32_t c = cFirst; c <= cLast;) {
            const int32_t v = row[c];
            if (v < 1 || v > TILE_PICTURES || !tilePictureOpaque[v - 1]) {
                c++;
                continue;
            }
            int32_t end = c + 1;
            while (end <= cLast && row[end] == v)
                end++;
            pictureRuns.push_back({v, (float)(p.x0 + TILE_STEP * (c - p.c0)), y, end - c});
            c = end;
        }
    }
    std::stable_sort(pictureRuns.begin(), pictureRuns.end(),
                     [](const PictureRun& a, const PictureRun& b) { return a.picture < b.picture; });
    int32_t quads = 0;
    const float q = (float)p.quad;
    for (const PictureRun& run : pictureRuns)
        addQuad(&quads, run.x, run.y, run.x + q * (float)run.cells, run.y + q, 0.0f, 0.0f, (float)run.cells, 1.0f);
    return quads;
}

// Draws the runs' quads, from the first of the arrays, each picture's from its own texture, without the blend;
// the atlas is bound again after them.
void drawPictureRuns()
{
    GLDevice.glDisable(GL_BLEND);
    for (size_t i = 0; i < pictureRuns.size();) {
        size_t end = i + 1;
        while (end < pictureRuns.size() && pictureRuns[end].picture == pictureRuns[i].picture)
            end++;
        GLDevice.glBindTexture(GL_TEXTURE_2D, pictureRunTexture(pictureRuns[i].picture));
        GLDevice.glDrawArrays(GL_QUADS, (GLint)i * 4, (GLsizei)(end - i) * 4);
        i = end;
    }
    GLDevice.glEnable(GL_BLEND);
    GLDevice.glBindTexture(GL_TEXTURE_2D, mapImageGL);
}

// The opaque pictures as the tile pass draws them, kept between frames in a target of their own: map cell (c, r)
// in slot (c mod RING_COLUMNS, r mod RING_ROWS), so that a view moving over the map finds most of its cells there
// and draws only those it brings in. A rectangle of opaque cells is then copied into the scene target, rows of
// texels for a software driver, where drawing the same pixels cost about ten times as much.
constexpr int32_t RING_COLUMNS = 56, RING_ROWS = 33;
static_assert((VIEW_W - 1 + PICTURE_QUAD) / TILE_STEP + 1 < RING_COLUMNS &&
                  (VIEW_H - 1 + PICTURE_QUAD) / TILE_STEP + 1 < RING_ROWS,
              "no two cells of a view share a slot");
constexpr int32_t RING_W = RING_COLUMNS * TILE_STEP, RING_H = RING_ROWS * TILE_STEP;
unsigned int ringFBO = 0, ringTexture = 0;
bool ringRefused = false;                  // the target could not be made: not tried again every frame
int32_t ringHeld[RING_ROWS][RING_COLUMNS]; // the picture each slot holds, 0 none
int32_t ringTexelsTaken = -1;              // the pictures' texels the slots were drawn from

void deleteRing()
{
    deleteColourTarget(&ringFBO, &ringTexture);
    ringRefused = false;
    ringTexelsTaken = -1;
}

// A cell to draw into its slot, or a rectangle of cells to copy from the slots.
struct SlotCell {
    int32_t picture, column, row; // the slot's
};
std::vector<SlotCell> slotsToDraw;
struct CellBlock {
    int32_t c0, c1, r0, r1; // map cells, inclusive
};
std::vector<CellBlock> cellBlocks;

// Draws the cells into their slots, each picture's from its own texture without the blend, through four windows
// of the scene's size that between them reach every slot with whole cells. The scene target is bound after.
void drawSlots()
{
    std::sort(slotsToDraw.begin(), slotsToDraw.end(),
              [](const SlotCell& a, const SlotCell& b) { return a.picture < b.picture; });
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, ringFBO);
    GLDevice.glDisable(GL_BLEND);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GLDevice.glEnableClientState(GL_VERTEX_ARRAY);
    GLDevice.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    GLDevice.glVertexPointer(2, GL_FLOAT, 0, quadVertices);
    GLDevice.glTexCoordPointer(2, GL_FLOAT, 0, quadTexCoords);
    constexpr int32_t SPARE_X = RING_W - VIEW_W, SPARE_Y = RING_H - VIEW_H;
    static_assert(SPARE_X >= TILE_STEP && SPARE_Y >= TILE_STEP && VIEW_W >= SPARE_X + TILE_STEP &&
                      VIEW_H >= SPARE_Y + TILE_STEP,
                  "two windows each way reach every slot whole");
    for (int32_t wy = 0; wy <= SPARE_Y; wy += SPARE_Y)
        for (int32_t wx = 0; wx <= SPARE_X; wx += SPARE_X) {
            // A slot belongs to the first window that holds it whole.
            auto inWindow = [&](const SlotCell& s) {
                const int32_t x = s.column * TILE_STEP, y = s.row * TILE_STEP;
                return (x < SPARE_X) == (wx == 0) && (y < SPARE_Y) == (wy == 0);
            };
            GLDevice.glViewport(wx, RING_H - VIEW_H - wy, VIEW_W, VIEW_H);
            for (size_t i = 0; i < slotsToDraw.size();) {
                const int32_t picture = slotsToDraw[i].picture;
                int32_t quads = 0;
                for (; i < slotsToDraw.size() && slotsToDraw[i].picture == picture; i++) {
                    if (!inWindow(slotsToDraw[i]))
                        continue;
                    const float x = (float)(slotsToDraw[i].column * TILE_STEP - wx);
                    const float y = (float)(slotsToDraw[i].row * TILE_STEP - wy);
                    addQuad(&quads, x, y, x + (float)PICTURE_QUAD, y + (float)PICTURE_QUAD, 0.0f, 0.0f, 1.0f, 1.0f);
                }
                if (quads == 0)
                    continue;
                GLDevice.glBindTexture(GL_TEXTURE_2D, pictureRunTexture(picture));
                GLDevice.glDrawArrays(GL_QUADS, 0, quads * 4);
            }
        }
    GLDevice.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    GLDevice.glDisableClientState(GL_VERTEX_ARRAY);
    GLDevice.glEnable(GL_BLEND);
    GLDevice.glBindTexture(GL_TEXTURE_2D, mapImageGL);
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, tmpFBO1);
    GLDevice.glViewport(0, 0, VIEW_W, VIEW_H);
    for (const SlotCell& s : slotsToDraw)
        ringHeld[s.row][s.column] = s.picture;
}

// The tile pass's opaque pictures copied into the scene target from the slots, the cells a slot does not hold
// drawn into it first; false, with nothing done, where the scene target is not the 1280 x 720 pixels the slots
// are kept at or the slots cannot be had.
bool copyOpaqueCells(const CellPass& p, int32_t cFirst, int32_t cLast, int32_t rFirst, int32_t rLast)
{
    if (TILE_PICTURES_DRAWN || ringRefused || !GLDevice.hasFramebuffers || !GLDevice.glBlitFramebuffer ||
        fboBound != TARGET_SCENE || fboBuilt.supersample != 1 || fboBuilt.sceneW != VIEW_W ||
        fboBuilt.sceneH != VIEW_H || cLast - cFirst >= RING_COLUMNS || rLast - rFirst >= RING_ROWS)
        return false;
    if (!ringFBO) {
        const bool made = makeColourTarget(RING_W, RING_H, GL_RGBA, tmpFBO1, &ringFBO, &ringTexture);
        GLDevice.glBindTexture(GL_TEXTURE_2D, mapImageGL);
        if (!made) {
            deleteRing();
            ringRefused = true;
            return false;
        }
    }
    if (ringTexelsTaken != pictureTexelsTaken) {
        memset(ringHeld, 0, sizeof ringHeld);
        ringTexelsTaken = pictureTexelsTaken;
    }
    // The runs of opaque cells along each row, cut where the slots wrap round; a run that matches a rectangle
    // ending on the row above lengthens it. The cells lie on the map, so their numbers are not negative.
    slotsToDraw.clear();
    cellBlocks.clear();
    static std::vector<size_t> open, reaching; // the rectangles ending on the row above, and on this row
    open.clear();
    for (int32_t r = rFirst; r <= rLast; r++) {
        const int32_t* row = mapGraphical + cellIndex(0, r);
        const int32_t slotRow = r % RING_ROWS;
        reaching.clear();
        size_t k = 0;
        for (int32_t c = cFirst; c <= cLast;) {
            if (!tileCovers(c, r)) {
                c++;
                continue;
            }
            int32_t end = c;
            do {
                const int32_t slotColumn = end % RING_COLUMNS;
                if (ringHeld[slotRow][slotColumn] != row[end])
                    slotsToDraw.push_back({row[end], slotColumn, slotRow});
                end++;
            } while (end <= cLast && end % RING_COLUMNS != 0 && tileCovers(end, r));
            while (k < open.size() && cellBlocks[open[k]].c0 < c)
                k++;
            if (slotRow != 0 && k < open.size() && cellBlocks[open[k]].c0 == c && cellBlocks[open[k]].c1 == end - 1) {
                cellBlocks[open[k]].r1 = r;
                reaching.push_back(open[k]);
            } else {
                reaching.push_back(cellBlocks.size());
                cellBlocks.push_back({c, end - 1, r, r});
            }
            c = end;
        }
        open.swap(reaching);
    }
    if (!slotsToDraw.empty())
        drawSlots();
    // Each rectangle from its slots, clipped to the view; the scene target's rows and the slots' count up from
    // the bottom.
    GLDevice.glBindFramebuffer(GL_READ_FRAMEBUFFER, ringFBO);
    for (const CellBlock& b : cellBlocks) {
        int32_t x0 = p.x0 + TILE_STEP * (b.c0 - p.c0), y0 = p.y0 + TILE_STEP * (b.r0 - p.r0);
        int32_t x1 = x0 + TILE_STEP * (b.c1 - b.c0 + 1), y1 = y0 + TILE_STEP * (b.r1 - b.r0 + 1);
        const int32_t sx = TILE_STEP * (b.c0 % RING_COLUMNS) - x0, sy = TILE_STEP * (b.r0 % RING_ROWS) - y0;
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, VIEW_W), y1 = std::min(y1, VIEW_H);
        if (x0 >= x1 || y0 >= y1)
            continue;
        GLDevice.glBlitFramebuffer(sx + x0, RING_H - (sy + y1), sx + x1, RING_H - (sy + y0), x0, VIEW_H - y1, x1,
                                   VIEW_H - y0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    GLDevice.glBindFramebuffer(GL_READ_FRAMEBUFFER, tmpFBO1);
    return true;
}

void drawCells(const CellPass& p)
{
    int32_t cFirst, cLast, rFirst, rLast;
    if (!mapGraphical || !visibleSpan(p.c0, p.x0, p.quad, VIEW_W, TILEMAP_X, &cFirst, &cLast) ||
        !visibleSpan(p.r0, p.y0, p.quad, VIEW_H, TILEMAP_Y, &rFirst, &rLast))
        return;
    if (TILE_PASS_LISTS || !GLDevice.hasVertexArrays) {
        callLists(p, cFirst, cLast, rFirst, rLast);
        return;
    }
    // One draw for the whole pass: a draw per cell costs more than its pixels on a software renderer. Where a
    // unit is whole pixels, the pass draws its opaque pictures first and without the blend, which gives their
    // texels unchanged for less work per pixel, and a row's run of cells of one opaque picture is one quad.
    // Elsewhere a pixel centre on a cell's edge can sample the clear texel beside its picture, which only the
    // blend leaves unseen.
    const bool whole = fboBound == TARGET_SCENE || viewportWholeScale();
    const bool opaqueFirst = !p.bottomFirst && !TILE_OPAQUE_BLENDED && whole;
    const bool runs = opaqueFirst && !TILE_RUNS_SPLIT;
    int32_t opaque = 0, quads;
    if (!opaqueFirst) {
        quads = fillQuads(p, cFirst, cLast, rFirst, rLast);
    } else if (runs && copyOpaqueCells(p, cFirst, cLast, rFirst, rLast)) {
        quads = fillQuads(p, cFirst, cLast, rFirst, rLast, 0, TAKE_SEEN_THROUGH);
    } else {
        opaque = runs ? fillPictureRuns(p, cFirst, cLast, rFirst, rLast)
                      : fillQuads(p, cFirst, cLast, rFirst, rLast, 0, TAKE_OPAQUE);
        quads = fillQuads(p, cFirst, cLast, rFirst, rLast, opaque, TAKE_SEEN_THROUGH);
    }
    if (quads == 0)
        return;
    GLDevice.glEnableClientState(GL_VERTEX_ARRAY);
    GLDevice.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    GLDevice.glVertexPointer(2, GL_FLOAT, 0, quadVertices);
    GLDevice.glTexCoordPointer(2, GL_FLOAT, 0, quadTexCoords);
    if (runs && opaque > 0) {
        drawPictureRuns();
    } else if (opaque > 0) {
        GLDevice.glDisable(GL_BLEND);
        GLDevice.glDrawArrays(GL_QUADS, 0, opaque * 4);
        GLDevice.glEnable(GL_BLEND);
    }
    if (quads > opaque)
        GLDevice.glDrawArrays(GL_QUADS, opaque * 4, (quads - opaque) * 4);
    GLDevice.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    GLDevice.glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace

const std::array<int32_t, TILE_PICTURES + 1> TILE_SP_TYPE = buildSpikeTable();

int32_t TILEMAP_X = 0, TILEMAP_Y = 0;
int32_t* mapLogical = nullptr;
int32_t* mapGraphical = nullptr;

uint8_t* mapImage = nullptr;
int32_t mapImageWidth = 0, mapImageHeight = 0;
unsigned int mapImageGL = 0;
uint8_t* mapOutline = nullptr;
int32_t mapOutlineWidth = 0, mapOutlineHeight = 0;
unsigned int mapOutlineGL = 0;
unsigned int tileImageDL = 0, tileOutlineDL = 0;
int32_t TILE_PASS_LISTS = 0;
int32_t TILE_OPAQUE_BLENDED = 0;
int32_t TILE_RUNS_SPLIT = 0;
int32_t TILE_PICTURES_DRAWN = 0;

int32_t mapTilePicture(int32_t column, int32_t row)
{
    return onMap(column, row) ? mapGraphical[cellIndex(column, row)] : 0;
}

int32_t* mapTilePictureCell(int32_t column, int32_t row)
{
    return onMap(column, row) ? &mapGraphical[cellIndex(column, row)] : nullptr;
}

int32_t tileSpikeType(int32_t picture)
{
    return picture >= 0 && picture <= TILE_PICTURES ? TILE_SP_TYPE[(size_t)picture] : TILE_SP_NONE;
}

void mapSetTileOpacity(const uint8_t* texels, int32_t w, int32_t h)
{
    for (int c = 0; c < TILE_PICTURES; c++) {
        AtlasRect r = tilePictureRect(c);
        // A texture shrunk from a larger picture no longer holds the rectangles where they were: nothing is
        // known to be opaque.
        tilePictureOpaque[c] = w == mapImageWidth && h == mapImageHeight && renderRectOpaque(texels, w, h, r);
        if (tilePictureOpaque[c])
            for (int32_t y = 0; y < PICTURE_TEXELS; y++)
                memcpy(&opaquePictureTexels[c][(size_t)y * PICTURE_TEXELS * 4],
                       &texels[((size_t)(r.y + y) * (size_t)w + (size_t)r.x) * 4], PICTURE_TEXELS * 4);
    }
    pictureTexelsTaken++; // every picture's own texture is made again before it is next drawn
}

unsigned int renderMakeAtlasTexture(const uint8_t* texels, int32_t w, int32_t h)
{
    unsigned int texture = 0;
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLDevice.glGenTextures(1, &texture);
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return texture;
}

static constexpr const char* TILE_PICTURE_FILE = "Content/LevelSpecific/tileset-image0.png";
static constexpr const char* TILE_OUTLINE_FILE = "Content/LevelSpecific/tileset-outline0.png";

void prefetchMap()
{
    renderPrefetchImage("", TILE_PICTURE_FILE);
    renderPrefetchImage("", TILE_OUTLINE_FILE);
}

uint32_t initMap()
{
    releaseAtlas();
    int32_t tw, th;
    // 1. The tile pictures.
    uint32_t code = renderLoadImage(&mapImage, &mapImageWidth, &mapImageHeight, "", TILE_PICTURE_FILE, &tw, &th);
    if (code)
        return code;
    mapImageGL = renderMakeAtlasTexture(mapImage, tw, th);
    // The bonus levels put it back from these, and tell of every picture they put in, whose opaque tiles the
    // outline pass then counts on.
    guestKeepTexture(GUEST_MAP_IMAGE, mapImageGL, mapImage, tw, th, mapSetTileOpacity);
    mapSetTileOpacity(mapImage, tw, th);
    // 2. The outlines.
    code = renderLoadImage(&mapOutline, &mapOutlineWidth, &mapOutlineHeight, "", TILE_OUTLINE_FILE, &tw, &th);
    if (code)
        return code;
    mapOutlineGL = renderMakeAtlasTexture(mapOutline, tw, th);
    guestKeepTexture(GUEST_MAP_OUTLINE, mapOutlineGL, mapOutline, tw, th);
    // 3. Both blocks of lists, outlines first.
    tileOutlineDL = GLDevice.glGenLists(TILE_PICTURES);
    tileImageDL = GLDevice.glGenLists(TILE_PICTURES);
    // 4. One quad per cell. Both images have one size, so the outline image's size serves both sets; it is
    // the file's size, which also keeps the coordinates right when the loader shrank the texture.
    float w = (float)mapOutlineWidth, h = (float)mapOutlineHeight;
    outlineAtlasW = w;
    outlineAtlasH = h;
    static_assert(TILESET_CELLS == TILE_PICTURES, "one atlas cell per picture");
    for (int c = 0; c < TILE_PICTURES; c++) {
        tileOutlineCoords[c] = cellCoords(tileOutlineRect(c), w, h);
        tileImageCoords[c] = cellCoords(tilePictureRect(c), w, h);
        compileCell(tileOutlineDL + (unsigned int)c, (float)OUTLINE_QUAD, tileOutlineCoords[c]);
        compileCell(tileImageDL + (unsigned int)c, (float)PICTURE_QUAD, tileImageCoords[c]);
    }
    return 0;
}

void loadMap(int level)
{
    // 1. No layers are left from the last level, whatever follows.
    releaseLayers();
    // 2. The file of the mode being played.
    const char* family = "mapData";
    if (TUTORIAL_FLAG) {
        family = "tutmapData";
        tutReset(); // the lesson's objects, built after the map, fill the emptied grid
    } else if (levelFilesNovice()) {
        family = "easymapData";
    }
    char path[PATH_CAPACITY];
    int n = snprintf(path, sizeof path, "%sContent/Maps/%s%d.bin", baseDirectory(), family, level);
    if (n < 0 || (size_t)n >= sizeof path) {
        error("Could not open file", "the map path is too long");
        return;
    }
    loadMapFile(level, path);
}

void loadMapFile(int level, const char* path)
{
    releaseLayers();
    std::vector<uint8_t> data;
    if (!readWholeFile(path, data)) {
        error("Could not open file", path);
        noteContentMissing();
        return;
    }
    if (data.size() < 8) {
        mapFileError(path, "the file ends before the map's width and height");
        return;
    }
    // The size is checked before it sizes anything: a layer holds at most MAP_MAX_TILES cells.
    int32_t w = readI32(data.data()), h = readI32(data.data() + 4);
    int64_t count = (int64_t)w * (int64_t)h;
    if (w < 1 || h < 1 || count > MAP_MAX_TILES) {
        char reason[160];
        snprintf(reason, sizeof reason, "map size %d x %d, expected 1 or more each way and at most %lld tiles", w, h,
                 (long long)MAP_MAX_TILES);
        mapFileError(path, reason);
        return;
    }
    // Zero-filled, so cells that no run reaches are empty rather than garbage.
    int32_t* logical = static_cast<int32_t*>(calloc((size_t)count, sizeof(int32_t)));
    int32_t* graphical = static_cast<int32_t*>(calloc((size_t)count, sizeof(int32_t)));
    if (!logical || !graphical) {
        free(logical);
        free(graphical);
        mapFileError(path, "out of memory for the map's layers");
        return;
    }
    mapLogical = logical;
    mapGraphical = graphical;
    TILEMAP_X = w;
    TILEMAP_Y = h;

    // Each layer must end exactly on its last cell; a layer that does not is reported with the position its
    // runs reached, and the next layer is still read from where they stopped.
    char text[256];
    size_t at = 8;
    int64_t p = readLayer(data, &at, mapLogical, count);
    if (p != count) {
        snprintf(text, sizeof text, "Logic ERROR lv:%d pos:%lld x:%d y%d", level, (long long)p, w, h);
        mapFileError(path, text);
    }
    p = readLayer(data, &at, mapGraphical, count);
    if (p != count) {
        snprintf(text, sizeof text, "Graphic ERROR lv:%d pos:%lld x:%d y%d", level, (long long)p, w, h);
        mapFileError(path, text);
    }

    // Nothing follows the graphical layer, and a collision kind is one of the five: such a file is no map of
    // this game, and none of it is used.
    if (at < data.size()) {
        snprintf(text, sizeof text, "%zu bytes follow the graphical layer", data.size() - at);
        mapFileError(path, text);
        releaseLayers();
        return;
    }
    for (int64_t i = 0; i < count; i++)
        if (mapLogical[i] > TILE_INVISIBLE) {
            snprintf(text, sizeof text, "logical tile kind %d at tile %lld,%lld, expected 0 to 4", mapLogical[i],
                     (long long)(i % w), (long long)(i / w));
            mapFileError(path, text);
            releaseLayers();
            return;
        }
}

void renderTileMap(float camX, float camY)
{
    GLDevice.glBindTexture(GL_TEXTURE_2D, mapImageGL);
    GLDevice.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    int32_t c0, r0;
    if (!firstCell(camX, &c0) || !firstCell(camY, &r0))
        return;
    int32_t x0 = (int32_t)(((float)(TILE_SIZE * c0) - camX) * 0.75f);
    int32_t y0 = (int32_t)(((float)(TILE_SIZE * r0) - camY) * 0.75f) - 1;
    drawCells({tileImageDL, tileImageCoords, PICTURE_QUAD, c0, r0, x0, y0, false, false});
}

void tileVisitOpaque(float camX, float camY, void (*visit)(int32_t x, int32_t y, int32_t w, int32_t h))
{
    int32_t c0, r0;
    if (!mapGraphical || !firstCell(camX, &c0) || !firstCell(camY, &r0))
        return;
    // The tile pass's own placement and clip.
    int32_t x0 = (int32_t)(((float)(TILE_SIZE * c0) - camX) * 0.75f);
    int32_t y0 = (int32_t)(((float)(TILE_SIZE * r0) - camY) * 0.75f) - 1;
    int32_t cFirst, cLast, rFirst, rLast;
    if (!visibleSpan(c0, x0, PICTURE_QUAD, VIEW_W, TILEMAP_X, &cFirst, &cLast) ||
        !visibleSpan(r0, y0, PICTURE_QUAD, VIEW_H, TILEMAP_Y, &rFirst, &rLast))
        return;
    // The cells' quads meet edge to edge, so a run of them along a row is one rectangle.
    static_assert(PICTURE_QUAD == TILE_STEP, "a tile picture's quad ends where the next cell's starts");
    for (int32_t r = rFirst; r <= rLast; r++)
        for (int32_t c = cFirst; c <= cLast;) {
            if (!tileCovers(c, r)) {
                c++;
                continue;
            }
            int32_t end = c + 1;
            while (end <= cLast && tileCovers(end, r))
                end++;
            visit(x0 + TILE_STEP * (c - c0), y0 + TILE_STEP * (r - r0), TILE_STEP * (end - c), PICTURE_QUAD);
            c = end;
        }
}

void renderOutlineMap(float camX, float camY)
{
    GLDevice.glBindTexture(GL_TEXTURE_2D, mapOutlineGL);
    GLDevice.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    int32_t c0, r0;
    if (!firstCell(camX, &c0) || !firstCell(camY, &r0))
        return;
    // Each 30-unit outline reaches 3 screen units beyond its tile on every side; a row covers the row below
    // it, so the rows are drawn bottom first.
    int32_t x0 = (int32_t)(((float)(TILE_SIZE * c0) - camX - 4.0f) * 0.75f);
    int32_t y0 = (int32_t)(((float)(TILE_SIZE * r0) - camY - 4.0f) * 0.75f) - 1;
    // Where the tile pass puts the same cells: the pieces hold while the outlines lie exactly 3 units out (the
    // truncations of a camera left of or above the map can put them 2 out) and a unit is whole pixels.
    int32_t tx0 = (int32_t)(((float)(TILE_SIZE * c0) - camX) * 0.75f);
    int32_t ty0 = (int32_t)(((float)(TILE_SIZE * r0) - camY) * 0.75f) - 1;
    bool wholeScale = fboBound == TARGET_SCENE || viewportWholeScale(); // the scene target's scale is whole
    bool pieces = wholeScale && tx0 - x0 == 3 && ty0 - y0 == 3;
    drawCells({tileOutlineDL, tileOutlineCoords, OUTLINE_QUAD, c0, r0, x0, y0, true, pieces});
}

void mapDropPictureTextureNames()
{
    memset(pictureRunGL, 0, sizeof pictureRunGL);
    ringFBO = ringTexture = 0;
    deleteRing();
}

void cleanupMap()
{
    releaseAtlas();
    releaseLayers();
}
