// The image loader on small generated files: exact texels, which decoder the first bytes pick, the failures,
// pictures refused from their headers, and the square resampling (and JPEG reduced decoding) of pictures larger
// than MAX_TEXTURE_SIZE.
#include "render/image.h"
#include "rendertest.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A private per-user folder and a content folder of its own, with the loader's outputs.
struct LoaderTest : ::testing::Test {
    PrivateHome home;
    std::string content;
    uint8_t* texels = nullptr;
    int32_t imageW = 0, imageH = 0, textureW = 0, textureH = 0;

    void SetUp() override
    {
        content = home.folder + "game/";
        makeFolders(content + "Content/");
        ASSERT_TRUE(folderSetBaseDirectory(content.c_str()));
        GLDevice.maxTextureSize = 0; // no driver: the loader's own bound holds
    }
    void TearDown() override
    {
        renderPrefetchEnd();
        release();
    }

    // Stands in the texels before each load: a failure must clear it.
    static uint8_t* sentinel()
    {
        static uint8_t byte;
        return &byte;
    }
    void release()
    {
        if (texels != sentinel())
            free(texels);
        texels = nullptr;
    }
    uint32_t load(const char* folder, const char* name)
    {
        release();
        texels = sentinel();
        imageW = imageH = textureW = textureH = 77;
        return renderLoadImage(&texels, &imageW, &imageH, folder, name, &textureW, &textureH);
    }
    void expectCleared(const char* what)
    {
        EXPECT_EQ(texels, nullptr) << what;
        EXPECT_EQ(imageW, 0) << what;
        EXPECT_EQ(imageH, 0) << what;
        EXPECT_EQ(textureW, 0) << what;
        EXPECT_EQ(textureH, 0) << what;
        EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT) << what;
        EXPECT_EQ(errorRaised, 1) << what;
    }
    void resetFailure()
    {
        GAME_STATE = GAME_STATE_MENU;
        errorRaised = 0;
        home.clearLog();
    }
};

// A 3 x 2 picture whose twelve texels all differ, alpha included.
std::vector<uint8_t> distinctPicture()
{
    std::vector<uint8_t> p(3 * 2 * 4);
    for (size_t i = 0; i < p.size(); i++)
        p[i] = (uint8_t)(i * 21 + 3);
    return p;
}

// Texel (x, y) holds its own position: red y % 256, alpha y / 256, green x % 256, blue x / 256.
std::vector<uint8_t> positionPicture(int w, int h)
{
    std::vector<uint8_t> p((size_t)w * h * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t* t = &p[((size_t)y * w + x) * 4];
            t[0] = (uint8_t)(y % 256);
            t[1] = (uint8_t)(x % 256);
            t[2] = (uint8_t)(x / 256);
            t[3] = (uint8_t)(y / 256);
        }
    return p;
}

} // namespace

TEST_F(LoaderTest, PngTexelsExactly)
{
    ASSERT_TRUE(writePng(content + "Content/pic.png", 3, 2, distinctPicture()));
    ASSERT_EQ(load("Content/", "pic.png"), 0u);
    EXPECT_EQ(imageW, 3);
    EXPECT_EQ(imageH, 2);
    EXPECT_EQ(textureW, 3);
    EXPECT_EQ(textureH, 2);
    std::vector<uint8_t> expected = distinctPicture();
    for (size_t i = 0; i < expected.size(); i++)
        ASSERT_EQ(texels[i], expected[i]) << "byte " << i << " (texel " << i / 4 << ")";
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
}

TEST_F(LoaderTest, TheFirstBytesPickTheDecoderWhateverTheName)
{
    std::vector<uint8_t> grey = solidPicture(16, 16, 200, 100, 50);
    const char* names[] = {"pic.png", "pic.PNG", "pic.Png", "pic.jpg", "pic.JPG", "pic.jpeg", "pic"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writePng(content + "Content/" + name, 3, 2, distinctPicture()));
        ASSERT_EQ(load("Content/", name), 0u) << "PNG bytes";
        ASSERT_TRUE(imageW == 3 && imageH == 2 && textureW == 3 && textureH == 2);
        EXPECT_EQ(memcmp(texels, distinctPicture().data(), 3 * 2 * 4), 0) << "LodePNG's exact texels";

        ASSERT_TRUE(writeJpeg(content + "Content/" + name, 16, 16, grey));
        ASSERT_EQ(load("Content/", name), 0u) << "JPEG bytes";
        ASSERT_TRUE(imageW == 16 && imageH == 16 && textureW == 16 && textureH == 16);
        EXPECT_NEAR(texels[0], 200, 4);
        EXPECT_NEAR(texels[1], 100, 4);
        EXPECT_NEAR(texels[2], 50, 4);
        EXPECT_EQ(texels[3], 255);
    }
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);

    // Bytes of neither kind are reported by the decoder the name suggests.
    const struct {
        const char* name;
        const char* line;
    } neither[] = {
        {"odd.png", "Unable to PNG IMG_Load("},
        {"odd.PNG", "Unable to JPEG IMG_Load("},
        {"odd.jpg", "Unable to JPEG IMG_Load("},
    };
    for (const auto& c : neither) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeBytes(content + "Content/" + c.name, std::string(100, 'x')));
        resetFailure();
        EXPECT_NE(load("Content/", c.name), 0u);
        expectCleared(c.name);
        EXPECT_EQ(home.log().rfind(c.line, 0), 0u) << home.log();
    }
}

