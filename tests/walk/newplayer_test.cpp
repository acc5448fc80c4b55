// The whole game walked as a new player, on the content the build writes, through the game's own start-up, main
// loop and shut-down under pushed keys: the first start with its intro, Play and the mode into the first lesson,
// lessons 0 to 6 in a row (the first watched, the others' demonstrations skipped) each passed by a player's
// hands, story level 1 after its cut-scene and title card played to its end, the results with the name typed
// into both boards, level 2 after its cut-scene, its pause and exit to the selection; level 1's leaderboard, its
// run replayed to the replay's results; lessons 7 to 10 from the lesson row; the option pages; every extras tab
// and page, a gallery picture and the credits page; the closing credits and the novice ending; the main menu, and
// out through Quit. Every screen on the way is saved as a picture, and each must show a drawn frame.
//
// The walk has an X server of its own, the size of the game's virtual screen: a first start opens the window
// full-screen, and on a server without a window manager a full-screen window keeps the size it was made with.
#include "audio/video.h"
#include "frontend/endings.h"
#include "frontend/endtitle.h"
#include "frontend/extrasstate.h"
#include "frontend/frontstate.h"
#include "frontend/leaderboardscreen.h"
#include "frontend/levelendrules.h"
#include "frontend/mainmenu.h"
#include "frontend/options.h"
#include "frontend/pause.h"
#include "frontend/progress.h"
#include "frontend/screens.h"
#include "game/mainloop.h"
#include "game/startup.h"
#include "render/frame.h"
#include "render/gldevice.h"
#include "render/renderer.h"
#include "render/rendertarget.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/leaderboard.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "support/loopdriver.h"
#include "support/owndisplay.h"
#include "support/screenshot.h"
#include "support/testhome.h"
#include "support/worldfixture.h"
#include "tutorial/lessonplayer.h"
#include "tutorial/lessonstate.h"
#include "tutorial/tutorial.h"
#include "walk/levelplayer.h"
#include "world/agent.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {


// The loading pictures' waits end at once.
uint32_t leapingTicks()
{
    static uint32_t t = 0;
    return t += 10000;
}

// The number of distinct colours in a picture, counted up to `enough`.
size_t coloursIn(const std::vector<uint8_t>& rgba, size_t enough)
{
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < rgba.size() && seen.size() < enough; i += 4 * 97)
        seen.insert(rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16);
    return seen.size();
}

// The window-size capture target read back, rows from the top as the window's pictures are.
std::vector<uint8_t> readCapture()
{
    using GetTexImage = void(APIENTRY*)(GLenum, GLint, GLenum, GLenum, void*);
    using GetTexLevelParameteriv = void(APIENTRY*)(GLenum, GLint, GLenum, GLint*);
    auto getTexImage = reinterpret_cast<GetTexImage>(SDL_GL_GetProcAddress("glGetTexImage"));
    auto getLevel = reinterpret_cast<GetTexLevelParameteriv>(SDL_GL_GetProcAddress("glGetTexLevelParameteriv"));
    if (!getTexImage || !getLevel || tmpTexture2 == 0)
        return {};
    GLint w = 0, h = 0;
    GLDevice.glBindTexture(GL_TEXTURE_2D, tmpTexture2);
    getLevel(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    getLevel(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    if (w != 1280 || h != 720)
        return {};
    std::vector<uint8_t> rows((size_t)w * h * 4), flipped(rows.size());
    getTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    GLDevice.glBindTexture(GL_TEXTURE_2D, 0);
    const size_t row = (size_t)w * 4;
    for (int y = 0; y < h; y++)
        memcpy(&flipped[(size_t)y * row], &rows[(size_t)(h - 1 - y) * row], row);
    return flipped;
}

// The share of the pixels of a window rectangle that two 1280 x 720 pictures hold alike, within 8 in each channel.
double sharedPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1)
{
    if (a.size() != b.size() || a.size() != 1280u * 720u * 4u)
        return 0.0;
    size_t same = 0, all = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++, all++) {
            const size_t i = ((size_t)y * 1280 + x) * 4;
            same += std::abs(a[i] - b[i]) <= 8 && std::abs(a[i + 1] - b[i + 1]) <= 8 &&
                std::abs(a[i + 2] - b[i + 2]) <= 8;
        }
    return all ? static_cast<double>(same) / static_cast<double>(all) : 0.0;
}

