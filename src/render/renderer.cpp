// Renderer start-up in its order, the paper kept at its texel ties, and the loading pictures.
#include "render/renderer.h"

#include "effects/hudlists.h"
#include "effects/labels.h"
#include "effects/particle.h"
#include "render/display.h"
#include "render/frames.h"
#include "render/gldevice.h"
#include "render/image.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/rendertarget.h"
#include "render/text.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/limiter.h"
#include "shell/log.h"
#include "shell/startuptimes.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

uint8_t* paperTextureImage = nullptr;
int32_t paperTextureWidth, paperTextureHeight;
unsigned int paperTextureGL, paperTextureDL;
int32_t paperTexelsW = 0, paperTexelsH = 0;
uint8_t* spFlameImage = nullptr;
int32_t spFlameWidth, spFlameHeight;
unsigned int spFlameGL;
uint8_t* spRingImage = nullptr;
int32_t spRingWidth, spRingHeight;
unsigned int spRingGL;
unsigned int keptPaperTexture = 0;
bool keptPaperRefused = false;
int32_t paperKeptDraws = 0;

static uint32_t sdlTicks() { return SDL_GetTicks(); }
uint32_t (*renderTicks)() = sdlTicks;

namespace {

constexpr uint32_t SPLASH_MS = 3000; // the first loading picture: 500 ms in, 2000 ms shown, 500 ms out
constexpr uint32_t FADE_MS = 500;    // each fade of the second loading picture
constexpr const char* LOADING_PICTURE = "loading_background.png"; // of the language folder
// The paper, the flame sheet and the checkpoint ring.
constexpr const char* SHARED_PICTURES[3] = {"Content/paper-texture.jpg", "Content/sp_flame.png",
                                            "Content/sp_checkpointring.png"};
// The caller's report of a shared image that did not load (the loader has written its own line).
void sharedImageFailed(const char* shownName, uint32_t code)
{
    char text[512];
    snprintf(text, sizeof text, "Unable to IMG_Load(%s): %u: %s\n", shownName, code, renderImageErrorText(code));
    error(text, SDL_GetError());
}

// Loads one of the renderer's own images into a texture and frees its texels; false after a failure.
bool loadSharedImage(const char* folder, const char* name, const char* shownName, int32_t* w, int32_t* h,
                     unsigned int* texture, const char* reportName, int32_t* texelsW = nullptr,
                     int32_t* texelsH = nullptr)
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
    if (texelsW)
        *texelsW = tw;
    if (texelsH)
        *texelsH = th;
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

// Where the paper's offset has a half unit, pixel centres fall on the edges of its texels, two units wide, and
// which of the two each takes is the rasteriser's rounding of the paper's quad. The paper is then laid by its own
// quad, unblended, into a target of the scene's size, from which the program reads it a texel a pixel; it is laid
// again only when its offset or picture changed, so a camera at rest on such an offset draws it once.
unsigned int keptPaperFBO = 0;
bool keptPaperHeld = false;           // the target holds the paper of keptPaperOf at keptPaperX, keptPaperY
unsigned int keptPaperOf[2] = {0, 0}; // the paper's texture and list
float keptPaperX = 0.0f, keptPaperY = 0.0f;

// The paper laid into its target as renderPaperTexture lays it over the scene, from the same quad, where white
// times a texel gives the texel.
void layKeptPaper(float x, float y)
{
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, keptPaperFBO);
    GLDevice.glDisable(GL_BLEND);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GLDevice.glBindTexture(GL_TEXTURE_2D, paperTextureGL);
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(x, y, 0.0f);
    GLDevice.glCallList(paperTextureDL);
    GLDevice.glPopMatrix();
    GLDevice.glEnable(GL_BLEND);
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, tmpFBO1);
    keptPaperHeld = true;
    keptPaperOf[0] = paperTextureGL, keptPaperOf[1] = paperTextureDL;
    keptPaperX = x, keptPaperY = y;
    paperKeptDraws++;
}

