// The screen dispatch and the video overlay: each id reaches its own update and drawing, the overlay's phases
// against a scripted video, the moves that always complete, and leaving from the menus saving the scores file.
#include "audio/sound.h"
#include "audio/video.h"
#include "frontend/screens.h"
#include "render/gldevice.h"
#include "render/rendertarget.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "shell/log.h"
#include "shell/scores.h"
#include "support/glrecorder.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// A video that reports a scripted count of frames left per drawn frame, and every call the overlay makes.
struct FakeVideo {
    int length = 33;       // what the start reports (-1: it cannot open)
    std::vector<int> left; // per play call; -1 once past the end
    // Index of the next entry of `left` to hand out. It stops advancing at the end of the script,
    // so further play calls go on reporting -1.
    size_t played = 0;
    std::vector<float> draws; // the fade of each draw
    int starts = 0, stops = 0, checkpointRefreshes = 0;
    std::vector<int> music;
};
// The fakes below are plain functions with no argument for a fixture, so they reach the running
// test's FakeVideo through this pointer. They use it unchecked: it must be set while they stand in
// `screenCalls`.
FakeVideo* video = nullptr;

// The comma counts the start before the length is returned, so a start scripted to fail with -1 is
// counted too.
int fakeStart(int) { return video->starts++, video->length; }
int fakePlay() { return video->played < video->left.size() ? video->left[video->played++] : -1; }
void fakeDraw(float fade) { video->draws.push_back(fade); }
void fakeStop() { video->stops++; }
void fakeMusic(int id) { video->music.push_back(id); }
void fakeCheckpoints() { video->checkpointRefreshes++; }

// Frames left falling by `step` video frames per drawn frame from `length`, then -1.
std::vector<int> falling(int length, int step)
{
    // Both ends are included: falling(33, 1) gives 33 down to 0, which is 34 drawn frames, and
    // falling(33, 3) gives 33, 30 ... 0, which is 12. `step` must be above zero or the loop would
    // not end.
    std::vector<int> v;
    for (int r = length; r >= 0; r -= step)
        v.push_back(r);
    v.push_back(-1);
    return v;
}

// Puts the fakes in place of the video, music and checkpoint calls, so a test scripts `fake`,
// calls startVideo, runs menu passes and then reads what the overlay asked for. The state is
// global, hence the resetting on both sides of each test.
struct Overlay : ::testing::Test {
    FakeVideo fake;
    void SetUp() override
    {
        glRecorderInstall();
        video = &fake;
        // Filled by position: start, play, draw, stop, music, checkpoint refresh. The order has to
        // match the members of `screenCalls`.
        screenCalls = {fakeStart, fakePlay, fakeDraw, fakeStop, fakeMusic, fakeCheckpoints};
        DO_VIDEO_FLAG[0] = 1;
        SHOW_VIDEO_FLAG = 0;
        FULLSCREEN = 0;
        GAME_STATE = GAME_STATE_MENU;
        menuEscapeFlag = 0;
        // The screens under the video draw and update nothing here.
        CURRENT_SCREEN = SCREEN_UNUSED;
    }
    void TearDown() override
    {
        // The game's own calls go back before `video` is cleared, since the fakes would go through
        // a null pointer.
        screenCalls = SCREEN_CALLS_OF_THE_GAME;
        video = nullptr;
        SHOW_VIDEO_FLAG = 0;
        CURRENT_SCREEN = SCREEN_MAIN;
    }
    // Menu passes until the video ends (at most 100); the pass at which CURRENT_SCREEN became `to`, from 1.
    int runUntilEnd(int32_t to, int escapeAt = 0)
    {
        int switched = 0;
        // The limit keeps an overlay that never finishes from hanging the test; SHOW_VIDEO_FLAG is
        // then still set for the caller to check. The longest script here, 61 frames, fits well
        // within it.
        for (int pass = 1; pass <= 100 && SHOW_VIDEO_FLAG; pass++) {
            // Escape is down for a single pass. Passes count from 1, so the default 0 means it is
            // never pressed.
            menuEscapeFlag = pass == escapeAt;
            updateScreens();
            renderScreens();
            // Looked at after both calls, so a switch made by either the update or the drawing
            // belongs to this pass. The first one is kept, and 0 is returned if `to` is never
            // reached.
            if (!switched && CURRENT_SCREEN == to)
                switched = pass;
        }
        menuEscapeFlag = 0;
        return switched;
    }
};

