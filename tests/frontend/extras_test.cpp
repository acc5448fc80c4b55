// The extras screen and the gallery viewer through the recording GLDevice: each tab's moves on every input, the
// tokens and keys spent and kept until the next save, the bonus level started behind its title card, the badge
// and gallery pages drawn against the progress flags, the slide between pages, the picture that fails to load,
// and the viewer's fits and panning for pictures of every shape.
#include "audio/sound.h"
#include "audio/video.h"
#include "effects/hudlists.h"
#include "frontend/extraslists.h"
#include "frontend/extraspages.h"
#include "frontend/extrasstate.h"
#include "frontend/gallery.h"
#include "frontend/leaderboardscreen.h"
#include "frontend/mainmenu.h"
#include "frontend/progress.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "frontend/titlecard.h"
#include "render/gldevice.h"
#include "render/text.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/ingametext.h"
#include "shell/inputstate.h"
#include "shell/log.h"
#include "shell/scores.h"
#include "screenfixture.h"
#include "support/glrecorder.h"
#include "support/pictures.h"
#include "support/testhome.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Texture names deleted, each with how often.
std::map<GLuint, int> deleted;
// Stands in for the device's glDeleteTextures and counts deletions by name, so that a name freed
// twice shows up as a count of 2. It needs APIENTRY because it is stored in the device's function
// table.
void APIENTRY recordDelete(GLsizei n, const GLuint* names)
{
    for (GLsizei i = 0; i < n; i++)
        deleted[names[i]]++;
}

// INPUT_NAMES is indexed by these values, so the two must keep the same order.
enum Input { NONE, ACCEPT, CANCEL, OTHER, UP, DOWN, LEFT, RIGHT };
const char* const INPUT_NAMES[] = {"none", "accept", "cancel", "other", "up", "down", "left", "right"};

// One step's input: the held flag set with its previous-step copy clear (a press), or the edge flag.
void press(Input in)
{
    // Each flag is assigned on every call, not just the chosen one, so press(NONE) releases
    // whatever was down. Clearing the old copies below makes a held flag read as a new press; a
    // test that wants a key held longer sets the old copy after this call.
    menuAccept = menuAcceptFlag = in == ACCEPT;
    menuCancelFlag = in == CANCEL;
    menuOtherFlag = in == OTHER;
    menuUp = in == UP;
    menuDown = in == DOWN;
    menuLeft = menuLeftFlag = in == LEFT;
    menuRight = menuRightFlag = in == RIGHT;
    menuAcceptOld = menuUpOld = menuDownOld = menuLeftOld = menuRightOld = 0;
}

// The one sound raised, -1 for none, -2 for several.
int sound()
{
    int raised = -1;
    // The first sound found replaces -1 and any further one turns the result into -2, where it
    // stays. A move that raised two sounds therefore never matches an expected id.
    for (int id = 0; id < SOUND_IDS; id++)
        if (playSound[id])
            raised = raised == -1 ? id : -2;
    return raised;
}

// A content tree of the few pictures the extras load, linked from the build's content, less those named.
std::string pictureTree(const std::vector<std::string>& leftOut)
{
    namespace fs = std::filesystem;
    // The names are appended without a separator, so this root and buildDir() must both end in a
    // slash.
    std::string root = makeTempFolder("extras");
    for (const char* rel :
         {"Content/Gallery/g_0.jpg", "Content/Gallery/g_1.jpg", "Content/Gallery/g_3.jpg", "Content/Gallery/g_17.jpg",
          "Content/Gallery/g_18.jpg", "Content/0/Screens/scr_start_lv12.jpg", "Content/0/Screens/scr_start_lv14.jpg"}) {
        bool skip = false;
        for (const std::string& l : leftOut)
            skip |= l == rel;
        if (skip)
            continue;
        fs::create_directories(fs::path(root + rel).parent_path());
        // The entries are links, so a test can remove a picture, and TearDown the whole tree,
        // without touching the build's own content.
        fs::create_symlink(buildDir() + rel, root + rel);
    }
    return root;
}

// Each test gets a fresh home, a content tree of its own and the initial progress, with the screen
// on the levels tab and the focus on the toolbar. step() then runs one update, and its sounds and
// recorded calls stay readable until the next step.
struct Extras : ::testing::Test {
    std::string tree;
    void SetUp() override
    {
        freshHome();
        configResetDefaults();
        INPUT_TYPE = 0; // the keyboard's glyphs: a test before may leave the controller in use
        initCheckpointFile(); // the save folder
        tree = pictureTree({});
        ASSERT_TRUE(folderSetBaseDirectory(tree.c_str()));
        installScreenRecorders();
        // Set after the recorders are installed, so that this is the entry in use during the test.
        GLDevice.glDeleteTextures = recordDelete;
        deleted.clear();
        scoresSetInitialProgress();
        errorRaised = 0;
        SHOW_VIDEO_FLAG = 0;
        GAME_STATE = GAME_STATE_MENU;
        CURRENT_SCREEN = SCREEN_EXTRAS;
        // Equal tabs with a zero offset mean that no slide is under way.
        EXTRA_INDEX = EXTRA_INDEX_OLD = EXTRA_TAB_LEVELS;
        EXTRA_IN_TOOLBAR = 1;
        EXTRA_LVL_INDEX = EXTRA_BB_INDEX = EXTRA_GAL_INDEX = EXTRA_VID_INDEX = 0;
        extraXOffset = extraCrdOffsetY = 0.0f;
        extraUpArrowY = extraDnArrowY = 0;
        galleryGL = 0;
        galleryWidth = galleryHeight = 0;
        // Counters consistent with the initial progress: no token, no badge, no key.
        extraLVL_NUM = extraLVL_NEEDED = extraBB_NUM = extraGAL_KEYS = 0;
        extraGAL_BB_NEEDED = 3;
        extraVID_MAX = 1;
        memset(playSound, 0, sizeof playSound);
        press(NONE);
    }
    void TearDown() override
    {
        press(NONE);
        screenCalls = SCREEN_CALLS_OF_THE_GAME;
        gameHooks.startLevel = nullptr;
        SHOW_VIDEO_FLAG = 0;
        // Tests put made-up names here, so the value must not reach a later test as if it were a
        // live texture.
        galleryGL = 0;
        errorRaised = 0;
        // The base directory is moved back before the tree it pointed to is deleted.
        folderSetBaseDirectory(buildDir().c_str());
        std::filesystem::remove_all(tree);
    }
    // One step of the screen under one input, from a clean slate of sounds and calls.
    void step(Input in)
    {
        // Results of the step before are dropped first and the input is released last, so what a
        // test reads after the call belongs to this step alone. The GL trace is not cleared here;
        // tests that need a fresh one install the recorder again.
        memset(playSound, 0, sizeof playSound);
        seen = ScreenCallsSeen();
        SHOW_VIDEO_FLAG = 0;
        press(in);
        updateScreens();
        press(NONE);
    }
};

