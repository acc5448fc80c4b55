// The lesson overlay: the message panel on screen with the player's own keys or buttons set into it, the pulsing
// confirm glyph of the summary pages and the lesson's title panel, all cut from one sheet of the language folder.
#include "tutorial/overlay.h"
#include "effects/hud.h"
#include "frontend/drawing.h"
#include "frontend/frontstate.h"
#include "frontend/optionslists.h"
#include "render/gldevice.h"
#include "render/image.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/input.h"
#include "tutorial/lessonstate.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorialatlas.h"

#include <cstdlib>

// Cuts one picture into GL display lists and draws the lesson messages from them. initTutorial
// loads the sheet, makes the texture and fills the three list arrays, so it has to run before
// tutRender has anything to draw. Each frame tutRender reads the lesson machine's panel, state and
// timer, without changing them, and picks a layout. Glyphs go through controlGlyphList, which
// looks up the current binding on each call, so a rebound key shows without rebuilding lists.
// tutorialCleanup releases the lists and the texture.
unsigned int tutorialGL = 0;
uint32_t tutorialWidth = 0, tutorialHeight = 0;
uint32_t TUT_M_DL[TUTORIAL_PANELS];
uint32_t TUT_F_DL[12];
uint32_t tutKBDL[TUTORIAL_GLYPHS];
// The row is INPUT_TYPE, 0 for keys and 1 for a pad: CONTROL_SIDEWAYS (3) gives cell 45 on keys
// and 69 on a pad. controlGlyphList answers controls 8 and 9 from the bindings before it reaches
// this table.
const int32_t controlDisplayIndex[2][10] = {
    {55, 18, 32, 45, 57, 49, 0, 4, 58, 60},
    {68, 67, 69, 69, 68, 67, 69, 69, 62, 61},
};

namespace {

constexpr const char* TUTORIAL_PICTURE = "Screens/tutorial.png";

// The bound key's tile, or the bound button in the pad's label set; a binding read from config.txt that names
// no tile or no button draws nothing.
uint32_t boundControlList(int32_t keySlot, int32_t padSlot)
{
    if (INPUT_TYPE == 0) {
        // The mask keeps the index within 0 to 255 even for a negative or oversized binding.
        int32_t tile = scanToPos[static_cast<uint32_t>(inArray[keySlot]) & 0xFF];
        return tile >= 0 && tile < KEY_TILE_LISTS ? opContKeyDL[tile] : 0;
    }
    if (INPUT_TYPE == 1) {
        int32_t button = inArray[padSlot];
        return INPUT_GLYPHS >= 0 && INPUT_GLYPHS < 3 && button >= 0 && button < 8 ? opContGPDL[INPUT_GLYPHS][button]
                                                                                  : 0;
    }
    return 0;
}

void drawTitle()
{
    if (SELECT_TUT_INDEX >= 0 && SELECT_TUT_INDEX < TUTORIAL_TITLES)
        GLDevice.glCallList(TUT_F_DL[SELECT_TUT_INDEX]);
}

} // namespace

uint32_t controlGlyphList(int32_t control)
{
    // Attack and jump must be tested first, since the range check below turns away controls above
    // 7.
    if (control == CONTROL_ATTACK)
        return boundControlList(IN_KB_ATTACK, IN_GP_ATTACK);
    if (control == CONTROL_JUMP)
        return boundControlList(IN_KB_JUMP, IN_GP_JUMP);
    if (control < 0 || control > 7 || INPUT_TYPE < 0 || INPUT_TYPE > 1)
        return 0;
    return tutKBDL[controlDisplayIndex[INPUT_TYPE][control]];
}

void drawButton(int32_t control, float x, float y)
{
    if (uint32_t list = controlGlyphList(control))
        renderDL(list, x, y);
}

void tutorialPrefetch() { renderPrefetchImage(LANG_DIR, TUTORIAL_PICTURE); }

