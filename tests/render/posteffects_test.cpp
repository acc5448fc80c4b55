// The two post-effect programs under Xvfb: how they are built and reported, and what each effect and grade does
// to a known scene, read back from the window at a few points.
#include "render/frame.h"
#include "render/posteffects.h"
#include "render/renderer.h"
#include "render/rendertarget.h"
#include "rendertest.h"
#include "shell/folders.h"
#include "shell/replay.h"
#include "support/glrecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int W = 1280, H = 720;

// The scene coordinate of a window pixel's centre while the viewport fills the window.
double sceneU(int x) { return (x + 0.5) / W; }
double sceneV(int y) { return (y + 0.5) / H; }
double frac(double x) { return x - std::floor(x); }
int byte(double c) { return (int)std::lround(std::fmin(std::fmax(c, 0.0), 1.0) * 255.0); }

// Every effect off, every centre in the middle, no grade.
void effectsOff()
{
    EF_ripple_timer = EF_swirl_timer = EF_ring_timer = EF_explosion_timer = 1.0f;
    EF_teleport_timer = EF_flame_timer = 0.0f;
    EF_ripple_size = 0.36666667f;
    EF_flame_intensity = 0.0f;
    EF_overlay_index = 0.0f;
    EF_indexTimer = 0.0f;
    EF_ripple_x = EF_ripple_y = EF_swirl_x = EF_swirl_y = EF_ring_x = EF_ring_y = 0.5f;
    EF_explosion_x = EF_explosion_y = EF_teleport_x = EF_teleport_y = EF_flame_x = EF_flame_y = 0.5f;
    CURRENT_FRAME = 0;
}

