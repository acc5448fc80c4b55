// Parallax layers: the clocks and the opacity cycle step by step, the copies of a tiled element and its blend
// and colour through the recording GLDevice, the rectangle and element files good and hostile, the set a level
// start picks, and the layers' pixels in a real window.
#include "content/writers.h"
#include "render/parallax.h"
#include "render/renderer.h"
#include "rendertest.h"
#include "support/glrecorder.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "tutorial/tutorial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

ParallaxElement element()
{
    ParallaxElement e = {};
    e.alphaMin = e.alphaMax = 1.0f;
    return e;
}

// A set of its own for the clock tests, made current.
struct ClockSet {
    ParallaxSet set = {};
    explicit ClockSet(const ParallaxElement& e)
    {
        set.count = 1;
        set.elements[0] = e;
        plxCurrent = &set;
        plx_ThX[0] = plx_ThY[0] = plx_ScrollX[0] = plx_ScrollY[0] = 0.0f;
        plx_AlphaDCount[0] = 0;
    }
    ~ClockSet() { plxCurrent = nullptr; }
};

ParallaxElementRecord record(const ParallaxElement& e)
{
    ParallaxElementRecord r;
    r.index = e.index, r.x = e.x, r.y = e.y, r.scrW = e.scrW, r.scrH = e.scrH;
    r.dx = e.dx, r.dy = e.dy, r.tx = e.tx, r.ty = e.ty;
    r.tileUp = e.tileUp, r.tileDown = e.tileDown, r.tileLeft = e.tileLeft, r.tileRight = e.tileRight;
    r.scrollX = e.scrollX, r.scrollY = e.scrollY, r.alphaOffset = e.alphaOffset;
    r.alphaMin = e.alphaMin, r.alphaMax = e.alphaMax;
    r.alphaDRise = e.alphaDRise, r.alphaDMax = e.alphaDMax, r.alphaDFall = e.alphaDFall, r.alphaDMin = e.alphaDMin;
    return r;
}

// The translations of the drawn copies, in order.
std::vector<std::pair<float, float>> copies()
{
    std::vector<std::pair<float, float>> at;
    for (size_t i = 0; i + 2 < glTrace.size(); i++) {
        float x, y, z;
        if (glTrace[i] == "glPushMatrix()" && sscanf(glTrace[i + 1].c_str(), "glTranslatef(%g,%g,%g)", &x, &y, &z) == 3)
            at.push_back({x, y});
    }
    return at;
}

// The copies as the loops of repeated steps place them, for comparison with the drawing's direct placement.
std::vector<std::pair<float, float>> steppedCopies(const ParallaxElement& e, float ox, float oy)
{
    std::vector<std::pair<float, float>> at = {{ox, oy}};
    float w = e.scrW < 1 ? 1280.0f : (float)e.scrW, h = e.scrH < 1 ? 720.0f : (float)e.scrH;
    auto column = [&](float x) {
        if (e.tileUp) {
            float y = oy - h;
            while (y >= 720.0f)
                y -= h;
            for (; y > -h; y -= h)
                at.push_back({x, y});
        }
        if (e.tileDown) {
            float y = oy + h;
            while (y <= -h)
                y += h;
            for (; y < 720.0f; y += h)
                at.push_back({x, y});
        }
    };
    if (e.tileLeft) {
        float x = ox - w;
        while (x >= 1280.0f)
            x -= w;
        for (; x > -w; x -= w) {
            at.push_back({x, oy});
            column(x);
        }
    }
    if (e.tileRight) {
        float wr = (float)e.scrW - 0.5f;
        if (wr < 1.0f)
            wr = 1280.0f;
        float x = ox + wr;
        while (x <= -wr)
            x += wr;
        for (; x < 1280.0f; x += wr) {
            at.push_back({x, oy});
            column(x);
        }
    }
    column(ox);
    return at;
}

std::string pairsText(const std::vector<std::pair<float, float>>& v)
{
    std::string s;
    for (auto& p : v)
        s += "(" + glArgText(p.first) + "," + glArgText(p.second) + ") ";
    return s;
}

