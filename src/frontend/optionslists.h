// The display lists of the controller pictures and the options atlas: the option pages' backgrounds, the selector
// frames, arrows, value words, the video page's side pictures, the key tiles and the pad button glyphs. 0 until
// built.
#pragma once
#include <cstdint>

extern uint32_t controllerDL[4];     // by INPUT_CONTROLLER_GRAPHIC
extern uint32_t optionBackMainDL[2]; // by LANGUAGE
extern uint32_t optionBackControlDL, optionBackControlGreyDL, optionBackVideoDL;
extern uint32_t optionGenSelectorDL, optionConLSelectorDL, optionConSSelectorDL;
// The frame of each control slot: 0 large or 1 small until the lists are built, then the frame's list.
extern uint32_t opContPosDL[16];
extern uint32_t optionPressKyDL, optionGenArrowLrgDL, optionGenLArrowDL, optionGenRArrowDL;
extern uint32_t opGenDL[2][10]; // the value words [LANGUAGE][k]
extern uint32_t opButtonDL[3];  // the small keyboard buttons; 0 is accept
extern uint32_t opVideoSide[8]; // the video page's side picture of each item
constexpr int KEY_TILE_LISTS = 64;
extern uint32_t opContKeyDL[KEY_TILE_LISTS]; // 61 key tiles by their picture position
// The small pad glyphs [INPUT_GLYPHS][A, B, X, Y, LB, RB, LT, RT].
extern uint32_t opContGPDL[3][8];

// Right after the controller pictures' texture.
void buildControllerLists();
// After the extras lists.
void buildOptionsLists();