// The scene target filled with one grey.
void sceneGrey(int grey)
{
    fboBindTMP1();
    GLDevice.glViewport(0, 0, W, H);
    float g = (float)grey / 255.0f;
    GLDevice.glClearColor(g, g, g, 1.0f);
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    GLDevice.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// The scene target as 8 x 8 ramps: red = fract(8 u), green = fract(8 v), blue one half, so a pixel's colour tells
// which scene coordinate it was sampled from.
void sceneRamps()
{
    fboBindTMP1();
    GLDevice.glViewport(0, 0, W, H);
    GLDevice.glDisable(GL_TEXTURE_2D);
    GLDevice.glBegin(GL_QUADS);
    for (int cy = 0; cy < 8; cy++)
        for (int cx = 0; cx < 8; cx++) {
            // Virtual y runs down from the top while v runs up from the bottom.
            float x0 = 160.0f * cx, x1 = x0 + 160.0f;
            float yBottom = 720.0f - 90.0f * cy, yTop = yBottom - 90.0f;
            GLDevice.glColor3f(0.0f, 0.0f, 0.5f);
            GLDevice.glVertex2f(x0, yBottom);
            GLDevice.glColor3f(1.0f, 0.0f, 0.5f);
            GLDevice.glVertex2f(x1, yBottom);
            GLDevice.glColor3f(1.0f, 1.0f, 0.5f);
            GLDevice.glVertex2f(x1, yTop);
            GLDevice.glColor3f(0.0f, 1.0f, 0.5f);
            GLDevice.glVertex2f(x0, yTop);
        }
    GLDevice.glEnd();
    GLDevice.glEnable(GL_TEXTURE_2D);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// The ramps' colour at scene coordinate (u, v).
PixelReader::Rgba rampAt(double u, double v) { return {byte(frac(8 * u)), byte(frac(8 * v)), 128, 255}; }

// The scene target through the selected program onto the window.
void drawThrough()
{
    fboUnbind();
    GLDevice.glViewport(0, 0, W, H);
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    renderSceneQuad();
}

bool near(const PixelReader::Rgba& got, const PixelReader::Rgba& want, int tolerance)
{
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance;
}

struct PostEffectsWindow : ::testing::Test {
    PrivateHome home;
    TestWindow window;
    std::string content;

    // The pictures of the post effects: a mid-grey film (the overlay blend's identity), of film x film texels, and
    // a flame sheet whose red channel is full everywhere.
    void writePictures(bool flameSheet, int32_t film = 64)
    {
        content = home.folder + "game/";
        makeFolders(content + "Content/");
        ASSERT_TRUE(
            writeJpeg(content + "Content/fx_filter.jpg", film, film, solidPicture(film, film, 128, 128, 128), 100));
        if (flameSheet) {
            ASSERT_TRUE(writePng(content + "Content/tm_flame.png", 64, 64, solidPicture(64, 64, 255, 0, 0)));
        }
        ASSERT_TRUE(folderSetBaseDirectory(content.c_str()));
    }
    void build()
    {
        renderSetFixedState();
        glslInit();
        fboInit();
        glslMakeScreen();
    }
    void SetUp() override
    {
        ASSERT_TRUE(window.opened) << SDL_GetError();
        DEBUG_FLAG = 1;
        SHADER_FLAG = 1;
        effectsOff();
    }
    void TearDown() override
    {
        glslCleanup();
        fboCleanup();
        SHADER_FLAG = 0;
    }
};

} // namespace

TEST_F(PostEffectsWindow, BothProgramsLinkWithEveryUniformAndTheirTextureUnits)
{
    writePictures(true);
    build();
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU) << home.log();
    EXPECT_EQ(glslProgramLinked[0], 1) << home.log();
    EXPECT_EQ(glslProgramLinked[1], 1) << home.log();
    for (int p = 0; p < 2; p++)
        for (int u = 0; u < GLSL_UNIFORM_COUNT; u++) {
            bool own = p == 1 || (u != U_OVERLAY_TEXTURE && u != U_INDEX);
            EXPECT_EQ(glslVariants[p][GLSL_ALL_EFFECTS].location[u] != -1, own)
                << "PROGRAM" << p + 1 << " " << GLSL_UNIFORM_NAMES[u];
        }
    GlQueries gl;
    GLint unit = 0;
    const struct {
        int program;
        GlslUniform uniform;
        int unit;
    } units[] = {{0, U_RENDER_TEXTURE, 1},
                 {0, U_FLAME_TEXTURE, 3},
                 {1, U_RENDER_TEXTURE, 1},
                 {1, U_OVERLAY_TEXTURE, 2},
                 {1, U_FLAME_TEXTURE, 3}};
    for (const auto& c : units) {
        gl.getUniformiv(c.program == 0 ? program1 : program2,
                        glslVariants[c.program][GLSL_ALL_EFFECTS].location[c.uniform], &unit);
        EXPECT_EQ(unit, c.unit) << "PROGRAM" << c.program + 1 << " " << GLSL_UNIFORM_NAMES[c.uniform];
    }
    // The parked ring's build is made at start-up too, and holds no uniform of the effects it leaves out.
    for (int p = 0; p < 2; p++) {
        const GlslVariant& ring = glslVariants[p][FX_RING];
        EXPECT_EQ(ring.built, 1) << "PROGRAM" << p + 1;
        EXPECT_NE(ring.location[U_RING_TIMER], -1);
        EXPECT_EQ(ring.location[U_SWIRL_TIMER], -1);
        EXPECT_EQ(ring.location[U_FLAME_INTENSITY], -1);
        EXPECT_NE(ring.location[U_OVERLAY_TIMER], -1);
    }
    // The report in the log, with the name of every active uniform.
    std::string log = home.log();
    EXPECT_NE(log.find("GLSL \n\nPROGRAM1\n"), std::string::npos);
    EXPECT_NE(log.find("GLSL \n\nPROGRAM2\n"), std::string::npos);
    EXPECT_NE(log.find("GLSL NOTE: shader program LINKED"), std::string::npos);
    EXPECT_NE(log.find("GLSL \nINIT TEXTURE VARIABLES FOR program2"), std::string::npos);
    EXPECT_NE(log.find("'OverlayTexture'"), std::string::npos);
    EXPECT_NE(log.find("GLSL Frag Source\n"), std::string::npos);
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("GLSL GL_"), std::string::npos) << "no GL error after any step";
}

