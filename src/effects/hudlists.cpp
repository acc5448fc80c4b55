// The HUD's pictures and display lists: the frame, the HUD atlas and the badge atlas, each list one quad at the
// picture's own size, texture coordinates in the picture's own texels.
#include "effects/hudlists.h"

#include "effects/badgeatlas.h"
#include "frontend/drawing.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "render/image.h"
#include "render/rendertarget.h"
#include "render/tilemap.h"
#include "shell/config.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

uint8_t* hudFrameImage = nullptr;
int32_t hudFrameWidth = 0, hudFrameHeight = 0;
unsigned int hudFrameGL = 0;
uint8_t* hudDetails = nullptr;
int32_t hudDetailsWidth = 0, hudDetailsHeight = 0;
unsigned int hudDetailsGL = 0;
uint8_t* bldbadgeImage = nullptr;
int32_t bldbadgeWidth = 0, bldbadgeHeight = 0;
unsigned int bldbadgeGL = 0;

unsigned int hudFrameDL = 0;
unsigned int hudFrameBlocksDL = 0;
unsigned int hudFrameBlendedDL = 0;
int32_t hudFrameCompiles = 0;
std::vector<ScreenRect> hudFrameOpaque, hudFrameOpen, hudFramePanels, hudFrameBlended;
unsigned int viewingReplayDL = 0;
unsigned int viewingReplaySignDL[3];
unsigned int hudDetailsDL[HUD_DETAILS];
unsigned int fontSMDL[10], fontSMXDL = 0;
unsigned int fontLGDL[10], fontLGslashDL = 0;
unsigned int gmpDL = 0;
unsigned int shoutoutDL[HUD_SHOUTOUTS];
unsigned int pageNotice = 0;
unsigned int frameCorner = 0;
unsigned int bldbadgeDL[HUD_BADGE_LISTS];

namespace {

struct Offset {
    float x, y;
};
// Where each hudDetailsDL quad's top-left corner lies in its list; the pictures are drawn at atlas size.
constexpr Offset DETAIL_AT[HUD_DETAILS] = {
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},     {0, 0},     {-1, 0},    {0, 0},     {0, 0},
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-33, -33}, {-33, -33}, {-33, -33}, {-33, -33}, {-33, -33},
};
constexpr int FIRST_GLYPH = 15; // 15..19 are the confirm glyphs, drawn smoothed when scaled
constexpr float REPLAY_SIGN_X = 768, REPLAY_SIGN_Y = 654;
constexpr float REPLAY_PLATE_X = 321, REPLAY_PLATE_Y = 647;
constexpr Offset PAGE_NOTICE_AT = {1164, 606}, FRAME_CORNER_AT = {1102, 561};

void quad(const AtlasRect& r, int32_t atlasW, int32_t atlasH, float dx, float dy)
{
    addImagePart((uint32_t)atlasW, (uint32_t)atlasH, (float)r.x, (float)r.y, (float)r.w, (float)r.h, dx, dy, (float)r.w,
                 (float)r.h);
}

enum ListExtra { PLAIN, SMOOTHED, TRANSLATED };

