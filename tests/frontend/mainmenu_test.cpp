// The main menu: its moves on every input, the first run's lesson, the quit that saves, and what it draws.
#include "audio/sound.h"
#include "audio/video.h"
#include "frontend/mainmenu.h"
#include "frontend/menulists.h"
#include "frontend/progress.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/inputstate.h"
#include "shell/scores.h"
#include "support/glrecorder.h"
#include "support/testhome.h"
#include "tutorial/tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds what the recording stubs below were handed, in call order. It is one global, so a test
// that drives several updates has to reset it between them to see each update's calls alone.
struct Calls {
    std::vector<int> videos, music;
    std::vector<std::pair<int, int>> levels;
} calls;
// The comma operator stores the id first and then yields 33 as the return value.
int recordStart(int id) { return calls.videos.push_back(id), 33; }
int noPlay() { return -1; }
void noDraw(float) {}
void noStop() {}
void recordMusic(int id) { calls.music.push_back(id); }
void noCheckpoints() {}
void recordLevel(int level, int reload) { calls.levels.push_back({level, reload}); }

enum Input { ACCEPT, CANCEL, LEFT, RIGHT, NONE };

// Writes all four flags on each call, so at most one is raised and the previous press is cleared.
// NONE matches none of them and so releases everything.
void press(Input in)
{
    menuAcceptFlag = in == ACCEPT;
    menuCancelFlag = in == CANCEL;
    menuLeftFlag = in == LEFT;
    menuRightFlag = in == RIGHT;
}

struct MainMenu : ::testing::Test {
    void SetUp() override
    {
        freshHome();
        initCheckpointFile();
        glRecorderInstall();
        calls = Calls();
        // The stubs are assigned by position, so their order here has to follow the member order
        // of screenCalls.
        screenCalls = {recordStart, noPlay, noDraw, noStop, recordMusic, noCheckpoints};
        gameHooks.startLevel = recordLevel;
        tutorialCalls.music = recordMusic; // the lesson start's music
        scoresSetInitialProgress();
        BB_flag[26] = PROGRESS_SEEN; // the basic lessons are done
        SHOW_VIDEO_FLAG = 0;
        GAME_STATE = GAME_STATE_MENU;
        CURRENT_SCREEN = SCREEN_MAIN;
        TUTORIAL_FLAG = 0;
        EASY_FLAG = 0;
        MAIN_INDEX = 0;
        PLAY_INDEX = 0;
        INPUT_TYPE = 0; // the keyboard's glyphs: a test before may leave the controller in use
        // sound() scans this whole array, so a flag left from an earlier test would be counted as
        // this one's.
        memset(playSound, 0, sizeof playSound);
    }
    // The hooks and flags are globals that outlive the fixture. Without this, later tests in the
    // same program would still call the recording stubs.
    void TearDown() override
    {
        press(NONE);
        screenCalls = SCREEN_CALLS_OF_THE_GAME;
        gameHooks.startLevel = nullptr;
        tutorialCalls = TUTORIAL_CALLS_OF_THE_GAME;
        SHOW_VIDEO_FLAG = 0;
        GAME_STATE = GAME_STATE_MENU;
        TUTORIAL_FLAG = 0;
    }
    // The one sound raised, or -1.
    int sound() const
    {
        // -1 means nothing raised yet. The first raised id replaces it, and a second turns it into
        // -2, which stays for further ones. As -2 is no sound id, raising two sounds at once fails
        // a comparison with the one expected.
        int raised = -1;
        for (int id = 0; id < SOUND_IDS; id++)
            if (playSound[id])
                raised = raised == -1 ? id : -2;
        return raised;
    }
};

