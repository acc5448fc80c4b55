// The text tests' bitmap font and the TrueType font, written as a content tree's fonts.
#include "support/fontfixture.h"

#include "support/pictures.h"
#include "support/testhome.h"

#include <cstdlib>

// Builds the test font's data from formulas, so a test can compute each expected figure itself,
// and writes it with a white atlas and the build's TrueType file into a content tree. Glyph 65,
// for instance, lies at (8, 40), is 4 wide and uses advance row 1.
FontData testFontData()
{
    FontData f;
    f.lineHeight = TEST_FONT_LINE;
    f.glyphs.resize(TEST_FONT_GLYPHS);
    for (int i = 0; i < TEST_FONT_GLYPHS; i++)
        f.glyphs[(size_t)i] = {(i % 16) * 8, (i / 16) * 10, 4 + i % 5, 10, testRow(i)};
    f.glyphs['Q'].x = -1;
    f.glyphs['Q'].w = 0;
    f.advanceRows = TEST_FONT_ROWS;
    f.advances.resize((size_t)TEST_FONT_ROWS * TEST_FONT_GLYPHS);
    for (int r = 0; r < TEST_FONT_ROWS; r++)
        for (int c = 0; c < TEST_FONT_GLYPHS; c++)
            f.advances[(size_t)r * TEST_FONT_GLYPHS + (size_t)c] = testAdvance(r, c);
    return f;
}

// Without QUORVANE_BUILD_DIR the path is relative to the working directory.
std::string buildTrueTypeFont()
{
    const char* b = getenv("QUORVANE_BUILD_DIR");
    return (b ? std::string(b) + "/" : std::string("./")) + "Content/Fonts/GL-AntiquePlus.ttf";
}

// The root is joined without a separator, so it must end in a slash. The first failure stops the
// remaining writes.
bool writeTestFonts(const std::string& root)
{
    std::string fonts = root + "Content/Fonts/";
    makeFolders(fonts);
    std::string ttf = readFile(buildTrueTypeFont());
    return !ttf.empty() && writeBytes(fonts + "GL-AntiquePlus.ttf", ttf) &&
        writePng(fonts + "Pescadero24B.png", TEST_FONT_ATLAS_W, TEST_FONT_ATLAS_H,
                 solidPicture(TEST_FONT_ATLAS_W, TEST_FONT_ATLAS_H, 255, 255, 255)) &&
        writeFontDataFile((fonts + "Pescadero24B.data").c_str(), testFontData());
}