// One list: the atlas rectangle at atlas size from (dx, dy); a smoothed one switches the bound texture to linear
// filtering around its quad, a translated one moves the transform by (dx, dy) first and draws at its origin.
unsigned int compile(const AtlasRect& r, int32_t atlasW, int32_t atlasH, float dx, float dy, ListExtra extra = PLAIN)
{
    unsigned int list = GLDevice.glGenLists(1);
    GLDevice.glNewList(list, GL_COMPILE);
    if (extra == SMOOTHED) {
        GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    if (extra == TRANSLATED) {
        GLDevice.glTranslatef(dx, dy, 0.0f);
        dx = dy = 0.0f;
    }
    quad(r, atlasW, atlasH, dx, dy);
    if (extra == SMOOTHED) {
        GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    GLDevice.glEndList();
    return list;
}

// A list that draws a picture of the atlas smoothed into a box of another size: the small digits' boxes take
// their fine pictures.
unsigned int compileInto(const AtlasRect& r, int32_t atlasW, int32_t atlasH, const AtlasRect& box, float dx, float dy)
{
    unsigned int list = GLDevice.glGenLists(1);
    GLDevice.glNewList(list, GL_COMPILE);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    addImagePart((uint32_t)atlasW, (uint32_t)atlasH, (float)r.x, (float)r.y, (float)r.w, (float)r.h, dx, dy,
                 (float)box.w, (float)box.h);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLDevice.glEndList();
    return list;
}

uint32_t loadPicture(uint8_t** texels, int32_t* w, int32_t* h, const char* folder, const char* name,
                     unsigned int* texture, int32_t* tw, int32_t* th)
{
    uint32_t code = renderLoadImage(texels, w, h, folder, name, tw, th);
    if (code)
        return code;
    *texture = renderMakeAtlasTexture(*texels, *tw, *th);
    return 0;
}

void deleteList(unsigned int* list)
{
    if (*list)
        GLDevice.glDeleteLists(*list, 1);
    *list = 0;
}

template <size_t N>
void deleteLists(unsigned int (&lists)[N])
{
    for (unsigned int& l : lists)
        deleteList(&l);
}

void deleteTexture(unsigned int* texture)
{
    if (*texture)
        GLDevice.glDeleteTextures(1, texture);
    *texture = 0;
}

} // namespace

static constexpr const char* HUD_FRAME = "Content/LevelSpecific/hudFrame0.png";
static constexpr const char* HUD_DETAILS_ATLAS = "LevelSpecific/hudDetails0.png";
static constexpr const char* BADGE_ATLAS = "Content/bloodbadges_all.png";

void prefetchHud()
{
    renderPrefetchImage("", HUD_FRAME);
    renderPrefetchImage(LANG_DIR, HUD_DETAILS_ATLAS);
    renderPrefetchImage("", BADGE_ATLAS);
}

uint32_t initHud()
{
    int32_t tw, th;
    // 1. The frame over the whole screen.
    uint32_t code = loadPicture(&hudFrameImage, &hudFrameWidth, &hudFrameHeight, "", HUD_FRAME, &hudFrameGL, &tw, &th);
    if (code)
        return code;
    guestKeepTexture(GUEST_HUD_FRAME, hudFrameGL, hudFrameImage, tw, th, hudCompileFrameBlocks);
    hudFrameDL = GLDevice.glGenLists(1);
    GLDevice.glNewList(hudFrameDL, GL_COMPILE);
    addImagePart((uint32_t)hudFrameWidth, (uint32_t)hudFrameHeight, 0.0f, 0.0f, (float)hudFrameWidth,
                 (float)hudFrameHeight, 0.0f, 0.0f, 1280.0f, 720.0f);
    GLDevice.glEndList();
    hudCompileFrameBlocks(hudFrameImage, tw, th);

    // 2. The HUD atlas of the language and its lists.
    code = loadPicture(&hudDetails, &hudDetailsWidth, &hudDetailsHeight, LANG_DIR, HUD_DETAILS_ATLAS, &hudDetailsGL,
                       &tw, &th);
    if (code)
        return code;
    guestKeepTexture(GUEST_HUD_DETAILS, hudDetailsGL, hudDetails, tw, th);
    const int32_t W = hudDetailsWidth, H = hudDetailsHeight;
    viewingReplayDL = compile(HUD_VIEWING_REPLAY, W, H, REPLAY_PLATE_X, REPLAY_PLATE_Y);
    for (int i = 0; i < 3; i++)
        viewingReplaySignDL[i] = compile(HUD_VIEWING_REPLAY_SIGN[i], W, H, REPLAY_SIGN_X, REPLAY_SIGN_Y);
    for (int i = 0; i < HUD_DETAILS; i++) {
        const AtlasRect& r = HUD_DETAILS_RECTS[i];
        hudDetailsDL[i] =
            r.w > 0 ? compile(r, W, H, DETAIL_AT[i].x, DETAIL_AT[i].y, i >= FIRST_GLYPH ? SMOOTHED : PLAIN) : 0;
    }
    gmpDL = compile(HUD_POWER_MOTE, W, H, -24.5f, -24.5f);
    for (int d = 0; d < 10; d++) {
        fontSMDL[d] = compileInto(hudFineDigit(d), W, H, hudSmallDigit(d), 0.0f, -2.5f);
        fontLGDL[d] = compile(hudLargeDigit(d), W, H, 0.0f, 0.0f);
    }
    fontSMXDL = compileInto(HUD_FINE_TIMES, W, H, HUD_SMALL_TIMES, 0.0f, -2.5f);
    fontLGslashDL = compile(HUD_LARGE_SLASH, W, H, 0.0f, 0.0f);
    for (int i = 0; i < HUD_SHOUTOUTS; i++)
        shoutoutDL[i] = compile(hudShoutout(i), W, H, 0.0f, 0.0f);
    pageNotice = compile(HUD_PAGE_NOTICE, W, H, PAGE_NOTICE_AT.x, PAGE_NOTICE_AT.y, TRANSLATED);
    frameCorner = compile(HUD_FRAME_CORNER, W, H, FRAME_CORNER_AT.x, FRAME_CORNER_AT.y, TRANSLATED);

    // 3. The badge icons; their texels are not kept.
    code = loadPicture(&bldbadgeImage, &bldbadgeWidth, &bldbadgeHeight, "", BADGE_ATLAS, &bldbadgeGL, &tw, &th);
    if (code)
        return code;
    free(bldbadgeImage);
    bldbadgeImage = nullptr;
    for (int id = 0; id < HUD_BADGE_LISTS; id++) {
        int cell = badgeCell(id);
        bldbadgeDL[id] = cell >= 0 ? compile(badgeCellRect(cell), bldbadgeWidth, bldbadgeHeight, 0.0f, 0.0f) : 0;
    }
    return 0;
}

namespace {

// The blocks of a grid for which `shown` holds, as rectangles: a run of shown blocks along a block row is one
// rectangle, and the same run in the block rows below lengthens it. A software renderer sets up each triangle
// apart and shades the pixels along its diagonal twice, which in a quad one block high is a large part of it.
template <typename Shown>
std::vector<ScreenRect> blockRects(int32_t columns, int32_t rows, int32_t block, Shown shown)
{
    std::vector<ScreenRect> rects, row;
    size_t rowStart = 0;
    for (int32_t by = 0; by < rows; by++) {
        row.clear();
        for (int32_t bx = 0; bx < columns;) {
            if (!shown(bx, by)) {
                bx++;
                continue;
            }
            int32_t end = bx + 1;
            while (end < columns && shown(end, by))
                end++;
            row.push_back({bx * block, by * block, end * block, by * block + block});
            bx = end;
        }
        const size_t above = rects.size();
        for (const ScreenRect& r : row) {
            bool lengthened = false;
            for (size_t i = rowStart; i < above && !lengthened; i++)
                if (rects[i].x0 == r.x0 && rects[i].x1 == r.x1 && rects[i].y1 == r.y0) {
                    rects[i].y1 = r.y1;
                    lengthened = true;
                }
            if (!lengthened)
                rects.push_back(r);
        }
        // The rectangles that reach this row stay open for the next; the others are done.
        std::stable_partition(rects.begin() + (long)rowStart, rects.end(),
                              [&](const ScreenRect& r) { return r.y1 < (by + 1) * block; });
        while (rowStart < rects.size() && rects[rowStart].y1 < (by + 1) * block)
            rowStart++;
    }
    return rects;
}

// A list of the frame's own texels over the rectangles, texel for unit.
unsigned int compileFrameRects(const std::vector<ScreenRect>& rects, int32_t w, int32_t h)
{
    unsigned int list = GLDevice.glGenLists(1);
    GLDevice.glNewList(list, GL_COMPILE);
    for (const ScreenRect& r : rects) {
        const float x = (float)r.x0, y = (float)r.y0, rw = (float)(r.x1 - r.x0), rh = (float)(r.y1 - r.y0);
        addImagePart((uint32_t)w, (uint32_t)h, x, y, rw, rh, x, y, rw, rh);
    }
    GLDevice.glEndList();
    return list;
}

} // namespace

void hudCompileFrameBlocks(const uint8_t* texels, int32_t w, int32_t h)
{
    // Most of the frame is clear, and a software renderer blends every pixel of a quad, clear or not. A block is
    // left out when its texels and their neighbours are all clear, so no pixel in it could take a visible texel.
    constexpr int32_t W = 1280, H = 720, BLOCK = 16;
    deleteList(&hudFrameBlocksDL);
    deleteList(&hudFrameBlendedDL);
    hudFrameOpaque.clear();
    hudFrameOpen.clear();
    hudFramePanels.clear();
    hudFrameBlended.clear();
    hudFrameCompiles++;
    if (!texels || w != W || h != H || hudFrameWidth != W || hudFrameHeight != H)
        return;
    auto clear = [&](int32_t bx, int32_t by) {
        for (int32_t y = by * BLOCK - 1; y <= by * BLOCK + BLOCK; y++)
            for (int32_t x = bx * BLOCK - 1; x <= bx * BLOCK + BLOCK; x++)
                if (x >= 0 && y >= 0 && x < W && y < H && texels[((size_t)y * W + (size_t)x) * 4 + 3] != 0)
                    return false;
        return true;
    };
    std::vector<bool> shown((size_t)(W / BLOCK) * (H / BLOCK));
    for (int32_t by = 0; by < H / BLOCK; by++)
        for (int32_t bx = 0; bx < W / BLOCK; bx++)
            shown[(size_t)by * (W / BLOCK) + (size_t)bx] = !clear(bx, by);
    auto shownBlock = [&](int32_t bx, int32_t by) { return (bool)shown[(size_t)by * (W / BLOCK) + (size_t)bx]; };
    hudFrameBlocksDL = compileFrameRects(blockRects(W / BLOCK, H / BLOCK, BLOCK, shownBlock), W, H);

    // What the frame covers, in blocks of 8: finer than the drawn blocks, as a covered block must be opaque
    // texel for texel, and the panels' edges are drawn by hand.
    constexpr int32_t COVER = 8;
    auto opaque = [&](int32_t bx, int32_t by) {
        for (int32_t y = by * COVER; y < by * COVER + COVER; y++)
            for (int32_t x = bx * COVER; x < bx * COVER + COVER; x++)
                if (texels[((size_t)y * W + (size_t)x) * 4 + 3] != 255)
                    return false;
        return true;
    };
    // The open runs of a block row that has the same runs as the row above lengthen that row's rectangles.
    size_t rowOpen = 0;
    std::vector<ScreenRect> open;
    for (int32_t by = 0; by < H / COVER; by++) {
        open.clear();
        for (int32_t bx = 0; bx < W / COVER;) {
            const bool covered = opaque(bx, by);
            int32_t end = bx + 1;
            while (end < W / COVER && opaque(end, by) == covered)
                end++;
            ScreenRect r{bx * COVER, by * COVER, end * COVER, by * COVER + COVER};
            (covered ? hudFrameOpaque : open).push_back(r);
            bx = end;
        }
        bool same = hudFrameOpen.size() - rowOpen == open.size();
        for (size_t i = 0; same && i < open.size(); i++)
            same = hudFrameOpen[rowOpen + i].x0 == open[i].x0 && hudFrameOpen[rowOpen + i].x1 == open[i].x1;
        if (same) {
            for (size_t i = rowOpen; i < hudFrameOpen.size(); i++)
                hudFrameOpen[i].y1 += COVER;
            continue;
        }
        rowOpen = hudFrameOpen.size();
        hudFrameOpen.insert(hudFrameOpen.end(), open.begin(), open.end());
    }

    // The covered blocks as few rectangles, for the copy, and the shown blocks less them: the same pixels.
    hudFramePanels = blockRects(W / COVER, H / COVER, COVER, opaque);
    // Drawn only texel for pixel, where a clear texel leaves its pixel as it was: each rectangle is cut down to
    // the rows and columns that hold a texel that is not, and the driver shades that many pixels fewer.
    const std::vector<ScreenRect> blended = blockRects(W / COVER, H / COVER, COVER, [&](int32_t bx, int32_t by) {
        return shownBlock(bx * COVER / BLOCK, by * COVER / BLOCK) && !opaque(bx, by);
    });
    for (const ScreenRect& r : blended) {
        ScreenRect tight{r.x1, r.y1, r.x0, r.y0};
        for (int32_t y = r.y0; y < r.y1; y++)
            for (int32_t x = r.x0; x < r.x1; x++)
                if (texels[((size_t)y * W + (size_t)x) * 4 + 3] != 0) {
                    tight.x0 = std::min(tight.x0, x);
                    tight.y0 = std::min(tight.y0, y);
                    tight.x1 = std::max(tight.x1, x + 1);
                    tight.y1 = std::max(tight.y1, y + 1);
                }
        if (tight.x0 < tight.x1)
            hudFrameBlended.push_back(tight);
    }
    hudFrameBlendedDL = compileFrameRects(hudFrameBlended, W, H);
}

int32_t HUD_PANELS_DRAWN = 0;
bool hudFramePanelsCopied = false;
int32_t hudFramePanelLays = 0;

namespace {

// The frame laid unblended, texel for pixel, in the window's own order, so that its covered blocks are copied
// into the window rather than drawn: a copy between targets of one order is a copy of rows, where a software
// renderer shades and blends each pixel of a quad.
unsigned int panelFBO = 0, panelTexture = 0;
bool panelRefused = false; // the target could not be made: not tried again every frame
int32_t panelHeldOf = -1;  // the build of the blocks whose picture the target holds
unsigned int panelHeldTexture = 0;

// Laid upside down: the window's rows run the other way from a texture's, so the copy turns it over again, and a
// copy that turns nothing over in memory is what a software driver does as a copy of rows.
void layFramePanels()
{
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, panelFBO);
    GLDevice.glViewport(0, 0, 1280, 720);
    GLDevice.glDisable(GL_BLEND);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GLDevice.glBindTexture(GL_TEXTURE_2D, hudFrameGL);
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(0.0f, 720.0f, 0.0f);
    GLDevice.glScalef(1.0f, -1.0f, 1.0f);
    GLDevice.glCallList(hudFrameDL);
    GLDevice.glPopMatrix();
    GLDevice.glEnable(GL_BLEND);
    fboBind(fboBound);
    GLDevice.glViewport(vpX, vpY, vpW, vpH);
    panelHeldOf = hudFrameCompiles;
    panelHeldTexture = hudFrameGL;
    hudFramePanelLays++;
}

void deleteFramePanels()
{
    deleteColourTarget(&panelFBO, &panelTexture);
    panelRefused = false;
    panelHeldOf = -1;
    panelHeldTexture = 0;
}

} // namespace

