// A real window under Xvfb with Mesa: the context and its table, the fixed GL state read back as pixels,
// the loading picture's frame, and refitting after a full-screen toggle or a new size.
#include "render/image.h"
#include "render/renderer.h"
#include "rendertest.h"
#include "shell/gamestate.h"
#include "shell/limiter.h"
#include "shell/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct WindowTest : ::testing::Test {
    PrivateHome home;
};

struct Viewport {
    GLint x, y, w, h;
};

Viewport glViewportNow(const PixelReader& px)
{
    GLint v[4] = {-1, -1, -1, -1};
    px.getIntegerv(GL_VIEWPORT, v);
    return {v[0], v[1], v[2], v[3]};
}

std::string viewportText(const Viewport& v)
{
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.w) + "," + std::to_string(v.h);
}

// A w x h quad at virtual (x, y), y downwards, in the current texture and colour.
void quad(float x, float y, float w, float h)
{
    GLDevice.glBegin(GL_QUADS);
    GLDevice.glTexCoord2f(0.0f, 0.0f);
    GLDevice.glVertex2f(x, y);
    GLDevice.glTexCoord2f(1.0f, 0.0f);
    GLDevice.glVertex2f(x + w, y);
    GLDevice.glTexCoord2f(1.0f, 1.0f);
    GLDevice.glVertex2f(x + w, y + h);
    GLDevice.glTexCoord2f(0.0f, 1.0f);
    GLDevice.glVertex2f(x, y + h);
    GLDevice.glEnd();
}

} // namespace

