// The bonus levels' sprite sets: the rows a level's guests put over the kinds and the colours, level after
// level and back to the table loaded at start-up; the textures each change uploads, a missing or odd-sized
// picture; and a swapped and restored texture's pixels in a real window.
#include "content/writers.h"
#include "render/frames.h"
#include "render/guest.h"
#include "render/guestsets.h"
#include "render/renderer.h"
#include "render/tilemap.h"
#include "rendertest.h"
#include "support/glrecorder.h"
#include "support/testhome.h"
#include "support/tilefixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Normal picture names of the seven textures and where each bonus level's lies (language folder or not).
struct TextureName {
    const char* base; // "%d" is the level
    bool language;
};
const TextureName TEXTURES[GUEST_TEXTURE_COUNT] = {
    {"Content/LevelSpecific/effect_sheet%d.png", false},
    {"LevelSpecific/hudDetails%d.png", true},
    {"Content/LevelSpecific/hudFrame%d.png", false},
    {"Content/LevelSpecific/tileset-image%d.png", false},
    {"Content/LevelSpecific/tileset-outline%d.png", false},
    {"Content/LevelSpecific/particle_sheet%d.png", false},
    {"LevelSpecific/ranks%d.png", true},
};
// Which textures each bonus level loads a picture into (the others get their normal picture back).
const bool LOADS[5][GUEST_TEXTURE_COUNT] = {
    {true, true, true, true, true, true, true},     {true, true, true, true, true, true, true},
    {true, true, true, true, true, true, true},     {false, true, false, false, false, false, false},
    {false, true, false, true, true, false, false},
};

