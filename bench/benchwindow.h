// The start every drawing benchmark shares: a temporary per-user folder, the settings at their defaults in a
// 1280 x 720 window, the window itself, and the demo content of the build folder.
#pragma once
#include "buildfolder.h"
#include "render/display.h"
#include "render/renderer.h"
#include "shell/config.h"
#include "shell/folders.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

// True when the window is open on the demo content; otherwise *failure says why. tag names the temporary folder.
inline bool benchOpenWindow(const char* tag, std::string* failure)
{
    if (!benchFreshHome(tag)) {
        *failure = "no temporary folder";
        return false;
    }
    configResetDefaults();
    FULLSCREEN = 0;
    VSYNCH_FLAG = 0;
    SCREEN_X = 1280;
    SCREEN_Y = 720;
    FIT_TO_SCREEN = 0;
    FORCE_SUPERSAMPLE = 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !renderOpenWindow()) {
        *failure = std::string("no window: ") + SDL_GetError();
        return false;
    }
    const std::string content = benchBuildFolder();
    if (!folderSetBaseDirectory(content.c_str())) {
        *failure = "no content folder at " + content;
        return false;
    }
    renderSetFixedState();
    return true;
}
