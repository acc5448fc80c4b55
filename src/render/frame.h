// Frame composition: the layers of one drawn frame of a level, the paper over them and the frame-time graph.
#pragma once
#include <cstddef>
#include <cstdint>

#include "render/viewport.h"

// Where the paper layer lies this frame, in screen units.
extern float paperTextureOffset1x, paperTextureOffset1y;
// EF_scaleX and EF_scaleY, kept aside while the scene is drawn into the scene target.
extern float efsX, efsY;

// Draws one frame of the level into the target the caller bound; the caller swaps. The shader path is taken
// when SHADER_FLAG names a linked program, the scene target is complete and the game is not on the title card,
// the results page or the lesson's last frame.
void render();

// The parts of render(), in the order it draws them.
enum RenderPart : int32_t {
    PART_CLEAR,       // the targets cleared and the drawing clocks
    PART_PARALLAX,    // the parallax layers
    PART_OBJECTS_PRE, // the visible list and the objects behind the outlines
    PART_OUTLINES,    // the tile outlines
    PART_OBJECTS_MID, // the objects over them
    PART_PARTICLES,   // blood, sparks and effects
    PART_TILES,       // the tile pictures
    PART_LABELS,      // the level's labels and the checkpoint block
    PART_PAPER,       // the paper and the normal blend
    PART_STAND_INS,   // the plain path's stand-ins for the post effects
    PART_POST,        // the scene through the post effects
    PART_HUD,         // the HUD and the frame-time graph
    RENDER_PARTS
};
// Called by render() as each part is drawn, when set (a benchmark times the frame's own parts); null in the game.
extern void (*renderPartDrawn)(int32_t part);
// The scene target through the selected post-effect program over the viewport of the bound target: over the
// whole virtual screen, or over the given rectangles of it only; the program as glslUseProgram selects it with
// `program`.
void renderSceneQuad(const ScreenRect* rects = nullptr, size_t count = 0, int32_t program = 1);
// 1 draws that quad through the normal blend (the reference its unblended drawing must match); 0 by default.
extern int32_t POST_QUAD_BLENDED;
// 1 clears the caller's target when the frame starts, before the scene (the reference its later clear, or none
// where the scene quad covers the target, must match); 0 by default.
extern int32_t TARGET_CLEARED_FIRST;
// 1 draws the scene quad, and the parallax, under the opaque blocks of the HUD's frame too (the reference the
// frame that leaves them out must match); 0 by default.
extern int32_t HUD_COVERED_DRAWN;
// 1 lays the paper by its own pass over the scene wherever the program cannot read its picture as it is: pixel
// centres on its texel edges, or texels that do not divide the screen (the reference the paper kept for the
// program there must match); 0 by default.
extern int32_t PAPER_TIES_DRAWN;
// The plain path's sprite and colour stand-ins for the flame, the ring and the grade, at the camera (sx, sy) in
// screen units.
void renderPlainStandIns(float sx, float sy);
bool renderTakesShaderPath();
// The paper multiplied over the scene, drifting at a tenth of the camera's speed.
void renderPaperTexture();
// Where the paper lies this frame, kept in paperTextureOffset1x, paperTextureOffset1y.
void renderPlacePaper();
// The frame-time graph of the last 256 passes.
void showFPS();

// A paper offset: camera x -0.1, wrapped into (-span, 0].
float paperOffset(float camera, float span);
// The checkpoint ring's fallback sprite at a ring clock below 1: its scale and alpha.
struct RingSprite {
    float size, alpha;
};
RingSprite ringSprite(float timer);
// The colour of the plain path's tint for a grade index: sepia for exactly 3, else red.
struct TintColour {
    float r, g, b, a;
};
TintColour tintColour(float overlayIndex);
// The frame-time graph's dot heights for a pass of v milliseconds: frames per second and milliseconds.
float fpsDotY(int32_t v);
float msDotY(int32_t v);
