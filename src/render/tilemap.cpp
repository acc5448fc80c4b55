// The tile map: the level's two tile layers, their loader, the tileset atlas and the two tile passes.
#include "render/tilemap.h"
#include "shell/filedata.h"

#include "render/gldevice.h"
#include "render/guest.h"
#include "render/image.h"
#include "render/tileatlas.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "tutorial/tutorial.h"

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

void releaseAtlas()
{
    if (tileOutlineDL)
        GLDevice.glDeleteLists(tileOutlineDL, TILE_PICTURES);
    if (tileImageDL)
        GLDevice.glDeleteLists(tileImageDL, TILE_PICTURES);
    if (mapImageGL)
        GLDevice.glDeleteTextures(1, &mapImageGL);
    if (mapOutlineGL)
        GLDevice.glDeleteTextures(1, &mapOutlineGL);
    tileOutlineDL = tileImageDL = mapImageGL = mapOutlineGL = 0;
    guestKeepTexture(GUEST_MAP_IMAGE, 0, nullptr, 0, 0);
    guestKeepTexture(GUEST_MAP_OUTLINE, 0, nullptr, 0, 0);
    free(mapImage);
    free(mapOutline);
    mapImage = mapOutline = nullptr;
    mapImageWidth = mapImageHeight = mapOutlineWidth = mapOutlineHeight = 0;
}

// One textured quad from (0, 0) to (size, size), corners top-left, top-right, bottom-right, bottom-left.
void compileCell(unsigned int list, float size, float u0, float v0, float u1, float v1)
{
    GLDevice.glNewList(list, GL_COMPILE);
    GLDevice.glBegin(GL_QUADS);
    GLDevice.glTexCoord2f(u0, v0);
    GLDevice.glVertex2f(0.0f, 0.0f);
    GLDevice.glTexCoord2f(u1, v0);
    GLDevice.glVertex2f(size, 0.0f);
    GLDevice.glTexCoord2f(u1, v1);
    GLDevice.glVertex2f(size, size);
    GLDevice.glTexCoord2f(u0, v1);
    GLDevice.glVertex2f(0.0f, size);
    GLDevice.glEnd();
    GLDevice.glEndList();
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

// Calls the list of every picture of rows r0..r0 + rows - 1 and columns c0..c0 + 53 that lies on the map,
// the cell (c0, r0) at screen (x0, y0); each row is placed by its own matrix push and pop.
void drawCells(unsigned int firstList, int32_t c0, int32_t r0, int32_t x0, int32_t y0, int rows, bool bottomFirst)
{
    if (!mapGraphical)
        return;
    int32_t cFirst = c0 > 0 ? c0 : 0;
    int32_t cLast = c0 + MAP_VIEW_COLUMNS - 1 < TILEMAP_X - 1 ? c0 + MAP_VIEW_COLUMNS - 1 : TILEMAP_X - 1;
    int32_t rFirst = r0 > 0 ? r0 : 0;
    int32_t rLast = r0 + rows - 1 < TILEMAP_Y - 1 ? r0 + rows - 1 : TILEMAP_Y - 1;
    if (cFirst > cLast || rFirst > rLast)
        return;
    for (int32_t i = 0; i <= rLast - rFirst; i++) {
        int32_t r = bottomFirst ? rLast - i : rFirst + i;
        GLDevice.glPushMatrix();
        GLDevice.glTranslatef((float)(x0 + TILE_STEP * (cFirst - c0)), (float)(y0 + TILE_STEP * (r - r0)), 0.0f);
        const int32_t* row = mapGraphical + cellIndex(0, r);
        for (int32_t c = cFirst; c <= cLast; c++) {
            int32_t v = row[c];
            // Pictures outside 1..500 (only a faulty stain could make one) have no list.
            if (v >= 1 && v <= TILE_PICTURES)
                GLDevice.glCallList(firstList + (unsigned int)(v - 1));
            GLDevice.glTranslatef((float)TILE_STEP, 0.0f, 0.0f);
        }
        GLDevice.glPopMatrix();
    }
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

int32_t mapTileKind(int32_t column, int32_t row)
{
    return onMap(column, row) ? mapLogical[cellIndex(column, row)] : TILE_SOLID;
}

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

uint32_t initMap()
{
    releaseAtlas();
    int32_t tw, th;
    // 1. The tile pictures.
    uint32_t code = renderLoadImage(&mapImage, &mapImageWidth, &mapImageHeight, "",
                                    "Content/LevelSpecific/tileset-image0.png", &tw, &th);
    if (code)
        return code;
    mapImageGL = renderMakeAtlasTexture(mapImage, tw, th);
    guestKeepTexture(GUEST_MAP_IMAGE, mapImageGL, mapImage, tw, th); // the bonus levels put it back from these
    // 2. The outlines.
    code = renderLoadImage(&mapOutline, &mapOutlineWidth, &mapOutlineHeight, "",
                           "Content/LevelSpecific/tileset-outline0.png", &tw, &th);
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
    static_assert(TILESET_CELLS == TILE_PICTURES, "one atlas cell per picture");
    for (int c = 0; c < TILE_PICTURES; c++) {
        AtlasRect o = tileOutlineRect(c), t = tilePictureRect(c);
        compileCell(tileOutlineDL + (unsigned int)c, 30.0f, (float)o.x / w, (float)o.y / h, (float)(o.x + o.w) / w,
                    (float)(o.y + o.h) / h);
        compileCell(tileImageDL + (unsigned int)c, 24.0f, (float)t.x / w, (float)t.y / h, (float)(t.x + t.w) / w,
                    (float)(t.y + t.h) / h);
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
    } else if (EASY_FLAG) {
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
    drawCells(tileImageDL, c0, r0, x0, y0, MAP_VIEW_ROWS, false);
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
    drawCells(tileOutlineDL, c0, r0, x0, y0, MAP_VIEW_ROWS + 1, true);
}

void cleanupMap()
{
    releaseAtlas();
    releaseLayers();
}
