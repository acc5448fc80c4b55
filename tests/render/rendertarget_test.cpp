// The render targets: their sizes under Xvfb for windows, fittings and supersample factors, their rebuild on a
// change, and the status check and clean-up against the recording GLDevice.
#include "render/posteffects.h"
#include "render/rendertarget.h"
#include "rendertest.h"
#include "support/glrecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct RenderTargetWindow : ::testing::Test {
    PrivateHome home;
    TestWindow window;
    GlQueries gl;
    void SetUp() override
    {
        ASSERT_TRUE(window.opened) << SDL_GetError();
        DEBUG_FLAG = 1;
        SHADER_FLAG = 0;
    }
    void TearDown() override { fboCleanup(); }
    // The size of a window whose virtual screen is fitted by fit; the window itself stays as it is, since the
    // targets depend only on these values.
    void resize(int32_t w, int32_t h, int32_t fit, int32_t force)
    {
        SCREEN_X = w;
        SCREEN_Y = h;
        FIT_TO_SCREEN = fit;
        FORCE_SUPERSAMPLE = force;
        renderMakeNewRes(); // the window takes the size: the viewport fits the window as it really is
    }
    // A colour cleared into a target, read back at two corners.
    std::string clearedCorners(int32_t target, int32_t w, int32_t h)
    {
        fboBind(target);
        GLDevice.glViewport(0, 0, w, h);
        GLDevice.glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        GLDevice.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        PixelReader px;
        std::string s = rgbText(px.at(0, 0)) + " " + rgbText(px.at(w - 1, h - 1));
        fboUnbind();
        return s;
    }
};

std::string sizeText(std::pair<int, int> s) { return std::to_string(s.first) + "x" + std::to_string(s.second); }

} // namespace

TEST_F(RenderTargetWindow, SizesFollowTheWindowTheFittingAndTheSupersampleFactor)
{
    struct Case {
        int32_t w, h, fit, force;
        const char* scene;
        const char* capture;
    };
    const Case cases[] = {
        {1280, 720, 1, 0, "1280x720", "1280x720"},
        {2560, 1440, 1, 0, "2560x1440", "2560x1440"}, // the 16:9 viewport is 2560 wide: factor 2
        {2560, 1440, 0, 0, "1280x720", "2560x1440"},  // the fixed size 2133 x 1200: factor 1
        {1280, 720, 1, 3, "3840x2160", "1280x720"},   // forced, whatever the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + ", fit " + std::to_string(c.fit) + ", force " +
                     std::to_string(c.force));
        resize(c.w, c.h, c.fit, c.force);
        EXPECT_EQ(GAME_STATE, GAME_STATE_MENU) << home.log();
        EXPECT_EQ(fboBuilt.sceneComplete, 1);
        EXPECT_EQ(fboBuilt.captureComplete, 1);
        EXPECT_EQ(FBO_INIT_FLAG, 1);
        EXPECT_EQ(sizeText(gl.textureSize(tmpTexture1)), c.scene);
        EXPECT_EQ(sizeText(gl.textureSize(tmpTexture2)), c.capture);
        EXPECT_EQ(clearedCorners(TARGET_SCENE, fboBuilt.sceneW, fboBuilt.sceneH), "51,102,153 51,102,153");
        EXPECT_EQ(clearedCorners(TARGET_CAPTURE, fboBuilt.captureW, fboBuilt.captureH), "51,102,153 51,102,153");
    }
    EXPECT_NE(home.log().find("FBO:  ALL is well with EXT Frame Buffer Object.\n"), std::string::npos);
}