struct ParallaxTest : ::testing::Test {
    PrivateHome home;
    std::vector<ParallaxRectRecord> rects = {{0, 0, 0, 0, 16, 8}, {5, -7, 16, 0, 16, 8}, {0, 0, 0, 8, 32, 8}};

    void SetUp() override
    {
        useHomeAsContent();
        glRecorderInstall();
        TUTORIAL_FLAG = 0;
        PARALLAX_FLAG = 1;
        HorizonPosX = HorizonPosY = 0;
        makeFolders(dir());
    }
    void TearDown() override
    {
        cleanupParallax();
        TUTORIAL_FLAG = 0;
        PARALLAX_FLAG = 1;
        DEBUG_FLAG = 0;
        HorizonPosX = HorizonPosY = 0;
    }
    std::string dir() const { return home.folder + "Content/Parallax/"; }
    std::string setPath(int d, bool simple) const
    {
        return dir() + (simple ? "parallaxSimpleData" : "parallaxData") + std::to_string(d) + ".bin";
    }
    // Every file of a start-up: the rectangles, each set with the given elements (others empty) and each level's
    // pictures, told apart by their size: full 64 x (10 + d), simple 32 x (10 + d).
    void writeContent(const std::vector<ParallaxElement>& elements = {})
    {
        ASSERT_TRUE(writeParallaxRectFile((dir() + "ParallaxData.bin").c_str(), rects));
        std::vector<ParallaxElementRecord> records;
        for (const ParallaxElement& e : elements)
            records.push_back(record(e));
        for (int d = 0; d < PARALLAX_LEVELS; d++)
            for (bool simple : {false, true}) {
                if (simple && d == 0)
                    continue;
                ASSERT_TRUE(writeParallaxElementFile(setPath(d, simple).c_str(), records));
                int w = simple ? 32 : 64, h = 10 + d;
                std::string picture =
                    dir() + (simple ? "parallaxSimpleLevel_" : "parallaxLevel_") + std::to_string(d) + ".png";
                ASSERT_TRUE(writePng(picture, w, h, solidPicture(w, h, 200, 10, 10)));
            }
    }
    void start(const std::vector<ParallaxElement>& elements, int level = 1)
    {
        writeContent(elements);
        initParallax();
        ASSERT_EQ(errorRaised, 0) << home.log();
        loadParallax(level);
        ASSERT_EQ(errorRaised, 0) << home.log();
        glTrace.clear();
    }
    // The upload of the last loadParallax: its picture's size.
    std::string uploadedSize() const
    {
        for (const std::string& c : glTrace)
            if (c.rfind("glTexImage2D(", 0) == 0) {
                int w, h;
                if (sscanf(c.c_str(), "glTexImage2D(3553,0,6408,%d,%d,", &w, &h) == 2)
                    return std::to_string(w) + "x" + std::to_string(h);
            }
        return "none";
    }
};

} // namespace

