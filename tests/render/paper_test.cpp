// The paper multiplied over the first level's frames: taken into the scene program where it can be, laid by its
// own pass where it cannot, and the same pixels either way, at its texel ties too.
#include "lighterframe.h"

#include "render/camera.h"
#include "render/frame.h"
#include "render/image.h"
#include "render/posteffects.h"
#include "render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A paper of the real one's size whose every texel differs from each of its eight neighbours by many levels in a
// channel at least, in place of the real one while it lives: a pixel that shows another texel than the paper's own
// pass gives it shows another colour.
struct MottledPaper {
    unsigned int real = paperTextureGL;
    unsigned int texture = 0;
    MottledPaper()
    {
        std::vector<uint8_t> texels((size_t)paperTexelsW * paperTexelsH * 4);
        for (int32_t y = 0; y < paperTexelsH; y++)
            for (int32_t x = 0; x < paperTexelsW; x++) {
                uint8_t* t = &texels[((size_t)y * paperTexelsW + x) * 4];
                t[0] = (uint8_t)(64 + 96 * ((x + 2 * y) % 3) / 2);  // 64, 112 or 160: another than across or up
                t[1] = (uint8_t)(32 + 80 * ((2 * x + y) % 3));      // 32, 112 or 192
                t[2] = (uint8_t)(255 - 37 * ((x * 5 + y * 3) % 7)); // seven steps of 37
                t[3] = 255;
            }
        texture = renderMakeTexture(texels.data(), paperTexelsW, paperTexelsH, nullptr);
        paperTextureGL = texture;
    }
    ~MottledPaper()
    {
        paperTextureGL = real;
        GLDevice.glDeleteTextures(1, &texture);
    }
};

// The scene target made white before the paper is laid over it, so that the frame shows the paper's own colours.
void whiteScene(int32_t part)
{
    if (part != PART_LABELS)
        return;
    GLDevice.glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    GLDevice.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// Whether the pixel centres fall on the edges of the paper's texels along an axis, or within a twentieth of a unit
// of them, with the paper at offset o: its texels are whole units, so their edges lie o apart from whole units.
bool nearTexelEdges(float o) { return std::fabs(o - std::floor(o) - 0.5f) < 0.05f; }

// The first pixel whose colour differs at all, as text, or "".
std::string firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    for (size_t i = 0; i < a.size(); i += 4)
        for (int k = 0; k < 3; k++)
            if (a[i + k] != b[i + k])
                return "pixel " + std::to_string(i / 4 % 1280) + "," + std::to_string(719 - i / 4 / 1280) + ": " +
                    std::to_string(a[i + k]) + " against " + std::to_string(b[i + k]) + " in channel " +
                    std::to_string(k);
    return "";
}

// The frame's camera at (x, y) and its program; with ring, the ring parked in view, so the scene quad is cut round
// it.
void placeFrame(float x, float y, bool ring, int shader)
{
    SHADER_FLAG = shader;
    cameraPosition[0] = x;
    cameraPosition[1] = y;
    EF_ring_timer = ring ? 0.9f : 1.0f;
    EF_ring_actual_pos[0] = cameraPosition[0] + 853.0f;
    EF_ring_actual_pos[1] = cameraPosition[1] + 480.0f;
}

// The programs a frame binds, recorded through a wrapper of the entry point.
std::vector<unsigned int> programsBound;
void(APIENTRY* realUseProgram)(GLuint) = nullptr;
void APIENTRY recordUseProgram(GLuint program)
{
    programsBound.push_back(program);
    realUseProgram(program);
}

} // namespace

