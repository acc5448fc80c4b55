// The menus' display lists cut from the shared atlas, the main menu atlas, the rank letters and the whole pages.
#include "frontend/menulists.h"

#include "frontend/drawing.h"
#include "frontend/menuatlas.h"
#include "frontend/textures.h"
#include "render/gldevice.h"

// Compiles the menus' pictures into OpenGL display lists ahead of drawing, so that a screen such
// as the main menu only calls an id. The build functions fill the global ids from rectangles of
// the atlases through small helpers, and each new id is also handed to screensKeepList. They need
// a current GL context and textures already loaded, since texture names and sizes go into the
// lists as they are built. Full pages and dialogs are compiled at their screen places, while
// button glyphs and the main menu's highlighted labels sit at 0, 0 for the caller to place.
uint32_t rankDL[5];
uint32_t creditsDL, easyEndDL;
uint32_t globalADL[3], globalBDL[3], globalYDL[3];
uint32_t globalSpaceDL, globalEscapeDL, globalLShiftDL, globalBONUSDL;
uint32_t globalPauseDL, globalPauseNonGmLvlDL, globalPauseTutorialDL;
uint32_t globalPauseWhiteDL[5], globalPauseWhiteNonGmLvlDL[5];
uint32_t globalDeleteConfDL, globalResTimerDL, globalRestartConfDL, globalStartLoadCancelDL, nameInputDL;
uint32_t mainTextDL, mainPlayDL, mainPlayWhiteTextDL, mainPlayConfirmStandardDL, mainPlayConfirmNoviceDL,
    mainPlayConfirmStandardWhiteDL, mainPlayConfirmNoviceWhiteDL, mainExtrasDL, mainExtrasWhiteTextDL, mainOptionsDL,
    mainOptionsWhiteTextDL, mainQuitDL, mainQuitWhiteTextDL, mainQuitConfirmDL;
uint32_t pauseExitConfirmDL, pauseExitnSaveConfirmDL;
uint32_t instDL[3], instLeftArrowDL, instRightArrowDL;

namespace {

// The atlases hold addresses, not values: these constants are set up at program start, before a
// texture can have been loaded.
const MenuAtlas GLOBAL = {&globalGL, &globalWidth, &globalHeight};
const MenuAtlas MAIN = {&mainGL, &mainWidth, &mainHeight};
const MenuAtlas RANK = {&rankGL, &rankWidth, &rankHeight};
const MenuAtlas CREDITS = {&creditsGL, &creditsWidth, &creditsHeight};
const MenuAtlas EASY_END = {&easyEndGL, &easyEndWidth, &easyEndHeight};

// N is deduced from the braced pieces, so the count cannot disagree with the array.
template <size_t N>
uint32_t list(const ListPiece (&pieces)[N], bool bindFirst = true)
{
    uint32_t id = makePieceList(pieces, (int)N, bindFirst);
    screensKeepList(id);
    return id;
}
uint32_t list(const ListPiece& piece, bool bindFirst = true)
{
    uint32_t id = makePieceList(piece, bindFirst);
    screensKeepList(id);
    return id;
}

// A dialog: the box, the two answer labels, then its question.
uint32_t dialog(const MenuAtlas& atlas, const AtlasRect& question, float x, float y)
{
    // Only the question comes from the given atlas. Its x centres it on the 1280-wide page: the
    // quit question is 512 wide, so 384 + 256 = 640.
    return list({ListPiece{GLOBAL, GLOBAL_DIALOG_BOX, 323, 245}, ListPiece{GLOBAL, GLOBAL_DIALOG_LEFT_ANSWER, 473, 387},
                 ListPiece{GLOBAL, GLOBAL_DIALOG_RIGHT_ANSWER, 758, 387}, ListPiece{atlas, question, x, y}});
}

// The pause panel with the plain labels of items 0 .. count - 1, item 3 short or not.
uint32_t pausePanel(int count, bool shortExit)
{
    // Sized for the panel and five labels, so count must not exceed PAUSE_ITEMS.
    ListPiece pieces[1 + PAUSE_ITEMS];
    pieces[0] = {GLOBAL, GLOBAL_PAUSE_PANEL, 448, 207};
    for (int k = 0; k < count; k++)
        pieces[1 + k] = {GLOBAL, k == 3 && shortExit ? GLOBAL_PAUSE_EXIT_SHORT : globalPauseLabel(k), 536,
                         318.0f + 38.0f * k};
    // Passes 1 + count rather than using list(), which would take all six slots, including the one
    // left unfilled when count is 4.
    uint32_t id = makePieceList(pieces, 1 + count);
    screensKeepList(id);
    return id;
}

// Must use the same place as pausePanel so the highlight covers its plain label: item 3 lies at
// 318 + 38 * 3 = 432 in both.
uint32_t pauseWhite(int k, bool shortExit)
{
    return list(ListPiece{GLOBAL, k == 3 && shortExit ? GLOBAL_PAUSE_EXIT_SHORT_WHITE : globalPauseLabelWhite(k), 536,
                          318.0f + 38.0f * k});
}

// A whole texture over the screen (texture coordinates 0 to 1).
uint32_t wholePage(unsigned int texture)
{
    uint32_t id = GLDevice.glGenLists(1);
    GLDevice.glNewList(id, GL_COMPILE);
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    // Giving the texture size as 1 by 1 makes a 1 by 1 source span the whole picture, whatever its
    // size in pixels.
    addImagePart(1, 1, 0, 0, 1, 1, 0, 0, 1280, 720);
    GLDevice.glEndList();
    screensKeepList(id);
    return id;
}

} // namespace

