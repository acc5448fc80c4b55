// The display lists of the controller pictures and the options atlas. So far the ones the button glyphs draw
// with; the option pages' own lists come with those pages.
#pragma once
#include <cstdint>

extern uint32_t controllerDL[4]; // by INPUT_CONTROLLER_GRAPHIC
extern uint32_t opButtonDL[3];   // the small keyboard buttons; 0 is accept
// The small pad glyphs [INPUT_GLYPHS][A, B, X, Y, LB, RB, LT, RT].
extern uint32_t opContGPDL[3][8];
// The key-name tiles, by key tile (scanToPos). The control options page builds them with its own issue; until
// then they are 0 and draw nothing.
constexpr int KEY_TILES = 61;
extern uint32_t opContKeyDL[KEY_TILES];

// Right after the controller pictures' texture.
void buildControllerLists();
// After the extras lists.
void buildOptionsLists();