TEST(ParallaxClocks, DriftSwayAndTheirWrap)
{
    struct Case {
        const char* name;
        float scrollX, tx, scrollY, ty;
        int32_t scrW, scrH;
        std::vector<float> xs, ys; // offsets after each frame
    };
    const Case cases[] = {
        // 2 a frame at 0.75: +1.5, wrapped into (-1280, 0].
        {"drift", 2.0f, 0.0f, 0.0f, 0.0f, 0, 0, {-1278.5f, -1277.0f, -1275.5f}, {0, 0, 0}},
        // A quarter cycle a frame: sin 1, 0, -1, 0 times 7.5.
        {"sway", 10.0f, 0.25f, 0.0f, 0.0f, 0, 0, {-1272.5f, 0.0f, -7.5f, 0.0f}, {0, 0, 0, 0}},
        // Vertical sways by the cosine: cos pi, cos 0, within 720.
        {"vertical sway", 0.0f, 0.0f, 10.0f, 0.5f, 0, 0, {0, 0, 0}, {-7.5f, -712.5f, -7.5f}},
        // Exactly -W is 0 (the range is half open), and so is +W.
        {"down to -W", -400.0f, 0.0f, 0.0f, 0.0f, 300, 0, {0.0f, 0.0f}, {0, 0}},
        {"up to +W", 400.0f, 0.0f, 0.0f, 0.0f, 300, 0, {0.0f, 0.0f}, {0, 0}},
        {"drift up", 0.0f, 0.0f, -2.0f, 0.0f, 0, 100, {0, 0, 0}, {-1.5f, -3.0f, -4.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParallaxElement e = element();
        e.scrollX = c.scrollX, e.tx = c.tx, e.scrollY = c.scrollY, e.ty = c.ty, e.scrW = c.scrW, e.scrH = c.scrH;
        ClockSet s(e);
        for (size_t i = 0; i < c.xs.size(); i++) {
            parallaxStepScroll(0);
            EXPECT_NEAR(plx_ScrollX[0], c.xs[i], 1e-4) << "frame " << i + 1;
            EXPECT_NEAR(plx_ScrollY[0], c.ys[i], 1e-4) << "frame " << i + 1;
        }
    }

    // Drifting 1.5 a frame wraps every 1280: frame 853 is at 1279.5, so -0.5; frame 854 at -1279.
    ParallaxElement e = element();
    e.scrollX = 2.0f;
    ClockSet s(e);
    for (int i = 0; i < 853; i++)
        parallaxStepScroll(0);
    EXPECT_EQ(plx_ScrollX[0], -0.5f);
    parallaxStepScroll(0);
    EXPECT_EQ(plx_ScrollX[0], -1279.0f);
}

TEST(ParallaxClocks, HostileRatesStayBoundedAndFinite)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float scrollX, tx;
        int32_t scrW;
    };
    for (Case c : {Case{1e30f, 0.0f, 0}, Case{1e20f, 0.0f, 1}, Case{inf, 0.0f, 0}, Case{nan, 0.0f, 0},
                   Case{5.0f, 1e20f, 0}, Case{5.0f, nan, 7}, Case{-1e9f, 0.0f, 2147483647}}) {
        ParallaxElement e = element();
        e.scrollX = c.scrollX, e.tx = c.tx, e.scrW = c.scrW;
        ClockSet s(e);
        float w = c.scrW < 1 ? 1280.0f : (float)c.scrW;
        for (int i = 0; i < 100; i++) {
            parallaxStepScroll(0);
            ASSERT_TRUE(plx_ScrollX[0] <= 0.0f && plx_ScrollX[0] > -w)
                << "scroll " << c.scrollX << " rate " << c.tx << " frame " << i << ": " << plx_ScrollX[0];
        }
    }
}

TEST(ParallaxClocks, OpacityCycle)
{
    ParallaxElement e = element();
    e.alphaMin = 0.2f, e.alphaMax = 0.8f;
    e.alphaDRise = 10, e.alphaDMax = 5, e.alphaDFall = 10, e.alphaDMin = 5;
    ClockSet s(e);
    ASSERT_TRUE(parallaxPulses(e));
    std::vector<float> seen;
    for (int i = 0; i < 31; i++) {
        seen.push_back(parallaxOpacity(e, plx_AlphaDCount[0], e.alphaMax));
        parallaxStepOpacity(0);
    }
    EXPECT_FLOAT_EQ(seen[0], 0.2f);
    EXPECT_FLOAT_EQ(seen[1], 0.26f) << "the rise is a fraction, not an integer division";
    EXPECT_FLOAT_EQ(seen[9], 0.74f);
    for (int c = 10; c < 15; c++)
        EXPECT_FLOAT_EQ(seen[c], 0.8f) << "hold at the top, place " << c;
    EXPECT_FLOAT_EQ(seen[16], 0.74f);
    for (int c = 25; c < 30; c++)
        EXPECT_FLOAT_EQ(seen[c], 0.2f) << "hold at the bottom, place " << c;
    EXPECT_FLOAT_EQ(seen[30], 0.2f) << "a cycle of 30";
    EXPECT_EQ(plx_AlphaDCount[0], 1);

    // No pulse: alphaMin 1 or more, or a cycle of no positive length (which would divide by zero).
    struct NoPulse {
        float alphaMin;
        int32_t rise, hold, fall, rest;
    };
    for (NoPulse n : {NoPulse{1.0f, 10, 5, 10, 5}, NoPulse{0.2f, 0, 0, 0, 0}, NoPulse{0.2f, -5, 2, 1, 1},
                      NoPulse{0.2f, 2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1}}) {
        ParallaxElement q = element();
        q.alphaMin = n.alphaMin, q.alphaMax = 0.8f;
        q.alphaDRise = n.rise, q.alphaDMax = n.hold, q.alphaDFall = n.fall, q.alphaDMin = n.rest;
        ClockSet t(q);
        EXPECT_FALSE(parallaxPulses(q)) << n.rise << "/" << n.hold << "/" << n.fall << "/" << n.rest;
        parallaxStepOpacity(0);
        EXPECT_EQ(plx_AlphaDCount[0], 0);
    }
}

