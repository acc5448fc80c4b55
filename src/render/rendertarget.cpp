// Off-screen render targets: each a framebuffer with an RGBA8 colour texture and a depth buffer.
#include "render/rendertarget.h"

#include "render/display.h"
#include "render/gldevice.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/log.h"

#include <cstring>

// Builds, binds and deletes two framebuffer targets, one for the scene and one for a capture, and
// makes smaller colour-only targets for other callers. fboInit clears the old pair, builds both
// anew and restores the earlier binding through fboBind, which keeps fboBound in step with GL. The
// names below are 0 while nothing is built, and binding and clean-up both rely on that. The status
// check reports a framebuffer GL cannot draw into, and the extension lookup stands apart from the
// targets.
unsigned int tmpFBO1, tmpTexture1, tmpDepthbuffer1;
unsigned int tmpFBO2, tmpTexture2, tmpDepthbuffer2;
int32_t FBO_INIT_FLAG = 0;
RenderTargetSizes fboBuilt;
int32_t fboBound = TARGET_WINDOW;

namespace {

constexpr uint32_t FBO_COMPLETE = 36053;

struct StatusName {
    uint32_t status;
    const char* name;
};
// A status without an entry, such as 36056, gets the fallback text of fboStatusName.
constexpr StatusName STATUS_NAMES[] = {
    {36054, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT"},
    {36055, "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT"},
    {36057, "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS"},
    {36058, "GL_FRAMEBUFFER_INCOMPLETE_FORMATS"},
    {36059, "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER"},
    {36060, "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER"},
    {36061, "GL_FRAMEBUFFER_UNSUPPORTED"},
};

// One target of w x h: the colour texture, the framebuffer, its depth buffer; whether it is complete.
bool buildTarget(int32_t w, int32_t h, unsigned int* fbo, unsigned int* texture, unsigned int* depth)
{
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLDevice.glGenTextures(1, texture);
    GLDevice.glBindTexture(GL_TEXTURE_2D, *texture);
    GLDevice.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GLDevice.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete and could not be sampled.
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The null pointer reserves the storage and leaves the texels undefined, so a target has to be
    // cleared or fully drawn before it is read.
    GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLDevice.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    GLDevice.glGenFramebuffers(1, fbo);
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    GLDevice.glGenRenderbuffers(1, depth);
    GLDevice.glBindRenderbuffer(GL_RENDERBUFFER, *depth);
    // The depth buffer takes the same w x h as the colour texture; if one size changes, the other
    // must follow.
    GLDevice.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, w, h);
    GLDevice.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
    GLDevice.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *texture, 0);

    // The check reads whichever framebuffer is bound, so it has to come before the unbinding
    // below.
    bool complete = CheckFBOStatus();
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Zeroing the names makes a second call harmless and lets targetName report the target as not
// built.
void deleteTarget(unsigned int* fbo, unsigned int* texture, unsigned int* depth)
{
    if (*texture)
        GLDevice.glDeleteTextures(1, texture);
    if (*fbo)
        GLDevice.glDeleteFramebuffers(1, fbo);
    if (*depth)
        GLDevice.glDeleteRenderbuffers(1, depth);
    *fbo = *texture = *depth = 0;
}

unsigned int targetName(int32_t target)
{
    switch (target) {
    case TARGET_SCENE: return tmpFBO1;
    case TARGET_CAPTURE: return tmpFBO2;
    default: return 0;
    }
}

} // namespace

void fboInit()
{
    if (!GLDevice.hasFramebuffers)
        return; // the plain path is the only one, and no capture can be taken
    // Saved first because fboCleanup binds the window and so overwrites fboBound.
    int32_t bound = fboBound;
    fboCleanup();
    int32_t s = determineSupersample();
    fboBuilt = RenderTargetSizes{};
    fboBuilt.supersample = s;
    // A factor of 2 gives 2560 x 1440. The capture target ignores the factor and follows the
    // window's size.
    fboBuilt.sceneW = 1280 * s;
    fboBuilt.sceneH = 720 * s;
    fboBuilt.sceneComplete = buildTarget(fboBuilt.sceneW, fboBuilt.sceneH, &tmpFBO1, &tmpTexture1, &tmpDepthbuffer1);
    fboBuilt.captureW = SCREEN_X;
    fboBuilt.captureH = SCREEN_Y;
    fboBuilt.captureComplete =
        buildTarget(fboBuilt.captureW, fboBuilt.captureH, &tmpFBO2, &tmpTexture2, &tmpDepthbuffer2);
    if (GAME_STATE != GAME_STATE_QUIT)
        FBO_INIT_FLAG = 1;
    // A capture in progress goes on into the rebuilt target.
    fboBind(bound);
}

