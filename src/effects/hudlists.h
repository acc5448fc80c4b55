// The HUD's three pictures and the display lists cut from them, built once at start-up, and the digit printing
// the HUD, the badge corner and the score pop-ups share.
#pragma once
#include <cstdint>
#include <vector>

#include "effects/hudatlas.h"
#include "render/viewport.h"

// The frame over the whole screen and the HUD atlas keep their texels (the bonus levels put them back from
// these); the badge atlas's are freed after upload. Sizes are the pictures' own.
extern uint8_t* hudFrameImage;
extern int32_t hudFrameWidth, hudFrameHeight;
extern unsigned int hudFrameGL;
extern uint8_t* hudDetails;
extern int32_t hudDetailsWidth, hudDetailsHeight;
extern unsigned int hudDetailsGL;
extern uint8_t* bldbadgeImage;
extern int32_t bldbadgeWidth, bldbadgeHeight;
extern unsigned int bldbadgeGL;

enum : int { HUD_BADGE_LISTS = 157 };

// Each list draws one quad; 0 where it was not built (hudDetailsDL[8], bldbadgeDL[0..6], or after a picture
// failed to load).
extern unsigned int hudFrameDL;
// The frame's visible blocks alone, for a viewport of whole-pixel units; 0 when the frame picture does not map
// texel for unit.
extern unsigned int hudFrameBlocksDL;
// The rectangles of hudFrameBlended, for a frame whose covered blocks are copied in; 0 with hudFrameBlocksDL.
extern unsigned int hudFrameBlendedDL;
// Counts the builds of the blocks, each of which may bring a new picture into the frame's texture.
extern int32_t hudFrameCompiles;
extern unsigned int viewingReplayDL;
extern unsigned int viewingReplaySignDL[3];
extern unsigned int hudDetailsDL[HUD_DETAILS];
extern unsigned int fontSMDL[10], fontSMXDL;
extern unsigned int fontLGDL[10], fontLGslashDL;
extern unsigned int gmpDL;
extern unsigned int shoutoutDL[HUD_SHOUTOUTS];
extern unsigned int pageNotice;  // the page counter's plate, translated to (1164, 606) by the list itself
extern unsigned int frameCorner; // the badge corner's frame, translated to (1102, 561) by the list itself
extern unsigned int bldbadgeDL[HUD_BADGE_LISTS];

// Loads the three pictures and builds every list; 0, or the image loader's code as soon as a picture fails,
// with the rest left unbuilt.
uint32_t initHud();
// Asks for its start-up pictures to be decoded ahead (renderPrefetchImage).
void prefetchHud();
// Builds hudFrameBlocksDL and hudFrameBlendedDL from the frame texture's texels (at start-up, and when a bonus
// level puts its own frame into the texture), and the sets of rectangles below.
void hudCompileFrameBlocks(const uint8_t* texels, int32_t w, int32_t h);
// The 8-unit blocks the frame covers with opaque texels, runs of a block row as one rectangle, and the rest of
// the screen as rectangles; both empty where the texture does not hold the frame texel for texel. Where the
// frame lands texel for pixel, what lies under its opaque blocks is replaced and need not be drawn.
extern std::vector<ScreenRect> hudFrameOpaque, hudFrameOpen;
// The blocks of hudFrameOpaque as fewer rectangles: a run that a block row has as the row above lengthens it.
extern std::vector<ScreenRect> hudFramePanels;
// What hudFrameBlendedDL draws: the frame's shown blocks less the covered ones, each rectangle shrunk to the
// rows and columns that hold a texel that is not clear.
extern std::vector<ScreenRect> hudFrameBlended;
// 1 draws the frame's covered blocks blended with the rest of it (the reference for copying them in from a target
// that keeps the frame); 0 by default.
extern int32_t HUD_PANELS_DRAWN;
// Set by a frame that copied the covered blocks in before its scene: the HUD draws the rest of the frame. The HUD
// clears it.
extern bool hudFramePanelsCopied;
// Since start-up: the frame laid into the target that keeps it, once for each picture it holds.
extern int32_t hudFramePanelLays;
// Copies the frame's covered blocks, texel for pixel, into the bound target at a viewport of 1280 x 720 units
// from the target that keeps the frame, laid there first where it does not hold this picture; false, with
// nothing done, where the frame has no covered blocks or the target cannot be had.
bool hudCopyFramePanels();
// Forgets the kept frame's target without deleting it, for a context that never had it.
void hudDropKeptFrameNames();
// Deletes every list and texture built and frees the kept texels.
void cleanupHUD();

// The HUD's two digit fonts, drawn from their lists: small digits advance 5 (the 1 advances 3); large digits
// 16 (the 1 10) and the slash 14. Other characters draw nothing and take no room.
enum HudDigits : int { HUD_SMALL_DIGITS, HUD_LARGE_DIGITS };
float hudDigitsWidth(const char* text, HudDigits set);
// Draws the text at the current transform, moving it by each character's advance.
void hudDrawDigits(const char* text, HudDigits set);
// Draws a list moved by (x, y), leaving the transform as it was.
void hudDrawAt(unsigned int list, float x, float y);
