// Start-up and shut-down, in the order that matters.
#include "game/startup.h"

#include "audio/sound.h"
#include "audio/video.h"
#include "frontend/progress.h"
#include "frontend/resources.h"
#include "game/hooks.h"
#include "render/image.h"
#include "render/renderer.h"
#include "shell/checkpoint.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/scores.h"
#include "tutorial/tutorial.h"
#include "world/objects.h"

#include <SDL2/SDL.h>
#include <malloc.h>

// Whether SDL's video driver shows a window. With no display SDL falls back to a driver that draws nowhere, at
// full speed and without a word, unless SDL_VIDEODRIVER asked for it by name.
static bool videoDriverShows()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0))
        return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked)
        return false;
    // The variable may list several drivers, separated by commas.
    size_t n = SDL_strlen(driver);
    for (const char* p = asked; *p;) {
        const char* end = SDL_strchr(p, ',');
        size_t len = end ? (size_t)(end - p) : SDL_strlen(p);
        if (len == n && SDL_strncasecmp(p, driver, n) == 0)
            return true;
        p += len + (end ? 1 : 0);
    }
    return false;
}

void init()
{
    GAME_STATE = GAME_STATE_MENU;
    // A decoded picture lives only from its load to its upload. Left to itself the C library serves such
    // buffers from its heap once a larger one has been freed, and keeps what they leave (tens of MB); from
    // 1 MiB up each comes from the system and goes back to it when freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    connectGameHooks(); // before anything below can press a key or start a level

    // Controller mappings from the working folder; a missing file leaves SDL's own mappings.
    SDL_RWops* db = SDL_RWFromFile("gamecontrollerdb.txt", "rb");
    if (db)
        SDL_GameControllerAddMappingsFromRW(db, 1);
    // Buttons are reported by their position, not by their printed label.
    SDL_SetHintWithPriority("SDL_GAMECONTROLLER_USE_BUTTON_LABELS", "0", SDL_HINT_OVERRIDE);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0) {
        error("Unable to init SDL:", SDL_GetError());
        GAME_STATE = GAME_STATE_QUIT;
        return;
    }
    if (!videoDriverShows()) {
        error("No display:",
              "there is no display to open the game's window on (is DISPLAY or WAYLAND_DISPLAY "
              "set?); SDL_VIDEODRIVER=offscreen runs it without one");
        GAME_STATE = GAME_STATE_QUIT;
        return;
    }

    crashInstall();
    inputInit();
    renderInit(); // reads config.txt first, then opens the window and shows the first loading picture

    // The menus' and the lessons' pictures decode on other threads from here, while the second loading
    // picture fades in and the save files and the sound load; their loads below take them in their order.
    if (GAME_STATE != GAME_STATE_QUIT) {
        screensPrefetch();
        tutorialPrefetch();
    }
    unsigned int fadeTexture = 0;
    renderFadeBegin(&fadeTexture);
    // Behind the second loading picture:
    initCheckpointFile();
    initStatsFile();
    sndInit();
    aiInit();
    BnkInit();
    initScreens(); // also reads the in-game text tables and starts the intro video
    initTutorial();
    screenSetFlagsPreSelection();
    renderPrefetchEnd(); // a load that stopped early leaves pictures nobody takes
    renderFadeEnd(fadeTexture);
}

void cleanup()
{
    inputCleanup();
    sndCleanup();
    aiCleanup();
    screensCleanup();
    tutorialCleanup();
}
