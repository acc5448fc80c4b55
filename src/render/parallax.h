// Parallax layers behind the tile map: per-level elements cut from the level's parallax picture, shifted
// against the camera by their depth, drifting or swaying, pulsing or glowing, and repeated to fill the screen.
#pragma once
#include <cstddef>
#include <cstdint>

#include "render/viewport.h"

constexpr int PARALLAX_LEVELS = 17;        // full sets 0..16 (0 the tutorial); simple sets 1..16
constexpr int PARALLAX_MAX_ELEMENTS = 128; // the clocks hold this many elements
constexpr int PARALLAX_RECT_BYTES = 24;    // per rectangle in "ParallaxData.bin"
constexpr int PARALLAX_ELEMENT_BYTES = 76; // per element in an element file
constexpr int PARALLAX_MAX_COPIES = 4096;  // the most copies one element draws in a frame
// Pre-runs of a level start longer than this are computed at once instead of step by step.
constexpr int PARALLAX_PRERUN_STEPS = 4096;

// One rectangle of the level's picture and where it sits: offsets in screen units, the rectangle in texels,
// its drawn size (3 x, truncated) and its texture coordinates in the current picture.
struct ParallaxRect {
    int32_t offsetX, offsetY;
    int32_t recX, recY, recW, recH;
    float recW3, recH3;
    float recX1f, recY1f, recX2f, recY2f;
};

// One element of a set, the fields of the element file. Screen units; a repeat size below 1 is the screen's.
struct ParallaxElement {
    int32_t index; // rectangle
    int32_t x, y;
    int32_t scrW, scrH; // repeat size
    float dx, dy;       // depth: 0 fixed on screen, 1 moves with the world
    float tx, ty;       // sway rate in cycles per frame; 0 steady drift
    uint8_t tileUp, tileDown, tileLeft, tileRight;
    float scrollX, scrollY; // drift per frame, or sway amplitude
    int32_t alphaOffset;    // frames the clocks run ahead at level start
    float alphaMin;         // 1.0 or more: no pulse
    float alphaMax;         // below 0: drawn additively at -alphaMax
    int32_t alphaDRise, alphaDMax, alphaDFall, alphaDMin;
};

struct ParallaxSet {
    int32_t count;
    ParallaxElement elements[PARALLAX_MAX_ELEMENTS];
};

// The rectangles shared by every level, read at start-up.
extern int32_t numParallaxLayers;
extern ParallaxRect* parallaxRects;
// Every level's full and simple set, read at start-up (an unreadable file leaves its set empty).
extern ParallaxSet plxDATA[PARALLAX_LEVELS];
extern ParallaxSet plxSimpleDATA[PARALLAX_LEVELS];
// The current level's set and its element count.
extern const ParallaxSet* plxCurrent;
extern int32_t plxSIZE;

// Per-element clocks: sway phase 0..1, scroll offset in (-repeat, 0], place in the opacity cycle.
extern float plx_ThX[PARALLAX_MAX_ELEMENTS], plx_ThY[PARALLAX_MAX_ELEMENTS];
extern float plx_ScrollX[PARALLAX_MAX_ELEMENTS], plx_ScrollY[PARALLAX_MAX_ELEMENTS];
extern int32_t plx_AlphaDCount[PARALLAX_MAX_ELEMENTS];

