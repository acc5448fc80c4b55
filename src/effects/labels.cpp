// In-level labels: the atlas and its lists, the label files in their bucket grids, and the drawing around
// the camera.
#include "effects/labels.h"

#include "render/camera.h"
#include "render/gldevice.h"
#include "render/image.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/filedata.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

LabelGrid lbls[LABEL_LEVELS];
LabelGrid easylbls[LABEL_EASY_LEVELS];
LabelGrid tutlbls[LABEL_LESSONS];
const LabelGrid* renderLbl = nullptr;

unsigned int labelGL = 0;
int32_t labelWidth = 0, labelHeight = 0;
GLuint labelDL[2 * LABEL_KINDS];

namespace {

constexpr size_t PATH_CAPACITY = 4096;
constexpr float ZOOM = 3.0f;
constexpr int GRID_COUNT = LABEL_LEVELS + LABEL_EASY_LEVELS + LABEL_LESSONS;

// The nodes of each grid, allocated together when its file is read.
struct GridNodes {
    LabelNode* nodes;
    int32_t count;
};
GridNodes gridNodes[GRID_COUNT];

struct Family {
    LabelGrid* grids;
    int count;
    int firstSlot;
    const char* pattern;   // file name under Content/Labels/
    const char* errorText; // the report of a missing file
    int firstNumber;       // the first number that has a file
};
const Family FAMILIES[] = {
    {lbls, LABEL_LEVELS, 0, "labelData%d.bin", "LABEL FILE ERROR: ", 1},
    {easylbls, LABEL_EASY_LEVELS, LABEL_LEVELS, "easylabelData%d.bin", "EASY LABEL FILE ERROR: ", 1},
    {tutlbls, LABEL_LESSONS, LABEL_LEVELS + LABEL_EASY_LEVELS, "tutlabelData%d.bin", "tut LABEL FILE ERROR: ", 0},
};

int bucketIndex(int32_t row, int32_t column) { return row * LABEL_GRID + column; }

// Takes the nodes of one grid out of it and frees them; the grid is empty again.
void emptyGrid(LabelGrid& grid, GridNodes& held)
{
    for (int32_t i = 0; i < held.count; i++) {
        const LabelNode& n = held.nodes[i];
        grid[bucketIndex(n.y >> LABEL_BUCKET_SHIFT, n.x >> LABEL_BUCKET_SHIFT)] = nullptr;
    }
    free(held.nodes);
    held = {nullptr, 0};
}

// The bucket row or column of a camera coordinate; far outside the grid for values no grid holds.
int32_t bucketOf(float v)
{
    if (!(v > -1.0e9f && v < 1.0e9f))
        return -(1 << 20);
    int32_t t = (int32_t)v;
    return t >= 0 ? t >> LABEL_BUCKET_SHIFT : -((-t + (1 << LABEL_BUCKET_SHIFT) - 1) >> LABEL_BUCKET_SHIFT);
}

} // namespace

bool labelReadFile(const char* path, int family, int number)
{
    if (family < LABELS_STANDARD || family > LABELS_TUTORIAL)
        return false;
    const Family& f = FAMILIES[family];
    if (number < 0 || number >= f.count)
        return false;
    LabelGrid& grid = f.grids[number];
    GridNodes& held = gridNodes[f.firstSlot + number];
    emptyGrid(grid, held);

    std::vector<uint8_t> data;
    if (!readWholeFile(path, data))
        return false;
    char text[PATH_CAPACITY + 160];
    int32_t count = data.size() >= 4 ? readI32(data.data()) : 0;
    if (count <= 0)
        return true;
    // The count is the file's word: at most the entries it holds are read.
    int64_t held64 = ((int64_t)data.size() - 4) / LABEL_FILE_ENTRY_BYTES;
    int32_t n = count < held64 ? count : (int32_t)held64;
    if (n < count) {
        snprintf(text, sizeof text, "%s: %d labels counted, %d in the file", path, count, n);
        logmsg("Labels:", text);
    }
    if (n == 0)
        return true;
    held.nodes = static_cast<LabelNode*>(calloc((size_t)n, sizeof(LabelNode)));
    if (!held.nodes) {
        logmsg("Labels: out of memory for", path);
        return true;
    }
    for (int32_t i = 0; i < n; i++) {
        const uint8_t* p = data.data() + 4 + (size_t)LABEL_FILE_ENTRY_BYTES * (size_t)i;
        int32_t kind = readI32(p), x = readI32(p + 4), y = readI32(p + 8);
        // The kind indexes the lists and the position the grid.
        if (kind < 0 || kind >= LABEL_KINDS || x < 0 || x > LABEL_MAX_POS || y < 0 || y > LABEL_MAX_POS) {
            snprintf(text, sizeof text, "%s: label %d, kind %d at (%d, %d), skipped", path, i, kind, x, y);
            logmsg("Labels:", text);
            continue;
        }
        LabelNode& node = held.nodes[held.count++];
        LabelNode*& head = grid[bucketIndex(y >> LABEL_BUCKET_SHIFT, x >> LABEL_BUCKET_SHIFT)];
        node = {kind, x, y, head};
        head = &node;
    }
    return true;
}