TEST_F(Extras, TheToolbarWrapsItsTabsAndEntersThePage)
{
    struct Case {
        int32_t tab;
        Input in;
        int32_t wantTab, wantToolbar;
        int sound;
        float slide;
        int video;
    };
    const int SEL = SND_MENU_SELECTED, UL = SND_MENU_UPLEFT, DR = SND_MENU_DOWNRIGHT;
    // Moving between tabs starts a slide of one screen width, 1280, signed by the direction, and
    // wraps at both ends. Accept and down give the focus to the page and leave the tab alone. A
    // sound of -1 means none, as for up and other, and a video of -1 means that the screen stays.
    const Case cases[] = {
        {EXTRA_TAB_LEVELS, LEFT, EXTRA_TAB_CREDITS, 1, UL, -1280, -1},
        {EXTRA_TAB_CREDITS, RIGHT, EXTRA_TAB_LEVELS, 1, DR, 1280, -1},
        {EXTRA_TAB_BADGES, RIGHT, EXTRA_TAB_GALLERY, 1, DR, 1280, -1},
        {EXTRA_TAB_GALLERY, ACCEPT, EXTRA_TAB_GALLERY, 0, DR, 0, -1},
        {EXTRA_TAB_VIDEOS, DOWN, EXTRA_TAB_VIDEOS, 0, DR, 0, -1},
        {EXTRA_TAB_VIDEOS, UP, EXTRA_TAB_VIDEOS, 1, -1, 0, -1},
        {EXTRA_TAB_BADGES, OTHER, EXTRA_TAB_BADGES, 1, -1, 0, -1},
        {EXTRA_TAB_BADGES, CANCEL, EXTRA_TAB_BADGES, 1, SEL, 0, VIDEO_PAGEBACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tab ") + std::to_string(c.tab) + " " + INPUT_NAMES[c.in]);
        EXTRA_INDEX = EXTRA_INDEX_OLD = c.tab;
        EXTRA_IN_TOOLBAR = 1;
        extraXOffset = 0;
        step(c.in);
        EXPECT_EQ(EXTRA_INDEX, c.wantTab);
        EXPECT_EQ(EXTRA_IN_TOOLBAR, c.wantToolbar);
        EXPECT_EQ(sound(), c.sound);
        EXPECT_EQ(extraXOffset, c.slide);
        if (c.slide != 0) {
            EXPECT_EQ(EXTRA_INDEX_OLD, c.tab) << "the old page slides out";
        }
        EXPECT_EQ(seen.videos, c.video < 0 ? std::vector<int>{} : std::vector<int>{c.video});
        if (c.video >= 0) {
            EXPECT_EQ(NEXT_SCREEN, SCREEN_MAIN);
        }
    }
}

// One cursor move in the page focus: the cursor before, the input, the cursor and focus after, the sound.
struct Move {
    int32_t from;
    Input in;
    int32_t to, toolbar;
    int sound;
};
// The cursor comes in as a reference to the page's own global, so setting it here moves the real
// cursor and reading it back shows what the step did. Tab, focus and cursor are set anew for each
// move, so the rows do not depend on their order.
void expectMoves(int32_t tab, int32_t& cursor, const std::vector<Move>& moves, const std::function<void(Input)>& step)
{
    for (const Move& m : moves) {
        SCOPED_TRACE(std::string("tab ") + std::to_string(tab) + " cell " + std::to_string(m.from) + " " +
                     INPUT_NAMES[m.in]);
        EXTRA_INDEX = tab;
        EXTRA_IN_TOOLBAR = 0;
        cursor = m.from;
        step(m.in);
        EXPECT_EQ(cursor, m.to);
        EXPECT_EQ(EXTRA_IN_TOOLBAR, m.toolbar);
        EXPECT_EQ(sound(), m.sound);
    }
}

TEST_F(Extras, EachPageMovesItsCursorOnEveryInput)
{
    const int SEL = SND_MENU_SELECTED, UL = SND_MENU_UPLEFT, DR = SND_MENU_DOWNRIGHT, NO = SND_MENU_BLOCKED;
    // expectMoves is a free function and cannot reach the fixture's step(), so it gets it wrapped.
    auto stepper = [this](Input in) { step(in); };
    // Five levels in two columns: below 3 there is no cell 5, so down goes to 4, the last one.
    // Right from 4 is held to the same cell but still sounds, while 3 at the right edge does
    // nothing. Up from the top row gives the focus back to the toolbar.
    expectMoves(EXTRA_TAB_LEVELS, EXTRA_LVL_INDEX,
                {{4, RIGHT, 4, 0, DR},
                 {3, DOWN, 4, 0, DR},
                 {1, DOWN, 3, 0, DR},
                 {4, DOWN, 4, 0, -1},
                 {0, LEFT, 0, 0, -1},
                 {1, LEFT, 0, 0, UL},
                 {2, RIGHT, 3, 0, DR},
                 {3, RIGHT, 3, 0, -1},
                 {1, UP, 1, 1, UL},
                 {4, UP, 2, 0, UL},
                 {3, CANCEL, 3, 1, SEL}},
                stepper);
    // Rows of seven, but in the row 21 to 27 the cursor stays within 22 to 26. Down from 14 would
    // reach 21 and lands on 22; down from 20 would reach 27 and lands on 26. Left from 22 and
    // right from 26 sound and stay.
    expectMoves(EXTRA_TAB_BADGES, EXTRA_BB_INDEX,
                {{14, DOWN, 22, 0, DR},
                 {22, LEFT, 22, 0, UL},
                 {26, RIGHT, 26, 0, DR},
                 {20, DOWN, 26, 0, DR},
                 {29, UP, 22, 0, UL},
                 {33, DOWN, 40, 0, DR},
                 {146, DOWN, 153, 0, DR},
                 {150, DOWN, 150, 0, -1},
                 {6, RIGHT, 6, 0, -1},
                 {3, UP, 3, 1, UL},
                 {40, ACCEPT, 40, 0, -1},
                 {40, CANCEL, 40, 1, SEL}},
                stepper);
    // Nineteen pictures in four columns. Down from 15 would reach 19 and is held to 18, the last;
    // below 16 there is no row, so nothing happens. Accept on picture 0 is refused because it is
    // locked and there is no key.
    expectMoves(EXTRA_TAB_GALLERY, EXTRA_GAL_INDEX,
                {{18, RIGHT, 18, 0, DR},
                 {15, DOWN, 18, 0, DR},
                 {16, DOWN, 16, 0, -1},
                 {4, LEFT, 4, 0, -1},
                 {5, LEFT, 4, 0, UL},
                 {3, RIGHT, 3, 0, -1},
                 {2, UP, 2, 1, UL},
                 {9, UP, 5, 0, UL},
                 {1, OTHER, 1, 0, -1},
                 {0, ACCEPT, 0, 0, NO}},
                stepper);
    // With three cut-scenes open the cursor may reach index 2, and a further step down is refused
    // with the blocked sound.
    extraVID_MAX = 3;
    expectMoves(EXTRA_TAB_VIDEOS, EXTRA_VID_INDEX,
                {{0, DOWN, 1, 0, DR}, {2, DOWN, 2, 0, NO}, {0, UP, 0, 1, UL}, {2, UP, 1, 0, UL}, {1, LEFT, 1, 0, -1}},
                stepper);
}

// Up scrolls 11 a step: 25, 14, 3, and then 0, as 3 - 11 is cut off at the top. Only a step that
// already begins at 0 gives the focus to the toolbar, so the fourth one leaves, even though the
// key was never released.
TEST_F(Extras, HeldUpScrollsTheCreditsBackThenLeavesForTheToolbar)
{
    EXTRA_INDEX = EXTRA_TAB_CREDITS;
    EXTRA_IN_TOOLBAR = 0;
    extraCrdOffsetY = 25;
    std::vector<float> offsets;
    std::vector<int> sounds;
    for (int s = 0; s < 4; s++) {
        memset(playSound, 0, sizeof playSound);
        press(UP);
        menuUpOld = s > 0; // held, not pressed again
        updateScreens();
        offsets.push_back(extraCrdOffsetY);
        sounds.push_back(sound());
    }
    EXPECT_EQ(offsets, (std::vector<float>{14, 3, 0, 0}));
    EXPECT_EQ(sounds, (std::vector<int>{-1, -1, -1, SND_MENU_UPLEFT}));
    EXPECT_EQ(EXTRA_IN_TOOLBAR, 1) << "in the same held press";
    EXPECT_EQ(extraUpArrowY, 9);

    EXTRA_IN_TOOLBAR = 0;
    // Starting 5 short of the bottom, the first step adds 11 and ends 6 past it; the next two find
    // the offset beyond the end and add nothing.
    extraCrdOffsetY = extraCrdBottomY - 5;
    for (int s = 0; s < 3; s++) {
        press(DOWN);
        menuDownOld = 1;
        updateScreens();
    }
    EXPECT_EQ(extraCrdOffsetY, extraCrdBottomY + 6) << "the last step may pass the end by less than 11";
}

int32_t storedFlag(const std::string& bytes, size_t offset)
{
    // A file too short to hold the flag gives -1. The copy by memcpy avoids reading an int32_t
    // through a pointer that may not be aligned.
    int32_t v = -1;
    if (bytes.size() >= offset + 4)
        memcpy(&v, bytes.data() + offset, 4);
    return v;
}

TEST_F(Extras, ATokenOpensABonusLevelThatTheNextAcceptStartsAndTheNextSaveKeeps)
{
    // Starting level 1 earned one token; levels 12 and 13 are still locked.
    LEVEL_FLAG[1] = PROGRESS_SEEN;
    // Matches the one level flag set above, so the counter and the progress it stands for agree.
    extraLVL_NUM = extraLVL_NEEDED = 1;
    EXTRA_INDEX = EXTRA_TAB_LEVELS;
    EXTRA_IN_TOOLBAR = 0;
    // Cell 1 is level 13: the bonus levels start at 12, one per cell.
    EXTRA_LVL_INDEX = 1;
    step(ACCEPT);
    EXPECT_EQ(sound(), SND_MENU_SELECTED);
    EXPECT_EQ(LEVEL_FLAG[13], PROGRESS_SEEN);
    EXPECT_EQ(extraLVL_NUM, 0);
    EXPECT_TRUE(seen.levels.empty()) << "opened, not started";

    EXTRA_LVL_INDEX = 0;
    step(ACCEPT);
    EXPECT_EQ(sound(), SND_MENU_BLOCKED) << "no token left";
    EXPECT_EQ(LEVEL_FLAG[12], PROGRESS_LOCKED);

    // The token spent is written at the next save point, the quit from the menus.
    std::string scores = userDir() + "savedata/scores.bin";
    // With the old file gone, the bytes read below can only come from the save made on quitting.
    std::remove(scores.c_str());
    screensQuitGame();
    // Quitting changes the game state, so it is put back for what follows.
    GAME_STATE = GAME_STATE_MENU;
    const std::string bytes = readFile(scores);
    ASSERT_EQ(bytes.size(), (size_t)SCORES_FILE_SIZE);
    // Seventeen results of 20 bytes, 157 badge flags and 11 lesson flags, with four bytes before
    // each block and before the level flags: 4 + 340 + 4 + 628 + 4 + 44 + 4 = 1028. Level 13's
    // flag is then at 1080 and level 12's at 1076.
    const size_t levelFlags = 4 + 17 * 20 + 4 + 157 * 4 + 4 + 11 * 4 + 4; // after best results, badges, lessons
    EXPECT_EQ(storedFlag(bytes, levelFlags + 4 * 13), PROGRESS_SEEN);
    EXPECT_EQ(storedFlag(bytes, levelFlags + 4 * 12), PROGRESS_LOCKED);
}

TEST_F(Extras, AnOpenBonusLevelStartsBehindItsTitleCard)
{
    // The mode, the timer and the card's position start at values that a level start must change,
    // so the zeros checked below show a real reset.
    EASY_FLAG = 1;
    TITLE_TIMER = 77;
    titleScreenPos = 720;
    LEVEL_FLAG[14] = PROGRESS_NEW;
    EXTRA_INDEX = EXTRA_TAB_LEVELS;
    EXTRA_IN_TOOLBAR = 0;
    EXTRA_LVL_INDEX = 2;
    step(ACCEPT);
    EXPECT_EQ(sound(), SND_MENU_SELECTED);
    EXPECT_EQ(seen.levels, (std::vector<std::pair<int, int>>{{14, 0}}));
    EXPECT_EQ(seen.music, std::vector<int>{MUSIC_STOP});
    EXPECT_EQ(seen.videos, std::vector<int>{VIDEO_PAGEFLIP});
    EXPECT_EQ(NEXT_SCREEN, SCREEN_START_TITLE);
    EXPECT_EQ(BNK_MUSIC, 14) << "the level's music when the flip ends";
    EXPECT_EQ(EASY_FLAG, 0);
    EXPECT_EQ(CURRENT_LEVEL, 14);
    EXPECT_EQ(TITLE_TIMER, 0);
    EXPECT_EQ(titleScreenPos, 0.0f);
    EXPECT_EQ(LEVEL_FLAG[14], PROGRESS_SEEN);
    bool uploaded = false;
    // 3553 is GL_TEXTURE_2D; the match stops after the size, since the arguments behind it do not
    // matter here. The trace is the one running since SetUp.
    for (const std::string& c : glTrace)
        uploaded |= c.rfind("glTexSubImage2D(3553,0,0,0,1280,720,", 0) == 0;
    EXPECT_TRUE(uploaded) << "the title picture went into the title card's page";

    // Without its title picture nothing starts and nothing of the mode changes.
    std::filesystem::remove(tree + "Content/0/Screens/scr_start_lv14.jpg");
    // The successful start cleared these two, so they are set again to show that a failed load
    // leaves them alone. This holds only while the picture is loaded before the mode and level are
    // changed.
    EASY_FLAG = 1;
    CURRENT_LEVEL = 3;
    step(ACCEPT);
    EXPECT_EQ(errorRaised, 1) << "the loader reported it";
    errorRaised = 0;
    GAME_STATE = GAME_STATE_MENU; // the reported error asked to quit
    EXPECT_TRUE(seen.levels.empty());
    EXPECT_TRUE(seen.videos.empty());
    EXPECT_EQ(EASY_FLAG, 1);
    EXPECT_EQ(CURRENT_LEVEL, 3);
}

TEST_F(Extras, OtherOpensTheBoardOfALockedBonusLevelToo)
{
    EXTRA_INDEX = EXTRA_TAB_LEVELS;
    EXTRA_IN_TOOLBAR = 0;
    EXTRA_LVL_INDEX = 0; // level 12, locked
    // Both lists were left scrolled, so the zeros below show that the board opens at its top.
    LB_BT_OFFSET = LB_HS_OFFSET = 3;
    step(OTHER);
    EXPECT_EQ(sound(), SND_MENU_SELECTED);
    EXPECT_EQ(LEADERBOARD_LEVEL, 12);
    EXPECT_EQ(LEADERBOARD_SCREEN, SCREEN_EXTRAS);
    EXPECT_EQ(LB_BT_OFFSET, 0);
    EXPECT_EQ(LB_HS_OFFSET, 0);
    EXPECT_EQ(LB_LOADING, 1);
    EXPECT_EQ(seen.videos, std::vector<int>{VIDEO_PAGEFLIP});
    EXPECT_EQ(NEXT_SCREEN, SCREEN_LEADERBOARD);
}

TEST_F(Extras, ANewBadgeIsSeenWhenTheCursorRestsOnItInThePage)
{
    // Cell 22 shows badge 147, so this cell does not follow the 7 + cell rule of the first ones,
    // where cell 0 is badge 7.
    BB_flag[147] = PROGRESS_NEW;
    EXTRA_INDEX = EXTRA_TAB_BADGES;
    EXTRA_BB_INDEX = 22;
    EXTRA_IN_TOOLBAR = 1;
    step(NONE);
    EXPECT_EQ(BB_flag[147], PROGRESS_NEW) << "not while the focus is on the toolbar";
    EXTRA_IN_TOOLBAR = 0;
    // One row is seven cells, so down from 15 reaches 22. The badge must be marked in that same
    // step, which means the check runs after the move.
    EXTRA_BB_INDEX = 15;
    step(DOWN);
    EXPECT_EQ(EXTRA_BB_INDEX, 22);
    EXPECT_EQ(BB_flag[147], PROGRESS_SEEN) << "in the step the cursor reaches it";
}

TEST_F(Extras, AKeyOpensAPictureThatTheNextAcceptShows)
{
    // The flags and both counters are set together so they agree, as three badges are worth one
    // key.
    BB_flag[7] = BB_flag[8] = BB_flag[9] = PROGRESS_SEEN; // three badges earn one key
    extraBB_NUM = 3;
    extraGAL_KEYS = 1;
    EXTRA_INDEX = EXTRA_TAB_GALLERY;
    EXTRA_IN_TOOLBAR = 0;
    EXTRA_GAL_INDEX = 1;
    step(ACCEPT);
    EXPECT_EQ(sound(), SND_MENU_SELECTED);
    EXPECT_EQ(ART_FLAG[1], PROGRESS_SEEN);
    EXPECT_EQ(extraGAL_KEYS, 0);
    EXPECT_TRUE(seen.videos.empty()) << "open, not shown yet";
    EXPECT_EQ(galleryGL, 0u);

    // Both view flags are set to the opposite of what opening a picture must leave behind.
    GAL_MAG_FLAG = 1;
    GAL_MENU_FLAG = 0;
    step(ACCEPT);
    EXPECT_EQ(sound(), SND_MENU_SELECTED);
    EXPECT_NE(galleryGL, 0u);
    EXPECT_EQ(galleryWidth, 1280u);
    EXPECT_EQ(galleryHeight, 720u);
    EXPECT_EQ(GAL_MAG_FLAG, 0) << "fitted";
    EXPECT_EQ(GAL_MENU_FLAG, 1) << "with the caption";
    EXPECT_EQ(seen.videos, std::vector<int>{VIDEO_PAGEFLIP});
    EXPECT_EQ(NEXT_SCREEN, SCREEN_GALLERY);
    const std::string linear =
        glCallText("glTexParameteri", (GLenum)GL_TEXTURE_2D, (GLenum)GL_TEXTURE_MIN_FILTER, (GLint)GL_LINEAR);
    EXPECT_NE(std::find(glTrace.begin(), glTrace.end(), linear), glTrace.end()) << "the picture is smoothed";
}

// The new picture has to be loaded before the old texture is given up. If the old one were deleted
// first, a failed load would leave galleryGL holding a dead name, which the next opening would
// delete again.
TEST_F(Extras, APictureThatFailsToLoadLeavesTheOneBeforeAndNoNameDeletedTwice)
{
    // Pictures already seen open with a single accept and need no key.
    for (int g : {0, 1, 3, 17})
        ART_FLAG[g] = PROGRESS_SEEN;
    EXTRA_INDEX = EXTRA_TAB_GALLERY;
    auto open = [&](int g) {
        EXTRA_IN_TOOLBAR = 0;
        EXTRA_GAL_INDEX = g;
        step(ACCEPT);
    };
    open(0);
    const GLuint first = galleryGL;
    ASSERT_NE(first, 0u);
    std::filesystem::remove(tree + "Content/Gallery/g_3.jpg");
    open(3);
    EXPECT_EQ(errorRaised, 1) << "the loader reported it";
    errorRaised = 0;
    GAME_STATE = GAME_STATE_MENU; // the reported error asked to quit
    EXPECT_EQ(galleryGL, first) << "the picture before stays";
    EXPECT_EQ(galleryWidth, 1280u);
    EXPECT_TRUE(deleted.empty());
    EXPECT_TRUE(seen.videos.empty()) << "the screen stays";
    EXPECT_EQ(sound(), -1);
    EXPECT_EQ(EXTRA_IN_TOOLBAR, 0) << "the step ended before the cancel rule";

    open(1);
    EXPECT_NE(galleryGL, first);
    open(17);
    EXPECT_EQ(galleryWidth, 600u);
    EXPECT_EQ(galleryHeight, 1500u);
    for (const auto& [name, times] : deleted)
        EXPECT_EQ(times, 1) << "texture " << name;
    // Opening 1 frees picture 0 and opening 17 frees picture 1. The failed load frees nothing, and
    // the last picture is still in use.
    EXPECT_EQ(deleted.size(), 2u);
}

TEST_F(Extras, ACutSceneStopsTheMusicAndComesBackToTheExtras)
{
    extraVID_MAX = 8;
    EXTRA_INDEX = EXTRA_TAB_VIDEOS;
    EXTRA_IN_TOOLBAR = 0;
    // Cursor 4 starts video 5: the videos are numbered one above their place in the list.
    EXTRA_VID_INDEX = 4;
    step(ACCEPT);
    EXPECT_EQ(sound(), SND_MENU_SELECTED);
    EXPECT_EQ(seen.music, std::vector<int>{MUSIC_STOP});
    EXPECT_EQ(seen.videos, std::vector<int>{5});
    EXPECT_EQ(NEXT_SCREEN, SCREEN_EXTRAS);
    EXPECT_EQ(BNK_MUSIC, 0) << "the front-end music";
}

TEST_F(Extras, TheScreenComesBackWithItsTabCursorsAndFocus)
{
    EXTRA_INDEX = EXTRA_TAB_GALLERY;
    EXTRA_IN_TOOLBAR = 0;
    EXTRA_GAL_INDEX = 9;
    EXTRA_BB_INDEX = 40;
    // The first cancel moves the focus from the page to the toolbar, and the second leaves the
    // screen.
    step(CANCEL);
    step(CANCEL);
    EXPECT_EQ(NEXT_SCREEN, SCREEN_MAIN);
    // The page turn is recorded and not played, so nothing switches to the main menu; the test
    // does it by hand.
    CURRENT_SCREEN = SCREEN_MAIN;
    MAIN_INDEX = MAIN_EXTRAS;
    step(ACCEPT);
    EXPECT_EQ(NEXT_SCREEN, SCREEN_EXTRAS);
    EXPECT_EQ(OLD_SCREEN, SCREEN_EXTRAS);
    EXPECT_EQ(EXTRA_INDEX, EXTRA_TAB_GALLERY);
    EXPECT_EQ(EXTRA_GAL_INDEX, 9);
    EXPECT_EQ(EXTRA_BB_INDEX, 40);
    EXPECT_EQ(EXTRA_IN_TOOLBAR, 1);
}

// ---- drawing ----

// The lists stand for themselves by distinct ids, so the calls name them.
void nameTheLists()
{
    // Counting up from 5000 gives no two lists the same id, and the texture names in the 900s stay
    // clear of them. The atlas sizes are fixed as well, because the expected texture coordinates
    // are divided by them.
    uint32_t id = 5000;
    for (uint32_t& l : extraBkgDL)
        l = id++;
    extraToolbarDL = id++;
    for (auto& row : extraToolbarWhiteDL)
        for (uint32_t& l : row)
            l = id++;
    for (uint32_t& l : bldbadgeDL)
        l = id++;
    for (uint32_t& l : extraGalMiniDL)
        l = id++;
    for (uint32_t& l : galleryMenuDL)
        l = id++;
    extraLvlTBSidebarDL = id++;
    for (uint32_t& l : extraLvlSidebarDL)
        l = id++;
    extraGL = 900;
    globalGL = 901;
    bldbadgeGL = 902;
    extraWidth = 3331;
    extraHeight = 2640;
    globalWidth = 2134;
    globalHeight = 1752;
    bldbadgeWidth = 2048;
    bldbadgeHeight = 1024;
}

// The screen corner of each quad drawn from the atlas rectangle's top-left texel.
std::vector<std::string> cornersOf(float x, float y, float aw, float ah)
{
    std::vector<std::string> out;
    // Calls are compared as text, so the coordinate is computed with the same division as a draw
    // from an atlas of this size. The vertex that follows it is the quad's top-left corner.
    // Results keep drawing order, which lets tests ask for the first or last one.
    const std::string tc = glCallText("glTexCoord2f", x / aw, y / ah);
    for (size_t i = 0; i + 1 < glTrace.size(); i++)
        if (glTrace[i] == tc)
            out.push_back(glTrace[i + 1]);
    return out;
}
std::string at(float x, float y) { return glCallText("glVertex2f", x, y); }
size_t countOf(const std::string& call) { return (size_t)std::count(glTrace.begin(), glTrace.end(), call); }

TEST_F(Extras, ASlideDrawsTheNewAndTheOldPageOneScreenApart)
{
    nameTheLists();
    EXTRA_INDEX = EXTRA_TAB_BADGES;
    // The step sets the offset to 1280 and drawing eases it: the first frame takes a quarter off
    // and puts the new page at 960, with the old one a screen width behind at 960 - 1280 = -320.
    step(RIGHT);
    glRecorderInstall();
    renderSCExtras();
    std::vector<std::string> moves;
    // Keeps the purely horizontal moves, which are the ones that can place a page.
    for (const std::string& c : glTrace)
        if (c.rfind("glTranslatef(", 0) == 0 && c.find(",0,0)") != std::string::npos)
            moves.push_back(c);
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[0], glCallText("glTranslatef", 960.0f, 0.0f, 0.0f)) << "the new page comes in from the right";
    EXPECT_EQ(std::find(glTrace.begin(), glTrace.end(), glCallText("glTranslatef", -320.0f, 0.0f, 0.0f)) !=
                  glTrace.end(),
              true)
        << "the old page goes out to the left";
    const auto bkg = [](int t) {
        return std::find(glTrace.begin(), glTrace.end(), glCallText("glCallList", extraBkgDL[t]));
    };
    EXPECT_LT(bkg(EXTRA_TAB_GALLERY), bkg(EXTRA_TAB_BADGES)) << "each page with its own background, new first";
    EXPECT_NE(bkg(EXTRA_TAB_BADGES), glTrace.end());

    // Drawing alone drives the slide, without any update. At three quarters a frame the offset
    // becomes tiny after 200 frames but does not reach zero.
    for (int frame = 0; frame < 200; frame++)
        renderSCExtras();
    EXPECT_GT(extraXOffset, 0.0f) << "eased, never snapped";
    EXPECT_LT(extraXOffset, 1e-10f);
}

