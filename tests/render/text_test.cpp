// Text drawing: the pen rules measured and drawn over a font whose every figure is known, ASCII and non-ASCII,
// the whole-name drawing squeezed to a width, font files good and hostile, and a line of both fonts read back
// from a window (the TrueType glyph's columns match its surface, which a packed upload of padded rows shears).
#include "render/renderer.h"
#include "render/text.h"
#include "rendertest.h"
#include "support/fontfixture.h"
#include "support/glrecorder.h"
#include "support/testhome.h"
#include "support/tilefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The TrueType width of one UCS-2 character, as the font measures it.
float ttf(uint16_t c)
{
    Uint16 text[2] = {c, 0};
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeUNICODE(fontJ, text, &w, &h), 0);
    return (float)w;
}

// The character's rendering, for its size, pitch and alpha.
SDL_Surface* ttfSurface(uint16_t c)
{
    Uint16 text[2] = {c, 0};
    return TTF_RenderUNICODE_Blended(fontJ, text, SDL_Color{255, 255, 255, 255});
}

// How the recorder writes a pointer argument.
const void* const PTR = &PTR;
constexpr uint16_t E_ACUTE = 0xE9, ZHE = 0x416, EURO = 0x20AC;

// The first corner of every quad drawn, "x,y".
std::vector<std::string> quadCorners()
{
    std::vector<std::string> out;
    for (size_t i = 0; i + 2 < glTrace.size(); i++)
        if (glTrace[i] == glCallText("glBegin", (GLenum)GL_QUADS)) {
            float x, y;
            if (sscanf(glTrace[i + 2].c_str(), "glVertex2f(%g,%g)", &x, &y) == 2)
                out.push_back(glArgText(x) + "," + glArgText(y));
        }
    return out;
}

std::vector<std::string> joinedCorners(std::initializer_list<std::pair<float, float>> xy)
{
    std::vector<std::string> out;
    for (const auto& p : xy)
        out.push_back(glArgText(p.first) + "," + glArgText(p.second));
    return out;
}

struct TextTest : ::testing::Test {
    std::string root;
    void SetUp() override
    {
        freshHome();
        root = useHomeAsContent();
        ASSERT_TRUE(writeTestFonts(root));
        glRecorderInstall();
        errorRaised = 0;
        GAME_STATE = GAME_STATE_MENU;
        initText();
        ASSERT_EQ(errorRaised, 0) << readFile(userDir() + "errorLog.txt");
        ASSERT_EQ(font.ready, 1);
        ASSERT_NE(fontJ, nullptr);
        glTrace.clear();
    }
    void TearDown() override
    {
        cleanupText();
        errorRaised = 0;
        GAME_STATE = GAME_STATE_MENU;
    }
    std::string fontData() const { return readFile(root + "Content/Fonts/Pescadero24B.data"); }
};

// w(c), adv(r, c) and row(c) of the test font; the spacing is 3.
float w(int c) { return testGlyphWidth(c); }
float adv(int p, int c) { return testAdvance(testRow(p), c); }

} // namespace

