// A headless walk through the pause screen and the boards with the real level start, world, input step and
// screens, the menus drawn into a GL recorder as the main loop draws them (no window, videos off so every page
// turn completes at the next update): story level 1 chosen on the selection and started after its title card,
// paused and left with its checkpoint written, and continued from the selection's question; restarted from the
// pause, finished, entered into its boards through the results page's name entry and opened from there, its
// entry watched to the replay's results page with the replay's world equal to the run's at every step, the
// run's figures on that page and no save file changed; and the same entry refused once its replay file is
// damaged.
#include "audio/sound.h"
#include "audio/video.h"
#include "effects/score.h"
#include "frontend/endtitle.h"
#include "frontend/leaderboardscreen.h"
#include "frontend/levelendrules.h"
#include "frontend/pause.h"
#include "frontend/progress.h"
#include "frontend/screens.h"
#include "frontend/selection.h"
#include "frontend/titlecard.h"
#include "game/hooks.h"
#include "game/step.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/filedata.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/input.h"
#include "shell/leaderboard.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "support/glrecorder.h"
#include "support/pictures.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "support/worldfixture.h"
#include "support/worldstate.h"
#include "world/agent.h"

#include <SDL2/SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::vector<int> musicPlayed;
int noVideo(int) { return -1; }
int noPlay() { return -1; }
void noDraw(float) {}
void noStop() {}
void recordMusic(int id) { musicPlayed.push_back(id); }

// Every file of the save folder with its bytes.
std::map<std::string, std::string> saveFiles()
{
    std::map<std::string, std::string> files;
    const std::string dir = userDir() + "savedata/";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                files[e->d_name] = readFile(dir + e->d_name);
        closedir(d);
    }
    return files;
}

struct PauseWalk : ::testing::Test {
    GameHooks kept = gameHooks;
    std::vector<uint64_t> hashes; // the world after each world step since the last clear
    void SetUp() override
    {
        freshHome();
        connectGameHooks();
        GAME_STATE = GAME_STATE_MENU;
        EASY_FLAG = TUTORIAL_FLAG = 0;
        errorRaised = 0;
        initCheckpointFile();
        scoresSetInitialProgress();
        // Story level 1: the girl on a long floor, the level's end to her right.
        const int floor = 20 * 32 - 1;
        ASSERT_TRUE(loadObjectFixture(OBJECTS_NORMAL, 1,
                                      {objectAt(AI_GIRL, 300, floor, 0, 1), objectAt(AI_LEVELEND, 1800, floor, 1)}));
        useHomeAsContent();
        std::vector<std::string> rows(40, std::string(100, '.'));
        rows[20] = rows[21] = std::string(100, '#');
        ASSERT_TRUE(writeLevelMap("mapData", 1, rows));
        loadDemoFrames();
        glRecorderInstall();
        // The level's title picture and its two end pictures.
        const std::string screens = std::string(baseDirectory()) + LANG_DIR + "Screens/";
        makeFolders(screens);
        for (const char* name : {"scr_start_lv1.jpg", "scr_end_lv1.jpg", "scr_end_b_lv1.jpg"})
            ASSERT_TRUE(writeJpeg(screens + name, 64, 36, solidPicture(64, 36, 90, 80, 70)));
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        inputInit();
        nukeInput();
        gameFocused = 1;
        musicPlayed.clear();
        screenCalls = {noVideo, noPlay, noDraw, noStop, recordMusic, checkForCheckpointFiles};
        DO_VIDEO_FLAG[0] = 0;
        SHOW_VIDEO_FLAG = 0;
        RESTART_WARNING_FLAG = 0;
        snprintf(STM_NAME, sizeof STM_NAME, "%s", "Walker");
        // The standard mode's Play: the selection opens on the lesson row.
        OLD_SCREEN = SCREEN_SELECTION;
        CURRENT_SCREEN = SCREEN_SELECTION;
        SELECT_INDEX = SELECT_TUT_INDEX = 0;
        SELECTION_MESSAGE_FLAG = 0;
        screenSetFlagsPreSelection();
    }
    void TearDown() override
    {
        inputCleanup();
        SDL_Quit();
        screenCalls = SCREEN_CALLS_OF_THE_GAME;
        DO_VIDEO_FLAG[0] = 1;
        gameHooks = kept;
        GAME_STATE = GAME_STATE_MENU;
        CURRENT_SCREEN = SCREEN_MAIN;
        errorRaised = 0;
    }
    static void key(SDL_Keycode sym, bool down)
    {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    // One pass of the main loop: the menus update and draw (their pages move on as they are drawn), the world
    // steps without drawing.
    void pass()
    {
        input();
        if (GAME_STATE == GAME_STATE_MENU) {
            updateScreens();
            renderScreens();
            glTrace.clear();
        } else {
            simulationStep(false);
            hashes.push_back(worldHash());
        }
    }
    void passes(int n)
    {
        for (int i = 0; i < n; i++)
            pass();
    }
    // A key pressed for one pass and let go in the next.
    void press(SDL_Keycode sym)
    {
        key(sym, true);
        pass();
        key(sym, false);
        pass();
    }
    // Holds right until the level ends (at most 20 s); the passes it took.
    int walkToTheEnd()
    {
        key(inArray[IN_KB_M_RT], true);
        int n = 0;
        while (GAME_STATE == GAME_STATE_PLAY && n < 1200) {
            pass();
            n++;
        }
        key(inArray[IN_KB_M_RT], false);
        return n;
    }
};

} // namespace

