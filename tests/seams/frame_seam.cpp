// The frame's layer order, its two paths and the plain path's stand-ins, with every layer of the other modules
// replaced by a recorder that writes into the GL trace. This program links the frame, the GL table with its
// recorder, the settings and the log alone.
#include "effects/hud.h"
#include "effects/hudlists.h"
#include "effects/labels.h"
#include "effects/particle.h"
#include "frontend/screens.h"
#include "render/camera.h"
#include "render/display.h"
#include "render/frame.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/renderer.h"
#include "render/rendertarget.h"
#include "render/tilemap.h"
#include "render/worldobjects.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/limiter.h"
#include "shell/replay.h"
#include "support/glrecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// ---- the state the frame reads, owned elsewhere in the program ----
int32_t GAME_STATE = GAME_STATE_PLAY;
int32_t CURRENT_SCREEN = 0;
int32_t CURRENT_FRAME = 0;
int32_t ms[256];
uint8_t msIndex = 0;
float cameraPosition[2];
AiAgent* girlAI = nullptr;
float EF_flame_timer = 0.0f;
float EF_ring_timer = 1.0f;
float EF_ring_actual_pos[2];
float EF_overlay_index = 0.0f;
static bool shaderReady = false;
bool glslShaderPathReady() { return shaderReady; }
// The paper keeps its own pass here: what the frame records is its list's call.
int32_t glslPaperInPost = 0;
bool glslPostTakesPaper(const GlslPaper&, bool) { return false; }
GlslPaper glslPaper;
// Nor from the renderer's kept paper: none is made.
unsigned int keptPaperTexture = 0;
bool keptPaperRefused = false;
unsigned int renderKeptPaper(float, float) { return 0; }
// No effect reaches only part of the screen, and the HUD's frame covers nothing: the scene quad is drawn whole.
bool glslEffectsBox(ScreenRect*) { return false; }
bool glslPostStill() { return true; }
std::vector<ScreenRect> hudFrameOpaque, hudFrameOpen;
bool hudFramePanelsCopied = false;
bool hudCopyFramePanels() { return false; }
const ScreenRect* parallaxCoveredAfter = nullptr;
size_t parallaxCoveredAfterCount = 0;
int32_t fboBound = 0;
int32_t HurtPulse = 0;
int32_t drawFrameCount = 0;
int32_t vpX, vpY, vpW, vpH;
float OverlayOffset1x, OverlayOffset1y, OverlayOffset2x, OverlayOffset2y;
float EF_scaleX = 1.0f, EF_scaleY = 1.0f;
unsigned int paperTextureGL = 31, paperTextureDL = 32;
int32_t paperTexelsW = 0, paperTexelsH = 0;
unsigned int spFlameGL = 33, spRingGL = 34;
static int32_t supersample = 1;
int32_t determineSupersample() { return supersample; }

// ---- recorders in place of the layers ----
static void note(const char* name, float a, float b) { glTrace.push_back(glCallText(name, a, b)); }
void renderParallaxUnderMap(int x, int y) { note("renderParallaxUnderMap", (float)x, (float)y); }
// The parallax has a backdrop to copy into the scene target when a test gives it one.
static bool backdropCopied = false;
bool parallaxCopyBackdrop(int x, int y)
{
    note("parallaxCopyBackdrop", (float)x, (float)y);
    return backdropCopied;
}
void renderMakeList(int x, int y) { note("renderMakeList", (float)x, (float)y); }
void renderObjectsPre(float x, float y) { note("renderObjectsPre", x, y); }
void renderOutlineMap(float x, float y) { note("renderOutlineMap", x, y); }
// The objects also note the effect scales, which the shader path sets to 1 while the scene is drawn.
void renderObjectsMid(float x, float y)
{
    note("renderObjectsMid", x, y);
    note("scales", EF_scaleX, EF_scaleY);
}
void renderParticle(int x, int y) { note("renderParticle", (float)x, (float)y); }
void renderTileMap(float x, float y) { note("renderTileMap", x, y); }
void renderLabels(int x, int y) { note("renderLabels", (float)x, (float)y); }
void renderCheckpointBlock(int x, int y) { note("renderCheckpointBlock", (float)x, (float)y); }
void renderHud(int x, int y) { note("renderHud", (float)x, (float)y); }
void fboBindTMP1() { glTrace.push_back("fboBindTMP1()"); }
void fboBind(int32_t target) { glTrace.push_back(glCallText("fboBind", target)); }
void glslKeepScreen() { glTrace.push_back("glslKeepScreen()"); }
void glslUseProgram(int32_t on) { glTrace.push_back(glCallText("glslUseProgram", on)); }
// The clocks of a drawn frame, with the scales they map the effect positions by.
void glslShaderCalc(const int32_t* hurtPulse, int32_t n)
{
    glTrace.push_back(glCallText("glslShaderCalc", *hurtPulse, n));
    note("calc scales", EF_scaleX, EF_scaleY);
}

