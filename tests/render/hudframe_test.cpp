// The HUD's frame on a real window under Xvfb: drawn by its visible blocks, its covered blocks copied into the
// frame's target from the target that keeps the frame, and drawn whole where the driver cannot make that target.
#include "lighterframe.h"
#include "rendertest.h"
#include "support/testhome.h"

#include "effects/hud.h"
#include "effects/hudlists.h"
#include "render/camera.h"
#include "render/gldevice.h"
#include "render/posteffects.h"
#include "render/viewport.h"
#include "shell/folders.h"
#include "shell/gamestate.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// The HUD frame's visible blocks draw exactly the pixels of the whole frame quad, and its covered and open
// rectangles share the screen out between them, the covered ones opaque in every texel: for the demo's frame,
// and for a bonus level's that puts single texels at block corners and edges, a fading run, a visible row and an
// opaque panel off the blocks' edges into the texture.
TEST(HudFrame, TheVisibleBlocksGiveTheWholeFramesPixels)
{
    PrivateHome home;
    TestWindow window;
    ASSERT_TRUE(window.opened) << SDL_GetError();
    renderSetFixedState();
    ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
    LANGUAGE = 0;
    snprintf(LANG_DIR, sizeof LANG_DIR, "Content/0/");
    ASSERT_EQ(initHud(), 0u) << home.log();
    ASSERT_EQ(hudFrameWidth, 1280);
    ASSERT_EQ(hudFrameHeight, 720);
    std::vector<uint8_t> scattered((size_t)1280 * 720 * 4, 0);
    auto put = [&](int x, int y, uint8_t a) {
        uint8_t* p = &scattered[((size_t)y * 1280 + x) * 4];
        p[0] = (uint8_t)(x * 7), p[1] = (uint8_t)(y * 3), p[2] = (uint8_t)(x ^ y), p[3] = a;
    };
    for (auto [x, y] : {std::pair{0, 0}, {15, 15}, {16, 16}, {31, 40}, {1279, 719}, {640, 15}, {47, 700}})
        put(x, y, 255);
    for (int x = 200; x < 263; x++)
        put(x, 333, (uint8_t)(x * 4));
    for (int x = 0; x < 1280; x++)
        put(x, 500, 128);
    for (int y = 601; y < 650; y++)
        for (int x = 100; x < 300; x++)
            put(x, y, 255);
    struct Case {
        const char* name;
        const uint8_t* texels;
    } cases[] = {{"the demo's frame", hudFrameImage}, {"scattered texels", scattered.data()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLDevice.glBindTexture(GL_TEXTURE_2D, hudFrameGL);
        GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, c.texels);
        hudCompileFrameBlocks(c.texels, 1280, 720);
        ASSERT_NE(hudFrameBlocksDL, 0u);
        ASSERT_NE(hudFrameBlendedDL, 0u);
        // The whole quad, the visible blocks, and the covered blocks copied in from the kept frame, laid anew for
        // this picture, with the rest of the blocks drawn; then the rest alone, which leaves the covered ones out.
        enum Drawing { WHOLE, BLOCKS, COPIED, REST, DRAWINGS };
        std::vector<uint8_t> shot[DRAWINGS];
        const int laysBefore = hudFramePanelLays;
        for (int d = WHOLE; d < DRAWINGS; d++) {
            GLDevice.glClearColor(0.3f, 0.5f, 0.7f, 1.0f);
            GLDevice.glClear(GL_COLOR_BUFFER_BIT);
            GLDevice.glBindTexture(GL_TEXTURE_2D, hudFrameGL);
            if (d == COPIED) {
                EXPECT_TRUE(hudCopyFramePanels());
            }
            GLDevice.glCallList(d == WHOLE ? hudFrameDL : d == BLOCKS ? hudFrameBlocksDL : hudFrameBlendedDL);
            shot[d] = readWindow(1280, 720);
        }
        EXPECT_EQ(hudFramePanelLays, laysBefore + 1) << "the kept frame laid once for the picture";
        EXPECT_EQ(firstMismatch(shot[WHOLE], shot[BLOCKS], 1280, 0, 0, 1280, 720), "");
        EXPECT_EQ(firstMismatch(shot[WHOLE], shot[COPIED], 1280, 0, 0, 1280, 720), "");
        EXPECT_FALSE(hudFrameOpaque.empty()) << "the frame has opaque panels";
        EXPECT_LT(hudFramePanels.size(), hudFrameOpaque.size()) << "fewer rectangles to copy than block rows";
        // The background shows at the middle of every covered block where the rest is drawn alone.
        const size_t middle = (size_t)360 * 1280 + 640;
        ASSERT_EQ(c.texels[middle * 4 + 3], 0) << "the middle of the screen lies off the frame";
        const uint8_t* background = &shot[REST][middle * 4];
        for (const ScreenRect& r : hudFrameOpaque) {
            const uint8_t* p = &shot[REST][((size_t)((r.y0 + r.y1) / 2) * 1280 + (size_t)((r.x0 + r.x1) / 2)) * 4];
            EXPECT_TRUE(std::equal(p, p + 3, background))
                << "the rest draws the covered block at " << r.x0 << "," << r.y0;
        }
        std::vector<uint8_t> cover((size_t)1280 * 720, 0);
        for (const auto* rects : {&hudFrameOpaque, &hudFrameOpen})
            for (const ScreenRect& r : *rects)
                for (int y = r.y0; y < r.y1; y++)
                    for (int x = r.x0; x < r.x1; x++) {
                        cover[(size_t)y * 1280 + x]++;
                        if (rects == &hudFrameOpaque && c.texels[((size_t)y * 1280 + x) * 4 + 3] != 255)
                            ADD_FAILURE() << "covered texel " << x << "," << y << " is not opaque";
                    }
        EXPECT_EQ(std::count(cover.begin(), cover.end(), 1), 1280 * 720) << "each unit in one rectangle";
        std::vector<uint8_t> panels((size_t)1280 * 720, 0);
        for (const auto* rects : {&hudFrameOpaque, &hudFramePanels})
            for (const ScreenRect& r : *rects)
                for (int y = r.y0; y < r.y1; y++)
                    for (int x = r.x0; x < r.x1; x++)
                        panels[(size_t)y * 1280 + x] += rects == &hudFrameOpaque ? 1 : 16;
        const auto both = std::count(panels.begin(), panels.end(), 17);
        EXPECT_GT(both, 0);
        EXPECT_EQ(both + std::count(panels.begin(), panels.end(), 0), 1280 * 720)
            << "the panels' rectangles are the covered blocks, once each";
        // The rest of the frame is drawn over rectangles whose every edge row and column holds a texel that
        // is not clear, and every such texel off the covered blocks lies in one of them, once.
        auto alpha = [&](int x, int y) { return c.texels[((size_t)y * 1280 + (size_t)x) * 4 + 3]; };
        ASSERT_FALSE(hudFrameBlended.empty());
        std::vector<uint8_t> drawn((size_t)1280 * 720, 0);
        for (const ScreenRect& r : hudFrameBlended) {
            SCOPED_TRACE(testing::Message() << "rectangle " << r.x0 << "," << r.y0 << " to " << r.x1 << "," << r.y1);
            ASSERT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x0 < r.x1 && r.y0 < r.y1 && r.x1 <= 1280 && r.y1 <= 720);
            bool edge[4] = {}; // top, bottom, left, right
            for (int y = r.y0; y < r.y1; y++)
                for (int x = r.x0; x < r.x1; x++) {
                    drawn[(size_t)y * 1280 + x]++;
                    if (alpha(x, y) != 0) {
                        edge[0] |= y == r.y0, edge[1] |= y == r.y1 - 1, edge[2] |= x == r.x0, edge[3] |= x == r.x1 - 1;
                    }
                }
            EXPECT_TRUE(edge[0] && edge[1] && edge[2] && edge[3]) << "a clear edge row or column is drawn";
        }
        for (int y = 0; y < 720; y++)
            for (int x = 0; x < 1280; x++) {
                const uint8_t n = drawn[(size_t)y * 1280 + x];
                if (n > 1 || (n == 0 && alpha(x, y) != 0 && panels[(size_t)y * 1280 + x] == 0))
                    ADD_FAILURE() << "texel " << x << "," << y << " drawn " << (int)n << " times";
            }
    }
    // A frame that does not map texel for unit is drawn whole.
    hudCompileFrameBlocks(scattered.data(), 640, 360);
    EXPECT_EQ(hudFrameBlocksDL, 0u);
    EXPECT_TRUE(hudFrameOpaque.empty() && hudFrameOpen.empty());
    GLDevice.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    cleanupHUD();
}

