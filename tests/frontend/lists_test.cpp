// The screen resources on the content the build writes, through the recording GLDevice: every display list of the
// menus and the level selection against its atlas and screen rectangles (typed here from the tables of the
// pages, not taken from the code's own), the order in which a missing picture stops the start-up, and an atlas
// shrunk to the texture limit addressed as at full size.
#include "frontend/extraslists.h"
#include "frontend/menulists.h"
#include "frontend/optionslists.h"
#include "frontend/resources.h"
#include "frontend/screens.h"
#include "frontend/selectionlists.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/glrecorder.h"
#include "support/pictures.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Starts the screens with GL calls recorded, then compares what the display lists hold with call
// texts worked out from tables of pieces. quads turns pieces into those texts, and everyList pairs
// them with the ids of the built lists. Both read the globals that initScreens fills, so the
// expectations have to be built after startScreens. That function also swaps the video and music
// hooks for stubs while the start-up runs. The further tests repeat the start under a lower
// texture limit and on content trees that lack one picture.
std::string buildDir()
{
    // Without the variable the working directory counts as the build directory, so the tests then
    // have to be run from there.
    const char* b = getenv("QUORVANE_BUILD_DIR");
    return b ? std::string(b) + "/" : std::string("./");
}

std::vector<int> videosStarted;
// The comma expression notes the id first and then yields the fixed result 1628.
int recordStart(int id) { return videosStarted.push_back(id), 1628; }
int noPlay() { return -1; }
void noDraw(float) {}
void noStop() {}
void noMusic(int) {}
void noCheckpoints() {}

// Starts the screens on a content tree with the recorder in place of GL.
void startScreens(const std::string& base)
{
    // A failed ASSERT leaves just this function and not the test that called it; the caller
    // carries on with its own checks.
    ASSERT_TRUE(folderSetBaseDirectory(base.c_str()));
    glRecorderInstall();
    videosStarted.clear();
    // Filled by position, so the stubs have to follow the order of the hooks in the struct.
    screenCalls = {recordStart, noPlay, noDraw, noStop, noMusic, noCheckpoints};
    // Cleared here so that the value seen afterwards tells about this start and not an earlier
    // one.
    errorRaised = 0;
    GAME_STATE = GAME_STATE_MENU;
    initScreens();
    // Put back as soon as the start-up is over, so videosStarted holds what initScreens itself
    // started.
    screenCalls = SCREEN_CALLS_OF_THE_GAME;
}

// One piece: an atlas and its rectangle, the screen place and, when given, the screen size.
struct Atlas {
    // Pointers, because the constants below are set up before a texture is loaded; quads reads the
    // id and the size through them when the expectation is built.
    const unsigned int* texture;
    const int32_t *w, *h;
};
const Atlas GLOBAL = {&globalGL, &globalWidth, &globalHeight};
const Atlas MAIN = {&mainGL, &mainWidth, &mainHeight};
const Atlas SELECT = {&selectGL, &selectWidth, &selectHeight};
const Atlas RANK = {&rankGL, &rankWidth, &rankHeight};
const Atlas OPTIONS = {&optionGenGL, &optionGenWidth, &optionGenHeight};
const Atlas CONTROLLER = {&controllerGL, &controllerWidth, &controllerHeight};
const Atlas EXTRA = {&extraGL, &extraWidth, &extraHeight};

// Lower-case numbers are atlas pixels, capitals are screen places. A W or H of 0 keeps the piece's
// own size; with {GLOBAL, 1701, 1053, 1, 1, 425, 336, 430, 48} a single pixel is stretched over
// 430 x 48. The order of the pieces is the order of drawing.
struct Piece {
    Atlas atlas;
    float x, y, w, h, X, Y, W = 0, H = 0;
};