// Over a white scene and a paper whose neighbouring texels all differ, the frame whose program multiplies the
// paper in shows, pixel for pixel and level for level, the frame that lays it by its own pass: at offsets whose
// pixel centres fall on its texel edges across, up or both ways (read from the target it is kept in), near them
// and off them, after moves of whole units and fractions, at both ends of its wrap, beside the parked ring and
// through both programs.
TEST_F(DefaultLevelWindow, TheProgramsPaperShowsItsOwnPassesTexelsAtEveryOffset)
{
    MottledPaper mottled;
    const struct {
        const char* name;
        float x, y;      // the camera: the paper lies at a tenth of it, negated and wrapped
        bool across, up; // pixel centres fall on its texel edges so, or within a hair of them
        bool ring;       // parked in view: the scene quad is cut round it
        int shader;      // SHADER_FLAG
    } frames[] = {
        {"a tie up", 3.0f, 5.0f, false, true, false, 2},
        {"the same tie a unit on across", 13.0f, 5.0f, false, true, false, 2},
        {"the same tie a fraction on across", 16.7f, 5.0f, false, true, false, 2},
        {"a tie up three units on", 16.7f, 35.0f, false, true, false, 2},
        {"a tie across", 15.0f, 2.0f, true, false, false, 2},
        {"a tie across a unit on", 25.0f, 2.0f, true, false, false, 2},
        {"a tie across, a fraction on up", 25.0f, 9.3f, true, false, false, 2},
        {"ties both ways", 25.0f, 15.0f, true, true, false, 2},
        {"ties both ways far on", 6405.0f, 3595.0f, true, true, false, 2},
        {"ties at the wrap's far ends", 12795.0f, 7195.0f, true, true, false, 2},
        {"ties at the wrap's near ends", 5.0f, 7205.0f, true, true, false, 2},
        {"just short of a tie up", 3.0f, 4.9f, false, true, false, 2},
        {"just past a tie across", 5.1f, 3.0f, true, false, false, 2},
        {"a hair off a tie across", 125.02f, 3.0f, true, false, false, 2},
        {"no tie", 33.0f, 12.0f, false, false, false, 2},
        {"no tie, fractions both ways", 33.3f, 12.7f, false, false, false, 2},
        {"no tie at the wrap's ends", 12799.0f, 7199.0f, false, false, false, 2},
        {"ties both ways beside the ring", 25.0f, 15.0f, true, true, true, 2},
        {"a tie up beside the ring", 1003.0f, 2005.0f, false, true, true, 2},
        {"no tie beside the ring", 33.0f, 12.0f, false, false, true, 2},
        {"a tie up through the first program", 3.0f, 5.0f, false, true, false, 1},
        {"ties both ways through the first program", 25.0f, 15.0f, true, true, false, 1},
        {"no tie through the first program", 33.3f, 12.7f, false, false, false, 1},
    };
    ASSERT_TRUE(paperTexelsW > 0 && paperTexelsH > 0 && 1280 % paperTexelsW == 0 && 720 % paperTexelsH == 0)
        << "the paper's texels are whole units";
    renderPartDrawn = whiteScene;
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        const bool kept = f.across || f.up; // the program reads the paper from the target it is kept in
        placeFrame(f.x, f.y, f.ring, f.shader);
        DrawnClocks clocks;
        clocks.keep();
        std::vector<uint8_t> shot[2];
        for (int32_t ownPass : {1, 0}) {
            clocks.restore();
            PAPER_OWN_PASS = ownPass;
            paintTarget();
            render();
            shot[ownPass] = readWindow(1280, 720);
            renderSwapBuffers();
            ScreenRect box;
            EXPECT_EQ(glslEffectsBox(&box), f.ring);
            if (!ownPass) {
                EXPECT_EQ(glslPaper.texture, kept ? keptPaperTexture : paperTextureGL) << "the paper the program read";
                EXPECT_EQ(glslPaper.upward, kept);
                EXPECT_TRUE(glslPostTakesPaper(glslPaper, f.ring)) << "the program took it";
            }
        }
        EXPECT_EQ(nearTexelEdges(paperTextureOffset1x), f.across) << "the paper at " << paperTextureOffset1x;
        EXPECT_EQ(nearTexelEdges(paperTextureOffset1y), f.up) << "the paper at " << paperTextureOffset1y;
        PAPER_OWN_PASS = 0;
        EXPECT_EQ(firstDifference(shot[0], shot[1]), "");
    }
    renderPartDrawn = nullptr;
    SHADER_FLAG = 2;
    EF_ring_timer = 1.0f;
}

