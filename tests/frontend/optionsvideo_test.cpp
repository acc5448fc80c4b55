// The video options page in a real window under Xvfb: a size applied and undone after its ten seconds or kept
// when confirmed, the full-screen toggle undone, the defaults, and the mode lists at their edges (empty, full).
#include "optionsfixture.h"
#include "render/rendertest.h"

namespace {

struct VideoOptionsTest : OptionsTest {
    void SetUp() override
    {
        OptionsTest::SetUp();
        unsetenv("SDL_VIDEODRIVER");
        CURRENT_SCREEN = SCREEN_OPTIONS_VIDEO;
    }
    void TearDown() override
    {
        TestWindow::closeWindow();
        OptionsTest::TearDown();
    }
    // The window's size as the X server has it (SDL's own tells the display's for a refused full screen).
    static void drawable(int* w, int* h)
    {
        *w = *h = 0;
        renderWindowSize(w, h);
    }
};

} // namespace

TEST_F(VideoOptionsTest, ASizeChangeIsUndoneAfterTenSecondsUnlessConfirmed)
{
    TestWindow w;
    ASSERT_TRUE(w.opened);
    ASSERT_EQ(optionsModeList(), 1) << "a window fitted to fixed sizes browses the five fixed sizes";
    for (bool confirm : {false, true}) {
        SCREEN_X = 1280;
        SCREEN_Y = 720;
        renderMakeNewRes();
        optionsVideoEnter();
        ASSERT_EQ(opResIndex, 2) << "1280 x 720 is the third fixed size";
        pass(LEFT);
        EXPECT_EQ(opResIndex, 3) << "left goes to the next, larger size";
        pass(RIGHT);
        pass(RIGHT);
        EXPECT_EQ(opResIndex, 1);
        int dw, dh;
        drawable(&dw, &dh);
        EXPECT_EQ(dw, 1280) << "browsing applies nothing";
        pass(ACCEPT);
        EXPECT_EQ(RES_TIMER, 600) << "the dialog shows 11 in the update of the change";
        EXPECT_EQ(SCREEN_X, 853);
        drawable(&dw, &dh);
        EXPECT_EQ(dw, 853);
        EXPECT_EQ(dh, 480);
        pass(DOWN);
        pass(LEFT);
        EXPECT_EQ(opVideoIndex, VOPT_RESOLUTION) << "directions do nothing while a change waits";
        EXPECT_EQ(opResIndex, 1);
        EXPECT_EQ(RES_TIMER / 60 + 1, 10);
        if (confirm) {
            pass(ACCEPT);
            EXPECT_EQ(RES_TIMER, 0);
            for (int i = 0; i < 700; i++)
                pass();
            drawable(&dw, &dh);
            EXPECT_EQ(dw, 853) << "confirmed, the size stays";
            EXPECT_EQ(opOldResIndex, 1);
        } else {
            int updates = 2;
            while (RES_TIMER > 0 && updates < 1000) {
                EXPECT_GE(RES_TIMER / 60 + 1, 1);
                pass();
                updates++;
            }
            EXPECT_EQ(updates, 600) << "undone in the 600th update after the change";
            EXPECT_EQ(SCREEN_X, 1280);
            EXPECT_EQ(SCREEN_Y, 720);
            EXPECT_EQ(opResIndex, 2);
            drawable(&dw, &dh);
            EXPECT_EQ(dw, 1280);
            EXPECT_EQ(dh, 720);
        }
        EXPECT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS_VIDEO);
    }

    // Cancel while a fitting change waits undoes it and stays; the second cancel leaves.
    opVideoIndex = VOPT_FIT;
    pass(LEFT);
    EXPECT_EQ(FIT_TO_SCREEN, 1);
    EXPECT_EQ(RES_TIMER, 600);
    pass(CANCEL);
    EXPECT_EQ(FIT_TO_SCREEN, 0);
    EXPECT_EQ(RES_TIMER, 0);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS_VIDEO);
    EXPECT_TRUE(videosStarted.empty());
    pass(CANCEL);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS);
}