TEST_F(ParallaxTest, TiledCopiesCoverTheScreen)
{
    // scrW 300, scrH 200, every direction, at (100, 100): the copies to the right overlap by half a unit.
    ParallaxElement e = element();
    e.x = 100, e.y = 100 - 360, e.scrW = 300, e.scrH = 200;
    e.tileLeft = e.tileRight = e.tileUp = e.tileDown = 1;
    start({e});
    PARALLAX_HIDDEN_DRAWN = 1; // every copy its list's call, placed by its own translation
    renderParallax(0, 0);
    std::vector<std::pair<float, float>> want = {{100, 100}};
    for (float x : {-200.0f, 399.5f, 699.0f, 998.5f}) {
        want.push_back({x, 100});
        for (float y : {-100.0f, 300.0f, 500.0f, 700.0f})
            want.push_back({x, y});
    }
    for (float y : {-100.0f, 300.0f, 500.0f, 700.0f})
        want.push_back({100, y});
    EXPECT_EQ(pairsText(copies()), pairsText(want));

    // Elements left of, on and right of the screen, with both repeat sizes, against the stepped placement.
    for (int ox : {100, -50, 1300, 4000, -3000})
        for (int w : {0, 300})
            for (int flags = 1; flags < 16; flags++) {
                ParallaxElement t = element();
                t.x = ox, t.y = 40 - 360, t.scrW = w, t.scrH = w ? 250 : 0;
                t.tileLeft = flags & 1, t.tileRight = (flags >> 1) & 1, t.tileUp = (flags >> 2) & 1;
                t.tileDown = (flags >> 3) & 1;
                ClockSet s(t);
                plxSIZE = 1;
                glTrace.clear();
                renderParallax(0, 0);
                ASSERT_EQ(pairsText(copies()), pairsText(steppedCopies(t, (float)ox, 40.0f)))
                    << "at " << ox << ", repeat " << w << ", flags " << flags;
            }
    PARALLAX_HIDDEN_DRAWN = 0;
}

TEST_F(ParallaxTest, FarOffElementsDrawBoundedCopiesInView)
{
    // A corrupt depth puts the element far off; with a repeat of a unit or two the first copy in view is found
    // at once, and the copies stop at the element's budget.
    start({});
    for (float x : {1e9f, -1e9f, 3e38f}) {
        ParallaxElement t = element();
        t.scrW = 2, t.scrH = 1;
        t.tileLeft = t.tileRight = t.tileUp = t.tileDown = 1;
        t.dx = x / 750.0f; // the camera 1000 world units left of the horizon
        ClockSet s(t);
        plxSIZE = 1;
        glTrace.clear();
        auto began = std::chrono::steady_clock::now();
        renderParallax(-1000, 0);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
        auto at = copies();
        EXPECT_GT(at.size(), 1000u) << x << ": the screen is covered";
        EXPECT_LE(at.size(), (size_t)PARALLAX_MAX_COPIES) << x;
        for (size_t i = 1; i < at.size(); i++)
            ASSERT_TRUE(at[i].first > -2.0f && at[i].first < 1280.0f && at[i].second > -1.0f && at[i].second < 720.0f)
                << x << ": copy " << i << " at " << at[i].first << ", " << at[i].second;
    }
}

