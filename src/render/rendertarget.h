// The off-screen render targets: the scene target and the window-size capture target.
#pragma once
#include <cstdint>

// The scene target, 1280 s x 720 s for the supersample factor s: the frame of the level before the post effects.
extern unsigned int tmpFBO1, tmpTexture1, tmpDepthbuffer1;
// The window-size target, SCREEN_X x SCREEN_Y: a captured frame for the results page and the tutorial's end.
extern unsigned int tmpFBO2, tmpTexture2, tmpDepthbuffer2;
// Set by a build that ends without a fatal error: there is something to delete.
extern int32_t FBO_INIT_FLAG;

// What the last build made: each target's size, the supersample factor of the scene target, and whether each
// target was complete.
struct RenderTargetSizes {
    int32_t sceneW, sceneH, supersample;
    int32_t captureW, captureH;
    int32_t sceneComplete, captureComplete;
};
extern RenderTargetSizes fboBuilt;

// Which target drawing goes to: 0 the window, 1 the scene target, 2 the capture target.
enum RenderTargetId : int32_t { TARGET_WINDOW = 0, TARGET_SCENE = 1, TARGET_CAPTURE = 2 };
extern int32_t fboBound;

// Builds both targets at the current sizes, after deleting any built before; nothing without framebuffer
// objects. The target bound before stays bound (a rebuilt one under its new name).
void fboInit();
// Deletes both targets, their depth buffers included, and binds the window; nothing before a build.
void fboCleanup();
void fboBindTMP1();
void fboBindTMP2();
void fboUnbind();
// Binds a target by its id.
void fboBind(int32_t target);
// A picture kept between frames: a w x h colour texture, nearest filtered both ways, whose first texels are
// uploaded in `order` (GL_RGBA, or GL_BGRA, the window's own), with a framebuffer that draws into it. Where the
// driver cannot draw into it, both are deleted and false returned. Framebuffer `rebound` is bound after, and
// the texture stays bound.
bool makeColourTarget(int32_t w, int32_t h, unsigned int order, unsigned int rebound, unsigned int* fbo,
                      unsigned int* texture);
// Deletes what makeColourTarget made, where it made anything, and makes both names 0.
void deleteColourTarget(unsigned int* fbo, unsigned int* texture);
// Checks the bound framebuffer: true when complete; any other status is a fatal error naming it.
bool CheckFBOStatus();
// The name of a framebuffer status, as the check reports it.
const char* fboStatusName(uint32_t status);
// 1 when a blank-separated word of GL_EXTENSION_STRING begins with the name, else 0.
int32_t CheckForSupport(const char* name);
