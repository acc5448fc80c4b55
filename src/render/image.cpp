// The program's one image loader, PNG or JPEG into RGBA8 texels, and the making of a texture from texels.
#include "render/image.h"

#include "render/gldevice.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/log.h"

#include <SDL2/SDL.h>
#include <lodepng.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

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

} // namespace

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