bool hudCopyFramePanels()
{
    if (HUD_PANELS_DRAWN || panelRefused || !hudFrameBlendedDL || !hudFrameDL || hudFramePanels.empty() ||
        !GLDevice.hasFramebuffers || !GLDevice.glBlitFramebuffer || vpW != 1280 || vpH != 720)
        return false;
    if (!panelFBO) {
        const bool made = makeColourTarget(1280, 720, GL_BGRA, 0, &panelFBO, &panelTexture);
        fboBind(fboBound);
        if (!made) {
            deleteFramePanels();
            panelRefused = true;
            return false;
        }
    }
    if (panelHeldOf != hudFrameCompiles || panelHeldTexture != hudFrameGL)
        layFramePanels();
    // The target holds unit row y at its row y; the frame's target counts its rows up from the bottom.
    GLDevice.glBindFramebuffer(GL_READ_FRAMEBUFFER, panelFBO);
    for (const ScreenRect& r : hudFramePanels)
        GLDevice.glBlitFramebuffer(r.x0, r.y1, r.x1, r.y0, vpX + r.x0, vpY + 720 - r.y1, vpX + r.x1, vpY + 720 - r.y0,
                                   GL_COLOR_BUFFER_BIT, GL_NEAREST);
    fboBind(fboBound);
    return true;
}