void buildRankLists()
{
    // The index follows screenRankOf, 0 for S to 4 for D; rank 3 is cut at y = 1 + 129 * 3 = 388.
    for (int r = 0; r < RANKS; r++)
        rankDL[r] = list(ListPiece{RANK, rankLetterRect(r), 146, 533});
}

void buildCreditsList() { creditsDL = list(ListPiece{CREDITS, FULL_PAGE, 0, 0}); }
void buildEasyEndList() { easyEndDL = list(ListPiece{EASY_END, FULL_PAGE, 0, 0}); }

void buildMenuLists()
{
    for (int s = 0; s < 3; s++) {
        globalADL[s] = list(ListPiece{GLOBAL, GLOBAL_A_GLYPH[s], 0, 0});
        globalBDL[s] = list(ListPiece{GLOBAL, GLOBAL_B_GLYPH[s], 0, 0});
        globalYDL[s] = list(ListPiece{GLOBAL, GLOBAL_Y_GLYPH[s], 0, 0});
    }
    globalSpaceDL = list(ListPiece{GLOBAL, GLOBAL_SPACE_GLYPH, 0, 0});
    globalEscapeDL = list(ListPiece{GLOBAL, GLOBAL_ESCAPE_GLYPH, 0, 0});
    globalLShiftDL = list(ListPiece{GLOBAL, GLOBAL_LSHIFT_GLYPH, 0, 0});
    globalBONUSDL = list(ListPiece{GLOBAL, GLOBAL_BONUS_STAMP, 0, 0});

    globalPauseDL = pausePanel(5, false);
    globalPauseNonGmLvlDL = pausePanel(5, true);
    globalPauseTutorialDL = pausePanel(4, true); // no restart in a lesson
    // The two sets differ only at k = 3, where the label is 227 or 68 wide; a panel with the short
    // label needs the second set.
    for (int k = 0; k < PAUSE_ITEMS; k++) {
        globalPauseWhiteDL[k] = pauseWhite(k, false);
        globalPauseWhiteNonGmLvlDL[k] = pauseWhite(k, true);
    }

    globalDeleteConfDL = dialog(GLOBAL, GLOBAL_DELETE_QUESTION, 364, 272);
    globalResTimerDL = dialog(GLOBAL, GLOBAL_RESOLUTION_QUESTION, 364, 272);
    globalRestartConfDL = dialog(GLOBAL, GLOBAL_RESTART_QUESTION, 364, 272);
    globalStartLoadCancelDL = list(ListPiece{GLOBAL, GLOBAL_START_LOAD_BOX, 323, 216});
    nameInputDL =
        list({ListPiece{GLOBAL, GLOBAL_DIALOG_BOX, 323, 245}, ListPiece{GLOBAL, GLOBAL_NAME_TITLE, 539, 277},
              ListPiece{GLOBAL, GLOBAL_NAME_FIELD_TEXEL, 425, 336, 430, 48},
              ListPiece{GLOBAL, GLOBAL_ENTER_GLYPH, 464, 387}, ListPiece{GLOBAL, GLOBAL_ESCAPE_GLYPH, 748, 387},
              ListPiece{GLOBAL, GLOBAL_NAME_DONE_LABEL, 536, 405}, ListPiece{GLOBAL, GLOBAL_NAME_CANCEL_LABEL, 820, 405}});

    // renderSCMain pulses the highlighted labels at y 546 too, starting at x 285, so moving this
    // strip means moving MAIN_ITEMS' places.
    mainTextDL = list(ListPiece{MAIN, MAIN_TEXT, 285, 546});
    mainPlayDL = list(ListPiece{MAIN, MAIN_PLAY_PAGE, 0, 0});
    mainPlayWhiteTextDL = list(ListPiece{MAIN, MAIN_PLAY_WHITE, 0, 0});
    // The mode-choice boxes bind nothing: their caller has drawn a main menu page just before.
    mainPlayConfirmStandardDL = list(ListPiece{MAIN, MAIN_CONFIRM_STANDARD, 135, 137}, false);
    // Main menu drawing must leave mainGL bound for these two, which is why newMarker binds it
    // again after its marker.
    mainPlayConfirmNoviceDL = list(ListPiece{MAIN, MAIN_CONFIRM_NOVICE, 135, 137}, false);
    mainPlayConfirmStandardWhiteDL = list(ListPiece{MAIN, MAIN_CONFIRM_STANDARD_WHITE, 0, 0});
    mainPlayConfirmNoviceWhiteDL = list(ListPiece{MAIN, MAIN_CONFIRM_NOVICE_WHITE, 0, 0});
    mainExtrasDL = list(ListPiece{MAIN, MAIN_EXTRAS_PAGE, 0, 0});
    mainExtrasWhiteTextDL = list(ListPiece{MAIN, MAIN_EXTRAS_WHITE, 0, 0});
    mainOptionsDL = list(ListPiece{MAIN, MAIN_OPTIONS_PAGE, 0, 0});
    mainOptionsWhiteTextDL = list(ListPiece{MAIN, MAIN_OPTIONS_WHITE, 0, 0});
    // Unlike the other three pages, this one is assembled from two atlases.
    mainQuitDL = list({ListPiece{GLOBAL, GLOBAL_PLAIN_PAGE, 0, 0}, ListPiece{GLOBAL, GLOBAL_QUIT_PANEL, 260, 46},
                       ListPiece{MAIN, MAIN_QUIT_LABEL, 578, 613}});
    mainQuitWhiteTextDL = list(ListPiece{MAIN, MAIN_QUIT_WHITE, 0, 0});
    mainQuitConfirmDL = dialog(MAIN, MAIN_QUIT_QUESTION, 384, 305);

    pauseExitConfirmDL = dialog(GLOBAL, GLOBAL_PAUSE_EXIT_QUESTION, 509, 305);
    pauseExitnSaveConfirmDL = dialog(GLOBAL, GLOBAL_EXIT_SAVE_QUESTION, 364, 272);
    for (int p = 0; p < 3; p++)
        instDL[p] = wholePage(instGL[p]);
    // The arrows mirror each other: 15 from the left edge, and 1280 - (1221 + 44) = 15 from the
    // right.
    instLeftArrowDL = list(ListPiece{GLOBAL, GLOBAL_INST_LEFT_ARROW, 15, 279});
    instRightArrowDL = list(ListPiece{GLOBAL, GLOBAL_INST_RIGHT_ARROW, 1221, 279});
}
