// A player's walk through the menus under Xvfb on the content the build writes: the real main loop and input step
// under pushed keys, the real video player and music, from the intro to the main menu, through each main-menu
// item and back, and out through Quit. At each move it checks the screen, the video and the music, and each page
// drawn against the content builder's pictures at a few pixels.
#include "../render/rendertest.h"
#include "audio/sound.h"
#include "audio/video.h"
#include "content/art.h"
#include "frontend/extrasatlas.h"
#include "frontend/extrasstate.h"
#include "frontend/gallery.h"
#include "frontend/mainmenu.h"
#include "frontend/resources.h"
#include "frontend/screens.h"
#include "game/mainloop.h"
#include "render/renderer.h"
#include "render/text.h"
#include "shell/checkpoint.h"
#include "shell/input.h"
#include "shell/scores.h"
#include "support/loopdriver.h"
#include "support/screenshot.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string buildDir()
{
    const char* b = getenv("QUORVANE_BUILD_DIR");
    return b ? std::string(b) + "/" : std::string("./");
}

std::vector<int> musicStarted;
void recordMusic(int id)
{
    musicStarted.push_back(id);
    loadMusic(id);
}

struct MenuWalk : ::testing::Test {
    PrivateHome home;
    TestWindow window;
    void SetUp() override
    {
        ASSERT_TRUE(window.opened) << SDL_GetError();
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        installSteppedClocks();
        renderSetFixedState();
        initText();
        inputInit();
        initCheckpointFile();
        initStatsFile();
        sndInit();
        ASSERT_EQ(BnkInit(), 1) << "videos play under Mesa";
        screenCalls.music = recordMusic;
        musicStarted.clear();
        CURRENT_SCREEN = SCREEN_MAIN;
        MAIN_INDEX = MAIN_PLAY;
        GAME_STATE = GAME_STATE_MENU;
        initScreens();
        ASSERT_EQ(errorRaised, 0) << home.log();
    }
    void TearDown() override
    {
        BnkStop();
        screensCleanup();
        cleanupText();
        sndCleanup();
        screenCalls = SCREEN_CALLS_OF_THE_GAME;
        SHOW_VIDEO_FLAG = 0;
        GAME_STATE = GAME_STATE_MENU;
    }
    // One key pressed in one pass and let go in the next, the window keeping its focus.
    void press(SDL_Keycode key)
    {
        keepWindowFocus();
        pushKey(key, true);
        mainLoopPass();
        pushKey(key, false);
        mainLoopPass();
    }
    // Passes until the running video has ended (at most 10 s of them).
    void untilVideoEnds()
    {
        for (int pass = 0; pass < 600 && SHOW_VIDEO_FLAG && GAME_STATE == GAME_STATE_MENU; pass++)
            mainLoopPass();
        EXPECT_EQ(SHOW_VIDEO_FLAG, 0) << "the video ended";
    }
    // The frame of the screen as it stands, drawn without the swap, so its pixels can be read back.
    void drawOnly()
    {
        renderScreens();
        GLDevice.glFinish();
    }
    // The window's pixel against the picture's texel at (px, py), within tolerance (JPEG pictures differ a little).
    void expectPixel(const Picture& picture, int x, int y, int px, int py, int tolerance, const char* what)
    {
        PixelReader reader;
        PixelReader::Rgba got = reader.at(x, 719 - y);
        const uint8_t* want = &picture.rgba[((size_t)py * picture.width + px) * 4];
        int d = std::max({std::abs(got.r - want[0]), std::abs(got.g - want[1]), std::abs(got.b - want[2])});
        EXPECT_LE(d, tolerance) << what << " at " << x << "," << y << ": " << got.r << "," << got.g << "," << got.b
                                << ", expected " << (int)want[0] << "," << (int)want[1] << "," << (int)want[2];
    }
};