TEST_F(ParallaxTest, BlendColourAndPosition)
{
    ParallaxElement fixed = element(); // no pulse: opaque whatever alphaMax says
    fixed.alphaMax = 0.3f;
    ParallaxElement glow = element(); // additive, no pulse: full opacity
    glow.index = 1, glow.alphaMax = -0.5f, glow.dx = 1.0f, glow.dy = 1.0f;
    ParallaxElement pulse = element(); // additive and pulsing at -alphaMax
    pulse.index = 2, pulse.alphaMin = 0.2f, pulse.alphaMax = -0.8f, pulse.alphaDRise = 10, pulse.alphaDMax = 5;
    pulse.alphaDFall = 10, pulse.alphaDMin = 5, pulse.alphaOffset = 1, pulse.dx = 0.5f;
    start({fixed, glow, pulse});
    HorizonPosX = 1000, HorizonPosY = 2000;
    PARALLAX_WHOLE_QUADS = 1; // each copy its element's whole list, whatever viewport an earlier test left
    renderParallax(200, 1400);
    PARALLAX_WHOLE_QUADS = 0;
    const unsigned list0 = parDisplayIndex;
    // Depth 1: 0.75 screen units per world unit from the horizon; vertically the 480 and 360 cancel.
    // Rectangle 1 adds its offset (5, -7).
    std::vector<std::string> want = {
        glCallText("glBindTexture", GL_TEXTURE_2D, parallaxTextureGL),
        glCallText("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
        glCallText("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
        glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f),
        "glPushMatrix()",
        glCallText("glTranslatef", 0.0f, 360.0f, 0.0f),
        glCallText("glCallList", list0),
        "glPopMatrix()",
        glCallText("glBlendFunc", GL_SRC_ALPHA, GL_ONE),
        glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f),
        "glPushMatrix()",
        glCallText("glTranslatef", 5.0f + 600.0f, -7.0f + 0.75f * (2000 - 480 - 1400) + 360.0f, 0.0f),
        glCallText("glCallList", list0 + 1),
        "glPopMatrix()",
        glCallText("glBlendFunc", GL_SRC_ALPHA, GL_ONE),
        glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 0.2f + 0.6f * 1.0f / 10.0f), // one frame ahead
        "glPushMatrix()",
        glCallText("glTranslatef", 300.0f, 360.0f, 0.0f),
        glCallText("glCallList", list0 + 2),
        "glPopMatrix()",
        glCallText("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
        glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f),
    };
    EXPECT_EQ(glTraceMismatch(glTrace, want), "");
    // Each list is its rectangle, three times as large, over its part of the 64 x 11 picture.
    std::vector<std::string> quad = {
        glCallText("glBegin", GL_QUADS),        glCallText("glTexCoord2f", 16.0f / 64.0f, 0.0f),
        glCallText("glVertex2f", 0.0f, 0.0f),   glCallText("glTexCoord2f", 32.0f / 64.0f, 0.0f),
        glCallText("glVertex2f", 48.0f, 0.0f),  glCallText("glTexCoord2f", 32.0f / 64.0f, 8.0f / 11.0f),
        glCallText("glVertex2f", 48.0f, 24.0f), glCallText("glTexCoord2f", 16.0f / 64.0f, 8.0f / 11.0f),
        glCallText("glVertex2f", 0.0f, 24.0f),  "glEnd()",
    };
    writeContent({fixed, glow, pulse});
    glRecorderInstall();
    initParallax();
    loadParallax(1);
    EXPECT_EQ(glTraceMismatch(glRecorderList(parDisplayIndex + 1), quad), "");
}