namespace {

struct FrameSeam : ::testing::Test {
    AiAgent girl{};
    void SetUp() override
    {
        configResetDefaults();
        glRecorderInstall();
        GAME_STATE = GAME_STATE_PLAY;
        CURRENT_SCREEN = 0;
        CURRENT_FRAME = 0;
        SHADER_FLAG = 0;
        DRAW_PAPER_TEXTURE = 1;
        FULLSCREEN = 0;
        SHOW_FPS = 0;
        shaderReady = false;
        fboBound = 0;
        HurtPulse = 7;
        drawFrameCount = 300;
        supersample = 1;
        backdropCopied = false;
        girl = AiAgent{};
        girl.x = 2000.0f;
        girl.y = 1000.0f;
        girlAI = &girl;
        cameraPosition[0] = 1000.7f;
        cameraPosition[1] = 2000.3f;
        EF_flame_timer = 0.0f;
        EF_ring_timer = 1.0f;
        EF_overlay_index = 0.0f;
        EF_scaleX = 0.75f;
        EF_scaleY = 1.0f;
        vpX = 160;
        vpY = 0;
        vpW = 960;
        vpH = 540;
        OverlayOffset1x = 0.125f;
        OverlayOffset1y = 0.0f;
        OverlayOffset2x = 0.875f;
        OverlayOffset2y = 1.0f;
    }
    void TearDown() override { girlAI = nullptr; }
};

bool has(const std::string& call) { return std::find(glTrace.begin(), glTrace.end(), call) != glTrace.end(); }

// The trace from the first call that begins with `from` up to and including the first after it that begins with
// `to`.
std::vector<std::string> span(const std::string& from, const std::string& to)
{
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& c : glTrace) {
        if (!inside && c.rfind(from, 0) == 0)
            inside = true;
        if (inside) {
            out.push_back(c);
            if (out.size() > 1 && c.rfind(to, 0) == 0)
                break;
        }
    }
    return out;
}

} // namespace

TEST_F(FrameSeam, PlainPathDrawsTheLayersInOrderWithWorldAndScreenOffsets)
{
    render();
    // World offsets trunc(camera), screen offsets trunc(camera x 0.75); the paper at a tenth of the camera.
    const std::vector<std::string> expected = {
        "glClear(16384)",
        // The clocks of a drawn frame, before the layers, with the window's scales.
        "glslShaderCalc(7,300)",
        "calc scales(0.75,1)",
        "renderParallaxUnderMap(1000,2000)",
        "renderMakeList(1000,2000)",
        "renderObjectsPre(750,1500)",
        "renderOutlineMap(1000,2000)",
        "renderObjectsMid(750,1500)",
        "scales(0.75,1)",
        "renderParticle(750,1500)",
        "renderTileMap(1000,2000)",
        "renderLabels(750,1500)",
        "renderCheckpointBlock(750,1500)",
        "glBindTexture(3553,31)",
        "glBlendFunc(0,768)",
        "glPushMatrix()",
        glCallText("glTranslatef", -100.07f, -200.03f, 0.0f),
        "glCallList(32)",
        "glPopMatrix()",
        "glBlendFunc(770,771)",
        "renderHud(750,1500)",
    };
    EXPECT_EQ(glTraceMismatch(glTrace, expected), "");
    EXPECT_FLOAT_EQ(paperTextureOffset1x, -100.07f);
    EXPECT_FLOAT_EQ(paperTextureOffset1y, -200.03f);
}