// The calls a list compiles: the binds, then per piece its quad in single precision.
std::vector<std::string> quads(const std::vector<Piece>& pieces, bool binds = true)
{
    std::vector<std::string> out;
    // Without binds the first piece's atlas counts as bound already, so the list is expected to
    // rely on its caller for it. A change to another atlas further on would still expect a bind.
    const unsigned int* bound = binds ? nullptr : pieces[0].atlas.texture;
    for (const Piece& p : pieces) {
        // A bind is expected just where the atlas changes: pieces from GLOBAL, GLOBAL and then
        // MAIN give two binds, not three.
        if (p.atlas.texture != bound)
            out.push_back(glCallText("glBindTexture", (GLenum)GL_TEXTURE_2D, *p.atlas.texture));
        bound = p.atlas.texture;
        // The corners go clockwise from the upper left. The piece {1, 1, 1280, 720} at (0, 0) of
        // the 2134 x 1752 global atlas runs from 1/2134 to 1281/2134 across and from 1/1752 to
        // 721/1752 down, onto the screen corners (0, 0) and (1280, 720).
        float aw = (float)*p.atlas.w, ah = (float)*p.atlas.h;
        float W = p.W ? p.W : p.w, H = p.H ? p.H : p.h;
        out.push_back(glCallText("glBegin", (GLenum)GL_QUADS));
        out.push_back(glCallText("glTexCoord2f", p.x / aw, p.y / ah));
        out.push_back(glCallText("glVertex2f", p.X, p.Y));
        out.push_back(glCallText("glTexCoord2f", (p.x + p.w) / aw, p.y / ah));
        out.push_back(glCallText("glVertex2f", p.X + W, p.Y));
        out.push_back(glCallText("glTexCoord2f", (p.x + p.w) / aw, (p.y + p.h) / ah));
        out.push_back(glCallText("glVertex2f", p.X + W, p.Y + H));
        out.push_back(glCallText("glTexCoord2f", p.x / aw, (p.y + p.h) / ah));
        out.push_back(glCallText("glVertex2f", p.X, p.Y + H));
        out.push_back(glCallText("glEnd"));
    }
    return out;
}

// The list id is copied when the case is made, so after a new start the cases have to be built
// again; the name serves the failure messages.
struct ListCase {
    std::string name;
    uint32_t list;
    std::vector<std::string> calls;
};

// Three pieces of the global atlas are common to these dialogs and come first; the arguments give
// the one that differs. With MAIN as its atlas, as in mainQuitConfirmDL, the expected calls gain a
// second bind before that last piece.
std::vector<Piece> dialog(Atlas a, float x, float y, float w, float h, float X, float Y)
{
    return {{GLOBAL, 1282, 660, 626, 230, 323, 245},
            {GLOBAL, 1969, 1340, 49, 25, 473, 387},
            {GLOBAL, 1969, 1366, 99, 25, 758, 387},
            {a, x, y, w, h, X, Y}};
}