TEST_F(ParallaxTest, PreRunIsThatManyFramesAhead)
{
    ParallaxElement e = element();
    e.scrollX = 3.0f, e.tileLeft = 1, e.ty = 0.013f, e.scrollY = 40.0f, e.scrH = 300;
    e.alphaMin = 0.1f, e.alphaDRise = 7, e.alphaDMax = 3, e.alphaDFall = 9, e.alphaDMin = 4;
    ParallaxElement ahead = e;
    ahead.alphaOffset = 37;
    start({e, ahead});
    for (int i = 0; i < 37; i++) {
        parallaxStepScroll(0);
        parallaxStepOpacity(0);
    }
    for (int i = 0; i < 50; i++)
        renderParallax(0, 0);
    EXPECT_EQ(plx_ScrollX[0], plx_ScrollX[1]);
    EXPECT_EQ(plx_ScrollY[0], plx_ScrollY[1]);
    EXPECT_EQ(plx_ThY[0], plx_ThY[1]);
    EXPECT_EQ(plx_AlphaDCount[0], plx_AlphaDCount[1]);

    // A phase of 2^31 - 1 frames is reached at once, the cycle place exactly.
    ahead.alphaOffset = 2147483647;
    auto began = std::chrono::steady_clock::now();
    start({ahead});
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
    EXPECT_EQ(plx_AlphaDCount[0], 2147483647 % 23);
    EXPECT_TRUE(plx_ScrollX[0] <= 0.0f && plx_ScrollX[0] > -1280.0f);
    EXPECT_TRUE(plx_ThY[0] >= 0.0f && plx_ThY[0] < 1.0f);
}

TEST_F(ParallaxTest, LevelStartPicksTheSetAndPicture)
{
    writeContent({element()});
    initParallax();
    ASSERT_EQ(errorRaised, 0) << home.log();
    struct Case {
        int level;
        int32_t flag, tutorial;
        const char* picture;
    };
    const Case cases[] = {
        {3, 1, 0, "64x13"}, {3, 0, 0, "32x13"},  // the full set, or with the setting off the simple one
        {3, 0, 1, "64x10"}, {16, 0, 0, "32x26"}, // a lesson always shows full set 0
        {0, 0, 0, "64x10"},
    };
    for (const Case& c : cases) {
        PARALLAX_FLAG = c.flag;
        TUTORIAL_FLAG = c.tutorial;
        glTrace.clear();
        loadParallax(c.level);
        EXPECT_EQ(uploadedSize(), c.picture) << "level " << c.level << " flag " << c.flag << " tutorial " << c.tutorial;
        EXPECT_EQ(plxCurrent,
                  c.flag || c.tutorial || c.level == 0 ? &plxDATA[c.tutorial ? 0 : c.level] : &plxSimpleDATA[c.level]);
    }
    EXPECT_EQ(errorRaised, 0) << home.log();

    // A missing picture is reported, and the last level's lists and clocks stay.
    PARALLAX_FLAG = 1;
    TUTORIAL_FLAG = 0;
    loadParallax(5);
    unsigned lists = parDisplayIndex;
    plx_ScrollX[0] = -12.0f;
    std::filesystem::remove(dir() + "parallaxLevel_6.png");
    glTrace.clear();
    loadParallax(6);
    EXPECT_EQ(errorRaised, 1);
    EXPECT_NE(home.log().find("parallaxLevel_6.png"), std::string::npos) << home.log();
    EXPECT_EQ(parDisplayIndex, lists);
    EXPECT_EQ(plxCurrent, &plxDATA[5]);
    EXPECT_EQ(plx_ScrollX[0], -12.0f);
    for (const std::string& c : glTrace)
        EXPECT_EQ(c.rfind("glDeleteLists", 0), std::string::npos) << c;
}