TEST_F(PostEffectsWindow, ScalesFollowTheViewportInBothPrograms)
{
    writePictures(true, 48); // no pixel centre of 1280 x 720 on an edge of its texels: the film can be premixed
    build();
    GlQueries gl;
    auto scales = [&](unsigned int program, int p) {
        float x = 0, y = 0;
        gl.getUniformfv(program, glslVariants[p][GLSL_ALL_EFFECTS].location[U_SCALE_X], &x);
        gl.getUniformfv(program, glslVariants[p][GLSL_ALL_EFFECTS].location[U_SCALE_Y], &y);
        return std::to_string(x) + "," + std::to_string(y);
    };
    auto buildScales = [&](const GlslVariant& v) {
        float x = 0, y = 0;
        gl.getUniformfv(v.program, v.location[U_SCALE_X], &x);
        gl.getUniformfv(v.program, v.location[U_SCALE_Y], &y);
        return std::to_string(x) + "," + std::to_string(y);
    };
    // PROGRAM2's builds that read the film premixed are made as frames ask for them: one with the ring, in a
    // window whose pixels take the film's texels whole.
    SCREEN_X = 1280;
    SCREEN_Y = 720;
    FIT_TO_SCREEN = 0;
    renderMakeNewRes();
    SHADER_FLAG = 2;
    EF_ring_timer = 0.5f;
    glslUseProgram(1);
    glslUseProgram(0);
    EF_ring_timer = 1.0f;
    ASSERT_EQ(glslPremixedVariants[FX_RING].built, 1);
    // The whole scene fills the viewport, so across counts in widths of it and up is scaled by the viewport's
    // height over its width.
    const struct {
        int32_t w, h, fit;
        const char* scales;
    } cases[] = {
        {1280, 720, 0, "1.000000,0.562500"},
        {1280, 800, 1, "1.000000,0.562500"},  // letterboxed: the viewport is 16:9 still
        {1280, 1024, 2, "1.000000,0.800000"}, // stretched over the window
    };
    for (const auto& c : cases) {
        SCREEN_X = c.w;
        SCREEN_Y = c.h;
        FIT_TO_SCREEN = c.fit;
        renderMakeNewRes(); // the window takes the size: the viewport fits the window as it really is
        SHADER_FLAG = 0;    // with no program selected both still follow
        glslMakeScreen();
        EXPECT_EQ(scales(program1, 0), c.scales) << c.w << " x " << c.h;
        EXPECT_EQ(scales(program2, 1), c.scales) << c.w << " x " << c.h;
        EXPECT_EQ(buildScales(glslVariants[0][FX_RING]), c.scales) << c.w << " x " << c.h << ", the ring's build";
        EXPECT_EQ(buildScales(glslPremixedVariants[FX_RING]), c.scales)
            << c.w << " x " << c.h << ", the ring's build with the film premixed";
    }
}

TEST_F(PostEffectsWindow, ProgramOneIsTheIdentityWithEveryEffectOff)
{
    writePictures(true);
    build();
    sceneRamps();
    std::vector<uint8_t> scene(W * H * 4), shown(W * H * 4);
    PixelReader px;
    px.readPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, scene.data());
    drawThrough();
    px.readPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    int differing = 0, first = -1;
    for (int i = 0; i < W * H; i++)
        for (int k = 0; k < 3; k++)
            if (std::abs(scene[i * 4 + k] - shown[i * 4 + k]) > 1) {
                if (first < 0)
                    first = i;
                differing++;
                break;
            }
    EXPECT_EQ(differing, 0) << "first at window pixel " << first % W << "," << first / W;
}