TEST_F(TextTest, SizeTextFollowsThePenRules)
{
    const float e = ttf(E_ACUTE), zhe = ttf(ZHE), euro = ttf(EURO);
    ASSERT_GT(e, 0.0f);
    const struct {
        const char* name;
        const char* text;
        float scale;
        float width;
    } cases[] = {
        {"empty", "", 1, 0},
        {"one glyph", "A", 1, w('A')},
        {"a pair", "AB", 1, adv('A', 'B') + 3 + w('B')},
        {"a pair at scale 2", "AB", 2, 2 * (adv('A', 'B') + 3 + w('B'))},
        // The blank adds the width of the glyph before it, without the table or the spacing.
        {"a blank", "A B", 1, w('A') + adv(' ', 'B') + 3 + w('B')},
        // A glyph without a picture draws glyph 0 and advances by glyph 0's width.
        {"no picture last", "AQ", 1, adv('A', 'Q') + 3 + w(0)},
        {"no picture first", "QA", 1, w(0) + 3 + w('A')},
        {"two bytes", "\xC3\xA9", 1, e},
        {"two of them", "\xC3\xA9\xC3\xA9", 1, 2 * e},
        {"two-byte Cyrillic", "\xD0\x96", 1, zhe},
        {"three bytes", "\xE2\x82\xAC", 1, euro},
        // Before a TrueType character the pen takes the table entry in the row's own column.
        {"ASCII then non-ASCII", "A\xC3\xA9", 1, adv('A', testRow('A')) + 3 + e},
        {"non-ASCII then ASCII",
         "\xC3\xA9"
         "A",
         1, e + w('A')},
        {"non-ASCII at scale 0.5", "A\xC3\xA9", 0.5f, 0.5f * (adv('A', testRow('A')) + 3 + e)},
        {"DEL last adds no width", "A\x7f", 1, adv('A', 127) + 3},
        // A character cut off by the end, or one beyond two bytes of UCS-2, is glyph 0.
        {"cut short", "A\xC3", 1, adv('A', 0) + 3 + w(0)},
        {"cut before its last byte", "A\xE2\x82", 1, adv('A', 0) + 3 + w(0)},
        {"four bytes",
         "A\xF0\x9F\x98\x80"
         "B",
         1, adv('A', 0) + 3 + adv(0, 'B') + 3 + w('B')},
        {"a stray continuation byte", "\x80", 1, w(0)},
    };
    for (const auto& c : cases) {
        sizeText(0, c.text, c.scale);
        EXPECT_FLOAT_EQ(textSizeX, c.width) << c.name;
        EXPECT_FLOAT_EQ(textSizeY, TEST_FONT_LINE * c.scale) << c.name;
    }
    sizeText(0, nullptr, 2);
    EXPECT_EQ(textSizeX, 0.0f);
    EXPECT_EQ(textSizeY, 20.0f);
    EXPECT_TRUE(glTrace.empty()) << "measuring makes no GL call";
}