int initTutorial()
{
    uint8_t* texels = nullptr;
    int32_t w = 0, h = 0, tw = 0, th = 0;
    uint32_t r = renderLoadImage(&texels, &w, &h, LANG_DIR, TUTORIAL_PICTURE, &tw, &th);
    if (r != 0)
        return static_cast<int>(r);
    tutorialWidth = static_cast<uint32_t>(w);
    tutorialHeight = static_cast<uint32_t>(h);
    tutorialGL = renderMakeTexture(texels, tw, th, nullptr);
    free(texels);
    const float aw = static_cast<float>(w), ah = static_cast<float>(h);
    auto cut = [&](const AtlasRect& c, float dx, float dy) {
        return makeDisplayList(tutorialGL, static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                               static_cast<float>(c.h), aw, ah, dx, dy);
    };
    for (int i = 0; i < TUTORIAL_PANELS; i++)
        TUT_M_DL[i] = i < 14 ? cut(tutorialPanelRect(i), 145.0f, 270.0f) : cut(tutorialPanelRect(i), 0.0f, 0.0f);
    for (int i = 0; i < TUTORIAL_TITLES; i++)
        TUT_F_DL[i] = cut(tutorialTitleRect(i), 70.0f, 100.0f);
    for (int i = 0; i < TUTORIAL_GLYPHS; i++)
        tutKBDL[i] = cut(tutorialGlyphRect(i), 0.0f, 0.0f);
    return 0;
}

void tutRender()
{
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const int32_t m = TUTORIAL_MESSAGE[0];
    if (m < 0 || m >= TUTORIAL_PANELS) {
        drawTitle();
        return;
    }
    if (TUTORIAL_STATE == TUTSTATE_SUMMARY || TUTORIAL_STATE == TUTSTATE_SUMMARY2) {
        GLDevice.glCallList(TUT_M_DL[m]); // at its own place
        if (tutorial_timer == 0) {        // an Accept press would now be taken
            GLDevice.glPushMatrix();
            GLDevice.glTranslatef(-127.0f, -245.0f, 0.0f);
            renderPulsingA();
            GLDevice.glPopMatrix();
        }
    } else {
        // These two lessons show the panel 340 units further right.
        const bool right = SELECT_TUT_INDEX == LESSON_AIR_JUGGLE || SELECT_TUT_INDEX == LESSON_DROP_KILL;
        GLDevice.glPushMatrix();
        GLDevice.glTranslatef(right ? 748.0f : 408.0f, 510.0f, 0.0f);
        GLDevice.glCallList(TUT_M_DL[m]);
        // The glyph table has columns for languages 0 and 1 only; this test keeps LANGUAGE a valid
        // index below.
        if (LANGUAGE == 0 || LANGUAGE == 1)
            for (const TutorialPanelGlyphs& p : TUTORIAL_PANEL_GLYPHS) {
                if (p.panel != m)
                    continue;
                // Panel 28 gets panel 34 laid over it, then its own glyphs. The order matters, as
                // a panel drawn later would cover them.
                if (p.over >= 0)
                    GLDevice.glCallList(TUT_M_DL[p.over]);
                for (int k = 0; k < p.count; k++) {
                    const TutorialGlyphPlace& g = p.glyphs[LANGUAGE][k];
                    // Places count from the panel's origin: in language 0, panel 28's down glyph
                    // at (308, 19) lands at (716, 529) when the panel stands at (408, 510).
                    drawButton(g.control, g.x, g.y);
                }
            }
        GLDevice.glPopMatrix();
    }
    if (m != TUTPANEL_INTRO)
        drawTitle();
}

void tutorialCleanup()
{
    auto drop = [](uint32_t* lists, int n) {
        for (int i = 0; i < n; i++)
            if (lists[i]) {
                GLDevice.glDeleteLists(lists[i], 1);
                // Zeroing the name makes a repeated cleanup skip this entry.
                lists[i] = 0;
            }
    };
    drop(TUT_M_DL, TUTORIAL_PANELS);
    drop(TUT_F_DL, TUTORIAL_TITLES);
    drop(tutKBDL, TUTORIAL_GLYPHS);
    if (tutorialGL) {
        GLDevice.glDeleteTextures(1, &tutorialGL);
        tutorialGL = 0;
    }
}
