// The sprite frame table: the loader's fields and slot checks, the two lists of a frame, the checked lookups,
// the placement rule, the unshrunk atlas texels, and a mirrored sprite's pixels in a real window.
#include "content/writers.h"
#include "render/frames.h"
#include "render/renderer.h"
#include "render/tilemap.h"
#include "rendertest.h"
#include "support/glrecorder.h"
#include "support/testhome.h"
#include "support/tilefixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Arguments follow the field order of FrameBoxData: presence, the x pair for facing left, the x
// pair for facing right, then the y pair shared by both facings.
FrameBoxData boxData(int32_t present, int32_t lx0, int32_t lx1, int32_t rx0, int32_t rx1, int32_t y0, int32_t y1)
{
    FrameBoxData b;
    b.present = present;
    b.leftX0 = lx0;
    b.leftX1 = lx1;
    b.rightX0 = rx0;
    b.rightX1 = rx1;
    b.y0 = y0;
    b.y1 = y1;
    return b;
}

// A frame whose every field holds its own value, so a field read into the wrong place shows.
FrameEntry distinctEntry(int32_t k)
{
    FrameEntry e;
    e.body = boxData(1, -5 - k, 6 + k, -7 - k, 4 + k, -30 - k, k);
    e.attack = boxData(2, 10 + k, 20 + k, -20 - k, -10 - k, -15 - k, -5 - k);
    e.hurt = boxData(0, 31 + k, 32 + k, 33 + k, 34 + k, 35 + k, 36 + k);
    e.atlasX = 3 + k;
    e.atlasY = 5 + k;
    e.width = 7 + k;
    e.height = 9 + k;
    e.duration = 11 + k;
    e.offsetX = -13 - k;
    e.offsetY = -17 - k;
    return e;
}

// Returns void because ASSERT_NE needs it. A null record ends only this helper, before anything is
// dereferenced, and the calling test goes on to its next check.
void expectRecord(const FrameRecord* r, const FrameEntry& e, const char* where)
{
    ASSERT_NE(r, nullptr) << where;
    const std::pair<const FrameBox*, const FrameBoxData*> boxes[] = {
        {&r->body, &e.body}, {&r->attack, &e.attack}, {&r->hurt, &e.hurt}};
    const char* names[] = {"body", "attack", "hurt"};
    for (int i = 0; i < 3; i++) {
        const FrameBox& b = *boxes[i].first;
        const FrameBoxData& d = *boxes[i].second;
        // Both arrays list the seven fields in the same order, so the index k in a failure message
        // names the field: 0 is present, 1 is leftX0, 6 is y1.
        int32_t got[7] = {b.present, b.leftX0, b.leftX1, b.rightX0, b.rightX1, b.y0, b.y1};
        int32_t want[7] = {d.present, d.leftX0, d.leftX1, d.rightX0, d.rightX1, d.y0, d.y1};
        for (int k = 0; k < 7; k++)
            EXPECT_EQ(got[k], want[k]) << where << " " << names[i] << " field " << k;
    }
    EXPECT_EQ(r->duration, e.duration) << where;
    EXPECT_EQ(r->offsetX, e.offsetX) << where;
    EXPECT_EQ(r->offsetY, e.offsetY) << where;
    EXPECT_EQ(r->atlasX, e.atlasX) << where;
    EXPECT_EQ(r->atlasY, e.atlasY) << where;
    EXPECT_EQ(r->width, e.width) << where;
    EXPECT_EQ(r->height, e.height) << where;
}

// Byte offset of the count of slot (type, action) in a file whose earlier slots are all empty.
size_t emptyCountOffset(int type, int action) { return 8 + 4 * (size_t)(type * AN_ACTION_MAX + action); }

// Writes the low byte first whatever the host's byte order. The cast to unsigned makes the shift
// of a negative value such as -1 yield its plain bit pattern, FF in all four bytes. The string
// must already reach at + 4, since nothing is appended.
void putI32(std::string& bytes, size_t at, int32_t v)
{
    for (int i = 0; i < 4; i++)
        bytes[at + i] = (char)((uint32_t)v >> (8 * i));
}