TEST_F(MainMenu, EachItemOnEachInput)
{
    // One row is one update: the indices and the input set before it, then the state, sound and
    // video wanted after it.
    struct Case {
        int32_t index, playIndex;
        Input in;
        int32_t wantIndex, wantPlayIndex;
        int sound;
        int video;          // -1: none started
        int32_t nextScreen; // of the video
    };
    const int SEL = SND_MENU_SELECTED, UL = SND_MENU_UPLEFT, DR = SND_MENU_DOWNRIGHT, FLIP = VIDEO_PAGEFLIP;
    // The four items wrap around: RIGHT from quit gives play, LEFT from play gives quit. The mode
    // choice stops at its ends instead: RIGHT at 1 stays at 1, yet still raises its sound. The
    // open quit confirmation has its own neighbours: RIGHT goes to options and LEFT to play, while
    // RIGHT from the plain quit item goes to play.
    const Case cases[] = {
        {MAIN_PLAY, 0, ACCEPT, MAIN_PLAY_CONFIRM, 0, SEL, -1, 0},
        {MAIN_EXTRAS, 0, ACCEPT, MAIN_EXTRAS, 0, SEL, FLIP, SCREEN_EXTRAS},
        {MAIN_OPTIONS, 0, ACCEPT, MAIN_OPTIONS, 0, SEL, FLIP, SCREEN_OPTIONS},
        {MAIN_QUIT, 0, ACCEPT, MAIN_QUIT_CONFIRM, 0, SEL, -1, 0},
        {MAIN_PLAY, 0, RIGHT, MAIN_EXTRAS, 0, DR, -1, 0},
        {MAIN_QUIT, 0, RIGHT, MAIN_PLAY, 0, DR, -1, 0},
        {MAIN_PLAY, 0, LEFT, MAIN_QUIT, 0, UL, -1, 0},
        {MAIN_OPTIONS, 0, LEFT, MAIN_EXTRAS, 0, UL, -1, 0},
        {MAIN_EXTRAS, 0, CANCEL, MAIN_EXTRAS, 0, -1, -1, 0},
        {MAIN_PLAY_CONFIRM, 1, ACCEPT, MAIN_PLAY, 1, SEL, FLIP, SCREEN_SELECTION},
        {MAIN_PLAY_CONFIRM, 1, CANCEL, MAIN_PLAY, 1, SEL, -1, 0},
        {MAIN_PLAY_CONFIRM, 0, RIGHT, MAIN_PLAY_CONFIRM, 1, DR, -1, 0},
        {MAIN_PLAY_CONFIRM, 1, RIGHT, MAIN_PLAY_CONFIRM, 1, DR, -1, 0},
        {MAIN_PLAY_CONFIRM, 1, LEFT, MAIN_PLAY_CONFIRM, 0, UL, -1, 0},
        {MAIN_PLAY_CONFIRM, 0, LEFT, MAIN_PLAY_CONFIRM, 0, UL, -1, 0},
        {MAIN_QUIT_CONFIRM, 0, CANCEL, MAIN_QUIT, 0, SEL, -1, 0},
        {MAIN_QUIT_CONFIRM, 0, RIGHT, MAIN_OPTIONS, 0, DR, -1, 0},
        {MAIN_QUIT_CONFIRM, 0, LEFT, MAIN_PLAY, 0, UL, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " input " + std::to_string(c.in));
        // The rows share one fixture, so whatever the last row left behind is cleared here by
        // hand.
        calls = Calls();
        memset(playSound, 0, sizeof playSound);
        SHOW_VIDEO_FLAG = 0;
        MAIN_INDEX = c.index;
        PLAY_INDEX = c.playIndex;
        EASY_FLAG = 0;
        // -1 is a marker: the checks on these two further down pass only if this very update wrote
        // them.
        OLD_SCREEN = PREPAUSE_SCREEN = -1;
        press(c.in);
        updateScreens();
        EXPECT_EQ(MAIN_INDEX, c.wantIndex);
        EXPECT_EQ(PLAY_INDEX, c.wantPlayIndex);
        EXPECT_EQ(sound(), c.sound);
        // The whole list is compared, so a second start of the same video fails as well as a wrong
        // or missing one.
        EXPECT_EQ(calls.videos, c.video < 0 ? std::vector<int>{} : std::vector<int>{c.video});
        EXPECT_TRUE(calls.music.empty());
        EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
        EXPECT_EQ(CURRENT_SCREEN, SCREEN_MAIN) << "the page turns behind the video";
        if (c.video >= 0) {
            EXPECT_EQ(NEXT_SCREEN, c.nextScreen);
            EXPECT_EQ(bnkFadeStartTime, 6);
            EXPECT_EQ(bnkFadeEndTime, 6);
            EXPECT_EQ(BNK_MUSIC, MUSIC_KEEP);
        }
        if (c.nextScreen == SCREEN_SELECTION) {
            // The row that chooses a mode has play index 1 and EASY_FLAG was cleared to 0 before
            // the update, so equality shows that the choice was copied over.
            EXPECT_EQ(EASY_FLAG, c.playIndex) << "the mode chosen";
            EXPECT_EQ(OLD_SCREEN, SCREEN_SELECTION);
        }
        if (c.nextScreen == SCREEN_EXTRAS) {
            EXPECT_EQ(OLD_SCREEN, SCREEN_EXTRAS);
        }
        if (c.nextScreen == SCREEN_OPTIONS) {
            EXPECT_EQ(PREPAUSE_SCREEN, SCREEN_MAIN);
        }
    }
}