bool makeColourTarget(int32_t w, int32_t h, unsigned int order, unsigned int rebound, unsigned int* fbo,
                      unsigned int* texture)
{
    GLDevice.glGenTextures(1, texture);
    GLDevice.glBindTexture(GL_TEXTURE_2D, *texture);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, order, GL_UNSIGNED_BYTE, nullptr);
    GLDevice.glGenFramebuffers(1, fbo);
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    GLDevice.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *texture, 0);
    // Asked directly, not through CheckFBOStatus, so a refusal is returned to the caller and
    // raises no error.
    const bool complete = GLDevice.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // This bypasses fboBound, so the caller must pass the framebuffer that is really bound for the
    // two to stay in step.
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, rebound);
    if (!complete)
        deleteColourTarget(fbo, texture);
    return complete;
}

void deleteColourTarget(unsigned int* fbo, unsigned int* texture)
{
    if (*fbo)
        GLDevice.glDeleteFramebuffers(1, fbo);
    if (*texture)
        GLDevice.glDeleteTextures(1, texture);
    *fbo = *texture = 0;
}

void fboCleanup()
{
    if (!tmpFBO1 && !tmpFBO2 && !tmpTexture1 && !tmpTexture2 && !tmpDepthbuffer1 && !tmpDepthbuffer2)
        return;
    // Unbinding before the deletion keeps fboBound from naming a target that no longer exists.
    fboUnbind();
    deleteTarget(&tmpFBO1, &tmpTexture1, &tmpDepthbuffer1);
    deleteTarget(&tmpFBO2, &tmpTexture2, &tmpDepthbuffer2);
    fboBuilt.sceneComplete = fboBuilt.captureComplete = 0;
    FBO_INIT_FLAG = 0;
}

void fboBind(int32_t target)
{
    if (!GLDevice.hasFramebuffers) {
        fboBound = TARGET_WINDOW; // a context without framebuffer objects draws into the window only
        return;
    }
    // 0 is both the window's framebuffer and the mark of an unbuilt target. Asking for
    // TARGET_CAPTURE before a build therefore binds 0 and records TARGET_WINDOW.
    unsigned int name = targetName(target);
    if (target != TARGET_WINDOW && !name)
        target = TARGET_WINDOW; // nothing was built: drawing goes to the window
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, name);
    fboBound = target;
}

void fboBindTMP1() { fboBind(TARGET_SCENE); }
void fboBindTMP2() { fboBind(TARGET_CAPTURE); }
void fboUnbind() { fboBind(TARGET_WINDOW); }

const char* fboStatusName(uint32_t status)
{
    for (const StatusName& s : STATUS_NAMES)
        if (s.status == status)
            return s.name;
    return "UNKNOWN EXT FBO ERROR";
}

bool CheckFBOStatus()
{
    uint32_t status = GLDevice.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == FBO_COMPLETE) {
        logmsg("FBO: ", "ALL is well with EXT Frame Buffer Object.");
        return true;
    }
    error("FBO: ", fboStatusName(status));
    return false;
}

int32_t CheckForSupport(const char* name)
{
    const char* list = GL_EXTENSION_STRING;
    if (!list || !name)
        return 0;
    size_t n = strlen(name);
    for (const char* p = list; *p; p++) {
        // The test for the list's start comes first, so p[-1] is never read before the string.
        bool wordStart = p == list || p[-1] == ' ';
        if (wordStart && strncmp(p, name, n) == 0)
            return 1;
    }
    return 0;
}