TEST_F(Overlay, PhasesAgainstScriptedVideos)
{
    struct Case {
        const char* what;
        int length;
        std::vector<int> left;
        int fadeIn, fadeOut;
        int32_t music;
        int escapeAt;
        int switchPass;  // the pass at which the screen switched
        size_t draws;    // frames the video was drawn
        float firstFade; // the fade of the first draw (when drawn)
        bool musicStarted;
    };
    // Frames shown are the length less the frames left, and the screen switches once they reach
    // the fade-in. At one frame a draw that is 33 - 27 = 6 on pass 7; at three a draw, 33 - 27
    // again but on pass 3. With {33, 3, -1} the second draw is already fading out (3 left of 6),
    // so the switch waits for the end on pass 3. The intro has no fade-in and switches on pass 1.
    const Case cases[] = {
        {"page turn at one video frame per drawn frame", 33, falling(33, 1), 6, 6, MUSIC_KEEP, 0, 7, 34, 0.0f, false},
        {"intro: no fade-in, opaque at once", 1628, falling(60, 1), 0, 6, 0, 0, 1, 61, 1.0f, true},
        {"escape during the fade-in", 33, falling(33, 1), 6, 6, 4, 3, 3, 2, 0.0f, true},
        {"the file cannot be opened", -1, {}, 6, 6, 2, 0, 1, 0, 0.0f, true},
        {"a slow machine: three frames a draw", 33, falling(33, 3), 6, 6, MUSIC_KEEP, 0, 3, 12, 0.0f, false},
        {"so slow the covering frames are skipped", 33, {33, 3, -1}, 6, 6, MUSIC_KEEP, 0, 3, 2, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigned in place, so `video` still points at it while the counts of the case before are
        // dropped.
        fake = FakeVideo();
        fake.length = c.length;
        fake.left = c.left;
        // The case before ended on the credits; left there, runUntilEnd would report a switch at
        // pass 1.
        CURRENT_SCREEN = SCREEN_UNUSED;
        startVideo(VIDEO_PAGEFLIP, SCREEN_CREDITS, c.fadeIn, c.fadeOut, c.music);
        EXPECT_EQ(runUntilEnd(SCREEN_CREDITS, c.escapeAt), c.switchPass);
        EXPECT_EQ(CURRENT_SCREEN, SCREEN_CREDITS) << "every move completes";
        EXPECT_EQ(SHOW_VIDEO_FLAG, 0);
        ASSERT_EQ(fake.draws.size(), c.draws);
        // Empty for the file that cannot be opened, where there is no first fade to read.
        if (!fake.draws.empty()) {
            EXPECT_FLOAT_EQ(fake.draws[0], c.firstFade);
        }
        // MUSIC_KEEP must start nothing; another id must be started exactly once, also after an
        // escape or a failed open.
        EXPECT_EQ(fake.music, c.musicStarted ? std::vector<int>{c.music} : std::vector<int>{});
        // The count is one for the failed open and the escape as well, not just for a video played
        // to its end.
        EXPECT_EQ(fake.stops, 1) << "stopped once, at its end";
        EXPECT_EQ(fake.checkpointRefreshes, 0);
    }
}

TEST_F(Overlay, FadesFollowTheVideoFramesShownAndLeft)
{
    fake.left = falling(33, 1);
    startVideo(VIDEO_PAGEBACK, SCREEN_MAIN, 6, 6, MUSIC_KEEP);
    runUntilEnd(SCREEN_MAIN);
    // Fatal on a mismatch, because the checks below index as far as draw 33.
    ASSERT_EQ(fake.draws.size(), 34u);
    // Fading in over the old page, covering, fading out over the new one.
    const float want[] = {0.0f, 1 / 6.0f, 2 / 6.0f, 3 / 6.0f, 4 / 6.0f, 5 / 6.0f, 1.0f};
    for (int i = 0; i < 7; i++)
        EXPECT_FLOAT_EQ(fake.draws[i], want[i]) << "draw " << i;
    // Draw i has 33 - i frames left. Draw 27 has 6 left and is the last opaque one (6/6), draw 28
    // has 5 left (5/6), and draw 33 has none.
    EXPECT_FLOAT_EQ(fake.draws[27], 1.0f);
    EXPECT_FLOAT_EQ(fake.draws[28], 5 / 6.0f);
    EXPECT_FLOAT_EQ(fake.draws[33], 0.0f);
}

TEST_F(Overlay, WithVideosOffTheNextUpdateCompletesTheMoveWithoutAPicture)
{
    DO_VIDEO_FLAG[0] = 0;
    startVideo(VIDEO_PAGEFLIP, SCREEN_SELECTION, 6, 6, 0);
    EXPECT_EQ(SHOW_VIDEO_FLAG, 1);
    // Drawn before any update to show that drawing alone does not complete the move; the update
    // after it does.
    renderScreens();
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_UNUSED);
    updateScreens();
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_SELECTION);
    EXPECT_EQ(SHOW_VIDEO_FLAG, 0);
    EXPECT_TRUE(fake.draws.empty());
    EXPECT_EQ(fake.music, std::vector<int>{0});
    EXPECT_EQ(fake.checkpointRefreshes, 1) << "reaching the level selection refreshes the checkpoint flags";
    // TearDown does not touch this flag, so it is put back here for tests outside the fixture.
    DO_VIDEO_FLAG[0] = 1;
}