TEST_F(LoaderTest, FailuresAreReportedAndClearTheOutputs)
{
    ASSERT_TRUE(writeBytes(content + "Content/short.png", "\x89PNG\r\n\x1a\n12"));
    ASSERT_TRUE(writeBytes(content + "Content/bad.jpg", std::string(300, 'x')));
    const struct {
        const char* name;
        uint32_t code;
        std::string line; // the loader's line, up to the decoder's own words
    } cases[] = {
        {"Content/missing.png", 78,
         "Unable to PNG IMG_Load(" + content + "Content/missing.png): 78: failed to open file for reading\n"},
        {"Content/short.png", 27,
         "Unable to PNG IMG_Load(" + content + "Content/short.png): 27: PNG file is smaller than a PNG header\n"},
        {"Content/missing.jpg", IMAGE_ERROR_MISSING,
         "Unable to JPEG IMG_Load(" + content + "Content/missing.jpg): 1004: the file cannot be opened\n"},
        {"Content/bad.jpg", IMAGE_ERROR_UNREADABLE, "Unable to JPEG IMG_Load(" + content + "Content/bad.jpg): 1000: "},
    };
    for (const auto& c : cases) {
        resetFailure();
        EXPECT_EQ(load("", c.name), c.code) << c.name;
        expectCleared(c.name);
        std::string log = home.log();
        EXPECT_EQ(log.substr(0, c.line.size()), c.line) << c.name;
        // The first missing file also says how the content is written again (once a run).
        if (c.code == 78) {
            EXPECT_NE(log.find("quorvane-content, beside the game, writes the demo content"), std::string::npos) << log;
        }
    }

    // A path that does not fit is a failure, never a shorter path that might name another file.
    resetFailure();
    std::string longFolder(5000, 'a');
    EXPECT_EQ(load(longFolder.c_str(), "x.png"), (uint32_t)IMAGE_ERROR_PATH);
    expectCleared("path too long");
    EXPECT_NE(home.log().find(": 1001: the path is too long"), std::string::npos) << home.log();
}

namespace {

// The bytes of a file, changed in place.
std::string fileBytes(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    std::string bytes;
    if (!f)
        return bytes;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, n);
    fclose(f);
    return bytes;
}

void putBig16(std::string& b, size_t at, uint32_t v)
{
    b[at] = (char)(v >> 8);
    b[at + 1] = (char)v;
}

void putBig32(std::string& b, size_t at, uint32_t v)
{
    putBig16(b, at, v >> 16);
    putBig16(b, at + 2, v & 0xFFFF);
}

// A small real PNG whose header is made to claim w x h texels, its checksum made right again.
std::string pngClaiming(const std::string& folder, uint32_t w, uint32_t h)
{
    std::string path = folder + "real.png";
    if (!writePng(path, 16, 16, solidPicture(16, 16, 1, 2, 3)))
        return "";
    std::string b = fileBytes(path);
    // The signature (8), then IHDR: length (4), type (4), width and height (4 each) ..., CRC over type and data.
    putBig32(b, 16, w);
    putBig32(b, 20, h);
    putBig32(b, 29, (uint32_t)crc32(0, reinterpret_cast<const Bytef*>(b.data() + 12), 17));
    return b;
}