struct NewPlayer : ::testing::Test {
    OwnDisplay display;
    std::string shots;
    int shotCount = 0;
    uint8_t held = IN_NONE;       // the play controls the hands hold
    std::vector<uint8_t> lastShot; // the last picture saved

    void SetUp() override
    {
        ASSERT_FALSE(display.name.empty()) << "Xvfb starts";
        setenv("DISPLAY", display.name.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("LP_NUM_THREADS", "4", 1); // Mesa draws the walk's many frames on a few threads
        freshHome();
        shots = buildDir() + "test-home/walk-";
        // The screens of an earlier walk go, so that the folder shows this walk alone.
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(buildDir() + "test-home", ignored))
            if (e.path().filename().string().rfind("walk-", 0) == 0 && e.path().extension() == ".png")
                std::filesystem::remove(e.path(), ignored);
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        installSteppedClocks();
        renderTicks = leapingTicks;
    }
    void TearDown() override
    {
        if (GAME_STATE != GAME_STATE_QUIT)
            GAME_STATE = GAME_STATE_QUIT;
        cleanup();
        SDL_Quit();
        TUTORIAL_FLAG = 0;
        GAME_STATE = GAME_STATE_MENU;
    }

    // One pass of the game's main loop, the window keeping its focus.
    void pass()
    {
        keepWindowFocus();
        mainLoopPass();
    }
    void passes(int n)
    {
        for (int i = 0; i < n; i++)
            pass();
    }
    // One key pressed in one pass and let go in the next.
    void press(SDL_Keycode key)
    {
        pushKey(key, true);
        pass();
        pushKey(key, false);
        pass();
    }
    // A direction held until the page has taken it, then let go: the option pages read up and down as held.
    template <typename Moved>
    void move(SDL_Keycode key, Moved moved)
    {
        pushKey(key, true);
        for (int i = 0; i < 30 && !moved(); i++)
            pass();
        pushKey(key, false);
        pass();
    }
    // Passes until the predicate holds (at most `limit`); whether it did.
    template <typename Until>
    bool passUntil(Until until, int limit)
    {
        for (int i = 0; i < limit && !until(); i++)
            pass();
        return until();
    }
    // The play controls of an input byte held down, those not in it let go.
    void hold(uint8_t byte)
    {
        struct Part {
            int slot;
            bool on;
            bool was;
        };
        InputState now = {}, was = {};
        replayDecodeFrame(byte, &now);
        replayDecodeFrame(held, &was);
        const Part parts[] = {
            {IN_KB_M_LF, now.moveX < 0, was.moveX < 0},
            {IN_KB_M_RT, now.moveX > 0, was.moveX > 0},
            {IN_KB_M_UP, now.moveY < 0, was.moveY < 0},
            {IN_KB_M_DN, now.moveY > 0, was.moveY > 0},
            {IN_KB_ATTACK, now.attack != 0, was.attack != 0},
            {IN_KB_JUMP, now.jump != 0, was.jump != 0},
        };
        for (const Part& p : parts)
            if (p.on != p.was)
                pushKey(inArray[p.slot], p.on);
        held = byte;
    }

    // The frame of the game as it stands, drawn again without the swap, read back and saved; it must be a drawn
    // picture, not one colour or two.
    void shot(const std::string& name)
    {
        if (GAME_STATE == GAME_STATE_MENU) {
            renderScreens();
        } else {
            render();
            if (TUTORIAL_FLAG)
                tutRender();
        }
        int w = 0, h = 0;
        std::vector<uint8_t> rgba = readWindow(&w, &h);
        lastShot = rgba;
        char file[16];
        snprintf(file, sizeof file, "%02d-", ++shotCount);
        saveScreenshot(shots + file + name + ".png");
        EXPECT_EQ(w, 1280) << name;
        EXPECT_EQ(h, 720) << name;
        EXPECT_GT(coloursIn(rgba, 8), 3u) << name << " shows a frame";
    }

