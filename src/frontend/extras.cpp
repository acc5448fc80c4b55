// The extras screen: its input in either focus, the spending of tokens and gallery keys, the start of a bonus
// level, the opening of a gallery picture, and the frame around the page (the slide, the toolbar, the markers).
#include "frontend/extrasstate.h"

#include "audio/sound.h"
#include "audio/video.h"
#include "frontend/drawing.h"
#include "frontend/extraslists.h"
#include "frontend/extraspages.h"
#include "frontend/gallery.h"
#include "frontend/leaderboardscreen.h"
#include "frontend/menuatlas.h"
#include "frontend/progress.h"
#include "frontend/resources.h"
#include "frontend/screens.h"
#include "frontend/selectionlists.h"
#include "frontend/textures.h"
#include "frontend/titlecard.h"
#include "render/gldevice.h"
#include "render/image.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/inputstate.h"
#include "shell/scores.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Runs the extras screen as two focuses, chosen each step by EXTRA_IN_TOOLBAR: the toolbar, which
// switches tabs, and the page of the current tab, which moves its own cursor and spends tokens or
// keys. A tab change records the old tab and sets extraXOffset, and the render step eases that
// offset while it draws both pages. Page moves also set the arrow counters, which drawing counts
// down. A page step returns true when it has finished the step itself; otherwise cancel hands the
// focus back to the toolbar.
void sound(int id) { playSound[id] = 1; }
// True only on the step where a key goes down, so holding it moves a cursor once.
bool pressed(int32_t held, int32_t old) { return held && !old; }
// Relies on the order of the flag values: whatever lies below PROGRESS_LOCKED counts as open.
bool open(int32_t flag) { return flag < PROGRESS_LOCKED; }

void toPageArrowUp() { extraUpArrowY = 9; }
void toPageArrowDown() { extraDnArrowY = 9; }

void updateToolbar()
{
    if (pressed(menuAccept, menuAcceptOld) || pressed(menuDown, menuDownOld)) {
        sound(SND_MENU_DOWNRIGHT);
        EXTRA_IN_TOOLBAR = 0;
    } else if (pressed(menuLeft, menuLeftOld)) {
        sound(SND_MENU_UPLEFT);
        // The sign tells the side the new page comes from: negative for the left, positive for the
        // right. EXTRA_INDEX_OLD must be saved before the index changes, as the leaving page is
        // drawn from it.
        extraXOffset = -1280.0f;
        EXTRA_INDEX_OLD = EXTRA_INDEX;
        // Adding 4 steps back by one without a negative remainder: tab 0 goes to 4, tab 3 to 2.
        EXTRA_INDEX = (EXTRA_INDEX + 4) % 5;
    } else if (pressed(menuRight, menuRightOld)) {
        sound(SND_MENU_DOWNRIGHT);
        extraXOffset = 1280.0f;
        EXTRA_INDEX_OLD = EXTRA_INDEX;
        EXTRA_INDEX = (EXTRA_INDEX + 1) % 5;
    } else if (menuCancelFlag) {
        sound(SND_MENU_SELECTED);
        pageBackTo(SCREEN_MAIN);
    }
}

// An open bonus level from the extras: its title picture into the title card's page, then the level starts
// behind the page flip and the title card leads into play. Nothing changes but the sound when the picture
// cannot be loaded.
void startBonusLevel(int32_t L)
{
    sound(SND_MENU_SELECTED);
    char name[64];
    snprintf(name, sizeof name, "Screens/scr_start_lv%d.jpg", L);
    if (!screenLoadPage(startTitleGL, startTitleWidth, startTitleHeight, name))
        return;
    EASY_FLAG = 0;
    TUTORIAL_FLAG = 0;
    CURRENT_LEVEL = L;
    TITLE_TIMER = 0;
    titleScreenPos = 0.0f;
    LEVEL_FLAG[L] = PROGRESS_SEEN;
    screenSetFlagsPreSelection();
    screenCalls.music(MUSIC_STOP);
    gameHooks.startLevel(L, 0);
    startVideo(VIDEO_PAGEFLIP, SCREEN_START_TITLE, 6, 6, L); // the level's music starts when the flip ends
}