TEST_F(Extras, NewMarkersSitOverTheirTabsInEachLanguage)
{
    nameTheLists();
    NEW_extras_levels = NEW_extras_badges = NEW_extras_art = 1;
    // Top of each marker is 67; x depends on the language because the tab captions differ in
    // width.
    const float x[2][3] = {{311, 492, 755}, {322, 553, 806}};
    for (int language : {0, 1}) {
        LANGUAGE = language;
        EXTRA_INDEX = EXTRA_TAB_CREDITS; // a page without markers of its own
        glRecorderInstall();
        renderSCExtras();
        EXPECT_EQ(cornersOf(1915, 689, 2134, 1752),
                  (std::vector<std::string>{at(x[language][0], 67), at(x[language][1], 67), at(x[language][2], 67)}))
            << "language " << language;
    }
    LANGUAGE = 0;
    NEW_extras_levels = NEW_extras_badges = NEW_extras_art = 0;
}

TEST_F(Extras, TheBadgePageShowsEachBadgeAsItsFlagSays)
{
    nameTheLists();
    BB_flag[7] = PROGRESS_SEEN; // cell 0
    BB_flag[8] = PROGRESS_NEW;  // cell 1
    EXTRA_INDEX = EXTRA_TAB_BADGES;
    EXTRA_IN_TOOLBAR = 0;
    EXTRA_BB_INDEX = 0;
    extraBBOffsetY = 0;
    glRecorderInstall();
    renderExtraScreen(EXTRA_TAB_BADGES);
    EXPECT_EQ(countOf(glCallText("glCallList", bldbadgeDL[7])), 2u) << "in the grid and large";
    EXPECT_EQ(countOf(glCallText("glCallList", bldbadgeDL[8])), 1u);
    EXPECT_EQ(countOf(glCallText("glCallList", bldbadgeDL[9])), 0u) << "locked";
    EXPECT_EQ(countOf(glCallText("glScalef", 2.0f, 2.0f, 1.0f)), 1u) << "the cursor's earned badge, large";
    // The NEW marker over cell 1 only; the locked icon over the 151 badges not earned.
    EXPECT_EQ(cornersOf(1915, 689, 2134, 1752), std::vector<std::string>{at(210 + 113, 148)});
    std::vector<std::string> locked = cornersOf(1941, 680, 2048, 1024);
    // The two earned badges are the only ones without the icon: 150 - 2 = 148. Locked icons come
    // in cell order, 113 apart, so the first is cell 2 at 136 + 226 = 362.
    EXPECT_EQ(locked.size(), 148u) << "150 badges with icons, two earned";
    EXPECT_EQ(locked[0], at(136 + 113 * 2, 152)) << "cell 2 the first locked one";

    // With the focus on the toolbar the large badge is the locked one, faded.
    EXTRA_IN_TOOLBAR = 1;
    glRecorderInstall();
    renderExtraScreen(EXTRA_TAB_BADGES);
    EXPECT_EQ(countOf(glCallText("glCallList", bldbadgeDL[7])), 1u);
    EXPECT_EQ(cornersOf(1941, 680, 2048, 1024).back(), at(951, 152));
}

