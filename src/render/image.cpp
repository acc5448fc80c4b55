// The program's one image loader, PNG or JPEG into RGBA8 texels, and the making of a texture from texels.
#include "render/image.h"

#include "render/gldevice.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/log.h"

#include <SDL2/SDL.h>
#include <lodepng.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace {

constexpr int MIN_TEXTURE_EDGE = TEXTURE_EDGE_LOW;
// The loader's bound when the driver gave none; also the most it ever allocates (16384² texels, 1 GiB).
constexpr int MAX_TEXTURE_EDGE = 16384;
constexpr size_t PATH_CAPACITY = 4096;
constexpr uint32_t LODEPNG_CANNOT_OPEN = 78;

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
    return n >= 4 && strcmp(name + n - 4, ".png") == 0; // case-sensitive: ".PNG" goes to the JPEG decoder
}

bool withinLimit(uint32_t w, uint32_t h) { return w >= 1 && h >= 1 && w <= MAX_TEXTURE_EDGE && h <= MAX_TEXTURE_EDGE; }

// A PNG through LodePNG, its size read from the header before anything is decoded. Returns LodePNG's code or
// IMAGE_ERROR_TOO_LARGE; *why is the reason's text.
uint32_t decodePng(const char* path, uint8_t** out, int32_t* w, int32_t* h, const char** why)
{
    unsigned char* file = nullptr;
    size_t size = 0;
    unsigned code = lodepng_load_file(&file, &size, path);
    unsigned pw = 0, ph = 0;
    if (!code) {
        LodePNGState state;
        lodepng_state_init(&state);
        code = lodepng_inspect(&pw, &ph, &state, file, size);
        lodepng_state_cleanup(&state);
    }
    if (!code && !withinLimit(pw, ph)) {
        free(file);
        *why = renderImageErrorText(IMAGE_ERROR_TOO_LARGE);
        return IMAGE_ERROR_TOO_LARGE;
    }
    if (!code)
        code = lodepng_decode32(out, &pw, &ph, file, size);
    free(file);
    if (code) {
        free(*out);
        *out = nullptr;
        *why = lodepng_error_text(code);
        return code;
    }
    *w = (int32_t)pw;
    *h = (int32_t)ph;
    return 0;
}

// libjpeg reports a failure by calling error_exit, which must not return: it jumps back into decodeJpeg.
struct JpegFailure {
    jpeg_error_mgr manager;
    jmp_buf back;
    bool tooLarge;
    char text[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    JpegFailure* f = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, f->text);
    longjmp(f->back, 1);
}

// Corrupt data is a warning to libjpeg, which then decodes on, filling in what is missing (a 760-byte file that
// claims 16384 x 16384 texels would cost seconds and a gigabyte); here it refuses the file.
void jpegMessage(j_common_ptr info, int level)
{
    if (level < 0)
        jpegFailed(info);
}

// A JPEG through libjpeg into RGBA8, its size read from the header before anything is decoded. No object with
// a destructor lives in this function, so the jump back from a failure skips nothing.
uint32_t decodeJpeg(const char* path, uint8_t** out, int32_t* w, int32_t* h, const char** why)
{
    static JpegFailure failure;
    static jpeg_decompress_struct info;
    FILE* volatile file = fopen(path, "rb");
    if (!file) {
        *why = "the file cannot be opened";
        return IMAGE_ERROR_MISSING;
    }
    uint8_t* volatile texels = nullptr;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpegFailed;
    failure.manager.emit_message = jpegMessage;
    failure.tooLarge = false;
    if (setjmp(failure.back)) {
        jpeg_destroy_decompress(&info);
        fclose(file);
        free(texels);
        *why = failure.tooLarge ? renderImageErrorText(IMAGE_ERROR_TOO_LARGE) : failure.text;
        return failure.tooLarge ? IMAGE_ERROR_TOO_LARGE : IMAGE_ERROR_UNREADABLE;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (!withinLimit(info.image_width, info.image_height)) {
        failure.tooLarge = true;
        longjmp(failure.back, 1);
    }
    info.out_color_space = JCS_EXT_RGBA; // alpha 255
    jpeg_start_decompress(&info);
    size_t pitch = (size_t)info.output_width * 4;
    texels = static_cast<uint8_t*>(malloc(pitch * info.output_height));
    if (!texels) {
        snprintf(failure.text, sizeof failure.text, "%s", renderImageErrorText(IMAGE_ERROR_MEMORY));
        longjmp(failure.back, 1);
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = texels + pitch * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    *w = (int32_t)info.output_width;
    *h = (int32_t)info.output_height;
    jpeg_destroy_decompress(&info);
    fclose(file);
    *out = texels;
    return 0;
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
    const char* why = "";
    uint32_t code = png ? decodePng(path, &decoded, &w, &h, &why) : decodeJpeg(path, &decoded, &w, &h, &why);
    if (code) {
        loaderFailed(decoder, path, code, why);
        if (code == LODEPNG_CANNOT_OPEN || code == IMAGE_ERROR_MISSING)
            noteContentMissing();
        return code;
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
    case IMAGE_ERROR_TOO_LARGE: return "the picture is larger than 16384 texels on a side";
    case IMAGE_ERROR_MISSING: return "the file cannot be opened";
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
