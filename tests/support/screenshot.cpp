// The window as a picture. glReadPixels is no entry point of the game's GL table, so it is fetched here.
#include "support/screenshot.h"

#include "content/writers.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <zlib.h>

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

bool writeScreenPng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba)
{
    // zlib at its fastest level: a screen is written to be looked at, and the drawing tests write hundreds of them,
    // at about a quarter of the time the default level takes (for about two fifths more bytes).
    Picture screen;
    screen.width = w;
    screen.height = h;
    screen.rgba = rgba;
    return writePng(path.c_str(), screen, Z_BEST_SPEED);
}

void saveScreenshot(const std::string& path)
{
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = readWindow(&w, &h);
    if (w > 0 && h > 0)
        writeScreenPng(path, w, h, rgba);
}
