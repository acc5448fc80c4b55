// The five pages of the extras screen: the bonus levels with their best results, the blood-badge grid, the gallery
// thumbnails, the cut-scenes and the credits, each with its own scroll and arrow opacities that move a little on
// every call.
#include "frontend/extraspages.h"

#include "effects/badgeatlas.h"
#include "effects/hudlists.h"
#include "frontend/buttons.h"
#include "frontend/drawing.h"
#include "frontend/extrasatlas.h"
#include "frontend/extraslists.h"
#include "frontend/extrasstate.h"
#include "frontend/gallery.h"
#include "frontend/levelendrules.h"
#include "frontend/menuatlas.h"
#include "frontend/menulists.h"
#include "frontend/progress.h"
#include "frontend/screens.h"
#include "frontend/selection.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "render/text.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/ingametext.h"
#include "shell/scores.h"

#include <cmath>
#include <cstdio>

// Draws one page of the extras screen per call, chosen by tab in renderExtraScreen(). A page calls
// its background list, draws its items shifted up by its scroll offset, and lays shades and arrows
// over them. What it shows follows from shared state: the cursor indices, the progress flags, the
// counts of keys and tokens, and whether the cursor is in the toolbar. Offsets changed here move
// after the items are drawn, so a step is seen on the next call and the speed follows the call
// rate. The GL colour persists between draws, hence the many resets to white.
float extraLvlOffsetY = 0.0f, extraLvlUpArrowA = 1.0f, extraLvlDnArrowA = 1.0f;
float extraBBOffsetY = 0.0f, extraBBUpArrowA = 1.0f, extraBBDnArrowA = 1.0f;
float extraGalOffsetY = 0.0f, extraGalArrowA = 1.0f;
float extraVidOffsetY = 0.0f, extraVidUpArrowA = 1.0f, extraVidDnArrowA = 1.0f;
float extraCrdUpArrowA = 1.0f, extraCrdDnArrowA = 1.0f;

