// Drawn pictures written as indexed PNGs: a few colours come back exactly, a page of paper and ink within a level
// or two and still opaque where it was, transparent gaps 0,0,0,0, and a picture 256 colours cannot hold in full
// colour as it was.
#include "content/palette.h"
#include "content/style.h"
#include "content/writers.h"
#include "support/pictures.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace {

// A decoded file together with the colour type it had on disk. Decoding expands the texels to
// RGBA, so the texels alone cannot show whether the file was indexed.
struct Read {
    Picture picture;
    LodePNGColorType stored = LCT_RGBA;
};

// Decodes with a default lodepng state, whose output is 8-bit RGBA whatever the file holds; the
// header's own colour type stays in info_png. The checks are EXPECT because gtest's ASSERT needs a
// function returning void.
Read readBack(const std::string& path)
{
    Read r;
    std::vector<unsigned char> file, rgba;
    unsigned w = 0, h = 0;
    EXPECT_EQ(lodepng::load_file(file, path), 0u);
    lodepng::State state;
    EXPECT_EQ(lodepng::decode(rgba, w, h, state, file), 0u) << path;
    r.stored = state.info_png.color.colortype;
    r.picture.width = int(w), r.picture.height = int(h);
    r.picture.rgba = rgba;
    return r;
}

// Counts distinct RGBA values, so two texels differing in alpha alone are two colours.
size_t colourCount(const Picture& p)
{
    std::set<uint32_t> seen;
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        seen.insert(uint32_t(p.rgba[i]) << 24 | uint32_t(p.rgba[i + 1]) << 16 | uint32_t(p.rgba[i + 2]) << 8 | p.rgba[i + 3]);
    return seen.size();
}

// A page as the builder draws one: mottled paper with fibres, hatching and an ink line that runs off the paper
// into a transparent gap, where its soft edge is translucent.
Picture drawnPage()
{
    // The paper ends at x = 180 of 240 and the line runs on to x = 230, so the gap holds both
    // untouched texels and soft ink edges.
    Canvas c = makeCanvas(240, 160);
    drawPaper(c, {0, 0, 180, 160}, 77);
    inkHatch(c, rectPoints({20, 20, 120, 90}), 35.0f, 5.0f, Pen{INK, 1.2f, 0.3f, 0.4f, false, 78});
    inkFill(c, circlePoints({70, 120}, 14), INK_RED);
    inkLine(c, {10, 140}, {230, 60}, Pen{SEPIA, 3.0f, 0.3f, 0.6f, true, 79});
    return canvasPicture(c);
}

} // namespace

TEST(DrawnPng, FewColoursComeBackExactlyAndIndexed)
{
    const std::string dir = makeTempFolder("palette");
    Picture p = makePicture(50, 30, 0x00000000u);
    // Red is in the high byte and alpha in the low one: two colours are opaque, one has alpha 0x80
    // and one alpha 1, where any rounding through alpha would lose the colour.
    const uint32_t colours[] = {0xf2e6c8ffu, 0x1a1410ffu, 0x9e1b1b80u, 0x6b4f3a01u};
    for (int y = 0; y < p.height; y++)
        for (int x = 20; x < p.width; x++) {
            // Each step in x adds 7, which is 3 modulo 4, so a row runs through all four colours:
            // at y = 0, x = 20 gives 0, x = 21 gives 3, x = 22 gives 2. The columns left of 20
            // stay transparent, a fifth colour.
            const uint32_t c = colours[size_t(x * 7 + y * 3) % 4];
            uint8_t* t = &p.rgba[(size_t(y) * p.width + x) * 4];
            t[0] = uint8_t(c >> 24), t[1] = uint8_t(c >> 16), t[2] = uint8_t(c >> 8), t[3] = uint8_t(c);
        }
    ASSERT_TRUE(writeDrawnPng((dir + "few.png").c_str(), p));
    const Read r = readBack(dir + "few.png");
    EXPECT_EQ(r.stored, LCT_PALETTE);
    EXPECT_EQ(r.picture.rgba, p.rgba);
    std::filesystem::remove_all(dir);
}

