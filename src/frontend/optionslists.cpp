// The display lists of the controller pictures and the options atlas. The option pages' backgrounds, selectors,
// labels, arrows, side pictures and key tiles are built with those pages; until then only the button glyphs the
// shared drawing uses are.
#include "frontend/optionslists.h"

#include "frontend/drawing.h"
#include "frontend/menuatlas.h"
#include "frontend/optionsatlas.h"
#include "frontend/textures.h"

uint32_t controllerDL[4];
uint32_t opButtonDL[3];
uint32_t opContGPDL[3][8];
uint32_t opContKeyDL[KEY_TILES];

namespace {

const MenuAtlas CONTROLLER = {&controllerGL, &controllerWidth, &controllerHeight};
const MenuAtlas OPTIONS = {&optionGenGL, &optionGenWidth, &optionGenHeight};

uint32_t list(const ListPiece& piece)
{
    uint32_t id = makePieceList(piece);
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
    for (int b = 0; b < 3; b++)
        opButtonDL[b] = list(ListPiece{OPTIONS, OPTIONS_BUTTON[b], 0, 0});
    for (int s = 0; s < 3; s++)
        for (int b = 0; b < 8; b++)
            opContGPDL[s][b] = list(ListPiece{OPTIONS, optionsPadGlyph(s, b), 0, 0});
}