// A small real JPEG (4:4:4) whose frame header (SOF0) is made to claim w x h texels; progressive: its marker
// made a progressive frame's (SOF2).
std::string jpegClaiming(const std::string& folder, uint16_t w, uint16_t h, bool progressive = false)
{
    std::string path = folder + "real.jpg";
    if (!writeJpeg(path, 16, 16, solidPicture(16, 16, 1, 2, 3)))
        return "";
    std::string b = fileBytes(path);
    size_t sof = b.find("\xFF\xC0");
    if (sof == std::string::npos)
        return "";
    // FF C0, length (2), precision (1), height (2), width (2).
    putBig16(b, sof + 5, h);
    putBig16(b, sof + 7, w);
    if (progressive)
        b[sof + 1] = '\xC2';
    return b;
}

} // namespace

TEST_F(LoaderTest, HostilePicturesAreRefusedBeforeTheyAreDecoded)
{
    // A Huffman table that declares 257 codes, one more than a table holds: the decoder of the distribution's
    // stb_image wrote past its table on it.
    std::string huffman = std::string("\xFF\xD8\xFF\xC4\x01\x14\x00\xFF\x02", 9) + std::string(14, '\0') +
        std::string(257, '\0') + "\xFF\xD9";
    ASSERT_EQ(huffman.size(), 282u);
    const struct {
        const char* name;
        std::string bytes;
        uint32_t code;
        const char* reason; // in the loader's line
    } cases[] = {
        {"huffman.jpg", huffman, IMAGE_ERROR_UNREADABLE, "Huffman"},
        {"huge.png", pngClaiming(home.folder, 16385, 16), IMAGE_ERROR_TOO_LARGE, "larger than 16384 texels"},
        {"vast.png", pngClaiming(home.folder, 16384, 16384 * 4), IMAGE_ERROR_TOO_LARGE, "larger than 16384 texels"},
        {"huge.jpg", jpegClaiming(home.folder, 16385, 16), IMAGE_ERROR_TOO_LARGE, "larger than 16384 texels"},
        // Texels of more than IMAGE_MAX_BYTES: a decode of these bodiless files would fail on the missing data.
        {"square.png", pngClaiming(home.folder, 16384, 16384), IMAGE_ERROR_TOO_COSTLY, "more than 128 MiB"},
        {"long.png", pngClaiming(home.folder, 16384, 2049), IMAGE_ERROR_TOO_COSTLY, "more than 128 MiB"},
        {"long.jpg", jpegClaiming(home.folder, 16384, 4000), IMAGE_ERROR_TOO_COSTLY, "more than 128 MiB"},
        {"bound.png", pngClaiming(home.folder, 16384, 2048), 91,
         "invalid decompressed idat size"}, // at the bound: decoded
        // A progressive JPEG keeps the coefficients of its whole picture, whatever the scale it decodes at: it
        // counts at its own size, and 5000 x 5000 in 4:4:4 needs more working memory than the bound.
        {"progressive.jpg", jpegClaiming(home.folder, 8192, 8192, true), IMAGE_ERROR_TOO_COSTLY, "more than 128 MiB"},
        {"progressive-444.jpg", jpegClaiming(home.folder, 5000, 5000, true), IMAGE_ERROR_TOO_COSTLY,
         "more than 128 MiB"},
        // Larger than the texture on both sides: decoded at a quarter of its size, so begun.
        {"vast.jpg", jpegClaiming(home.folder, 16384, 16384), IMAGE_ERROR_UNREADABLE, "premature end of data"},
        {"cut.jpg", jpegClaiming(home.folder, 16, 16).substr(0, 300), IMAGE_ERROR_UNREADABLE,
         "Premature end of JPEG file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        ASSERT_TRUE(writeBytes(content + "Content/" + c.name, c.bytes));
        resetFailure();
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(load("Content/", c.name), c.code);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 2.0) << "refused before the texels are decoded";
        expectCleared(c.name);
        EXPECT_NE(home.log().find(c.reason), std::string::npos) << home.log();
    }
    // The same file with its own size still loads.
    ASSERT_TRUE(writeBytes(content + "Content/fine.jpg", jpegClaiming(home.folder, 16, 16)));
    resetFailure();
    EXPECT_EQ(load("Content/", "fine.jpg"), 0u) << home.log();
}