TEST_F(PauseWalk, PauseLeaveContinueThenFinishEnterWatchAndRefuse)
{
    // Down from the lesson row to story level 1 and accept: the level starts behind its cut-scene, its title card
    // follows, and play starts when the card has gone.
    press(SDLK_DOWN);
    ASSERT_EQ(SELECT_INDEX, 1);
    press(SDLK_RETURN);
    ASSERT_EQ(errorRaised, 0) << "the level starts";
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_START_TITLE);
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU);
    EXPECT_EQ(musicPlayed, (std::vector<int>{MUSIC_STOP, 1})) << "the level's music as the cut-scene ends";
    int card = 0;
    while (GAME_STATE == GAME_STATE_MENU && card < 800) {
        pass();
        card++;
    }
    ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
    EXPECT_GT(card, TITLE_SLIDE_FROM) << "the card was shown";

    // With a full meter she makes a checkpoint standing still.
    GIRL_POWER = 2400;
    for (int i = 0; i < 240 && ST_NUM_SAVES == 0; i++)
        pass();
    ASSERT_EQ(ST_NUM_SAVES, 1) << "a checkpoint made";
    passes(30);

    // Pause, down to exit, accept twice: the level's checkpoint file is written and the selection shows.
    press(SDLK_ESCAPE);
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_PAUSE);
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU);
    EXPECT_EQ(PAUSE_INDEX, PAUSE_RESUME);
    for (int i = 0; i < 3; i++)
        press(SDLK_DOWN);
    ASSERT_EQ(PAUSE_INDEX, PAUSE_EXIT);
    press(SDLK_RETURN);
    ASSERT_EQ(PAUSE_EXIT_CONFIRM_FLAG, 1);
    press(SDLK_RETURN);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_SELECTION);
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
    const std::string file = readFile(checkpointFilePath(1, 0));
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ(readI32((const uint8_t*)file.data()), 1) << "the file holds level 1's checkpoint";
    EXPECT_EQ(CHECKPOINT_FILES[1], 1);
    EXPECT_EQ(musicPlayed.back(), 0);

    // Level 1 again from the selection: it asks to continue or restart, and accept continues from the file.
    EXPECT_EQ(SELECT_INDEX, 1);
    press(SDLK_RETURN);
    ASSERT_EQ(SELECTION_MESSAGE_FLAG, 1);
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU);
    press(SDLK_RETURN);
    EXPECT_EQ(SELECTION_MESSAGE_FLAG, 0);
    ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
    EXPECT_EQ(CHECKPOINT_FROM_FILE, 1);
    EXPECT_EQ(ST_NUM_SAVES, 1);
    passes(10);

    // Pause and restart: the level from its start, the cursor kept on restart; then walk to the end.
    press(SDLK_ESCAPE);
    press(SDLK_UP);
    ASSERT_EQ(PAUSE_INDEX, PAUSE_RESTART);
    key(SDLK_RETURN, true);
    pass(); // the restart: this pass's update starts the level again
    ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
    EXPECT_EQ(CHECKPOINT_FROM_FILE, 0);
    EXPECT_EQ(ST_NUM_SAVES, 0);
    hashes.clear();
    key(SDLK_RETURN, false);
    passes(20);
    const int walked = walkToTheEnd();
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU) << "the level ended after " << walked << " passes";
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_END_TITLE);
    const std::vector<uint64_t> played = hashes;
    ASSERT_GT(played.size(), 60u) << "a real walk";
    const int32_t levelTime = CURRENT_FRAME;
    EXPECT_EQ(readI32((const uint8_t*)readFile(checkpointFilePath(1, 0)).data()), -1) << "the level end empties it";

    const std::string runTime = EPTime, runTotal = EPtotals[7];
    const int32_t runRank = EPRank;
    ASSERT_FALSE(runTime.empty());
    ASSERT_FALSE(runTotal.empty());

    // The results page: cancel completes the count-up, accept takes away each unlock page (level 1's first end
    // opens a lesson), then the name entry starts and Return keeps the configured name, entering the run.
    press(SDLK_ESCAPE);
    EXPECT_GE(END_TIMER, 10000) << "the count-up completed";
    for (int i = 0; i < 10 && EP_RIP_TIMER >= 0; i++)
        press(SDLK_RETURN);
    ASSERT_EQ(EP_RIP_TIMER, -1) << "the unlock pages are over";
    ASSERT_EQ(NAMEINPUT_FLAG, 1) << "the empty boards take the run";
    press(SDLK_RETURN);
    ASSERT_EQ(NAMEINPUT_FLAG, 0);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_END_TITLE);

    // Other opens the level's boards, with the run on both.
    press(SDLK_LSHIFT);
    pass();
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_LEADERBOARD);
    EXPECT_EQ(LEADERBOARD_LEVEL, 1);
    EXPECT_STREQ(STA_GetPlayerName(1, LB_KIND_SCORE, 0), "Walker");
    EXPECT_EQ(LB_LOADING, 0);
    EXPECT_STREQ(STA_GetPlayerName(1, LB_KIND_TIME, 0), "Walker");
    EXPECT_EQ(STA_GetPlayerScore(1, LB_KIND_TIME, 0), levelTime);
    const std::string replayName = STA_GetPlayerUGC(1, LB_KIND_TIME, 0);
    ASSERT_FALSE(replayName.empty());
    const std::map<std::string, std::string> before = saveFiles();

    // Watch the time entry: right, accept.
    press(SDLK_RIGHT);
    ASSERT_EQ(LB_SELECTOR_LR, 1);
    hashes.clear();
    musicPlayed.clear();
    press(SDLK_RETURN);
    ASSERT_EQ(GAME_STATE, GAME_STATE_REPLAY);
    EXPECT_EQ(musicPlayed, std::vector<int>{1});
    EXPECT_EQ(std::string(REPLAY_DETAILS).rfind("Walker - Rank 1 - Time ", 0), 0u) << REPLAY_DETAILS;
    for (int i = 0; i < 2000 && GAME_STATE == GAME_STATE_REPLAY; i++)
        pass();
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_REPLAY_END) << "the replay reached the level end";
    EXPECT_EQ(firstHashDifference(hashes, played), "");
    EXPECT_EQ(saveFiles(), before) << "a replay writes no file";
    // The replay's results page shows the run's figures.
    passes(2);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_REPLAY_END) << "the page waits for accept";
    EXPECT_EQ(std::string(rpEPTime), runTime);
    EXPECT_EQ(std::string(rpEPtotals[7]), runTotal);
    EXPECT_EQ(rpEPRank, runRank);

    // The replay's results: accept goes back to the board with the front-end music, the selector kept.
    musicPlayed.clear();
    press(SDLK_RETURN);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_LEADERBOARD);
    EXPECT_EQ(musicPlayed, std::vector<int>{0});
    EXPECT_EQ(LB_SELECTOR_LR, 1);
    EXPECT_EQ(LB_SELECTOR_UD, 0);

    // A damaged replay file is refused: the board stays and nothing plays.
    const std::string path = userDir() + "savedata/" + replayName;
    std::string bytes = readFile(path);
    writeFile(path, bytes.substr(0, bytes.size() - 1));
    press(SDLK_RETURN);
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_LEADERBOARD);
    EXPECT_GT(LB_REFUSED_TIMER, 0);
    EXPECT_EQ(RecCompressedInd, -1);
    EXPECT_NE(readFile(userDir() + "errorLog.txt").find("Replay refused:"), std::string::npos);

    // Cancel pages back to the results page the board was opened from.
    press(SDLK_ESCAPE);
    pass();
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_END_TITLE);
    // It kept its state: accept goes on, first to level 1's second end picture.
    EXPECT_EQ(EP_RIP_TIMER, -1);
    press(SDLK_RETURN);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_END_TITLE);
    EXPECT_GT(EP_HM_TIMER, 0) << "the second end picture shows";
    EXPECT_EQ(errorRaised, 0);
}
