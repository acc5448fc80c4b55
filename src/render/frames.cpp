// The sprite frame table: every frame's boxes, timing and picture by type and action, its lists and placement.
#include "render/frames.h"
#include "shell/filedata.h"

#include "render/gldevice.h"
#include "render/image.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/log.h"

#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <string>
#include <tuple>
#include <vector>

FrameRecord* frames[FR_MAX_TYPES][AN_ACTION_MAX];
int32_t framesLen[FR_MAX_TYPES][AN_ACTION_MAX];
uint32_t* frameDL[FR_MAX_TYPES][AN_ACTION_MAX][2];
FrameRecord* framesOrg[FR_MAX_TYPES][AN_ACTION_MAX];
int32_t framesLenOrg[FR_MAX_TYPES][AN_ACTION_MAX];
uint32_t* frameOrgDL[FR_MAX_TYPES][AN_ACTION_MAX][2];

unsigned int frameGL = 0;
uint8_t* frameImage = nullptr;
int32_t frameWidth = 0, frameHeight = 0;

namespace {

constexpr size_t PATH_CAPACITY = 4096;
constexpr int32_t NO_MIRROR_TYPE = AI_CHECKPOINT; // the checkpoint marker is never mirrored
constexpr float ZOOM = 3.0f;

// The actions the shared movement code sets for the girl; each needs at least one frame.
constexpr int32_t GIRL_MOVEMENT_ACTIONS[] = {AN_IDLE,    AN_JUMP,        AN_JUMP_RISE,       AN_FALL,
                                             AN_LAND,    AN_CROUCH_DOWN, AN_WALL_GRAB,       AN_PUNCH_1,
                                             AN_PUNCH_2, AN_PUNCH_3,     AN_PUNCH_RECOVER_1, AN_PUNCH_RECOVER_2};

void frameFileError(const char* path, const char* reason)
{
    std::string detail = std::string(path) + ": " + reason;
    error("Frame Data:", detail.c_str());
}

// The frames' lists: one per distinct picture and side, since many frames show the same texels, fetched as
// one block once the whole table has been read.
struct FramePicture {
    int32_t atlasX, atlasY, width, height;
    bool mirrored;
    bool operator==(const FramePicture& o) const
    {
        return std::tie(atlasX, atlasY, width, height, mirrored) ==
            std::tie(o.atlasX, o.atlasY, o.width, o.height, o.mirrored);
    }
};
struct FramePictureHash {
    size_t operator()(const FramePicture& p) const
    {
        uint64_t h = 1469598103934665603ull;
        for (int32_t v : {p.atlasX, p.atlasY, p.width, p.height, int32_t(p.mirrored)})
            h = (h ^ uint32_t(v)) * 1099511628211ull;
        return size_t(h ^ (h >> 29));
    }
};
// The distinct pictures of the table, each with its number (its place in `order`): tens of thousands of
// frames share a few thousand pictures.
struct FramePictures {
    std::unordered_map<FramePicture, uint32_t, FramePictureHash> numbers;
    std::vector<FramePicture> order;
};
uint32_t frameListBase = 0;
int32_t frameListCount = 0;

// Deletes the frames' lists and frees the arrays. The loaded arrays are those of the copies; the live
// tables may hold a bonus set's rows, which point at the same arrays.
void freeTables()
{
    if (frameListBase)
        GLDevice.glDeleteLists(frameListBase, frameListCount);
    frameListBase = 0;
    frameListCount = 0;
    for (int t = 0; t < FR_MAX_TYPES; t++)
        for (int a = 0; a < AN_ACTION_MAX; a++) {
            for (uint32_t* lists : frameOrgDL[t][a])
                free(lists);
            free(framesOrg[t][a]);
        }
    memset(frames, 0, sizeof frames);
    memset(framesLen, 0, sizeof framesLen);
    memset(frameDL, 0, sizeof frameDL);
    memset(framesOrg, 0, sizeof framesOrg);
    memset(framesLenOrg, 0, sizeof framesLenOrg);
    memset(frameOrgDL, 0, sizeof frameOrgDL);
}

void releaseAtlas()
{
    if (frameGL)
        GLDevice.glDeleteTextures(1, &frameGL);
    frameGL = 0;
    free(frameImage);
    frameImage = nullptr;
    frameWidth = frameHeight = 0;
}

FrameBox readBox(const uint8_t* p)
{
    FrameBox b;
    b.present = readI32(p);
    b.leftX0 = readI32(p + 4);
    b.leftX1 = readI32(p + 8);
    b.rightX0 = readI32(p + 12);
    b.rightX1 = readI32(p + 16);
    b.y0 = readI32(p + 20);
    b.y1 = readI32(p + 24);
    return b;
}

// A frame entry's fields in file order into a record; false when a coordinate, offset or size lies beyond
// FRAME_BOX_LIMIT (nothing real comes near it, and the collision and placement sums then cannot overflow).
bool readEntry(const uint8_t* p, FrameRecord* r)
{
    r->body = readBox(p + 8);
    r->attack = readBox(p + 36);
    r->hurt = readBox(p + 64);
    r->atlasX = readI32(p + 92);
    r->atlasY = readI32(p + 96);
    r->width = readI32(p + 100);
    r->height = readI32(p + 104);
    r->duration = readI32(p + 108);
    r->offsetX = readI32(p + 112);
    r->offsetY = readI32(p + 116);
    auto inRange = [](int32_t v) { return v >= -FRAME_BOX_LIMIT && v <= FRAME_BOX_LIMIT; };
    for (const FrameBox* b : {&r->body, &r->attack, &r->hurt})
        for (int32_t v : {b->leftX0, b->leftX1, b->rightX0, b->rightX1, b->y0, b->y1})
            if (!inRange(v))
                return false;
    for (int32_t v : {r->atlasX, r->atlasY, r->width, r->height, r->offsetX, r->offsetY})
        if (!inRange(v))
            return false;
    return true;
}

// One quad of the picture, 3 screen units per texel; mirrored swaps the two u values.
void compileFrameList(uint32_t list, const FramePicture& r)
{
    float w = (float)(frameWidth > 0 ? frameWidth : 1);
    float h = (float)(frameHeight > 0 ? frameHeight : 1);
    float uL = (float)r.atlasX / w, uR = (float)(r.atlasX + r.width) / w;
    float vT = (float)r.atlasY / h, vB = (float)(r.atlasY + r.height) / h;
    if (r.mirrored) {
        float u = uL;
        uL = uR;
        uR = u;
    }
    float qw = ZOOM * (float)r.width, qh = ZOOM * (float)r.height;
    GLDevice.glNewList(list, GL_COMPILE);
    GLDevice.glBegin(GL_QUADS);
    GLDevice.glTexCoord2f(uL, vT);
    GLDevice.glVertex2f(0.0f, 0.0f);
    GLDevice.glTexCoord2f(uR, vT);
    GLDevice.glVertex2f(qw, 0.0f);
    GLDevice.glTexCoord2f(uR, vB);
    GLDevice.glVertex2f(qw, qh);
    GLDevice.glTexCoord2f(uL, vB);
    GLDevice.glVertex2f(0.0f, qh);
    GLDevice.glEnd();
    GLDevice.glEndList();
}

// Reports, as a diagnostic, a picture that leaves the atlas; the shatter reads its texels through
// frameImageTexel, which stays inside the image.
void checkAtlasRectangle(int t, int a, int f, const FrameRecord& r)
{
    if (!frameImage)
        return;
    if (r.atlasX >= 0 && r.atlasY >= 0 && r.width >= 0 && r.height >= 0 && (int64_t)r.atlasX + r.width <= frameWidth &&
        (int64_t)r.atlasY + r.height <= frameHeight)
        return;
    char text[160];
    snprintf(text, sizeof text, "type %d action %d frame %d: picture %d,%d %dx%d leaves the %dx%d atlas", t, a, f,
             r.atlasX, r.atlasY, r.width, r.height, frameWidth, frameHeight);
    logmsg("Frame Data:", text);
}

// The copies the bonus sets are put back from share the loaded arrays.
void takeCopies()
{
    memcpy(frameOrgDL, frameDL, sizeof frameDL);
    memcpy(framesOrg, frames, sizeof frames);
    memcpy(framesLenOrg, framesLen, sizeof framesLen);
}

// Reads the slots in file order; false after the first fault, with the slot in hand freed. Each frame's list
// arrays hold, until compileFrameLists, the number of its picture in `pictures` plus one.
bool readSlots(FILE* file, int64_t fileSize, const char* path, FramePictures& pictures)
{
    char reason[200];
    int64_t at = FRAME_FILE_HEADER_BYTES;
    uint8_t entry[FRAME_ENTRY_BYTES];
    for (int t = 0; t < FR_MAX_TYPES; t++)
        for (int a = 0; a < AN_ACTION_MAX; a++) {
            uint8_t countBytes[4];
            if (fread(countBytes, 1, 4, file) != 4) {
                snprintf(reason, sizeof reason, "the file ends before the count of type %d action %d", t, a);
                frameFileError(path, reason);
                return false;
            }
            at += 4;
            int32_t n = readI32(countBytes);
            // The count is checked against the bytes left before it sizes anything.
            if (n < 0 || n > FR_MAX_FRAMES || (int64_t)n * FRAME_ENTRY_BYTES > fileSize - at) {
                snprintf(reason, sizeof reason, "type %d action %d has %d frames, expected 0..%d that the file holds",
                         t, a, n, FR_MAX_FRAMES);
                frameFileError(path, reason);
                return false;
            }
            if (n == 0)
                continue;
            FrameRecord* records = static_cast<FrameRecord*>(calloc((size_t)n, sizeof(FrameRecord)));
            uint32_t* left = static_cast<uint32_t*>(calloc((size_t)n, sizeof(uint32_t)));
            uint32_t* right = static_cast<uint32_t*>(calloc((size_t)n, sizeof(uint32_t)));
            auto drop = [&]() {
                free(records);
                free(left);
                free(right);
            };
            if (!records || !left || !right) {
                drop();
                frameFileError(path, "out of memory for the frame table");
                return false;
            }
            for (int32_t f = 0; f < n; f++) {
                if (fread(entry, 1, FRAME_ENTRY_BYTES, file) != FRAME_ENTRY_BYTES) {
                    drop();
                    frameFileError(path, "the file cannot be read to its end");
                    return false;
                }
                at += FRAME_ENTRY_BYTES;
                const char* wrong = nullptr;
                if (readI32(entry) != t)
                    wrong = "FR_MAX_TYPES index is wrong.";
                else if (readI32(entry + 4) != a)
                    wrong = "AN_ACTION_MAX index is wrong.";
                if (wrong) {
                    drop();
                    snprintf(reason, sizeof reason, "%s (type %d action %d frame %d)", wrong, t, a, f);
                    frameFileError(path, reason);
                    return false;
                }
                if (!readEntry(entry, &records[f])) {
                    drop();
                    snprintf(reason, sizeof reason, "type %d action %d frame %d holds a value outside -%d..%d", t, a, f,
                             FRAME_BOX_LIMIT, FRAME_BOX_LIMIT);
                    frameFileError(path, reason);
                    return false;
                }
                checkAtlasRectangle(t, a, f, records[f]);
                const FrameRecord& r = records[f];
                auto numberOf = [&](bool mirrored) {
                    const FramePicture picture{r.atlasX, r.atlasY, r.width, r.height, mirrored};
                    const auto [at, added] = pictures.numbers.emplace(picture, uint32_t(pictures.order.size()));
                    if (added)
                        pictures.order.push_back(picture);
                    return at->second + 1;
                };
                left[f] = numberOf(false);
                right[f] = numberOf(t != NO_MIRROR_TYPE);
            }
            frames[t][a] = records;
            framesLen[t][a] = n;
            frameDL[t][a][0] = left;
            frameDL[t][a][1] = right;
        }
    return true;
}

// Compiles one list per picture in a block of names, and turns the picture numbers of the list arrays into
// names; after a table that failed to read, or without names, every frame is left without a list.
void compileFrameLists(const FramePictures& pictures, bool tableRead)
{
    if (tableRead && !pictures.order.empty()) {
        frameListCount = int32_t(pictures.order.size());
        frameListBase = GLDevice.glGenLists(frameListCount);
        if (!frameListBase) {
            frameListCount = 0;
            error("Frame Data:", "no display lists for the frames");
        }
    }
    if (frameListBase)
        for (size_t number = 0; number < pictures.order.size(); number++)
            compileFrameList(frameListBase + uint32_t(number), pictures.order[number]);
    for (int t = 0; t < FR_MAX_TYPES; t++)
        for (int a = 0; a < AN_ACTION_MAX; a++)
            for (uint32_t* lists : frameDL[t][a])
                for (int32_t f = 0; lists && f < framesLen[t][a]; f++)
                    lists[f] = frameListBase ? frameListBase + lists[f] - 1 : 0;
}

} // namespace