    // A lesson from its start to its end: lesson 0's intro page taken away with accept, the demonstration
    // watched or skipped with Escape, the player's turn played by the hands, the summary pages read and accepted.
    void playLesson(int32_t lesson, bool watch)
    {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        ASSERT_EQ(TUTORIAL_FLAG, 1);
        ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
        ASSERT_EQ(SELECT_TUT_INDEX, lesson);
        passes(30);
        const std::string name = "lesson" + std::to_string(lesson) + "-";
        shot(name + (lesson == 0 ? "intro" : "demonstration"));
        if (lesson == 0) {
            ASSERT_EQ(TUTORIAL_MESSAGE[0], TUTPANEL_INTRO);
            ASSERT_TRUE(passUntil([] { return tutorial_timer == 0; }, 200));
            press(SDLK_RETURN);
            EXPECT_NE(TUTORIAL_STATE, TUTSTATE_SUMMARY2) << "accept took the intro away";
            passes(60);
            shot(name + "demonstration");
        }
        if (watch)
            ASSERT_TRUE(passUntil([] { return TUTORIAL_STATE == TUTSTATE_YOUR_TURN; }, 3000));
        else
            press(SDLK_ESCAPE);
        ASSERT_EQ(TUTORIAL_STATE, TUTSTATE_YOUR_TURN);
        EXPECT_EQ(TUTORIAL_PLAYBACK, 0);
        shot(name + "your-turn");
        ASSERT_TRUE(passUntil([] { return TUTORIAL_STATE == TUTSTATE_PLAYER; }, 200));

        int step = 0;
        for (; step < 3000 && TUTORIAL_STATE == TUTSTATE_PLAYER; step++) {
            hold(lessonPlayerInput(lesson, step));
            pass();
            if (step == 40)
                shot(name + "attempt");
        }
        hold(IN_NONE);
        ASSERT_EQ(TUTORIAL_STATE, TUTSTATE_PASSED) << "after " << step << " steps, panel " << TUTORIAL_MESSAGE[0];
        EXPECT_EQ(tutorial_failures, 0);
        shot(name + "passed");

        // The summary: one page or two, each taken away with accept once it has been up for its time.
        ASSERT_TRUE(passUntil([] { return TUTORIAL_STATE == TUTSTATE_SUMMARY; }, 400));
        for (int page = 0; page < 2 && TUTORIAL_FLAG && SELECT_TUT_INDEX == lesson &&
             (TUTORIAL_STATE == TUTSTATE_SUMMARY || TUTORIAL_STATE == TUTSTATE_SUMMARY2);
             page++) {
            ASSERT_TRUE(passUntil([] { return tutorial_timer == 0; }, 200));
            shot(name + "summary" + std::to_string(page + 1));
            press(SDLK_RETURN);
        }
        EXPECT_EQ(TUT_FLAG[lesson], PROGRESS_SEEN);
    }
};

} // namespace

