// No picture the builder writes holds a placeholder: neither a numbered cell (a field of one exact flat colour in a
// hard frame one texel wide, its number in the corner) nor the digits of the 3 x 5 texel font, texel for texel in a
// PNG, and as a JPEG keeps them when large. Ink on paper has grain: its fills are never framed that way.
#include "support/contenttree.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A decoded picture, texels as 0xRRGGBBAA.
struct Texels {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

bool opaque(uint32_t c) { return (c & 255u) == 255u; }

// Rows of each digit of the 3 x 5 font, three bits a row, the high bit on the left.
constexpr uint8_t DIGIT_ROWS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Whether the digit is drawn at (x, y) at `scale` texels a font texel: its set texels all of one opaque colour,
// the rest of its box and a ring of one texel around it all of another.
bool digitAt(const Texels& t, int x, int y, int scale, int digit, uint32_t paper)
{
    const int bw = 3 * scale, bh = 5 * scale;
    if (x < 1 || y < 1 || x + bw >= t.w || y + bh >= t.h)
        return false;
    for (int i = -1; i <= bw; i++)
        if (t.at(x + i, y - 1) != paper || t.at(x + i, y + bh) != paper)
            return false;
    for (int j = 0; j < bh; j++)
        if (t.at(x - 1, y + j) != paper || t.at(x + bw, y + j) != paper)
            return false;
    uint32_t ink = 0;
    bool inkSeen = false;
    for (int j = 0; j < bh; j++)
        for (int i = 0; i < bw; i++) {
            const bool set = DIGIT_ROWS[digit][j / scale] & (4 >> (i / scale));
            const uint32_t c = t.at(x + i, y + j);
            if (!set) {
                if (c != paper)
                    return false;
            } else if (!inkSeen) {
                if (!opaque(c) || c == paper)
                    return false;
                ink = c, inkSeen = true;
            } else if (c != ink) {
                return false;
            }
        }
    return inkSeen;
}

// Whether two colours differ by at most `tolerance` in each channel and alpha.
bool alike(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 255u) - int((b >> shift) & 255u)) > tolerance)
            return false;
    return true;
}

// Whether the digit is drawn large at (x, y), as a JPEG keeps it: the middle of each font texel near the ink or
// the paper colour as the font sets it, and points half a font texel outside the box near the paper.
bool blurredDigitAt(const Texels& t, int x, int y, int scale, int digit, int tolerance)
{
    const int half = scale / 2, bw = 3 * scale, bh = 5 * scale;
    if (x < half || y < half || x + bw + half >= t.w || y + bh + half >= t.h)
        return false;
    const uint32_t paper = t.at(x - half, y - half);
    const uint32_t ink = t.at(x + (digit == 1 ? scale : 0) + half, y + half);
    if (!opaque(paper) || alike(ink, paper, 64))
        return false;
    for (int i = 0; i <= 3; i++)
        if (!alike(t.at(x + i * scale, y - half), paper, tolerance) ||
            !alike(t.at(x + i * scale, y + bh + half - 1), paper, tolerance))
            return false;
    for (int j = 0; j <= 5; j++)
        if (!alike(t.at(x - half, y + j * scale), paper, tolerance) ||
            !alike(t.at(x + bw + half - 1, y + j * scale), paper, tolerance))
            return false;
    const int inset = 2 * (scale / 4) - 1; // the search steps a quarter of a font texel at a time
    for (int r = 0; r < 5; r++)
        for (int c = 0; c < 3; c++) {
            const uint32_t want = DIGIT_ROWS[digit][r] & (4 >> c) ? ink : paper;
            for (int j = inset; j < scale - inset; j++)
                for (int i = inset; i < scale - inset; i++)
                    if (!alike(t.at(x + c * scale + i, y + r * scale + j), want, tolerance))
                        return false;
        }
    return true;
}

