// The menus' shared drawing: the button glyph chosen for each input device, the shared pulse, and the lesson
// names cut at the left of their row.
#include "frontend/buttons.h"
#include "frontend/drawing.h"
#include "frontend/menulists.h"
#include "frontend/optionslists.h"
#include "frontend/selection.h"
#include "frontend/selectionlists.h"
#include "frontend/textures.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/scores.h"
#include "support/glrecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lists called by the trace.
std::vector<uint32_t> listsCalled()
{
    std::vector<uint32_t> out;
    // The prefix with its bracket is 11 characters long, so substr(11) starts at the id and stoul
    // stops at the closing bracket: "glCallList(41)" gives 41.
    for (const std::string& c : glTrace)
        if (c.rfind("glCallList(", 0) == 0)
            out.push_back((uint32_t)std::stoul(c.substr(11)));
    return out;
}

// The lists get ids from ranges that do not overlap, so the first list called in a draw tells
// which glyph was picked, from which set and for which button.
TEST(Buttons, EachKindShowsTheGlyphOfTheDeviceInUse)
{
    // Ids by what they stand for: A 10+set, B 20+set, Y 30+set, keys 41..43, back 50+index, small 60.., 70+8s+b.
    for (int s = 0; s < 3; s++) {
        globalADL[s] = 10 + s;
        globalBDL[s] = 20 + s;
        globalYDL[s] = 30 + s;
        for (int b = 0; b < 8; b++)
            opContGPDL[s][b] = 70 + 8 * s + b;
    }
    globalSpaceDL = 41, globalEscapeDL = 42, globalLShiftDL = 43;
    for (int g = 0; g < 5; g++)
        selectBackDL[g] = 50 + g;
    opButtonDL[0] = 60;
    struct Case {
        int type, glyphs, region;
        uint32_t accept, cancel, other, back, small;
    };
    // A swapped layout takes accept from the B lists: set 1 gives 21 and cancel 11. The small
    // glyph swaps the same way, 70 + 8 * 1 + 1 = 79, and set 2 gives 86, or 87 with the region
    // swap. The back hint uses index 0 for the keyboard, 1 to 3 for the pad sets and 4 for the
    // region swap.
    const Case cases[] = {
        {0, 0, 0, 41, 42, 43, 50, 60}, // keyboard
        {0, 2, 1, 41, 42, 43, 50, 60}, // keyboard, whatever pad was seen
        {1, 0, 0, 10, 20, 30, 51, 70}, // Xbox-style
        {1, 1, 0, 21, 11, 31, 52, 79}, // Nintendo-style: accept on the east button
        {1, 2, 0, 12, 22, 32, 53, 86}, // PlayStation-style
        {1, 2, 1, 22, 12, 32, 54, 87}, // PlayStation-style with the region swap
        {2, 0, 0, 0, 0, 0, 51, 0},     // no such device: only the back hint, of the pad set
    };
    for (const Case& c : cases) {
        INPUT_TYPE = c.type;
        INPUT_GLYPHS = c.glyphs;
        INPUT_GLYPHREGION = c.region;
        std::vector<uint32_t> got;
        for (int kind = 0; kind < 4; kind++) {
            glRecorderInstall();
            renderButton(kind, 409, 368);
            std::vector<uint32_t> l = listsCalled();
            // No list above has id 0, so 0 can stand for a draw that called no list, as the last
            // case expects for most kinds.
            got.push_back(l.empty() ? 0 : l[0]);
        }
        glRecorderInstall();
        renderSmButton(BUTTON_ACCEPT, 5, 6);
        std::vector<uint32_t> l = listsCalled();
        got.push_back(l.empty() ? 0 : l[0]);
        EXPECT_EQ(got, (std::vector<uint32_t>{c.accept, c.cancel, c.other, c.back, c.small}))
            << "type " << c.type << " glyphs " << c.glyphs << " region " << c.region;
    }
    INPUT_TYPE = 0;
    INPUT_GLYPHS = 0;
    INPUT_GLYPHREGION = 0;
}

