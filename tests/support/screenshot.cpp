// The window as a picture. glReadPixels is no entry point of the game's GL table, so it is fetched here.
#include "support/screenshot.h"

#include "support/pictures.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <cstdint>
#include <cstring>
#include <vector>

void saveScreenshot(const std::string& path)
{
    using ReadPixels = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    ReadPixels readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    if (!readPixels)
        return;
    std::vector<uint8_t> rows(1280 * 720 * 4);
    std::vector<uint8_t> flipped(rows.size());
    readPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < 720; y++)
        memcpy(&flipped[(size_t)y * 1280 * 4], &rows[(size_t)(719 - y) * 1280 * 4], 1280 * 4);
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    writePng(path, 1280, 720, flipped);
}
