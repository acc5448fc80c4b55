// What the renderer's tests share: a private per-user folder with its log, and a real window under Xvfb.
#pragma once
#include "render/display.h"
#include "render/gldevice.h"
#include "render/posteffects.h"
#include "render/rendertarget.h"
#include "render/text.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/gldriver.h"
#include "support/pictures.h"
#include "support/teststate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

// A per-user folder of the test's own (tests run in parallel, each with its own log), the settings at
// their defaults and the game state reset. The folder goes when the test ends.
struct PrivateHome {
    std::string folder;
    PrivateHome()
    {
        folder = makeTempFolder("render");
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        folderResetCache();
        configResetDefaults();
        GAME_STATE = GAME_STATE_MENU;
        errorRaised = 0;
    }
    ~PrivateHome() { std::filesystem::remove_all(folder); }
    std::string userFolder() const { return folder + "Quorvane/"; }
    // The whole error log so far.
    std::string log() const
    {
        std::ifstream f(userFolder() + "errorLog.txt", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    void clearLog() const { std::filesystem::remove(userFolder() + "errorLog.txt"); }
    void writeConfig(const std::string& text) const
    {
        makeFolders(userFolder());
        std::ofstream(userFolder() + "config.txt") << text;
    }
};

// Reads back window pixels; glReadPixels and glGetIntegerv are no entry points of the table.
struct PixelReader {
    using ReadPixels = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    using GetIntegerv = void(APIENTRY*)(GLenum, GLint*);
    ReadPixels readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    GetIntegerv getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));

    struct Rgba {
        int r, g, b, a;
    };
    // The texel at window (x, y), GL convention (row 0 at the bottom).
    Rgba at(int x, int y) const
    {
        unsigned char p[4] = {0, 0, 0, 0};
        readPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
};

// GL queries the game never makes, so none is in the table: object lifetimes, texture sizes, uniform values.
struct GlQueries {
    using IsObject = GLboolean(APIENTRY*)(GLuint);
    using TexLevelParameteriv = void(APIENTRY*)(GLenum, GLint, GLenum, GLint*);
    using GetUniformfv = void(APIENTRY*)(GLuint, GLint, GLfloat*);
    using GetUniformiv = void(APIENTRY*)(GLuint, GLint, GLint*);
    using Finish = void(APIENTRY*)();
    IsObject isTexture = reinterpret_cast<IsObject>(SDL_GL_GetProcAddress("glIsTexture"));
    IsObject isFramebuffer = reinterpret_cast<IsObject>(SDL_GL_GetProcAddress("glIsFramebuffer"));
    IsObject isRenderbuffer = reinterpret_cast<IsObject>(SDL_GL_GetProcAddress("glIsRenderbuffer"));
    IsObject isProgram = reinterpret_cast<IsObject>(SDL_GL_GetProcAddress("glIsProgram"));
    TexLevelParameteriv texLevelParameteriv =
        reinterpret_cast<TexLevelParameteriv>(SDL_GL_GetProcAddress("glGetTexLevelParameteriv"));
    GetUniformfv getUniformfv = reinterpret_cast<GetUniformfv>(SDL_GL_GetProcAddress("glGetUniformfv"));
    GetUniformiv getUniformiv = reinterpret_cast<GetUniformiv>(SDL_GL_GetProcAddress("glGetUniformiv"));
    Finish finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));

    // The width and height of a 2D texture's first level.
    std::pair<int, int> textureSize(GLuint texture) const
    {
        GLint w = 0, h = 0;
        GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
        texLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        texLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        return {w, h};
    }
};

inline std::string rgbText(const PixelReader::Rgba& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// A real 1280 x 720 window with its context through the game's own opening, windowed unless asked for full
// screen, without vertical sync; closed at the end of the test.
struct TestWindow {
    bool opened = false;
    explicit TestWindow(int w = 1280, int h = 720, int fit = 0, int32_t fullscreen = 0)
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return;
        FULLSCREEN = fullscreen;
        VSYNCH_FLAG = 0;
        SCREEN_X = w;
        SCREEN_Y = h;
        FIT_TO_SCREEN = fit;
        forgetGlObjects();
        opened = renderOpenWindow();
    }
    ~TestWindow() { closeWindow(); }
    static void closeWindow()
    {
        if (glContext)
            keepGlDriverLoaded();
        if (glContext)
            SDL_GL_DeleteContext(glContext);
        if (window)
            SDL_DestroyWindow(window);
        glContext = nullptr;
        window = nullptr;
        SDL_Quit();
    }
};
