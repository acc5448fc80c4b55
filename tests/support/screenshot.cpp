// The window as a picture. glReadPixels is no entry point of the game's GL table, so it is fetched here.
#include "support/screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <lodepng.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

std::vector<uint8_t> readWindow(int* w, int* h)
{
    using ReadPixels = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    ReadPixels readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    *w = *h = 0;
    if (!readPixels || !window)
        return {};
    SDL_GL_GetDrawableSize(window, w, h);
    const size_t row = (size_t)*w * 4;
    std::vector<uint8_t> rows(row * (size_t)*h), flipped(rows.size());
    readPixels(0, 0, *w, *h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < *h; y++)
        memcpy(&flipped[(size_t)y * row], &rows[(size_t)(*h - 1 - y) * row], row);
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    return flipped;
}

// zlib at its fastest level: a screen is written to be looked at, and the drawing tests write hundreds of them, at
// about a quarter of the time the default level takes (for about two fifths more bytes). The buffer is LodePNG's
// to free, so it comes from malloc.
static unsigned fastDeflate(unsigned char** out, size_t* outSize, const unsigned char* in, size_t inSize,
                            const LodePNGCompressSettings*)
{
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
        return 1;
    const uLong bound = deflateBound(&z, uLong(inSize));
    *out = static_cast<unsigned char*>(std::malloc(bound));
    if (!*out) {
        deflateEnd(&z);
        return 1;
    }
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = uInt(inSize);
    z.next_out = *out;
    z.avail_out = uInt(bound);
    const int result = deflate(&z, Z_FINISH);
    *outSize = z.total_out;
    deflateEnd(&z);
    return result == Z_STREAM_END ? 0 : 1;
}

bool writeScreenPng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba)
{
    if (w <= 0 || h <= 0 || rgba.size() != (size_t)w * (size_t)h * 4)
        return false;
    lodepng::State state;
    state.info_raw.colortype = state.info_png.color.colortype = LCT_RGBA;
    state.info_raw.bitdepth = state.info_png.color.bitdepth = 8;
    state.encoder.auto_convert = 0;
    state.encoder.filter_strategy = LFS_ZERO;
    state.encoder.zlibsettings.custom_zlib = fastDeflate;
    std::vector<unsigned char> png;
    if (lodepng::encode(png, rgba, (unsigned)w, (unsigned)h, state) != 0)
        return false;
    return lodepng::save_file(png, path) == 0;
}

void saveScreenshot(const std::string& path)
{
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = readWindow(&w, &h);
    if (w > 0 && h > 0)
        writeScreenPng(path, w, h, rgba);
}