// The fade lives in globals and moves on by one step per draw, before the colour is set: from 0
// with a step of 32 the first draw already has alpha 32/255. Of the 58 calls in a cycle, 34 are
// opaque and 10 invisible, which leaves 14 in between.
TEST(Pulse, CyclesEvery58CallsOpaqueFor34AndInvisibleFor10)
{
    fade = 0;
    fadeInc = 32;
    int opaque = 0, invisible = 0;
    std::vector<std::string> first;
    for (int call = 0; call < 58 * 2; call++) {
        glRecorderInstall();
        renderMenuItemPulseSlow(7, 285, 546);
        if (call == 0)
            first = glTrace;
        // Counting both cycles would double the totals; the second one only has to bring fade and
        // fadeInc back to their start.
        if (call >= 58) // the second cycle starts where the first did
            continue;
        const std::string& colour = glTrace[0];
        opaque += colour == glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f);
        invisible += colour == glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 0.0f);
    }
    EXPECT_EQ(opaque, 34);
    EXPECT_EQ(invisible, 10);
    EXPECT_EQ(fade, 0);
    EXPECT_EQ(fadeInc, 32) << "back to the start after two cycles";
    // The closing white colour matters as much as the fade: without it whatever is drawn next
    // would inherit the pulse's alpha.
    const std::vector<std::string> want = {
        glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 32.0f / 255.0f),
        glCallText("glPushMatrix"),
        glCallText("glTranslatef", 285.0f, 546.0f, 0.0f),
        glCallText("glCallList", 7u),
        glCallText("glPopMatrix"),
        glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f),
    };
    EXPECT_EQ(glTraceMismatch(first, want), "");
    fade = 0;
    fadeInc = 32;
}

TEST(LessonNames, CutAtTheRowsLeftEdgeAndMarked)
{
    selectWidth = 1799;
    selectHeight = 3884;
    LANGUAGE = 0;
    struct Case {
        const char* what;
        int lesson;
        float scroll;
        int32_t flag;
        bool drawn;
        float atlasX, width, screenX; // of the name
        bool newMarker;
        float markerX;
    };
    // At no scroll lesson 1 starts 279 right of the row's edge at 795. Scrolled by 300 it would
    // start at 774, so 21 texels are cut and the rest begins at 795. Lesson 0 starts at 865 and is
    // 169 wide: scrolled by 240 it ends at 794, one short of the edge, and is not drawn. The
    // marker sits 24 left of the visible name's end: 795 + 139 - 24 = 910.
    const Case cases[] = {
        {"whole", 1, 0, PROGRESS_SEEN, true, 1365, 159, 795 + 279, false, 0},
        {"cut on the left", 1, 300, PROGRESS_SEEN, true, 1365 + 21, 159 - 21, 795, false, 0},
        {"new, cut", 0, 100, PROGRESS_NEW, true, 1195 + 30, 169 - 30, 795, true, 771 + 139},
        {"scrolled past", 0, 240, PROGRESS_NEW, false, 0, 0, 0, false, 0},
        {"locked", 2, 0, PROGRESS_LOCKED, true, 1525, 145, 795 + 478, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selecttutXPos = c.scroll;
        TUT_FLAG[c.lesson] = c.flag;
        glRecorderInstall();
        renderTutorialName(c.lesson);
        std::vector<std::string> corners;
        // The two calls after glBegin are the quad's first texture coordinate and vertex, so each
        // entry ties an atlas position to a screen position.
        for (size_t i = 0; i + 1 < glTrace.size(); i++)
            if (glTrace[i] == glCallText("glBegin", (GLenum)GL_QUADS))
                corners.push_back(glTrace[i + 1] + " " + glTrace[i + 2]);
        std::vector<std::string> want;
        float y = 2386; // the first row of names
        if (c.drawn)
            want.push_back(glCallText("glTexCoord2f", c.atlasX / 1799.0f, y / 3884.0f) + " " +
                           glCallText("glVertex2f", c.screenX, 269.0f));
        if (c.newMarker)
            want.push_back(glCallText("glTexCoord2f", 1657.0f / 1799.0f, 1844.0f / 3884.0f) + " " +
                           glCallText("glVertex2f", c.markerX, 245.0f));
        EXPECT_EQ(corners, want);
        bool halfAlpha = false;
        for (const std::string& t : glTrace)
            halfAlpha |= t == glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 0.5f);
        EXPECT_EQ(halfAlpha, c.flag == PROGRESS_LOCKED && c.drawn);
        TUT_FLAG[c.lesson] = PROGRESS_NEW;
    }
    selecttutXPos = 0;
}

} // namespace
