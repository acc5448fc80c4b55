// A player's walk through the menus under Xvfb on the content the build writes: the real main loop and input step
// under pushed keys, the real video player and music, from the intro to the main menu, through each main-menu
// item and back, and out through Quit. At each move it checks the screen, the video and the music, and each page
// drawn against the content builder's pictures at a few pixels.
#include "../render/rendertest.h"
#include "audio/sound.h"
#include "audio/video.h"
#include "content/art.h"
#include "content/writers.h"
#include "frontend/endings.h"
#include "frontend/endtitle.h"
#include "frontend/extrasatlas.h"
#include "frontend/extrasstate.h"
#include "frontend/frontstate.h"
#include "frontend/gallery.h"
#include "frontend/leaderboardscreen.h"
#include "frontend/levelendrules.h"
#include "frontend/mainmenu.h"
#include "frontend/menuatlas.h"
#include "frontend/nameentry.h"
#include "frontend/options.h"
#include "frontend/optionscontrol.h"
#include "frontend/optionsvideo.h"
#include "frontend/pause.h"
#include "frontend/progress.h"
#include "frontend/resources.h"
#include "frontend/screens.h"
#include "frontend/selection.h"
#include "frontend/selectionatlas.h"
#include "frontend/selectionlists.h"
#include "frontend/textures.h"
#include "frontend/titlecard.h"
#include "game/mainloop.h"
#include "render/display.h"
#include "render/gldevice.h"
#include "render/image.h"
#include "render/renderer.h"
#include "render/text.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/inputstate.h"
#include "shell/leaderboard.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "support/loopdriver.h"
#include "support/screenshot.h"
#include "support/testhome.h"
#include "tutorial/lessonstate.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorialatlas.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string buildDir()
{
    const char* b = getenv("QUORVANE_BUILD_DIR");
    return b ? std::string(b) + "/" : std::string("./");
}