TEST_F(MainMenu, OnAFirstRunPlayStartsTheFirstLessonAtOnce)
{
    // Overrides the SEEN that SetUp stores. This flag is what separates the first run from the
    // ordinary path, where the same ACCEPT starts a page flip to the selection screen.
    BB_flag[26] = PROGRESS_LOCKED;
    TUT_FLAG[0] = PROGRESS_NEW;
    MAIN_INDEX = MAIN_PLAY_CONFIRM;
    // The novice mode is chosen, so EASY_FLAG has to go from 0 to 1 even though the selection page
    // is skipped.
    PLAY_INDEX = 1;
    press(ACCEPT);
    updateScreens();
    EXPECT_TRUE(calls.videos.empty()) << "no page turn";
    EXPECT_EQ(calls.music, std::vector<int>{0});
    // Exactly one level start, recorded as the pair level 0, reload 0.
    EXPECT_EQ(calls.levels, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(TUTORIAL_FLAG, 1);
    EXPECT_EQ(TUT_FLAG[0], PROGRESS_SEEN);
    EXPECT_EQ(SELECT_TUT_INDEX, 0);
    EXPECT_EQ(EASY_FLAG, 1);
    EXPECT_EQ(MAIN_INDEX, MAIN_PLAY);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_SELECTION) << "where the lesson returns";
    EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY);
}

TEST_F(MainMenu, QuitSavesTheScoresFileWhole)
{
    std::string scores = userDir() + "savedata/scores.bin";
    // With the old file gone, whatever is read back below must have been written by the quit
    // itself.
    std::remove(scores.c_str());
    BB_flag[40] = PROGRESS_NEW; // progress held in memory only
    MAIN_INDEX = MAIN_QUIT_CONFIRM;
    press(ACCEPT);
    updateScreens();
    EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
    EXPECT_EQ(sound(), SND_MENU_SELECTED);
    std::string bytes = readFile(scores);
    // An assertion that ends the test, because the copy below reads at a fixed offset and must not
    // run on a shorter file.
    ASSERT_EQ(bytes.size(), (size_t)SCORES_FILE_SIZE);
    // The offset comes to 4 * (1 + 85 + 1 + 40) = 4 * 127 = 508, so the value of badge 40 is held
    // in bytes 508 to 511.
    int32_t stored = 0;
    // After the count and the 85 values of the best results, the count of the badges, then badge 0 ...
    memcpy(&stored, bytes.data() + 4 * (1 + 85 + 1 + 40), 4);
    EXPECT_EQ(stored, PROGRESS_NEW);
    EXPECT_NE(readFile(userDir() + "errorLog.txt").find("WAIT_TIME_DELAY"), std::string::npos)
        << "the frame times are logged";
}

// The lists called, in order, by one frame of the menu.
std::vector<std::string> listCalls()
{
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start of the text, which makes it a test for the
    // prefix.
    for (const std::string& c : glTrace)
        if (c.rfind("glCallList(", 0) == 0)
            out.push_back(c);
    return out;
}
// Builds the expected text with glCallText, so it can be compared directly with entries of the
// trace.
std::string call(uint32_t list) { return glCallText("glCallList", list); }

TEST_F(MainMenu, EachStateDrawsItsPageLabelsAndBoxes)
{
    // Distinct ids stand for the lists, so the order of calls names them.
    uint32_t id = 100;
    // The sixteen lists get the ids 100 to 115 in this order.
    for (uint32_t* l : {&mainPlayDL, &mainExtrasDL, &mainOptionsDL, &mainQuitDL, &mainTextDL, &mainPlayWhiteTextDL,
                        &mainExtrasWhiteTextDL, &mainOptionsWhiteTextDL, &mainQuitWhiteTextDL, &mainQuitConfirmDL,
                        &mainPlayConfirmStandardDL, &mainPlayConfirmNoviceDL, &mainPlayConfirmStandardWhiteDL,
                        &mainPlayConfirmNoviceWhiteDL, &globalSpaceDL, &globalEscapeDL})
        *l = id++;
    struct Case {
        int32_t index, playIndex;
        std::vector<uint32_t> lists;
    };
    // The rows copy the ids by value, so this table has to come after the loop that hands them
    // out.
    const Case cases[] = {
        {MAIN_PLAY, 0, {mainPlayDL, mainTextDL, mainPlayWhiteTextDL}},
        {MAIN_EXTRAS, 0, {mainExtrasDL, mainTextDL, mainExtrasWhiteTextDL}},
        {MAIN_OPTIONS, 0, {mainOptionsDL, mainTextDL, mainOptionsWhiteTextDL}},
        {MAIN_QUIT, 0, {mainQuitDL, mainTextDL, mainQuitWhiteTextDL}},
        {MAIN_PLAY_CONFIRM, 0, {mainPlayDL, mainTextDL, mainPlayConfirmStandardDL, mainPlayConfirmStandardWhiteDL}},
        {MAIN_PLAY_CONFIRM, 1, {mainPlayDL, mainTextDL, mainPlayConfirmNoviceDL, mainPlayConfirmNoviceWhiteDL}},
        {MAIN_QUIT_CONFIRM, 0, {mainQuitDL, mainTextDL, mainQuitConfirmDL, globalSpaceDL, globalEscapeDL}},
    };
    for (const Case& c : cases) {
        MAIN_INDEX = c.index;
        PLAY_INDEX = c.playIndex;
        // The expected lists are those of a single frame, so recording has to start afresh before
        // each render.
        glRecorderInstall();
        renderSCMain();
        std::vector<std::string> want;
        for (uint32_t l : c.lists)
            want.push_back(call(l));
        EXPECT_EQ(glTraceMismatch(listCalls(), want), "") << "index " << c.index << " mode " << c.playIndex;
    }
}