TEST_F(FrameSeam, NegativeCameraTruncatesTowardZero)
{
    cameraPosition[0] = -10.5f;
    cameraPosition[1] = -3.2f;
    render();
    EXPECT_TRUE(has("renderParallaxUnderMap(-10,-3)"));
    EXPECT_TRUE(has("renderObjectsPre(-7,-2)"));
    EXPECT_TRUE(has("renderHud(-7,-2)"));
}

TEST_F(FrameSeam, ConditionsOfThePathsAndTheStandIns)
{
    struct Case {
        const char* name;
        int32_t shaderFlag, linked, gameState, screen, paper;
        float flame, ring, overlay;
        bool shaderPath, paperDrawn, flameDrawn, ringDrawn, tintDrawn;
    };
    const Case cases[] = {
        {"plain, nothing running", 0, 0, GAME_STATE_PLAY, 0, 1, 0.0f, 1.0f, 0.0f, false, true, false, false, false},
        {"plain, all three", 0, 0, GAME_STATE_PLAY, 0, 1, 1.5f, 0.25f, 1.0f, false, true, true, true, true},
        {"plain, parked ring", 0, 0, GAME_STATE_PLAY, 0, 1, 0.0f, 0.9f, 0.0f, false, true, false, true, false},
        {"plain, no paper: no tint", 0, 0, GAME_STATE_PLAY, 0, 0, 1.5f, 0.5f, 2.0f, false, false, true, true, false},
        {"shaders set but not linked", 2, 0, GAME_STATE_PLAY, 0, 1, 1.5f, 0.5f, 1.0f, false, true, true, true, true},
        {"shader path", 2, 1, GAME_STATE_PLAY, 0, 1, 1.5f, 0.5f, 1.0f, true, true, false, false, false},
        {"shader path in a replay", 1, 1, GAME_STATE_REPLAY, 0, 1, 0.0f, 1.0f, 0.0f, true, true, false, false, false},
        {"shader path under the pause", 2, 1, GAME_STATE_MENU, SCREEN_PAUSE, 0, 0.0f, 1.0f, 0.0f, true, false, false,
         false, false},
        {"title card: plain", 2, 1, GAME_STATE_MENU, SCREEN_START_TITLE, 1, 1.5f, 0.5f, 3.0f, false, true, true, true,
         true},
        {"results: plain", 2, 1, GAME_STATE_MENU, SCREEN_END_TITLE, 1, 0.0f, 1.0f, 0.0f, false, true, false, false,
         false},
    };
    for (const Case& c : cases) {
        SetUp();
        SHADER_FLAG = c.shaderFlag;
        shaderReady = c.linked;
        GAME_STATE = c.gameState;
        CURRENT_SCREEN = c.screen;
        DRAW_PAPER_TEXTURE = c.paper;
        EF_flame_timer = c.flame;
        EF_ring_timer = c.ring;
        EF_overlay_index = c.overlay;
        EXPECT_EQ(renderTakesShaderPath(), c.shaderPath) << c.name;
        render();
        EXPECT_EQ(has("fboBindTMP1()"), c.shaderPath) << c.name;
        EXPECT_EQ(has("glslUseProgram(1)"), c.shaderPath) << c.name;
        EXPECT_EQ(has("glCallList(32)"), c.paperDrawn) << c.name;
        EXPECT_EQ(has("glBindTexture(3553,33)"), c.flameDrawn) << c.name;
        EXPECT_EQ(has("glBindTexture(3553,34)"), c.ringDrawn) << c.name;
        EXPECT_EQ(has("glDisable(3553)"), c.tintDrawn) << c.name;
        EXPECT_EQ(glTrace.back(), "renderHud(750,1500)") << c.name;
    }
}