// The extras screen's and the gallery viewer's lists, from the extras pages' tables.
void extrasLists(std::vector<ListCase>& c)
{
    // Adds one expected list. Passing false for binds marks a list that is drawn with its atlas
    // already bound.
    auto one = [&](const std::string& n, uint32_t l, std::vector<Piece> p, bool binds = true) {
        c.push_back({n, l, quads(p, binds)});
    };
    const std::vector<std::vector<Piece>> tabs = {
        {{EXTRA, 1120, 1, 129, 592, 1151, 128}, {EXTRA, 575, 272, 124, 90, 1091, 547}},
        {{EXTRA, 900, 1, 349, 592, 931, 128},
         {EXTRA, 1710, 1267, 199, 199, 951, 151},
         {EXTRA, 1911, 1268, 211, 131, 931, 508},
         {EXTRA, 1235, 1352, 1, 1, 950, 406, 192, 2}},
        {{EXTRA, 1120, 1, 129, 592, 1151, 128},
         {EXTRA, 992, 25, 128, 251, 1023, 152},
         {EXTRA, 2232, 1270, 138, 99, 1078, 591},
         {EXTRA, 1235, 1352, 1, 1, 622, 635, 400, 2}},
        {{EXTRA, 813, 1, 436, 592, 844, 128},
         {EXTRA, 1235, 1352, 1, 1, 871, 335, 343, 2},
         {EXTRA, 1400, 2440, 427, 92, 399, 200}}, // the scenes' heading over the empty band above the first
        {{EXTRA, 924, 1, 325, 592, 955, 128}},
    };
    // The full-screen page comes from the global atlas and the tab's pieces from the extras atlas,
    // so two binds are expected however many pieces a tab has.
    for (int t = 0; t < 5; t++) {
        std::vector<Piece> p = {{GLOBAL, 1, 1, 1280, 720, 0, 0}};
        p.insert(p.end(), tabs[t].begin(), tabs[t].end());
        one("extraBkgDL " + std::to_string(t), extraBkgDL[t], p);
    }
    one("extraToolbarDL", extraToolbarDL, {{EXTRA, 11, 941, 1280, 152, 0, 0}});
    // By language and tab: atlas x, atlas y, width and then the screen x, not a height. The height
    // depends on the language index alone, 30 for the first and 31 for the second.
    const float white[2][5][4] = {
        {{830, 1760, 216, 128},
         {1047, 1760, 115, 410},
         {1163, 1760, 197, 591},
         {1361, 1760, 106, 854},
         {1468, 1760, 125, 1027}},
        {{790, 1759, 211, 145},
         {1002, 1759, 179, 408},
         {1182, 1759, 202, 638},
         {1385, 1759, 83, 892},
         {1469, 1759, 125, 1027}},
    };
    for (int l = 0; l < 2; l++)
        for (int t = 0; t < 5; t++) {
            const float* w = white[l][t];
            one("extraToolbarWhiteDL " + std::to_string(l) + " " + std::to_string(t), extraToolbarWhiteDL[l][t],
                {{EXTRA, w[0], w[1], w[2], l ? 31.0f : 30.0f, w[3], 84}});
        }
    // The side panel's flat pieces from colours B, B + 5, B + 10, B + 15 of row 598.
    auto panel = [](float b, bool lockedOrder) {
        // The three strips meet without overlap: the left edge covers 672 to 675, the back 675 to
        // 1073 and the right edge 1073 to 1076.
        Piece left = {EXTRA, b, 598, 1, 1, 672, 128, 3, 592}, right = {EXTRA, b, 598, 1, 1, 1073, 128, 3, 592},
              back = {EXTRA, b + 5, 598, 1, 1, 675, 128, 398, 592};
        // The picture would be the same in either order, but lists are compared call by call, so
        // the sealed panel's different order has to be matched.
        std::vector<Piece> p =
            lockedOrder ? std::vector<Piece>{left, back, right} : std::vector<Piece>{left, right, back};
        // This field ends at 128 + 382 = 510 and the next part begins at 511; that one ends at 708
        // and the strip below begins at 709. The back colour shows through as a line one pixel
        // high in both gaps.
        p.push_back({EXTRA, b + 10, 598, 1, 1, 676, 128, 396, 382});
        p.push_back({EXTRA, b + 10, 598, 1, 1, 676, 709, 396, 11});
        p.push_back({EXTRA, b + 15, 598, 1, 1, 676, 511, 396, 197});
        return p;
    };
    // The sealed panel's upper field holds a sealed page, in its middle.
    std::vector<Piece> sealed = panel(1157, true);
    // Centred in the upper field, which spans 676 to 1072 and 128 to 510: 739 + 270 / 2 = 874 and
    // 198 + 242 / 2 = 319 are its middle.
    sealed.push_back({EXTRA, 0, 0, 270, 242, 739, 198});
    one("extraLvlTBSidebarDL", extraLvlTBSidebarDL, sealed, false);
    // Atlas rectangle, screen place and screen size. The zeros keep the size as cut; the last two
    // pictures are squeezed in height from 327 to 314 and 321.
    const float pictures[5][8] = {
        {38, 1403, 324, 348, 712, 145, 0, 0},      {363, 1403, 370, 348, 689, 149, 0, 0},
        {735, 1403, 279, 354, 735, 142, 0, 0},     {75, 1758, 329, 327, 710, 162, 329, 314},
        {405, 1758, 333, 327, 710, 162, 333, 321},
    };
    for (int k = 0; k < 5; k++) {
        // Panels start 20 apart and take four colours at steps of 5, so panel 0 uses 1177 to 1192
        // and panel 1 begins at 1197. The sealed panel's 1157 lies one step before them.
        std::vector<Piece> p = panel(1177.0f + 20 * k, false);
        const float* q = pictures[k];
        p.push_back({EXTRA, q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]});
        p.push_back({EXTRA, 1911, 1400, 90, 35, 737, 666});
        one("extraLvlSidebarDL " + std::to_string(k), extraLvlSidebarDL[k], p, false);
    }
    one("extraLVLPlaySelectorDL", extraLVLPlaySelectorDL, {{EXTRA, 3004, 557, 260, 229, 0, 0}});
    one("extraLVLTearSelectorDL", extraLVLTearSelectorDL, {{EXTRA, 1322, 1498, 270, 242, 0, 0}});
    one("extraBBSelectorDL", extraBBSelectorDL, {{EXTRA, 2123, 1268, 108, 108, 0, 0}});
    one("extraGalSelectorDL", extraGalSelectorDL, {{EXTRA, 2740, 1268, 116, 117, 0, 0}});
    one("extraVidSelectorDL", extraVidSelectorDL, {{EXTRA, 2878, 1737, 440, 252, 0, 0}});
    // Four pictures to a row, with one pixel between neighbours. Picture 18 is in column 2 of row
    // 4, at x = 1292 + 804 = 2096 and y = 1 + 1008 = 1009.
    for (int i = 0; i < 19; i++)
        one("extraGalMiniDL " + std::to_string(i), extraGalMiniDL[i],
            {{EXTRA, 1292.0f + 402 * (i % 4), 1.0f + 252 * (i / 4), 401, 251, 622, 152}});
    // Written out because the last icon breaks the regular grid: it sits at y 1257 and not in the
    // row at 1737.
    const float icons[8][2] = {{1594, 1497}, {2022, 1497}, {2450, 1497}, {2878, 1497},
                               {1594, 1737}, {2022, 1737}, {2450, 1737}, {2878, 1257}};
    // The screen places run on in one column past the page's height of 720: icon 7 is at 306 + 258
    // * 7 = 2112.
    for (int i = 0; i < 8; i++)
        one("extraVidIconDL " + std::to_string(i), extraVidIconDL[i],
            {{EXTRA, icons[i][0], icons[i][1], 427, 239, 399, 306.0f + 258 * i}});
    const float glyphX[5] = {1392, 1498, 117, 223, 329};
    // The first number is the atlas row of glyph sets 0 and 1, the second that of sets 2 to 4.
    // Button 1 of set 3 is therefore cut at (223, 2496) with the size 105 x 46.
    const float buttonY[3][2] = {{1268, 2438}, {1326, 2496}, {1373, 2543}};
    const float buttonSize[3][2] = {{101, 57}, {105, 46}, {95, 49}};
    for (int b = 0; b < 3; b++)
        for (int g = 0; g < 5; g++)
            one("extraButtons " + std::to_string(b) + " " + std::to_string(g), extraButtons[b][g],
                {{EXTRA, glyphX[g], buttonY[b][g < 2 ? 0 : 1], buttonSize[b][0], buttonSize[b][1], 0, 0}});
    const float caption[5][2] = {{1025, 1791}, {740, 1791}, {474, 2445}, {759, 2445}, {1044, 2445}};
    for (int g = 0; g < 5; g++)
        one("galleryMenuDL " + std::to_string(g), galleryMenuDL[g],
            {{EXTRA, caption[g][0], caption[g][1], 284, 195, 94, 69}});
}

