// Renderer start-up in its order, the program's one image loader and the loading pictures.
#include "render/renderer.h"

#include "effects/hud.h"
#include "effects/labels.h"
#include "effects/particle.h"
#include "render/display.h"
#include "render/frames.h"
#include "render/gldevice.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/rendertarget.h"
#include "render/text.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/mainloop.h"
#include "shell/startup.h"

#include <SDL2/SDL.h>
#include <lodepng.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

uint8_t* paperTextureImage = nullptr;
int32_t paperTextureWidth, paperTextureHeight;
unsigned int paperTextureGL, paperTextureDL;
uint8_t* spFlameImage = nullptr;
int32_t spFlameWidth, spFlameHeight;
unsigned int spFlameGL;
uint8_t* spRingImage = nullptr;
int32_t spRingWidth, spRingHeight;
unsigned int spRingGL;

static uint32_t sdlTicks() { return SDL_GetTicks(); }
uint32_t (*renderTicks)() = sdlTicks;

namespace {

constexpr uint32_t SPLASH_MS = 3000; // the first loading picture: 500 ms in, 2000 ms shown, 500 ms out
constexpr uint32_t FADE_MS = 500;    // each fade of the second loading picture
constexpr int MIN_TEXTURE_EDGE = 64;
// The loader's bound when the driver gave none; also the most it ever allocates (16384² texels, 1 GiB).
constexpr int MAX_TEXTURE_EDGE = 16384;
constexpr size_t PATH_CAPACITY = 4096;

// The largest edge the loader lets through: MAX_TEXTURE_SIZE as read, bounded by what can be uploaded.
int textureEdgeLimit()
{
    int upper = GLDevice.maxTextureSize > 0 && GLDevice.maxTextureSize < MAX_TEXTURE_EDGE ? GLDevice.maxTextureSize
                                                                                          : MAX_TEXTURE_EDGE;
    if (MAX_TEXTURE_SIZE < MIN_TEXTURE_EDGE)
        return MIN_TEXTURE_EDGE;
    return MAX_TEXTURE_SIZE > upper ? upper : MAX_TEXTURE_SIZE;
}

bool endsWithPng(const char* name)
{
    size_t n = strlen(name);
    return n >= 4 && strcmp(name + n - 4, ".png") == 0; // case-sensitive: ".PNG" goes to stb_image
}

void loaderFailed(const char* decoder, const char* path, uint32_t code, const char* why)
{
    char text[PATH_CAPACITY + 256];
    snprintf(text, sizeof text, "Unable to %s IMG_Load(%s): %u: %s\n", decoder, path, code, why);
    error(text, SDL_GetError());
}

// Nearest-texel resampling of a w x h picture to m x m; null when the memory cannot be had.
uint8_t* resampleSquare(const uint8_t* src, int32_t w, int32_t h, int m)
{
    uint8_t* dst = static_cast<uint8_t*>(malloc((size_t)m * (size_t)m * 4));
    if (!dst)
        return nullptr;
    static int32_t srcColumn[MAX_TEXTURE_EDGE];
    float sx = (float)m / (float)w;
    float sy = (float)m / (float)h;
    for (int c = 0; c < m; c++) {
        int32_t s = (int32_t)((float)c / sx + 0.5f);
        srcColumn[c] = s < w - 1 ? s : w - 1;
    }
    for (int r = 0; r < m; r++) {
        int32_t sr = (int32_t)((float)r / sy + 0.5f);
        if (sr > h - 1)
            sr = h - 1;
        const uint8_t* srcRow = src + (size_t)sr * (size_t)w * 4;
        uint8_t* dstRow = dst + (size_t)r * (size_t)m * 4;
        for (int c = 0; c < m; c++)
            memcpy(dstRow + (size_t)c * 4, srcRow + (size_t)srcColumn[c] * 4, 4);
    }
    return dst;
}

// The caller's report of a shared image that did not load (the loader has written its own line).
void sharedImageFailed(const char* shownName, uint32_t code)
{
    char text[512];
    snprintf(text, sizeof text, "Unable to IMG_Load(%s): %u: %s\n", shownName, code, renderImageErrorText(code));
    error(text, SDL_GetError());
}

// Loads one of the renderer's own images into a texture and frees its texels; false after a failure.
bool loadSharedImage(const char* folder, const char* name, const char* shownName, int32_t* w, int32_t* h,
                     unsigned int* texture, const char* reportName)
{
    uint8_t* texels;
    int32_t tw, th;
    uint32_t code = renderLoadImage(&texels, w, h, folder, name, &tw, &th);
    if (code) {
        sharedImageFailed(shownName, code);
        return false;
    }
    *texture = renderMakeTexture(texels, tw, th, reportName);
    free(texels);
    return true;
}

// A quad from (0, 0) to (w, h) whose texture coordinates run from 0 to repeats each way.
void texturedQuad(float w, float h, float repeats)
{
    GLDevice.glBegin(GL_QUADS);
    GLDevice.glTexCoord2f(0.0f, 0.0f);
    GLDevice.glVertex2f(0.0f, 0.0f);
    GLDevice.glTexCoord2f(repeats, 0.0f);
    GLDevice.glVertex2f(w, 0.0f);
    GLDevice.glTexCoord2f(repeats, repeats);
    GLDevice.glVertex2f(w, h);
    GLDevice.glTexCoord2f(0.0f, repeats);
    GLDevice.glVertex2f(0.0f, h);
    GLDevice.glEnd();
}

// One quad from (0, 0) to (2560, 1440) with the paper repeated twice each way; it binds no texture.
unsigned int compilePaperList()
{
    unsigned int list = GLDevice.glGenLists(1);
    GLDevice.glNewList(list, GL_COMPILE);
    texturedQuad(2560.0f, 1440.0f, 2.0f);
    GLDevice.glEndList();
    return list;
}

// A loading wait: one frame per pass until the pass in which the wait's time is reached. Input is pumped
// every pass, and a quit request or an earlier fatal error ends the program at once.
void loadingWait(unsigned int texture, float (*alpha)(uint32_t), uint32_t duration, bool discardError)
{
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    uint32_t start = renderTicks();
    for (;;) {
        input();
        if (GAME_STATE == GAME_STATE_QUIT)
            shellQuitNow();
        uint32_t t = renderTicks() - start;
        renderLoadingFrame(texture, alpha(t));
        if (discardError)
            GLDevice.glGetError();
        renderSwapBuffers();
        if (t >= duration)
            break;
    }
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace

void renderSetFixedState()
{
    // Multiplied onto the model-view matrix once and never reset: drawing brackets its own
    // translations with a push and a pop.
    GLDevice.glOrtho(0.0, 1280.0, 720.0, 0.0, 0.0, 1.0);
    GLDevice.glEnable(GL_TEXTURE_2D);
    GLDevice.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); // the colour tints and fades
    GLDevice.glEnable(GL_BLEND);
    GLDevice.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void renderInit()
{
    initConfig();            // the settings are known from here on
    if (!renderOpenWindow()) // mode lists, window, context, GLDevice, GL strings, first fitting
        return;
    renderSetFixedState();

    // The first loading picture, shown once the modules are up.
    unsigned int loadingGL;
    int32_t loadingW, loadingH;
    if (!loadSharedImage(LANG_DIR, "loading_background.png", "Content/loading_background.png", &loadingW, &loadingH,
                         &loadingGL, "Content/loading_background.png"))
        return;

    // The paper, its repeating quad, the flame sheet and the checkpoint ring.
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!loadSharedImage("", "Content/paper-texture.jpg", "Content/paper-texture.jpg", &paperTextureWidth,
                         &paperTextureHeight, &paperTextureGL, nullptr))
        return;
    paperTextureDL = compilePaperList();
    if (!loadSharedImage("", "Content/sp_flame.png", "Content/sp_flame.png", &spFlameWidth, &spFlameHeight, &spFlameGL,
                         nullptr))
        return;
    if (!loadSharedImage("", "Content/sp_checkpointring.png", "Content/sp_checkpointring.png", &spRingWidth,
                         &spRingHeight, &spRingGL, nullptr))
        return;

    glslInit();
    fboInit();
    renderApplySwapInterval();

    // Each module reports its own failures; the start-up goes on and ends at the splash.
    initParticle();
    initParallax();
    initMap();
    initObjects();
    initLabels();
    initHud();
    initText();

    renderResetViewport();
    glslMakeScreen(); // the render targets for the fitted viewport

    loadingWait(loadingGL, splashAlpha, SPLASH_MS, true);
    GLDevice.glDeleteTextures(1, &loadingGL);
}

uint32_t renderLoadImage(uint8_t** texels, int32_t* imageW, int32_t* imageH, const char* folder, const char* name,
                         int32_t* textureW, int32_t* textureH)
{
    // Nothing is left to upload or free after a failure.
    *texels = nullptr;
    *imageW = *imageH = *textureW = *textureH = 0;
    bool png = endsWithPng(name);
    const char* decoder = png ? "PNG" : "JPEG";

    char path[PATH_CAPACITY];
    int n = snprintf(path, sizeof path, "%s%s%s", baseDirectory(), folder, name);
    if (n < 0 || (size_t)n >= sizeof path) {
        loaderFailed(decoder, name, IMAGE_ERROR_PATH, renderImageErrorText(IMAGE_ERROR_PATH));
        return IMAGE_ERROR_PATH;
    }

    uint8_t* decoded = nullptr;
    int32_t w = 0, h = 0;
    if (png) {
        unsigned pw = 0, ph = 0;
        unsigned code = lodepng_decode32_file(&decoded, &pw, &ph, path);
        if (code) {
            free(decoded);
            loaderFailed(decoder, path, code, lodepng_error_text(code));
            return code;
        }
        w = (int32_t)pw;
        h = (int32_t)ph;
    } else {
        int channels;
        decoded = stbi_load(path, &w, &h, &channels, 4);
        if (!decoded) {
            loaderFailed(decoder, path, IMAGE_ERROR_UNREADABLE, stbi_failure_reason());
            return IMAGE_ERROR_UNREADABLE;
        }
    }

    int m = textureEdgeLimit();
    int32_t tw = w, th = h;
    if (w > m || h > m) {
        // Squeezed to a square: atlas coordinates in the file's texels stay right, because callers
        // normalise them by the image size.
        uint8_t* square = resampleSquare(decoded, w, h, m);
        free(decoded);
        if (!square) {
            loaderFailed(decoder, path, IMAGE_ERROR_MEMORY, renderImageErrorText(IMAGE_ERROR_MEMORY));
            return IMAGE_ERROR_MEMORY;
        }
        decoded = square;
        tw = th = m;
    }
    *texels = decoded;
    *imageW = w;
    *imageH = h;
    *textureW = tw;
    *textureH = th;
    return 0;
}

const char* renderImageErrorText(uint32_t code)
{
    switch (code) {
    case IMAGE_ERROR_UNREADABLE: return "the file cannot be read or decoded";
    case IMAGE_ERROR_PATH: return "the path is too long";
    case IMAGE_ERROR_MEMORY: return "out of memory";
    default: return lodepng_error_text(code);
    }
}

unsigned int renderMakeTexture(const uint8_t* texels, int32_t w, int32_t h, const char* reportName)
{
    // The seven steps and the texts that follow them when reported.
    char text[256];
    auto report = [&](const char* step) {
        if (!reportName)
            return;
        snprintf(text, sizeof text, "INIT %s %s", step, reportName);
        recordGlError(text);
    };
    unsigned int texture = 0;
    GLDevice.glGenTextures(1, &texture);
    report("glGenTextures");
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    report("glBindTexture");
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    report("glTexParameteri GL_TEXTURE_WRAP_S");
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    report("glTexParameteri GL_TEXTURE_WRAP_T");
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    report("glTexParameteri GL_TEXTURE_MAG_FILTER");
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    report("glTexParameteri GL_TEXTURE_MIN_FILTER");
    GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    report("glTexImage2D");
    return texture;
}

void renderFadeBegin(unsigned int* texture)
{
    *texture = 0;
    // A failed renderer start-up leaves no GL to draw with: end before any GL call.
    if (GAME_STATE == GAME_STATE_QUIT)
        shellQuitNow();
    int32_t w, h;
    if (!loadSharedImage(LANG_DIR, "loading_background.jpg", "Content/loading_background.jpg", &w, &h, texture,
                         "Content/loading_background.jpg"))
        return;
    loadingWait(*texture, fadeInAlpha, FADE_MS, true); // the picture then stays on screen
}

void renderFadeEnd(unsigned int texture)
{
    if (GAME_STATE == GAME_STATE_QUIT)
        shellQuitNow();
    if (!texture)
        return;
    loadingWait(texture, fadeOutAlpha, FADE_MS, false);
    GLDevice.glDeleteTextures(1, &texture);
}

float splashAlpha(uint32_t t)
{
    if (t < 500)
        return (float)t / 500.0f;
    if (t <= 2500)
        return 1.0f;
    if (t <= SPLASH_MS)
        return (float)(SPLASH_MS - t) / 500.0f;
    return 0.0f;
}

float fadeInAlpha(uint32_t t) { return t < FADE_MS ? (float)t / (float)FADE_MS : 1.0f; }

float fadeOutAlpha(uint32_t t) { return t <= FADE_MS ? (float)(FADE_MS - t) / (float)FADE_MS : 0.0f; }

void renderLoadingFrame(unsigned int texture, float alpha)
{
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, alpha);
    texturedQuad(1280.0f, 720.0f, 1.0f);
}