TEST_F(PostEffectsWindow, EachEffectAndGradeAtAKnownClock)
{
    writePictures(true);
    build();
    ASSERT_EQ(glslProgramLinked[0], 1) << home.log();
    struct Case {
        const char* name;
        int grey; // the scene's grey, or -1 for the ramps
        std::function<void()> set;
        int x, y;
        PixelReader::Rgba want;
    };
    // The grade (PROGRAM1): a red cast of +0.2 up to 2, the sepia factors at 3.
    // The ring at 0.25 reddens the band 0.2 < 25 d2 < 0.3 by (25 d2 - 0.2) x 2.5: at pixel 768 d2 is 0.0100786.
    const double ringRed =
        (25 * (std::pow(sceneU(768) - 0.5, 2) + std::pow((sceneV(360) - 0.5) * 0.5625, 2)) - 0.2) * 2.5;
    // The swirl at 0.5 brightens by (1 - 100 d2 - 0.4) x 5, k = 0.3 + 0.7 brighten.
    const double swirlD2 = std::pow(sceneU(730) - 0.5, 2) + std::pow((sceneV(360) - 0.5) * 0.5625, 2);
    const double swirlK = 0.3 + 0.7 * (1 + (1 - 100 * swirlD2 - 0.4) * 5);
    // The explosion at 0.06 brightens the band 0.048 < d2 < 0.072 by (d2 - 0.048) x 5.
    const double blastD2 = std::pow(sceneU(978) - 0.5, 2) + std::pow((sceneV(360) - 0.5) * 0.5625, 2);
    const double blastK = 0.3 + 0.7 * (1 + (blastD2 - 0.048) * 5);
    // The teleport warp at full strength pushes a point at distance d = 900 d2 out by (1 - d) / d of its offset.
    const double tx = sceneU(665) - 0.5, ty = (sceneV(380) - 0.5) * 0.5625, td = 900 * (tx * tx + ty * ty);
    const double warpU = sceneU(665) + tx / td * (1 - td), warpV = sceneV(380) + ty / td * (1 - td);
    // The ripple of half-width 0.5 at 0.2 lifts the band by d² (d - 1)² (size - ax)² (0.06 - ay) x 100 x size.
    const double ax = sceneU(831) - 0.5, ay = std::fabs(sceneV(395) - 0.55), rd = (ax - 0.2 * 0.5) * 10;
    const double lift = rd * rd * (rd - 1) * (rd - 1) * (0.5 - ax) * (0.5 - ax) * (0.06 - ay) * 100 * 0.5;
    // The flame reddens its ring by 0.1 x the sheet's red x its intensity.
    const double flameRed = 0.1 * 1.0 * 7.0;
    auto plus = [](int grey, double redden) {
        return PixelReader::Rgba{byte(grey / 255.0 + redden * 110 / 255), byte(grey / 255.0 + redden * 83 / 255),
                                 byte(grey / 255.0 + redden), 255};
    };
    const Case cases[] = {
        {"grade 0.5: red +0.2", 100, [] { EF_overlay_index = 0.5f; }, 640, 360, {151, 100, 100, 255}},
        {"grade 1.5: red +0.2", 100, [] { EF_overlay_index = 1.5f; }, 100, 600, {151, 100, 100, 255}},
        {"grade 3: sepia", 100, [] { EF_overlay_index = 3.0f; }, 640, 360, {113, 107, 79, 255}},
        {"ring 0.25 in its band", 100, [] { EF_ring_timer = 0.25f; }, 768, 360, plus(100, ringRed)},
        {"ring 0.25, 0.35 away", 100, [] { EF_ring_timer = 0.25f; }, 1088, 360, {100, 100, 100, 255}},
        {"swirl 0.5 in its band",
         100,
         [] { EF_swirl_timer = 0.5f; },
         730,
         360,
         {byte(100 / 255.0 * swirlK), byte(100 / 255.0 * swirlK), byte(100 / 255.0 * swirlK), 255}},
        // Exactly at the centre the distance is 0: brightened by (1 - 0.85) x 5, with no division by zero.
        {"swirl 0.95 at its centre",
         100,
         [] {
             EF_swirl_timer = 0.95f;
             EF_swirl_x = 640.5f / W;
             EF_swirl_y = 360.5f / H;
         },
         640,
         360,
         {152, 152, 152, 255}},
        {"explosion 0.06 in its band",
         200,
         [] { EF_explosion_timer = 0.06f; },
         978,
         360,
         {byte(200 / 255.0 * blastK), byte(200 / 255.0 * blastK), byte(200 / 255.0 * blastK), 255}},
        {"explosion 0.06 outside its band", 200, [] { EF_explosion_timer = 0.06f; }, 640, 360, {200, 200, 200, 255}},
        {"teleport at full strength", -1, [] { EF_teleport_timer = 1.0f; }, 665, 380, rampAt(warpU, warpV)},
        {"teleport beyond its reach", -1, [] { EF_teleport_timer = 1.0f; }, 700, 380, rampAt(sceneU(700), sceneV(380))},
        {"ripple lifting its band", -1,
         [] {
             EF_ripple_timer = 0.2f;
             EF_ripple_size = 0.5f;
             EF_ripple_y = 0.55f;
         },
         831, 395, rampAt(sceneU(831), sceneV(395) + lift)},
        {"ripple above its band", -1,
         [] {
             EF_ripple_timer = 0.2f;
             EF_ripple_size = 0.5f;
             EF_ripple_y = 0.55f;
         },
         831, 450, rampAt(sceneU(831), sceneV(450))},
        {"flame in its ring", 50,
         [] {
             EF_flame_timer = 1.0f;
             EF_flame_intensity = 7.0f;
         },
         704, 360, plus(50, flameRed)},
        {"flame inside its ring",
         50,
         [] {
             EF_flame_timer = 1.0f;
             EF_flame_intensity = 7.0f;
         },
         650,
         360,
         {50, 50, 50, 255}},
    };
    PixelReader px;
    for (const Case& c : cases) {
        effectsOff();
        c.set();
        if (c.grey >= 0)
            sceneGrey(c.grey);
        else
            sceneRamps();
        drawThrough();
        PixelReader::Rgba got = px.at(c.x, c.y);
        EXPECT_TRUE(near(got, c.want, 2)) << c.name << ": " << rgbText(got) << ", expected " << rgbText(c.want);
    }
    EXPECT_NE(lift * H, 0.0) << "the ripple moves its band by pixels: " << lift * H;
}