// Each page's step returns true when the step ends there (the cancel rule is skipped).
bool updateLevels()
{
    int32_t& i = EXTRA_LVL_INDEX;
    // Cells 0 to 4 stand for levels 12 to 16, two to a row, so an odd index is the right column.
    const int32_t L = 12 + i;
    if (pressed(menuAccept, menuAcceptOld)) {
        if (open(LEVEL_FLAG[L])) {
            startBonusLevel(L);
        } else if (LEVEL_FLAG[L] == PROGRESS_LOCKED && extraLVL_NUM != 0) {
            // A token only opens the level; starting it takes another press of accept.
            sound(SND_MENU_SELECTED);
            LEVEL_FLAG[L] = PROGRESS_SEEN;
            extraLVL_NUM--;
            screenSetExtrasNEWFlags();
        } else {
            sound(SND_MENU_BLOCKED);
        }
    } else if (pressed(menuUp, menuUpOld)) {
        sound(SND_MENU_UPLEFT);
        if (i < 2) {
            EXTRA_IN_TOOLBAR = 1;
        } else {
            i -= 2;
            toPageArrowUp();
        }
    } else if (pressed(menuLeft, menuLeftOld) && (i & 1)) {
        sound(SND_MENU_UPLEFT);
        i--;
    } else if (pressed(menuRight, menuRightOld) && !(i & 1)) {
        sound(SND_MENU_DOWNRIGHT);
        i++;
    } else if (pressed(menuDown, menuDownOld) && i <= 3) {
        sound(SND_MENU_DOWNRIGHT);
        toPageArrowDown();
        i += 2;
    } else if (menuOtherFlag) {
        sound(SND_MENU_SELECTED);
        openLeaderboard(L, SCREEN_EXTRAS);
        return true;
    }
    // Right from cell 4 and down from cell 3 both give 5, which is brought back to 4 here.
    if (i >= 5) // the third row holds only cell 4
        i = 4;
    if (i < 0)
        i = 0;
    return false;
}

void updateBadges()
{
    // The grid has seven columns, so c % 7 is the column and a step of 7 changes the row.
    int32_t& c = EXTRA_BB_INDEX;
    if (pressed(menuUp, menuUpOld)) {
        sound(SND_MENU_UPLEFT);
        if (c < 7) {
            EXTRA_IN_TOOLBAR = 1;
        } else {
            c -= 7;
            toPageArrowUp();
        }
    } else if (pressed(menuLeft, menuLeftOld) && c % 7 != 0) {
        sound(SND_MENU_UPLEFT);
        c--;
    } else if (pressed(menuRight, menuRightOld) && c % 7 != 6) {
        sound(SND_MENU_DOWNRIGHT);
        c++;
    } else if (pressed(menuDown, menuDownOld) && c <= 146) {
        sound(SND_MENU_DOWNRIGHT);
        toPageArrowDown();
        c += 7;
    }
    // The blank cells are stepped over, toward the badges of their row.
    c = c < 0 ? 0 : c > BB_GRID_CELLS - 1 ? BB_GRID_CELLS - 1 : c;
    // Cells 21 and 28 begin their rows and 27 and 34 end theirs, so each moves one cell inward.
    // Left from 22 therefore ends on 22 again. This has to come before the badge lookup below.
    if (c == 21)
        c = 22;
    else if (c == 28)
        c = 29;
    else if (c == 27)
        c = 26;
    else if (c == 34)
        c = 33;
    // A new badge is seen once the cursor rests on it in the page.
    int32_t id = bbPosIndex[c];
    // Checked on every step and not just after a move, so the badge under the cursor when the page
    // gains focus is marked too.
    if (BB_flag[id] == PROGRESS_NEW) {
        BB_flag[id] = PROGRESS_SEEN;
        screenSetExtrasNEWFlags();
    }
}