bool frameTableLoad(const char* path)
{
    freeTables();
    FILE* file = fopen(path, "rb");
    if (!file) {
        error("Could not open file", path);
        noteContentMissing();
        return false;
    }
    int64_t fileSize = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        fileSize = ftell(file);
    rewind(file);
    bool ok = false;
    uint8_t header[FRAME_FILE_HEADER_BYTES];
    if (fileSize < FRAME_FILE_HEADER_BYTES || fread(header, 1, sizeof header, file) != sizeof header) {
        frameFileError(path, "the file ends before its header");
    } else if (readI32(header) != FR_MAX_TYPES) {
        // A wrong header makes the rest unreadable, and the error ends the run anyway: stop here.
        frameFileError(path, "File FR_MAX_TYPES does not match.");
    } else if (readI32(header + 4) != AN_ACTION_MAX) {
        frameFileError(path, "File AN_ACTION_MAX does not match.");
    } else {
        FramePictures pictures;
        ok = readSlots(file, fileSize, path, pictures);
        compileFrameLists(pictures, ok);
    }
    fclose(file);
    takeCopies();
    if (ok)
        for (int32_t action : GIRL_MOVEMENT_ACTIONS)
            if (framesLen[AI_GIRL][action] < 1) {
                char text[64];
                snprintf(text, sizeof text, "the girl has no frames for action %d", action);
                logmsg("Frame Data:", text);
            }
    return ok;
}