// Every list of the menus, the pause screen, the level selection and the button glyphs, from the pages' tables.
std::vector<ListCase> everyList()
{
    std::vector<ListCase> c;
    auto one = [&](const std::string& n, uint32_t l, std::vector<Piece> p, bool binds = true) {
        c.push_back({n, l, quads(p, binds)});
    };
    for (int r = 0; r < 5; r++)
        one("rankDL " + std::to_string(r), rankDL[r], {{RANK, 1, 1.0f + 129 * r, 436, 128, 146, 533}});
    // By button and then by set. Set 2 lies in the same column as set 1, 204 pixels lower.
    const float glyph[3][3][2] = {{{1969, 660}, {2036, 660}, {2036, 864}},
                                  {{1969, 728}, {2036, 728}, {2036, 932}},
                                  {{1969, 796}, {2036, 796}, {2036, 1000}}};
    // The order has to agree with the rows of the table above, since both are indexed by g.
    const uint32_t* glyphLists[3] = {globalADL, globalBDL, globalYDL};
    for (int g = 0; g < 3; g++)
        for (int s = 0; s < 3; s++)
            one("glyph " + std::to_string(g) + " set " + std::to_string(s), glyphLists[g][s],
                {{GLOBAL, glyph[g][s][0], glyph[g][s][1], 66, 67, 0, 0}});
    one("globalSpaceDL", globalSpaceDL, {{GLOBAL, 1969, 1068, 66, 67, 0, 0}});
    one("globalEscapeDL", globalEscapeDL, {{GLOBAL, 1969, 1136, 66, 67, 0, 0}});
    one("globalLShiftDL", globalLShiftDL, {{GLOBAL, 1969, 1204, 66, 67, 0, 0}});
    one("globalBONUSDL", globalBONUSDL, {{GLOBAL, 1667, 1191, 206, 22, 0, 0}});

    const float labelW[5] = {144, 140, 211, 227, 245};
    // Labels are 30 apart in the atlas and 38 apart on the screen, and the white ones lie 150
    // above the plain ones. Plain label 2 is cut at y = 1041 + 60 = 1101 and placed at y = 318 +
    // 76 = 394. The short exit replaces label 3 and leaves the others as they are.
    auto label = [&](int k, bool white, bool shortExit) -> Piece {
        if (k == 3 && shortExit)
            return {GLOBAL, 1895, white ? 981.0f : 1131.0f, 68, 29, 536, 318.0f + 38 * k};
        return {GLOBAL, 1667, (white ? 891.0f : 1041.0f) + 30 * k, labelW[k], 29, 536, 318.0f + 38 * k};
    };
    // The panel's back comes first and the labels over it. With four items the last label is left
    // out, which is how the tutorial's pause panel differs.
    auto panel = [&](int items, bool shortExit) {
        std::vector<Piece> p = {{GLOBAL, 1282, 891, 384, 341, 448, 207}};
        for (int k = 0; k < items; k++)
            p.push_back(label(k, false, shortExit));
        return p;
    };
    one("globalPauseDL", globalPauseDL, panel(5, false));
    one("globalPauseNonGmLvlDL", globalPauseNonGmLvlDL, panel(5, true));
    one("globalPauseTutorialDL", globalPauseTutorialDL, panel(4, true));
    for (int k = 0; k < 5; k++) {
        one("globalPauseWhiteDL " + std::to_string(k), globalPauseWhiteDL[k], {label(k, true, false)});
        one("globalPauseWhiteNonGmLvlDL " + std::to_string(k), globalPauseWhiteNonGmLvlDL[k], {label(k, true, true)});
    }
    one("globalDeleteConfDL", globalDeleteConfDL, dialog(GLOBAL, 1299, 1357, 551, 91, 364, 272));
    one("globalResTimerDL", globalResTimerDL, dialog(GLOBAL, 1583, 1449, 551, 91, 364, 272));
    one("globalRestartConfDL", globalRestartConfDL, dialog(GLOBAL, 1583, 1541, 551, 62, 364, 272));
    one("mainQuitConfirmDL", mainQuitConfirmDL, dialog(MAIN, 587, 2214, 512, 36, 384, 305));
    one("pauseExitConfirmDL", pauseExitConfirmDL, dialog(GLOBAL, 1443, 1233, 263, 27, 509, 305));
    one("pauseExitnSaveConfirmDL", pauseExitnSaveConfirmDL, dialog(GLOBAL, 1299, 1265, 551, 91, 364, 272));
    one("nameInputDL", nameInputDL,
        {{GLOBAL, 1282, 660, 626, 230, 323, 245},
         {GLOBAL, 1301, 1449, 201, 27, 539, 277},
         {GLOBAL, 1701, 1053, 1, 1, 425, 336, 430, 48},
         {GLOBAL, 1969, 1272, 66, 67, 464, 387},
         {GLOBAL, 1969, 1136, 66, 67, 748, 387},
         {GLOBAL, 1320, 1620, 200, 30, 536, 405},
         {GLOBAL, 1530, 1620, 116, 30, 820, 405}});
    one("globalStartLoadCancelDL", globalStartLoadCancelDL, {{GLOBAL, 669, 1449, 634, 288, 323, 216}});

    one("mainPlayDL", mainPlayDL, {{MAIN, 1, 1, 1280, 720, 0, 0}});
    one("mainExtrasDL", mainExtrasDL, {{MAIN, 1, 722, 1280, 720, 0, 0}});
    one("mainOptionsDL", mainOptionsDL, {{MAIN, 1, 1443, 1280, 720, 0, 0}});
    one("mainQuitDL", mainQuitDL,
        {{GLOBAL, 1, 1, 1280, 720, 0, 0}, {GLOBAL, 1282, 1, 756, 658, 260, 46}, {MAIN, 1, 2215, 124, 25, 578, 613}});
    one("mainTextDL", mainTextDL, {{MAIN, 587, 2164, 705, 49, 285, 546}});
    one("mainPlayWhiteTextDL", mainPlayWhiteTextDL, {{MAIN, 1, 2164, 111, 45, 0, 0}});
    one("mainExtrasWhiteTextDL", mainExtrasWhiteTextDL, {{MAIN, 113, 2164, 176, 45, 0, 0}});
    one("mainOptionsWhiteTextDL", mainOptionsWhiteTextDL, {{MAIN, 290, 2164, 191, 45, 0, 0}});
    one("mainQuitWhiteTextDL", mainQuitWhiteTextDL, {{MAIN, 482, 2164, 104, 49, 0, 0}});
    one("mainPlayConfirmStandardDL", mainPlayConfirmStandardDL, {{MAIN, 1, 2250, 1017, 309, 135, 137}}, false);
    one("mainPlayConfirmNoviceDL", mainPlayConfirmNoviceDL, {{MAIN, 1, 2560, 1017, 309, 135, 137}}, false);
    one("mainPlayConfirmStandardWhiteDL", mainPlayConfirmStandardWhiteDL, {{MAIN, 1019, 2250, 262, 46, 0, 0}});
    one("mainPlayConfirmNoviceWhiteDL", mainPlayConfirmNoviceWhiteDL, {{MAIN, 1019, 2297, 164, 45, 0, 0}});
    for (int p = 0; p < 3; p++) {
        // With a size of 1 x 1 the rectangle 0 to 1 is the whole texture, whatever the picture's
        // real size. The atlas points at a local variable, so quads has to run inside this loop;
        // the case keeps just the finished texts.
        int32_t one1 = 1;
        Atlas page = {&instGL[p], &one1, &one1};
        c.push_back({"instDL " + std::to_string(p), instDL[p], quads({{page, 0, 0, 1, 1, 0, 0, 1280, 720}})});
    }
    one("instLeftArrowDL", instLeftArrowDL, {{GLOBAL, 579, 1442, 44, 162, 15, 279}});
    one("instRightArrowDL", instRightArrowDL, {{GLOBAL, 624, 1442, 44, 162, 1221, 279}});

    // The level selection.
    std::vector<Piece> page = {{GLOBAL, 1, 1, 1280, 1440, 0, 0},        {SELECT, 1195, 1443, 281, 109, 77, 61},
                               {SELECT, 1367, 1553, 23, 23, 225, 201},  {SELECT, 1195, 1553, 171, 33, 344, 196},
                               {SELECT, 1195, 1785, 319, 33, 144, 259}, {SELECT, 1477, 1443, 48, 131, 211, 315}};
    one("selectEasyDL", selectEasyDL, page);
    // The list before this took a copy of the pieces, so the standard page can be made from the
    // same vector by adding one thin strip, 1135 x 4, at its lower end.
    page.push_back({SELECT, 1226, 1446, 1, 1, 73, 1354, 1135, 4});
    one("selectNrmDL", selectNrmDL, page);
    const float rowY[12] = {196, 296, 517, 584, 646, 757, 819, 881, 998, 1061, 1123, 1246};
    for (int i = 0; i < 12; i++) {
        // Plain and highlighted label rectangles by row kind.
        float lx, ly, lw, px, py;
        // The order of these tests matters: rows 0, 1 and 11 have labels of their own and would
        // otherwise be caught by the remainder tests, as 11 % 3 is 2. After them 2, 5 and 8 share
        // a label, as do 3, 6 and 9, and 4, 7 and 10.
        if (i <= 1)
            lx = 1195, ly = 1659, lw = 259, px = 1455, py = 1659;
        else if (i == 11)
            lx = 1664, ly = 1575, lw = 119, px = 1664, py = 1701;
        else if (i % 3 == 2)
            lx = 1386, ly = 1575, lw = 277, px = 1386, py = 1701;
        else if (i % 3 == 0)
            lx = 1195, ly = 1617, lw = 288, px = 1195, py = 1743;
        else
            lx = 1484, ly = 1617, lw = 288, px = 1484, py = 1743;
        std::string n = std::to_string(i);
        // The pictures fill the atlas downwards, five to a column: picture 11 is in column 2, row
        // 1, at (1195, 722).
        one("selectBkgDL " + n, selectBkgDL[i],
            {{SELECT, 1.0f + 597 * (i / 5), 1.0f + 721 * (i % 5), 596, 720, 684, 0}}, false);
        one("selectTextDL " + n, selectTextDL[i], {{SELECT, lx, ly, lw, 41, 352, rowY[i]}});
        // The highlighted label has the same size and row as the plain one but stands 68 pixels
        // further right.
        one("selectPulseDL " + n, selectPulseDL[i], {{SELECT, px, py, lw, 41, 420, rowY[i]}});
    }
    const float back[5][2] = {{1549, 1786}, {1549, 1828}, {1695, 3843}, {1503, 3843}, {1599, 3843}};
    for (int g = 0; g < 5; g++)
        one("selectBackDL " + std::to_string(g), selectBackDL[g], {{SELECT, back[g][0], back[g][1], 89, 41, 0, 0}});
    one("selectTutNewDL", selectTutNewDL, {{SELECT, 1657, 1844, 46, 24, 491, 172}});
    one("selectTabDL", selectTabDL, {{SELECT, 1195, 2029, 563, 178, 0, 0}});
    one("selectEasyTabDL", selectEasyTabDL, {{SELECT, 1195, 2498, 563, 178, 0, 0}});
    one("selectReplayIconDL", selectReplayIconDL, {{SELECT, 1556, 3207, 17, 16, 0, 0}});

    // The controller pictures and the small glyphs the button drawing uses.
    for (int k = 0; k < 4; k++)
        one("controllerDL " + std::to_string(k), controllerDL[k], {{CONTROLLER, 0, 129.0f * k, 317, 129, 99, 168}});
    const float button[3][2] = {{1152, 48}, {1056, 0}, {432, 48}};
    for (int b = 0; b < 3; b++)
        one("opButtonDL " + std::to_string(b), opButtonDL[b], {{OPTIONS, button[b][0], button[b][1], 48, 48, 0, 0}});
    // Indexed by glyph set, and the rows are not in ascending order: set 0 is the lowest one in
    // the atlas. Button 7 of set 2 is cut at (8 + 336, 797).
    const float padY[3] = {845, 749, 797};
    for (int s = 0; s < 3; s++)
        for (int b = 0; b < 8; b++)
            one("opContGPDL " + std::to_string(s) + " " + std::to_string(b), opContGPDL[s][b],
                {{OPTIONS, 8.0f + 48 * b, padY[s], 48, 48, 0, 0}});
    // Appends to the same vector, so the extras lists go through both comparisons below.
    extrasLists(c);
    return c;
}