bool updateGalleryPage()
{
    int32_t& g = EXTRA_GAL_INDEX;
    // The index is brought into range before it is used on ART_FLAG.
    if (g < 0 || g >= GALLERY_PICTURES)
        g = 0;
    if (pressed(menuAccept, menuAcceptOld)) {
        // The order of the tests matters: a locked picture with a key at hand is opened, one
        // without a key is refused, and only a picture already open is shown.
        if (ART_FLAG[g] == PROGRESS_LOCKED && extraGAL_KEYS != 0) {
            extraGAL_KEYS--;
            ART_FLAG[g] = PROGRESS_SEEN;
            screenSetExtrasNEWFlags();
            sound(SND_MENU_SELECTED); // open now, shown on the next accept
        } else if (!open(ART_FLAG[g])) {
            sound(SND_MENU_BLOCKED);
        } else {
            galleryOpenPicture(g);
            return true; // opened or not, the step ends
        }
    } else if (pressed(menuLeft, menuLeftOld) && g % 4 != 0) {
        sound(SND_MENU_UPLEFT);
        g--;
    } else if (pressed(menuRight, menuRightOld) && g % 4 != 3) {
        sound(SND_MENU_DOWNRIGHT);
        if (g < GALLERY_PICTURES - 1)
            g++;
    } else if (pressed(menuUp, menuUpOld)) {
        sound(SND_MENU_UPLEFT);
        if (g < 4) {
            EXTRA_IN_TOOLBAR = 1;
        } else {
            g -= 4;
            toPageArrowUp();
        }
    } else if (pressed(menuDown, menuDownOld) && g <= 15) {
        sound(SND_MENU_DOWNRIGHT);
        toPageArrowDown();
        // Where no picture lies straight below, the cursor goes to the last one.
        g = g + 4 > GALLERY_PICTURES - 1 ? GALLERY_PICTURES - 1 : g + 4;
    }
    return false;
}

bool updateVideos()
{
    int32_t& v = EXTRA_VID_INDEX;
    if (v < 0 || v >= extraVID_MAX)
        v = 0;
    if (pressed(menuAccept, menuAcceptOld)) {
        sound(SND_MENU_SELECTED);
        screenCalls.music(MUSIC_STOP);
        // Videos are numbered from 1 and the cursor from 0, so the first entry plays video 1.
        startVideo(v + 1, SCREEN_EXTRAS, 6, 6, 0); // the front-end music comes back with the extras
        return true;
    }
    if (pressed(menuUp, menuUpOld)) {
        sound(SND_MENU_UPLEFT);
        if (v < 1) {
            EXTRA_IN_TOOLBAR = 1;
        } else {
            v--;
            toPageArrowUp();
        }
    } else if (pressed(menuDown, menuDownOld)) {
        if (v < extraVID_MAX - 1) {
            v++;
            toPageArrowDown();
            sound(SND_MENU_DOWNRIGHT);
        } else {
            sound(SND_MENU_BLOCKED);
        }
    }
    return false;
}

// The credits alone scroll while up or down is held.
void updateCredits()
{
    // This offset is shared with the credits roll, so either screen continues from where the other
    // left it.
    float& s = extraCrdOffsetY;
    if (menuUp) {
        if (s > 0.0f) {
            // From 5, one step up stops at 0 and the next step with up still held moves the focus
            // to the toolbar.
            s = s - 11.0f < 0.0f ? 0.0f : s - 11.0f;
            toPageArrowUp();
        } else {
            sound(SND_MENU_UPLEFT);
            EXTRA_IN_TOOLBAR = 1;
        }
    } else if (menuDown) {
        // The limit is tested before the move, so the offset can pass it by less than one step:
        // counted from 0, 7821 still moves on to 7832 and then stops.
        if (s < extraCrdBottomY) {
            s += 11.0f;
            toPageArrowDown();
        }
    }
}