// Each test builds a table in memory, turns it into file bytes with bytesOf, damages them if it
// wants to, and passes them to loadBytes, which runs the real loader on a file in the private home
// folder. The loader's results land in globals, which the tests then inspect.
struct FrameTableTest : ::testing::Test {
    PrivateHome home;
    void SetUp() override
    {
        useHomeAsContent();
        glRecorderInstall();
        // Loading a table alone reads no atlas, yet the lists divide texel positions by the atlas
        // size. These values stand in for it, and the expected coordinates in the list test, such
        // as 3 / 64, depend on them.
        frameWidth = 64;
        frameHeight = 32;
    }
    // The frame tables are globals and outlive the fixture object, so what a test loaded is
    // released here, before the next test runs.
    void TearDown() override { cleanupObjects(); }

    // Four entries in three slots. The two in slot (0, 1) test frame order within a slot, type 8
    // is the kind drawn alike both ways, and type 26 gives the truncation tests a last entry with
    // only empty slots behind it.
    FrameTableData sample()
    {
        FrameTableData t;
        t.at(0, 1) = {distinctEntry(0), distinctEntry(100)};
        t.at(8, 1) = {distinctEntry(200)};
        t.at(26, 3) = {distinctEntry(300)};
        return t;
    }
    std::string bytesOf(const FrameTableData& t)
    {
        std::string path = home.folder + "table.bin";
        EXPECT_TRUE(writeFrameTableFile(path.c_str(), t));
        return readAll(path);
    }
    // A file that cannot be opened gives an empty string. The loop keeps reading until fread
    // returns 0, so the 64 KB buffer does not limit the size, which matters for the table with
    // 4097 frames.
    static std::string readAll(const std::string& path)
    {
        FILE* f = fopen(path.c_str(), "rb");
        std::string s;
        char buf[65536];
        size_t n;
        while (f && (n = fread(buf, 1, sizeof buf, f)) > 0)
            s.append(buf, n);
        if (f)
            fclose(f);
        return s;
    }
    bool loadBytes(const std::string& bytes)
    {
        std::string path = home.folder + "frameData.bin";
        EXPECT_TRUE(writeBytes(path, bytes));
        // Cleared before each load, so a flag left by an earlier refused file cannot be taken for
        // this one's result.
        errorRaised = 0;
        return frameTableLoad(path.c_str());
    }
};

} // namespace

TEST_F(FrameTableTest, LoadsEveryFieldIntoItsPlace)
{
    FrameTableData t = sample();
    ASSERT_TRUE(loadBytes(bytesOf(t))) << home.log();
    EXPECT_EQ(errorRaised, 0);
    expectRecord(frameAt(0, 1, 0), t.at(0, 1)[0], "girl action 1 frame 0");
    expectRecord(frameAt(0, 1, 1), t.at(0, 1)[1], "girl action 1 frame 1");
    expectRecord(frameAt(8, 1, 0), t.at(8, 1)[0], "checkpoint action 1");
    expectRecord(frameAt(26, 3, 0), t.at(26, 3)[0], "gib action 3");
    // Walks every slot, not just the three filled ones, so an entry stored under a wrong type or
    // action shows up as a length mismatch. ASSERT stops at the first bad slot instead of
    // reporting thousands.
    for (int type = 0; type < FR_MAX_TYPES; type++)
        for (int action = 0; action < AN_ACTION_MAX; action++) {
            int32_t n = (int32_t)t.at(type, action).size();
            ASSERT_EQ(framesLen[type][action], n) << type << "/" << action;
            // An empty slot has no arrays and no lists.
            ASSERT_EQ(frames[type][action] == nullptr, n == 0) << type << "/" << action;
            ASSERT_EQ(frameDL[type][action][0] == nullptr, n == 0) << type << "/" << action;
            // After a load the Org tables hold the very same pointers and lists as the current
            // ones, not equal copies.
            ASSERT_EQ(framesOrg[type][action], frames[type][action]) << type << "/" << action;
            ASSERT_EQ(framesLenOrg[type][action], n) << type << "/" << action;
            ASSERT_EQ(frameOrgDL[type][action][1], frameDL[type][action][1]) << type << "/" << action;
        }
}