// The six colours of the levels 0 (normal), 12, 13 and 14, 0..255; the score's alpha is 0.75.
struct Colours {
    int v[6][3];
};
const Colours NORMAL = {{{147, 70, 60}, {232, 219, 187}, {255, 0, 0}, {155, 45, 37}, {44, 41, 34}, {50, 47, 38}}};
const Colours BONUS[3] = {
    {{{255, 255, 255}, {255, 255, 255}, {252, 231, 147}, {255, 255, 255}, {252, 231, 147}, {255, 253, 255}}},
    {{{78, 184, 245}, {78, 184, 245}, {244, 77, 213}, {78, 184, 245}, {244, 77, 213}, {80, 78, 239}}},
    {{{0, 0, 0}, {0, 0, 0}, {255, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
};

void expectColours(int level)
{
    const Colours& c = level >= 12 && level <= 14 ? BONUS[level - 12] : NORMAL;
    const float* globals[6] = {PintsColour, ScoreColour, ComboColour, EPtextColour, EPtotalColour, ReplayColour};
    for (int i = 0; i < 6; i++) {
        for (int k = 0; k < 3; k++)
            EXPECT_FLOAT_EQ(globals[i][k], c.v[i][k] / 255.0f) << "level " << level << " colour " << i << "." << k;
        EXPECT_FLOAT_EQ(globals[i][3], i == 1 ? 0.75f : 1.0f) << "level " << level << " colour " << i;
    }
}

// The guest type dressing a kind at a level, or -1.
int guestOf(int level, int kind)
{
    if (level < GUEST_FIRST_LEVEL || level > GUEST_LAST_LEVEL)
        return -1;
    const GuestSet& s = guestSet(level);
    for (int i = 0; i < s.count; i++)
        if (s.pairs[i].live == kind)
            return s.pairs[i].guest;
    return -1;
}

struct GuestTest : ::testing::Test {
    PrivateHome home;
    std::string root;
    void SetUp() override
    {
        root = useHomeAsContent();
        glRecorderInstall();
        forgetTextures();
    }
    void TearDown() override
    {
        forgetTextures();
        guestSetFrames(0);
        cleanupObjects();
    }
    static void forgetTextures()
    {
        for (int t = 0; t < GUEST_TEXTURE_COUNT; t++)
            guestKeepTexture(t, 0, nullptr, 0, 0);
    }
    std::string picturePath(int texture, int level) const
    {
        char name[128];
        snprintf(name, sizeof name, TEXTURES[texture].base, level);
        return root + (TEXTURES[texture].language ? LANG_DIR : "") + name;
    }
    void writeBonusPictures(int w, int h)
    {
        for (int t = 0; t < GUEST_TEXTURE_COUNT; t++)
            for (int level = 12; level <= 16; level++) {
                std::string path = picturePath(t, level);
                makeFolders(std::filesystem::path(path).parent_path().string());
                ASSERT_TRUE(writePng(path, w, h, solidPicture(w, h, (uint8_t)t, (uint8_t)level, 0)));
            }
    }
    // A frame table whose rows tell where they came from: each kind has 2 frames of action 1 lasting 1000 +
    // kind and a frame of action 2; each guest type has 3 frames of action 1 only, lasting its type.
    void loadMarkedTable()
    {
        FrameTableData t;
        for (int type = 0; type < FR_MAX_TYPES; type++) {
            FrameEntry e;
            e.width = e.height = 1;
            if (type < AI_TYPE_COUNT) {
                e.duration = 1000 + type;
                t.at(type, 1) = {e, e};
                e.duration = 2000 + type;
                t.at(type, 2) = {e};
            } else {
                e.duration = type;
                t.at(type, 1) = {e, e, e};
            }
        }
        std::string path = home.folder + "frameData.bin";
        ASSERT_TRUE(writeFrameTableFile(path.c_str(), t));
        ASSERT_TRUE(frameTableLoad(path.c_str())) << home.log();
    }
};

} // namespace

TEST_F(GuestTest, LevelsDressTheKindsAndEveryRowComesBack)
{
    loadMarkedTable();
    auto loadedFrames = std::make_unique<FrameRecord*[][AN_ACTION_MAX]>(FR_MAX_TYPES);
    auto loadedLen = std::make_unique<int32_t[][AN_ACTION_MAX]>(FR_MAX_TYPES);
    auto loadedDL = std::make_unique<uint32_t*[][AN_ACTION_MAX][2]>(FR_MAX_TYPES);
    memcpy(loadedFrames.get(), frames, sizeof frames);
    memcpy(loadedLen.get(), framesLen, sizeof framesLen);
    memcpy(loadedDL.get(), frameDL, sizeof frameDL);
    glTrace.clear();

    for (int level : {12, 12, 13, 14, 0, 13, 15, 16, 12, 0}) {
        SCOPED_TRACE("level " + std::to_string(level));
        guestSetFrames(level);
        EXPECT_EQ(CURRENT_GUEST_STATE, level);
        for (int kind = 0; kind < AI_TYPE_COUNT; kind++) {
            int g = guestOf(level, kind);
            int from = g >= 0 ? g : kind;
            // Action 1 shows the guest's frames, boxes and timing; the guest has no action 2, so the kind keeps
            // its own there.
            ASSERT_EQ(framesLen[kind][1], g >= 0 ? 3 : 2) << "kind " << kind;
            ASSERT_EQ(frames[kind][1], framesOrg[from][1]) << "kind " << kind;
            ASSERT_EQ(frames[kind][1][0].duration, g >= 0 ? g : 1000 + kind) << "kind " << kind;
            ASSERT_EQ(frameDL[kind][1][0], frameOrgDL[from][1][0]) << "kind " << kind;
            ASSERT_EQ(frameDL[kind][1][1], frameOrgDL[from][1][1]) << "kind " << kind;
            ASSERT_EQ(frames[kind][2][0].duration, 2000 + kind) << "kind " << kind;
        }
        for (int type = AI_TYPE_COUNT; type < FR_MAX_TYPES; type++)
            ASSERT_EQ(frames[type][1], framesOrg[type][1]) << "the guest rows themselves stay";
        expectColours(level);
    }
    EXPECT_TRUE(glTrace.empty()) << "no texture was named, so none is touched";
    // The normal set again is the table as loaded, row for row.
    EXPECT_EQ(memcmp(loadedFrames.get(), frames, sizeof frames), 0);
    EXPECT_EQ(memcmp(loadedLen.get(), framesLen, sizeof framesLen), 0);
    EXPECT_EQ(memcmp(loadedDL.get(), frameDL, sizeof frameDL), 0);
}

TEST_F(GuestTest, EachChangeUploadsItsPictures)
{
    writeBonusPictures(4, 4);
    std::vector<std::vector<uint8_t>> texels(GUEST_TEXTURE_COUNT, solidPicture(4, 4, 1, 2, 3));
    for (int t = 0; t < GUEST_TEXTURE_COUNT; t++)
        guestKeepTexture(t, 101 + t, texels[t].data(), t == GUEST_RANK ? 8 : 4, 4); // the kept size is uploaded
    auto kept = [](int t) {
        return std::vector<std::string>{
            glCallText("glBindTexture", GL_TEXTURE_2D, 101 + t),
            glCallText("glTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, t == GUEST_RANK ? 8 : 4, 4, GL_RGBA, GL_UNSIGNED_BYTE,
                       (const void*)1),
        };
    };
    auto loaded = [](int t, int w, int h) {
        return std::vector<std::string>{
            glCallText("glBindTexture", GL_TEXTURE_2D, 101 + t),
            glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP),
            glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP),
            glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST),
            glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST),
            glCallText("glTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, (const void*)1),
        };
    };
    for (int level : {12, 15, 0, 16, 13, 14}) {
        SCOPED_TRACE("level " + std::to_string(level));
        glTrace.clear();
        guestSetFrames(level);
        std::vector<std::string> want;
        for (int t = 0; t < GUEST_TEXTURE_COUNT; t++) {
            bool file = level != 0 && LOADS[level - 12][t];
            // The rank texture is 8 wide: a 4-wide picture fills its left part.
            std::vector<std::string> calls = file ? loaded(t, 4, 4) : kept(t);
            want.insert(want.end(), calls.begin(), calls.end());
        }
        EXPECT_EQ(glTraceMismatch(glTrace, want), "");
    }
    EXPECT_EQ(errorRaised, 0) << home.log();
}

