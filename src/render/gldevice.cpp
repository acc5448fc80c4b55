// The GL entry-point table, its capability flags and the GL error reporters.
#include "render/gldevice.h"

#include "shell/config.h"
#include "shell/log.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

GLDeviceTable GLDevice;

#define QUORVANE_GL_ROW(group, result, name, params) {#name, GL_GROUP_##group, offsetof(GLDeviceTable, name)},
const GLEntryPoint glEntryPoints[GL_ENTRY_POINT_COUNT] = {QUORVANE_GL_ENTRY_POINTS(QUORVANE_GL_ROW)};
#undef QUORVANE_GL_ROW

// The slots are filled by index, so they must lie side by side in table order.
static_assert(offsetof(GLDeviceTable, glGetTexParameteriv) ==
                  offsetof(GLDeviceTable, glActiveTexture) + (GL_ENTRY_POINT_COUNT - 1) * sizeof(void*),
              "the entry points follow each other in GLDevice");
static_assert(sizeof(void (*)()) == sizeof(void*), "entry points are stored as plain addresses");

void** glEntrySlot(int index)
{
    return reinterpret_cast<void**>(reinterpret_cast<char*>(&GLDevice) + glEntryPoints[index].offset);
}

namespace {

int32_t* groupFlag(GLGroup g)
{
    switch (g) {
    case GL_GROUP_B: return &GLDevice.hasBasicGL;
    case GL_GROUP_V: return &GLDevice.hasVertexArrays;
    case GL_GROUP_F: return &GLDevice.hasFramebuffers;
    case GL_GROUP_S: return &GLDevice.hasGLSL;
    }
    return &GLDevice.hasBasicGL;
}

// The "major.minor" at the start of a GL_VERSION text, as major * 10 + minor; 0 when unreadable.
int glVersionNumber(const char* version)
{
    int major = 0, minor = 0;
    if (!version || sscanf(version, "%d.%d", &major, &minor) != 2 || major < 0 || minor < 0 || minor > 9)
        return 0;
    return major * 10 + minor;
}

// Whether the blank-separated extension list holds the name as a whole word.
bool hasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    size_t n = strlen(name);
    for (const char* p = strstr(list, name); p; p = strstr(p + 1, name)) {
        bool startsWord = p == list || p[-1] == ' ';
        bool endsWord = p[n] == ' ' || p[n] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

const char* glText(GLenum which) { return reinterpret_cast<const char*>(GLDevice.glGetString(which)); }

} // namespace

void render_gldevice_init_with(void* (*lookup)(const char* name))
{
    GLDevice.hasBasicGL = GLDevice.hasVertexArrays = GLDevice.hasFramebuffers = GLDevice.hasGLSL = 1;
    GLDevice.maxTextureSize = 0;
    GLDevice.glBlitFramebuffer = nullptr;
    GLDevice.glScissor = reinterpret_cast<decltype(GLDevice.glScissor)>(lookup("glScissor"));
    const char* firstMissingBasic = nullptr;
    for (int i = 0; i < GL_ENTRY_POINT_COUNT; i++) {
        void* p = lookup(glEntryPoints[i].name);
        *glEntrySlot(i) = p;
        if (!p) {
            *groupFlag(glEntryPoints[i].group) = 0;
            if (glEntryPoints[i].group == GL_GROUP_B && !firstMissingBasic)
                firstMissingBasic = glEntryPoints[i].name;
        }
    }
    if (firstMissingBasic) {
        // Drawing goes through the basic set without testing it, so such a context cannot be used.
        char detail[128];
        snprintf(detail, sizeof detail, "missing entry point %s", firstMissingBasic);
        error("GL:", detail);
        GLDevice.hasFramebuffers = GLDevice.hasGLSL = 0;
        return;
    }

    // A driver may answer any name with an address, so a found name alone proves nothing: the
    // context must also report the feature.
    int version = glVersionNumber(glText(GL_VERSION));
    const char* extensions = glText(GL_EXTENSIONS);
    if (version < 20)
        GLDevice.hasGLSL = 0;
    bool coreFramebuffers = version >= 30 || hasExtension(extensions, "GL_ARB_framebuffer_object");
    const bool coreSlots = GLDevice.hasFramebuffers && coreFramebuffers;
    if (!coreSlots) {
        // The framebuffer slots then hold the EXT entry points, all of them, found or not.
        GLDevice.hasFramebuffers = hasExtension(extensions, "GL_EXT_framebuffer_object") ? 1 : 0;
        for (int i = 0; i < GL_ENTRY_POINT_COUNT; i++) {
            if (glEntryPoints[i].group != GL_GROUP_F)
                continue;
            char name[64];
            snprintf(name, sizeof name, "%sEXT", glEntryPoints[i].name);
            void* p = lookup(name);
            *glEntrySlot(i) = p;
            if (!p)
                GLDevice.hasFramebuffers = 0;
        }
    }

    if (coreSlots)
        GLDevice.glBlitFramebuffer =
            reinterpret_cast<decltype(GLDevice.glBlitFramebuffer)>(lookup("glBlitFramebuffer"));

    // The post effects draw through render targets: without them the plain path is the only one.
    if (!GLDevice.hasFramebuffers)
        SHADER_FLAG = 0;

    using GetIntegerv = void(APIENTRY*)(GLenum, GLint*);
    if (GetIntegerv getIntegerv = reinterpret_cast<GetIntegerv>(lookup("glGetIntegerv"))) {
        GLint m = 0;
        getIntegerv(GL_MAX_TEXTURE_SIZE, &m);
        GLDevice.maxTextureSize = m > 0 ? m : 0;
        GLDevice.glGetError(); // a driver that refused the query leaves nothing queued
    }
}

static void* sdlLookup(const char* name) { return SDL_GL_GetProcAddress(name); }

void render_gldevice_init() { render_gldevice_init_with(sdlLookup); }

const char* glErrorName(int32_t code)
{
    switch (code) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return nullptr;
    }
}

void recordGlError(const char* where)
{
    // Codes without a name (GL_STACK_OVERFLOW, GL_INVALID_FRAMEBUFFER_OPERATION) are dropped here.
    if (const char* name = glErrorName((int32_t)GLDevice.glGetError()))
        logmsg(where, name);
}

void ShowGlError(int32_t code)
{
    if (code == 0)
        return;
    const char* name = glErrorName(code);
    logmsg("GLSL", name ? name : "UNKNOWN");
}

void texturedQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
{
    GLDevice.glBegin(GL_QUADS);
    GLDevice.glTexCoord2f(u0, v0);
    GLDevice.glVertex2f(x0, y0);
    GLDevice.glTexCoord2f(u1, v0);
    GLDevice.glVertex2f(x1, y0);
    GLDevice.glTexCoord2f(u1, v1);
    GLDevice.glVertex2f(x1, y1);
    GLDevice.glTexCoord2f(u0, v1);
    GLDevice.glVertex2f(x0, y1);
    GLDevice.glEnd();
}
