// The renderer's GL call sequences against the recording device (no window), and the loading pictures'
// alpha curves.
#include "render/image.h"
#include "render/renderer.h"
#include "rendertest.h"
#include "shell/log.h"
#include "support/glrecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Compares the GL calls that renderer functions make with expected lists written out as text, so
// no window or driver is needed. The three call tests first install the recorder, which starts an
// empty trace, then run one renderer function and match glTrace against lines built with
// glCallText. An empty string from glTraceMismatch means the two agree, so a changed order or
// argument fails the test. The last test needs no recorder and samples the alpha functions at
// chosen times.
TEST(RendererCalls, FixedState)
{
    glRecorderInstall();
    renderSetFixedState();
    const std::vector<std::string> want = {
        glCallText("glOrtho", 0.0, 1280.0, 720.0, 0.0, 0.0, 1.0),
        glCallText("glEnable", GL_TEXTURE_2D),
        glCallText("glTexEnvf", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, (float)GL_MODULATE),
        glCallText("glEnable", GL_BLEND),
        glCallText("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
    };
    EXPECT_EQ(glTraceMismatch(glTrace, want), "");
}

TEST(RendererCalls, TextureUploadReportsEachStepWhenNamed)
{
    PrivateHome home;
    // Set after PrivateHome, whose constructor puts the settings back to their defaults.
    DEBUG_FLAG = 1;
    glRecorderInstall();
    // The upload fails; the six steps before it do not.
    glErrorQueue = {0, 0, 0, 0, 0, 0, GL_INVALID_VALUE};
    const uint8_t texels[4 * 2 * 4] = {};
    // With a name given, each of the seven calls is followed by one glGetError, so the seventh
    // queued code falls to glTexImage2D.
    unsigned int tex = renderMakeTexture(texels, 4, 2, "Content/loading_background.png");
    // A failed upload still returns the generated texture name, not 0.
    EXPECT_EQ(tex, 1u);
    const std::string error = glCallText("glGetError");
    const std::vector<std::string> want = {
        glCallText("glGenTextures", 1, (GLuint*)&tex),
        error,
        glCallText("glBindTexture", GL_TEXTURE_2D, 1),
        error,
        glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT),
        error,
        glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT),
        error,
        glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST),
        error,
        glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST),
        error,
        glCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, (const void*)texels),
        error,
    };
    EXPECT_EQ(glTraceMismatch(glTrace, want), "");
    // The whole log is compared, so the six steps that read 0 must leave no line.
    EXPECT_EQ(home.log(), "INIT glTexImage2D Content/loading_background.png GL_INVALID_VALUE\n");

    // Unnamed uploads read no error state.
    glRecorderInstall();
    renderMakeTexture(texels, 4, 2, nullptr);
    // One glGenTextures, one glBindTexture, four glTexParameteri and one glTexImage2D; the named
    // upload's 14 entries went with the second install.
    EXPECT_EQ(glTrace.size(), 7u);
    for (const std::string& c : glTrace)
        EXPECT_NE(c, error);
}

TEST(RendererCalls, LoadingFrameCoversTheVirtualScreen)
{
    glRecorderInstall();
    renderLoadingFrame(5, 0.25f);
    // The colour comes before glBegin and so holds for all four corners; under GL_MODULATE its
    // 0.25 scales the texture's alpha. Corners run clockwise from the top left, as the projection
    // has y growing downwards.
    const std::vector<std::string> want = {
        glCallText("glClear", GL_COLOR_BUFFER_BIT),
        glCallText("glBindTexture", GL_TEXTURE_2D, 5),
        glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 0.25f),
        glCallText("glBegin", GL_QUADS),
        glCallText("glTexCoord2f", 0.0f, 0.0f),
        glCallText("glVertex2f", 0.0f, 0.0f),
        glCallText("glTexCoord2f", 1.0f, 0.0f),
        glCallText("glVertex2f", 1280.0f, 0.0f),
        glCallText("glTexCoord2f", 1.0f, 1.0f),
        glCallText("glVertex2f", 1280.0f, 720.0f),
        glCallText("glTexCoord2f", 0.0f, 1.0f),
        glCallText("glVertex2f", 0.0f, 720.0f),
        glCallText("glEnd"),
    };
    EXPECT_EQ(glTraceMismatch(glTrace, want), "");
}

TEST(RendererCalls, LoadingAlphaCurves)
{
    // The ramps last 500 ms: t / 500 going in, 1 - t / 500 going out, both held at their end value
    // afterwards. The splash holds 1 until 2500, then falls as (3000 - t) / 500, so 2750 gives
    // 0.5, and it stays at 0 past 3000 instead of turning negative.
    const struct {
        uint32_t t;
        float splash, in, out;
    } cases[] = {
        {0, 0.0f, 0.0f, 1.0f},    {1, 0.002f, 0.002f, 0.998f}, {250, 0.5f, 0.5f, 0.5f},  {499, 0.998f, 0.998f, 0.002f},
        {500, 1.0f, 1.0f, 0.0f},  {501, 1.0f, 1.0f, 0.0f},     {2500, 1.0f, 1.0f, 0.0f}, {2501, 0.998f, 1.0f, 0.0f},
        {2750, 0.5f, 1.0f, 0.0f}, {3000, 0.0f, 1.0f, 0.0f},    {3500, 0.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(splashAlpha(c.t), c.splash, 1e-6) << "splash at " << c.t << " ms";
        EXPECT_NEAR(fadeInAlpha(c.t), c.in, 1e-6) << "fade in at " << c.t << " ms";
        EXPECT_NEAR(fadeOutAlpha(c.t), c.out, 1e-6) << "fade out at " << c.t << " ms";
    }
}