// An opaque page is drawn with the blend off around its list alone; a page not known to be opaque, or any page
// under MENU_PAGE_BLENDED, with the blend on.
TEST_F(MainMenu, AnOpaquePageAloneIsDrawnWithoutTheBlend)
{
    mainPlayDL = 100, mainExtrasDL = 101, mainTextDL = 102;
    const std::vector<std::string> unblended = {glCallText("glDisable", GL_BLEND), call(mainPlayDL),
                                                glCallText("glEnable", GL_BLEND), call(mainTextDL)};
    const std::vector<std::string> blended = {call(mainPlayDL), call(mainTextDL)};
    struct Case {
        bool opaque;
        int32_t blendedFlag;
        // A reference to one of the two vectors above, which outlive the loop.
        const std::vector<std::string>& calls;
    };
    for (const Case& c : {Case{true, 0, unblended}, Case{false, 0, blended}, Case{true, 1, blended}}) {
        mainPageOpaque[MAIN_PLAY] = c.opaque;
        MENU_PAGE_BLENDED = c.blendedFlag;
        MAIN_INDEX = MAIN_PLAY;
        glRecorderInstall();
        renderSCMain();
        std::vector<std::string> seen;
        // Every enable and disable is kept, not just those of the blend, so another state change
        // before the text list would also show as a mismatch.
        for (const std::string& t : glTrace)
            if (t.rfind("glCallList(", 0) == 0 || t.rfind("glDisable(", 0) == 0 || t.rfind("glEnable(", 0) == 0)
                seen.push_back(t);
        // Only the start of the frame is compared: four calls when unblended, two when blended.
        // Later lists, such as the selected label, are cut off. Taking the smaller size keeps a
        // trace that is too short from being padded with empty strings.
        seen.resize(std::min(seen.size(), c.calls.size()));
        EXPECT_EQ(glTraceMismatch(seen, c.calls), "")
            << "opaque " << c.opaque << ", MENU_PAGE_BLENDED " << c.blendedFlag;
    }
    // SetUp does not reset these two, so they are put back here for the tests that follow.
    mainPageOpaque[MAIN_PLAY] = false;
    MENU_PAGE_BLENDED = 0;
}

TEST_F(MainMenu, NewMarkersShiftWithTheLanguage)
{
    // The sheet size the texture coordinates are divided by; it has to agree with the 2134 and
    // 1752 in the expected text below.
    globalWidth = 2134;
    globalHeight = 1752;
    NEW_main_play = NEW_main_extras = 1;
    for (int language : {0, 1}) {
        LANGUAGE = language;
        glRecorderInstall();
        renderSCMain();
        // Collects where the markers are drawn: each time the marker's texture corner (1915, 689)
        // is set, the next call is the vertex that uses it. Writing the bound as i + 1 < size also
        // keeps an empty trace from wrapping below zero.
        std::vector<std::string> corners;
        for (size_t i = 0; i + 1 < glTrace.size(); i++)
            if (glTrace[i] == glCallText("glTexCoord2f", 1915.0f / 2134.0f, 689.0f / 1752.0f))
                corners.push_back(glTrace[i + 1]);
        // One row per language, with the play marker first and the extras marker second. Language
        // 1 moves them left by 4 and by 2, while the height stays at 534.
        const float x[2][2] = {{374, 591}, {370, 589}};
        EXPECT_EQ(corners,
                  (std::vector<std::string>{glCallText("glVertex2f", x[language][0], 534.0f),
                                            glCallText("glVertex2f", x[language][1], 534.0f)}))
            << "language " << language;
    }
    // Not reset by SetUp. The checks above do not stop the test when they fail, so these lines are
    // reached either way.
    NEW_main_play = NEW_main_extras = 0;
    LANGUAGE = 0;
}

} // namespace
