// The display lists of the extras atlas.
#include "frontend/extraslists.h"

#include "frontend/drawing.h"
#include "frontend/extrasatlas.h"
#include "frontend/menuatlas.h"
#include "frontend/textures.h"
#include "shell/controller.h"

// Compiles the fixed drawings of the extras screen into display lists once, so that the pages only
// have to call them by id. buildExtrasLists() takes rectangles from the atlas tables, pairs them
// with screen places and hands them to list(), which makes the list and passes its id on to
// screensKeepList(). Lists built at 0, 0 are placed by their caller through renderDL(); the others
// carry their own screen place. The ids stay in the globals below, which the pages read, so the
// build has to come before the first draw.
uint32_t extraBkgDL[EXTRAS_TABS];
uint32_t extraToolbarDL;
uint32_t extraToolbarWhiteDL[2][EXTRAS_TABS];
uint32_t extraLvlSidebarDL[5];
uint32_t extraLvlTBSidebarDL;
uint32_t extraLVLPlaySelectorDL, extraLVLTearSelectorDL, extraBBSelectorDL, extraGalSelectorDL, extraVidSelectorDL;
uint32_t extraGalMiniDL[19];
uint32_t extraVidIconDL[8];
uint32_t extraButtons[3][GLYPH_SETS];
uint32_t galleryMenuDL[GLYPH_SETS];

namespace {

const MenuAtlas GLOBAL = {&globalGL, &globalWidth, &globalHeight};
const MenuAtlas EXTRA = {&extraGL, &extraWidth, &extraHeight};

uint32_t list(const ListPiece* pieces, int count, bool bindFirst = true)
{
    uint32_t id = makePieceList(pieces, count, bindFirst);
    screensKeepList(id);
    return id;
}
uint32_t list(const AtlasRect& r, float x, float y)
{
    const ListPiece p = {EXTRA, r, x, y};
    return list(&p, 1);
}

// The side panel's six flat pieces, each one texel of row 598 at base + 5 x its colour.
enum PanelPiece { LEFT_EDGE, RIGHT_EDGE, BACK, UPPER_FIELD, BOTTOM_STRIP, MIDDLE_BAND };
// The colour is an index into the four texels of a base column, not a colour value.
struct Flat {
    int colour;
    float x, y, w, h;
};
// Indexed by PanelPiece, so both must keep the same order. The fields leave one-unit gaps through
// which BACK shows as lines: UPPER_FIELD ends at 128 + 382 = 510 and MIDDLE_BAND starts at 511,
// which ends at 708 while BOTTOM_STRIP starts at 709.
constexpr Flat PANEL[6] = {
    {0, 672, 128, 3, 592},   {0, 1073, 128, 3, 592}, {1, 675, 128, 398, 592},
    {2, 676, 128, 396, 382}, {2, 676, 709, 396, 11}, {3, 676, 511, 396, 197},
};
// Stretches a single texel over the whole piece. With base 1177, BACK has colour 1 and takes the
// texel at x 1182.
ListPiece flat(int32_t base, PanelPiece k)
{
    const Flat& f = PANEL[k];
    return {EXTRA, AtlasRect{base + 5 * f.colour, EXTRAS_SIDEBAR_COLOUR_Y, 1, 1}, f.x, f.y, f.w, f.h};
}

// Where each bonus level's picture lies on its panel, with its screen size.
struct Placed {
    float x, y, w, h;
};
// The sizes are given because the last two pictures are squeezed in height, from 327 to 314 and
// 321.
constexpr Placed SIDEBAR_PICTURE_AT[5] = {
    {712, 145, 324, 348}, {689, 149, 370, 348}, {735, 142, 279, 354}, {710, 162, 329, 314}, {710, 162, 333, 321},
};

} // namespace

// An index outside the sets becomes 0, not the nearest set: 7 gives 0, not 4.
int extrasGlyphSet()
{
    int g = inputGetGlyphIndex();
    return g >= 0 && g < GLYPH_SETS ? g : 0;
}

