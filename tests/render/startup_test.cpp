// The renderer's whole start-up on generated content under Xvfb: the shared images, the paper's display
// list, the splash and the fades seen in the window, the failures that stop it, and how the loading waits
// end the program.
#include "content/writers.h"
#include "effects/hudlists.h"
#include "render/renderer.h"
#include "render/text.h"
#include "rendertest.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "support/fontfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The colours of the generated pictures.
constexpr uint8_t SPLASH_RGB[3] = {230, 40, 90}; // loading_background.png
constexpr uint8_t FADE_RGB[3] = {40, 160, 220};  // loading_background.jpg

// w x h texels in four solid quadrants: top left, top right, bottom left, bottom right.
std::vector<uint8_t> quadrants(int w, int h, const uint8_t (*rgb)[3])
{
    std::vector<uint8_t> p((size_t)w * h * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t* c = rgb[(y >= h / 2) * 2 + (x >= w / 2)];
            uint8_t* t = &p[((size_t)y * w + x) * 4];
            t[0] = c[0];
            t[1] = c[1];
            t[2] = c[2];
            t[3] = 255;
        }
    return p;
}

constexpr uint8_t PAPER_RGB[4][3] = {{250, 250, 250}, {200, 30, 30}, {30, 200, 30}, {30, 30, 200}};

struct StartupTest : ::testing::Test {
    PrivateHome home;
    std::string content;

    void SetUp() override
    {
        content = home.folder + "game/";
        makeFolders(content + "Content/0/");
        ASSERT_TRUE(folderSetBaseDirectory(content.c_str()));
        home.writeConfig("FULLSCREEN = 0\nVSYNCH_FLAG = 0\nSCREEN_X = 1280\nSCREEN_Y = 720\nDEBUG_FLAG = 1\n");
        const std::string c = content + "Content/";
        ASSERT_TRUE(writePng(c + "0/loading_background.png", 8, 8,
                             solidPicture(8, 8, SPLASH_RGB[0], SPLASH_RGB[1], SPLASH_RGB[2])));
        ASSERT_TRUE(writeJpeg(c + "0/loading_background.jpg", 16, 16,
                              solidPicture(16, 16, FADE_RGB[0], FADE_RGB[1], FADE_RGB[2])));
        ASSERT_TRUE(writeJpeg(c + "paper-texture.jpg", 64, 64, quadrants(64, 64, PAPER_RGB), 100));
        ASSERT_TRUE(writePng(c + "sp_flame.png", 16, 8, solidPicture(16, 8, 255, 160, 0)));
        ASSERT_TRUE(writePng(c + "sp_checkpointring.png", 8, 4, solidPicture(8, 4, 255, 255, 255, 128)));
        // Pictures of the post effects, loaded once those are built.
        ASSERT_TRUE(writeJpeg(c + "fx_filter.jpg", 16, 16, solidPicture(16, 16, 128, 110, 90)));
        ASSERT_TRUE(writePng(c + "tm_flame.png", 16, 16, solidPicture(16, 16, 255, 200, 50)));
        // The particle and effect sheets, the tileset atlas and the sprite frame table (no frames).
        makeFolders(c + "LevelSpecific/");
        ASSERT_TRUE(writePng(c + "LevelSpecific/particle_sheet0.png", 39, 39, solidPicture(39, 39, 0, 0, 0, 0)));
        ASSERT_TRUE(writePng(c + "LevelSpecific/effect_sheet0.png", 522, 463, solidPicture(522, 463, 0, 0, 0, 0)));
        ASSERT_TRUE(writePng(c + "LevelSpecific/tileset-image0.png", 220, 275, solidPicture(220, 275, 0, 0, 0, 0)));
        ASSERT_TRUE(writePng(c + "LevelSpecific/tileset-outline0.png", 220, 275, solidPicture(220, 275, 0, 0, 0, 0)));
        ASSERT_TRUE(writePng(c + "frames.png", 8, 8, solidPicture(8, 8, 0, 0, 0, 0)));
        ASSERT_TRUE(writeFrameTableFile((c + "frameData.bin").c_str(), FrameTableData()));
        // The parallax rectangles and sets, and the label atlas and files, all empty.
        makeFolders(c + "Parallax/");
        makeFolders(c + "Labels/");
        ASSERT_TRUE(writeParallaxRectFile((c + "Parallax/ParallaxData.bin").c_str(), {}));
        for (int d = 0; d <= 16; d++)
            for (const char* set : {"parallaxData", "parallaxSimpleData"})
                ASSERT_TRUE(writeParallaxElementFile((c + "Parallax/" + set + std::to_string(d) + ".bin").c_str(), {}));
        ASSERT_TRUE(writePng(c + "labels.png", 490, 270, solidPicture(490, 270, 0, 0, 0, 0)));
        for (int n = 0; n <= 16; n++)
            for (const char* family : {"", "easy", "tut"})
                ASSERT_TRUE(
                    writeLabelFile((c + "Labels/" + family + "labelData" + std::to_string(n) + ".bin").c_str(), {}));
        // The HUD's three pictures and the fonts.
        makeFolders(c + "0/LevelSpecific/");
        ASSERT_TRUE(writePng(c + "LevelSpecific/hudFrame0.png", 16, 9, solidPicture(16, 9, 0, 0, 0, 0)));
        ASSERT_TRUE(writePng(c + "0/LevelSpecific/hudDetails0.png", 64, 64, solidPicture(64, 64, 0, 0, 0, 0)));
        ASSERT_TRUE(writePng(c + "bloodbadges_all.png", 8, 8, solidPicture(8, 8, 0, 0, 0, 0)));
        ASSERT_TRUE(writeTestFonts(content));
        paperTextureGL = paperTextureDL = spFlameGL = spRingGL = 0;
        forgetGlObjects();
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
    }
    void TearDown() override
    {
        TestWindow::closeWindow();
        renderTicks = realTicks;
    }
    static uint32_t (*realTicks)();
};
uint32_t (*StartupTest::realTicks)() = renderTicks;