TEST_F(ParallaxTest, FilesGoodAndHostile)
{
    DEBUG_FLAG = 1; // the dropped elements' lines are diagnostics
    writeContent();
    ASSERT_TRUE(parallaxReadRects((dir() + "ParallaxData.bin").c_str())) << home.log();
    ASSERT_EQ(numParallaxLayers, 3);
    EXPECT_EQ(parallaxRects[1].offsetX, 5);
    EXPECT_EQ(parallaxRects[1].offsetY, -7);
    EXPECT_EQ(parallaxRects[2].recY, 8);
    EXPECT_EQ(parallaxRects[2].recW3, 96.0f);
    EXPECT_EQ(parallaxRects[2].recH3, 24.0f);

    ParallaxElement good = element();
    good.index = 2, good.x = 11, good.y = -22, good.scrW = 33, good.scrH = 44, good.dx = 0.5f, good.dy = 0.25f;
    good.tx = 0.125f, good.ty = -0.5f, good.tileUp = 1, good.tileRight = 1, good.scrollX = 1.5f, good.scrollY = -2.5f;
    good.alphaOffset = 9, good.alphaMin = 0.3f, good.alphaMax = -0.75f, good.alphaDRise = 4, good.alphaDMax = 5;
    good.alphaDFall = 6, good.alphaDMin = 7;
    ParallaxElement noRect = good;
    noRect.index = 3; // one past the last rectangle

    auto elementBytes = [&](const std::vector<ParallaxElement>& es) {
        std::vector<ParallaxElementRecord> r;
        for (auto& e : es)
            r.push_back(record(e));
        std::string path = home.folder + "e.bin";
        EXPECT_TRUE(writeParallaxElementFile(path.c_str(), r));
        return readFile(path);
    };
    auto counted = [](std::string bytes, int32_t n) {
        memcpy(&bytes[0], &n, 4);
        return bytes;
    };
    std::string two = elementBytes({good, noRect});
    std::string many = elementBytes(std::vector<ParallaxElement>(129, good));
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int32_t count;
        const char* logged;
    };
    const Case cases[] = {
        {"good, one without its rectangle", two, true, 1, "element 1 uses rectangle 3 of 3; skipped"},
        {"empty", elementBytes({}), true, 0, nullptr},
        {"129 elements", many, false, 0, "129 elements, expected 0..128"},
        {"count -1", counted(two, -1), false, 0, "-1 elements"},
        {"one byte short", two.substr(0, two.size() - 1), false, 0, "bytes, expected 156 for 2 elements"},
        {"one byte over", two + "x", false, 0, "bytes, expected 156 for 2 elements"},
        {"no count", "ab", false, 0, "-1 elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home.clearLog();
        errorRaised = 0;
        std::string path = home.folder + "set.bin";
        ASSERT_TRUE(writeBytes(path, c.bytes));
        ParallaxSet set;
        set.count = 77;
        EXPECT_EQ(parallaxReadSet(path.c_str(), &set), c.ok);
        EXPECT_EQ(set.count, c.count);
        EXPECT_EQ(errorRaised, c.ok ? 0 : 1);
        if (c.logged) {
            EXPECT_NE(home.log().find(c.logged), std::string::npos) << home.log();
        }
        if (!c.ok) {
            EXPECT_NE(home.log().find("Bad parallax file"), std::string::npos) << home.log();
        }
        if (c.count == 1) {
            const ParallaxElement& e = set.elements[0];
            EXPECT_EQ(memcmp(&e, &good, sizeof e), 0) << "every field in its place";
        }
    }
    // 128 elements is the most a set holds.
    {
        std::string path = home.folder + "set128.bin";
        ASSERT_TRUE(writeBytes(path, elementBytes(std::vector<ParallaxElement>(128, good))));
        ParallaxSet set;
        errorRaised = 0;
        EXPECT_TRUE(parallaxReadSet(path.c_str(), &set));
        EXPECT_EQ(set.count, 128);
    }

    // Rectangle files: a count the size does not hold, a negative count, no file.
    std::string rectBytes = readFile(dir() + "ParallaxData.bin");
    for (const std::string& bad : {rectBytes.substr(0, rectBytes.size() - 1), counted(rectBytes, 1000000000),
                                   counted(rectBytes, -3), std::string("xy")}) {
        errorRaised = 0;
        ASSERT_TRUE(writeBytes(home.folder + "r.bin", bad));
        EXPECT_FALSE(parallaxReadRects((home.folder + "r.bin").c_str()));
        EXPECT_EQ(errorRaised, 1);
        EXPECT_EQ(numParallaxLayers, 0);
        EXPECT_EQ(parallaxRects, nullptr);
    }

    // Missing files at start-up: each is reported with its text, and its set counts as empty.
    home.clearLog();
    errorRaised = 0;
    std::filesystem::remove(setPath(7, true));
    initParallax();
    EXPECT_EQ(errorRaised, 1);
    EXPECT_NE(home.log().find("Could not open file:  " + setPath(7, true)), std::string::npos) << home.log();
    EXPECT_EQ(plxSimpleDATA[7].count, 0);
    home.clearLog();
    std::filesystem::remove(dir() + "ParallaxData.bin");
    initParallax();
    EXPECT_NE(home.log().find("Could not open file 'Content/Parallax/ParallaxData.bin'"), std::string::npos)
        << home.log();
}