TEST(DrawnPng, APageKeepsItsLookItsOpaquePaperAndItsTransparentGap)
{
    const std::string dir = makeTempFolder("palette");
    const Picture page = drawnPage();
    ASSERT_GT(colourCount(page), 256u) << "the page must need a palette chosen for it";
    ASSERT_TRUE(writeDrawnPng((dir + "page.png").c_str(), page));
    const Read r = readBack(dir + "page.png");
    EXPECT_EQ(r.stored, LCT_PALETTE);
    ASSERT_EQ(r.picture.rgba.size(), page.rgba.size());
    double sum = 0;
    size_t shown = 0, far = 0;
    int kindChanged = 0;
    for (size_t i = 0; i < page.rgba.size(); i += 4) {
        const uint8_t *a = &page.rgba[i], *b = &r.picture.rgba[i];
        // Sorts alpha into transparent (0), translucent (1) and opaque (2). An alpha going from
        // 255 to 254 is a tiny error, yet it counts here as a changed kind.
        auto kind = [](uint8_t alpha) { return alpha == 0 ? 0 : alpha == 255 ? 2 : 1; };
        kindChanged += kind(a[3]) != kind(b[3]);
        if (a[3] == 0) {
            EXPECT_EQ(b[0] | b[1] | b[2] | b[3], 0) << "texel " << i / 4 << " of the gap";
            continue;
        }
        // The texel's error is its worst channel, with colours weighted by alpha so that a faint
        // texel's colour counts for little: 200 against 204, both at alpha 128, differs by 4 * 128
        // / 255, about 2.
        float worst = std::fabs(float(a[3]) - float(b[3]));
        for (int k = 0; k < 3; k++)
            worst = std::max(worst, std::fabs(float(a[k]) * a[3] - float(b[k]) * b[3]) / 255.0f);
        sum += worst;
        shown++;
        far += worst > float(PaletteLimits{}.rareError);
    }
    EXPECT_EQ(r.picture.rgba, drawnPngTexels(page).rgba) << "the texels the game's tests compare with";
    EXPECT_EQ(kindChanged, 0) << "texels that turned opaque, translucent or transparent";
    // Mean and share are taken over the texels that are not fully transparent; counting the gap's
    // zero errors would dilute both. If nothing were drawn, the mean would be 0 / 0 and this check
    // would fail.
    EXPECT_LE(sum / double(shown), double(PaletteLimits{}.meanError));
    EXPECT_LE(double(far), double(shown) * double(PaletteLimits{}.rareShare));
    std::filesystem::remove_all(dir);
}

TEST(DrawnPng, APictureAPaletteCannotHoldStaysInFullColour)
{
    const std::string dir = makeTempFolder("palette");
    // Every hue at every lightness, smoothly: no 256 colours come near it.
    Picture p = makePicture(128, 128);
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
            uint8_t* t = &p.rgba[(size_t(y) * p.width + x) * 4];
            // Red and green depend on x and y alone, so all 16384 texels differ. The largest x + y
            // is 254, which keeps blue at 1 or more without wrapping.
            t[0] = uint8_t(x * 2), t[1] = uint8_t(y * 2), t[2] = uint8_t(255 - (x + y)), t[3] = 255;
        }
    IndexedPicture indexed;
    EXPECT_FALSE(indexedPicture(p, PaletteLimits{}, indexed));
    // A refusal must also leave no indexes behind in the output.
    EXPECT_TRUE(indexed.indexes.empty());
    ASSERT_TRUE(writeDrawnPng((dir + "wide.png").c_str(), p));
    const Read r = readBack(dir + "wide.png");
    EXPECT_EQ(r.stored, LCT_RGBA);
    EXPECT_EQ(r.picture.rgba, p.rgba);
    std::filesystem::remove_all(dir);
}
