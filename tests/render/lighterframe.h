// The first level after the game's own start-up of the renderer with the settings at their defaults, and a frame
// of it drawn whole and lighter from the same clocks, to compare their pixels; with the window's pixels, the copies
// between framebuffers a frame makes and a driver that refuses a target, for the tests that look at them.
#pragma once
#include "demolevel.h"
#include "rendertest.h"
#include "support/testhome.h"
#include "support/teststate.h"

#include "effects/hud.h"
#include "effects/hudlists.h"
#include "effects/labels.h"
#include "effects/particle.h"
#include "render/frame.h"
#include "render/gldevice.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/renderer.h"
#include "render/rendertarget.h"
#include "render/tilemap.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "world/girl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// The window's pixels, rows from the bottom.
inline std::vector<uint8_t> readWindow(int w, int h)
{
    std::vector<uint8_t> p((size_t)w * h * 4);
    PixelReader px;
    px.readPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

// Fills the bound target with magenta, which no frame draws: a pixel a frame leaves unwritten shows it.
inline void paintTarget()
{
    GLDevice.glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    GLDevice.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// The first pixel of the rectangle whose colour differs by more than 1, as text, or "".
inline std::string firstMismatch(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int x0, int y0,
                                 int x1, int y1)
{
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            for (int k = 0; k < 3; k++) {
                size_t i = ((size_t)y * w + x) * 4 + k;
                if (std::abs(a[i] - b[i]) > 1)
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a[i]) +
                        " against " + std::to_string(b[i]) + " in channel " + std::to_string(k);
            }
    return "";
}

// The start-up's loading waits' clock, leaping ten seconds at each reading: every wait ends at its first frame.
inline uint32_t leapingTicks()
{
    static uint32_t t = 0;
    return t += 10000;
}

// The game's own start-up of the renderer with the settings at their defaults (the film program, the full
// parallax layers, the paper), then story level 1 in play.
struct DefaultLevelWindow : ::testing::Test {
    PrivateHome home;
    void SetUp() override
    {
        home.writeConfig("FULLSCREEN = 0\nVSYNCH_FLAG = 0\nSCREEN_X = 1280\nSCREEN_Y = 720\n");
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        ASSERT_TRUE(fileExists(buildDir() + "Content/frameData.bin")) << "the build writes the demo content";
        startGame(true);
    }
    // Opens the window and starts the renderer, then the level; with `forgetNames`, the GL names a context of an
    // earlier test left are forgotten first. A caller checks HasFatalFailure after it.
    void startGame(bool forgetNames)
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        if (forgetNames)
            forgetGlObjects();
        uint32_t (*ticks)() = renderTicks;
        renderTicks = leapingTicks;
        renderInit();
        renderTicks = ticks;
        ASSERT_EQ(GAME_STATE, GAME_STATE_MENU) << home.log();
        ASSERT_EQ(SHADER_FLAG, 2);
        ASSERT_EQ(PARALLAX_FLAG, 1);
        ASSERT_EQ(DRAW_PAPER_TEXTURE, 1);
        initObjects();
        aiInit();
        inputInit();
        playFirstLevel();
        if (HasFatalFailure())
            return;
        ASSERT_GT(plxSIZE, 3);
        ASSERT_NE(parBlocksIndex, 0u);
    }
    void TearDown() override
    {
        cleanupParallax();
        cleanupHUD();
        cleanupLabels();
        endDemoLevel();
        TestWindow::closeWindow();
    }
};

// What drawing a frame advances that the next drawing of the same frame must start from again.
struct DrawnClocks {
    std::vector<float> parallax;
    std::vector<int32_t> pulses;
    float effects[4];
    int32_t hurtPulse;
    int32_t hud[4];
    float pulsingA[2];
    void keep()
    {
        parallax.clear();
        for (float* a : {plx_ThX, plx_ThY, plx_ScrollX, plx_ScrollY})
            parallax.insert(parallax.end(), a, a + PARALLAX_MAX_ELEMENTS);
        pulses.assign(plx_AlphaDCount, plx_AlphaDCount + PARALLAX_MAX_ELEMENTS);
        effects[0] = EF_overlay_index, effects[1] = EF_flame_timer, effects[2] = EF_flame_timer_accl;
        effects[3] = EF_flame_intensity;
        hurtPulse = HurtPulse;
        hud[0] = DISPLAYED_SCORE, hud[1] = OLD_COMBO, hud[2] = DRAW_COMBO_BREAK, hud[3] = GIRL_POWER_GOT;
        pulsingA[0] = renderAPulse, pulsingA[1] = renderAZoom;
    }
    void restore() const
    {
        size_t k = 0;
        for (float* a : {plx_ThX, plx_ThY, plx_ScrollX, plx_ScrollY})
            for (int e = 0; e < PARALLAX_MAX_ELEMENTS; e++)
                a[e] = parallax[k++];
        std::copy(pulses.begin(), pulses.end(), plx_AlphaDCount);
        EF_overlay_index = effects[0], EF_flame_timer = effects[1], EF_flame_timer_accl = effects[2];
        EF_flame_intensity = effects[3];
        HurtPulse = hurtPulse;
        DISPLAYED_SCORE = hud[0], OLD_COMBO = hud[1], DRAW_COMBO_BREAK = hud[2], GIRL_POWER_GOT = hud[3];
        renderAPulse = pulsingA[0], renderAZoom = pulsingA[1];
    }
};

// Fills the scene target with magenta too, where there is one, and binds again the target bound before: a pixel
// of it that a frame shows, the frame must have written.
inline void paintSceneTarget()
{
    if (!tmpFBO1)
        return;
    const int32_t bound = fboBound;
    fboBindTMP1();
    paintTarget();
    fboBind(bound);
}