// The first digit of the font found in the picture: at scales 1 to 8 texel for texel in a PNG, at scales 4 to 16
// within a tolerance in a JPEG. -1 when there is none.
struct Digit {
    int digit = -1, scale = 0, x = 0, y = 0;
};
Digit findDigit(const Texels& t, bool jpeg)
{
    const uint32_t* px = t.px.data();
    for (int y = 1; y < t.h; y++) {
        const uint32_t* row = px + size_t(y) * t.w;
        const uint32_t* above = row - t.w;
        const bool y3 = y % 3 == 0;
        for (int x = 1, x3 = 1; x < t.w; x++, x3 = x3 == 2 ? 0 : x3 + 1) {
            if (jpeg) {
                // Scales 4 to 7 start on every texel, 8 to 11 on every other, 12 to 15 on every third and 16 on
                // every fourth: the middles are read a quarter of a font texel in, so the box may start that far
                // off.
                const bool onStride[5] = {false, true, (x & 1) == 0 && (y & 1) == 0, x3 == 0 && y3,
                                          (x & 3) == 0 && (y & 3) == 0};
                for (int scale = 4; scale <= 16; scale++) {
                    const int half = scale / 2;
                    if (!onStride[scale / 4])
                        continue;
                    if (x < half || y < half || x + 4 * scale >= t.w || y + 6 * scale >= t.h)
                        break;
                    // The paper above the box's corner against the ink of a first row, for every digit but 1
                    // and for 1.
                    const uint32_t paper = px[size_t(y - half) * t.w + (x - half)];
                    const uint32_t* middles = px + size_t(y + half) * t.w + x + half;
                    if (alike(middles[0], paper, 64) && alike(middles[scale], paper, 64))
                        continue;
                    for (int d = 0; d < 10; d++)
                        if (blurredDigitAt(t, x, y, scale, d, 24))
                            return {d, scale, x, y};
                }
                continue;
            }
            const uint32_t paper = above[x - 1];
            if (!opaque(paper) || above[x] != paper || row[x - 1] != paper)
                continue;
            for (int scale = 1; scale <= 8 && x + 3 * scale < t.w; scale++) {
                // Every digit but 1 sets its top-left texel; 1 sets the middle of its top row.
                if (row[x] == paper && row[x + scale] == paper)
                    continue;
                for (int d = 0; d < 10; d++)
                    if (digitAt(t, x, y, scale, d, paper))
                        return {d, scale, x, y};
            }
        }
    }
    return {};
}

// The largest rectangle of one exact opaque colour (a number may lie in it) framed by a straight line one texel
// wide of one other opaque colour all round: its smaller side, 0 when there is none.
struct Cell {
    int side = 0, x = 0, y = 0, w = 0, h = 0;
};
Cell largestOutlinedCell(const Texels& t)
{
    Cell best;
    for (int y = 1; y + 1 < t.h; y++) {
        const uint32_t* row = t.px.data() + size_t(y) * t.w;
        for (int x = 1; x + 1 < t.w; x++) {
            // The bottom-right texel of a fill: its right and bottom neighbours are the frame.
            const uint32_t fill = row[x], frame = row[x + 1];
            if (!opaque(fill) || !opaque(frame) || frame == fill || row[x + t.w] != frame || row[x - 1] != fill ||
                row[x - t.w] != fill)
                continue;
            // The fill's bottom row and right column run clear of the number (it keeps a margin).
            int x0 = x, y0 = y;
            while (x0 > 0 && t.at(x0 - 1, y) == fill)
                x0--;
            while (y0 > 0 && t.at(x, y0 - 1) == fill)
                y0--;
            const int w = x - x0 + 1, h = y - y0 + 1;
            if (std::min(w, h) <= best.side || x0 < 1 || y0 < 1)
                continue;
            bool framed = true;
            for (int i = x0 - 1; i <= x + 1 && framed; i++)
                framed = t.at(i, y0 - 1) == frame && t.at(i, y + 1) == frame;
            for (int j = y0; j <= y && framed; j++)
                framed = t.at(x0 - 1, j) == frame && t.at(x + 1, j) == frame;
            if (framed)
                best = {std::min(w, h), x0, y0, w, h};
        }
    }
    return best;
}

// The smallest side of a framed flat field that counts as a placeholder's cell. A JPEG's flat 16 x 16 blocks can
// frame one another exactly, so JPEGs are not searched for cells; their placeholders show by their digits.
constexpr int CELL_SIDE = 20;

} // namespace