// A clock that moves 100 ms per reading. At each reading it reads the window back: a wait reads its clock
// once per pass, before it draws, and the buffer still holds the frame of the pass before (Mesa's swap
// copies the frame out and keeps it).
uint32_t fakeNow = 0;
int clockReadings = 0;
std::vector<PixelReader::Rgba> shots;
uint32_t steppingClock()
{
    clockReadings++;
    if (window) {
        PixelReader px;
        shots.push_back(px.at(640, 360));
    }
    fakeNow += 100;
    return fakeNow;
}
void useSteppingClock()
{
    fakeNow = 5000;
    clockReadings = 0;
    shots.clear();
    renderTicks = steppingClock;
}

bool near(const PixelReader::Rgba& c, const uint8_t* rgb, int tolerance)
{
    return abs(c.r - rgb[0]) <= tolerance && abs(c.g - rgb[1]) <= tolerance && abs(c.b - rgb[2]) <= tolerance;
}

} // namespace

TEST_F(StartupTest, ReachesTheLoadingPicturesOnGeneratedContent)
{
    useSteppingClock();
    renderInit();
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU) << home.log();
    std::string log = home.log();
    EXPECT_EQ(log.find("Unable"), std::string::npos) << log;
    EXPECT_EQ(log.find("INIT gl"), std::string::npos) << "no GL error while making the loading texture:\n" << log;

    // The shared images keep the files' sizes; their texels went with the upload.
    EXPECT_EQ(paperTextureWidth, 64);
    EXPECT_EQ(paperTextureHeight, 64);
    EXPECT_EQ(spFlameWidth, 16);
    EXPECT_EQ(spFlameHeight, 8);
    EXPECT_EQ(spRingWidth, 8);
    EXPECT_EQ(spRingHeight, 4);
    EXPECT_EQ(paperTextureImage, nullptr);
    EXPECT_NE(paperTextureGL, 0u);
    EXPECT_NE(spFlameGL, 0u);
    EXPECT_NE(spRingGL, 0u);
    EXPECT_NE(paperTextureDL, 0u);

    PixelReader px;
    // The splash: a first reading, then one per pass for t = 100 .. 3000; from the third reading on,
    // shot k shows the frame drawn at t = 100 (k - 1).
    EXPECT_EQ(clockReadings, 31);
    ASSERT_EQ(shots.size(), 31u);
    for (int k = 6; k <= 26; k++)
        EXPECT_TRUE(near(shots[k], SPLASH_RGB, 1)) << "frame at " << 100 * (k - 1) << " ms: " << rgbText(shots[k]);
    for (int k = 3; k <= 6; k++)
        EXPECT_GT(shots[k].r, shots[k - 1].r) << "fading in at " << 100 * (k - 1) << " ms";
    for (int k = 27; k <= 30; k++)
        EXPECT_LT(shots[k].r, shots[k - 1].r) << "fading out at " << 100 * (k - 1) << " ms";
    EXPECT_NEAR(shots[4].r, SPLASH_RGB[0] * 3 / 5, 1) << "alpha 0.6 at 300 ms";
    EXPECT_EQ(rgbText(px.at(640, 360)), "0,0,0") << "the last frame, at 3000 ms, has faded out";

    // The paper's list spans 2560 x 1440 with the paper twice each way: the screen shows it once.
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    GLDevice.glBindTexture(GL_TEXTURE_2D, paperTextureGL);
    GLDevice.glCallList(paperTextureDL);
    const struct {
        int x, y;
    } spots[] = {{320, 180}, {960, 180}, {320, 540}, {960, 540}};
    for (int q = 0; q < 4; q++) {
        PixelReader::Rgba c = px.at(spots[q].x, 719 - spots[q].y);
        EXPECT_TRUE(near(c, PAPER_RGB[q], 8)) << "paper quadrant " << q << ": " << rgbText(c);
    }
    EXPECT_EQ(GLDevice.glGetError(), (GLenum)GL_NO_ERROR);

    // The second loading picture fades in and stays.
    useSteppingClock();
    unsigned int fade = 0;
    renderFadeBegin(&fade);
    ASSERT_NE(fade, 0u) << home.log();
    EXPECT_EQ(clockReadings, 6) << "passes at t = 100 .. 500";
    PixelReader::Rgba shown = px.at(640, 360);
    EXPECT_TRUE(near(shown, FADE_RGB, 4)) << "the last frame: " << rgbText(shown);
    EXPECT_LT(shots[2].b, shots[5].b) << "it faded in";

    useSteppingClock();
    renderFadeEnd(fade);
    EXPECT_EQ(clockReadings, 6);
    EXPECT_EQ(rgbText(px.at(640, 360)), "0,0,0") << "faded out";
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
}

