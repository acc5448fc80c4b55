// World-object drawing: the visible list, the fixed order of kinds, hit tints, the girl's dash trail, the
// corpses of her earlier deaths, the impaled front layers and the rotated gibs.
#include "render/worldobjects.h"

#include "render/camera.h"
#include "render/frames.h"
#include "render/gldevice.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/registry.h"

#include <cmath>
#include <cstring>

AiAgent* renderList[AI_TYPE_COUNT];
int32_t RED_WHITE = 0;
DeadGirlEntry deadGirlB[DEAD_GIRL_RING];
DeadGirlEntry deadGirlF[DEAD_GIRL_RING];
int32_t deadGirlIndex = 0;
DeadGirlEntry dashImage[DASH_IMAGE_RING];

namespace {

enum Tint : int32_t { TINT_WHITE = 0, TINT_RED = 1, TINT_GREY = 2 };

// An agent lies in one cell, so it is listed once; the stamp makes sure of it, since a second listing would
// make the list a cycle.
uint32_t listStamp = 0;
uint32_t listedAt[MAX_AGENTS];

// Ring indices for values that may be negative.
int32_t ringIndex(int32_t v, int32_t size) { return ((v % size) + size) % size; }

int32_t screen(float s) { return static_cast<int32_t>(s); }

void setTint(int32_t tint)
{
    if (tint == RED_WHITE)
        return;
    RED_WHITE = tint;
    if (tint == TINT_RED)
        GLDevice.glColor3f(1.0f, 0.0f, 0.0f);
    else if (tint == TINT_GREY)
        GLDevice.glColor3f(0.75f, 0.75f, 0.75f);
    else
        GLDevice.glColor3f(1.0f, 1.0f, 1.0f);
}

void resetTint()
{
    RED_WHITE = TINT_WHITE;
    GLDevice.glColor3f(1.0f, 1.0f, 1.0f);
}

// An agent's own frame, or the frame number and facing of its own with another type's or action's row.
void drawOwn(const AiAgent* a, float sx, float sy)
{
    renderFrameAt(a->type, a->action, a->frame, a->facingRight, a->x, a->y, screen(sx), screen(sy));
}
void drawAs(const AiAgent* a, int32_t type, int32_t action, float sx, float sy)
{
    renderFrameAt(type, action, a->frame, a->facingRight, a->x, a->y, screen(sx), screen(sy));
}

void drawKind(int32_t type, float sx, float sy, bool tinted)
{
    for (const AiAgent* a = renderList[type]; a; a = a->scratchNext) {
        if (tinted)
            HitTinting(a);
        drawOwn(a, sx, sy);
    }
}

// The picture's top-left corner in screen units of the whole level, unrounded: the placement rule without the
// camera and the truncation.
void levelScreenCorner(const AiAgent* a, const FrameRecord& r, float* x, float* y)
{
    float left = a->facingRight ? a->x - static_cast<float>(4 * (r.offsetX + r.width) - 4)
                                : a->x + static_cast<float>(4 * r.offsetX);
    float top = a->y + static_cast<float>(4 * r.offsetY) + 1.0f;
    *x = left * 0.75f;
    *y = top * 0.75f - 1.0f;
}

// The girl's picture of a row, placed by that row's record at her frame number; empty when the row lacks it.
DeadGirlEntry girlPicture(const AiAgent* g, int32_t action)
{
    DeadGirlEntry e = {0, 0.0f, 0.0f};
    const FrameRecord* r = frameAt(g->type, action, g->frame);
    if (!r)
        return e;
    e.list = frameListAt(g->type, action, g->facingRight, g->frame);
    levelScreenCorner(g, *r, &e.x, &e.y);
    return e;
}

void callAt(uint32_t list, float x, float y)
{
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(x, y, 0.0f);
    GLDevice.glCallList(list);
    GLDevice.glPopMatrix();
}

// The corpses of one layer, fading with their age: the newest at 16/33, the oldest at 0.5/33.
void drawCorpses(const DeadGirlEntry* layer, float sx, float sy)
{
    for (int32_t i = 0; i < DEAD_GIRL_RING; i++) {
        if (!deadGirlB[i].list || !layer[i].list)
            continue;
        int32_t age = ringIndex(deadGirlIndex - i, DEAD_GIRL_RING);
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, static_cast<float>(32 - age) * 0.5f / 33.0f);
        callAt(layer[i].list, std::trunc(layer[i].x) - sx, std::trunc(layer[i].y) - sy);
    }
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

int32_t trailAction(int32_t action)
{
    switch (action) {
    case AN_PUNCH_2: return AN_TRAIL_PUNCH_2;
    case AN_PUNCH_3: return AN_TRAIL_PUNCH_3;
    case AN_DROP_ATTACK: return AN_TRAIL_DROP;
    case AN_FALL: return AN_TRAIL_FALL;
    default: return AN_TRAIL_PUNCH_1;
    }
}

int32_t girlTint(const AiAgent* g)
{
    if (g->hurtTimer != 0)
        return TINT_RED;
    if (g->dashMeter >= 1 && g->dashMeter <= 59) // a dash is not ready
        return TINT_GREY;
    return TINT_WHITE;
}

// The dash trail, this frame's trail pictures into the ring, then her sprite.
void drawGirl(const AiAgent* g, float sx, float sy)
{
    int32_t length = girlActionKeepsTrail(g->action) ? dashLength : 0;
    int32_t d = dashIndex;
    // The 2L entries before d - 1, oldest first; none at the full length 16.
    if (length != 0 && length != 16) {
        int32_t first = d - 1 - 2 * length;
        for (int32_t k = 1; k <= 2 * length; k++) {
            const DeadGirlEntry& e = dashImage[ringIndex(first + k - 1, DASH_IMAGE_RING)];
            if (!e.list)
                continue;
            GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 0.75f * static_cast<float>(k) / static_cast<float>(length));
            callAt(e.list, std::trunc(e.x - sx), std::trunc(e.y - sy));
        }
        // The last entry's alpha is at least 1: the colour is white again.
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        RED_WHITE = TINT_WHITE;
    }

