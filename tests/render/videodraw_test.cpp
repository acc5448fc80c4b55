// The video player's picture in a real window: the colour conversion of flat pictures read back against the
// formula, the fade as the drawn alpha, and the picture's first row at the top of the screen.
#include "audio/video.h"
#include "render/renderer.h"
#include "render/viewport.h"
#include "rendertest.h"
#include "support/soundfixture.h"
#include "support/videofixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

class VideoDraw : public ::testing::Test {
protected:
    PrivateHome home;
    TestWindow window;
    void SetUp() override
    {
        ASSERT_TRUE(window.opened) << SDL_GetError();
        renderSetFixedState();
        ASSERT_TRUE(folderSetBaseDirectory(freshDir("movies").c_str()));
        DO_VIDEO_FLAG[0] = 1;
        ASSERT_EQ(BnkInit(), 1) << home.log();
    }
    void TearDown() override { BnkEnd(); }
    void clear()
    {
        GLDevice.glClearColor(0, 0, 0, 1);
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    }
};

// The conversion the program makes, clamped, in 0..255.
int channel(double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
PixelReader::Rgba expected(int y, int cb, int cr)
{
    double Y = y / 255.0 - 0.0625, Cb = cb / 255.0 - 0.5, Cr = cr / 255.0 - 0.5;
    return {channel(1.164 * Y + 1.793 * Cr), channel(1.164 * Y - 0.213 * Cb - 0.533 * Cr),
            channel(1.164 * Y + 2.112 * Cb), 255};
}

} // namespace

TEST_F(VideoDraw, FlatPicturesComeOutAsTheFormulaGives)
{
    const int colours[][3] = {{128, 64, 192}, {16, 128, 128}, {180, 200, 60}};
    PixelReader px;
    for (const auto& c : colours) {
        SCOPED_TRACE(std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]));
        VideoSpec flat;
        flat.frames = 2;
        flat.flatY = c[0], flat.flatCb = c[1], flat.flatCr = c[2];
        flat.quality = 63;
        writeMovie("tr_pageflip.ogv", flat);
        ASSERT_EQ(BnkStart(VIDEO_PAGEFLIP), 33);
        // The decoded values at the centre, which lossy coding may have moved by a level.
        const uint8_t* cbPlane = YUVData + 1280 * 720;
        int y = YUVData[360 * 1280 + 640], cb = cbPlane[180 * 640 + 320], cr = cbPlane[640 * 360 + 180 * 640 + 320];
        EXPECT_TRUE(std::abs(y - c[0]) <= 2 && std::abs(cb - c[1]) <= 2 && std::abs(cr - c[2]) <= 2)
            << "decoded " << y << "," << cb << "," << cr;
        clear();
        BnkDraw(1.0f);
        PixelReader::Rgba got = px.at(640, 360), want = expected(y, cb, cr);
        EXPECT_TRUE(std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 && std::abs(got.b - want.b) <= 2)
            << rgbText(got) << ", expected " << rgbText(want);
        BnkStop();
    }
}

TEST_F(VideoDraw, TheFadeIsTheAlphaDrawn)
{
    VideoSpec flat;
    flat.frames = 2;
    flat.flatY = 128;
    writeMovie("tr_pageback.ogv", flat);
    ASSERT_EQ(BnkStart(VIDEO_PAGEBACK), 33);
    // An RGBA8 target, since the window may keep no alpha; blending off, so the alpha lands as drawn.
    GLuint target = 0, fbo = 0;
    GLDevice.glGenTextures(1, &target);
    GLDevice.glBindTexture(GL_TEXTURE_2D, target);
    GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1280, 720, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLDevice.glGenFramebuffers(1, &fbo);
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    GLDevice.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    ASSERT_EQ(GLDevice.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    GLDevice.glDisable(GL_BLEND);
    PixelReader px;
    for (float fade : {0.25f, 1.0f, 0.0f}) {
        clear();
        BnkDraw(fade);
        EXPECT_NEAR(px.at(640, 360).a, fade * 255.0f, 1.0f) << "fade " << fade;
    }
    GLDevice.glEnable(GL_BLEND);
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLDevice.glDeleteFramebuffers(1, &fbo);
    GLDevice.glDeleteTextures(1, &target);
}

TEST_F(VideoDraw, ThePicturesFirstRowIsAtTheTopAndItsLeftAtTheLeft)
{
    VideoSpec numbered;
    numbered.frames = 3;
    numbered.quality = 32;
    writeMovie("tr_pageflip.ogv", numbered);
    ASSERT_EQ(BnkStart(VIDEO_PAGEFLIP), 33);
    BnkPlay(); // picture 1: only bar 0, at the top left, is light
    clear();
    BnkDraw(1.0f);
    PixelReader px;
    auto at = [&](int x, int y) { return px.at(x, 719 - y); }; // virtual screen, y down
    PixelReader::Rgba light = at(40, 24), dark = at(120, 24), below = at(40, 696), right = at(1240, 24);
    EXPECT_GT(std::min({light.r, light.g, light.b}), 230) << "bar 0: " << rgbText(light);
    EXPECT_LT(std::max({dark.r, dark.g, dark.b}), 30) << "bar 1: " << rgbText(dark);
    EXPECT_LT(std::max({right.r, right.g, right.b}), 30) << "bar 15: " << rgbText(right);
    EXPECT_LT(below.g, 150) << "the bottom left is background: " << rgbText(below);
    // After the stop the last picture is still drawn.
    BnkStop();
    clear();
    BnkDraw(1.0f);
    EXPECT_GT(at(40, 24).g, 230);
}

// In a window of the picture's size the luma is sampled to the nearest texel, and a busy picture comes out as the
// linear filter draws it, pixel for pixel.
TEST_F(VideoDraw, TheNearestLumaGivesTheLinearFiltersPixels)
{
    VideoSpec busy;
    busy.frames = 3;
    busy.busy = true;
    busy.quality = 40;
    writeMovie("tr_pageflip.ogv", busy);
    ASSERT_EQ(BnkStart(VIDEO_PAGEFLIP), 33);
    BnkPlay();
    ASSERT_EQ(vpW, 1280);
    ASSERT_EQ(vpH, 720);
    PixelReader reader;
    std::vector<uint8_t> shot[2];
    for (int linear : {0, 1}) {
        VIDEO_LUMA_LINEAR = linear;
        clear();
        BnkDraw(0.75f);
        shot[linear].resize((size_t)1280 * 720 * 4);
        reader.readPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, shot[linear].data());
    }
    VIDEO_LUMA_LINEAR = 0;
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < shot[0].size(); i += 4)
        if (memcmp(&shot[0][i], &shot[1][i], 4) != 0 && differ++ == 0)
            first = i / 4;
    EXPECT_EQ(differ, 0u) << "first at window pixel (" << first % 1280 << ", " << first / 1280 << ")";
    // The picture is busy: the comparison sees many colours.
    std::vector<uint32_t> colours;
    for (size_t i = 0; i < shot[0].size(); i += 4 * 97)
        colours.push_back(shot[0][i] << 16 | shot[0][i + 1] << 8 | shot[0][i + 2]);
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 200);
}