// Sets every switch that leaves a frame's work out: 1 leaves it all in, the drawing the lighter one must match.
inline void drawEverything(int32_t all)
{
    PARALLAX_HIDDEN_DRAWN = all;
    PARALLAX_SOLID_BLENDED = all;
    TILE_OPAQUE_BLENDED = all;
    PAPER_OWN_PASS = all;
    POST_QUAD_BLENDED = all;
    GRADE_ALWAYS_READ = all;
    TARGET_CLEARED_FIRST = all;
    HUD_COVERED_DRAWN = all;
    POST_EFFECTS_EVERYWHERE = all;
    PARALLAX_BACKDROP_DRAWN = all;
    TILE_RUNS_SPLIT = all;
    PARALLAX_OFF_UNITS_WHOLE = all;
    FILM_READ_TWICE = all;
    TILE_PICTURES_DRAWN = all;
    PARALLAX_SLOW_DRAWN = all;
    GRADE_BRANCHED = all;
    PAPER_TIES_DRAWN = all;
    PARALLAX_SLIDES_WHOLE = all;
    PARALLAX_PARTS_COPIED = all;
    HUD_PANELS_DRAWN = all;
    PARALLAX_SLOW_COVERED_DRAWN = all;
}

// Draws this frame twice from the same clocks, whole (every saving off, all = 1) and lighter (all = 0), in the
// order given, each over a magenta-painted target and scene target, and gives the first pixel where the lighter
// one differs from the whole one by more than a level, or "". `draw` draws one of them and checks what that
// drawing must show.
inline std::string lighterAgainstWhole(std::initializer_list<int32_t> order,
                                       const std::function<void(int32_t all)>& draw)
{
    DrawnClocks clocks;
    clocks.keep();
    std::vector<uint8_t> shot[2];
    for (int32_t all : order) {
        clocks.restore();
        drawEverything(all);
        paintSceneTarget();
        paintTarget();
        draw(all);
        shot[all] = readWindow(1280, 720);
        renderSwapBuffers();
    }
    drawEverything(0);
    return firstMismatch(shot[1], shot[0], 1280, 0, 0, 1280, 720);
}

// The copies between framebuffers a frame makes, counted through wrappers of the entry points: those into the
// scene target, of the whole of it and of a part, those into the targets that keep pictures between frames, and
// those into the frame's own target, the window or the capture target; and of the whole copies into the scene
// target, those read from a target that copies went into before.
struct FramebufferCopies {
    static inline int count = 0, parts = 0, kept = 0, keptParts = 0, intoFrame = 0, fromKept = 0;
    static inline GLuint drawn = 0, read = 0;      // the framebuffers drawn into and read from
    static inline std::vector<GLuint> keptTargets; // those of the copies into kept targets
    static inline void(APIENTRY* real)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                       GLenum) = nullptr;
    static inline void(APIENTRY* realBind)(GLenum, GLuint) = nullptr;
    static void APIENTRY copy(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,
                              GLbitfield mask, GLenum filter)
    {
        const bool whole = dx1 - dx0 == 1280 && dy1 - dy0 == 720;
        if (drawn == tmpFBO1) {
            (whole ? count : parts)++;
            fromKept += whole && std::count(keptTargets.begin(), keptTargets.end(), read) > 0;
        } else if (drawn == 0 || drawn == tmpFBO2) {
            intoFrame++;
        } else {
            (whole ? kept : keptParts)++;
            keptTargets.push_back(drawn);
        }
        real(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
    }
    static void APIENTRY bind(GLenum target, GLuint framebuffer)
    {
        if (target != GL_READ_FRAMEBUFFER)
            drawn = framebuffer;
        if (target != GL_DRAW_FRAMEBUFFER)
            read = framebuffer;
        realBind(target, framebuffer);
    }
    FramebufferCopies()
    {
        count = parts = kept = keptParts = intoFrame = fromKept = 0;
        drawn = read = fboBound == TARGET_SCENE ? tmpFBO1 : 0;
        keptTargets.clear();
        real = GLDevice.glBlitFramebuffer;
        realBind = GLDevice.glBindFramebuffer;
        if (real)
            GLDevice.glBlitFramebuffer = copy;
        GLDevice.glBindFramebuffer = bind;
    }
    ~FramebufferCopies()
    {
        GLDevice.glBlitFramebuffer = real;
        GLDevice.glBindFramebuffer = realBind;
    }
};

// Every framebuffer checked from the end of one part of the frame to the next refused through a wrapper of the
// entry point: by default while the frame places its paper, after the labels.
struct RefusedTarget {
    static inline bool refusing = false;
    static inline int refused = 0;
    static inline GLenum(APIENTRY* real)(GLenum) = nullptr;
    static GLenum APIENTRY check(GLenum target)
    {
        if (!refusing)
            return real(target);
        refused++;
        return GL_FRAMEBUFFER_UNSUPPORTED;
    }
    static inline int32_t refusedAfter = PART_LABELS; // refused from this part's end to the next part's
    static void partDrawn(int32_t part) { refusing = part == refusedAfter; }
    explicit RefusedTarget(int32_t after = PART_LABELS)
    {
        refused = 0;
        refusedAfter = after;
        real = GLDevice.glCheckFramebufferStatus;
        GLDevice.glCheckFramebufferStatus = check;
        renderPartDrawn = partDrawn;
    }
    ~RefusedTarget()
    {
        GLDevice.glCheckFramebufferStatus = real;
        renderPartDrawn = nullptr;
        refusing = false;
    }
};