// A picture as the build's content tree holds it, Content/<language>/<file>: the texels the game has loaded, read
// again by the tests' own decoder (drawing it again through the builder takes seconds a picture).
Picture contentPicture(const std::string& file, int language)
{
    const std::string path = buildDir() + "Content/" + std::to_string(language) + "/" + file;
    Picture picture;
    int comp = 0;
    stbi_uc* texels = stbi_load(path.c_str(), &picture.width, &picture.height, &comp, 4);
    if (!texels) {
        ADD_FAILURE() << path << ": " << stbi_failure_reason();
        return Picture{};
    }
    picture.rgba.assign(texels, texels + (size_t)picture.width * picture.height * 4);
    stbi_image_free(texels);
    return picture;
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
        // The option pages as a fresh start leaves them (the program's other tests may leave them otherwise): no
        // change waiting, nothing being typed, captured, reloaded or confirmed.
        RES_TIMER = 0;
        LANG_STEP = -1;
        NAMEINPUT_FLAG = 0;
        OPTION_DELETE_CONFIRM_FLAG = 0;
        opCONT_IN_FLAG = 0;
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
    // A direction held until the page has taken it (a loaded machine may run no menu update in a pass), then let
    // go; up and down are read as held, not as presses.
    template <typename Moved>
    void move(SDL_Keycode key, Moved moved)
    {
        keepWindowFocus();
        pushKey(key, true);
        for (int pass = 0; pass < 30 && !moved(); pass++)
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
        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) {
            ADD_FAILURE() << what << ": texel " << px << "," << py << " outside the " << picture.width << " x "
                          << picture.height << " picture";
            return;
        }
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
    // The PNG pages as their files hold them; the JPEG ones are compared with a tolerance.
    const Picture global = contentPicture("Screens/scr_01_global.png", 0),
                  main = contentPicture("Screens/scr_02_main.png", 0),
                  optionsBack = contentPicture("Screens/scr_06_optionsback.jpg", 0),
                  extras = contentPicture("Screens/scr_04_extra.png", 0);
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

// The three option pages, a key being rebound and a controller's column, first in English, then in Japanese after
// the language is changed on the general page; each screen is saved for a person to look at.
TEST_F(MenuWalk, ThroughTheOptionPagesInBothLanguages)
{
    const std::string shots = buildDir() + "test-home/options-";
    opMainIndex = OPT_VIDEO;
    opVideoIndex = VOPT_RESOLUTION;
    opContIndex = COPT_KEY_LOOK_UP;
    press(SDLK_ESCAPE); // the intro
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    ASSERT_EQ(MAIN_INDEX, MAIN_OPTIONS);
    press(SDLK_RETURN);
    untilVideoEnds();
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS);
    for (int language = 0; language < 2; language++) {
        SCOPED_TRACE("language " + std::to_string(language));
        const std::string l = std::to_string(language);
        ASSERT_EQ(LANGUAGE, language);
        drawOnly();
        saveScreenshot(shots + "main-" + l + ".png");

        // The video page, on its first row and on the fit row with its drawn panel.
        ASSERT_EQ(opMainIndex, OPT_VIDEO);
        press(SDLK_RETURN);
        untilVideoEnds();
        ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS_VIDEO);
        drawOnly();
        saveScreenshot(shots + "video-" + l + ".png");
        move(SDLK_DOWN, [] { return opVideoIndex == VOPT_FIT; });
        EXPECT_EQ(opVideoIndex, VOPT_FIT);
        drawOnly();
        saveScreenshot(shots + "video-fit-" + l + ".png");
        move(SDLK_UP, [] { return opVideoIndex == VOPT_RESOLUTION; });
        press(SDLK_ESCAPE);
        untilVideoEnds();
        ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS);

        // The control page with the keyboard (the controller column greyed), a key waiting to be rebound, and
        // the page as a controller shows it.
        move(SDLK_DOWN, [] { return opMainIndex == OPT_CONTROLS; });
        ASSERT_EQ(opMainIndex, OPT_CONTROLS);
        press(SDLK_RETURN);
        untilVideoEnds();
        ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS_CONTROL);
        drawOnly();
        saveScreenshot(shots + "controls-" + l + ".png");
        press(SDLK_RETURN);
        EXPECT_EQ(opCONT_IN_FLAG, 1) << "waiting for a key";
        drawOnly();
        saveScreenshot(shots + "controls-rebind-" + l + ".png");
        press(SDLK_ESCAPE);
        EXPECT_EQ(opCONT_IN_FLAG, 0);
        INPUT_TYPE = 1;
        drawOnly();
        saveScreenshot(shots + "controls-pad-" + l + ".png");
        INPUT_TYPE = 0;
        press(SDLK_ESCAPE);
        untilVideoEnds();
        ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS);
        move(SDLK_UP, [] { return opMainIndex == OPT_VIDEO; });
        ASSERT_EQ(opMainIndex, OPT_VIDEO);
        if (language == 1)
            break;

        // To the language row, the other language chosen and its pictures loaded in place.
        for (int32_t item = OPT_CONTROLS; item <= OPT_LANGUAGE; item++)
            move(SDLK_DOWN, [item] { return opMainIndex == item; });
        ASSERT_EQ(opMainIndex, OPT_LANGUAGE);
        press(SDLK_RIGHT);
        press(SDLK_RETURN);
        for (int pass = 0; pass < 40 && LANG_STEP >= 0; pass++)
            mainLoopPass();
        EXPECT_EQ(LANG_STEP, -1) << "the reload has ended";
        move(SDLK_DOWN, [] { return opMainIndex == OPT_DELETE_DATA; });
        move(SDLK_DOWN, [] { return opMainIndex == OPT_VIDEO; });
        ASSERT_EQ(opMainIndex, OPT_VIDEO);
    }
    LANGUAGE = 0;
}