TEST_F(FrameSeam, ShaderPathDrawsTheSceneTargetThenTheScreenQuadThenTheHud)
{
    SHADER_FLAG = 2;
    shaderReady = true;
    supersample = 2;
    render();
    // The targets are kept current before the scene target is bound; the clocks of the frame run once it is,
    // with the effect positions spanning the whole scene texture. The caller's target is cleared only when it is
    // bound again for the scene quad.
    std::vector<std::string> start(glTrace.begin(), glTrace.begin() + 9);
    EXPECT_EQ(glTraceMismatch(start,
                              {"glslKeepScreen()", "fboBindTMP1()", "glViewport(0,0,2560,1440)",
                               "parallaxCopyBackdrop(1000,2000)", "glClear(16384)", "glslShaderCalc(7,300)",
                               "calc scales(1,1)", "renderParallaxUnderMap(1000,2000)", "renderMakeList(1000,2000)"}),
              "");
    EXPECT_TRUE(has("scales(1,1)")) << "the layers are drawn with the scene's scales";
    // The whole scene target fills the viewport, as the plain path draws the scene into it, unblended; the bars
    // beside the viewport are cleared first.
    const std::vector<std::string> end = {
        "glBlendFunc(770,771)", "fboBind(0)",        "glClear(16384)",      "glViewport(160,0,960,540)",
        "glslUseProgram(1)",    "glDisable(3042)",   "glBegin(9)",          "glTexCoord2f(0,1)",
        "glVertex2f(0,0)",      "glTexCoord2f(1,1)", "glVertex2f(1280,0)",  "glTexCoord2f(1,0)",
        "glVertex2f(1280,720)", "glTexCoord2f(0,0)", "glVertex2f(0,720)",   "glEnd()",
        "glEnable(3042)",       "glslUseProgram(0)", "renderHud(750,1500)",
    };
    EXPECT_EQ(glTraceMismatch(span("glBlendFunc(770,771)", "renderHud"), end), "");
    EXPECT_EQ(EF_scaleX, 0.75f) << "the window's scales are back after the frame";
    EXPECT_EQ(EF_scaleY, 1.0f);
}

// Where the parallax copies its backdrop into the scene target, which it then fills, the target is not cleared;
// the plain path asks for no copy.
TEST_F(FrameSeam, ABackdropCopiedInReplacesTheSceneTargetsClear)
{
    SHADER_FLAG = 2;
    shaderReady = true;
    backdropCopied = true;
    render();
    EXPECT_EQ(glTraceMismatch(span("fboBindTMP1()", "glslShaderCalc"),
                              {"fboBindTMP1()", "glViewport(0,0,1280,720)", "parallaxCopyBackdrop(1000,2000)",
                               "glslShaderCalc(7,300)"}),
              "");
    SetUp();
    backdropCopied = true;
    render();
    EXPECT_FALSE(has("parallaxCopyBackdrop(1000,2000)"));
    EXPECT_TRUE(has("glClear(16384)"));
}

TEST_F(FrameSeam, BothPathsEndInTheTargetTheCallerBound)
{
    for (bool shader : {false, true}) {
        SetUp();
        SHADER_FLAG = 2;
        shaderReady = shader;
        fboBound = 2; // a caller capturing the frame
        render();
        EXPECT_EQ(has("fboBind(2)"), shader) << "the shader path binds the capture target again";
        EXPECT_FALSE(has("fboBind(0)")) << (shader ? "shader" : "plain") << " path";
        // The plain path draws its clocks with the window's scales.
        if (!shader) {
            EXPECT_TRUE(has("calc scales(0.75,1)"));
        }
    }
}

TEST_F(FrameSeam, FlameSpriteFollowsTheGirlAndTheFrameCounter)
{
    EF_flame_timer = 1.75f;
    CURRENT_FRAME = 125; // 125 mod 60 = 5: the sixth cell of the first row
    girl.x = 1200.0f;
    girl.y = 2100.0f;
    render();
    const std::vector<std::string> expected = {
        "glBindTexture(3553,33)",
        "glPushMatrix()",
        "glBlendFunc(1,1)",
        // trunc(1204 x 0.75) - 750, trunc(2061 x 0.75) - 1500 - 1
        glCallText("glTranslatef", 153.0f, 44.0f, 0.0f),
        glCallText("glScalef", 1.75f, 1.75f, 1.0f),
        "glBegin(7)",
        glCallText("glTexCoord2f", 0.625f, 0.0f),
        "glVertex2f(-96,-89)",
        glCallText("glTexCoord2f", 0.75f, 0.0f),
        "glVertex2f(96,-89)",
        glCallText("glTexCoord2f", 0.75f, 0.125f),
        "glVertex2f(96,96)",
        glCallText("glTexCoord2f", 0.625f, 0.125f),
        "glVertex2f(-96,96)",
        "glEnd()",
        "glBlendFunc(770,771)",
        "glPopMatrix()",
    };
    EXPECT_EQ(glTraceMismatch(span("glBindTexture(3553,33)", "glPopMatrix"), expected), "");
    CURRENT_FRAME = 59 + 60 * 7; // the last cell used: column 3 of row 7
    glTrace.clear();
    render();
    EXPECT_TRUE(has(glCallText("glTexCoord2f", 0.375f, 0.875f)));
}