TEST_F(ParallaxTest, LayersLandOnTheirPixelsInAWindow)
{
    TestWindow window;
    ASSERT_TRUE(window.opened) << SDL_GetError();
    renderSetFixedState();
    // A 16 x 16 picture, its left half red and its right half blue, drawn 48 x 48 at (100, 100) and repeated
    // every 300 units to the right; and once more, additively, over the black between the first two copies.
    rects = {{0, 0, 0, 0, 16, 16}};
    ASSERT_TRUE(writeParallaxRectFile((dir() + "ParallaxData.bin").c_str(), rects));
    std::vector<uint8_t> texels = solidPicture(16, 16, 255, 0, 0);
    for (int y = 0; y < 16; y++)
        for (int x = 8; x < 16; x++)
            texels[(y * 16 + x) * 4 + 0] = 0, texels[(y * 16 + x) * 4 + 2] = 255;
    ParallaxElement tiles = element();
    tiles.x = 100, tiles.y = 100 - 360, tiles.scrW = 300, tiles.tileRight = 1;
    ParallaxElement glow = element(); // additive at 0.6, between the first two copies
    glow.x = 200, glow.y = 100 - 360;
    glow.alphaMin = 0.2f, glow.alphaMax = -0.6f, glow.alphaDRise = 1, glow.alphaDMax = 1, glow.alphaDFall = 1,
    glow.alphaDMin = 1, glow.alphaOffset = 1; // at the top of its cycle
    writeContent({tiles, glow});
    for (int d = 0; d < PARALLAX_LEVELS; d++)
        ASSERT_TRUE(writePng(dir() + "parallaxLevel_" + std::to_string(d) + ".png", 16, 16, texels));
    initParallax();
    loadParallax(2);
    ASSERT_EQ(errorRaised, 0) << home.log();

    GLDevice.glClearColor(0, 0, 0, 1);
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    renderParallax(0, 0);
    PixelReader px;
    auto at = [&](int x, int y) { return px.at(x, 719 - y); };
    auto expect = [&](int x, int y, int r, int g, int b) {
        PixelReader::Rgba c = at(x, y);
        EXPECT_TRUE(std::abs(c.r - r) < 8 && std::abs(c.g - g) < 8 && std::abs(c.b - b) < 8)
            << x << "," << y << ": " << rgbText(c) << ", expected " << r << "," << g << "," << b;
    };
    expect(100, 100, 255, 0, 0);
    expect(123, 147, 255, 0, 0);
    expect(124, 120, 0, 0, 255);
    expect(147, 147, 0, 0, 255);
    expect(148, 120, 0, 0, 0);
    expect(99, 120, 0, 0, 0);
    // The copies at 399.5 and 699, and the glow at 0.6 over black.
    expect(401, 120, 255, 0, 0);
    expect(430, 120, 0, 0, 255);
    expect(710, 120, 255, 0, 0);
    expect(740, 120, 0, 0, 255);
    expect(300, 120, 0, 0, 0);
    expect(210, 120, 153, 0, 0);
    expect(230, 120, 0, 0, 153);
    cleanupParallax(); // while the context lasts
}
