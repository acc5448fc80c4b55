// Renderer start-up, image loading and the loading-picture fades.
#pragma once
#include <cstdint>

// The paper texture multiplied over the scene: texels (freed after upload), the file's size, the texture
// and the display list of one quad that repeats it twice each way over 2560 x 1440.
extern uint8_t* paperTextureImage;
extern int32_t paperTextureWidth, paperTextureHeight;
extern unsigned int paperTextureGL, paperTextureDL;
// The flame sprite sheet (8 x 8 cells) and the checkpoint ring.
extern uint8_t* spFlameImage;
extern int32_t spFlameWidth, spFlameHeight;
extern unsigned int spFlameGL;
extern uint8_t* spRingImage;
extern int32_t spRingWidth, spRingHeight;
extern unsigned int spRingGL;

// The loading waits' clock in milliseconds (SDL's by default); tests replace it to run them quickly.
extern uint32_t (*renderTicks)();

// renderLoadImage's own failure codes; any smaller non-zero code is the PNG decoder's.
enum : uint32_t {
    IMAGE_ERROR_UNREADABLE = 1000, // the JPEG decoder could not open or decode the file
    IMAGE_ERROR_PATH = 1001,       // the path does not fit its buffer
    IMAGE_ERROR_MEMORY = 1002,     // the resampled picture could not be allocated
};

void renderInit();
// The fixed GL state every drawing function relies on: the virtual screen's projection on the model-view
// matrix, 2D texturing with the modulate environment, and alpha blending.
void renderSetFixedState();

// Loads baseDirectory() + folder + name as RGBA8 texels, rows from the top, into memory the caller frees;
// a picture wider or taller than MAX_TEXTURE_SIZE is resampled to that size square. The image size is the
// file's, the texture size that of the returned texels. Returns 0, or after reporting the failure through
// error() a non-zero code with the texels null and every size 0.
uint32_t renderLoadImage(uint8_t** texels, int32_t* imageW, int32_t* imageH, const char* folder, const char* name,
                         int32_t* textureW, int32_t* textureH);
// The text of a renderLoadImage code.
const char* renderImageErrorText(uint32_t code);
// An RGBA8 texture with repeat wrapping and nearest filtering; with a report name, recordGlError follows
// each of its seven steps ("INIT glGenTextures <name>" ...).
unsigned int renderMakeTexture(const uint8_t* texels, int32_t w, int32_t h, const char* reportName);

void renderFadeBegin(unsigned int* texture);
void renderFadeEnd(unsigned int texture);

// The alpha of a loading picture t milliseconds into its wait.
float splashAlpha(uint32_t t);
float fadeInAlpha(uint32_t t);
float fadeOutAlpha(uint32_t t);
// One frame of a loading wait: clear, then the picture over the whole virtual screen at that alpha.
void renderLoadingFrame(unsigned int texture, float alpha);
