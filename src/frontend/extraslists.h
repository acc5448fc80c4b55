// The display lists of the extras atlas: the tab pages, the toolbar, the bonus-level side panels, the selectors,
// the gallery previews, the cut-scene icons, the prompt buttons and the gallery viewer's caption boxes. 0 until
// built.
#pragma once
#include <cstdint>

constexpr int EXTRAS_TABS = 5;
constexpr int GLYPH_SETS = 5; // the values of inputGetGlyphIndex()

extern uint32_t extraBkgDL[EXTRAS_TABS];
extern uint32_t extraToolbarDL;
extern uint32_t extraToolbarWhiteDL[2][EXTRAS_TABS]; // [LANGUAGE][tab]
// The side panels bind nothing: their caller draws them with the extras atlas bound.
extern uint32_t extraLvlSidebarDL[5]; // bonus level 12 + k
extern uint32_t extraLvlTBSidebarDL;
extern uint32_t extraLVLPlaySelectorDL, extraLVLTearSelectorDL, extraBBSelectorDL, extraGalSelectorDL,
    extraVidSelectorDL;
extern uint32_t extraGalMiniDL[19];
extern uint32_t extraVidIconDL[8]; // cut-scene i + 1
// Prompts [button][glyph set]: 0 unlock, 1 view, 2 play.
enum ExtrasButton : int { EXTRAS_BUTTON_UNLOCK = 0, EXTRAS_BUTTON_VIEW = 1, EXTRAS_BUTTON_PLAY = 2 };
extern uint32_t extraButtons[3][GLYPH_SETS];
extern uint32_t galleryMenuDL[GLYPH_SETS];

// inputGetGlyphIndex(), kept within the glyph sets the lists have.
int extrasGlyphSet();

// After the blank pages, before the options lists.
void buildExtrasLists();