// A loading wait: one frame per pass until the pass in which the wait's time is reached. Input is pumped
// every pass, and a quit request or an earlier fatal error ends the program at once. The passes are paced like
// the main loop's: unpaced, a wait drew hundreds of frames a second for nobody.
void loadingWait(unsigned int texture, float (*alpha)(uint32_t), uint32_t duration, bool discardError)
{
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    uint32_t start = renderTicks();
    for (;;) {
        limiterPassStart();
        input();
        if (GAME_STATE == GAME_STATE_QUIT)
            shellQuitNow();
        uint32_t t = renderTicks() - start;
        renderLoadingFrame(texture, alpha(t));
        if (discardError)
            GLDevice.glGetError();
        renderSwapBuffers();
        startupTimesPicture();
        limiterWorkDone();
        if (t >= duration)
            break;
        waitlimit(1, true);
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

namespace {

// The pictures of the start-up below, decoded on other threads while the window and its context open.
void prefetchStartUpPictures()
{
    renderPrefetchImage(LANG_DIR, LOADING_PICTURE);
    for (const char* name : SHARED_PICTURES)
        renderPrefetchImage("", name);
    glslPrefetch();
    prefetchParticle();
    prefetchMap();
    prefetchObjects();
    prefetchLabels();
    prefetchHud();
    prefetchText();
}

// Steps 2 to 10 of the start-up: the window, the fixed state, the shared pictures, the effects and every
// drawing module, with the first loading picture's texture; false after a failure that ends the start-up.
bool renderStartModules(unsigned int* loadingGL)
{
    if (!renderOpenWindow()) // mode lists, window, context, GLDevice, GL strings, first fitting
        return false;
    renderSetFixedState();

    // The first loading picture, shown once the modules are up.
    int32_t loadingW, loadingH;
    if (!loadSharedImage(LANG_DIR, LOADING_PICTURE, "Content/loading_background.png", &loadingW, &loadingH,
                         loadingGL, "Content/loading_background.png"))
        return false;

    // The paper, its repeating quad, the flame sheet and the checkpoint ring.
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!loadSharedImage("", SHARED_PICTURES[0], SHARED_PICTURES[0], &paperTextureWidth, &paperTextureHeight,
                         &paperTextureGL, nullptr, &paperTexelsW, &paperTexelsH))
        return false;
    paperTextureDL = compilePaperList();
    if (!loadSharedImage("", SHARED_PICTURES[1], SHARED_PICTURES[1], &spFlameWidth, &spFlameHeight, &spFlameGL,
                         nullptr))
        return false;
    if (!loadSharedImage("", SHARED_PICTURES[2], SHARED_PICTURES[2], &spRingWidth, &spRingHeight, &spRingGL, nullptr))
        return false;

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
    return true;
}

} // namespace

void renderInit()
{
    initConfig(); // the settings are known from here on
    prefetchStartUpPictures();
    unsigned int loadingGL = 0;
    const bool started = renderStartModules(&loadingGL);
    renderPrefetchEnd(); // a start-up that stopped early leaves pictures nobody takes
    if (!started)
        return;
    loadingWait(loadingGL, splashAlpha, SPLASH_MS, true);
    GLDevice.glDeleteTextures(1, &loadingGL);
}

void renderCleanup()
{
    if (!GLDevice.hasBasicGL)
        return;
    if (paperTextureDL)
        GLDevice.glDeleteLists(paperTextureDL, 1);
    for (unsigned int* t : {&paperTextureGL, &spFlameGL, &spRingGL})
        if (*t)
            GLDevice.glDeleteTextures(1, t);
    paperTextureDL = paperTextureGL = spFlameGL = spRingGL = 0;
    deleteColourTarget(&keptPaperFBO, &keptPaperTexture);
    renderDropKeptPaperNames();
    // The render targets exist whatever SHADER_FLAG says (the capture target serves the plain path too).
    glslCleanup();
    fboCleanup();
    cleanupParticle();
    cleanupHUD();
    cleanupParallax();
    cleanupMap();
    cleanupObjects();
    cleanupLabels();
    cleanupText();
}

unsigned int renderKeptPaper(float x, float y)
{
    if (keptPaperRefused)
        return 0;
    if (!keptPaperFBO && !makeColourTarget(1280, 720, GL_RGBA, tmpFBO1, &keptPaperFBO, &keptPaperTexture)) {
        keptPaperRefused = true; // not asked for again every frame
        return 0;
    }
    if (!keptPaperHeld || keptPaperOf[0] != paperTextureGL || keptPaperOf[1] != paperTextureDL || keptPaperX != x ||
        keptPaperY != y)
        layKeptPaper(x, y);
    return keptPaperTexture;
}

void renderDropKeptPaperNames()
{
    keptPaperFBO = keptPaperTexture = 0;
    keptPaperHeld = keptPaperRefused = false;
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