void updatePage()
{
    bool ended = false;
    switch (EXTRA_INDEX) {
    case EXTRA_TAB_LEVELS: ended = updateLevels(); break;
    case EXTRA_TAB_BADGES: updateBadges(); break;
    case EXTRA_TAB_GALLERY: ended = updateGalleryPage(); break;
    case EXTRA_TAB_VIDEOS: ended = updateVideos(); break;
    default: updateCredits(); break;
    }
    // Cancel takes two stages: here it returns to the toolbar, and from there a further one goes
    // to the main menu. It is skipped after a step that ended, so that it cannot act on top of a
    // video or leaderboard just started.
    if (!ended && menuCancelFlag) {
        sound(SND_MENU_SELECTED);
        EXTRA_IN_TOOLBAR = 1;
    }
}

int lang() { return LANGUAGE == 1 ? 1 : 0; }

void newMarker(float x)
{
    const AtlasRect& n = GLOBAL_NEW_MARKER;
    GLDevice.glBindTexture(GL_TEXTURE_2D, globalGL);
    addImagePart((uint32_t)globalWidth, (uint32_t)globalHeight, (float)n.x, (float)n.y, (float)n.w, (float)n.h, x,
                 67.0f, (float)n.w, (float)n.h);
}

void pageAt(int tab, float x)
{
    if (x == 0.0f) {
        renderExtraScreen(tab);
        return;
    }
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(x, 0.0f, 0.0f);
    renderExtraScreen(tab);
    GLDevice.glPopMatrix();
}

} // namespace

void updateSCExtras()
{
    if (EXTRA_INDEX < 0 || EXTRA_INDEX >= EXTRAS_TABS)
        EXTRA_INDEX = EXTRA_TAB_LEVELS;
    // Only one focus runs per step, so the accept that enters the page is not also taken by the
    // page in that step.
    if (EXTRA_IN_TOOLBAR)
        updateToolbar();
    else
        updatePage();
}

void renderSCExtras()
{
    // The slide eases once per drawn frame; the two pages stay one screen width apart.
    if (extraXOffset != 0.0f)
        extraXOffset *= 0.75f;
    // Drawing uses bounded copies, as both values index lists or pages, and leaves the stored ones
    // unchanged.
    const int tab = EXTRA_INDEX >= 0 && EXTRA_INDEX < EXTRAS_TABS ? EXTRA_INDEX : 0;
    const int old = EXTRA_INDEX_OLD >= 0 && EXTRA_INDEX_OLD < EXTRAS_TABS ? EXTRA_INDEX_OLD : 0;
    // After a move right the offset is 1280: the first frame draws the new page at 960 and the old
    // one at -320, the next at 720 and -560.
    if (extraXOffset > 0.0f) {
        pageAt(tab, extraXOffset);
        pageAt(old, extraXOffset - 1280.0f);
    } else if (extraXOffset < 0.0f) {
        pageAt(tab, extraXOffset);
        pageAt(old, extraXOffset + 1280.0f);
    } else {
        pageAt(tab, 0.0f);
    }

    // Drawn after the pages, outside their translation, so the toolbar stays in place over the
    // slide. Its current tab pulses while the toolbar has the focus and is steady otherwise.
    GLDevice.glCallList(extraToolbarDL);
    if (EXTRA_IN_TOOLBAR)
        renderMenuItemPulseSlow(extraToolbarWhiteDL[lang()][tab], 0.0f, 0.0f);
    else
        GLDevice.glCallList(extraToolbarWhiteDL[lang()][tab]);
    renderDL(selectBackDL[extrasGlyphSet()], 35.0f, 650.0f);
    // Counted in drawn frames: a move sets 9, and held scrolling of the credits keeps setting it
    // again.
    if (extraUpArrowY)
        extraUpArrowY--;
    if (extraDnArrowY)
        extraDnArrowY--;

    // The columns follow the order of the markers array below, and the row is the language.
    const float markerX[2][3] = {{311, 492, 755}, {322, 553, 806}};
    const int32_t markers[3] = {NEW_extras_levels, NEW_extras_badges, NEW_extras_art};
    for (int k = 0; k < 3; k++)
        if (markers[k])
            newMarker(markerX[lang()][k]);
}