TEST_F(RenderTargetWindow, TheFactorIsHeldToTheDriversLargestTexture)
{
    int32_t driver = GLDevice.maxTextureSize;
    GLDevice.maxTextureSize = 4096;
    resize(1280, 720, 1, 20); // 25600 x 14400 asked for
    EXPECT_EQ(fboBuilt.supersample, 3);
    EXPECT_EQ(sizeText(gl.textureSize(tmpTexture1)), "3840x2160");
    EXPECT_EQ(fboBuilt.sceneComplete, 1);
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU) << home.log();
    GLDevice.maxTextureSize = 1000; // not even one 1280-wide scene: factor 1 all the same
    EXPECT_EQ(determineSupersample(), 1);
    GLDevice.maxTextureSize = driver;
}

TEST_F(RenderTargetWindow, EveryChangeRebuildsBothTargetsAndDeletesTheOldOnes)
{
    resize(1280, 720, 1, 0);
    struct Names {
        unsigned int fbo1, tex1, depth1, fbo2, tex2, depth2;
    };
    auto names = [] { return Names{tmpFBO1, tmpTexture1, tmpDepthbuffer1, tmpFBO2, tmpTexture2, tmpDepthbuffer2}; };
    auto allGone = [&](const Names& n) {
        return !gl.isFramebuffer(n.fbo1) && !gl.isTexture(n.tex1) && !gl.isRenderbuffer(n.depth1) &&
            !gl.isFramebuffer(n.fbo2) && !gl.isTexture(n.tex2) && !gl.isRenderbuffer(n.depth2);
    };
    Names before = names();
    ASSERT_TRUE(gl.isFramebuffer(before.fbo1) && gl.isRenderbuffer(before.depth2));

    // A new window size with post effects off: both targets follow, the capture target at the window's size.
    resize(1600, 900, 1, 0);
    EXPECT_TRUE(allGone(before)) << "the old targets and their depth buffers are deleted";
    EXPECT_EQ(sizeText(gl.textureSize(tmpTexture2)), "1600x900");
    EXPECT_EQ(sizeText(gl.textureSize(tmpTexture1)), "1280x720");

    // Kept while nothing changes; rebuilt when the factor or the selected program does.
    before = names();
    glslKeepScreen();
    EXPECT_EQ(tmpFBO1, before.fbo1);
    EXPECT_TRUE(gl.isFramebuffer(before.fbo1));
    FORCE_SUPERSAMPLE = 2;
    glslKeepScreen();
    EXPECT_TRUE(allGone(before));
    EXPECT_EQ(sizeText(gl.textureSize(tmpTexture1)), "2560x1440");
    before = names();
    SHADER_FLAG = 1;
    glslKeepScreen();
    EXPECT_TRUE(allGone(before));
    EXPECT_EQ(fboBuilt.sceneComplete, 1);

    // A capture in progress goes on into the rebuilt capture target.
    fboBindTMP2();
    SHADER_FLAG = 2;
    glslKeepScreen();
    EXPECT_EQ(fboBound, TARGET_CAPTURE);
    fboUnbind();

    // The clean-up deletes everything and leaves the window bound.
    before = names();
    fboCleanup();
    EXPECT_TRUE(allGone(before));
    EXPECT_EQ(tmpFBO1, 0u);
    EXPECT_EQ(fboBound, TARGET_WINDOW);
}

namespace {

GLenum fakeStatus = 36053;
GLenum APIENTRY fakeCheckFramebufferStatus(GLenum) { return fakeStatus; }

} // namespace