static constexpr const char* FRAME_ATLAS = "Content/frames.png";

void prefetchObjects() { renderPrefetchImage("", FRAME_ATLAS); }

void initObjects()
{
    releaseAtlas();
    freeTables();
    // 1. The atlas. The texture may be shrunk to MAX_TEXTURE_SIZE; the texels kept keep the file's size.
    uint8_t* texels;
    int32_t tw, th;
    if (renderLoadImage(&texels, &frameWidth, &frameHeight, "", FRAME_ATLAS, &tw, &th))
        return;
    frameGL = renderMakeAtlasTexture(texels, tw, th);
    if (tw == frameWidth && th == frameHeight) {
        frameImage = texels;
    } else {
        free(texels);
        char path[PATH_CAPACITY];
        snprintf(path, sizeof path, "%sContent/frames.png", baseDirectory());
        unsigned w = 0, h = 0;
        unsigned code = lodepng_decode32_file(&frameImage, &w, &h, path);
        if (code || (int32_t)w != frameWidth || (int32_t)h != frameHeight) {
            free(frameImage);
            frameImage = nullptr;
            frameFileError(path, code ? lodepng_error_text(code) : "the atlas changed while it was read");
            return;
        }
    }
    // 2. The table.
    char path[PATH_CAPACITY];
    int n = snprintf(path, sizeof path, "%sContent/frameData.bin", baseDirectory());
    if (n < 0 || (size_t)n >= sizeof path) {
        error("Could not open file", "the frame table's path is too long");
        return;
    }
    frameTableLoad(path);
}