// A frame selects the build of its running effects, made the first time they run together.
TEST_F(PostEffectsWindow, EachSetOfRunningEffectsHasItsOwnBuild)
{
    writePictures(true);
    build();
    EXPECT_EQ(glslActiveEffects(), 0);
    EF_ring_timer = 0.9f;
    EXPECT_EQ(glslActiveEffects(), FX_RING);
    EXPECT_EQ(glslVariants[0][FX_RING | FX_SWIRL].built, 0);
    EF_swirl_timer = 0.3f;
    EF_flame_timer = 1.2f;
    EXPECT_EQ(glslActiveEffects(), FX_RING | FX_SWIRL | FX_FLAME);
    sceneGrey(100);
    drawThrough();
    const GlslVariant& v = glslVariants[0][FX_RING | FX_SWIRL | FX_FLAME];
    EXPECT_EQ(v.built, 1) << home.log();
    GlQueries gl;
    GLint current = 0;
    PixelReader px;
    EXPECT_TRUE(gl.isProgram(v.program));
    EXPECT_EQ(glslVariants[1][FX_RING | FX_SWIRL | FX_FLAME].built, 0) << "only the selected program's";
    // Every effect on at once: the build of all of them.
    EF_ripple_timer = EF_explosion_timer = 0.5f;
    EF_teleport_timer = 0.5f;
    EXPECT_EQ(glslActiveEffects(), GLSL_ALL_EFFECTS);
    glslUseProgram(1);
    px.getIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ((unsigned int)current, program1);
    glslUseProgram(0);
    px.getIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

TEST_F(PostEffectsWindow, ProgramTwoBlendsTheFilmOverTheScene)
{
    writePictures(true);
    build();
    ASSERT_EQ(glslProgramLinked[1], 1) << home.log();
    SHADER_FLAG = 2;
    PixelReader px;
    auto through = [&](int grey) {
        sceneGrey(grey);
        drawThrough();
        return px.at(500, 300);
    };
    // A mid-grey film leaves the scene as it is: 0.3 x overlay(base, 0.5) + 0.7 x base.
    EXPECT_TRUE(near(through(100), {100, 100, 100, 255}, 1)) << rgbText(through(100));
    EXPECT_TRUE(near(through(200), {200, 200, 200, 255}, 1)) << rgbText(through(200));
    // The sepia grade tints the film towards (1, 0.662745, 0.239215) and uses brighten in place of the weights.
    EF_overlay_index = 3.0f;
    EXPECT_TRUE(near(through(100), {200, 166, 124, 255}, 2)) << rgbText(through(100));
    EF_overlay_index = 0.0f;
    // A white film over 0.25: 0.3 x 2 x 0.25 + 0.7 x 0.25 = 0.325.
    std::vector<uint8_t> white(64 * 64 * 4, 255);
    GLDevice.glBindTexture(GL_TEXTURE_2D, OverlayGL);
    GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    EXPECT_TRUE(near(through(64), {83, 83, 83, 255}, 1)) << rgbText(through(64));
}

namespace {

// A film of w x h texels whose channels each have grain of their own and whose neighbouring texels differ by many
// levels. At 60 x 40 no pixel centre of 1280 x 720 lies on an edge of its texels, so it can be premixed, and a row
// of its 240 levels is mixed 32 and then 16 at a time.
void writeGrainedFilm(PostEffectsWindow& t, int w, int h)
{
    std::vector<uint8_t> picture((size_t)w * h * 4, 255);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t* texel = &picture[((size_t)y * w + x) * 4];
            texel[0] = (uint8_t)(40 + (x * 37 + y * 91) % 176);
            texel[1] = (uint8_t)(30 + (x * 53 + y * 17) % 190);
            texel[2] = (uint8_t)(60 + (x * 11 + y * 73) % 150);
        }
    t.content = t.home.folder + "game/";
    makeFolders(t.content + "Content/");
    ASSERT_TRUE(writeJpeg(t.content + "Content/fx_filter.jpg", w, h, picture, 100));
    ASSERT_TRUE(writePng(t.content + "Content/tm_flame.png", 64, 64, solidPicture(64, 64, 255, 0, 0)));
    ASSERT_TRUE(folderSetBaseDirectory(t.content.c_str()));
}

// The texels of a texture's first level, rows from the bottom.
std::vector<uint8_t> textureTexels(unsigned int texture, int w, int h)
{
    using GetTexImage = void(APIENTRY*)(GLenum, GLint, GLenum, GLenum, void*);
    auto getTexImage = reinterpret_cast<GetTexImage>(SDL_GL_GetProcAddress("glGetTexImage"));
    std::vector<uint8_t> texels((size_t)w * h * 4);
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    getTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

} // namespace

// The film premixed once a frame shows, level for level within one, the film read twice a pixel and cross-faded,
// over a scene of every colour, at each quarter of the film's cycle, at rest and under the red grade, which tints
// each channel of it: a texel taken from the wrong mirroring or a channel from another shows.
TEST_F(PostEffectsWindow, TheFilmPremixedShowsTheFilmReadTwiceChannelForChannel)
{
    writeGrainedFilm(*this, 60, 40);
    build();
    ASSERT_EQ(glslProgramLinked[1], 1) << home.log();
    SHADER_FLAG = 2;
    PixelReader px;
    for (float index : {0.0f, 0.1f, 0.3f, 0.55f, 0.8f})
        for (float grade : {0.0f, 0.5f}) {
            SCOPED_TRACE("index " + std::to_string(index) + ", grade " + std::to_string(grade));
            EF_indexTimer = index;
            EF_overlay_index = grade;
            std::vector<uint8_t> shot[2];
            for (int32_t twice : {1, 0}) {
                FILM_READ_TWICE = twice;
                const int32_t premixedDraws = glslPremixedFilmDraws;
                sceneRamps();
                drawThrough();
                shot[twice].resize((size_t)W * H * 4);
                px.readPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, shot[twice].data());
                EXPECT_EQ(glslPremixedFilmDraws - premixedDraws, twice ? 0 : 1) << "read twice " << twice;
            }
            FILM_READ_TWICE = 0;
            // The ramps show through: their red climbs across each of the 8 columns.
            EXPECT_LT(shot[0][4 * (300 * W + 90)], shot[0][4 * (300 * W + 150)]);
            std::string mismatch;
            for (size_t i = 0; mismatch.empty() && i < shot[0].size(); i++)
                if (i % 4 != 3 && std::abs(shot[0][i] - shot[1][i]) > 1)
                    mismatch = "pixel " + std::to_string(i / 4 % W) + "," + std::to_string(i / 4 / W) + " channel " +
                        std::to_string(i % 4) + ": " + std::to_string(shot[0][i]) + " against " +
                        std::to_string(shot[1][i]);
            EXPECT_EQ(mismatch, "");
        }
    EF_indexTimer = EF_overlay_index = 0.0f;
}

