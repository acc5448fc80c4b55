// The main road walked headless: from the main menu's Play through the level selection, the level's video and
// title card into story level 1, its play to the level end, through the results page and on into level 2.
#include "support/frontfixture.h"

#include "frontend/mainmenu.h"
#include "frontend/results.h"
#include "frontend/selection.h"
#include "frontend/titlecard.h"
#include "game/level.h"
#include "game/step.h"
#include "render/frames.h"
#include "render/tilemap.h"
#include "shell/leaderboard.h"
#include "world/agent.h"
#include "world/objects.h"

namespace {

using Walk = FrontTest;

// One menu pass with the presses given.
void menuPass(std::initializer_list<int32_t*> presses = {})
{
    FrontTest::clearPresses();
    for (int32_t* p : presses)
        *p = 1;
    updateScreens();
    renderScreens();
}

// Menu passes until the predicate holds; the passes it took, or -1.
template <typename Until>
int passesUntil(Until until, int max)
{
    for (int i = 1; i <= max; i++) {
        menuPass();
        if (until())
            return i;
    }
    return -1;
}

// What the world does when the girl reaches the level's end.
void reachLevelEnd()
{
    encodeRecording();
    screenCalls.music(MSC_LEVELEND);
    if (EASY_FLAG)
        screenSetFlagsPostEasyLevel();
    else
        screenSetFlagsPostLevel();
    CURRENT_SCREEN = SCREEN_END_TITLE;
    GAME_STATE = GAME_STATE_MENU;
}

} // namespace

TEST_F(Walk, FromTheMainMenuThroughLevelOneAndItsResultsIntoLevelTwo)
{
    initMap();
    initObjects();
    aiInit();
    inputInit();
    ASSERT_EQ(errorRaised, 0);
    gameHooks.startLevel = startLevel;
    BB_flag[BADGE_TUTORIALS_BASIC] = PROGRESS_SEEN; // the first-run lessons are done
    GAME_STATE = GAME_STATE_MENU;
    CURRENT_SCREEN = SCREEN_MAIN;
    MAIN_INDEX = MAIN_PLAY;
    PLAY_INDEX = 0;

    // Play, then the standard mode: the page turns to the selection (the recorded videos end at once).
    menuPass({&menuAcceptFlag});
    menuPass({&menuAcceptFlag});
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_SELECTION);
    EXPECT_EQ(AVAILABLE_LEVEL, 1);

    // Level 1 from its row: the cut-scene, then the title card, then play.
    SELECT_INDEX = 1;
    frontCalls.clear();
    menuPass({&menuAcceptFlag});
    ASSERT_NE(girlAI, nullptr) << "the level started behind the video";
    EXPECT_EQ(frontCalls, (std::vector<std::string>{"music -3", "video 2 -> 8", "music 1"}))
        << "the level's music starts as the video ends";
    ASSERT_EQ(CURRENT_SCREEN, SCREEN_START_TITLE);
    EXPECT_EQ(passesUntil([] { return GAME_STATE == GAME_STATE_PLAY; }, 800), 691);

    // Play: the girl runs right for a while; then the level end hands over to the results page.
    for (int step = 0; step < 300; step++) {
        in_cur->moveX = step < 200 ? 1 : 0;
        replayRecordStep(0);
        simulationStep(false);
    }
    EXPECT_GT(CURRENT_FRAME, 0);
    reachLevelEnd();
    EXPECT_EQ(LEVEL_FLAG[2], PROGRESS_NEW) << "level 2 opened";
    EXPECT_EQ(TUT_FLAG[7], PROGRESS_NEW) << "lesson 7 opened";
    EXPECT_TRUE(fileExists(savePath("scores.bin")));

    // The results: cancel completes the count-up, accept takes the unlock pages away, the name entry ends with
    // Return under the configured name, and accept goes on to the second picture and into level 2.
    menuPass({&menuCancelFlag});
    EXPECT_EQ(END_TIMER, 10000);
    int guard = 0;
    while (EP_RIP_TIMER >= 0 && guard++ < 10) {
        menuPass({&menuAcceptFlag});
        menuPass();
    }
    ASSERT_EQ(NAMEINPUT_FLAG, 1) << "an empty board takes the run";
    NAMEINPUT_KEY = 13;
    updateScreens();
    EXPECT_EQ(NAMEINPUT_FLAG, 0);
    STDA_DownloadBoard(1);
    EXPECT_STREQ(STA_GetPlayerName(1, LB_KIND_SCORE, 0), "Player1");
    EXPECT_STREQ(STA_GetPlayerName(1, LB_KIND_TIME, 0), "Player1");
    frontCalls.clear();
    menuPass({&menuAcceptFlag});
    EXPECT_EQ(EP_HM_TIMER, 120) << "level 1 shows its second end picture";
    ASSERT_GT(passesUntil([] { return CURRENT_LEVEL == 2; }, 200), 0);
    EXPECT_EQ(frontCalls, (std::vector<std::string>{"music -3", "video 3 -> 8", "music 2"}));
    EXPECT_EQ(LEVEL_FLAG[2], PROGRESS_SEEN);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_START_TITLE);
    EXPECT_EQ(passesUntil([] { return GAME_STATE == GAME_STATE_PLAY; }, 800), 691);
    EXPECT_EQ(errorRaised, 0);

    inputCleanup();
    cleanupObjects();
    cleanupMap();
    cellClear();
}