TEST(Placeholders, NoPictureHoldsANumberedCellOrTheBlockDigits)
{
    const std::filesystem::path content = contentRoot() + "/Content";
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        const std::string ext = entry.path().extension().string();
        const bool jpeg = ext == ".jpg" || ext == ".jpeg";
        if (!entry.is_regular_file() || (!jpeg && ext != ".png"))
            continue;
        const std::string name = std::filesystem::relative(entry.path(), content).string();
        Texels t;
        int channels = 0;
        unsigned char* data = stbi_load(entry.path().c_str(), &t.w, &t.h, &channels, 4);
        ASSERT_NE(data, nullptr) << name << " does not decode";
        t.px.resize(size_t(t.w) * t.h);
        for (size_t i = 0; i < t.px.size(); i++)
            t.px[i] = uint32_t(data[4 * i]) << 24 | uint32_t(data[4 * i + 1]) << 16 | uint32_t(data[4 * i + 2]) << 8 |
                data[4 * i + 3];
        stbi_image_free(data);
        pictures++;

        if (!jpeg) {
            const Cell cell = largestOutlinedCell(t);
            EXPECT_LT(cell.side, CELL_SIDE) << name << ": a flat framed cell " << cell.w << " x " << cell.h << " at "
                                            << cell.x << "," << cell.y;
        }
        const Digit digit = findDigit(t, jpeg);
        EXPECT_EQ(digit.digit, -1) << name << ": the block digit " << digit.digit << " at " << digit.x << ","
                                   << digit.y << ", " << digit.scale << " texels a font texel";
    }
    EXPECT_GT(pictures, 200) << "every picture of the tree was read";
}

// The patterns themselves: a numbered cell as the placeholders drew it is found, in a PNG texel for texel and in
// the digits of a page as large as a JPEG keeps them, and a field with grain is not.
TEST(Placeholders, TheSearchFindsACellAndItsDigitsAndPassesGrain)
{
    auto picture = [](int w, int h, uint32_t colour) {
        Texels t;
        t.w = w, t.h = h;
        t.px.assign(size_t(w) * h, colour);
        return t;
    };
    auto fill = [](Texels& t, int x, int y, int w, int h, uint32_t colour) {
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                t.px[size_t(j) * t.w + i] = colour;
    };
    auto digit = [&](Texels& t, int x, int y, int d, int scale, uint32_t colour) {
        for (int r = 0; r < 5; r++)
            for (int c = 0; c < 3; c++)
                if (DIGIT_ROWS[d][r] & (4 >> c))
                    fill(t, x + c * scale, y + r * scale, scale, scale, colour);
    };
    const uint32_t fillColour = 0x8fd47aff, frame = 0x000000ffu;
    for (int d = 0; d < 10; d++) {
        SCOPED_TRACE("digit " + std::to_string(d));
        Texels cell = picture(64, 48, 0x303030ffu);
        fill(cell, 4, 4, 40, 30, frame);
        fill(cell, 5, 5, 38, 28, fillColour);
        digit(cell, 7, 7, d, 2, frame);
        EXPECT_GE(largestOutlinedCell(cell).side, 28);
        EXPECT_EQ(findDigit(cell, false).digit, d);

        // A page's number at ten texels a font texel, its edges blurred a little and its fields a little noisy.
        Texels page = picture(120, 120, fillColour);
        digit(page, 40, 30, d, 10, frame);
        for (size_t i = 0; i < page.px.size(); i++) {
            const uint32_t noise = uint32_t(i) * 2654435761u >> 29; // 0 to 7
            page.px[i] += noise << 24 | noise << 16 | noise << 8;
        }
        EXPECT_EQ(findDigit(page, true).digit, d);
    }
    // Paper grain and ink strokes of varying tone hold neither pattern.
    Texels paper = picture(96, 96, 0);
    for (int y = 0; y < 96; y++)
        for (int x = 0; x < 96; x++) {
            const uint32_t g = 226 + uint32_t((x * 7919 + y * 104729) * 2654435761u >> 28);
            const bool stroke = (x + y) % 11 < 2;
            const uint32_t v = stroke ? g - 180 : g;
            paper.px[size_t(y) * 96 + x] = v << 24 | (v - 8) << 16 | (v - 30) << 8 | 255u;
        }
    EXPECT_EQ(largestOutlinedCell(paper).side, 0);
    EXPECT_EQ(findDigit(paper, false).digit, -1);
    EXPECT_EQ(findDigit(paper, true).digit, -1);
}