TEST_F(Extras, TheGalleryPageShowsLocksKeysAndThePreviewAsTheFlagsSay)
{
    nameTheLists();
    ART_FLAG[1] = PROGRESS_SEEN;
    EXTRA_INDEX = EXTRA_TAB_GALLERY;
    extraGalOffsetY = 0;
    struct Case {
        int32_t cursor, keys, toolbar;
        size_t lockOverlays; // the locked cells away from the cursor
        int cursorOverlay;   // 0 none, 1 no key in hand, 2 a key in hand
        bool preview;        // the open picture's preview
    };
    // Picture 1 is the only open one, so 18 of 19 are locked. With the cursor on locked picture 0
    // that cell gets an overlay of its own, chosen by whether a key is in hand, and 17 plain ones
    // remain. With the focus on the toolbar the cursor does not count: 18 again, and no preview.
    const Case cases[] = {
        {1, 0, 0, 18, 0, true}, {0, 0, 0, 17, 1, false}, {0, 1, 0, 17, 2, false}, {0, 1, 1, 18, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cursor " + std::to_string(c.cursor) + " keys " + std::to_string(c.keys) + " toolbar " +
                     std::to_string(c.toolbar));
        EXTRA_GAL_INDEX = c.cursor;
        extraGAL_KEYS = c.keys;
        EXTRA_IN_TOOLBAR = c.toolbar;
        glRecorderInstall();
        renderExtraScreen(EXTRA_TAB_GALLERY);
        EXPECT_EQ(cornersOf(2425, 1270, 3331, 2640).size(), c.lockOverlays);
        EXPECT_EQ(cornersOf(2530, 1270, 3331, 2640).size(), c.cursorOverlay == 1 ? 1u : 0u);
        EXPECT_EQ(cornersOf(2635, 1270, 3331, 2640).size(), c.cursorOverlay == 2 ? 1u : 0u);
        EXPECT_EQ(countOf(glCallText("glCallList", extraGalMiniDL[c.cursor])), c.preview ? 1u : 0u);
        // Every cell's thumbnail at its place in the grid.
        EXPECT_EQ(cornersOf(2900 + 105 * 2, 1 + 106 * 4, 3331, 2640),
                  std::vector<std::string>{at(140 + 119 * 2, 150 + 117 * 4)});
    }
}