// The level's picture and one display list per element of the current set.
extern unsigned int parallaxTextureGL;
extern unsigned int parDisplayIndex;
extern int32_t currentNumOfDisplayLists;
// One more list per element: its quad cut to the blocks of the rectangle that hold a visible texel; 0 when the
// texture was shrunk from the picture.
extern unsigned int parBlocksIndex;
// 1 draws every copy as its whole quad (the reference the blocks must match); 0 by default.
extern int32_t PARALLAX_WHOLE_QUADS;
// 1 also draws the blocks that the opaque parts of nearer layers and tiles cover (the reference the frame
// without them must match); 0 by default.
extern int32_t PARALLAX_HIDDEN_DRAWN;
// 1 draws the opaque blocks of an opaque copy blended, like the rest (the reference for drawing them without
// the blend); 0 by default.
extern int32_t PARALLAX_SOLID_BLENDED;
// 1 draws the backdrop, the first layer where it is opaque, fixed on the screen and covers all of it, like the
// other layers over a cleared target (the reference its copy must match); 0 by default.
extern int32_t PARALLAX_BACKDROP_DRAWN;
// 1 draws a copy that lies off whole units as its whole quad, as the blocks cannot be drawn there (the reference
// for the quad cut to its shown blocks by the scissor); 0 by default.
extern int32_t PARALLAX_OFF_UNITS_WHOLE;
// 1 draws the slow layers after the backdrop every frame (the reference for copying them in with it from a target
// that keeps them, drawn again only where they changed); 0 by default.
extern int32_t PARALLAX_SLOW_DRAWN;
// 1 draws a kept slow layer that changed again over all it left and reaches, as two rectangles a copy, and
// within each rectangle every slow layer (the reference for drawing again, where a layer slid along its rows,
// only the runs of blocks where its texels change along the row, elsewhere a copy's area before and after as
// one where they meet, and within each rectangle only the layers that reach it); 0 by default.
extern int32_t PARALLAX_SLIDES_WHOLE;
// 1 copies the backdrop into each rectangle of the slow layers' target drawn again in part between framebuffers
// (the reference for drawing it in from its own target, unblended, into every rectangle after the first); 0 by
// default.
extern int32_t PARALLAX_PARTS_COPIED;
// 1 draws the kept slow layers again, and copies them into the scene target, also where the opaque blocks of
// nearer layers, the opaque tile pictures and the HUD cover them (the reference for leaving those units to a later
// frame that shows them); 0 by default.
extern int32_t PARALLAX_SLOW_COVERED_DRAWN;
// Since start-up: kept slow layers drawn again only where their texels change as they slid along their rows,
// rectangles of the slow layers' target drawn again in part, frames that copied only a part of it into the scene
// target, and frames that ended with units of it still to be drawn again: units that changed while covered
// (under the HUD's panels, nearly every frame).
extern int32_t parallaxSlidesDrawn, parallaxSlowPartsDrawn, parallaxSlowCopiesInPart, parallaxSlowLeftCovered;
// Rectangles of the screen that what the frame draws after the scene covers with opaque texels pixel for pixel:
// set by the frame before the layers for the frames where that holds, else none. Blocks under them are left
// out like those under the tiles.
extern const ScreenRect* parallaxCoveredAfter;
extern size_t parallaxCoveredAfterCount;

extern int32_t HorizonPosX, HorizonPosY; // origin of the layers, from the level's horizon object

// The layers' origin, from the level's horizon object.
void parallaxSetHorizon(int32_t x, int32_t y);
// The texture, the rectangles and every set. A file that is missing or breaks its format is a fatal error
// naming it; elements whose rectangle does not exist are dropped with a log line.
void initParallax();
// The level's picture, lists and clocks; also called when the parallax setting changes in the pause menu.
void loadParallax(int level);
// Advances every element's clocks and draws it; camX, camY is the camera's top-left corner in whole world units.
void renderParallax(int camX, int camY);
// The same in a frame whose tile pass follows at this camera: what its opaque tile pictures cover is not drawn.
void renderParallaxUnderMap(int camX, int camY);
// Into the bound scene target, at one texel a pixel: the backdrop of the current set at this camera, copied from
// the target it was drawn into once, in place of the target's clear; the next layer pass leaves that copy out.
// False, with nothing done, where the set has no backdrop or the copy cannot be made.
bool parallaxCopyBackdrop(int camX, int camY);
// Forgets the backdrop's target without deleting it, for a context that never had it.
void parallaxDropBackdropNames();
void cleanupParallax();

// Reads one file into the rectangles or a set; false after a fatal error naming it.
bool parallaxReadRects(const char* path);
bool parallaxReadSet(const char* path, ParallaxSet* set);

// One frame of element e's clocks of the current set: the scroll offsets, then the opacity cycle.
void parallaxStepScroll(int e);
void parallaxStepOpacity(int e);
// Whether an element pulses: alphaMin below 1 and a cycle of positive length.
bool parallaxPulses(const ParallaxElement& el);
// The opacity at place c of the cycle, from alphaMin up to top and back.
float parallaxOpacity(const ParallaxElement& el, int32_t c, float top);