namespace {

const MenuAtlas EXTRA = {&extraGL, &extraWidth, &extraHeight};
const MenuAtlas GLOBAL = {&globalGL, &globalWidth, &globalHeight};
const MenuAtlas BADGES = {&bldbadgeGL, &bldbadgeWidth, &bldbadgeHeight};

// Any value but 1 falls back to 0, which keeps the index within the two languages of the text
// tables.
int lang() { return LANGUAGE == 1 ? 1 : 0; }
bool inPage() { return EXTRA_IN_TOOLBAR == 0; }
bool open(int32_t flag) { return flag < PROGRESS_LOCKED; }

void colour(float r, float g, float b, float a) { GLDevice.glColor4f(r, g, b, a); }
void white(float a = 1.0f) { colour(1.0f, 1.0f, 1.0f, a); }

// An atlas rectangle at a screen place, at its own size unless one is given; binds its atlas.
void piece(const MenuAtlas& atlas, const AtlasRect& r, float x, float y, float w = 0.0f, float h = 0.0f)
{
    // The atlas stays bound afterwards, so a list that binds nothing must have its own atlas bound
    // again before it is called. A width or height of 0 means the rectangle's own size.
    GLDevice.glBindTexture(GL_TEXTURE_2D, *atlas.texture);
    addImagePart((uint32_t)*atlas.width, (uint32_t)*atlas.height, (float)r.x, (float)r.y, (float)r.w, (float)r.h, x, y,
                 w > 0.0f ? w : (float)r.w, h > 0.0f ? h : (float)r.h);
}
void extra(const AtlasRect& r, float x, float y, float w = 0.0f, float h = 0.0f) { piece(EXTRA, r, x, y, w, h); }

// An opacity moves by a tenth per call toward 1 or 0.
void fadeToward(float& a, bool up)
{
    // The clamp absorbs the overshoot of the last step, so a full fade takes about ten calls and
    // ends on exactly 0 or 1.
    a += up ? 0.1f : -0.1f;
    a = a < 0.0f ? 0.0f : a > 1.0f ? 1.0f : a;
}
// An offset moves 35 % of the way toward its target.
void easeToward(float& o, float target) { o += (target - o) * 0.35f; }

void text(const char* t, float x, float y, float scale, uint32_t rebind = 0, float r = 0.0f, float g = 0.0f,
          float b = 0.0f)
{
    // A rebind of 0 stands for the extras atlas. Pages working with another texture pass that one
    // instead.
    renderText(0, t, rebind ? rebind : extraGL, x, y, r, g, b, 1.0f, scale);
}
// White, scale 1, centred on x.
void centred(const char* t, float cx, float y)
{
    // sizeText() leaves its result in the global textSizeX, so it must run just before the text is
    // placed, and with the same scale.
    sizeText(0, t, 1.0f);
    text(t, cx - textSizeX / 2.0f, y, 1.0f, extraGL, 1.0f, 1.0f, 1.0f);
}
// Black at the given scale, centred on x.
void centredBlack(const char* t, float cx, float y, float scale)
{
    sizeText(0, t, scale);
    text(t, cx - textSizeX / 2.0f, y, scale);
}
const char* misc(int i) { return extraMisc[lang()][i]; }

// A count centred on a point, pulsing while it is not 0.
void counter(int32_t n, float cx, float cy)
{
    char s[16];
    snprintf(s, sizeof s, "%d", n);
    // The same scale is used to measure and to draw, which keeps the number centred while it
    // pulses.
    const float scale = extrasCounterScale(n);
    sizeText(0, s, scale);
    renderText(0, s, extraGL, cx - textSizeX / 2.0f, cy - textSizeY / 2.0f, 0.93333f, 0.86666f, 0.73333f, 1.0f, scale);
}

void prompt(int row, float x, float y) { renderDL(extraButtons[row][extrasGlyphSet()], x, y); }

// The shades over a scrolled grid of width w, and its arrows at x.
void topShade(float w, float a)
{
    // The width is cut from the atlas rectangle as well as from the screen one, so a narrower page
    // crops the shade instead of squeezing it. It must not exceed the 955 the atlas holds.
    white(a);
    extra({EXTRAS_TOP_SHADE.x, EXTRAS_TOP_SHADE.y, (int32_t)w, EXTRAS_TOP_SHADE.h}, 0, 0);
}
void bottomShade(float w, float a)
{
    white(a);
    // The shade is 111 high, so it ends at 609 + 111 = 720, the lower edge of the tab's side
    // panels.
    extra({EXTRAS_BOTTOM_SHADE.x, EXTRAS_BOTTOM_SHADE.y, (int32_t)w, EXTRAS_BOTTOM_SHADE.h}, 0, 609);
}
void upArrow(float x, float a)
{
    white(a);
    extra(EXTRAS_UP_ARROW, x, 141.0f - (float)extraUpArrowY);
}
void downArrow(float x, float a)
{
    white(a);
    extra(EXTRAS_DOWN_ARROW, x, 636.0f + (float)extraDnArrowY);
}

// ---- bonus levels ----

// The pages caption of each bonus level 12..16.
constexpr int LEVEL_PAGES_CAPTION[5] = {6, 7, 10, 8, 9};

void levelBestResults(int i)
{
    const ExtrasLevelResults r = extrasLevelResults(i);
    text(r.rank, 692, 519, 0.9f, selectGL);
    text(r.score, 692, 552, 0.9f, selectGL);
    // The time is drawn in two sizes. Its width is kept in a local, so the place of the small
    // hundredths does not depend on what the text call in between does to textSizeX.
    sizeText(0, r.time, 0.9f);
    const float width = textSizeX;
    text(r.time, 692, 585, 0.9f, selectGL);
    text(r.hundredths, 692 + width, 590, 0.45f, selectGL);
    text(r.pages, 692, 618, 0.9f, selectGL);
    uint32_t board = buttonGlyph(BUTTON_OTHER);
    // No glyph means no hint is drawn. The scale applies to the position too: 856, 820 lands at
    // about 685, 656 on screen.
    if (board) {
        GLDevice.glPushMatrix();
        GLDevice.glScalef(0.8f, 0.8f, 1.0f);
        renderDL(board, 856, 820);
        GLDevice.glPopMatrix();
    }
}

void renderLevels()
{
    GLDevice.glCallList(extraBkgDL[EXTRA_TAB_LEVELS]);
    const float o = extraLvlOffsetY;
    for (int i = 0; i < 5; i++) {
        // Two columns: level 3 of the page is column 1, row 1, so it lies 267 to the right and 241
        // down.
        const int c = i & 1, r = i >> 1;
        const bool sel = i == EXTRA_LVL_INDEX && inPage();
        const float cx = 267.0f * c;
        if (open(LEVEL_FLAG[12 + i])) {
            // The selector goes first so that the picture covers its middle. It is 260 x 229
            // against 248 x 217, which leaves a border of 6 on each side.
            if (sel)
                renderMenuItemPulseSlow(extraLVLPlaySelectorDL, 122 + cx, 157 + 241.0f * r - o);
            extra(extrasLevelPicture(i), 128 + cx, 163 + 241.0f * r - o);
            if (sel)
                prompt(EXTRAS_BUTTON_PLAY, 128 + cx, 331 + 241.0f * r - o);
        } else if (sel) {
            // Only levels 12 and 13 can be locked, both in the first row.
            renderMenuItemPulseSlow(extraLVLTearSelectorDL, 117 + cx, 151 - o);
            extra(extrasLockedPictureWhite(i), 117 + cx, 151 - o);
            // Without a token the level cannot be unlocked, so a mark takes the place of the
            // prompt.
            if (extraLVL_NUM == 0)
                extra(EXTRAS_NO_TOKEN_MARK, 185 + cx, 205 - o);
            else
                prompt(EXTRAS_BUTTON_UNLOCK, 124 + cx, 329 - o);
        } else {
            extra(extrasLockedPicture(i), 117 + cx, 151 - o);
        }
    }

    fadeToward(extraLvlUpArrowA, EXTRA_LVL_INDEX == 4);
    fadeToward(extraLvlDnArrowA, EXTRA_LVL_INDEX < 4);
    topShade(670, extraLvlUpArrowA);
    upArrow(334, extraLvlUpArrowA);
    bottomShade(670, extraLvlDnArrowA);
    downArrow(334, extraLvlDnArrowA);
    white();
    // Levels 2 and 3 aim for offset 0 and level 4 for 267.
    if (EXTRA_LVL_INDEX >= 2)
        easeToward(extraLvlOffsetY, (float)((EXTRA_LVL_INDEX >> 1) - 1) * 267.0f);

    // The cursor is checked again here because it indexes the flags and the panel lists below.
    const int i = EXTRA_LVL_INDEX >= 0 && EXTRA_LVL_INDEX < 5 ? EXTRA_LVL_INDEX : 0;
    GLDevice.glBindTexture(GL_TEXTURE_2D, extraGL); // the side panels draw with the bound atlas
    if (inPage()) {
        // The sealed panel with its caption needs both a token in hand and a locked level. A
        // locked level without a token shows its own panel and results.
        if (extraLVL_NUM != 0 && !open(LEVEL_FLAG[12 + i])) {
            GLDevice.glCallList(extraLvlTBSidebarDL);
            centred(misc(2), 874, 588);
        } else {
            GLDevice.glCallList(extraLvlSidebarDL[i]);
            levelBestResults(i);
        }
    } else {
        GLDevice.glCallList(extraLvlTBSidebarDL);
        // With the cursor in the toolbar the panel speaks for the whole page: first that a token
        // can be spent on level 12 or 13, otherwise how the next one is earned. Other values of
        // extraLVL_NEEDED leave it without text.
        if (extraLVL_NUM != 0 && (!open(LEVEL_FLAG[12]) || !open(LEVEL_FLAG[13]))) {
            centred(misc(0), 874, 570);
            centred(misc(1), 874, 605);
        } else if (extraLVL_NEEDED == 0 || extraLVL_NEEDED == 1) {
            centred(misc(22), 874, 553);
            centred(misc(23), 874, 588);
            centred(misc(extraLVL_NEEDED == 0 ? 24 : 25), 874, 623);
        }
    }
    counter(extraLVL_NUM, 1111, 608);
}

// ---- blood badges ----

void renderBadges()
{
    GLDevice.glCallList(extraBkgDL[EXTRA_TAB_BADGES]);
    const float o = extraBBOffsetY;
    const int cursor = EXTRA_BB_INDEX >= 0 && EXTRA_BB_INDEX < BB_GRID_CELLS ? EXTRA_BB_INDEX : 0;
    // Badges are faint unless the cursor is on them. The loop restores this opacity at its end,
    // since the selected badge and the new marker set full white.
    white(0.4f);
    for (int k = 0; k < BB_GRID_CELLS; k++) {
        // An id of 0 is an empty cell. It keeps its place in the grid but draws nothing.
        const int32_t id = bbPosIndex[k];
        if (id == 0)
            continue;
        // Seven cells a row: cell 15 is column 1, row 2, so x is 113 and y is 228 less the scroll.
        const float x = 113.0f * (float)(k % 7), y = 114.0f * (float)(k / 7) - o;
        const bool sel = k == cursor && inPage();
        if (sel) {
            renderMenuItemPulseSlow(extraBBSelectorDL, 130 + x, 146 + y);
            white();
        }
        if (open(BB_flag[id])) {
            // Bound again for each open badge, because the selector or the new marker of an
            // earlier cell may have left another atlas bound.
            GLDevice.glBindTexture(GL_TEXTURE_2D, bldbadgeGL);
            renderDL(bldbadgeDL[id], 136 + x, 152 + y);
        } else {
            piece(BADGES, BADGE_LOCKED_RECT, 136 + x, 152 + y);
        }
        if (BB_flag[id] == PROGRESS_NEW) {
            white();
            piece(GLOBAL, GLOBAL_NEW_MARKER, 210 + x, 148 + y);
        }
        white(0.4f);
    }
    GLDevice.glBindTexture(GL_TEXTURE_2D, bldbadgeGL);
    // The filters belong to the texture object, so the badge atlas has to be bound when they are
    // set, and they remain on it afterwards. Nearest sampling keeps the doubled badge below sharp.
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const int32_t id = bbPosIndex[cursor];
    if (id != 0 && open(BB_flag[id]) && inPage()) {
        white();
        GLDevice.glPushMatrix();
        // The move comes before the scale, so 951, 152 is not doubled along with the badge.
        GLDevice.glTranslatef(951, 152, 0);
        GLDevice.glScalef(2, 2, 1);
        GLDevice.glCallList(bldbadgeDL[id]);
        GLDevice.glPopMatrix();
    } else {
        white(0.4f);
        piece(BADGES, BADGE_LOCKED_RECT, 951, 152, 192, 192);
    }
    white();

    const int l = lang();
    if (inPage()) {
        const char* const* title = bbTitle[l][id];
        // An empty second line means a one-line title, which is set at 365, between the two places
        // used for a pair.
        if (title[1][0] == '\0') {
            text(title[0], 950, 365, 0.8f);
        } else {
            text(title[0], 950, 350, 0.8f);
            text(title[1], 950, 376, 0.8f);
        }
        for (int d = 0; d < 3; d++)
            text(bbDesc[l][id][d], 950, 412.0f + 24.0f * d, 0.7f);
    }
    char s[256];
    snprintf(s, sizeof s, "%d / 150", extraBB_NUM);
    sizeText(0, s, 1.0f);
    text(s, 1037 - textSizeX / 2.0f, 520, 1.0f, extraGL, 0.76078f, 0.34118f, 0.290196f);

    const int32_t n = extraGAL_BB_NEEDED;
    // The languages order their words differently: the first puts the count in the top line and
    // picks singular or plural for the second, the other puts the count in the last line. The same
    // index in extraMisc therefore plays a different part in each.
    if (l == 0) {
        snprintf(s, sizeof s, "%s %d %s", misc(11), n, misc(12));
        centredBlack(s, 1037, 572, 0.5f);
        centredBlack(misc(n >= 2 ? 13 : 14), 1037, 590, 0.5f);
        centredBlack(misc(15), 1037, 608, 0.5f);
    } else {
        centredBlack(misc(12), 1037, 572, 0.5f);
        centredBlack(misc(13), 1037, 590, 0.5f);
        snprintf(s, sizeof s, "%s%d %s", misc(14), n, misc(15));
        centredBlack(s, 1037, 608, 0.5f);
    }

    // The up arrow goes with any row below the first, so it appears from cell 7. The down arrow is
    // still shown at cell 142 and fades from 143.
    fadeToward(extraBBUpArrowA, cursor >= 7);
    fadeToward(extraBBDnArrowA, cursor < 143);
    topShade(931, extraBBUpArrowA);
    upArrow(472, extraBBUpArrowA);
    bottomShade(931, extraBBDnArrowA);
    downArrow(472, extraBBDnArrowA);
    white();
    // Scrolls only when the cursor's row is above the offset or more than four rows below it. From
    // offset 0, cell 40 is in row 5, at 570: 0 is less than 570 - 456 = 114, so the offset eases
    // to 199.5, and there it rests because the row is now within reach.
    const float row = 114.0f * (float)(cursor / 7);
    if (extraBBOffsetY > row || extraBBOffsetY < row - 4 * 114.0f)
        easeToward(extraBBOffsetY, row);
}

// ---- gallery ----

void nextKeyCaptions()
{
    // Here too the count sits in a different line for each language, and only the first has a
    // separate caption for a single badge.
    const int32_t n = extraGAL_BB_NEEDED;
    char s[256];
    if (lang() == 0) {
        centred(misc(18), 822, 219);
        centred(misc(19), 822, 254);
        if (n >= 2) {
            snprintf(s, sizeof s, "%d %s", n, misc(20));
            centred(s, 822, 289);
        } else {
            centred(misc(21), 822, 289);
        }
    } else {
        snprintf(s, sizeof s, "%s %d %s", misc(18), n, misc(19));
        centred(s, 822, 219);
        centred(misc(20), 822, 254);
        centred(misc(21), 822, 289);
    }
}

void lockedPanel()
{
    // One texel stretched to 401 x 251, the size and place of a preview, so the locked panel fills
    // exactly the same area.
    extra(EXTRAS_GALLERY_LOCKED_TEXEL, 622, 152, 401, 251);
    extra(EXTRAS_GALLERY_LOCK, 795, 216);
}

void renderGalleryPage()
{
    GLDevice.glCallList(extraBkgDL[EXTRA_TAB_GALLERY]);
    const float o = extraGalOffsetY;
    const int cursor = EXTRA_GAL_INDEX >= 0 && EXTRA_GAL_INDEX < GALLERY_PICTURES ? EXTRA_GAL_INDEX : 0;
    // These tint the thumbnails: grey darkens a locked picture, dim slightly lowers an unlocked
    // one that the cursor is not on.
    const float grey = 0.33f, dim = 0.82745f;
    for (int g = 0; g < GALLERY_PICTURES; g++) {
        const float x = 119.0f * (float)(g % 4), y = 117.0f * (float)(g / 4) - o;
        const bool unlocked = open(ART_FLAG[g]);
        // Under the cursor a locked picture gets a key overlay that depends on whether a key is in
        // hand; elsewhere it gets the plain lock. White is set before an overlay, which would
        // otherwise take the picture's grey.
        if (g == cursor && inPage()) {
            renderMenuItemPulseSlow(extraGalSelectorDL, 134 + x, 144 + y);
            if (unlocked)
                white();
            else
                colour(grey, grey, grey, 1.0f);
            extra(extrasGalleryCell(g), 140 + x, 150 + y);
            if (!unlocked) {
                white();
                extra(extraGAL_KEYS == 0 ? EXTRAS_GALLERY_KEY_OVERLAY_NONE : EXTRAS_GALLERY_KEY_OVERLAY, 140 + x,
                      150 + y);
            }
        } else if (unlocked) {
            colour(dim, dim, dim, 1.0f);
            extra(extrasGalleryCell(g), 140 + x, 150 + y);
        } else {
            colour(grey, grey, grey, 1.0f);
            extra(extrasGalleryCell(g), 140 + x, 150 + y);
            white();
            extra(EXTRAS_GALLERY_LOCK_OVERLAY, 140 + x, 150 + y);
        }
    }

    // One opacity serves both ends: the lower arrow uses it and the upper one its complement, so
    // one fades in as the other fades out. Comparing with exactly 0 works because the scroll below
    // is clamped to 0 at the top.
    fadeToward(extraGalArrowA, o == 0.0f);
    topShade(844, 1.0f - extraGalArrowA);
    upArrow(319, 1.0f - extraGalArrowA);
    bottomShade(844, extraGalArrowA);
    downArrow(319, extraGalArrowA);
    white();

    if (inPage()) {
        if (open(ART_FLAG[cursor])) {
            GLDevice.glCallList(extraGalMiniDL[cursor]);
            prompt(EXTRAS_BUTTON_VIEW, 632, 346);
        } else {
            lockedPanel();
            if (extraGAL_KEYS == 0)
                nextKeyCaptions();
        }
        // The artist's panel and address are drawn for locked pictures as well; only the preview
        // above them depends on the flag.
        const int32_t* bio = EXTRAS_ARTIST_PANEL_XY[cursor];
        extra(extrasArtistPanel(bio[0], bio[1]), 622, 414);
        text(galleryUrl[cursor], 622, 657, 0.55f);
    } else {
        lockedPanel();
        // In the toolbar the captions either tell of a key in hand or of the next one. From 57
        // badges on, with no key, neither is shown.
        if (extraGAL_KEYS != 0) {
            centred(misc(16), 822, 236);
            centred(misc(17), 822, 271);
        } else if (extraBB_NUM < 57) {
            nextKeyCaptions();
        }
    }
    counter(extraGAL_KEYS, 1120, 629);

    // Only the first row and pictures 16 and up move the page; the rows between leave it as it is.
    // The range is one row, 117, covered in about ten steps of 11.7 and clamped so that it stops
    // exactly at either end.
    if (cursor <= 3 && extraGalOffsetY > 0.0f)
        extraGalOffsetY = extraGalOffsetY - 11.7f < 0.0f ? 0.0f : extraGalOffsetY - 11.7f;
    if (cursor >= 16 && extraGalOffsetY < 117.0f)
        extraGalOffsetY = extraGalOffsetY + 11.7f > 117.0f ? 117.0f : extraGalOffsetY + 11.7f;
}

// ---- cut-scenes ----

void renderVideos()
{
    GLDevice.glCallList(extraBkgDL[EXTRA_TAB_VIDEOS]);
    // Kept within 1 to 8: there are eight icon lists, and the first cut-scene is shown even when
    // the count is 0.
    const int32_t count = extraVID_MAX < 1 ? 1 : extraVID_MAX > 8 ? 8 : extraVID_MAX;
    const int v = EXTRA_VID_INDEX >= 0 && EXTRA_VID_INDEX < count ? EXTRA_VID_INDEX : 0;
    const float o = extraVidOffsetY;
    if (inPage())
        renderMenuItemPulseSlow(extraVidSelectorDL, 392, 299 + 258.0f * v - o);
    // The icons carry their own screen places, so they need only the scroll. They are drawn after
    // the selector, which is a little larger and remains visible around the chosen one.
    for (int e = 0; e < count; e++)
        renderDL(extraVidIconDL[e], 0, -o);
    if (inPage())
        prompt(EXTRAS_BUTTON_PLAY, 400, 496 + 258.0f * v - o);
    const int l = lang();
    text(extraVidTitle[l][v], 870, 303, 1.0f);
    for (int d = 0; d < 5; d++)
        text(extraVidDesc[l][5 * v + d], 871, 340.0f + 27.0f * d, 0.75f);
    topShade(844, 1.0f);
    bottomShade(844, 1.0f);
    fadeToward(extraVidUpArrowA, v >= 1);
    fadeToward(extraVidDnArrowA, v < count - 1);
    // An arrow no longer needed is still drawn until its opacity has reached 0, then skipped.
    if (v > 0 || extraVidUpArrowA > 0.0f)
        upArrow(565, extraVidUpArrowA);
    if (v < count - 1 || extraVidDnArrowA > 0.0f)
        downArrow(565, extraVidDnArrowA);
    white();
    // Brings the chosen icon to y 306, level with the title: cut-scene 2 lies at 306 + 516 and the
    // target is 516.
    easeToward(extraVidOffsetY, 258.0f * v);
}

// ---- credits ----

void renderCredits()
{
    GLDevice.glCallList(extraBkgDL[EXTRA_TAB_CREDITS]);
    const float o = extraCrdOffsetY;
    const int l = lang();
    for (int n = 0; n < 248; n++) {
        const float y = 173.0f + 30.0f * n - o;
        if (y > 100.0f && y < 700.0f)
            text(extraCrd[l][n], 186, y, 0.75f, globalGL);
    }
    // The closing lines and pictures have places of their own, off the 30-unit spacing, and are
    // drawn without the range test.
    text(extraCrd[l][248], 186, 7643 - o, 0.75f, globalGL);
    // Set before the picture so that the black used for the text cannot tint it.
    white();
    piece(GLOBAL, GLOBAL_CREDITS_PICTURE_1, 422, 7713 - o);
    text(extraCrd[l][249], 484, 7858 - o, 0.75f, globalGL);
    text(extraCrd[l][250], 240, 7884 - o, 0.75f, globalGL);
    white();
    piece(GLOBAL, GLOBAL_CREDITS_PICTURE_2, 348, 8044 - o);
    text(extraCrd[l][251], 423, 8384 - o, 0.75f);
    text(extraCrd[l][252], 235, 8413 - o, 0.75f);
    topShade(955, 1.0f);
    bottomShade(955, 1.0f);
    // This page reads extraCrdOffsetY but does not move it; the arrows only reflect where it
    // stands between 0 and extraCrdBottomY.
    fadeToward(extraCrdUpArrowA, o > 0.0f);
    fadeToward(extraCrdDnArrowA, o < extraCrdBottomY);
    if (o > 0.0f || extraCrdUpArrowA > 0.0f)
        upArrow(565, extraCrdUpArrowA);
    if (o < extraCrdBottomY || extraCrdDnArrowA > 0.0f)
        downArrow(565, extraCrdDnArrowA);
    white();
}

} // namespace