TEST_F(WindowTest, OpensWithAContextAndItsTable)
{
    DEBUG_FLAG = 1;
    TestWindow w;
    ASSERT_TRUE(w.opened) << home.log();
    PixelReader px;
    ASSERT_NE(px.getIntegerv, nullptr);
    EXPECT_EQ(viewportText(glViewportNow(px)), "0,0,1280,720");
    EXPECT_EQ(vpX, 0);
    EXPECT_EQ(vpW, 1280);
    EXPECT_EQ(vpH, 720);
    EXPECT_FLOAT_EQ(EF_scaleX, 1.0f);
    EXPECT_NE(std::string(GL_VERSION_STRING), "");
    EXPECT_GT(std::string(GL_EXTENSION_STRING).size(), 100u) << "the whole extension list is kept";
    // Mesa's compatibility context has all four groups.
    EXPECT_EQ(GLDevice.hasBasicGL, 1);
    EXPECT_EQ(GLDevice.hasVertexArrays, 1);
    EXPECT_EQ(GLDevice.hasFramebuffers, 1);
    EXPECT_EQ(GLDevice.hasGLSL, 1);
    EXPECT_GE(GLDevice.maxTextureSize, 4096);
    std::string log = home.log();
    EXPECT_NE(log.find("GL_VERSION " + std::string(GL_VERSION_STRING) + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Current DisplayMode: 0 "), std::string::npos) << log;
    EXPECT_GE(modeK[0], 1) << "the display reports at least its current mode";
    EXPECT_EQ(modeK[1], 5);
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
}

TEST_F(WindowTest, ASizeNoWindowCanHaveFallsBackTo1280By720)
{
    TestWindow window(100000, 720);
    ASSERT_TRUE(window.opened) << home.log();
    EXPECT_EQ(SCREEN_X, 1280);
    EXPECT_EQ(SCREEN_Y, 720);
    EXPECT_EQ(errorRaised, 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(::window, &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_NE(home.log().find("Unable to open the window as configured, so it opens in a window of 1280 x 720: "
                              "100000 x 720: "),
              std::string::npos)
        << home.log();
}

TEST_F(WindowTest, FixedStateReadsBackAsPixels)
{
    TestWindow w;
    ASSERT_TRUE(w.opened) << home.log();
    renderSetFixedState();
    PixelReader px;
    GLDevice.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);

    std::vector<uint8_t> white = solidPicture(8, 8, 255, 255, 255);
    GLuint tex = renderMakeTexture(white.data(), 8, 8, nullptr);
    // Modulate and blend: white at half alpha over black is mid grey.
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    quad(100.0f, 200.0f, 64.0f, 64.0f);
    // The projection puts virtual (0, 0) at the top left: this lands on window rows 696..719.
    GLDevice.glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    quad(0.0f, 0.0f, 24.0f, 24.0f);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    PixelReader::Rgba grey = px.at(120, 719 - 220);
    EXPECT_NEAR(grey.r, 128, 1) << rgbText(grey);
    EXPECT_NEAR(grey.g, 128, 1) << rgbText(grey);
    EXPECT_NEAR(grey.b, 128, 1) << rgbText(grey);
    EXPECT_EQ(rgbText(px.at(99, 719 - 220)), "0,0,0") << "left of the grey quad";
    EXPECT_EQ(rgbText(px.at(164, 719 - 220)), "0,0,0") << "right of the grey quad";
    for (int x : {0, 23})
        for (int y : {696, 719})
            EXPECT_EQ(rgbText(px.at(x, y)), "255,0,0") << "window (" << x << ", " << y << ")";
    EXPECT_EQ(rgbText(px.at(24, 710)), "0,0,0");
    EXPECT_EQ(rgbText(px.at(10, 695)), "0,0,0");
    EXPECT_EQ(GLDevice.glGetError(), (GLenum)GL_NO_ERROR);
    GLDevice.glDeleteTextures(1, &tex);
}

TEST_F(WindowTest, LoadingFrameDrawsThePictureAtItsAlpha)
{
    TestWindow w;
    ASSERT_TRUE(w.opened) << home.log();
    renderSetFixedState();
    PixelReader px;
    // Four quadrant colours: top left red, top right green, bottom left blue, bottom right white.
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint tex = renderMakeTexture(texels, 2, 2, nullptr);
    const struct {
        int x, y; // virtual
        const char* full;
        const char* half;
    } spots[] = {
        {320, 180, "255,0,0", "128,0,0"},
        {960, 180, "0,255,0", "0,128,0"},
        {320, 540, "0,0,255", "0,0,128"},
        {960, 540, "255,255,255", "128,128,128"},
    };
    for (float alpha : {1.0f, 0.5f}) {
        GLDevice.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        renderLoadingFrame(tex, alpha);
        for (const auto& s : spots) {
            PixelReader::Rgba c = px.at(s.x, 719 - s.y);
            std::string want = alpha == 1.0f ? s.full : s.half;
            // Half of 255 may round either way.
            std::string got = rgbText(c);
            if (alpha != 1.0f)
                for (int* ch : {&c.r, &c.g, &c.b})
                    if (*ch == 127)
                        *ch = 128;
            EXPECT_EQ(rgbText(c), want) << "alpha " << alpha << " at virtual (" << s.x << ", " << s.y << "): " << got;
        }
    }
    GLDevice.glDeleteTextures(1, &tex);
}

// Xvfb runs no window manager, so a full-screen request leaves the window the size it was made: SDL then tells
// the display's size, but the picture must fit the window the X server really has, at the start and after F10
// either way, and the log says why full screen did not come.
TEST_F(WindowTest, AWindowThatRefusesFullScreenHasThePictureFittedToIt)
{
    const std::string REFUSED = "The window system did not make the window full screen (is a window manager "
                                "running?): the window stays 1280 x 720 on the ";
    for (int fit : {0, 1}) {
        SCOPED_TRACE("FIT_TO_SCREEN " + std::to_string(fit));
        home.clearLog();
        TestWindow w(1280, 720, fit, 4097);
        ASSERT_TRUE(w.opened) << home.log();
        SDL_DisplayMode display;
        ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &display), 0);
        if (display.w == 1280 && display.h == 720)
            GTEST_SKIP() << "on a 1280 x 720 display full screen is the window's own size";
        int32_t ww = 0, wh = 0;
        if (renderWindowSize(&ww, &wh) && ww == display.w && wh == display.h)
            GTEST_SKIP() << "a window manager runs on this display and made the window full screen";
        PixelReader px;
        auto fitsTheWindow = [&](const char* when) {
            EXPECT_EQ(viewportText(glViewportNow(px)), "0,0,1280,720") << when;
            EXPECT_EQ(SCREEN_X, 1280) << when;
            EXPECT_EQ(SCREEN_Y, 720) << when;
            EXPECT_FLOAT_EQ(OverlayOffset2x, 1.0f) << when;
            EXPECT_FLOAT_EQ(EF_scaleX, 1.0f) << when;
        };
        fitsTheWindow("at the start");
        EXPECT_NE(home.log().find(REFUSED), std::string::npos) << home.log();
        // SDL is told the window is not full screen, so at the quit it waits for no window manager to take it out.
        EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);

        renderToggleFullScreen(); // F10: to a window
        EXPECT_EQ(FULLSCREEN, 0);
        fitsTheWindow("windowed");
        renderToggleFullScreen(); // and back
        EXPECT_EQ(FULLSCREEN, 4097);
        fitsTheWindow("full screen again");
        EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u) << "after F10 too";
        std::string log = home.log();
        EXPECT_NE(log.find(REFUSED, log.find(REFUSED) + 1), std::string::npos) << "said again after F10: " << log;
        EXPECT_EQ(fboBuilt.captureW, 1280) << "the window-size target follows the window";
    }
}