    // Her streak picture, placed by her live frame, goes into entry d and halfway back to entry d - 2 into
    // entry d - 1, so the trail holds two pictures a step.
    const FrameRecord* live = agentFrame(g);
    if (!live)
        return;
    DeadGirlEntry now = {frameListAt(AI_GIRL, trailAction(g->action), g->facingRight, g->frame), 0.0f, 0.0f};
    levelScreenCorner(g, *live, &now.x, &now.y);
    const DeadGirlEntry& before = dashImage[ringIndex(d - 2, DASH_IMAGE_RING)];
    dashImage[ringIndex(d, DASH_IMAGE_RING)] = now;
    dashImage[ringIndex(d - 1, DASH_IMAGE_RING)] = {now.list, (now.x + before.x) * 0.5f, (now.y + before.y) * 0.5f};

    setTint(girlTint(g));
    uint32_t list = frameListAt(AI_GIRL, g->action, g->facingRight, g->frame);
    if (list)
        callAt(list, std::trunc(now.x) - sx, std::trunc(now.y) - sy);
}

// A gib turns about its own centre.
void drawGib(const AiAgent* gib, float sx, float sy)
{
    const FrameRecord* r = frameAt(AI_GIB, gib->action, gib->frame);
    uint32_t list = frameListAt(AI_GIB, gib->action, gib->facingRight, gib->frame);
    if (!r || !list)
        return;
    float left = gib->facingRight ? gib->x - static_cast<float>(4 * (r->offsetX + r->width) - 4)
                                  : gib->x + static_cast<float>(4 * r->offsetX);
    float top = gib->y + static_cast<float>(4 * r->offsetY) + 1.0f;
    float cx = std::trunc(left * 0.75f + static_cast<float>(3 * (r->width >> 1))) - sx;
    float cy = std::trunc(top * 0.75f + static_cast<float>(3 * (r->height >> 1))) - sy - 1.0f;
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(cx, cy, 0.0f);
    GLDevice.glRotatef(gib->angle * 180.0f / 3.1415927f, 0.0f, 0.0f, 1.0f);
    GLDevice.glTranslatef(-1.5f * static_cast<float>(r->width), -1.5f * static_cast<float>(r->height), 0.0f);
    GLDevice.glCallList(list);
    GLDevice.glPopMatrix();
}

} // namespace

void renderMakeList(int camX, int camY)
{
    // 1. The cell at the view's middle; the 5 x 4 cells around it are gathered.
    int k = (camX + 854) >> CELL_SHIFT;
    int q = (camY + 559) >> CELL_SHIFT;
    // 2.
    for (AiAgent*& head : renderList)
        head = nullptr;
    listStamp++;
    if (listStamp == 0) { // after 2^32 frames the stamps start again from a clean slate
        memset(listedAt, 0, sizeof listedAt);
        listStamp = 1;
    }
    // 3. Rows top to bottom, columns left to right; each kind's list in ascending id.
    for (int row = q - 2; row <= q + 1; row++) {
        if (row < 0 || row >= CELL_COUNT)
            continue;
        for (int col = k - 2; col <= k + 2; col++) {
            if (col < 0 || col >= CELL_COUNT)
                continue;
            for (AiAgent* a = cells[row][col]; a; a = a->cellNext) {
                if (a->type < 0 || a->type >= AI_TYPE_COUNT || a->id < 0 || a->id >= MAX_AGENTS ||
                    listedAt[a->id] == listStamp)
                    continue;
                listedAt[a->id] = listStamp;
                AiAgent** link = &renderList[a->type];
                while (*link && (*link)->id < a->id)
                    link = &(*link)->scratchNext;
                a->scratchNext = *link;
                *link = a;
            }
        }
    }
}