void makeDL(float x, float y, float w, float h, GLuint* list)
{
    float aw = (float)labelWidth, ah = (float)labelHeight;
    *list = GLDevice.glGenLists(1);
    GLDevice.glNewList(*list, GL_COMPILE);
    GLDevice.glBegin(GL_QUADS);
    GLDevice.glTexCoord2f(x / aw, y / ah);
    GLDevice.glVertex2f(0.0f, 0.0f);
    GLDevice.glTexCoord2f((x + w) / aw, y / ah);
    GLDevice.glVertex2f(ZOOM * w, 0.0f);
    GLDevice.glTexCoord2f((x + w) / aw, (y + h) / ah);
    GLDevice.glVertex2f(ZOOM * w, ZOOM * h);
    GLDevice.glTexCoord2f(x / aw, (y + h) / ah);
    GLDevice.glVertex2f(0.0f, ZOOM * h);
    GLDevice.glEnd();
    GLDevice.glEndList();
}

static constexpr const char* LABEL_ATLAS = "Content/labels.png";

void prefetchLabels() { renderPrefetchImage("", LABEL_ATLAS); }

void initLabels()
{
    cleanupLabels();
    // 1. The atlas; without it no lists and no label files.
    uint8_t* texels;
    int32_t tw, th;
    if (renderLoadImage(&texels, &labelWidth, &labelHeight, "", LABEL_ATLAS, &tw, &th))
        return;
    // 2. The texture (its texels are not kept) and both languages' lists.
    labelGL = renderMakeAtlasTexture(texels, tw, th);
    free(texels);
    for (int language = 0; language < 2; language++)
        for (int kind = 0; kind < LABEL_KINDS; kind++) {
            AtlasRect r = labelRect(kind, language);
            makeDL((float)r.x, (float)r.y, (float)r.w, (float)r.h, &labelDL[language * LABEL_KINDS + kind]);
        }
    // 3. The lessons, the novice levels, then the standard levels. A missing file ends the run, but the
    // others are still read.
    for (int family : {LABELS_TUTORIAL, LABELS_EASY, LABELS_STANDARD}) {
        const Family& f = FAMILIES[family];
        for (int number = f.firstNumber; number < f.count; number++) {
            char name[64], path[PATH_CAPACITY];
            snprintf(name, sizeof name, f.pattern, number);
            int len = snprintf(path, sizeof path, "%sContent/Labels/%s", baseDirectory(), name);
            if (len < 0 || (size_t)len >= sizeof path || !labelReadFile(path, family, number))
                error(f.errorText, len >= 0 && (size_t)len < sizeof path ? path : name);
        }
    }
}

void loadLabels(int level)
{
    const Family& f = FAMILIES[TUTORIAL_FLAG ? LABELS_TUTORIAL : levelFilesNovice() ? LABELS_EASY : LABELS_STANDARD];
    if (level < 0 || level >= f.count) {
        char detail[32];
        snprintf(detail, sizeof detail, "%d", level);
        logmsg("Labels: no grid for level", detail);
        renderLbl = nullptr;
        return;
    }
    renderLbl = &f.grids[level];
}

void renderLabels(int camX, int camY)
{
    if (!labelGL || !renderLbl)
        return;
    int32_t col0 = bucketOf(cameraPosition[0]), row0 = bucketOf(cameraPosition[1]);
    int language = LANGUAGE == 1 ? 1 : 0;
    GLDevice.glBindTexture(GL_TEXTURE_2D, labelGL);
    // A bucket of margin above the view and to its left: a label reaches right and down from its corner, up
    // to 288 screen units, so one whose corner lies in the bucket left of the view can still be seen.
    for (int32_t row = row0 - 1; row <= row0 + 2; row++) {
        if (row < 0 || row >= LABEL_GRID)
            continue;
        for (int32_t col = col0 - 1; col <= col0 + 4; col++) {
            if (col < 0 || col >= LABEL_GRID)
                continue;
            for (const LabelNode* n = (*renderLbl)[bucketIndex(row, col)]; n; n = n->next) {
                int64_t sx = (int64_t)((float)n->x * ZOOM / 4.0f) - camX;
                int64_t sy = (int64_t)((float)n->y * ZOOM / 4.0f) - camY - 1;
                GLDevice.glPushMatrix();
                GLDevice.glTranslatef((float)sx, (float)sy, 0.0f);
                GLDevice.glCallList(labelDL[language * LABEL_KINDS + n->kind]);
                GLDevice.glPopMatrix();
            }
        }
    }
}

void cleanupLabels()
{
    for (GLuint& list : labelDL) {
        if (list)
            GLDevice.glDeleteLists(list, 1);
        list = 0;
    }
    if (labelGL)
        GLDevice.glDeleteTextures(1, &labelGL);
    labelGL = 0;
    labelWidth = labelHeight = 0;
    for (const Family& f : FAMILIES)
        for (int number = 0; number < f.count; number++)
            emptyGrid(f.grids[number], gridNodes[f.firstSlot + number]);
    renderLbl = nullptr;
}