void cleanupObjects()
{
    releaseAtlas();
    freeTables(); // a bonus set's rows point into the loaded arrays: the live tables are emptied with them
}

uint32_t frameListAt(int32_t type, int32_t action, int32_t facingRight, int32_t frame)
{
    if (frame < 0 || frame >= frameCount(type, action))
        return 0;
    const uint32_t* lists = frameDL[type][action][facingRight != 0 ? 1 : 0];
    return lists ? lists[frame] : 0;
}

const uint8_t* frameImageTexel(int32_t x, int32_t y)
{
    if (!frameImage || x < 0 || y < 0 || x >= frameWidth || y >= frameHeight)
        return nullptr;
    return frameImage + ((size_t)y * (size_t)frameWidth + (size_t)x) * 4;
}

void frameScreenPosition(float x, float y, int32_t facingRight, const FrameRecord& r, int32_t cx, int32_t cy,
                         int32_t* sx, int32_t* sy)
{
    // Left and top edge in world units (4 per atlas texel), then 0.75 screen units per world unit.
    float left = facingRight ? x - (float)(4 * (r.offsetX + r.width) - 4) : x + (float)(4 * r.offsetX);
    float top = y + (float)(4 * r.offsetY) + 1.0f;
    *sx = (int32_t)(left * 0.75f) - cx;
    *sy = (int32_t)(top * 0.75f) - cy - 1;
}

void renderFrameAt(int32_t type, int32_t action, int32_t frame, int32_t facingRight, float x, float y, int32_t cx,
                   int32_t cy)
{
    const FrameRecord* r = frameAt(type, action, frame);
    uint32_t list = frameListAt(type, action, facingRight, frame);
    if (!r || !list)
        return;
    int32_t sx, sy;
    frameScreenPosition(x, y, facingRight, *r, cx, cy, &sx, &sy);
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef((float)sx, (float)sy, 0.0f);
    GLDevice.glCallList(list);
    GLDevice.glPopMatrix();
}