TEST_F(MenuWalk, FromTheIntroThroughEachMainMenuItemAndBackToQuit)
{
    const Picture global = globalAtlasPicture(0), main = mainAtlasPicture(0), optionsBack = optionsBackPicture(0),
                  extras = extrasAtlasPicture(0);
    std::string shots = buildDir() + "test-home/menu-";

    // The intro plays over the main menu, opaque from its first frame, and escape skips it.
    for (int pass = 0; pass < 10; pass++)
        mainLoopPass();
    EXPECT_EQ(SHOW_VIDEO_FLAG, 1);
    EXPECT_EQ(theoraOpen, 1);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_MAIN);
    EXPECT_TRUE(musicStarted.empty()) << "the front-end music waits for the intro's end";
    press(SDLK_ESCAPE);
    EXPECT_EQ(SHOW_VIDEO_FLAG, 0);
    EXPECT_EQ(theoraOpen, 0);
    EXPECT_EQ(musicStarted, std::vector<int>{0});
    drawOnly();
    saveScreenshot(shots + "main.png");
    for (const auto& p : {std::pair{100, 100}, {640, 80}, {1200, 400}, {40, 700}})
        expectPixel(main, p.first, p.second, 1 + p.first, 1 + p.second, 0, "the main menu's Play page");

    struct Item {
        int32_t index;
        int32_t screen;
        const char* shot;
    };
    const Item items[] = {{MAIN_EXTRAS, SCREEN_EXTRAS, "extras.png"}, {MAIN_OPTIONS, SCREEN_OPTIONS, "options.png"}};
    for (const Item& item : items) {
        SCOPED_TRACE(item.shot);
        for (int i = 0; i < 4 && MAIN_INDEX != item.index; i++)
            press(SDLK_RIGHT);
        ASSERT_EQ(MAIN_INDEX, item.index);
        press(SDLK_RETURN);
        EXPECT_EQ(SHOW_VIDEO_FLAG, 1) << "the page flips";
        EXPECT_EQ(NEXT_SCREEN, item.screen);
        untilVideoEnds();
        EXPECT_EQ(CURRENT_SCREEN, item.screen);
        drawOnly();
        saveScreenshot(shots + item.shot);
        if (item.screen == SCREEN_EXTRAS) {
            expectPixel(extras, 640, 40, 11 + 640, 941 + 40, 0, "the extras toolbar");
            expectPixel(global, 40, 300, 41, 301, 0, "the bonus-level page");
        } else {
            for (const auto& p : {std::pair{100, 100}, {900, 600}})
                expectPixel(optionsBack, p.first, p.second, 1280 + p.first, p.second, 24, "the options page");
        }
        press(SDLK_ESCAPE);
        EXPECT_EQ(NEXT_SCREEN, SCREEN_MAIN) << "the page turns back";
        untilVideoEnds();
        EXPECT_EQ(CURRENT_SCREEN, SCREEN_MAIN);
    }
    EXPECT_EQ(musicStarted, std::vector<int>{0}) << "page turns keep the music";

    // Play: the mode choice, then the level selection (the basic lessons done) and back.
    BB_flag[26] = PROGRESS_SEEN;
    for (int i = 0; i < 4 && MAIN_INDEX != MAIN_PLAY; i++)
        press(SDLK_LEFT);
    ASSERT_EQ(MAIN_INDEX, MAIN_PLAY);
    press(SDLK_RETURN);
    EXPECT_EQ(MAIN_INDEX, MAIN_PLAY_CONFIRM);
    drawOnly();
    saveScreenshot(shots + "mode.png");
    expectPixel(main, 140, 300, 6, 2250 + 163, 0, "the mode box");
    press(SDLK_RETURN);
    EXPECT_EQ(NEXT_SCREEN, SCREEN_SELECTION);
    untilVideoEnds();
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_SELECTION);
    EXPECT_EQ(EASY_FLAG, 0);
    drawOnly();
    saveScreenshot(shots + "selection.png");
    expectPixel(global, 40, 40, 41, 41, 0, "the selection page");
    press(SDLK_ESCAPE);
    untilVideoEnds();
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_MAIN);

    // Quit: the box, then out, the scores file saved.
    std::remove((home.userFolder() + "savedata/scores.bin").c_str());
    press(SDLK_LEFT);
    EXPECT_EQ(MAIN_INDEX, MAIN_QUIT);
    press(SDLK_RETURN);
    EXPECT_EQ(MAIN_INDEX, MAIN_QUIT_CONFIRM);
    drawOnly();
    saveScreenshot(shots + "quit.png");
    expectPixel(global, 330, 250, 1282 + 7, 660 + 5, 0, "the quit box");
    keepWindowFocus();
    pushKey(SDLK_RETURN, true);
    mainLoopPass();
    EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
    EXPECT_EQ(readFile(home.userFolder() + "savedata/scores.bin").size(), (size_t)SCORES_FILE_SIZE);
}