// Every panel of the lesson sheet as the overlay draws it, with the player's keys set into it, laid out a few to
// a screen over a sepia ground (the lessons draw them over the world in sepia), in both languages; and the title
// cards. The screens are saved for a person to look at.
TEST_F(MenuWalk, EveryLessonPanelAsTheOverlayDrawsIt)
{
    const std::string shots = buildDir() + "test-home/lesson-panels-";
    for (int language = 0; language < 2; language++) {
        LANGUAGE = language;
        snprintf(LANG_DIR, sizeof LANG_DIR, "Content/%d/", language);
        ASSERT_EQ(initTutorial(), 0);
        SELECT_TUT_INDEX = -1; // no title card over the panels
        auto ground = [] {
            GLDevice.glClearColor(0.45f, 0.38f, 0.30f, 1.0f);
            GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        };
        auto draw = [](int panel, float dx, float dy) {
            TUTORIAL_MESSAGE[0] = panel;
            TUTORIAL_STATE = panel < 14 ? TUTSTATE_SUMMARY : TUTSTATE_PLAYER;
            tutorial_timer = 0;
            GLDevice.glPushMatrix();
            GLDevice.glTranslatef(dx, dy, 0.0f);
            tutRender();
            GLDevice.glPopMatrix();
        };
        int sheet = 0;
        // The pages, three to a screen; then the message panels, eight to a screen.
        for (int first = 0; first < 14; first += 3, sheet++) {
            ground();
            for (int k = 0; k < 3 && first + k < 14; k++)
                draw(first + k, 0.0f, -250.0f + 230.0f * (float)k);
            GLDevice.glFinish();
            saveScreenshot(shots + std::to_string(language) + "-" + std::to_string(sheet) + ".png");
        }
        for (int first = 14; first < TUTORIAL_PANELS; first += 8, sheet++) {
            ground();
            for (int k = 0; k < 8 && first + k < TUTORIAL_PANELS; k++)
                draw(first + k, -380.0f + 500.0f * (float)(k % 2), -490.0f + 175.0f * (float)(k / 2));
            GLDevice.glFinish();
            saveScreenshot(shots + std::to_string(language) + "-" + std::to_string(sheet) + ".png");
        }
        // The title cards, drawn as a lesson draws them (with no panel up).
        ground();
        TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
        for (int lesson = 0; lesson < TUTORIAL_TITLES; lesson++) {
            SELECT_TUT_INDEX = lesson;
            GLDevice.glPushMatrix();
            GLDevice.glTranslatef(-50.0f + 290.0f * (float)(lesson % 4), -80.0f + 160.0f * (float)(lesson / 4), 0.0f);
            tutRender();
            GLDevice.glPopMatrix();
        }
        GLDevice.glFinish();
        saveScreenshot(shots + std::to_string(language) + "-titles.png");
        tutorialCleanup();
    }
    LANGUAGE = 0;
}

TEST_F(MenuWalk, ThroughEveryExtrasTabIntoTheGalleryAndACutScene)
{
    const Picture global = contentPicture("Screens/scr_01_global.png", 0),
                  extras = contentPicture("Screens/scr_04_extra.png", 0), wide = galleryPicture(18);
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
        // Into the page, where its cursor and side panel show, and back to the toolbar.
        press(SDLK_DOWN);
        EXPECT_EQ(EXTRA_IN_TOOLBAR, 0);
        for (int frame = 0; frame < 20; frame++)
            mainLoopPass();
        drawOnly();
        saveScreenshot(shots + std::to_string(tab) + "-page.png");
        press(SDLK_ESCAPE);
        EXPECT_EQ(EXTRA_IN_TOOLBAR, 1);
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
    for (int pass = 0; pass < 10; pass++) {
        keepWindowFocus(); // another test's window on the display would let go of the key
        mainLoopPass();
    }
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
    for (int pass = 0; pass < 20; pass++) {
        keepWindowFocus();
        mainLoopPass();
    }
    pushKey(SDLK_DOWN, false);
    mainLoopPass();
    EXPECT_GE(extraCrdOffsetY, 11.0f * 19);
    press(SDLK_ESCAPE);
    press(SDLK_ESCAPE);
    untilVideoEnds();
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_MAIN);
}