TEST_F(TextTest, RenderTextDrawsWhereThePenMoves)
{
    const float e = ttf(E_ACUTE);
    SDL_Surface* s = ttfSurface(E_ACUTE);
    ASSERT_NE(s, nullptr);
    const int sw = s->w, sh = s->h, pitch = s->pitch;
    SDL_FreeSurface(s);

    renderText(0,
               "A\xC3\xA9"
               "B",
               77, 10.0f, 20.0f, 0.5f, 0.25f, 1.0f, 0.75f, 2.0f);
    // The texture's filters are read first and set back on the caller's texture last, the colour white.
    std::vector<std::string> head(glTrace.begin(), glTrace.begin() + 6);
    EXPECT_EQ(glTraceMismatch(head,
                              {glCallText("glGetTexParameteriv", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, PTR),
                               glCallText("glGetTexParameteriv", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, PTR),
                               "glPushMatrix()",
                               glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR),
                               glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR),
                               glCallText("glColor4f", 0.5f, 0.25f, 1.0f, 0.75f)}),
              "");
    std::vector<std::string> tail(glTrace.end() - 5, glTrace.end());
    EXPECT_EQ(glTraceMismatch(
                  tail,
                  {glCallText("glBindTexture", GL_TEXTURE_2D, 77), glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f),
                   glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, 0),
                   glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, 0), "glPopMatrix()"}),
              "");
    // A at the pen; the TrueType character after the row's own column, standing on the bitmap font's baseline
    // (the foot of the test font's solid cells) whatever the two fonts' sizes, at the scale; B right after it.
    float atE = 10.0f + 2.0f * (adv('A', testRow('A')) + 3);
    const float eTop = 20.0f + 2.0f * (TEST_FONT_LINE - (float)TTF_FontAscent(fontJ));
    EXPECT_EQ(quadCorners(), joinedCorners({{10, 20}, {atE, eTop}, {atE + 2 * e, 20}}));
    // A's atlas rectangle, and its size at the scale.
    auto it = std::find(glTrace.begin(), glTrace.end(), glCallText("glBegin", (GLenum)GL_QUADS));
    ASSERT_NE(it, glTrace.end());
    EXPECT_EQ(*(it + 1), glCallText("glTexCoord2f", 8.0f / 128.0f, 40.0f / 80.0f));
    EXPECT_EQ(*(it + 5), glCallText("glTexCoord2f", 12.0f / 128.0f, 50.0f / 80.0f));
    EXPECT_EQ(*(it + 6), glCallText("glVertex2f", 18.0f, 40.0f));
    // The character went up with its surface's pitch, its inner texels drawn at the surface's size.
    auto upload =
        std::find(glTrace.begin(), glTrace.end(),
                  glCallText("glTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, sw, sh, GL_RGBA, GL_UNSIGNED_BYTE, PTR));
    ASSERT_NE(upload, glTrace.end()) << "the surface is " << sw << " x " << sh;
    EXPECT_EQ(*(upload - 1), glCallText("glPixelStorei", GL_UNPACK_ROW_LENGTH, pitch / 4));
    EXPECT_EQ(*(upload + 1), glCallText("glPixelStorei", GL_UNPACK_ROW_LENGTH, 0));
    auto quad = std::find(upload, glTrace.end(), glCallText("glBegin", (GLenum)GL_QUADS));
    ASSERT_NE(quad, glTrace.end());
    EXPECT_EQ(*(quad + 1), glCallText("glTexCoord2f", 1.0f / 50.0f, 1.0f / 44.0f));
    EXPECT_EQ(*(quad + 5), glCallText("glTexCoord2f", (sw - 1) / 50.0f, (sh - 1) / 44.0f));
    EXPECT_EQ(*(quad + 6), glCallText("glVertex2f", atE + 2.0f * sw, eTop + 2.0f * sh));

    glTrace.clear();
    renderText(0, "", 5, 1, 2, 1, 1, 1, 1, 1);
    renderText(0, nullptr, 5, 1, 2, 1, 1, 1, 1, 1);
    EXPECT_TRUE(glTrace.empty()) << "an empty text changes no GL state";
}

TEST_F(TextTest, RenderTextLmtSqueezesToTheWidth)
{
    const struct {
        const char* name;
        float scale, maxWidth;
    } cases[] = {{"WWWWWWWWWWWW", 1.0f, 230.0f}, {"Al", 1.0f, 230.0f}, {"WWWWWWWWWWWW", 0.5f, 100.0f}};
    for (const auto& c : cases) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(fontJ, c.name, SDL_Color{255, 255, 255, 255});
        ASSERT_NE(s, nullptr);
        const int sw = s->w, sh = s->h, pitch = s->pitch;
        SDL_FreeSurface(s);
        glTrace.clear();
        renderTextLmt(0, c.name, 9, 50.0f, 100.0f, 1, 1, 1, 1, c.scale, c.maxWidth);
        float dw = std::min(std::trunc(sw * c.scale), c.maxWidth), dh = std::trunc(sh * c.scale);
        // The name stands on the bitmap font's baseline, as the figures beside it do.
        const float top = 100.0f + c.scale * (TEST_FONT_LINE - (float)TTF_FontAscent(fontJ));
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.scale) + ": " + std::to_string(sw) + " wide");
        auto begin = std::find(glTrace.begin(), glTrace.end(), glCallText("glBegin", (GLenum)GL_QUADS));
        ASSERT_NE(begin, glTrace.end());
        std::vector<std::string> quad(begin + 1, begin + 9);
        EXPECT_EQ(
            glTraceMismatch(quad,
                            {glCallText("glTexCoord2f", 0.0f, 0.0f), glCallText("glVertex2f", 50.0f, top),
                             glCallText("glTexCoord2f", 0.0f, 1.0f), glCallText("glVertex2f", 50.0f, top + dh),
                             glCallText("glTexCoord2f", 1.0f, 1.0f), glCallText("glVertex2f", 50.0f + dw, top + dh),
                             glCallText("glTexCoord2f", 1.0f, 0.0f), glCallText("glVertex2f", 50.0f + dw, top)}),
            "");
        auto upload = std::find(
            glTrace.begin(), glTrace.end(),
            glCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, PTR));
        ASSERT_NE(upload, glTrace.end()) << "the surface's own size goes up";
        EXPECT_EQ(*(upload - 1), glCallText("glPixelStorei", GL_UNPACK_ROW_LENGTH, pitch / 4));
        // The temporary texture goes after the caller's is bound again.
        std::vector<std::string> end(glTrace.end() - 2, glTrace.end());
        EXPECT_EQ(end[0], glCallText("glBindTexture", GL_TEXTURE_2D, 9));
        EXPECT_EQ(end[1], glCallText("glDeleteTextures", 1, PTR));
    }
    EXPECT_GT(ttf('W') * 12, 230.0f) << "the long name must need squeezing";
}