TEST_F(Extras, BestResultsOfABonusLevel)
{
    struct Case {
        BestScore best;
        const char *rank, *score, *time, *hundredths, *pages;
    };
    // Times are in sixtieths of a second: 3723 is 62 seconds and 3 ticks, so 1:02 and 3 * 100 / 60
    // = 05. 215999 has 59 ticks left over, which gives 98, the highest value the hundredths can
    // show. At 216000, one full hour, the hours appear.
    const Case cases[] = {
        {{RANK_NONE, 0, BEST_TIME_NONE, 0, 3}, "-", "-", "-", "", "-/3"}, // never finished: no record
        {{1, 5000, 215999, 2, 3}, "A", "5000", "59:59.", "98", "2/3"},
        {{0, 5000, 3723, 3, 3}, "S", "5000", "1:02.", "05", "3/3"},
        {{9, 5000, 216000, 3, 3}, "D", "5000", "1:00:00.", "00", "3/3"}, // a rank outside the letters reads as none
    };
    for (const Case& c : cases) {
        // Cell 0 reads the results of level 12.
        BESTSCORES[12] = c.best;
        ExtrasLevelResults r = extrasLevelResults(0);
        EXPECT_EQ(std::string(r.rank), std::string(extraMisc[0][3]) + " " + c.rank);
        EXPECT_EQ(std::string(r.score), std::string(extraMisc[0][4]) + " " + c.score);
        EXPECT_EQ(std::string(r.time), std::string(extraMisc[0][5]) + " " + c.time);
        EXPECT_EQ(std::string(r.hundredths), c.hundredths);
        EXPECT_EQ(std::string(r.pages), std::string(extraMisc[0][6]) + " " + c.pages);
    }
    scoresResetBest();
}

