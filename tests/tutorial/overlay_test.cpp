// The lesson overlay through the recording GLDevice: the sheet's cells at their places, and what one frame of the
// overlay draws for a panel, a state, a lesson, a language and the bindings.
#include "frontend/frontstate.h"
#include "frontend/optionslists.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/folders.h"
#include "shell/input.h"
#include "support/glrecorder.h"
#include "support/worldfixture.h"
#include "tutorial/lessonstate.h"
#include "tutorial/overlay.h"
#include "tutorial/tutorial.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Loads the real lesson sheet with the recorder in place of GL, and gives the options page's tiles
// made-up list numbers, so that a traced glCallList tells which tile was drawn.
struct Overlay : ::testing::Test {
    void SetUp() override
    {
        // Comes before initTutorial(), whose display lists the recorder has to hold for
        // glRecorderList() to return them later.
        glRecorderInstall();
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        ASSERT_EQ(initTutorial(), 0) << "the demo's sheet loads";
        configResetDefaults();
        INPUT_TYPE = 0;
        INPUT_GLYPHS = 0;
        for (int k = 0; k < KEY_TILE_LISTS; k++)
            opContKeyDL[k] = 5000 + k; // stand-ins for the options page's key tiles
        // Three label sets of eight buttons, each with its own number: set 2, button 1 is 6000 + 2
        // * 8 + 1 = 6017.
        for (int s = 0; s < 3; s++)
            for (int b = 0; b < 8; b++)
                opContGPDL[s][b] = 6000 + s * 8 + b;
    }
    // The key tiles are globals outside the lesson overlay, so tutorialCleanup() is followed by
    // clearing the made-up numbers.
    void TearDown() override
    {
        tutorialCleanup();
        for (uint32_t& l : opContKeyDL)
            l = 0;
    }
    // The calls of one overlay frame that place or draw: list calls and translations.
    std::vector<std::string> frame()
    {
        // Drops what was traced before, so only this frame's calls are looked at. Everything but
        // list calls and translations is then filtered out, which leaves the tests indifferent to
        // colours, matrix pushes and other state, but strict about order.
        glTrace.clear();
        tutRender();
        std::vector<std::string> out;
        for (const std::string& c : glTrace)
            if (c.rfind("glCallList", 0) == 0 || c.rfind("glTranslatef", 0) == 0)
                out.push_back(c);
        return out;
    }
};

// Expected calls are built with the recorder's own formatter, so their text can be compared with
// the trace directly.
std::string call(uint32_t list) { return glCallText("glCallList", list); }
std::string move(float x, float y) { return glCallText("glTranslatef", x, y, 0.0f); }

} // namespace

// Reads back the recorded display lists and compares each with the full sequence of calls for one
// textured quad, for a sample of panels, titles and key tiles.
TEST_F(Overlay, TheSheetsCellsLieAtTheirPlaces)
{
    // x, y, w and h are the cell in sheet pixels; dx and dy are where the quad's top left corner
    // is drawn. The quad keeps the cell's size.
    struct Cell {
        uint32_t list;
        float x, y, w, h, dx, dy;
    };
    const float W = (float)tutorialWidth, H = (float)tutorialHeight;
    // The least size that holds the cells below: 1453 + 464 = 1917 across and 2699 + 48 = 2747
    // down.
    ASSERT_GE(W, 1917.0f);
    ASSERT_GE(H, 2747.0f);
    // The samples lie far apart in the sheet's columns, so a wrong row height adds up and shows:
    // panel 13 is at 13 * 180 = 2340, and panel 31 is 17 rows of 140 below panel 14, at 2380.
    const Cell cells[] = {
        {TUT_M_DL[0], 0, 0, 989, 180, 145, 270},       {TUT_M_DL[13], 0, 2340, 989, 180, 145, 270},
        {TUT_M_DL[14], 989, 0, 464, 140, 0, 0},        {TUT_M_DL[31], 989, 2380, 464, 140, 0, 0},
        {TUT_M_DL[41], 1453, 1260, 464, 140, 0, 0},    {TUT_F_DL[6], 1638, 2520, 273, 131, 70, 100},
        {TUT_F_DL[10], 1453, 1996, 273, 131, 70, 100}, {tutKBDL[37], 1776, 2651, 48, 48, 0, 0},
        {tutKBDL[69], 1488, 2699, 48, 48, 0, 0},
    };
    for (const Cell& c : cells) {
        // The corners go from the top left to the top right, bottom right and bottom left. Each
        // texture coordinate comes before its vertex, because glVertex2f takes the coordinate
        // current at that moment. Pixels are divided by the loaded sheet's size to get the 0 to 1
        // range.
        std::vector<std::string> want = {glCallText("glBindTexture", GL_TEXTURE_2D, tutorialGL),
                                         glCallText("glBegin", GL_QUADS),
                                         glCallText("glTexCoord2f", c.x / W, c.y / H),
                                         glCallText("glVertex2f", c.dx, c.dy),
                                         glCallText("glTexCoord2f", (c.x + c.w) / W, c.y / H),
                                         glCallText("glVertex2f", c.dx + c.w, c.dy),
                                         glCallText("glTexCoord2f", (c.x + c.w) / W, (c.y + c.h) / H),
                                         glCallText("glVertex2f", c.dx + c.w, c.dy + c.h),
                                         glCallText("glTexCoord2f", c.x / W, (c.y + c.h) / H),
                                         glCallText("glVertex2f", c.dx, c.dy + c.h),
                                         glCallText("glEnd")};
        EXPECT_EQ(glTraceMismatch(glRecorderList(c.list), want), "") << "cell at " << c.x << "," << c.y;
    }
}