void buildExtrasLists()
{
    // The panel of a level still sealed shows a sealed page in the middle of its upper field, not an empty field.
    const int32_t lockedBase = EXTRAS_SIDEBAR_LOCKED_BASE;
    // Order is drawing order: BACK has to come before the fields lying on it, and the sealed page
    // last. The page is 270 wide, so x 739 centres it on 874, the middle of the panel.
    const ListPiece locked[7] = {flat(lockedBase, LEFT_EDGE),    flat(lockedBase, BACK),
                                 flat(lockedBase, RIGHT_EDGE),   flat(lockedBase, UPPER_FIELD),
                                 flat(lockedBase, BOTTOM_STRIP), flat(lockedBase, MIDDLE_BAND),
                                 {EXTRA, extrasLockedPicture(0), 739, 198}};
    extraLvlTBSidebarDL = list(locked, 7, false);
    for (int k = 0; k < 5; k++) {
        const int32_t b = extrasSidebarBase(k);
        const Placed& at = SIDEBAR_PICTURE_AT[k];
        const ListPiece panel[8] = {
            flat(b, LEFT_EDGE),
            flat(b, RIGHT_EDGE),
            flat(b, BACK),
            flat(b, UPPER_FIELD),
            flat(b, BOTTOM_STRIP),
            flat(b, MIDDLE_BAND),
            {EXTRA, EXTRAS_SIDEBAR_PICTURE[k], at.x, at.y, at.w, at.h},
            {EXTRA, EXTRAS_SIDEBAR_LABEL, 737, 666},
        };
        extraLvlSidebarDL[k] = list(panel, 8, false);
    }
    extraLVLPlaySelectorDL = list(EXTRAS_LEVEL_PLAY_SELECTOR, 0, 0);
    extraLVLTearSelectorDL = list(EXTRAS_LEVEL_TEAR_SELECTOR, 0, 0);
    extraToolbarDL = list(EXTRAS_TOOLBAR, 0, 0);
    for (int l = 0; l < 2; l++)
        for (int t = 0; t < EXTRAS_TABS; t++)
            extraToolbarWhiteDL[l][t] = list(EXTRAS_TOOLBAR_WHITE[l][t], (float)EXTRAS_TOOLBAR_WHITE_X[l][t], 84);
    for (int t = 0; t < EXTRAS_TABS; t++) {
        // Room for the plain page and seven atlas pieces; the fullest tabs have four. A longer tab
        // needs a larger array.
        ListPiece pieces[8];
        int n = 0;
        pieces[n++] = {GLOBAL, GLOBAL_PLAIN_PAGE, 0, 0};
        for (int i = EXTRAS_TAB_FIRST_PIECE[t]; i < EXTRAS_TAB_FIRST_PIECE[t + 1]; i++) {
            const ExtrasPiece& p = EXTRAS_TAB_PIECES[i];
            pieces[n++] = {EXTRA, p.atlas, (float)p.x, (float)p.y, (float)p.w, (float)p.h};
        }
        extraBkgDL[t] = list(pieces, n);
    }
    extraBBSelectorDL = list(EXTRAS_BADGE_SELECTOR, 0, 0);
    for (int g = 0; g < GLYPH_SETS; g++)
        galleryMenuDL[g] = list(EXTRAS_GALLERY_CAPTION[g], 94, 69);
    for (int i = 0; i < EXTRAS_GALLERY_PICTURES; i++)
        extraGalMiniDL[i] = list(extrasGalleryThumb(i), 622, 152);
    extraGalSelectorDL = list(EXTRAS_GALLERY_SELECTOR, 0, 0);
    // The step of 258 is the one renderVideos() scrolls and places its selector by; change both
    // together.
    for (int i = 0; i < 8; i++)
        extraVidIconDL[i] = list(EXTRAS_VIDEO_ICON[i], 399, 306.0f + 258.0f * i);
    extraVidSelectorDL = list(EXTRAS_VIDEO_SELECTOR, 0, 0);
    for (int g = 0; g < GLYPH_SETS; g++)
        for (int b = 0; b < 3; b++)
            extraButtons[b][g] = list(extrasButton(b, g), 0, 0);
}