TEST_F(NewPlayer, FirstStartThroughTheLessonsLevelOneItsResultsAndOutThroughQuit)
{
    init();
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU);
    ASSERT_EQ(errorRaised, 0) << readFile(userDir() + "errorLog.txt");
    EXPECT_NE(FULLSCREEN, 0) << "a first start is full-screen";
    EXPECT_EQ(BB_flag[BADGE_TUTORIALS_BASIC], PROGRESS_LOCKED) << "nothing played yet";

    // The intro over the main menu, skipped with Escape.
    passes(20);
    EXPECT_EQ(SHOW_VIDEO_FLAG, 1) << "the intro plays";
    shot("intro");
    press(SDLK_ESCAPE);
    EXPECT_EQ(SHOW_VIDEO_FLAG, 0);
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_MAIN);
    ASSERT_EQ(MAIN_INDEX, MAIN_PLAY);
    shot("main");

    // Play and the standard mode: on a first run the first lesson starts at once.
    press(SDLK_RETURN);
    ASSERT_EQ(MAIN_INDEX, MAIN_PLAY_CONFIRM);
    shot("mode");
    press(SDLK_RETURN);
    ASSERT_EQ(TUTORIAL_FLAG, 1);
    ASSERT_EQ(EASY_FLAG, 0);

    // Lessons 0 to 6 in a row, each starting the next.
    for (int32_t lesson = LESSON_BASIC_ATTACK; lesson <= LESSON_MAKE_CHECKPOINT; lesson++) {
        playLesson(lesson, lesson == LESSON_BASIC_ATTACK);
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(BB_flag[BADGE_TUTORIALS_BASIC], PROGRESS_NEW) << "the basic lessons' badge";

    // The last lesson hands over to story level 1: its cut-scene over the last lesson frame, skipped, then the
    // title card, then play under the player's own input.
    EXPECT_EQ(TUTORIAL_FLAG, 0);
    EXPECT_EQ(TUTORIAL_PLAYBACK, 0);
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU);
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_TUTORIAL);
    EXPECT_EQ(SHOW_VIDEO_FLAG, 1) << "the cut-scene plays";
    // Under the post effects too the capture holds the last lesson frame: the summary page as last seen (the
    // capture is drawn without the grade, so only the page's panel is alike).
    EXPECT_EQ(SHADER_FLAG, 2);
    const std::vector<uint8_t> capture = readCapture();
    if (!capture.empty())
        writeScreenPng(shots + "lesson6-capture.png", 1280, 720, capture);
    EXPECT_GT(coloursIn(capture, 8), 3u) << "the capture holds a frame";
    EXPECT_GT(sharedPixels(capture, lastShot, 180, 320, 1040, 440), 0.95) << "the capture is the last lesson frame";
    passes(20);
    shot("level1-cutscene");
    press(SDLK_ESCAPE);
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_START_TITLE);
    EXPECT_EQ(CURRENT_LEVEL, 1);
    passes(120);
    shot("level1-title");
    ASSERT_TRUE(passUntil([] { return GAME_STATE == GAME_STATE_PLAY; }, 800));

    LevelPlayer player;
    int step = 0;
    for (; step < 6000 && GAME_STATE == GAME_STATE_PLAY; step++) {
        hold(levelPlayerInput(player));
        pass();
        if (step % 120 == 60 && GAME_STATE == GAME_STATE_PLAY)
            shot("level1-play-" + std::to_string(step));
    }
    hold(IN_NONE);
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU) << "the level ended after " << step << " steps";
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_END_TITLE);
    EXPECT_EQ(LEVEL_FLAG[2], PROGRESS_NEW) << "level 2 opened";
    const int32_t levelTime = CURRENT_FRAME;

    // The results: the count-up run to its rank, the badges cut short with Escape; each unlock page, once torn in
    // whole, taken away with accept; then the name entry starts: the configured name rubbed out and the
    // walker's typed in its place, ended with Return.
    passes(60);
    shot("results-counting");
    int32_t stamps = 0;
    for (const auto& text : EPBonus)
        stamps += text[0] != '\0';
    ASSERT_TRUE(passUntil([stamps] { return END_TIMER >= 90 + 30 * (8 + stamps); }, 600));
    shot("results");
    press(SDLK_ESCAPE);
    EXPECT_GE(END_TIMER, 10000);
    for (int i = 0; i < 10 && EP_RIP_TIMER >= 0; i++) {
        ASSERT_TRUE(passUntil([] { return EP_RIP_TIMER >= 30 || EP_RIP_TIMER < 0; }, 60));
        if (EP_RIP_TIMER < 0)
            break;
        shot("results-unlock" + std::to_string(i + 1));
        press(SDLK_RETURN);
    }
    ASSERT_EQ(EP_RIP_TIMER, -1) << "the unlock pages are over";
    ASSERT_EQ(NAMEINPUT_FLAG, 1) << "the empty boards take the run";
    shot("name-entry");
    for (int i = 0; i < 8 && STM_NAME[0]; i++)
        press(SDLK_BACKSPACE);
    EXPECT_STREQ(STM_NAME, "");
    pushText("Walker");
    pass();
    EXPECT_STREQ(STM_NAME, "Walker");
    shot("name-typed");
    press(SDLK_RETURN);
    ASSERT_EQ(NAMEINPUT_FLAG, 0);
    STDA_DownloadBoard(1);
    EXPECT_STREQ(STA_GetPlayerName(1, LB_KIND_SCORE, 0), "Walker");
    EXPECT_STREQ(STA_GetPlayerName(1, LB_KIND_TIME, 0), "Walker");
    EXPECT_EQ(STA_GetPlayerScore(1, LB_KIND_TIME, 0), levelTime);
    EXPECT_NE(readFile(userDir() + "config.txt").find("57616c6b6572"), std::string::npos)
        << "the new name is kept (the file holds it in hex)";

    // Accept goes on: level 1's second end picture, then level 2 behind its cut-scene, skipped, and its card.
    press(SDLK_RETURN);
    shot("results-second-picture");
    ASSERT_TRUE(passUntil([] { return CURRENT_LEVEL == 2; }, 400));
    EXPECT_EQ(SHOW_VIDEO_FLAG, 1) << "level 2's cut-scene plays";
    passes(20);
    shot("level2-cutscene");
    press(SDLK_ESCAPE);
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_START_TITLE);
    ASSERT_TRUE(passUntil([] { return GAME_STATE == GAME_STATE_PLAY; }, 800));
    hold(IN_RIGHT);
    passes(90);
    hold(IN_NONE);
    shot("level2-play");

    // Pause: the three instruction pages turned with right and closed with Escape, the restart question
    // (the warning is on by default) taken back with Escape; then up to exit, accept and confirm: the selection.
    press(SDLK_ESCAPE);
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_PAUSE);
    shot("pause");
    for (int i = 0; i < 4 && PAUSE_INDEX != PAUSE_INSTRUCTIONS; i++)
        press(SDLK_DOWN);
    press(SDLK_RETURN);
    for (int page = 0; page < 3; page++) {
        ASSERT_EQ(pauseInstIndex, page);
        shot("pause-instructions" + std::to_string(page + 1));
        press(SDLK_RIGHT);
    }
    press(SDLK_ESCAPE);
    ASSERT_EQ(pauseInstIndex, -1);
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    ASSERT_EQ(PAUSE_INDEX, PAUSE_RESTART);
    press(SDLK_RETURN);
    ASSERT_EQ(PAUSE_RESTART_FLAG, 1);
    shot("pause-restart");
    press(SDLK_ESCAPE);
    ASSERT_EQ(PAUSE_RESTART_FLAG, 0);
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU) << "still paused";
    press(SDLK_UP);
    for (int i = 0; i < 3 && PAUSE_INDEX != PAUSE_EXIT; i++)
        press(SDLK_DOWN);
    ASSERT_EQ(PAUSE_INDEX, PAUSE_EXIT);
    press(SDLK_RETURN);
    ASSERT_EQ(PAUSE_EXIT_CONFIRM_FLAG, 1);
    shot("pause-exit");
    press(SDLK_RETURN);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_SELECTION);
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU);
    shot("selection");

    // Level 1's leaderboard from its row (the other button): the walker's run heads both columns. Accept plays
    // the run again, sped up with right; its results lead back to the board, and cancel to the selection.
    for (int i = 0; i < 16 && SELECT_INDEX > 1; i++)
        press(SDLK_UP);
    ASSERT_EQ(SELECT_INDEX, 1);
    press(SDLK_LSHIFT);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0 && LB_LOADING == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_LEADERBOARD);
    EXPECT_STREQ(STA_GetPlayerName(1, LB_KIND_SCORE, 0), "Walker");
    EXPECT_STREQ(STA_GetPlayerName(1, LB_KIND_TIME, 0), "Walker");
    shot("leaderboard");
    press(SDLK_RETURN);
    ASSERT_EQ(GAME_STATE, GAME_STATE_REPLAY) << "the run plays again";
    passes(60);
    shot("replay");
    for (int i = 0; i < 15; i++)
        press(SDLK_RIGHT);
    EXPECT_EQ(REPLAY_SPEED, 16);
    ASSERT_TRUE(passUntil([] { return GAME_STATE == GAME_STATE_MENU; }, levelTime + 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_REPLAY_END);
    passes(30);
    shot("replay-end");
    press(SDLK_RETURN);
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_LEADERBOARD);
    press(SDLK_ESCAPE);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_SELECTION);

    // The advanced lessons, which later story levels open (opened here), each from the lesson row: its
    // demonstration, skipped, and the player's turn, left through the pause's exit.
    for (int32_t lesson = LESSON_AIR_JUGGLE; lesson <= LESSON_BOMB_PUNCH; lesson++)
        TUT_FLAG[lesson] = PROGRESS_NEW;
    for (int32_t lesson = LESSON_AIR_JUGGLE; lesson <= LESSON_BOMB_PUNCH; lesson++) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        const std::string name = "lesson" + std::to_string(lesson) + "-";
        for (int i = 0; i < 16 && SELECT_INDEX > 0; i++)
            press(SDLK_UP);
        ASSERT_EQ(SELECT_INDEX, 0);
        for (int i = 0; i < 12 && SELECT_TUT_INDEX < lesson; i++)
            press(SDLK_RIGHT);
        ASSERT_EQ(SELECT_TUT_INDEX, lesson);
        press(SDLK_RETURN);
        ASSERT_TRUE(passUntil([] { return GAME_STATE == GAME_STATE_PLAY && SHOW_VIDEO_FLAG == 0; }, 800));
        ASSERT_EQ(TUTORIAL_FLAG, 1);
        passes(30);
        shot(name + "demonstration");
        press(SDLK_ESCAPE);
        ASSERT_EQ(TUTORIAL_STATE, TUTSTATE_YOUR_TURN);
        shot(name + "your-turn");
        ASSERT_TRUE(passUntil([] { return TUTORIAL_STATE == TUTSTATE_PLAYER; }, 200));
        passes(20);
        press(SDLK_ESCAPE);
        ASSERT_EQ(CURRENT_SCREEN, SCREEN_PAUSE);
        for (int i = 0; i < 4 && PAUSE_INDEX != PAUSE_EXIT; i++)
            press(SDLK_DOWN);
        ASSERT_EQ(PAUSE_INDEX, PAUSE_EXIT);
        press(SDLK_RETURN);
        ASSERT_EQ(PAUSE_EXIT_CONFIRM_FLAG, 1);
        press(SDLK_RETURN);
        ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
        ASSERT_EQ(CURRENT_SCREEN, SCREEN_SELECTION);
    }

    // Escape turns back to the main menu.
    press(SDLK_ESCAPE);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_MAIN);

    // The options: the general page, the video page and the control page, each turned to and back.
    for (int i = 0; i < 4 && MAIN_INDEX != MAIN_OPTIONS; i++)
        press(SDLK_RIGHT);
    ASSERT_EQ(MAIN_INDEX, MAIN_OPTIONS);
    press(SDLK_RETURN);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS);
    shot("options");
    ASSERT_EQ(opMainIndex, OPT_VIDEO);
    press(SDLK_RETURN);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS_VIDEO);
    shot("options-video");
    press(SDLK_ESCAPE);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    move(SDLK_DOWN, [] { return opMainIndex == OPT_CONTROLS; });
    ASSERT_EQ(opMainIndex, OPT_CONTROLS);
    press(SDLK_RETURN);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS_CONTROL);
    shot("options-controls");
    press(SDLK_ESCAPE);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS);
    press(SDLK_ESCAPE);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_MAIN);

    // The extras: every tab and its page; a gallery picture opened with the key level 1 earned; the credits page
    // rolled on a little; back to the main menu.
    for (int i = 0; i < 4 && MAIN_INDEX != MAIN_EXTRAS; i++)
        press(SDLK_LEFT);
    ASSERT_EQ(MAIN_INDEX, MAIN_EXTRAS);
    press(SDLK_RETURN);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_EXTRAS);
    for (int32_t tab = EXTRA_TAB_LEVELS; tab <= EXTRA_TAB_CREDITS; tab++) {
        ASSERT_EQ(EXTRA_INDEX, tab);
        passes(40);
        shot("extras-" + std::to_string(tab));
        press(SDLK_DOWN);
        passes(20);
        shot("extras-" + std::to_string(tab) + "-page");
        press(SDLK_ESCAPE);
        ASSERT_EQ(EXTRA_IN_TOOLBAR, 1);
        press(SDLK_RIGHT);
    }
    for (int i = 0; i < 5 && EXTRA_INDEX != EXTRA_TAB_GALLERY; i++)
        press(SDLK_RIGHT);
    ASSERT_EQ(EXTRA_INDEX, EXTRA_TAB_GALLERY);
    press(SDLK_DOWN);
    ASSERT_EQ(EXTRA_GAL_INDEX, 0);
    for (int i = 0; i < 2 && NEXT_SCREEN != SCREEN_GALLERY; i++)
        press(SDLK_RETURN); // the first accept spends the key
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_GALLERY);
    shot("gallery");
    press(SDLK_ESCAPE);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_EXTRAS);
    press(SDLK_ESCAPE);
    for (int i = 0; i < 5 && EXTRA_INDEX != EXTRA_TAB_CREDITS; i++)
        press(SDLK_RIGHT);
    ASSERT_EQ(EXTRA_INDEX, EXTRA_TAB_CREDITS);
    press(SDLK_DOWN);
    pushKey(SDLK_DOWN, true);
    passes(60);
    pushKey(SDLK_DOWN, false);
    pass();
    EXPECT_GT(extraCrdOffsetY, 0.0f) << "the credits rolled on";
    shot("extras-credits-rolled");
    press(SDLK_ESCAPE);
    press(SDLK_ESCAPE);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_MAIN);

    // The closing credits, which the end of the last level rolls (put up here), at their start and where their
    // closing pictures pass; cancel leaves them through the last cut-scene to the selection, and cancel again to
    // the main menu.
    CURRENT_SCREEN = SCREEN_CREDITS;
    extraCrdOffsetY = 0.0f;
    passes(20);
    shot("credits");
    extraCrdOffsetY = 7600.0f;
    pass();
    shot("credits-end");
    press(SDLK_ESCAPE);
    EXPECT_EQ(SHOW_VIDEO_FLAG, 1) << "the last cut-scene plays";
    passes(10);
    press(SDLK_ESCAPE);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0 && CURRENT_SCREEN == SCREEN_SELECTION; }, 600));
    press(SDLK_ESCAPE);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0; }, 600));
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_MAIN);

    // The novice ending, which the end of novice level 10 shows (put up here): accept goes on to the main menu.
    CURRENT_SCREEN = SCREEN_EASY_END;
    easyCount = 0;
    passes(10);
    shot("novice-end");
    press(SDLK_RETURN);
    ASSERT_TRUE(passUntil([] { return SHOW_VIDEO_FLAG == 0 && CURRENT_SCREEN == SCREEN_MAIN; }, 600));

    // Quit asks, then ends the game with the scores saved.
    shot("main-again");
    for (int i = 0; i < 4 && MAIN_INDEX != MAIN_QUIT; i++)
        press(SDLK_LEFT);
    ASSERT_EQ(MAIN_INDEX, MAIN_QUIT);
    press(SDLK_RETURN);
    ASSERT_EQ(MAIN_INDEX, MAIN_QUIT_CONFIRM);
    shot("quit");
    pushKey(SDLK_RETURN, true);
    pass();
    EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
    EXPECT_EQ(errorRaised, 0) << readFile(userDir() + "errorLog.txt");
    EXPECT_NE(readFile(userDir() + "config.txt").find("FULLSCREEN = 1"), std::string::npos);
    EXPECT_TRUE(fileExists(userDir() + "savedata/scores.bin"));
}