void hudDropKeptFrameNames()
{
    panelFBO = panelTexture = 0;
    deleteFramePanels();
}

void cleanupHUD()
{
    guestKeepTexture(GUEST_HUD_FRAME, 0, nullptr, 0, 0);
    guestKeepTexture(GUEST_HUD_DETAILS, 0, nullptr, 0, 0);
    hudFrameOpaque.clear();
    hudFrameOpen.clear();
    hudFramePanels.clear();
    hudFrameBlended.clear();
    if (GLDevice.hasBasicGL) {
        deleteList(&hudFrameDL);
        deleteList(&hudFrameBlocksDL);
        deleteList(&hudFrameBlendedDL);
        deleteList(&viewingReplayDL);
        deleteLists(viewingReplaySignDL);
        deleteLists(hudDetailsDL);
        deleteLists(fontSMDL);
        deleteList(&fontSMXDL);
        deleteLists(fontLGDL);
        deleteList(&fontLGslashDL);
        deleteList(&gmpDL);
        deleteLists(shoutoutDL);
        deleteList(&pageNotice);
        deleteList(&frameCorner);
        deleteLists(bldbadgeDL);
        deleteTexture(&hudFrameGL);
        deleteTexture(&hudDetailsGL);
        deleteTexture(&bldbadgeGL);
        if (GLDevice.hasFramebuffers)
            deleteFramePanels();
    }
    free(hudFrameImage);
    free(hudDetails);
    free(bldbadgeImage);
    hudFrameImage = hudDetails = bldbadgeImage = nullptr;
}