TEST_F(FrameTableTest, RefusesFilesThatBreakTheFormat)
{
    std::string good = bytesOf(sample());
    // Slot (0, 0) is empty, so the count of slot (0, 1) is at byte 12 and its first entry at byte
    // 16. An entry starts with its own type and then its action, which is why the cases patch
    // girlEntry and girlEntry + 4.
    const size_t girlEntry = emptyCountOffset(0, 1) + 4;
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // Works on a copy of the good file, so every patched case differs from a loadable table in a
    // single 4-byte value.
    auto patched = [&](size_t at, int32_t v) {
        std::string b = good;
        putI32(b, at, v);
        return b;
    };
    FrameTableData tooMany;
    // All 4097 entries are really written, so the refusal comes from the count itself and not from
    // a file that ends too soon.
    tooMany.at(2, 2) = std::vector<FrameEntry>(4097, distinctEntry(1));
    FrameTableData wideBox;
    wideBox.at(1, 1) = {distinctEntry(1)};
    // The value fits an int32_t and the rest of the file is well formed, so only the range check
    // on box values can refuse it.
    wideBox.at(1, 1)[0].body.leftX0 = -40000;
    // The table has 82 * 73 = 5986 slots. Cutting 60 bytes removes the last 15 counts, indexes
    // 5971 to 5985, and 5971 is 81 * 73 + 58, hence type 81 action 58. Slot (26, 3) has index 26 *
    // 73 + 3 = 1901, so 5986 - 1902 = 4084 empty counts follow it; dropping those and 60 bytes
    // more ends the file inside its entry while its count is still readable.
    const Case cases[] = {
        {"81 types", patched(0, 81), "File FR_MAX_TYPES does not match."},
        {"72 actions", patched(4, 72), "File AN_ACTION_MAX does not match."},
        {"entry of another type", patched(girlEntry, 1), "FR_MAX_TYPES index is wrong."},
        {"entry of another action", patched(girlEntry + 4, 2), "AN_ACTION_MAX index is wrong."},
        {"60 bytes short", good.substr(0, good.size() - 60), "the file ends before the count of type 81 action 58"},
        {"cut inside the last entry", good.substr(0, good.size() - 4 * (5986 - 1902) - 60),
         "type 26 action 3 has 1 frames"},
        {"count -1", patched(emptyCountOffset(0, 0), -1), "type 0 action 0 has -1 frames"},
        {"count 10^9", patched(emptyCountOffset(0, 0), 1000000000), "type 0 action 0 has 1000000000 frames"},
        {"4097 frames", bytesOf(tooMany), "type 2 action 2 has 4097 frames"},
        {"box beyond the limit", bytesOf(wideBox), "type 1 action 1 frame 0 holds a value outside"},
        {"header cut", good.substr(0, 5), "the file ends before its header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home.clearLog();
        EXPECT_FALSE(loadBytes(c.bytes));
        EXPECT_EQ(errorRaised, 1);
        std::string log = home.log();
        // The whole prefix with the file's path is matched, so the log must say which file was
        // refused as well as why.
        EXPECT_NE(log.find(std::string("Frame Data: ") + home.folder + "frameData.bin: " + c.message),
                  std::string::npos)
            << log;
    }
    // A refused slot leaves nothing behind; what was read before it stays.
    EXPECT_FALSE(loadBytes(patched(girlEntry + 4, 2)));
    EXPECT_EQ(framesLen[0][1], 0);
    EXPECT_EQ(frames[0][1], nullptr);
    EXPECT_FALSE(loadBytes(good.substr(0, good.size() - 4 * (5986 - 1902) - 60)));
    // Slots are read in type order, so type 8 was complete before the file ran out at type 26. A
    // false return therefore does not mean the tables are empty.
    EXPECT_EQ(framesLen[8][1], 1);
    EXPECT_EQ(framesLen[26][3], 0);

    home.clearLog();
    errorRaised = 0;
    std::string missing = home.folder + "none.bin";
    EXPECT_FALSE(frameTableLoad(missing.c_str()));
    EXPECT_NE(home.log().find("Could not open file " + missing), std::string::npos);
}

TEST_F(FrameTableTest, ListsDrawThePictureMirroredFacingRightExceptTheCheckpoint)
{
    FrameTableData t = sample();
    ASSERT_TRUE(loadBytes(bytesOf(t)));
    // Girl action 1 frame 0: picture (3, 5) 7 x 9 of a 64 x 32 atlas, drawn 21 x 27.
    auto quad = [](float uA, float uB, float vT, float vB, float w, float h) {
        return std::vector<std::string>{
            glCallText("glBegin", GL_QUADS),      glCallText("glTexCoord2f", uA, vT),
            glCallText("glVertex2f", 0.0f, 0.0f), glCallText("glTexCoord2f", uB, vT),
            glCallText("glVertex2f", w, 0.0f),    glCallText("glTexCoord2f", uB, vB),
            glCallText("glVertex2f", w, h),       glCallText("glTexCoord2f", uA, vB),
            glCallText("glVertex2f", 0.0f, h),    glCallText("glEnd"),
        };
    };
    // The right and bottom edges are position plus size: 3 + 7 = 10 and 5 + 9 = 14. On screen a
    // texel covers 4 world units at 0.75 each, 3 pixels, which turns 7 x 9 into 21 x 27.
    const float uL = 3 / 64.0f, uR = 10 / 64.0f, vT = 5 / 32.0f, vB = 14 / 32.0f;
    EXPECT_EQ(glRecorderList(frameListAt(0, 1, 0, 0)), quad(uL, uR, vT, vB, 21, 27));
    EXPECT_EQ(glRecorderList(frameListAt(0, 1, 1, 0)), quad(uR, uL, vT, vB, 21, 27));
    // Any non-zero facing is facing right.
    EXPECT_EQ(frameListAt(0, 1, 7, 0), frameListAt(0, 1, 1, 0));
    // The checkpoint marker: picture (203, 205) 207 x 209, the same both ways.
    const float cL = 203 / 64.0f, cR = 410 / 64.0f, cT = 205 / 32.0f, cB = 414 / 32.0f;
    // These coordinates run past 1 because the sample picture lies outside the 64 x 32 atlas. That
    // does no harm here, as the calls are recorded and not drawn.
    EXPECT_EQ(glRecorderList(frameListAt(8, 1, 0, 0)), quad(cL, cR, cT, cB, 621, 627));
    EXPECT_EQ(glRecorderList(frameListAt(8, 1, 1, 0)), quad(cL, cR, cT, cB, 621, 627));
    EXPECT_EQ(frameListAt(8, 1, 1, 0), frameListAt(8, 1, 0, 0)) << "one picture both ways: one list";

    // Lookups the table does not hold give nothing.
    struct Miss {
        int32_t type, action, frame;
    };
    // Frame 2 is one past the girl's two frames, slot (0, 0) is empty, and type 82 and action 73
    // are one past the last valid index. The negative values check the lower bounds.
    for (const Miss& m : {Miss{0, 1, 2}, Miss{0, 1, -1}, Miss{0, 0, 0}, Miss{-1, 1, 0}, Miss{82, 1, 0}, Miss{0, 73, 0},
                          Miss{0, -1, 0}}) {
        EXPECT_EQ(frameAt(m.type, m.action, m.frame), nullptr) << m.type << "/" << m.action << "/" << m.frame;
        EXPECT_EQ(frameListAt(m.type, m.action, 0, m.frame), 0u) << m.type << "/" << m.action << "/" << m.frame;
    }
    glTrace.clear();
    // The frame comes before the facing here, while frameListAt takes the facing first. This asks
    // for frame 5 of a slot that holds two, and no GL call at all may follow.
    renderFrameAt(0, 1, 5, 0, 100, 100, 0, 0);
    EXPECT_TRUE(glTrace.empty());
}

TEST_F(FrameTableTest, FramesShowingOnePictureShareOneListOfOneBlock)
{
    FrameTableData t = sample();
    t.at(2, 4) = {distinctEntry(0), distinctEntry(0)}; // the girl's first picture, kept by another kind twice
    t.at(2, 4)[1].duration = 99;                       // timing and boxes are not the picture
    glTrace.clear();
    ASSERT_TRUE(loadBytes(bytesOf(t)));
    // Pictures 0, 100 and 300 both ways and 200 one way: seven lists, their names fetched at once.
    EXPECT_EQ(std::count(glTrace.begin(), glTrace.end(), glCallText("glGenLists", 7)), 1);
    // Counts every call whose text starts with glGenLists, whatever its argument, so a second
    // fetch of another size would also fail the test.
    EXPECT_EQ(std::count_if(glTrace.begin(), glTrace.end(),
                            [](const std::string& c) { return c.rfind("glGenLists", 0) == 0; }),
              1);
    // Both frames of slot (2, 4) must return the girl's own list names for each facing, while her
    // second frame, a different picture, must not.
    for (int side = 0; side < 2; side++) {
        EXPECT_EQ(frameListAt(2, 4, side, 0), frameListAt(0, 1, side, 0)) << side;
        EXPECT_EQ(frameListAt(2, 4, side, 1), frameListAt(0, 1, side, 0)) << side;
        EXPECT_NE(frameListAt(0, 1, side, 1), frameListAt(0, 1, side, 0)) << side;
    }
    // A table that fails part-way leaves no frame with a list, and no names taken.
    std::string bytes = bytesOf(t);
    // Losing one byte damages only the very last count, so the load fails after all entries have
    // been read. That no glGenLists appears shows that names are taken only once the whole table
    // is accepted.
    bytes.resize(bytes.size() - 1);
    glTrace.clear();
    EXPECT_FALSE(loadBytes(bytes));
    EXPECT_EQ(frameListAt(0, 1, 0, 0), 0u);
    EXPECT_EQ(std::count_if(glTrace.begin(), glTrace.end(),
                            [](const std::string& c) { return c.rfind("glGenLists", 0) == 0; }),
              0);
}

TEST_F(FrameTableTest, TheGeneratedTableLoads)
{
    const char* build = getenv("QUORVANE_BUILD_DIR");
    // Must stay an ASSERT: building a std::string from a null pointer is undefined, so the test
    // has to stop here when the variable is not set.
    ASSERT_NE(build, nullptr);
    std::string path = std::string(build) + "/Content/frameData.bin";
    if (!fileExists(path))
        GTEST_SKIP() << "no generated content in " << build;
    EXPECT_TRUE(frameTableLoad(path.c_str())) << home.log();
    EXPECT_GT(framesLen[AI_GIRL][AN_IDLE], 0);
}

TEST(FramePlacement, RuleTable)
{
    struct Case {
        float x, y;
        int32_t facing, offsetX, offsetY, width, height, cx, cy;
        int32_t sx, sy;
    };
    // First row: (320 - 20) * 0.75 = 225, and facing right (320 - 16) * 0.75 = 228. The top is 400
    // - 40 + 1 = 361, scaled to 270.75, cut to 270, and the expected row is one less, 269. The
    // camera is subtracted after scaling, so camera x 100 gives 125. Fractions are cut toward
    // zero: -10.5 * 0.75 = -7.875 becomes -7.
    const Case cases[] = {
        // Left edge x + 4 offsetX facing left, x - (4 (offsetX + width) - 4) facing right; top y + 4 offsetY + 1.
        {320, 400, 0, -5, -10, 10, 20, 0, 0, 225, 269},    {320, 400, 1, -5, -10, 10, 20, 0, 0, 228, 269},
        {320, 400, 0, -5, -10, 10, 20, 100, 50, 125, 219}, {320, 400, 1, -5, -10, 10, 20, -7, 3, 235, 266},
        {321.7f, 400.9f, 0, 0, 0, 4, 4, 0, 0, 241, 300},   {-10.5f, -3, 0, 0, 0, 4, 4, 0, 0, -7, -2},
    };
    for (const Case& c : cases) {
        FrameRecord r = {};
        r.offsetX = c.offsetX;
        r.offsetY = c.offsetY;
        r.width = c.width;
        r.height = c.height;
        int32_t sx, sy;
        frameScreenPosition(c.x, c.y, c.facing, r, c.cx, c.cy, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << "x " << c.x << " facing " << c.facing << " camera " << c.cx;
        EXPECT_EQ(sy, c.sy) << "y " << c.y << " camera " << c.cy;
    }
    // offsetX -5 and width 10: the picture's left edge at x - 20 facing left and x - 16 facing right, so the
    // two are mirror images about x + 2.
    FrameRecord r = {};
    r.offsetX = -5;
    r.width = 10;
    int32_t left, right, sy;
    frameScreenPosition(400, 0, 0, r, 0, 0, &left, &sy);
    frameScreenPosition(400, 0, 1, r, 0, 0, &right, &sy);
    EXPECT_EQ(left, (int32_t)(380 * 0.75f));
    EXPECT_EQ(right, (int32_t)(384 * 0.75f));
}

TEST_F(FrameTableTest, KeepsTheAtlasTexelsAtTheFilesSizeWhenTheTextureShrinks)
{
    // A 100 x 40 atlas above a 64-texel limit: the texture is squeezed, the texels kept are not.
    std::vector<uint8_t> atlas = solidPicture(100, 40, 10, 20, 30);
    // The last texel, bottom right, gets its own colour. Finding it at (99, 39) shows that the
    // kept texels have the full size and the right row length.
    uint8_t* corner = &atlas[(39 * 100 + 99) * 4];
    corner[0] = 200;
    corner[1] = 100;
    corner[2] = 50;
    makeFolders(home.folder + "Content/");
    ASSERT_TRUE(writePng(home.folder + "Content/frames.png", 100, 40, atlas));
    FrameTableData t = sample();
    ASSERT_TRUE(writeFrameTableFile((home.folder + "Content/frameData.bin").c_str(), t));
    // The limit has to be set before initObjects, which loads the atlas and uploads the texture.
    MAX_TEXTURE_SIZE = 64;
    glRecorderInstall();
    initObjects();
    EXPECT_EQ(errorRaised, 0) << home.log();
    EXPECT_EQ(frameWidth, 100);
    EXPECT_EQ(frameHeight, 40);
    const uint8_t* texel = frameImageTexel(99, 39);
    ASSERT_NE(texel, nullptr);
    EXPECT_EQ(texel[0], 200);
    EXPECT_EQ(texel[1], 100);
    EXPECT_EQ(texel[2], 50);
    // Column 100 is one past the last and row -1 is before the first; both must give null and not
    // a neighbouring texel.
    EXPECT_EQ(frameImageTexel(100, 0), nullptr);
    EXPECT_EQ(frameImageTexel(0, -1), nullptr);
    bool squeezed = false;
    for (const std::string& call : glTrace)
        squeezed |= call.rfind("glTexImage2D(3553,0,6408,64,64,", 0) == 0;
    EXPECT_TRUE(squeezed);
    // Texture coordinates stay in the file's texels.
    EXPECT_EQ(glRecorderList(frameListAt(0, 1, 0, 0))[1], glCallText("glTexCoord2f", 3 / 100.0f, 5 / 40.0f));
    EXPECT_EQ(framesLen[0][1], 2);
}

TEST_F(FrameTableTest, MirroredSpriteSwapsItsColoursInAWindow)
{
    TestWindow window;
    ASSERT_TRUE(window.opened) << SDL_GetError();
    renderSetFixedState();
    // An 8 x 8 picture, left half red and right half blue, at the atlas's top-left.
    std::vector<uint8_t> atlas = solidPicture(16, 8, 0, 0, 0, 0);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            uint8_t* p = &atlas[(y * 16 + x) * 4];
            // Sets channel 0, red, in the left four columns and channel 2, blue, in the right
            // four. The rest of the atlas stays at zero alpha.
            p[x < 4 ? 0 : 2] = 255;
            p[3] = 255;
        }
    makeFolders(home.folder + "Content/");
    ASSERT_TRUE(writePng(home.folder + "Content/frames.png", 16, 8, atlas));
    FrameTableData t;
    FrameEntry e;
    e.width = e.height = 8;
    e.offsetX = -2;
    e.offsetY = -8;
    t.at(AI_STRETCH, AN_IDLE) = {e};
    ASSERT_TRUE(writeFrameTableFile((home.folder + "Content/frameData.bin").c_str(), t));
    initObjects();
    ASSERT_EQ(errorRaised, 0) << home.log();

    PixelReader px;
    // Screen rows count down from the top, the reader's rows up from the bottom of a 720-row
    // window, so screen row 275 is read at 444.
    auto at = [&](int x, int y) { return px.at(x, 719 - y); };
    auto red = [](PixelReader::Rgba c) { return c.r > 220 && c.g < 30 && c.b < 30; };
    auto blue = [](PixelReader::Rgba c) { return c.r < 30 && c.g < 30 && c.b > 220; };
    struct Case {
        int32_t facing;
        int redFrom, redTo, blueFrom, blueTo; // screen columns
    };
    // The agent at (400, 400): facing left the picture spans world x 392..423 (screen 294..317), facing
    // right its mirror about x 402, world 380..411 (screen 285..308); both span screen rows 275..298.
    for (const Case& c : {Case{0, 294, 305, 306, 317}, Case{1, 297, 308, 285, 296}}) {
        SCOPED_TRACE(c.facing ? "facing right" : "facing left");
        GLDevice.glClearColor(0, 0, 0, 1);
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        // The frame lists hold only the quad and bind no texture, so the atlas is bound before
        // drawing.
        GLDevice.glBindTexture(GL_TEXTURE_2D, frameGL);
        renderFrameAt(AI_STRETCH, AN_IDLE, 0, c.facing, 400, 400, 0, 0);
        // The first and last rows of the sprite, each tested at both end columns of each colour,
        // so a shift or a stretch by one pixel is caught.
        for (int y : {275, 298}) {
            EXPECT_TRUE(red(at(c.redFrom, y))) << c.redFrom << "," << y << " " << rgbText(at(c.redFrom, y));
            EXPECT_TRUE(red(at(c.redTo, y))) << c.redTo << "," << y << " " << rgbText(at(c.redTo, y));
            EXPECT_TRUE(blue(at(c.blueFrom, y))) << c.blueFrom << "," << y << " " << rgbText(at(c.blueFrom, y));
            EXPECT_TRUE(blue(at(c.blueTo, y))) << c.blueTo << "," << y << " " << rgbText(at(c.blueTo, y));
        }
        // Facing right puts blue on the left, so the outer columns are taken from whichever colour
        // lies further out. The checks below look one pixel beyond each edge.
        int first = std::min(c.redFrom, c.blueFrom), last = std::max(c.redTo, c.blueTo);
        EXPECT_FALSE(red(at(first - 1, 280)) || blue(at(first - 1, 280))) << "left of the sprite";
        EXPECT_FALSE(red(at(last + 1, 280)) || blue(at(last + 1, 280))) << "right of the sprite";
        EXPECT_FALSE(red(at(c.redFrom, 274)) || blue(at(c.blueFrom, 274))) << "above the sprite";
        EXPECT_FALSE(red(at(c.redFrom, 299)) || blue(at(c.blueFrom, 299))) << "below the sprite";
    }
    // The window is a local and is gone by the time TearDown makes the same call, so the GL
    // objects have to be released here first.
    cleanupObjects(); // while the context lasts
}