TEST_F(LoaderTest, LargerPicturesAreResampledToASquare)
{
    // The default MAX_TEXTURE_SIZE of 4096 and a 5000 x 1000 picture: sx = 0.8192, sy = 4.096.
    ASSERT_EQ(MAX_TEXTURE_SIZE, 4096);
    ASSERT_TRUE(writePng(content + "Content/wide.png", 5000, 1000, positionPicture(5000, 1000), true));
    ASSERT_EQ(load("Content/", "wide.png"), 0u);
    EXPECT_EQ(imageW, 5000) << "the image size stays the file's";
    EXPECT_EQ(imageH, 1000);
    EXPECT_EQ(textureW, 4096);
    EXPECT_EQ(textureH, 4096);
    const struct {
        int d, source;
    } rows[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {2047, 500}, {4095, 999}},
      columns[] = {{0, 0}, {1, 1}, {2, 2}, {2047, 2499}, {4095, 4999}};
    for (const auto& r : rows)
        for (const auto& c : columns) {
            const uint8_t* t = texels + ((size_t)r.d * 4096 + c.d) * 4;
            int sourceRow = t[3] * 256 + t[0];
            int sourceColumn = t[2] * 256 + t[1];
            EXPECT_EQ(sourceRow, r.source) << "texel (" << c.d << ", " << r.d << ")";
            EXPECT_EQ(sourceColumn, c.source) << "texel (" << c.d << ", " << r.d << ")";
        }
}