TEST_F(TextTest, FontDataIsCheckedBeforeUse)
{
    const std::string good = fontData();
    ASSERT_EQ(good.size(), 12u + 20u * 128u + 4u * 4u * 128u);
    auto put = [](std::string b, size_t at, int32_t v) {
        for (int i = 0; i < 4; i++)
            b[at + (size_t)i] = (char)((uint32_t)v >> (8 * i));
        return b;
    };
    const size_t glyph65 = 8 + 20 * 65, rows = 8 + 20 * 128;
    // A font of 4 glyphs and 8 rows: a row of 5 would be a column beyond the glyphs.
    FontData small = testFontData();
    small.glyphs.resize(4);
    small.advanceRows = 8;
    small.advances.assign(8 * 4, 1.0f);
    small.glyphs[2].advanceRow = 5;
    std::string smallPath = root + "small.data";
    ASSERT_TRUE(writeFontDataFile(smallPath.c_str(), small));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a byte short", good.substr(0, good.size() - 1)},
        {"a byte long", good + "x"},
        {"no counts", good.substr(0, 7)},
        {"glyph count -1", put(good, 0, -1)},
        {"glyph count 0", put(good, 0, 0)},
        {"glyph count 10^9", put(good, 0, 1000000000)},
        {"row count 0", put(good, rows, 0)},
        {"row count -3", put(good, rows, -3)},
        {"a row at the row count", put(good, glyph65 + 16, 4)},
        {"a negative row", put(good, glyph65 + 16, -1)},
        {"a row beyond the glyphs", readFile(smallPath)},
        {"a rectangle past the right edge", put(good, glyph65 + 8, 200)},
        {"a rectangle past the bottom", put(good, glyph65 + 4, 75)},
        {"a negative width", put(good, glyph65 + 8, -4)},
        {"glyph 0 without a picture", put(good, 8, -1)},
        {"a negative line height", put(good, 4, -10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* reason = fontReadData(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_NE(reason, nullptr);
        EXPECT_EQ(font.ready, 0);
        glTrace.clear();
        renderText(0, "AB", 1, 0, 0, 1, 1, 1, 1, 1);
        EXPECT_TRUE(glTrace.empty()) << "a rejected font draws nothing";
        sizeText(0, "AB", 1);
        EXPECT_EQ(textSizeX, 0.0f);
    }
    EXPECT_EQ(fontReadData(reinterpret_cast<const uint8_t*>(good.data()), good.size()), nullptr);
    EXPECT_EQ(font.ready, 1);
    // A glyph without a picture may lie anywhere.
    std::string farQ = put(good, 8 + 20 * 'Q' + 4, 100000);
    EXPECT_EQ(fontReadData(reinterpret_cast<const uint8_t*>(farQ.data()), farQ.size()), nullptr);
}

TEST_F(TextTest, MissingOrBadFontFilesAreReported)
{
    const std::string fonts = root + "Content/Fonts/";
    const std::string good = fontData();
    const struct {
        const char* name;
        const char* remove; // a file taken away
        bool badData;
        const char* logged;
    } cases[] = {
        {"no TrueType font", "GL-AntiquePlus.ttf", false, "Can't init 'fontJ': GL-AntiquePlus.ttf"},
        {"no data file", "Pescadero24B.data", false, "FILE Error: Can't open font: Content/Fonts/Pescadero24B.png"},
        {"bad data", nullptr, true, "FILE Error: Bad font data: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeTestFonts(root));
        if (c.remove) {
            ASSERT_EQ(remove((fonts + c.remove).c_str()), 0);
        }
        if (c.badData) {
            ASSERT_TRUE(writeBytes(fonts + "Pescadero24B.data", good.substr(0, 100)));
        }
        std::remove((userDir() + "errorLog.txt").c_str());
        errorRaised = 0;
        initText();
        EXPECT_EQ(errorRaised, 1);
        EXPECT_NE(readFile(userDir() + "errorLog.txt").find(c.logged), std::string::npos)
            << readFile(userDir() + "errorLog.txt");
        EXPECT_EQ(font.ready, 0);
        sizeText(0, "A", 1);
        EXPECT_EQ(textSizeX, 0.0f);
    }
}

// A line in both fonts in a window: the bitmap glyph fills its rectangle in the text's colour, and the TrueType
// glyph's column profile is its surface's, not the sheared one a packed upload of its padded rows would give.
TEST(TextWindow, BothFontsOnScreen)
{
    PrivateHome home;
    TestWindow window;
    ASSERT_TRUE(window.opened) << SDL_GetError();
    renderSetFixedState();
    std::string root = home.folder + "game/";
    ASSERT_TRUE(writeTestFonts(root));
    ASSERT_TRUE(folderSetBaseDirectory(root.c_str()));
    initText();
    ASSERT_EQ(font.ready, 1) << home.log();

    GLDevice.glClearColor(0, 0, 0, 1);
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    renderText(0, "A", 0, 100.0f, 100.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2.0f);
    renderText(0, "\xC3\xA9", 0, 300.0f, 100.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    PixelReader px;
    auto at = [&](int x, int y) { return px.at(x, 719 - y); };

    // 'A' is 4 x 10 texels of solid white: at scale 2 it covers 100..107 x 100..119 in red.
    const int aw = 2 * 4, ah = 2 * 10;
    for (int y = 100; y < 100 + ah; y += 3)
        for (int x = 100; x < 100 + aw; x++)
            EXPECT_EQ(rgbText(at(x, y)), "255,0,0") << "inside A at " << x << "," << y;
    for (auto p : {std::pair<int, int>{99, 110}, {100 + aw, 110}, {104, 99}, {104, 100 + ah}})
        EXPECT_EQ(rgbText(at(p.first, p.second)), "0,0,0") << "outside A at " << p.first << "," << p.second;

    SDL_Surface* s = ttfSurface(E_ACUTE);
    ASSERT_NE(s, nullptr);
    const int w = s->w, h = s->h, stride = s->pitch / 4;
    auto alpha = [&](int x, int y) { return static_cast<const uint8_t*>(s->pixels)[(size_t)(y * stride + x) * 4 + 3]; };
    // What the drawn quad shows at screen column c: texels 1..w-1 spread over w columns.
    auto texelColumn = [&](int c) { return 1 + (int)((c + 0.5f) * (float)(w - 2) / (float)w); };
    std::vector<int> want(w), sheared(w), got(w);
    for (int c = 0; c < w; c++) {
        int tx = texelColumn(c);
        for (int y = 0; y < h; y++) {
            int ty = 1 + (int)((y + 0.5f) * (float)(h - 2) / (float)h);
            want[c] += alpha(tx, ty) > 96;
            // A packed upload reads row ty from ty x w texels on, so each row slides by the padding.
            int flat = ty * w + tx;
            sheared[c] += alpha(flat % stride, flat / stride) > 96;
            got[c] += at(300 + c, 106 + y).r > 96;
        }
    }
    SDL_FreeSurface(s);
    auto distance = [](const std::vector<int>& a, const std::vector<int>& b) {
        int d = 0;
        for (size_t i = 0; i < a.size(); i++)
            d += abs(a[i] - b[i]);
        return d;
    };
    int total = 0;
    for (int v : want)
        total += v;
    ASSERT_GT(total, 20) << "the glyph has a body";
    std::string profile;
    for (size_t i = 0; i < got.size(); i++)
        profile += std::to_string(got[i]) + "/" + std::to_string(want[i]) + " ";
    EXPECT_LE(distance(got, want), total / 5) << "drawn/surface per column: " << profile;
    if (stride != w) {
        EXPECT_LT(distance(got, want), distance(got, sheared)) << "the surface pads its rows: " << profile;
    }
    cleanupText();
}