TEST_F(GuestTest, AMissingOrOddSizedPicture)
{
    DEBUG_FLAG = 1;
    writeBonusPictures(4, 4);
    std::vector<uint8_t> texels = solidPicture(4, 4, 1, 2, 3);
    guestKeepTexture(GUEST_HUD_FRAME, 7, texels.data(), 4, 4);
    guestKeepTexture(GUEST_MAP_IMAGE, 8, texels.data(), 4, 4);
    guestKeepTexture(GUEST_PARTICLE, 9, texels.data(), 4, 4);
    // Level 13's HUD frame is missing; its tileset 8 x 8 (larger than the texture) and its particles 2 x 6.
    std::filesystem::remove(picturePath(GUEST_HUD_FRAME, 13));
    ASSERT_TRUE(writePng(picturePath(GUEST_MAP_IMAGE, 13), 8, 8, solidPicture(8, 8, 9, 9, 9)));
    ASSERT_TRUE(writePng(picturePath(GUEST_PARTICLE, 13), 2, 6, solidPicture(2, 6, 9, 9, 9)));
    glTrace.clear();
    guestSetFrames(13);
    EXPECT_EQ(errorRaised, 1);
    EXPECT_NE(home.log().find("hudFrame13.png"), std::string::npos) << home.log();
    std::vector<std::string> uploads;
    for (const std::string& c : glTrace)
        if (c.rfind("glBindTexture", 0) == 0 || c.rfind("glTexSubImage2D", 0) == 0)
            uploads.push_back(c);
    std::vector<std::string> want = {
        // Nothing for texture 7: it keeps the picture it had.
        glCallText("glBindTexture", GL_TEXTURE_2D, 8),
        glCallText("glTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, (const void*)1),
        glCallText("glBindTexture", GL_TEXTURE_2D, 9),
        glCallText("glTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 2, 4, GL_RGBA, GL_UNSIGNED_BYTE, (const void*)1),
    };
    EXPECT_EQ(glTraceMismatch(uploads, want), "");
    EXPECT_NE(home.log().find("tileset-image13.png is 8x8, its texture 4x4"), std::string::npos) << home.log();
    EXPECT_NE(home.log().find("particle_sheet13.png is 2x6, its texture 4x4"), std::string::npos) << home.log();
    DEBUG_FLAG = 0;
}

TEST_F(GuestTest, ASwappedTextureShowsTheBonusPictureAndComesBack)
{
    TestWindow window;
    ASSERT_TRUE(window.opened) << SDL_GetError();
    renderSetFixedState();
    // The normal tileset texture is 4 x 4 green. Level 12's picture is 8 x 8: blue in its top-left quarter,
    // red right of it and yellow below, so only a clip that keeps the top-left part shows all blue.
    std::vector<uint8_t> normal = solidPicture(4, 4, 0, 255, 0);
    unsigned int texture = renderMakeAtlasTexture(normal.data(), 4, 4);
    guestKeepTexture(GUEST_MAP_IMAGE, texture, normal.data(), 4, 4);
    std::vector<uint8_t> bonus = solidPicture(8, 8, 255, 0, 0);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            uint8_t* p = &bonus[(y * 8 + x) * 4];
            if (y >= 4)
                p[0] = 255, p[1] = 255, p[2] = 0;
            else if (x < 4)
                p[0] = 0, p[1] = 0, p[2] = 255;
        }
    std::string path = root + "Content/LevelSpecific/tileset-image12.png";
    makeFolders(root + "Content/LevelSpecific");
    ASSERT_TRUE(writePng(path, 8, 8, bonus));

    PixelReader px;
    auto drawTexture = [&]() {
        GLDevice.glClearColor(0, 0, 0, 1);
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
        GLDevice.glBegin(GL_QUADS);
        GLDevice.glTexCoord2f(0, 0);
        GLDevice.glVertex2f(0, 0);
        GLDevice.glTexCoord2f(1, 0);
        GLDevice.glVertex2f(40, 0);
        GLDevice.glTexCoord2f(1, 1);
        GLDevice.glVertex2f(40, 40);
        GLDevice.glTexCoord2f(0, 1);
        GLDevice.glVertex2f(0, 40);
        GLDevice.glEnd();
    };
    auto everyTexel = [&](int r, int g, int b) {
        for (int ty = 0; ty < 4; ty++)
            for (int tx = 0; tx < 4; tx++) {
                PixelReader::Rgba c = px.at(tx * 10 + 5, 719 - (ty * 10 + 5));
                EXPECT_TRUE(c.r == r && c.g == g && c.b == b) << "texel " << tx << "," << ty << ": " << rgbText(c);
            }
    };
    drawTexture();
    everyTexel(0, 255, 0);
    guestSetFrames(12);
    ASSERT_EQ(errorRaised, 0) << home.log();
    drawTexture();
    everyTexel(0, 0, 255);
    guestSetFrames(0);
    drawTexture();
    everyTexel(0, 255, 0);
    forgetTextures();
    GLDevice.glDeleteTextures(1, &texture);
}