// The pages drawn from the shared atlas and the whole pages, in both languages, each saved as a picture: the
// pause panel and its questions, the instruction pages, the name entry and the option questions, the chapter
// list's start-or-load box, the unlock pages over the end picture, the credits and the novice ending.
TEST_F(MenuWalk, ThePausePagesQuestionsUnlockPagesAndEndingsInBothLanguages)
{
    press(SDLK_ESCAPE); // the intro
    ASSERT_EQ(SHOW_VIDEO_FLAG, 0);
    // The state the pages are set up from, given back at the end for the tests that follow.
    const int32_t kept[] = {opMainIndex, PREPAUSE_SCREEN, TUTORIAL_FLAG, CURRENT_LEVEL, ST_NUM_SAVES, PAUSE_INDEX,
                            EASY_FLAG,   SELECT_INDEX,   END_TIMER,     EP_HM_TIMER,   EP_RIP_TIMER, easyCount};
    int32_t* const keptAt[] = {&opMainIndex, &PREPAUSE_SCREEN, &TUTORIAL_FLAG, &CURRENT_LEVEL, &ST_NUM_SAVES, &PAUSE_INDEX,
                               &EASY_FLAG,   &SELECT_INDEX,   &END_TIMER,     &EP_HM_TIMER,   &EP_RIP_TIMER, &easyCount};
    const std::string keptName = STM_NAME;
    for (int language = 0; language < 2; language++) {
        SCOPED_TRACE("language " + std::to_string(language));
        if (language == 1) { // the options' reload, all sixteen steps
            LANGUAGE = 1;
            LANG_STEP = 0;
            for (int step = 0; step < LANG_STEPS && LANG_STEP >= 0; step++)
                reloadTextImagesForLangChange();
            ASSERT_EQ(LANG_STEP, -1);
            ASSERT_STREQ(LANG_DIR, "Content/1/");
        }
        const Picture global = contentPicture("Screens/scr_01_global.png", language);
        const std::string shots = buildDir() + "test-home/pages-" + std::to_string(language) + "-";
        auto shot = [&](const char* name) {
            drawOnly();
            saveScreenshot(shots + name + ".png");
        };

        // The pause panel of a story level whose exit saves, the cursor on the instructions; its questions.
        CURRENT_SCREEN = SCREEN_PAUSE;
        TUTORIAL_FLAG = 0;
        CURRENT_LEVEL = 3;
        ST_NUM_SAVES = 1;
        PAUSE_INDEX = 2;
        pauseInstIndex = -1;
        shot("pause");
        expectPixel(global, 470, 230, 1282 + 22, 891 + 23, 0, "the pause panel");
        expectPixel(global, 538, 318 + 38 * 2 + 3, 1667 + 2, 891 + 60 + 3, 0, "the highlighted item's paper");
        PAUSE_EXIT_CONFIRM_FLAG = 1;
        shot("pause-exit-save");
        ST_NUM_SAVES = 0;
        shot("pause-exit");
        PAUSE_EXIT_CONFIRM_FLAG = 0;
        PAUSE_RESTART_FLAG = 1;
        INPUT_TYPE = 1;
        INPUT_GLYPHS = 2;
        shot("pause-restart-pad");
        INPUT_TYPE = 0;
        PAUSE_RESTART_FLAG = 0;
        for (int page = 0; page < 3; page++) {
            pauseInstIndex = page;
            shot(("instructions" + std::to_string(page + 1)).c_str());
            expectPixel(contentPicture("Screens/scr_1" + std::to_string(page) + "_inst.jpg", language), 640, 60, 640,
                        60, 24, "the instruction page");
        }
        pauseInstIndex = -1;

        // The name entry and the deletion question over the options page; the resolution question.
        CURRENT_SCREEN = SCREEN_OPTIONS;
        opMainIndex = OPT_PLAYER_NAME;
        NAMEINPUT_FLAG = 1;
        NAMEINPUT_ENTER_FLAG = 1;
        std::strcpy(STM_NAME, "Walker");
        shot("name-entry");
        expectPixel(global, 430, 340, 1701, 1053, 0, "the name field");
        NAMEINPUT_FLAG = 0;
        OPTION_DELETE_CONFIRM_FLAG = 1;
        shot("delete");
        OPTION_DELETE_CONFIRM_FLAG = 0;
        CURRENT_SCREEN = SCREEN_OPTIONS_VIDEO;
        RES_TIMER = 300;
        shot("resolution");
        RES_TIMER = 0;

        // The chapter list's question over a level with a checkpoint.
        CURRENT_SCREEN = SCREEN_SELECTION;
        EASY_FLAG = 0;
        SELECT_INDEX = 1;
        SELECTION_MESSAGE_FLAG = 1;
        shot("start-or-load");
        SELECTION_MESSAGE_FLAG = 0;

        // The results of level 1 with a bonus stamped, then each unlock page torn in whole.
        CURRENT_LEVEL = 1;
        loadEndTitleImages();
        CURRENT_SCREEN = SCREEN_END_TITLE;
        END_TIMER = 10000;
        EP_HM_TIMER = -1;
        std::strcpy(EPTime, "1:23.45");
        std::strcpy(EPBonus[0], "BONUS +100!");
        EP_RIP_TIMER = 0;
        EPRipTutorial_FLAG = EPRipArt_FLAG = EPRipLevel_FLAG = 0;
        shot("results-bonus");
        const Picture rip = contentPicture("Screens/scr_98_rip.png", language);
        int32_t* flags[3] = {&EPRipTutorial_FLAG, &EPRipArt_FLAG, &EPRipLevel_FLAG};
        for (int band = 0; band < 3; band++) {
            *flags[band] = 1;
            EP_RIP_TIMER = 40;
            shot(("unlock" + std::to_string(band + 1)).c_str());
            expectPixel(rip, 640, 139 + 40, 640, 441 * band + 40, 0, "the unlock page");
            *flags[band] = 0;
        }
        EP_RIP_TIMER = -1;
        EPBonus[0][0] = 0;

        // The credits at their start and where their closing pictures pass; the novice ending with its glyph.
        CURRENT_SCREEN = SCREEN_CREDITS;
        extraCrdOffsetY = 0.0f;
        shot("credits");
        extraCrdOffsetY = 7600.0f;
        shot("credits-end");
        CURRENT_SCREEN = SCREEN_EASY_END;
        easyCount = 0;
        shot("novice-end");
        expectPixel(contentPicture("Screens/scr_08_easyend.jpg", language), 640, 100, 640, 100, 24,
                    "the novice ending");

        // The main menu's quit page.
        CURRENT_SCREEN = SCREEN_MAIN;
        MAIN_INDEX = MAIN_QUIT;
        shot("quit-page");
        MAIN_INDEX = MAIN_PLAY;
    }
    // Back to the first language, as the next test's start expects.
    LANGUAGE = 0;
    LANG_STEP = 0;
    for (int step = 0; step < LANG_STEPS && LANG_STEP >= 0; step++)
        reloadTextImagesForLangChange();
    for (size_t i = 0; i < std::size(kept); i++)
        *keptAt[i] = kept[i];
    std::snprintf(STM_NAME, sizeof STM_NAME, "%s", keptName.c_str());
    extraCrdOffsetY = 0.0f;
    INPUT_TYPE = INPUT_GLYPHS = 0;
    CURRENT_SCREEN = SCREEN_MAIN;
    EXPECT_EQ(errorRaised, 0) << home.log();
}