// Where the driver cannot make the target that keeps the HUD frame, the frame's covered blocks are drawn with the
// rest of it, and the next frame does not ask for the target again; each shows the whole frame's pixels.
TEST_F(DefaultLevelWindow, WhereItsTargetCannotBeMadeTheHudFrameIsDrawnWhole)
{
    RefusedTarget refusal(PART_PAPER); // the copy comes after the paper, before the scene quad
    FramebufferCopies copies;
    ASSERT_FALSE(hudFramePanels.empty());
    const int laysBefore = hudFramePanelLays;
    EF_ring_timer = 1.0f;
    for (int frame = 0; frame < 2; frame++) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::string mismatch = lighterAgainstWhole({1, 0}, [&](int32_t) {
            const int intoBefore = FramebufferCopies::intoFrame;
            render();
            EXPECT_EQ(FramebufferCopies::intoFrame, intoBefore) << "nothing copied in";
        });
        EXPECT_EQ(mismatch, "");
    }
    EXPECT_EQ(RefusedTarget::refused, 1) << "the target was asked for once";
    EXPECT_EQ(hudFramePanelLays, laysBefore);
}

// Where the scene quad leaves the HUD frame's covered blocks out, they are copied into the frame's target from the
// target that keeps the frame, laid there once for each picture, and the HUD draws only the rest of the frame; the
// frame shows the whole frame's pixels: at rest, beside the parked ring, and with the ring's box over a panel,
// where the quad draws the box whole and the frame is drawn by its blocks; and after a bonus level's frame is put
// into the texture.
TEST_F(DefaultLevelWindow, TheHudFramesCoveredBlocksCopiedInShowTheWholeFramesPixels)
{
    FramebufferCopies copies;
    ASSERT_NE(copies.real, nullptr);
    ASSERT_FALSE(hudFramePanels.empty());
    // A bonus level's frame: the demo's with its first panel moved down and a fading band along the top.
    std::vector<uint8_t> bonus(hudFrameImage, hudFrameImage + (size_t)1280 * 720 * 4);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 560; x++) {
            uint8_t* top = &bonus[((size_t)y * 1280 + x) * 4];
            uint8_t* below = &bonus[((size_t)(y + 300) * 1280 + x) * 4];
            std::copy(top, top + 4, below);
            top[3] = (uint8_t)(x / 3);
        }
    const float cx = cameraPosition[0], cy = cameraPosition[1];
    const struct {
        const char* name;
        float ringX, ringY;  // the parked ring from the camera, in world units; far off is put away
        bool putsBonusFrame; // a bonus level's frame is put into the texture first
        bool copied;         // the covered blocks are copied in
        bool laid;           // the kept frame is laid this frame
    } frames[] = {
        {"at rest", 9000.0f, 5000.0f, false, true, true},
        {"at rest again", 9000.0f, 5000.0f, false, true, false},
        {"beside the ring", 853.0f, 533.0f, false, true, false},
        {"the ring's box over the first panel", 400.0f, 133.0f, false, false, false},
        {"a bonus level's frame", 9000.0f, 5000.0f, true, true, true},
        {"the bonus level's frame at rest", 9000.0f, 5000.0f, false, true, false},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        if (f.putsBonusFrame) {
            GLDevice.glBindTexture(GL_TEXTURE_2D, hudFrameGL);
            GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, bonus.data());
            hudCompileFrameBlocks(bonus.data(), 1280, 720);
        }
        const bool far = f.ringX > 2000.0f;
        EF_ring_timer = far ? 1.0f : 0.9f;
        EF_ring_actual_pos[0] = cx + f.ringX;
        EF_ring_actual_pos[1] = cy + f.ringY;
        const std::string mismatch = lighterAgainstWhole({1, 0}, [&](int32_t all) {
            const int intoBefore = FramebufferCopies::intoFrame, laysBefore = hudFramePanelLays;
            render();
            const int into = FramebufferCopies::intoFrame - intoBefore;
            if (all) {
                EXPECT_EQ(into, 0) << "the whole frame draws its covered blocks";
                EXPECT_EQ(hudFramePanelLays, laysBefore);
                return;
            }
            EXPECT_EQ(into, f.copied ? (int)hudFramePanels.size() : 0);
            EXPECT_EQ(hudFramePanelLays - laysBefore, f.laid ? 1 : 0);
            ScreenRect box;
            if (!far) {
                EXPECT_TRUE(glslEffectsBox(&box)) << "the scene quad is cut round the ring";
            }
        });
        EXPECT_EQ(mismatch, "");
        EXPECT_FALSE(hudFramePanelsCopied) << "the HUD took the copy";
    }
    EF_ring_timer = 1.0f;
    GLDevice.glBindTexture(GL_TEXTURE_2D, hudFrameGL);
    GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, hudFrameImage);
    hudCompileFrameBlocks(hudFrameImage, 1280, 720);
}