// The kept paper lies texel for pixel as the scene does, so the builds at rest read it at the scene's own
// coordinate: over a white scene and a paper whose neighbouring texels all differ, the frame through them shows
// level for level the frame that reads it at its placed coordinate, at its texel ties across, up and both ways,
// beside the parked ring and through both programs; and the reference binds none of those builds.
TEST_F(DefaultLevelWindow, TheKeptPaperReadAtTheScenesCoordinateShowsItsPlacedTexels)
{
    MottledPaper mottled;
    const struct {
        const char* name;
        float x, y; // the camera
        bool ring;  // parked in view
        int shader; // SHADER_FLAG
    } frames[] = {
        {"a tie up", 3.0f, 5.0f, false, 2},
        {"a tie across", 15.0f, 2.0f, false, 2},
        {"ties both ways far on", 6405.0f, 3595.0f, false, 2},
        {"ties both ways beside the ring", 25.0f, 15.0f, true, 2},
        {"a tie up through the first program", 3.0f, 5.0f, false, 1},
    };
    renderPartDrawn = whiteScene;
    realUseProgram = GLDevice.glUseProgram;
    GLDevice.glUseProgram = recordUseProgram;
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        placeFrame(f.x, f.y, f.ring, f.shader);
        DrawnClocks clocks;
        clocks.keep();
        std::vector<uint8_t> shot[2];
        for (int32_t placed : {1, 0}) {
            clocks.restore();
            PAPER_KEPT_PLACED = placed;
            programsBound.clear();
            paintTarget();
            render();
            shot[placed] = readWindow(1280, 720);
            renderSwapBuffers();
            EXPECT_EQ(glslPaper.texture, keptPaperTexture) << "the program read the kept paper";
            const GlslVariant& onScreen = f.shader == 2 ? glslPremixedRestVariants[2] : glslRestVariants[0][2];
            const bool bound = onScreen.built == 1 &&
                std::find(programsBound.begin(), programsBound.end(), onScreen.program) != programsBound.end();
            EXPECT_EQ(bound, !placed) << (placed ? "the reference bound" : "the frame did not bind")
                                      << " the build that reads the paper at the scene's coordinate";
        }
        PAPER_KEPT_PLACED = 0;
        EXPECT_EQ(firstDifference(shot[0], shot[1]), "");
    }
    GLDevice.glUseProgram = realUseProgram;
    renderPartDrawn = nullptr;
    SHADER_FLAG = 2;
    EF_ring_timer = 1.0f;
}

// Where the build at rest that reads the kept paper at the scene's coordinate is refused, each program takes the
// one at rest that reads it at its placed coordinate, not a build that runs every effect.
TEST_F(DefaultLevelWindow, WhereTheBuildAtTheScenesCoordinateIsRefusedTheFrameTakesThePlacedOneAtRest)
{
    MottledPaper mottled;
    renderPartDrawn = whiteScene;
    realUseProgram = GLDevice.glUseProgram;
    GLDevice.glUseProgram = recordUseProgram;
    for (int shader : {2, 1}) {
        SCOPED_TRACE("SHADER_FLAG " + std::to_string(shader));
        GlslVariant* builds = shader == 2 ? glslPremixedRestVariants : glslRestVariants[0];
        const int32_t built = builds[2].built;
        builds[2].built = -1;
        placeFrame(3.0f, 5.0f, false, shader); // a tie up: the kept paper
        programsBound.clear();
        paintTarget();
        render();
        renderSwapBuffers();
        builds[2].built = built;
        EXPECT_EQ(glslPaper.texture, keptPaperTexture) << "the program read the kept paper";
        ASSERT_EQ(builds[1].built, 1);
        EXPECT_NE(std::find(programsBound.begin(), programsBound.end(), builds[1].program), programsBound.end())
            << "the frame bound the build at rest that reads the paper at its place";
    }
    GLDevice.glUseProgram = realUseProgram;
    renderPartDrawn = nullptr;
    SHADER_FLAG = 2;
}
