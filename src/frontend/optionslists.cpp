// The display lists of the controller pictures, the option page backgrounds and the options atlas, in the order
// they are built.
#include "frontend/optionslists.h"

#include "frontend/drawing.h"
#include "frontend/menuatlas.h"
#include "frontend/optionsatlas.h"
#include "frontend/textures.h"

// Cuts the controller, background and options textures into display lists that the option pages
// replay. Full-page pictures have their screen position built in, while small pieces sit at or
// near the origin and are placed when drawn. Every list goes through one of two helpers, which
// also register it with screensKeepList.
uint32_t controllerDL[4];
uint32_t optionBackMainDL[2];
uint32_t optionBackControlDL, optionBackControlGreyDL, optionBackVideoDL;
uint32_t optionGenSelectorDL, optionConLSelectorDL, optionConSSelectorDL;
// Before the build these are choices, not lists: 0 asks for the 406 wide frame, 1 for the 349 wide
// one. buildOptionsLists overwrites them with list ids, so it has to find the initial values.
uint32_t opContPosDL[16] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1};
uint32_t optionPressKyDL, optionGenArrowLrgDL, optionGenLArrowDL, optionGenRArrowDL;
uint32_t opGenDL[2][10];
uint32_t opButtonDL[3];
uint32_t opVideoSide[8];
uint32_t opContKeyDL[KEY_TILE_LISTS];
uint32_t opContGPDL[3][8];

namespace {

// Each holds the addresses of a texture's name and size, so it can be set up before the texture is
// loaded.
const MenuAtlas CONTROLLER = {&controllerGL, &controllerWidth, &controllerHeight};
const MenuAtlas OPTIONS = {&optionGenGL, &optionGenWidth, &optionGenHeight};
const MenuAtlas BACK = {&optionBackGL, &optionBackWidth, &optionBackHeight};

uint32_t list(const ListPiece& piece)
{
    uint32_t id = makePieceList(piece);
    screensKeepList(id);
    return id;
}

// A selector frame: a 3-wide outline of a box w x 56 from the flat texel, top, bottom, left, right.
uint32_t selector(float w)
{
    // Every edge stretches the same single texel, so the frame has one flat colour at any width.
    const AtlasRect& t = OPTIONS_SELECTOR_TEXEL;
    const ListPiece edges[4] = {
        {OPTIONS, t, 0, 0, w, 3}, {OPTIONS, t, 0, 53, w, 3}, {OPTIONS, t, 0, 0, 3, 56}, {OPTIONS, t, w - 3, 0, 3, 56}};
    uint32_t id = makePieceList(edges, 4);
    screensKeepList(id);
    return id;
}

} // namespace

void buildControllerLists()
{
    for (int c = 0; c < CONTROLLER_PICTURES; c++)
        controllerDL[c] = list(ListPiece{CONTROLLER, controllerPictureRect(c), 99, 168});
}

void buildOptionsLists()
{
    optionBackControlDL = list(ListPiece{BACK, OPTIONS_BACK_CONTROL, 0, 0});
    optionBackControlGreyDL = list(ListPiece{BACK, OPTIONS_BACK_CONTROL_GREY, 0, 0});
    optionBackVideoDL = list(ListPiece{BACK, OPTIONS_BACK_VIDEO, 0, 0});
    for (int l = 0; l < 2; l++)
        optionBackMainDL[l] = list(ListPiece{BACK, OPTIONS_BACK_MAIN[l], 0, 0});
    optionGenSelectorDL = selector(505);
    optionConLSelectorDL = selector(406);
    optionConSSelectorDL = selector(349);
    // The offset is part of the list: drawn at 319, 332 it appears at 316, 339.
    optionPressKyDL = list(ListPiece{OPTIONS, OPTIONS_PRESS_KEY, -3, 7});
    // Needs both control frames, so it comes after they are built.
    for (uint32_t& slot : opContPosDL)
        slot = slot == 0 ? optionConLSelectorDL : optionConSSelectorDL;
    optionGenArrowLrgDL = list(ListPiece{OPTIONS, OPTIONS_ARROW_LARGE, 0, 0});
    optionGenLArrowDL = list(ListPiece{OPTIONS, OPTIONS_LEFT_ARROW, 0, 0});
    optionGenRArrowDL = list(ListPiece{OPTIONS, OPTIONS_RIGHT_ARROW, 0, 0});
    // The first index is the language, the second the label; both languages are built at once, so
    // a language change needs no new lists.
    for (int l = 0; l < 2; l++)
        for (int k = 0; k < OPTIONS_LABELS; k++)
            opGenDL[l][k] = list(ListPiece{OPTIONS, optionsLabel(l, k), 0, 0});
    for (int b = 0; b < 3; b++)
        opButtonDL[b] = list(ListPiece{OPTIONS, OPTIONS_BUTTON[b], 0, 0});
    // Picture 7 stands two units higher than the others.
    for (int r = 0; r < 8; r++)
        opVideoSide[r] = list(ListPiece{OPTIONS, OPTIONS_VIDEO_SIDE[r], 648, r == 7 ? 115.0f : 117.0f});
    for (int i = 0; i < OPTIONS_KEY_TILES; i++)
        opContKeyDL[i] = list(ListPiece{OPTIONS, optionsKeyTile(i), 0, 0});
    // The first index is the label set and the second the button, the order in which the control
    // page looks them up.
    for (int s = 0; s < 3; s++)
        for (int b = 0; b < 8; b++)
            opContGPDL[s][b] = list(ListPiece{OPTIONS, optionsPadGlyph(s, b), 0, 0});
}