TEST_F(FrameSeam, RingSpriteGrowsAndFadesWithItsClock)
{
    EF_ring_timer = 0.25f;
    EF_ring_actual_pos[0] = 1100.0f;
    EF_ring_actual_pos[1] = 2099.0f;
    render();
    const std::vector<std::string> expected = {
        "glBindTexture(3553,34)",
        "glTexParameteri(3553,10240,9729)",
        "glTexParameteri(3553,10241,9729)",
        "glPushMatrix()",
        "glBlendFunc(770,1)",
        // trunc(1100 x 0.75) - 750, trunc(2100 x 0.75) - 1500 - 1
        glCallText("glTranslatef", 75.0f, 74.0f, 0.0f),
        glCallText("glScalef", 0.6625f, 0.6625f, 1.0f),
        glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 0.6625f * 0.6625f),
        "glBegin(7)",
        "glTexCoord2f(0,0)",
        "glVertex2f(-198,-198)",
        "glTexCoord2f(1,0)",
        "glVertex2f(199,-198)",
        "glTexCoord2f(1,1)",
        "glVertex2f(199,199)",
        "glTexCoord2f(0,1)",
        "glVertex2f(-198,199)",
        "glEnd()",
        "glColor4f(1,1,1,1)",
        "glBlendFunc(770,771)",
        "glTexParameteri(3553,10240,9728)",
        "glTexParameteri(3553,10241,9728)",
        "glPopMatrix()",
    };
    EXPECT_EQ(glTraceMismatch(span("glBindTexture(3553,34)", "glPopMatrix"), expected), "");
}

TEST_F(FrameSeam, TintCoversTheScreenRedOrSepia)
{
    EF_overlay_index = 3.0f;
    render();
    const std::vector<std::string> expected = {
        "glDisable(3553)",    glCallText("glColor4f", 1.0f, 0.662745f, 0.239215f, 0.2f),
        "glBegin(7)",         "glVertex2f(0,0)",
        "glVertex2f(1280,0)", "glVertex2f(1280,720)",
        "glVertex2f(0,720)",  "glEnd()",
        "glEnable(3553)",     "glColor4f(1,1,1,1)",
    };
    EXPECT_EQ(glTraceMismatch(span("glDisable(3553)", "glColor4f(1,1,1,1)"), expected), "");
    glTrace.clear();
    EF_overlay_index = 2.5f;
    render();
    EXPECT_TRUE(has(glCallText("glColor4f", 1.0f, 0.0f, 0.0f, 0.2f)));
}

TEST_F(FrameSeam, EveryFrameStartsCleared)
{
    // Windowed and in full screen alike, so no earlier frame shows through gaps in the background.
    for (int32_t full : {0, 4097}) {
        for (int32_t frame : {0, 1, 255, 256}) {
            glTrace.clear();
            FULLSCREEN = full;
            CURRENT_FRAME = frame;
            render();
            EXPECT_EQ(std::count(glTrace.begin(), glTrace.end(), "glClear(16384)"), 1)
                << "full screen " << full << ", frame " << frame;
        }
    }
}