namespace {

// The list and advance of one character of a digit font, or none.
bool digitGlyph(char c, HudDigits set, unsigned int* list, float* adv)
{
    if (c >= '0' && c <= '9') {
        int d = c - '0';
        if (set == HUD_SMALL_DIGITS) {
            *list = fontSMDL[d];
            *adv = d == 1 ? 3.0f : 5.0f;
        } else {
            *list = fontLGDL[d];
            *adv = d == 1 ? 10.0f : 16.0f;
        }
        return true;
    }
    if (c == '/' && set == HUD_LARGE_DIGITS) {
        *list = fontLGslashDL;
        *adv = 14.0f;
        return true;
    }
    return false;
}

} // namespace

float hudDigitsWidth(const char* text, HudDigits set)
{
    float w = 0.0f, adv;
    unsigned int list;
    for (const char* c = text; *c; c++)
        if (digitGlyph(*c, set, &list, &adv))
            w += adv;
    return w;
}

void hudDrawDigits(const char* text, HudDigits set)
{
    float adv;
    unsigned int list;
    for (const char* c = text; *c; c++)
        if (digitGlyph(*c, set, &list, &adv)) {
            GLDevice.glCallList(list);
            GLDevice.glTranslatef(adv, 0.0f, 0.0f);
        }
}

void hudDrawAt(unsigned int list, float x, float y)
{
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(x, y, 0.0f);
    GLDevice.glCallList(list);
    GLDevice.glPopMatrix();
}