TEST_F(WindowTest, NewSizeRefitsTheViewport)
{
    TestWindow w;
    ASSERT_TRUE(w.opened) << home.log();
    PixelReader px;
    SCREEN_X = 1024;
    SCREEN_Y = 768;
    FIT_TO_SCREEN = 1;
    renderMakeNewRes();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    EXPECT_EQ(dw, 1024);
    EXPECT_EQ(dh, 768);
    EXPECT_EQ(viewportText(glViewportNow(px)), "0,96,1024,576");
    EXPECT_FLOAT_EQ(OverlayOffset1y, 0.125f);
    EXPECT_FLOAT_EQ(EF_scaleY, 0.75f);
    EXPECT_EQ(swapPacesLoop, 0) << "vertical sync is off";
}

// After a change of fitting the size in force is kept when the new list holds it, else the list's entry 2 is
// applied; either way the old entry and size are kept for the options screen's undo and its timer starts.
TEST_F(WindowTest, FindGoodResKeepsAListedSizeOrFallsBackAndWaitsForConfirmation)
{
    TestWindow w;
    ASSERT_TRUE(w.opened) << home.log();
    SDL_DisplayMode modes[3] = {};
    const int sizes[3][2] = {{1920, 1080}, {1600, 900}, {1024, 768}};
    for (int i = 0; i < 3; i++) {
        modes[i].format = SDL_PIXELFORMAT_RGB888;
        modes[i].w = sizes[i][0];
        modes[i].h = sizes[i][1];
        modes[i].refresh_rate = 60;
    }
    renderBuildModeLists(modes, 3);

    // A 16:9 fitting: list 2 holds 1280 x 720 after 427 x 240, 853 x 480 and 1024 x 576.
    FIT_TO_SCREEN = 1;
    ASSERT_EQ(optionsModeList(), 2);
    opResIndex = 7;
    RES_TIMER = 0;
    findGoodRes();
    EXPECT_EQ(opResIndex, 3);
    EXPECT_EQ(opOldResIndex, 7);
    EXPECT_EQ(SCREEN_X, 1280);
    EXPECT_EQ(SCREEN_Y, 720);
    EXPECT_EQ(RES_OLD_X, 1280);
    EXPECT_EQ(RES_OLD_Y, 720);
    EXPECT_EQ(RES_TIMER, 600);

    // Stretched, in a size list 3 lacks: its entry 2, 1024 x 768, is applied to the window.
    FIT_TO_SCREEN = 2;
    SCREEN_X = 1000;
    SCREEN_Y = 700;
    findGoodRes();
    EXPECT_EQ(opResIndex, 2);
    EXPECT_EQ(opOldResIndex, 3);
    EXPECT_EQ(SCREEN_X, 1024);
    EXPECT_EQ(SCREEN_Y, 768);
    EXPECT_EQ(RES_OLD_X, 1000);
    EXPECT_EQ(RES_OLD_Y, 700);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    EXPECT_EQ(dw, 1024);
    EXPECT_EQ(dh, 768);

    // A full-screen list the display left empty offers the fixed sizes instead: nothing reads past it.
    modeK[0] = 0;
    FIT_TO_SCREEN = 5; // above 2: list 0
    ASSERT_EQ(optionsModeList(), 1);
    findGoodRes();
    EXPECT_EQ(SCREEN_X, 1280);
    EXPECT_EQ(SCREEN_Y, 720);
    EXPECT_EQ(opResIndex, 2) << "the window's fallback entry of the fixed sizes";
}