struct Resources : ::testing::Test {
    void SetUp() override
    {
        freshHome();
        configResetDefaults();
        // A fatal failure in SetUp keeps the test body from running, so missing content is
        // reported once here and not as a row of failed lists.
        ASSERT_TRUE(std::filesystem::exists(buildDir() + "Content/0/Screens/scr_02_main.png"))
            << "the build writes the demo content";
    }
    void TearDown() override
    {
        screenCalls = SCREEN_CALLS_OF_THE_GAME;
        SHOW_VIDEO_FLAG = 0;
        errorRaised = 0;
        GAME_STATE = GAME_STATE_MENU;
    }
};

TEST_F(Resources, EveryListCutsItsPiecesFromItsAtlas)
{
    startScreens(buildDir());
    ASSERT_EQ(errorRaised, 0);
    // The atlas sizes the tables need, as the content builder draws them.
    EXPECT_EQ(globalWidth, 2134);
    // The expected coordinates divide by these same globals, so a wrong size would shift both
    // sides alike. Comparing with plain numbers catches that.
    EXPECT_EQ(globalHeight, 1752);
    EXPECT_EQ(selectHeight, 3884);
    for (const ListCase& l : everyList()) {
        // 0 is no valid display list, so the loop ends here before the recorder is asked for the
        // contents of a list that was not made.
        ASSERT_NE(l.list, 0u) << l.name << " is built";
        EXPECT_EQ(glTraceMismatch(glRecorderList(l.list), l.calls), "") << l.name;
    }
    EXPECT_EQ(videosStarted, std::vector<int>{1}) << "the intro";
    EXPECT_EQ(NEXT_SCREEN, SCREEN_MAIN);
    EXPECT_EQ(BNK_MUSIC, 0);
    EXPECT_EQ(bnkFadeStartTime, 0);
    EXPECT_EQ(bnkFadeEndTime, 6);
    screensCleanup();
}