TEST_F(Overlay, ReachingTheSelectionRefreshesTheCheckpointFlagsOnceHoweverTheVideoEnds)
{
    // With 0 the video plays on long after the switch, so a second refresh at its end would show;
    // with 2 it is cut off during the fade-in, before the page is covered.
    for (int escapeAt : {0, 2}) {
        fake = FakeVideo();
        fake.left = falling(33, 1);
        CURRENT_SCREEN = SCREEN_MAIN;
        startVideo(VIDEO_PAGEFLIP, SCREEN_SELECTION, 6, 6, MUSIC_KEEP);
        runUntilEnd(SCREEN_SELECTION, escapeAt);
        EXPECT_EQ(fake.checkpointRefreshes, 1) << "escape at " << escapeAt;
    }
}

TEST_F(Overlay, ANewVideoStopsTheRunningOneFirst)
{
    fake.left = falling(33, 1);
    startVideo(VIDEO_PAGEFLIP, SCREEN_CREDITS, 6, 6, MUSIC_KEEP);
    EXPECT_EQ(fake.stops, 0);
    startVideo(7, SCREEN_SELECTION, 6, 6, 0);
    EXPECT_EQ(fake.stops, 1);
    EXPECT_EQ(fake.starts, 2);
    EXPECT_EQ(NEXT_SCREEN, SCREEN_SELECTION);
}

TEST_F(Overlay, NoScreenUpdatesWhileAVideoRuns)
{
    // Static so that the lambda below needs no capture and can convert to the plain function
    // pointer the table holds.
    static int updates = 0;
    ScreenFunctions kept = screenTable[SCREEN_MAIN];
    screenTable[SCREEN_MAIN] = {[] { updates++; }, nullptr};
    CURRENT_SCREEN = SCREEN_MAIN;
    fake.left = falling(33, 1);
    // The move leads from the main menu to itself, so the counting update is the current screen's
    // both before and after the switch.
    startVideo(VIDEO_PAGEFLIP, SCREEN_MAIN, 6, 6, MUSIC_KEEP);
    runUntilEnd(SCREEN_MAIN);
    EXPECT_EQ(updates, 0);
    updateScreens();
    EXPECT_EQ(updates, 1);
    screenTable[SCREEN_MAIN] = kept;
}