// The clean-up nothing calls yet deletes every texture, list, program and render target the start-up made.
TEST_F(StartupTest, CleanupDeletesWhatTheStartUpMade)
{
    useSteppingClock();
    renderInit();
    ASSERT_EQ(GAME_STATE, GAME_STATE_MENU) << home.log();
    GlQueries gl;
    using IsList = GLboolean(APIENTRY*)(GLuint);
    IsList isList = reinterpret_cast<IsList>(SDL_GL_GetProcAddress("glIsList"));
    struct Object {
        const char* name;
        unsigned int* id;
        GlQueries::IsObject exists;
    };
    const Object objects[] = {
        {"paper texture", &paperTextureGL, gl.isTexture},
        {"paper list", &paperTextureDL, isList},
        {"flame sprite", &spFlameGL, gl.isTexture},
        {"ring sprite", &spRingGL, gl.isTexture},
        {"film", &OverlayGL, gl.isTexture},
        {"flame sheet", &flameGL, gl.isTexture},
        {"PROGRAM1", &program1, gl.isProgram},
        {"PROGRAM2", &program2, gl.isProgram},
        {"scene target", &tmpFBO1, gl.isFramebuffer},
        {"scene texture", &tmpTexture1, gl.isTexture},
        {"scene depth", &tmpDepthbuffer1, gl.isRenderbuffer},
        {"capture target", &tmpFBO2, gl.isFramebuffer},
        {"capture texture", &tmpTexture2, gl.isTexture},
        {"capture depth", &tmpDepthbuffer2, gl.isRenderbuffer},
        {"HUD frame", &hudFrameGL, gl.isTexture},
        {"HUD atlas", &hudDetailsGL, gl.isTexture},
        {"badge atlas", &bldbadgeGL, gl.isTexture},
        {"HUD frame list", &hudFrameDL, isList},
        {"power meter list", &hudDetailsDL[0], isList},
        {"badge list", &bldbadgeDL[7], isList},
        {"font atlas", &font.texture, gl.isTexture},
        {"TrueType character texture", &outTextureJ, gl.isTexture},
    };
    std::vector<unsigned int> made;
    for (const Object& o : objects) {
        EXPECT_TRUE(o.exists(*o.id)) << o.name;
        made.push_back(*o.id);
    }
    renderCleanup();
    for (size_t i = 0; i < made.size(); i++) {
        EXPECT_FALSE(objects[i].exists(made[i])) << objects[i].name;
        EXPECT_EQ(*objects[i].id, 0u) << objects[i].name;
    }
    EXPECT_EQ(GLDevice.glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(StartupTest, AFailedSharedImageStopsTheStartUp)
{
    const struct {
        const char* file;  // removed from the content
        const char* lines; // the caller's line after the loader's
        unsigned int* notMade;
    } cases[] = {
        {"0/loading_background.png",
         "Unable to IMG_Load(Content/loading_background.png): 78: failed to open file for reading\n", &paperTextureGL},
        {"paper-texture.jpg", "Unable to IMG_Load(Content/paper-texture.jpg): 1004: the file cannot be opened\n",
         &spFlameGL},
        {"sp_flame.png", "Unable to IMG_Load(Content/sp_flame.png): 78: failed to open file for reading\n", &spRingGL},
        {"sp_checkpointring.png",
         "Unable to IMG_Load(Content/sp_checkpointring.png): 78: failed to open file for reading\n", nullptr},
    };
    for (const auto& c : cases) {
        SetUp(); // the whole content again, and SDL started
        home.clearLog();
        GAME_STATE = GAME_STATE_MENU;
        errorRaised = 0;
        std::string path = content + "Content/" + c.file;
        ASSERT_EQ(remove(path.c_str()), 0) << path;
        useSteppingClock();
        renderInit();
        SCOPED_TRACE(c.file);
        EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
        EXPECT_EQ(errorRaised, 1);
        EXPECT_EQ(clockReadings, 0) << "no splash after a failure";
        if (c.notMade) {
            EXPECT_EQ(*c.notMade, 0u) << "the later steps are undone";
        }
        // Two lines: the loader's naming the whole path, then the caller's.
        std::string log = home.log();
        std::string decoder = std::string(c.file).find(".png") != std::string::npos ? "PNG" : "JPEG";
        size_t loader = log.find("Unable to " + decoder + " IMG_Load(" + path + "): ");
        size_t caller = log.find(c.lines);
        EXPECT_NE(loader, std::string::npos) << log;
        EXPECT_NE(caller, std::string::npos) << log;
        EXPECT_LT(loader, caller) << log;
        TestWindow::closeWindow();
    }
}

// The loading waits end the program at once: status 1 after a fatal error, 0 after a quit request.
TEST_F(StartupTest, LoadingWaitsEndTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            error("Unable to init something:", "test");
            unsigned int t;
            renderFadeBegin(&t);
        },
        ::testing::ExitedWithCode(1), "")
        << "a fatal error before the fade";
    EXPECT_EXIT(
        {
            GAME_STATE = GAME_STATE_QUIT;
            unsigned int t;
            renderFadeBegin(&t);
        },
        ::testing::ExitedWithCode(0), "")
        << "a quit request before the fade";
    EXPECT_EXIT(
        {
            useSteppingClock();
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            renderInit();
            // Only reached when the splash did not end the program.
            fprintf(stderr, "the splash went on after a quit request\n");
            exit(3);
        },
        ::testing::ExitedWithCode(0), "")
        << "closing the window during the splash";
}