ExtrasLevelResults extrasLevelResults(int i)
{
    ExtrasLevelResults r;
    // An index outside 0 to 4 gives the results of level 12, and the caption falls back in the
    // same way.
    const BestScore& best = BESTSCORES[12 + (i >= 0 && i < 5 ? i : 0)];
    const char* pagesCaption = misc(LEVEL_PAGES_CAPTION[i >= 0 && i < 5 ? i : 0]);
    // Every finish takes the best time below a day: a level never finished has no record, and dashes say so.
    if (best.bestTime >= BEST_TIME_NONE) {
        snprintf(r.rank, sizeof r.rank, "%s -", misc(3));
        snprintf(r.score, sizeof r.score, "%s -", misc(4));
        snprintf(r.time, sizeof r.time, "%s -", misc(5));
        // Emptied because the caller draws this field right after the time, where a dash needs no
        // hundredths.
        r.hundredths[0] = '\0';
        snprintf(r.pages, sizeof r.pages, "%s -/%d", pagesCaption, best.maxPages);
        return r;
    }
    // A rank outside 0 to 4 becomes RANK_NONE before it is used as an index into rankLetter.
    const int32_t rank = best.bestRank >= 0 && best.bestRank <= 4 ? best.bestRank : RANK_NONE;
    snprintf(r.rank, sizeof r.rank, "%s %s", misc(3), rankLetter[rank]);
    snprintf(r.score, sizeof r.score, "%s %d", misc(4), best.bestScore);
    const int32_t t = best.bestTime < 0 ? 0 : best.bestTime;
    char head[64];
    // The time is split because the hundredths are drawn at half the size of the rest. They are
    // padded to two digits, so 5 reads 05.
    screenTimeTextHead(t, head, sizeof head);
    snprintf(r.time, sizeof r.time, "%s %s", misc(5), head);
    snprintf(r.hundredths, sizeof r.hundredths, "%02d", screenTimeHundredths(t));
    snprintf(r.pages, sizeof r.pages, "%s %d/%d", pagesCaption, best.bestPages, best.maxPages);
    return r;
}

float extrasCounterScale(int32_t n)
{
    const float pi = 3.14159265f;
    // One swing takes 60 menu frames: 1.125 at frame 15, back to 1 at 30, 0.875 at 45. A count of
    // 0 stands still at 0.75, smaller than any point of the swing.
    return n != 0 ? 1.0f + 0.125f * std::sin(2.0f * pi * (float)(MENU_FRAME % 60) / 60.0f) : 0.75f;
}

void renderExtraScreen(int tab)
{
    // An unknown tab draws nothing, but the colour is still set to white so that what follows is
    // not tinted.
    switch (tab) {
    case EXTRA_TAB_LEVELS: renderLevels(); break;
    case EXTRA_TAB_BADGES: renderBadges(); break;
    case EXTRA_TAB_GALLERY: renderGalleryPage(); break;
    case EXTRA_TAB_VIDEOS: renderVideos(); break;
    case EXTRA_TAB_CREDITS: renderCredits(); break;
    default: break;
    }
    white();
}