TEST_F(Overlay, FullScreenClearsBeforeEachUpdate)
{
    FULLSCREEN = 4097;
    updateScreens();
    FULLSCREEN = 0;
    updateScreens();
    // Two updates ran, one with FULLSCREEN set and one with it at 0, so a single clear means the
    // second added none.
    int clears = 0;
    for (const std::string& c : glTrace)
        clears += c == glCallText("glClear", (GLbitfield)GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(clears, 1);
}

// ---- the dispatch ----

std::vector<std::string> dispatched;

// The table holds functions without arguments, so the id is built into each recorder as a template
// argument. fillRecorders makes one pair per id by folding over the integer sequence.
template <int ID>
void recordUpdate()
{
    dispatched.push_back("update " + std::to_string(ID));
}
template <int ID>
void recordRender()
{
    dispatched.push_back("render " + std::to_string(ID));
}
template <int... IDS>
void fillRecorders(ScreenFunctions* table, std::integer_sequence<int, IDS...>)
{
    ((table[IDS] = {recordUpdate<IDS>, recordRender<IDS>}), ...);
}

TEST(ScreenDispatch, EachIdHasTheScreensOwnFunctions)
{
    struct Row {
        int32_t id;
        void (*update)();
        void (*render)();
    };
    const Row rows[] = {
        {SCREEN_MAIN, updateSCMain, renderSCMain},
        {SCREEN_SELECTION, updateSCSelectionNrm, renderSCSelectionNrm},
        {SCREEN_UNUSED, nullptr, nullptr},
        {SCREEN_EXTRAS, updateSCExtras, renderSCExtras},
        {SCREEN_GALLERY, updateGallery, renderGallery},
        {SCREEN_OPTIONS, updateSCOptions, renderSCOptions},
        {SCREEN_OPTIONS_VIDEO, updateSCOptionsVideo, renderSCOptionsVideo},
        {SCREEN_OPTIONS_CONTROL, updateSCOptionsControl, renderSCOptionsControl},
        {SCREEN_START_TITLE, updateSCStartTitle, renderSCStartTitle},
        {SCREEN_END_TITLE, updateSCEndTitle, renderSCEndTitle},
        {SCREEN_PAUSE, updateSCPause, renderSCPause},
        {SCREEN_TUTORIAL, nullptr, renderSCTutorial},
        {SCREEN_LEADERBOARD, updateSCLeaderboard, renderSCLeaderboard},
        {SCREEN_CREDITS, updateSCCredits, renderSCCredits},
        {SCREEN_EASY_END, updateSCEasyEnd, renderSCEasyEnd},
        {SCREEN_REPLAY_END, updateSCReplayEnd, renderSCReplayEnd},
    };
    // A screen added to the enumeration without a row here fails at this line.
    ASSERT_EQ(std::size(rows), (size_t)SCREEN_COUNT);
    for (const Row& r : rows) {
        EXPECT_EQ(screenTable[r.id].update, r.update) << "screen " << r.id;
        EXPECT_EQ(screenTable[r.id].render, r.render) << "screen " << r.id;
    }
}

TEST(ScreenDispatch, APassRunsTheCurrentScreenOnlyAndIdsOutsideTheTableNothing)
{
    ScreenFunctions kept[SCREEN_COUNT];
    std::copy(screenTable, screenTable + SCREEN_COUNT, kept);
    fillRecorders(screenTable, std::make_integer_sequence<int, SCREEN_COUNT>());
    // Fitted to the real table's gaps after the fill: the unused screen has neither function and
    // the tutorial has no update, so null entries are passed over in the loop too.
    screenTable[SCREEN_UNUSED] = {nullptr, nullptr};
    screenTable[SCREEN_TUTORIAL].update = nullptr;
    glRecorderInstall();
    SHOW_VIDEO_FLAG = 0;
    GAME_STATE = GAME_STATE_MENU;
    // Runs one id past each end of the table, -1 and SCREEN_COUNT, where nothing may be dispatched
    // though the frame count still moves on by one.
    for (int32_t id = -1; id <= SCREEN_COUNT; id++) {
        dispatched.clear();
        CURRENT_SCREEN = id;
        int32_t frame = MENU_FRAME;
        updateScreens();
        renderScreens();
        EXPECT_EQ(MENU_FRAME, frame + 1);
        std::vector<std::string> want;
        if (id >= 0 && id < SCREEN_COUNT && id != SCREEN_UNUSED) {
            if (id != SCREEN_TUTORIAL)
                want.push_back("update " + std::to_string(id));
            want.push_back("render " + std::to_string(id));
        }
        EXPECT_EQ(dispatched, want) << "screen " << id;
    }
    std::copy(kept, kept + SCREEN_COUNT, screenTable);
    CURRENT_SCREEN = SCREEN_MAIN;
}

TEST(ScreenDispatch, TheLessonFrameIsShownUpright)
{
    glRecorderInstall();
    tmpTexture2 = 7; // the capture target's texture, whatever name its context gave it
    renderSCTutorial();
    tmpTexture2 = 0;
    // The texture's t runs from 1 at y = 0 to 0 at y = 720, which turns over a captured frame
    // whose first row is its bottom one.
    const std::vector<std::string> want = {
        glCallText("glBindTexture", (GLenum)GL_TEXTURE_2D, 7u),
        glCallText("glBegin", (GLenum)GL_QUADS),
        glCallText("glTexCoord2f", 0.0f, 1.0f),
        glCallText("glVertex2f", 0.0f, 0.0f),
        glCallText("glTexCoord2f", 1.0f, 1.0f),
        glCallText("glVertex2f", 1280.0f, 0.0f),
        glCallText("glTexCoord2f", 1.0f, 0.0f),
        glCallText("glVertex2f", 1280.0f, 720.0f),
        glCallText("glTexCoord2f", 0.0f, 0.0f),
        glCallText("glVertex2f", 0.0f, 720.0f),
        glCallText("glEnd"),
    };
    EXPECT_EQ(glTraceMismatch(glTrace, want), "");
}

// A quit request taken by the menu pass's input step saves the scores file as the main menu's Quit does; a fatal
// error does not.
TEST(ScreenDispatch, LeavingFromTheMenusSavesTheScoresFile)
{
    freshHome();
    initCheckpointFile(); // the save folder
    glRecorderInstall();
    for (int raised : {0, 1}) {
        std::string scores = userDir() + "savedata/scores.bin";
        // The first round, without an error, writes the file; left in place it would make the
        // second round look as if it had saved.
        std::remove(scores.c_str());
        errorRaised = raised;
        GAME_STATE = GAME_STATE_QUIT;
        updateScreens();
        EXPECT_EQ(fileExists(scores), raised == 0) << "error raised " << raised;
        if (!raised) {
            EXPECT_EQ(readFile(scores).size(), (size_t)SCORES_FILE_SIZE);
        }
    }
    errorRaised = 0;
    GAME_STATE = GAME_STATE_MENU;
}

} // namespace