TEST_F(Extras, CountersPulseOnlyWhileNotZero)
{
    // Zero keeps the fixed scale of 0.75 whatever the frame. Other counts follow MENU_FRAME: 1.125
    // at frame 15 and back to 1 at frame 60.
    MENU_FRAME = 15;
    EXPECT_EQ(extrasCounterScale(0), 0.75f);
    EXPECT_NEAR(extrasCounterScale(1), 1.125f, 1e-6f);
    MENU_FRAME = 60;
    EXPECT_EQ(extrasCounterScale(2), 1.0f);
}

// ---- the viewer ----

struct Viewer : Extras {
    void SetUp() override
    {
        Extras::SetUp();
        CURRENT_SCREEN = SCREEN_GALLERY;
    }
};

TEST_F(Viewer, PansOneToOneWithinThePictureAndFitsItWhole)
{
    struct Case {
        uint32_t w, h;
        int moveX, moveY, steps;
        float x, y; // after the steps from the top-left corner
        GalleryRect fitted;
    };
    // The view pans 25 a step, so 20 steps make -500, and stops at the screen size less the
    // picture size: 1280 - 2560 = -1280. For a smaller picture that limit is positive, 1280 - 640
    // = 640, and applies at once, even along an axis that is not moved (720 - 500 = 220). Fitting
    // keeps the shape: 3000 x 500 becomes 1280 x 213.33, centred at (720 - 213.33) / 2 = 253.33.
    const Case cases[] = {
        {640, 360, 1, 1, 1, 640, 360, {0, 0, 1280, 720}}, // narrower and shorter: pinned right and bottom
        {1280, 720, 1, 1, 30, 0, 0, {0, 0, 1280, 720}},   // exactly the screen
        {2560, 1440, 1, 1, 20, -500, -500, {0, 0, 1280, 720}},
        {2560, 1440, 1, 1, 200, -1280, -720, {0, 0, 1280, 720}},
        {2560, 1440, -1, -1, 20, 0, 0, {0, 0, 1280, 720}},
        {3000, 500, 1, 0, 200, -1720, 220, {0, 253.33333f, 1280, 213.33333f}}, // letterboxed
        {500, 3000, 0, 1, 200, 780, -2280, {580, 0, 120, 720}},                // pillarboxed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " held " + std::to_string(c.moveX) + "," +
                     std::to_string(c.moveY) + " for " + std::to_string(c.steps));
        galleryWidth = c.w;
        galleryHeight = c.h;
        GAL_MAG_FLAG = 0;
        // A position that cannot be right, to show that switching to one-to-one sets it back to
        // the corner.
        galleryPosX = galleryPosY = 99;
        step(ACCEPT);
        ASSERT_EQ(GAL_MAG_FLAG, 1);
        EXPECT_EQ(galleryPosX, 0.0f);
        for (int s = 0; s < c.steps; s++) {
            // The pan reads the current input's move directly, which press() does not set, so the
            // test holds it and calls updateGallery itself.
            in_cur->moveX = c.moveX;
            in_cur->moveY = c.moveY;
            updateGallery();
        }
        in_cur->moveX = in_cur->moveY = 0;
        EXPECT_EQ(galleryPosX, c.x);
        EXPECT_EQ(galleryPosY, c.y);
        GalleryRect f = galleryFittedRect(c.w, c.h);
        EXPECT_NEAR(f.x, c.fitted.x, 1e-3);
        EXPECT_NEAR(f.y, c.fitted.y, 1e-3);
        EXPECT_NEAR(f.w, c.fitted.w, 1e-3);
        EXPECT_NEAR(f.h, c.fitted.h, 1e-3);
    }
    // A height of 0 would make the fit divide by zero; the empty rectangle is the answer instead.
    GalleryRect none = galleryFittedRect(640, 0);
    EXPECT_EQ(none.w, 0.0f) << "a picture of no size is refused";
}

