// The blood badge queue: badges awarded in play, queued for the HUD's corner, and the page counter shown there.
#pragma once
#include <cstdint>

enum : int32_t {
    BADGE_COMBO_10 = 7, // to BADGE_COMBO_60 = 12, one per ten of a pop-up's multiplier
    BB_PAGES = 157,     // the page counter, queued like a badge
    BB_RING = 16,
};

extern int32_t bbList[BB_RING];   // ids waiting to be shown, oldest first from bbIndex + 1; 0 is an empty entry
extern int32_t bbIndex;           // the ring's write position
extern int32_t bbTimer;           // frames of the corner display
extern int32_t bbRenderIndex;     // the id shown in the corner this frame, 0 none
extern int32_t bbTimerRenderTime; // frames a badge stays
extern int32_t bbTimerFadeTime;   // frames of the corner's fade in and out
extern char BB_PAGE_STRING[16];   // "%d/%d": pages collected, pages of the level
extern float BB_PAGE_STRING_orgX, BB_PAGE_STRING_orgY;

// Awards badge id 0..156 and queues it for the corner, or refreshes and queues the page counter (157).
void BBAdd(int id);
// Sees every BBAdd call before it is served (the tests record the world's requests through it); null in the
// game.
extern void (*BBAddHook)(int id);
// Advances and draws the corner display, once per drawn HUD frame.
void RenderFrameCorner();
// The pause screen's page counter: the corner's frame, plate and text, the text rebuilt from the live pages.
void renderPageCounter();