TEST(RenderTargets, StatusNamesAndAFatalStatusLetsTheBuildGoOn)
{
    PrivateHome home;
    const struct {
        GLenum status;
        const char* line;
    } cases[] = {
        {36053, ""}, // only a diagnostic, in debug mode
        {36054, "FBO:  GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT\n"},
        {36055, "FBO:  GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT\n"},
        {36057, "FBO:  GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS\n"},
        {36058, "FBO:  GL_FRAMEBUFFER_INCOMPLETE_FORMATS\n"},
        {36059, "FBO:  GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER\n"},
        {36060, "FBO:  GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER\n"},
        {36061, "FBO:  GL_FRAMEBUFFER_UNSUPPORTED\n"},
        {36056, "FBO:  UNKNOWN EXT FBO ERROR\n"},
        {0, "FBO:  UNKNOWN EXT FBO ERROR\n"},
    };
    glRecorderInstall();
    GLDevice.glCheckFramebufferStatus = fakeCheckFramebufferStatus;
    for (const auto& c : cases) {
        home.clearLog();
        GAME_STATE = GAME_STATE_MENU;
        fakeStatus = c.status;
        EXPECT_EQ(CheckFBOStatus(), c.status == 36053) << c.status;
        EXPECT_EQ(home.log(), c.line) << c.status;
        EXPECT_EQ(GAME_STATE, c.status == 36053 ? GAME_STATE_MENU : GAME_STATE_QUIT) << c.status;
    }

    // Before any build the clean-up has nothing to do.
    forgetGlObjects();
    glTrace.clear();
    fboCleanup();
    EXPECT_TRUE(glTrace.empty());

    // An incomplete target is fatal, and the build still makes both and binds the window at the end.
    GAME_STATE = GAME_STATE_MENU;
    fakeStatus = 36061;
    fboInit();
    EXPECT_EQ(std::count(glTrace.begin(), glTrace.end(), "glGenFramebuffers(1,ptr)"), 2);
    EXPECT_EQ(glTrace.back(), "glBindFramebuffer(36160,0)");
    EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
    EXPECT_EQ(FBO_INIT_FLAG, 0);
    EXPECT_EQ(fboBuilt.sceneComplete, 0);
    SHADER_FLAG = 1;
    glslProgramLinked[0] = 1;
    EXPECT_FALSE(glslShaderPathReady()) << "no shader path into an incomplete target";
    glslProgramLinked[0] = 0;

    // The clean-up deletes both depth buffers too.
    glTrace.clear();
    fboCleanup();
    EXPECT_EQ(std::count(glTrace.begin(), glTrace.end(), "glDeleteRenderbuffers(1,ptr)"), 2);
    EXPECT_EQ(std::count(glTrace.begin(), glTrace.end(), "glDeleteFramebuffers(1,ptr)"), 2);
    EXPECT_EQ(std::count(glTrace.begin(), glTrace.end(), "glDeleteTextures(1,ptr)"), 2);
    GAME_STATE = GAME_STATE_MENU;

    // A context without framebuffer objects builds nothing, and a capture goes to the window.
    GLDevice.hasFramebuffers = 0;
    glTrace.clear();
    fboInit();
    fboBindTMP2();
    EXPECT_TRUE(glTrace.empty()) << glTrace.front();
    EXPECT_EQ(fboBound, TARGET_WINDOW);
    EXPECT_FALSE(glslShaderPathReady());
    GLDevice.hasFramebuffers = 1;
}

TEST(RenderTargets, ExtensionSupportIsThePrefixOfAWord)
{
    const char* saved = GL_EXTENSION_STRING;
    const struct {
        const char* list;
        const char* name;
        int32_t found;
    } cases[] = {
        {"GL_ARB_multitexture GL_EXT_framebuffer_object", "GL_EXT_framebuffer_object", 1},
        {"GL_ARB_multitexture GL_EXT_framebuffer_object", "GL_ARB_multi", 1}, // a prefix of a word
        {"GL_ARB_multitexture GL_EXT_framebuffer_object", "GL_EXT_framebuffer_object_x", 0},
        {"GL_ARB_multitexture GL_XGL_EXT_framebuffer", "GL_EXT_framebuffer", 0}, // inside a word
        {"", "GL_EXT_framebuffer_object", 0},
    };
    for (const auto& c : cases) {
        GL_EXTENSION_STRING = c.list;
        EXPECT_EQ(CheckForSupport(c.name), c.found) << c.name << " in \"" << c.list << "\"";
    }
    GL_EXTENSION_STRING = saved;
}