// The level pages of both languages as a player meets them: the selection in both modes with the lesson row, a
// title card, a results page and the leaderboard with entries in both columns. Each screen shows the builder's
// pictures where it draws them, and the leaderboard's rows read through the stripes laid over them.
TEST_F(MenuWalk, TheLevelPagesInBothLanguages)
{
    const std::string shots = buildDir() + "test-home/pages-";
    std::filesystem::create_directories(buildDir() + "test-home");
    // What the walk changes goes back as it was, so the tests after it meet the state they expect.
    struct Kept {
        int32_t tutFlags[TUT_FLAGS], checkpoints[24], available, newLessons, selectIndex, lessonIndex, level, easy;
        BestScore best;
        LeaderboardBoard board;
        char name[sizeof STM_NAME];
    } kept;
    memcpy(kept.tutFlags, TUT_FLAG, sizeof kept.tutFlags);
    memcpy(kept.checkpoints, CHECKPOINT_FILES, sizeof kept.checkpoints);
    kept.available = AVAILABLE_LEVEL, kept.newLessons = NEW_selection_tutorials, kept.selectIndex = SELECT_INDEX;
    kept.lessonIndex = SELECT_TUT_INDEX, kept.level = CURRENT_LEVEL, kept.easy = EASY_FLAG, kept.best = BESTSCORES[2];
    kept.board = LeaderBoards[3];
    memcpy(kept.name, STM_NAME, sizeof kept.name);
    press(SDLK_ESCAPE); // the intro
    for (int language = 0; language < 2; language++) {
        SCOPED_TRACE("language " + std::to_string(language));
        if (language == 1) { // the options' reload, all sixteen steps
            LANGUAGE = 1;
            LANG_STEP = 0;
            for (int step = 0; step < LANG_STEPS && LANG_STEP >= 0; step++)
                reloadTextImagesForLangChange();
            ASSERT_EQ(LANG_STEP, -1);
        }
        const Picture selection = contentPicture("Screens/scr_03_selection.png", language);
        const std::string l = std::to_string(language) + "-";

        // The selection: every level open, a best result, a checkpoint, a new and a locked lesson. The chosen
        // row's own page fills the right-hand side once the page has eased to it.
        CURRENT_SCREEN = SCREEN_SELECTION;
        AVAILABLE_LEVEL = 11;
        for (int i = 0; i <= 10; i++)
            TUT_FLAG[i] = i == 4 ? PROGRESS_LOCKED : i == 2 ? PROGRESS_NEW : PROGRESS_SEEN;
        NEW_selection_tutorials = 1;
        BESTSCORES[2] = BestScore{1, 4250, 3 * 3600 + 25 * 60 + 17, 3, 5};
        CHECKPOINT_FILES[3] = 1;
        const struct {
            int easy, row;
        } rows[] = {{0, 0}, {0, 2}, {0, 11}, {1, 4}};
        for (const auto& r : rows) {
            EASY_FLAG = r.easy;
            SELECT_INDEX = r.row;
            SELECT_TUT_INDEX = 3;
            for (int frame = 0; frame < 40; frame++)
                drawOnly();
            saveScreenshot(shots + l + (r.easy ? "novice-" : "selection-") + std::to_string(r.row) + ".png");
            const AtlasRect page = selectionRowPicture(r.row);
            expectPixel(selection, 1240, 700, page.x + 1240 - 684, page.y + 700, 0, "the row's own page");
        }
        EASY_FLAG = 0;
        CHECKPOINT_FILES[3] = 0;

        // Level 3's title card, as the level start loads it.
        uint8_t* texels = nullptr;
        int32_t w, h, tw, th;
        ASSERT_EQ(renderLoadImage(&texels, &w, &h, LANG_DIR, "Screens/scr_start_lv3.jpg", &tw, &th), 0u);
        GLDevice.glBindTexture(GL_TEXTURE_2D, startTitleGL);
        GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        CURRENT_SCREEN = SCREEN_START_TITLE;
        TITLE_TIMER = 100;
        titleScreenPos = 0;
        drawOnly();
        saveScreenshot(shots + l + "title-3.png");
        const Picture card = contentPicture("Screens/scr_start_lv3.jpg", language);
        for (const auto& p : {std::pair{640, 130}, {300, 400}, {900, 640}})
            expectPixel(card, p.first, p.second, p.first, p.second, 24, "the title card");
        free(texels);

        // Level 2's results, the count-up complete.
        snprintf(EPTime, EP_TEXT_SIZE, "2:14.51");
        snprintf(EPDeaths, EP_TEXT_SIZE, "2");
        snprintf(EPKills, EP_TEXT_SIZE, "14/16");
        snprintf(EPSaves, EP_TEXT_SIZE, "1");
        snprintf(EPPages, EP_TEXT_SIZE, "5/5");
        snprintf(EPCombo, EP_TEXT_SIZE, "23");
        for (int k = 0; k < BONUS_KINDS; k++)
            snprintf(EPBonus[k], EP_TEXT_SIZE, "%s", k == 0 || k == 4 ? "BONUS +500!" : "");
        snprintf(EPtotals[7], EP_TEXT_SIZE, "4120");
        memset(EPBBList, 0, sizeof EPBBList);
        EPRipTutorial_FLAG = EPRipArt_FLAG = EPRipLevel_FLAG = 0;
        NAMEINPUT_FLAG = 0;
        CURRENT_LEVEL = 2;
        loadEndTitleImages();
        CURRENT_SCREEN = SCREEN_END_TITLE;
        EPRank = 1;
        titleScreenPos = 0;
        EP_HM_TIMER = -1;
        EP_RIP_TIMER = 0;
        END_TIMER = 10000;
        drawOnly();
        saveScreenshot(shots + l + "results-2.png");
        const Picture end = contentPicture("Screens/scr_end_lv2.jpg", language);
        expectPixel(end, 1000, 300, 1000, 300, 24, "the results page");
        // The rank letter A over the page, at its first opaque texel.
        const Picture ranks = contentPicture("LevelSpecific/ranks0.png", language);
        const AtlasRect a = rankLetterRect(1);
        int opaque = a.y * ranks.width + a.x;
        ASSERT_EQ(ranks.rgba.size(), (size_t)ranks.width * ranks.height * 4);
        while ((size_t)opaque * 4 + 3 < ranks.rgba.size() && ranks.rgba[(size_t)opaque * 4 + 3] != 255)
            opaque++;
        expectPixel(ranks, 146 + opaque % ranks.width - a.x, 533 + opaque / ranks.width - a.y, opaque % ranks.width,
                    opaque / ranks.width, 0, "the rank letter");

        // The leaderboard with both columns filled, the player's own rows among them.
        const char* const names[] = {"Walker", "Ayu", "Marguerite", "Tobias", "ミサキ", "Jonas"};
        for (int r = 0; r < LB_ROWS; r++)
            for (int k = 0; k < LB_KINDS; k++) {
                LeaderboardEntry& e = LeaderBoards[3].rows[r][k];
                e = {};
                if (r >= (k ? 17 : 12))
                    continue;
                e.value = k ? 3000 + 611 * r : 9000 - 370 * r;
                snprintf(e.name, sizeof e.name, "%s", names[(r + k) % 6]);
                if (r % 3 != 2)
                    snprintf(e.path, sizeof e.path, "03%d%d.sta", k, 1000 + r);
            }
        snprintf(STM_NAME, sizeof STM_NAME, "Walker");
        LEADERBOARD_LEVEL = 3;
        LB_LOADING = 0;
        LB_SELECTOR_LR = 1;
        LB_SELECTOR_UD = 4;
        CURRENT_SCREEN = SCREEN_LEADERBOARD;
        drawOnly();
        saveScreenshot(shots + l + "leaderboard.png");
        // Every row's rank shows dark through its stripe, the player's own rows too.
        PixelReader reader;
        for (int r = 0; r < 12; r++) {
            int darkest = 255;
            for (int y = 186 + 24 * r; y < 201 + 24 * r; y++)
                for (int x = 134; x < 156; x++) {
                    PixelReader::Rgba c = reader.at(x, 719 - y);
                    darkest = std::min(darkest, std::max({c.r, c.g, c.b}));
                }
            EXPECT_LT(darkest, 90) << "the rank of row " << r + 1 << " shows through its stripe";
        }
    }
    LANGUAGE = 0;
    LANG_STEP = 0;
    for (int step = 0; step < LANG_STEPS && LANG_STEP >= 0; step++)
        reloadTextImagesForLangChange();
    EXPECT_EQ(errorRaised, 0) << home.log();
    memcpy(TUT_FLAG, kept.tutFlags, sizeof kept.tutFlags);
    memcpy(CHECKPOINT_FILES, kept.checkpoints, sizeof kept.checkpoints);
    AVAILABLE_LEVEL = kept.available, NEW_selection_tutorials = kept.newLessons, SELECT_INDEX = kept.selectIndex;
    SELECT_TUT_INDEX = kept.lessonIndex, CURRENT_LEVEL = kept.level, EASY_FLAG = kept.easy, BESTSCORES[2] = kept.best;
    LeaderBoards[3] = kept.board;
    memcpy(STM_NAME, kept.name, sizeof kept.name);
    CURRENT_SCREEN = SCREEN_MAIN;
}

} // namespace