TEST_F(FrameSeam, FrameTimeGraphDrawsOldestFirst)
{
    SHOW_FPS = 1;
    WAIT_TIME_DELAY = 62;
    VSYNCH_FLAG = 0;
    for (int i = 0; i < 256; i++)
        ms[i] = 16;
    msIndex = 200;
    ms[201] = 20; // the oldest entry is the one after the cursor
    render();
    auto hud = std::find(glTrace.begin(), glTrace.end(), "renderHud(750,1500)");
    ASSERT_NE(hud, glTrace.end());
    std::vector<std::string> graph(hud + 1, glTrace.end());
    ASSERT_GE(graph.size(), 30u);
    // The black panel (no vertical sync), then the limiter mark, grey since d = 62 / 8 = 7.75 is below 20.
    EXPECT_EQ(
        glTraceMismatch(std::vector<std::string>(graph.begin(), graph.begin() + 12),
                        {"glPushMatrix()", "glDisable(3553)", "glColor3f(0,0,0)", "glBegin(7)", "glVertex2f(10,10)",
                         "glVertex2f(266,10)", "glVertex2f(266,72)", "glVertex2f(10,72)", "glEnd()",
                         "glColor3f(0.75,0.75,0.75)", "glBegin(7)", glCallText("glVertex2f", 10.0f, 63.25f)}),
        "");
    // The first pair of dots: 20 ms is 50 frames per second, 12.5 below the top line, and a blue dot at 71 - 20.
    auto red = std::find(graph.begin(), graph.end(), "glColor3f(1,0,0)");
    ASSERT_LT(red + 23, graph.end());
    EXPECT_EQ(red[2], glCallText("glVertex2f", 10.0f, 22.5f));
    EXPECT_EQ(red[7], "glColor3f(0,0,1)");
    EXPECT_EQ(red[9], glCallText("glVertex2f", 10.0f, 51.0f));
    // The next pass took 16 ms: 62.5 frames per second on the top line, and a green dot at 55.
    EXPECT_EQ(red[16], "glVertex2f(11,10)");
    EXPECT_EQ(red[21], "glColor3f(0,1,0)");
    EXPECT_EQ(red[23], glCallText("glVertex2f", 11.0f, 55.0f));
    EXPECT_EQ(graph[graph.size() - 3], "glEnable(3553)");
    EXPECT_EQ(graph.back(), "glPopMatrix()");
}

TEST(FrameFigures, PaperOffsetsWrapIntoOneRepeat)
{
    struct Case {
        float camera, span, expected;
    };
    const Case cases[] = {
        {12900.0f, 1280.0f, -10.0f}, {-100.0f, 1280.0f, -1270.0f}, {100.0f, 720.0f, -10.0f},    {0.0f, 1280.0f, 0.0f},
        {12800.0f, 1280.0f, 0.0f},   {7200.0f, 720.0f, 0.0f},      {-7250.0f, 720.0f, -715.0f}, {1e9f, 1280.0f, 0.0f},
    };
    for (const Case& c : cases) {
        float o = paperOffset(c.camera, c.span);
        EXPECT_NEAR(o, c.expected, 1e-3f) << "camera " << c.camera;
        EXPECT_TRUE(o <= 0.0f && o > -c.span) << "camera " << c.camera;
    }
}

TEST(FrameFigures, RingSizeAndAlpha)
{
    struct Case {
        float timer, size, alpha;
    };
    const Case cases[] = {{0.25f, 0.6625f, 0.43890625f},
                          {0.75f, 0.6625f, 0.43890625f},
                          {0.9f, 0.451f, 0.203401f},
                          {0.0f, 0.31f, 0.0961f},
                          {0.5f, 1.015f, 1.030225f}};
    for (const Case& c : cases) {
        RingSprite r = ringSprite(c.timer);
        EXPECT_NEAR(r.size, c.size, 1e-5f) << "timer " << c.timer;
        EXPECT_NEAR(r.alpha, c.alpha, 1e-5f) << "timer " << c.timer;
    }
}

TEST(FrameFigures, FrameTimeDots)
{
    EXPECT_EQ(fpsDotY(0), 10.0f) << "a pass of 0 ms is off the top, not a division by zero";
    EXPECT_EQ(fpsDotY(16), 10.0f);
    EXPECT_EQ(fpsDotY(20), 22.5f);
    EXPECT_EQ(fpsDotY(1000), 71.5f);
    EXPECT_EQ(msDotY(17), 54.0f);
}
