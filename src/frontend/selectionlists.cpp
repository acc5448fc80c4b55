// The level selection's display lists.
#include "frontend/selectionlists.h"

#include "frontend/drawing.h"
#include "frontend/menuatlas.h"
#include "frontend/selectionatlas.h"
#include "frontend/textures.h"

float selTextPos[SELECT_ROWS] = {196, 296, 517, 584, 646, 757, 819, 881, 998, 1061, 1123, 1246};
float selecttutXPos = 0.0f;
uint32_t selectBkgDL[SELECT_ROWS], selectTextDL[SELECT_ROWS], selectPulseDL[SELECT_ROWS];
uint32_t selectBackDL[5];
uint32_t selectNrmDL, selectEasyDL, selectTabDL, selectEasyTabDL, selectTutNewDL, selectReplayIconDL;

namespace {

const MenuAtlas GLOBAL = {&globalGL, &globalWidth, &globalHeight};
const MenuAtlas SELECT = {&selectGL, &selectWidth, &selectHeight};

uint32_t list(const ListPiece* pieces, int count, bool bindFirst = true)
{
    uint32_t id = makePieceList(pieces, count, bindFirst);
    screensKeepList(id);
    return id;
}
uint32_t list(const ListPiece& piece, bool bindFirst = true) { return list(&piece, 1, bindFirst); }

// The page of either mode: the shared atlas's two-screen page and the selection's own pieces; the standard page
// adds the rule under the last row.
uint32_t page(bool standard)
{
    const AtlasRect* own = SELECTION_PAGE_PIECES;
    const ListPiece pieces[7] = {
        {GLOBAL, GLOBAL_SELECTION_PAGE, 0, 0},
        {SELECT, own[0], 77, 61},
        {SELECT, own[1], 225, 201},
        {SELECT, own[2], 344, 196},
        {SELECT, own[3], 144, 259},
        {SELECT, own[4], 211, 315},
        {SELECT, SELECTION_RULE_TEXEL, 73, 1354, 1135, 4},
    };
    return list(pieces, standard ? 7 : 6);
}

} // namespace

void buildSelectionLists()
{
    for (int g = 0; g < 5; g++)
        selectBackDL[g] = list(ListPiece{SELECT, SELECTION_BACK_BUTTON[g], 0, 0});
    selectTutNewDL = list(ListPiece{SELECT, SELECTION_TUTORIAL_NEW, 491, 172});
    selectTabDL = list(ListPiece{SELECT, SELECTION_TAB, 0, 0});
    selectEasyTabDL = list(ListPiece{SELECT, SELECTION_EASY_TAB, 0, 0});
    selectReplayIconDL = list(ListPiece{SELECT, SELECTION_REPLAY_ICON, 0, 0});
    selectNrmDL = page(true);
    selectEasyDL = page(false);
    for (int i = 0; i < SELECT_ROWS; i++) {
        // The row pictures bind nothing: the page drawn before them leaves the selection atlas bound.
        selectBkgDL[i] = list(ListPiece{SELECT, selectionRowPicture(i), 684, 0}, false);
        selectTextDL[i] = list(ListPiece{SELECT, selectionRowLabel(i), 352, selTextPos[i]});
        selectPulseDL[i] = list(ListPiece{SELECT, selectionRowPulse(i), 420, selTextPos[i]});
    }
}