TEST_F(Resources, AShrunkAtlasIsAddressedAsAtFullSize)
{
    startScreens(buildDir());
    // Keeps the calls as recorded at full size. They have to be copied out before the cleanup and
    // the second start.
    std::vector<std::vector<std::string>> full;
    for (const ListCase& l : everyList())
        full.push_back(glRecorderList(l.list));
    screensCleanup();
    // Set between the two starts, so the first one still ran under the limit from the fixture's
    // setup.
    MAX_TEXTURE_SIZE = 1024;
    startScreens(buildDir());
    ASSERT_EQ(errorRaised, 0);
    bool shrunk = false;
    // rfind with position 0 matches at the start of the text alone. 3553 is GL_TEXTURE_2D and 6408
    // is GL_RGBA, so this finds a base level uploaded at 1024 x 1024. Without such an upload the
    // comparison below would pass with nothing shrunk.
    for (const std::string& c : glTrace)
        shrunk |= c.rfind("glTexImage2D(3553,0,6408,1024,1024,", 0) == 0;
    EXPECT_TRUE(shrunk) << "the large atlases were uploaded at the limit";
    // Built again for the ids of the second start; the expected calls in it are not used. Index i
    // pairs it with the first run because everyList adds its cases in a fixed order.
    std::vector<ListCase> lists = everyList();
    for (size_t i = 0; i < lists.size(); i++)
        EXPECT_EQ(glTraceMismatch(glRecorderList(lists[i].list), full[i]), "") << lists[i].name;
    screensCleanup();
}