// The film premixed for a frame holds, level for level, the film's two mirrorings of that place in its cycle
// cross-faded with the second's weight in 4096ths, rounded to the nearest level: at each quarter of the cycle, near
// the start and the end of a quarter.
TEST_F(PostEffectsWindow, ThePremixedFilmIsTheTwoMirroringsCrossFadedLevelForLevel)
{
    constexpr int FW = 60, FH = 40;
    writeGrainedFilm(*this, FW, FH);
    build();
    ASSERT_EQ(glslProgramLinked[1], 1) << home.log();
    ASSERT_EQ(filmMixW, FW);
    ASSERT_EQ(filmMixH, FH);
    SHADER_FLAG = 2;
    const std::vector<uint8_t> film = textureTexels(OverlayGL, FW, FH);
    // The film's level at texel (x, y), mirrored in u and in v as asked.
    auto level = [&](int x, int y, int k, bool u, bool v) {
        return (uint32_t)film[((size_t)(v ? FH - 1 - y : y) * FW + (u ? FW - 1 - x : x)) * 4 + k];
    };
    const struct {
        float index;
        bool firstU, firstV, secondU, secondV;
    } places[] = {
        {0.0f, false, false, false, true},       {0.1f, false, false, false, true},
        {0.3f, false, true, true, true},         {0.55f, true, true, true, false},
        {0.8f, true, false, false, false},       {0.2458333f, false, false, false, true},
        {0.9958333f, true, false, false, false},
    };
    for (const auto& c : places) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        EF_indexTimer = c.index;
        const int32_t premixedDraws = glslPremixedFilmDraws;
        sceneGrey(100);
        drawThrough();
        ASSERT_EQ(glslPremixedFilmDraws - premixedDraws, 1);
        const std::vector<uint8_t> mixed = textureTexels(filmMixTexture, FW, FH);
        const float quarter = std::floor(c.index * 4.0f) / 4.0f;
        const uint32_t q = (uint32_t)std::lround((c.index - quarter) * 4.0f * 4096.0f), p = 4096 - q;
        std::string mismatch;
        for (int y = 0; y < FH && mismatch.empty(); y++)
            for (int x = 0; x < FW && mismatch.empty(); x++)
                for (int k = 0; k < 4 && mismatch.empty(); k++) {
                    const uint32_t want =
                        (level(x, y, k, c.firstU, c.firstV) * p + level(x, y, k, c.secondU, c.secondV) * q + 2048) >>
                        12;
                    const uint32_t got = mixed[((size_t)y * FW + x) * 4 + k];
                    if (got != want)
                        mismatch = "texel " + std::to_string(x) + "," + std::to_string(y) + " channel " +
                            std::to_string(k) + ": " + std::to_string(got) + " against " + std::to_string(want);
                }
        EXPECT_EQ(mismatch, "");
    }
    EF_indexTimer = 0.0f;
}