void renderObjectsPre(float sx, float sy)
{
    GLDevice.glBindTexture(GL_TEXTURE_2D, frameGL);
    // 1. Level ends, shaded by their health, red while hurt.
    for (const AiAgent* a = renderList[AI_LEVELEND]; a; a = a->scratchNext) {
        GLDevice.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        float c = static_cast<float>(a->health) * 0.75f / 100.0f + 0.25f;
        if (a->hurtTimer != 0)
            GLDevice.glColor4f(1.0f, c, c, 1.0f);
        else
            GLDevice.glColor4f(c, c, c, 1.0f);
        drawOwn(a, sx, sy);
        GLDevice.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // 2. The horizontal blade doors.
    drawKind(AI_HRBLADEDOOR, sx, sy, false);
    drawKind(AI_HLBLADEDOOR, sx, sy, false);
}

void renderObjectsMid(float sx, float sy)
{
    GLDevice.glBindTexture(GL_TEXTURE_2D, frameGL);
    // 1. The checkpoint marker, once placed.
    if (checkpointAI.type == AI_CHECKPOINT)
        drawOwn(&checkpointAI, sx, sy);
    // 2. Spears' back halves, whatever their action.
    for (const AiAgent* a = renderList[AI_SPEAR]; a; a = a->scratchNext)
        drawAs(a, AI_SPEAR, AN_IMPALED, sx, sy);
    // 3.
    drawKind(AI_SAW, sx, sy, false);
    drawKind(AI_PLATFORM, sx, sy, false);
    // 4.
    drawCorpses(deadGirlB, sx, sy);
    // 5.
    drawKind(AI_SPIKEBLOB, sx, sy, true);
    resetTint();
    // 6.
    drawKind(AI_PAGE, sx, sy, false);
    // 7.
    drawKind(AI_KIND9, sx, sy, true);
    drawKind(AI_SQUIDY, sx, sy, true);
    drawKind(AI_DOOR, sx, sy, true);
    resetTint();
    // 8.
    drawKind(AI_VBLADEDOOR, sx, sy, false);
    drawKind(AI_FSWITCH, sx, sy, false);
    drawKind(AI_WSWITCH, sx, sy, false);
    drawKind(AI_BBUBBLE, sx, sy, false);
    drawKind(AI_BOMBER, sx, sy, false);
    // 9.
    drawKind(AI_STABBY, sx, sy, true);
    drawKind(AI_GHOST, sx, sy, true);
    drawKind(AI_STRETCH, sx, sy, true);
    // 10. The girl with her trail, while her body is shown.
    const AiAgent* g = girlAI;
    if (g && g->health != 0)
        drawGirl(g, sx, sy);
    resetTint();
    // 11. Spears' front halves.
    for (const AiAgent* a = renderList[AI_SPEAR]; a; a = a->scratchNext)
        drawAs(a, AI_SPEAR, AN_SPEAR, sx, sy);
    // 12. The front layer of an impaled stretch.
    for (const AiAgent* a = renderList[AI_STRETCH]; a; a = a->scratchNext)
        if (a->action == AN_IMPALED)
            drawAs(a, AI_STRETCH, AN_SPEAR, sx, sy);
    // 13.
    drawCorpses(deadGirlF, sx, sy);
    // 14. The girl's own front layer when she is impaled.
    if (g && g->health != 0 && g->action == AN_IMPALED)
        drawAs(g, AI_GIRL, AN_SPEAR, sx, sy);
    // 15.
    for (const AiAgent& gib : gibs)
        if (gib.health != 0)
            drawGib(&gib, sx, sy);
}

void HitTinting(const AiAgent* a) { setTint(a->hurtTimer != 0 ? TINT_RED : TINT_WHITE); }

void addDeadGirl()
{
    const AiAgent* g = girlAI;
    if (!g)
        return;
    deadGirlIndex = ringIndex(deadGirlIndex + 1, DEAD_GIRL_RING);
    deadGirlB[deadGirlIndex] = girlPicture(g, g->action);
    deadGirlF[deadGirlIndex] = g->action == AN_IMPALED ? girlPicture(g, AN_SPEAR) : DeadGirlEntry{0, 0.0f, 0.0f};
}

void clearImagesObject()
{
    // The visible lists name agents of the level now ending, which its start frees: none are left to draw.
    for (AiAgent*& head : renderList)
        head = nullptr;
    memset(dashImage, 0, sizeof dashImage);
    memset(deadGirlB, 0, sizeof deadGirlB);
    memset(deadGirlF, 0, sizeof deadGirlF);
    deadGirlIndex = 0;
    dashIndex = 0;
}