// The tree with one picture left out: every file but that one linked in from the build's content.
std::string treeWithout(const std::string& missing)
{
    namespace fs = std::filesystem;
    std::string root = makeTempFolder("screens");
    fs::path from = buildDir() + "Content";
    // The walk reaches a directory before what lies in it, so the target folder exists by the time
    // a link is put there.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
        // The path relative to the content folder, with forward slashes on every platform through
        // generic_string, which is the form the missing names are written in.
        fs::path rel = fs::relative(e.path(), from);
        fs::path to = fs::path(root) / "Content" / rel;
        if (e.is_directory())
            fs::create_directories(to);
        else if (rel.generic_string() != missing)
            fs::create_symlink(e.path(), to);
    }
    return root;
}

TEST_F(Resources, TheFirstMissingPictureStopsTheRest)
{
    struct Case {
        const char* missing;
        // Textures and display lists are mixed here, as both are plain ids in which 0 means not
        // made.
        std::vector<const unsigned int*> made, notMade;
    };
    // The cases also fix the order of the start-up. Without the selection picture mainGL is loaded
    // but mainPlayDL is not built, so the menu's lists come after that picture; the rank lists are
    // there before the easy-end picture is read, and mainTextDL is not.
    const Case cases[] = {
        {"controllers.png", {}, {&controllerGL, &globalGL}},
        {"0/Screens/scr_03_selection.png",
         {&controllerGL, &globalGL, &instGL[0], &instGL[1], &instGL[2], &mainGL, &controllerDL[3]},
         {&selectGL, &ripGL, &rankGL, &easyEndGL, &startTitleGL, &mainPlayDL, &selectNrmDL, &opButtonDL[0]}},
        {"0/Screens/scr_08_easyend.jpg",
         {&creditsGL, &creditsDL, &rankDL[4]},
         {&easyEndGL, &mainTextDL, &startTitleGL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Ids left from an earlier start would hide what this one did not make.
        for (const unsigned int* id : c.made)
            *const_cast<unsigned int*>(id) = 0;
        // The cast is valid because the ids are ordinary variables that the start-up writes; just
        // the pointers in the table are const.
        for (const unsigned int* id : c.notMade)
            *const_cast<unsigned int*>(id) = 0;
        std::string root = treeWithout(c.missing);
        // The log starts empty for each case, so a name found in it below was written by this
        // start.
        std::remove((userDir() + "errorLog.txt").c_str());
        startScreens(root);
        EXPECT_EQ(errorRaised, 1);
        for (const unsigned int* id : c.made)
            EXPECT_NE(*id, 0u);
        for (const unsigned int* id : c.notMade)
            EXPECT_EQ(*id, 0u);
        EXPECT_TRUE(videosStarted.empty()) << "no intro";
        // For a name without a slash rfind gives npos, and npos + 1 wraps to 0, so
        // "controllers.png" is kept whole while the others lose their folders.
        std::string name = std::string(c.missing).substr(std::string(c.missing).rfind('/') + 1);
        EXPECT_NE(readFile(userDir() + "errorLog.txt").find(name), std::string::npos) << "the loader's line";
        // Runs after a start that stopped partway too, so the cleanup has to cope with textures
        // and lists that were not made.
        screensCleanup();
        // Removes the links themselves and doesn't follow them, so the build's own content stays.
        std::filesystem::remove_all(root);
    }
}

} // namespace