TEST_F(PostEffectsWindow, AProgramThatDoesNotBuildIsNeverUsed)
{
    writePictures(true);
    build();
    home.clearLog();
    unsigned int program = 0, vs = 0, fs = 0;
    EXPECT_FALSE(LoadShader("BROKEN", &program, &vs, &fs, vertexShaderPrg1, "#version 110\nvoid main() { oops; }\n"));
    std::string log = home.log();
    EXPECT_NE(log.find("GLSL ERROR: gl_init gl_Init - compiling Shader"), std::string::npos) << log;
    EXPECT_NE(log.find("GLSL ERROR: shader program NOT LINKED"), std::string::npos) << log;
    DeleteShader(program, vs, fs);

    // The frame takes the plain path while the selected program is not linked.
    SHADER_FLAG = 1;
    EXPECT_TRUE(glslShaderPathReady());
    glslProgramLinked[0] = 0;
    EXPECT_FALSE(glslShaderPathReady());
    SHADER_FLAG = 2;
    EXPECT_TRUE(glslShaderPathReady()) << "the other program still serves";
}

TEST_F(PostEffectsWindow, AMissingFlameSheetBuildsNoProgram)
{
    writePictures(false);
    build();
    EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
    EXPECT_EQ(glslProgramLinked[0], 0);
    EXPECT_EQ(glslProgramLinked[1], 0);
    EXPECT_EQ(program1, 0u);
    EXPECT_NE(home.log().find("Unable to PNG IMG_Load("), std::string::npos) << home.log();
    EXPECT_FALSE(glslShaderPathReady());
}

