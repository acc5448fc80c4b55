// A menu page's unchanging layer, drawn once into a target of its own and copied to the window each frame.
#pragma once
#include <cstdint>

// 1 draws the layer into the window every frame (the drawing the copy is measured against); 0 by default.
extern int32_t MENU_PAGE_REDRAWN;

// Shows the layer named by key (any number the caller gives a distinct layer): copies it into the viewport of
// the window, drawing it into the target first, with draw, when the target holds another key, another
// viewport size or nothing. False, with nothing drawn, when the layer is to be drawn in place: under
// MENU_PAGE_REDRAWN, on a context that cannot copy between framebuffers, or in a viewport where a unit of the
// virtual screen is no whole number of pixels. draw must cover every pixel with opaque texels, since the
// target's earlier contents are not the window's.
bool pageCacheShow(int32_t key, void (*draw)());
// Whether the target holds a layer (for the benchmark's premise).
bool pageCacheHolds();
// The layer's pictures changed (a language change rewrote them): the next show draws it again.
void pageCacheForget();
// Deletes the target; at exit.
void pageCacheCleanup();
// The context that held the target is gone: its names are forgotten, not deleted.
void pageCacheDropNames();