TEST_F(Viewer, ConfirmSwitchesTheViewOtherTheCaptionCancelLeaves)
{
    galleryWidth = 2560;
    galleryHeight = 1440;
    GAL_MAG_FLAG = 0;
    GAL_MENU_FLAG = 1;
    step(ACCEPT);
    in_cur->moveX = 1;
    updateGallery();
    in_cur->moveX = 0;
    // Pushing right moves the picture left by 25, so a position panned into the picture is
    // negative.
    EXPECT_EQ(galleryPosX, -25.0f);
    step(ACCEPT);
    EXPECT_EQ(GAL_MAG_FLAG, 0);
    step(ACCEPT);
    EXPECT_EQ(galleryPosX, 0.0f) << "the one-to-one view starts again at the top-left corner";
    step(OTHER);
    EXPECT_EQ(GAL_MENU_FLAG, 0);
    EXPECT_EQ(sound(), SND_MENU_SELECTED);
    step(CANCEL);
    EXPECT_EQ(seen.videos, std::vector<int>{VIDEO_PAGEBACK});
    EXPECT_EQ(NEXT_SCREEN, SCREEN_EXTRAS);
}

TEST_F(Viewer, TheFittedViewIsSmoothedAndTheCaptionFollowsTheFlag)
{
    nameTheLists();
    galleryGL = 777;
    galleryWidth = 3000;
    galleryHeight = 500;
    GAL_MAG_FLAG = 0;
    GAL_MENU_FLAG = 1;
    glRecorderInstall();
    renderGallery();
    const std::string bind = glCallText("glBindTexture", (GLenum)GL_TEXTURE_2D, 777u);
    auto b = std::find(glTrace.begin(), glTrace.end(), bind);
    ASSERT_NE(b, glTrace.end());
    // Texture parameters go to whatever is bound, so the bind has to come before both filters, and
    // the filters before the quad. The quad's top is 360 - 106.67 = 253.33, the letterbox of a
    // picture six times as wide as high.
    std::vector<std::string> want = {
        bind,
        glCallText("glTexParameteri", (GLenum)GL_TEXTURE_2D, (GLenum)GL_TEXTURE_MIN_FILTER, (GLint)GL_LINEAR),
        glCallText("glTexParameteri", (GLenum)GL_TEXTURE_2D, (GLenum)GL_TEXTURE_MAG_FILTER, (GLint)GL_LINEAR),
        glCallText("glBegin", (GLenum)GL_QUADS),
        glCallText("glTexCoord2f", 0.0f, 0.0f),
        at(0, 720.0f / 2 - 1280.0f / 6 / 2),
    };
    EXPECT_EQ(glTraceMismatch(std::vector<std::string>(b, b + (long)want.size()), want), "");
    EXPECT_EQ(countOf(glCallText("glCallList", galleryMenuDL[0])), 1u);
    GAL_MENU_FLAG = 0;
    glRecorderInstall();
    renderGallery();
    EXPECT_EQ(countOf(glCallText("glCallList", galleryMenuDL[0])), 0u);
    galleryGL = 0;
}

} // namespace