TEST_F(VideoOptionsTest, AFullScreenToggleComesBackToTheWindowItLeft)
{
    TestWindow w;
    ASSERT_TRUE(w.opened);
    opVideoIndex = VOPT_FULLSCREEN;
    optionsVideoEnter();
    pass(RIGHT);
    EXPECT_NE(FULLSCREEN, 0);
    EXPECT_EQ(RES_TIMER, 600);
    EXPECT_EQ(RES_OLD_X, 1280);
    for (int i = 0; i < 600; i++)
        pass();
    EXPECT_EQ(FULLSCREEN, 0);
    int dw, dh;
    drawable(&dw, &dh);
    EXPECT_EQ(dw, 1280);
    EXPECT_EQ(dh, 720);
    EXPECT_EQ(SCREEN_X, 1280);
}

TEST_F(VideoOptionsTest, DefaultsTakeEffectAtOnce)
{
    TestWindow w(853, 480, 2);
    ASSERT_TRUE(w.opened);
    SHADER_FLAG = 0;
    DRAW_PAPER_TEXTURE = 0;
    VSYNCH_FLAG = 0;
    opVideoIndex = VOPT_DEFAULTS;
    pass(ACCEPT);
    EXPECT_EQ(RES_TIMER, 0) << "no confirmation";
    EXPECT_NE(FULLSCREEN, 0);
    EXPECT_EQ(FIT_TO_SCREEN, 0);
    EXPECT_EQ(SHADER_FLAG, 2);
    EXPECT_EQ(DRAW_PAPER_TEXTURE, 1);
    EXPECT_EQ(VSYNCH_FLAG, 1);
    int dw, dh;
    drawable(&dw, &dh);
    EXPECT_EQ(SCREEN_X, dw) << "the window made again after the switch to full screen";
    EXPECT_EQ(SCREEN_Y, dh);
    EXPECT_EQ(EF_scaleX, fitViewport(dw, dh, 0).scaleX) << "and its viewport fitted for it";
}

// No window: the renderer's calls do nothing, the list cursor is what is checked.
TEST_F(OptionsTest, ModeListsAtTheirEdges)
{
    CURRENT_SCREEN = SCREEN_OPTIONS_VIDEO;
    // An empty full-screen list offers the fixed sizes: nothing divides by its count or reads it.
    FULLSCREEN = 4097;
    ASSERT_EQ(modeK[0], 0);
    optionsVideoEnter();
    EXPECT_EQ(opResIndex, 2);
    passes({LEFT, LEFT, RIGHT, ACCEPT});
    EXPECT_EQ(opResIndex, 3);
    EXPECT_EQ(RES_TIMER, 600);
    pass(ACCEPT);

    // A full list without the size in force: the slot after its last entry shows that size; left gives
    // entry 1, right the last entry, and neither comes back to the slot.
    FULLSCREEN = 0;
    FIT_TO_SCREEN = 2;
    static SDL_DisplayMode modes[300];
    for (int i = 0; i < 300; i++) {
        modes[i] = {};
        modes[i].format = SDL_PIXELFORMAT_RGB888;
        modes[i].w = 2000 + i;
        modes[i].h = 1000 + i;
    }
    renderBuildModeLists(modes, 300);
    ASSERT_EQ(modeK[3], MODE_CAPACITY);
    SCREEN_X = 1111;
    SCREEN_Y = 777;
    optionsVideoEnter();
    EXPECT_EQ(opResIndex, MODE_CAPACITY);
    EXPECT_EQ(modeX[3][MODE_CAPACITY], 1111);
    EXPECT_EQ(modeK[3], MODE_CAPACITY) << "the count stays";
    pass(LEFT);
    EXPECT_EQ(opResIndex, 1);
    optionsVideoEnter();
    pass(RIGHT);
    EXPECT_EQ(opResIndex, MODE_CAPACITY - 1);
    opResIndex = MODE_CAPACITY;
    pass(ACCEPT);
    EXPECT_EQ(SCREEN_X, 1111) << "the slot holds the size in force";
}