TEST_F(MenuWalk, ThroughEveryExtrasTabIntoTheGalleryAndACutScene)
{
    const Picture global = globalAtlasPicture(0), extras = extrasAtlasPicture(0), wide = galleryPicture(18);
    std::string shots = buildDir() + "test-home/extras-";
    ART_FLAG[18] = PROGRESS_SEEN; // the very wide picture is open
    press(SDLK_ESCAPE);           // the intro
    press(SDLK_RIGHT);
    ASSERT_EQ(MAIN_INDEX, MAIN_EXTRAS);
    press(SDLK_RETURN);
    untilVideoEnds();
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_EXTRAS);

    // Every tab in turn, each showing its own page under the toolbar once the slide has settled.
    for (int tab = 0; tab < 5; tab++) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        EXPECT_EQ(EXTRA_INDEX, tab);
        for (int frame = 0; frame < 40; frame++)
            mainLoopPass();
        drawOnly();
        saveScreenshot(shots + std::to_string(tab) + ".png");
        expectPixel(extras, 640, 40, 11 + 640, 941 + 40, 0, "the toolbar");
        expectPixel(global, 20, 400, 21, 401, 0, "the page");
        const ExtrasPiece& side = EXTRAS_TAB_PIECES[EXTRAS_TAB_FIRST_PIECE[tab]];
        expectPixel(extras, side.x + 10, 700, side.atlas.x + 10, side.atlas.y + 700 - side.y, 0, "its side piece");
        press(SDLK_RIGHT);
    }
    EXPECT_EQ(EXTRA_INDEX, EXTRA_TAB_LEVELS) << "the toolbar wraps";

    // The gallery: down into the page, to the last picture, and open it.
    press(SDLK_LEFT);
    press(SDLK_LEFT);
    press(SDLK_LEFT);
    ASSERT_EQ(EXTRA_INDEX, EXTRA_TAB_GALLERY);
    press(SDLK_DOWN);
    EXPECT_EQ(EXTRA_IN_TOOLBAR, 0);
    for (SDL_Keycode k : {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT, SDLK_RIGHT})
        press(k);
    ASSERT_EQ(EXTRA_GAL_INDEX, 18);
    press(SDLK_RETURN);
    EXPECT_EQ(NEXT_SCREEN, SCREEN_GALLERY);
    untilVideoEnds();
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_GALLERY);
    EXPECT_EQ(galleryWidth, 3000u);
    drawOnly();
    saveScreenshot(shots + "gallery-fitted.png");
    // Letterboxed: the page above and below, the picture scaled to the screen's width between.
    expectPixel(global, 640, 240, 641, 241, 0, "the page above the picture");
    expectPixel(wide, 1000, 300, 1000 * 3000 / 1280, (int)((300 - 253.33f) * 500 / 213.33f), 40, "the picture");
    expectPixel(extras, 300, 240, 1025 + 206, 1791 + 171, 0, "the caption box");

    // One to one, panned right while the key is held, pinned to the bottom edge.
    press(SDLK_RETURN);
    EXPECT_EQ(GAL_MAG_FLAG, 1);
    keepWindowFocus();
    pushKey(SDLK_RIGHT, true);
    for (int pass = 0; pass < 10; pass++)
        mainLoopPass();
    pushKey(SDLK_RIGHT, false);
    mainLoopPass();
    EXPECT_LT(galleryPosX, -200.0f);
    EXPECT_EQ(galleryPosY, 220.0f);
    drawOnly();
    saveScreenshot(shots + "gallery-panned.png");
    expectPixel(wide, 640, 500, 640 - (int)galleryPosX, 500 - 220, 24, "the picture one to one");
    press(SDLK_ESCAPE);
    untilVideoEnds();
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_EXTRAS);
    EXPECT_EQ(EXTRA_GAL_INDEX, 18) << "the page keeps its cursor";
    EXPECT_EQ(EXTRA_IN_TOOLBAR, 0) << "and its focus";

    // The first cut-scene plays over the extras and brings them back with the front-end music.
    press(SDLK_ESCAPE);
    press(SDLK_RIGHT);
    ASSERT_EQ(EXTRA_INDEX, EXTRA_TAB_VIDEOS);
    press(SDLK_RETURN);
    musicStarted.clear();
    press(SDLK_RETURN);
    EXPECT_EQ(SHOW_VIDEO_FLAG, 1);
    EXPECT_EQ(theoraOpen, 1);
    EXPECT_EQ(musicStarted, std::vector<int>{MUSIC_STOP});
    press(SDLK_ESCAPE);
    EXPECT_EQ(SHOW_VIDEO_FLAG, 0);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_EXTRAS);
    EXPECT_EQ(musicStarted, (std::vector<int>{MUSIC_STOP, 0}));

    // The credits scroll while down is held; cancel twice leads back to the main menu.
    press(SDLK_ESCAPE);
    press(SDLK_RIGHT);
    press(SDLK_RETURN);
    pushKey(SDLK_DOWN, true);
    for (int pass = 0; pass < 20; pass++)
        mainLoopPass();
    pushKey(SDLK_DOWN, false);
    mainLoopPass();
    EXPECT_GE(extraCrdOffsetY, 11.0f * 19);
    press(SDLK_ESCAPE);
    press(SDLK_ESCAPE);
    untilVideoEnds();
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_MAIN);
}

} // namespace