// Sets the globals the overlay reads, draws one frame per case and compares its list calls and
// translations, in order, with the expected ones.
TEST_F(Overlay, OneFrameDrawsThePanelItsGlyphsAndTheTitle)
{
    struct Case {
        const char* name;
        int32_t panel, state, timer, lesson, language;
        // Run after the defaults are restored, to change bindings or the input type; null leaves
        // the defaults.
        std::function<void()> setup;
        // The entry "pulse" is no GL call but a mark that is filled in from the frame itself
        // before the comparison.
        std::vector<std::string> want;
    };
    // Read here, after SetUp has filled the tiles, so it holds 5058.
    const uint32_t kbAttackX = opContKeyDL[58]; // x, the default attack key
    // Where a row has them, the calls come as the panel's translation, the panel, a translation
    // and a tile for each glyph, and the title last. The title's list follows the lesson number.
    // Lesson 3 places its panel at 408 and lesson 7 at 748, which is the 340 units.
    const Case cases[] = {
        {"no panel: only the title", -1, 8, 0, 3, 0, nullptr, {call(TUT_F_DL[3])}},
        {"a summary page waiting", 5, 11, 1, 3, 0, nullptr, {call(TUT_M_DL[5]), call(TUT_F_DL[3])}},
        {"a summary page ready: the pulse",
         5,
         11,
         0,
         3,
         0,
         nullptr,
         {call(TUT_M_DL[5]), move(-127, -245), "pulse", call(TUT_F_DL[3])}},
        {"the intro page has no title", 0, 12, 1, 0, 0, nullptr, {call(TUT_M_DL[0])}},
        {"lesson 7 draws 340 units further right",
         34,
         8,
         0,
         7,
         0,
         nullptr,
         {move(748, 510), call(TUT_M_DL[34]), move(308, 19), call(tutKBDL[55]), move(271, 58), call(kbAttackX),
          call(TUT_F_DL[7])}},
        {"panel 28 lays 34 over it",
         28,
         4,
         0,
         8,
         1,
         nullptr,
         {move(748, 510), call(TUT_M_DL[28]), call(TUT_M_DL[34]), move(156, 19), call(tutKBDL[18]), move(140, 58),
          call(kbAttackX), call(TUT_F_DL[8])}},
        {"three attack glyphs",
         38,
         4,
         0,
         3,
         0,
         nullptr,
         {move(408, 510), call(TUT_M_DL[38]), move(229, 44), call(kbAttackX), move(281, 44), call(kbAttackX),
          move(333, 44), call(kbAttackX), call(TUT_F_DL[3])}},
        {"attack rebound to c",
         31,
         3,
         0,
         2,
         0,
         [] { inArray[IN_KB_ATTACK] = 'c'; },
         {move(408, 510), call(TUT_M_DL[31]), move(273, 58), call(opContKeyDL[3]), call(TUT_F_DL[2])}},
        {"a controller's label set",
         30,
         6,
         0,
         3,
         0,
         [] {
             // Type 1 takes the tiles from the controller sets and INPUT_GLYPHS picks the set, so
             // jump on button 1 must draw opContGPDL[2][1].
             INPUT_TYPE = 1;
             INPUT_GLYPHS = 2;
             inArray[IN_GP_JUMP] = 1;
         },
         {move(408, 510), call(TUT_M_DL[30]), move(311, 44), call(opContGPDL[2][1]), call(TUT_F_DL[3])}},
        {"another input type: no attack glyph",
         31,
         3,
         0,
         2,
         0,
         [] { INPUT_TYPE = 2; },
         {move(408, 510), call(TUT_M_DL[31]), call(TUT_F_DL[2])}},
        {"a binding outside the buttons draws nothing",
         31,
         3,
         0,
         2,
         0,
         [] {
             INPUT_TYPE = 1;
             // A label set has eight tiles, 0 to 7, so 40 has none. The frame must leave out the
             // glyph and its translation, and still draw the panel and the title.
             inArray[IN_GP_ATTACK] = 40;
         },
         {move(408, 510), call(TUT_M_DL[31]), call(TUT_F_DL[2])}},
        {"a key without a tile draws nothing",
         31,
         3,
         0,
         2,
         0,
         [] {
             // Looks for the first scancode with a negative place, which is one without a tile, so
             // the row does not depend on a particular key.
             int k = 0;
             while (k < 256 && scanToPos[(size_t)k] >= 0)
                 k++;
             // SDL builds the keycode of a key without a character from its scancode with this bit
             // set.
             inArray[IN_KB_ATTACK] = 0x4000'0000 | k; // a hand-edited config.txt's key
         },
         {move(408, 510), call(TUT_M_DL[31]), call(TUT_F_DL[2])}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the bindings and input type of the row before, so the rows do not depend on their
        // order.
        configResetDefaults();
        INPUT_TYPE = 0;
        INPUT_GLYPHS = 0;
        if (c.setup)
            c.setup();
        TUTORIAL_MESSAGE[0] = c.panel;
        TUTORIAL_STATE = c.state;
        tutorial_timer = c.timer;
        SELECT_TUT_INDEX = c.lesson;
        LANGUAGE = c.language;
        std::vector<std::string> got = frame();
        // The pulse draws HUD lists of its own between the translation and the title: one placeholder for them.
        std::vector<std::string> want = c.want;
        for (size_t i = 0; i < want.size(); i++)
            if (want[i] == "pulse") {
                // Guards the read of got[i]. Whatever call stands at that place is accepted, but
                // there has to be one, and the title must still follow it.
                ASSERT_GT(got.size(), i);
                want[i] = got[i];
            }
        EXPECT_EQ(glTraceMismatch(got, want), "");
    }
    // SetUp does not set LANGUAGE, so without this the last row's value would carry over into
    // later tests.
    LANGUAGE = 0;
    INPUT_TYPE = 0;
    configResetDefaults();
}