TEST(PostEffects, WithoutGlslTheShadersAreOffAndNothingIsCalled)
{
    PrivateHome home;
    glRecorderInstall();
    GLDevice.hasGLSL = 0;
    SHADER_FLAG = 2;
    glslInit();
    EXPECT_EQ(SHADER_FLAG, 0);
    EXPECT_TRUE(glTrace.empty()) << glTrace.front();
    GLDevice.hasGLSL = 1;
}

// The film is read premixed only where no pixel centre of the viewport lies on, or within a rounding of, a film
// texel's edge: there the nearest texel of a mirrored place is the mirror of the nearest texel.
TEST(PostEffects, TheFilmTexelsAreClearOfThePixelCentresAtTheSizesThatAllowIt)
{
    const struct {
        int32_t pixels, texels;
        bool clear;
    } cases[] = {
        {1280, 640, true},  // a quarter of a texel in from each edge
        {720, 360, true},   // the same up the screen
        {1920, 640, true},  // a sixth
        {768, 360, true},   // 1/64 of a texel off at the nearest
        {640, 640, true},   // the texels' centres
        {1366, 640, false}, // pixel 341's centre lies on an edge
        {320, 640, false},  // every centre on an edge
        {100, 1, true},     // the first centre 1/200 of a texel in
        {200, 1, false},    // 1/400 in: within a rounding
        {0, 640, false},    {1280, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glslFilmTexelsClear(c.pixels, c.texels), c.clear) << c.pixels << " pixels, " << c.texels << " texels";
}