namespace {

// The game's two fonts as the build writes them, read for measuring only (no textures): the bitmap font's data
// and the TrueType font.
struct GameFonts {
    // Becomes true only when the whole chain below succeeded; any early return leaves it false and
    // the test stops there.
    bool ready = false;
    GameFonts()
    {
        const char* build = getenv("QUORVANE_BUILD_DIR");
        if (!build)
            return;
        const std::string fonts = std::string(build) + "/Content/Fonts/";
        int comp = 0;
        // stbi_info reads the size from the image header without decoding the picture, which is
        // enough for measuring.
        if (!stbi_info((fonts + "Pescadero24B.png").c_str(), &font.imageWidth, &font.imageHeight, &comp))
            return;
        std::vector<uint8_t> data = readBytes(fonts + "Pescadero24B.data");
        font.spacing = 3.0f;
        // Here nullptr from fontReadData and 0 from TTF_Init both mean success.
        if (fontReadData(data.data(), data.size()) != nullptr || TTF_Init() != 0)
            return;
        fontJ = TTF_OpenFont((fonts + "GL-AntiquePlus.ttf").c_str(), 26);
        ready = fontJ != nullptr;
    }
    ~GameFonts()
    {
        // SDL_ttf wants its fonts closed before TTF_Quit, so the text cleanup comes first.
        cleanupText();
        TTF_Quit();
    }
    static std::vector<uint8_t> readBytes(const std::string& path)
    {
        // A file that cannot be opened gives an empty vector.
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

float widthOf(const std::string& text, float scale)
{
    // sizeText leaves its result in a global, so the width must be read before the next text is
    // measured.
    sizeText(0, text.c_str(), scale);
    return textSizeX;
}

} // namespace

// Every text of the demo's tables, in both languages, fits the room its page gives it: the badge titles and
// descriptions beside the large badge, the cut-scenes' titles and lines, the credits' column, and the captions
// as the pages compose them with their numbers.
TEST(ExtrasTexts, EveryTextFitsWhereThePagesDrawIt)
{
    const char* build = getenv("QUORVANE_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    // Has to live until the last measurement, since its destructor cleans up the fonts that
    // widthOf relies on.
    GameFonts fonts;
    ASSERT_TRUE(fonts.ready) << "the build's fonts";
    // The texts are loaded from the build's content, so the base directory points there just for
    // that call and then goes back.
    const std::string previous = baseDirectory();
    ASSERT_TRUE(folderSetBaseDirectory((std::string(build) + "/").c_str()));
    ASSERT_EQ(initInGameText(2), 0);
    folderSetBaseDirectory(previous.c_str());

    struct Room {
        std::string what, text;
        float scale, room;
    };
    std::vector<Room> rooms;
    for (int l = 0; l < 2; l++) {
        const std::string lang = "language " + std::to_string(l) + " ";
        // Ids 7 to 156 are the 150 badges that have a cell and an icon.
        for (int id = 7; id < 157; id++) {
            for (int k = 0; k < 2; k++)
                rooms.push_back({lang + "badge " + std::to_string(id) + " title", bbTitle[l][id][k], 0.8f, 320});
            for (int k = 0; k < 3; k++)
                rooms.push_back({lang + "badge " + std::to_string(id) + " line", bbDesc[l][id][k], 0.7f, 320});
            EXPECT_STRNE(bbTitle[l][id][0], "") << lang << "badge " << id << " has a title";
            EXPECT_STRNE(bbDesc[l][id][0], "") << lang << "badge " << id << " says what it is for";
        }
        for (int v = 0; v < 8; v++) {
            rooms.push_back({lang + "cut-scene title", extraVidTitle[l][v], 1.0f, 400});
            for (int k = 0; k < 5; k++)
                rooms.push_back({lang + "cut-scene line", extraVidDesc[l][5 * v + k], 0.75f, 399});
        }
        for (int n = 0; n < 253; n++)
            rooms.push_back({lang + "credits line " + std::to_string(n), extraCrd[l][n], 0.75f, 740});
        // The bonus levels' side panel (white, centred on 874) and the gallery's locked panel (centred on 822).
        for (int k : {0, 1, 2, 22, 23, 24, 25})
            rooms.push_back({lang + "caption " + std::to_string(k), extraMisc[l][k], 1.0f, 390});
        for (int k : {16, 17})
            rooms.push_back({lang + "caption " + std::to_string(k), extraMisc[l][k], 1.0f, 390});
        auto misc = [&](int k) { return std::string(extraMisc[l][k]); };
        for (int n : {1, 2, 3}) {
            const std::string num = std::to_string(n);
            // The captions are put together differently in each language. Language 0 gives the
            // count a line of its own, with caption 20 for two or more and 21 for one. Language 1
            // sets the count between two captions, and in the small hint it follows the first one
            // without a space.
            if (l == 0) {
                rooms.push_back({lang + "next key", misc(11) + " " + num + " " + misc(12), 0.5f, 205});
                rooms.push_back({lang + "gallery next key", misc(18), 1.0f, 390});
                rooms.push_back({lang + "gallery next key", misc(19), 1.0f, 390});
                rooms.push_back({lang + "gallery next key", n >= 2 ? num + " " + misc(20) : misc(21), 1.0f, 390});
            } else {
                rooms.push_back({lang + "next key", misc(14) + num + " " + misc(15), 0.5f, 205});
                rooms.push_back({lang + "gallery next key", misc(18) + " " + num + " " + misc(19), 1.0f, 390});
                rooms.push_back({lang + "gallery next key", misc(20), 1.0f, 390});
                rooms.push_back({lang + "gallery next key", misc(21), 1.0f, 390});
            }
        }
        for (int k : {12, 13, 14, 15})
            rooms.push_back({lang + "next key", misc(k), 0.5f, 205});
        // The best results, at 692 in a panel that ends at 1072.
        rooms.push_back({lang + "rank", misc(3) + " D", 0.9f, 375});
        // The widest plausible values are used: seven digits of score, and a time with hours and
        // 98 hundredths. The room of 375 ends at 692 + 375 = 1067, inside the panel.
        rooms.push_back({lang + "best score", misc(4) + " 9999999", 0.9f, 375});
        rooms.push_back({lang + "best time", misc(5) + " 23:59:59.98", 0.9f, 375});
        for (int k : {6, 7, 8, 9, 10})
            rooms.push_back({lang + "pages", misc(k) + " 99/99", 0.9f, 375});
    }
    // If the fonts measured nothing, each width would be 0 and every check below would pass.
    // Asking that some text fills more than half of its room rules that out.
    float widest = 0.0f;
    for (const Room& r : rooms)
        widest = std::max(widest, widthOf(r.text, r.scale) / r.room);
    EXPECT_GT(widest, 0.5f) << "the texts are measured";
    for (const Room& r : rooms)
        EXPECT_LE(widthOf(r.text, r.scale), r.room) << r.what << ": \"" << r.text << "\" is " << widthOf(r.text, r.scale)
                                                    << " wide";
}