TEST_F(LoaderTest, AJpegLargerThanTheTextureBothWaysDecodesAtAReducedScale)
{
    // A checkerboard of single texels: decoded whole and sampled, the square shows black and white texels;
    // decoded at a reduced scale, each texel is the grey average of the squares it covers.
    auto checker = [](int w, int h) {
        std::vector<uint8_t> p = solidPicture(w, h, 0, 0, 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if ((x + y) % 2)
                    memset(&p[((size_t)y * w + x) * 4], 255, 3);
        return p;
    };
    ASSERT_TRUE(writeJpeg(content + "Content/checker.jpg", 512, 512, checker(512, 512)));
    ASSERT_TRUE(writeJpeg(content + "Content/strip.jpg", 512, 40, checker(512, 40)));
    const struct {
        const char* name;
        int32_t limit, w, h, edge;
        bool reduced;
    } cases[] = {
        {"checker.jpg", 64, 512, 512, 64, true},   // an eighth: exactly the square
        {"checker.jpg", 100, 512, 512, 100, true}, // a quarter, then sampled down to 100
        {"checker.jpg", 4096, 512, 512, 0, false}, // within the limit: whole
        {"strip.jpg", 64, 512, 40, 64, false},     // 40 high: a reduced scale would lose rows the square needs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at MAX_TEXTURE_SIZE " + std::to_string(c.limit));
        MAX_TEXTURE_SIZE = c.limit;
        ASSERT_EQ(load("Content/", c.name), 0u);
        EXPECT_TRUE(imageW == c.w && imageH == c.h) << "the file's size: " << imageW << " x " << imageH;
        const int tw = c.edge ? c.edge : c.w, th = c.edge ? c.edge : c.h;
        ASSERT_TRUE(textureW == tw && textureH == th) << textureW << " x " << textureH;
        size_t grey = 0, texelCount = (size_t)tw * th;
        for (size_t i = 0; i < texelCount; i++)
            grey += texels[i * 4] > 64 && texels[i * 4] < 192;
        if (c.reduced)
            EXPECT_EQ(grey, texelCount) << "every texel an average";
        else
            EXPECT_LT(grey, texelCount / 10) << "texels of the whole picture";
    }
    MAX_TEXTURE_SIZE = 4096;
}

TEST_F(LoaderTest, APictureOfExactlyTheLimitPassesUnchanged)
{
    std::vector<uint8_t> picture = positionPicture(4096, 4096);
    ASSERT_TRUE(writePng(content + "Content/square.png", 4096, 4096, picture, true));
    ASSERT_EQ(load("Content/", "square.png"), 0u);
    EXPECT_EQ(imageW, 4096);
    EXPECT_EQ(textureW, 4096);
    EXPECT_EQ(textureH, 4096);
    EXPECT_EQ(memcmp(texels, picture.data(), picture.size()), 0);
}

TEST_F(LoaderTest, TheLimitIsBoundedBelowAndByTheDriver)
{
    ASSERT_TRUE(writePng(content + "Content/strip.png", 200, 10, positionPicture(200, 10)));
    const struct {
        int32_t setting, driver, edge; // edge 0: passes unchanged
        int lastColumn;                // the source column of the last texel
    } cases[] = {
        {0, 0, 64, 197},     {-7, 0, 64, 197},      {100, 0, 100, 198},
        {100000, 0, 0, 199}, {4096, 128, 128, 198}, {4096, 8192, 0, 199},
    };
    for (const auto& c : cases) {
        MAX_TEXTURE_SIZE = c.setting;
        GLDevice.maxTextureSize = c.driver;
        ASSERT_EQ(load("Content/", "strip.png"), 0u);
        int want = c.edge ? c.edge : 200;
        EXPECT_EQ(textureW, want) << "MAX_TEXTURE_SIZE " << c.setting << ", driver " << c.driver;
        EXPECT_EQ(textureH, c.edge ? c.edge : 10) << "MAX_TEXTURE_SIZE " << c.setting << ", driver " << c.driver;
        EXPECT_EQ(imageW, 200);
        EXPECT_EQ(MAX_TEXTURE_SIZE, c.setting) << "the setting itself is left as read";
        // Rounding to the nearest source texel never reaches past the last row.
        const uint8_t* last = texels + ((size_t)textureW * textureH - 1) * 4;
        EXPECT_EQ(last[2] * 256 + last[1], c.lastColumn) << "MAX_TEXTURE_SIZE " << c.setting;
        EXPECT_EQ(last[3] * 256 + last[0], 9) << "MAX_TEXTURE_SIZE " << c.setting;
    }
    GLDevice.maxTextureSize = 0;
}

TEST_F(LoaderTest, PicturesDecodedAheadLoadAndReportAsTheyWouldHave)
{
    // Each kind of outcome: PNG and JPEG texels, a picture squeezed to the square (and a reduced JPEG), a missing
    // file and a broken one.
    auto checker = std::vector<uint8_t>(128 * 128 * 4, 0);
    for (size_t i = 0; i < checker.size(); i += 8)
        memset(&checker[i], 255, 4);
    ASSERT_TRUE(writePng(content + "Content/pic.png", 3, 2, distinctPicture()));
    ASSERT_TRUE(writePng(content + "Content/wide.png", 200, 40, positionPicture(200, 40)));
    ASSERT_TRUE(writeJpeg(content + "Content/checker.jpg", 128, 128, checker));
    ASSERT_TRUE(writeBytes(content + "Content/bad.jpg", std::string(300, 'x')));
    const char* names[] = {"pic.png", "wide.png", "checker.jpg", "missing.png", "bad.jpg"};
    MAX_TEXTURE_SIZE = 64;
    struct Outcome {
        uint32_t code;
        int32_t w, h, tw, th;
        std::vector<uint8_t> texels;
        std::string log;
    };
    auto loadNow = [&](const char* name) {
        resetFailure();
        Outcome o;
        o.code = load("Content/", name);
        o.w = imageW, o.h = imageH, o.tw = textureW, o.th = textureH;
        if (texels)
            o.texels.assign(texels, texels + (size_t)textureW * textureH * 4);
        o.log = home.log();
        return o;
    };
    std::vector<Outcome> direct;
    for (const char* name : names)
        direct.push_back(loadNow(name));
    ASSERT_EQ(direct[1].tw, 64) << "the wide picture is squeezed";
    ASSERT_EQ(direct[2].tw, 64) << "the JPEG decodes reduced";
    ASSERT_EQ(direct[3].code, 78u);
    ASSERT_NE(direct[4].code, 0u);

    // Asked for ahead, in another order than they load: nothing is said until a load takes a failure.
    resetFailure();
    for (int i = 4; i >= 0; i--)
        renderPrefetchImage("Content/", names[i]);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(errorRaised, 0);
    EXPECT_EQ(home.log(), "");
    for (size_t i = 0; i < 5; i++) {
        SCOPED_TRACE(names[i]);
        Outcome o = loadNow(names[i]);
        EXPECT_EQ(o.code, direct[i].code);
        EXPECT_TRUE(o.w == direct[i].w && o.h == direct[i].h && o.tw == direct[i].tw && o.th == direct[i].th)
            << o.w << " x " << o.h << ", texture " << o.tw << " x " << o.th;
        EXPECT_TRUE(o.texels == direct[i].texels) << "the same texels";
        // The loader's line (the note on missing content comes once a run, after the first load).
        EXPECT_EQ(o.log.substr(0, o.log.find('\n')), direct[i].log.substr(0, direct[i].log.find('\n')));
        EXPECT_EQ(errorRaised, o.code ? 1 : 0);
    }

    // A picture asked for at one texture edge and loaded at another is decoded again for the edge in force.
    renderPrefetchImage("Content/", "wide.png");
    MAX_TEXTURE_SIZE = 4096;
    Outcome whole = loadNow("wide.png");
    EXPECT_EQ(whole.code, 0u);
    EXPECT_TRUE(whole.tw == 200 && whole.th == 40) << whole.tw << " x " << whole.th;
    // What was never loaded is let go with the workers; the loader goes on by itself.
    renderPrefetchEnd();
    EXPECT_EQ(loadNow("pic.png").texels, direct[0].texels);
}
