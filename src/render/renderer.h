// Renderer start-up and clean-up, image loading, the paper kept at its texel ties and the loading-picture fades.
#pragma once
#include <cstdint>

// The paper texture multiplied over the scene: texels (freed after upload), the file's size, the texture
// and the display list of one quad that repeats it twice each way over 2560 x 1440.
extern uint8_t* paperTextureImage;
extern int32_t paperTextureWidth, paperTextureHeight;
extern unsigned int paperTextureGL, paperTextureDL;
extern int32_t paperTexelsW, paperTexelsH; // the paper texture's own size (a shrunk picture's differs)
// The flame sprite sheet (8 x 8 cells) and the checkpoint ring.
extern uint8_t* spFlameImage;
extern int32_t spFlameWidth, spFlameHeight;
extern unsigned int spFlameGL;
extern uint8_t* spRingImage;
extern int32_t spRingWidth, spRingHeight;
extern unsigned int spRingGL;

// The paper laid at offsets whose pixel centres fall on its texel edges into a target of the scene's size, from
// which the scene program reads it a texel a pixel: the target's texture, 0 until the frame first needs it.
extern unsigned int keptPaperTexture;
// Set where the driver cannot make that target; it is not asked for again.
extern bool keptPaperRefused;
// The times the paper was laid into that target.
extern int32_t paperKeptDraws;
// The target holding the paper at the offset (x, y), made the first time and laid again only where it holds
// another offset or picture: its texture, or 0 where the driver cannot make it. The scene target is bound after.
unsigned int renderKeptPaper(float x, float y);
// Forgets the kept paper's target without deleting it, for a context that is gone.
void renderDropKeptPaperNames();

// The loading waits' clock in milliseconds (SDL's by default); tests replace it to run them quickly.
extern uint32_t (*renderTicks)();

void renderInit();
// Deletes what the start-up made, in the renderer and in the drawing modules, and the kept paper's target; the
// process's exit releases it all the same, so nothing calls this yet.
void renderCleanup();
// The fixed GL state every drawing function relies on: the virtual screen's projection on the model-view
// matrix, 2D texturing with the modulate environment, and alpha blending.
void renderSetFixedState();

void renderFadeBegin(unsigned int* texture);
void renderFadeEnd(unsigned int texture);

// The alpha of a loading picture t milliseconds into its wait.
float splashAlpha(uint32_t t);
float fadeInAlpha(uint32_t t);
float fadeOutAlpha(uint32_t t);
// One frame of a loading wait: clear, then the picture over the whole virtual screen at that alpha.
void renderLoadingFrame(unsigned int texture, float alpha);
