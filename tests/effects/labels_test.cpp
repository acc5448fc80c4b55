// In-level labels: label files good and hostile in their bucket grids, the families read at start-up and a
// missing file, the grid a level start picks, and the buckets drawn around the camera in either language.
#include "content/writers.h"
#include "effects/labels.h"
#include "render/camera.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/glrecorder.h"
#include "support/pictures.h"
#include "support/testhome.h"
#include "support/tilefixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Entry {
    int32_t kind, x, y;
};

std::string labelBytes(int32_t count, const std::vector<Entry>& entries)
{
    std::string b;
    auto i32 = [&](int32_t v) {
        for (int i = 0; i < 4; i++)
            b.push_back((char)((uint32_t)v >> (8 * i)));
    };
    i32(count);
    for (const Entry& e : entries)
        i32(e.kind), i32(e.x), i32(e.y);
    return b;
}

// The grid's buckets that hold labels, each as "row,col:kind@x,y kind@x,y" in list order.
std::vector<std::string> buckets(const LabelGrid& grid)
{
    std::vector<std::string> out;
    for (int i = 0; i < LABEL_GRID * LABEL_GRID; i++) {
        if (!grid[i])
            continue;
        std::string s = std::to_string(i / LABEL_GRID) + "," + std::to_string(i % LABEL_GRID) + ":";
        for (const LabelNode* n = grid[i]; n; n = n->next)
            s += " " + std::to_string(n->kind) + "@" + std::to_string(n->x) + "," + std::to_string(n->y);
        out.push_back(s);
    }
    return out;
}

std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& x : v)
        s += x + "\n";
    return s;
}

// The labels drawn, as "list@x,y", in order.
std::string drawn()
{
    std::string s;
    for (size_t i = 0; i + 2 < glTrace.size(); i++) {
        float x, y, z;
        unsigned list;
        if (glTrace[i] == "glPushMatrix()" &&
            sscanf(glTrace[i + 1].c_str(), "glTranslatef(%g,%g,%g)", &x, &y, &z) == 3 &&
            sscanf(glTrace[i + 2].c_str(), "glCallList(%u)", &list) == 1)
            s += std::to_string(list) + "@" + glArgText(x) + "," + glArgText(y) + " ";
    }
    return s;
}

struct LabelTest : ::testing::Test {
    std::string root;
    void SetUp() override
    {
        freshHome();
        root = useHomeAsContent();
        glRecorderInstall();
        TUTORIAL_FLAG = EASY_FLAG = 0;
        LANGUAGE = 0;
        DEBUG_FLAG = 1; // the skipped labels' lines are diagnostics
        makeFolders(root + "Content/Labels");
    }
    void TearDown() override
    {
        cleanupLabels();
        TUTORIAL_FLAG = EASY_FLAG = 0;
        LANGUAGE = 0;
        DEBUG_FLAG = 0;
        cameraPosition[0] = cameraPosition[1] = 0.0f;
        GAME_STATE = GAME_STATE_MENU;
    }
    std::string log() const { return readFile(userDir() + "errorLog.txt"); }
    std::string labelPath(const char* family, int n) const
    {
        return root + "Content/Labels/" + family + "labelData" + std::to_string(n) + ".bin";
    }
    // The atlas and every label file: each holds one label whose kind tells its family and number.
    void writeAll()
    {
        ASSERT_TRUE(writePng(root + "Content/labels.png", 490, 270, solidPicture(490, 270, 9, 9, 9)));
        struct Family {
            const char* prefix;
            int first, last, base;
        };
        for (Family f : {Family{"", 1, 16, 0}, Family{"easy", 1, 10, 20}, Family{"tut", 0, 10, 40}})
            for (int n = f.first; n <= f.last; n++)
                ASSERT_TRUE(writeLabelFile(labelPath(f.prefix, n).c_str(), {{f.base + n, 100, 200}}));
    }
    bool read(const std::string& bytes, int number = 3)
    {
        std::string path = root + "labels.bin";
        EXPECT_TRUE(writeBytes(path, bytes));
        return labelReadFile(path.c_str(), LABELS_STANDARD, number);
    }
};

} // namespace

TEST_F(LabelTest, FilesGoodAndHostile)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> buckets;
        const char* logged;
    };
    std::string twoAndAHalf = labelBytes(3, {{1, 10, 10}, {2, 20, 20}}) + std::string(8, '\0');
    const Case cases[] = {
        // (512, 0) lies in row 0, column 1 and (511, 511) in row 0, column 0; a bucket lists in reverse order.
        {"good",
         labelBytes(3, {{5, 512, 0}, {7, 511, 511}, {9, 600, 100}}),
         {"0,0: 7@511,511", "0,1: 9@600,100 5@512,0"},
         nullptr},
        {"count 0", labelBytes(0, {{5, 512, 0}}), {}, nullptr},
        {"count -5", labelBytes(-5, {{5, 512, 0}}), {}, nullptr},
        {"no count", "ab", {}, nullptr},
        {"count beyond the data",
         labelBytes(10, {{1, 0, 0}, {2, 131071, 131071}}),
         {"0,0: 1@0,0", "255,255: 2@131071,131071"},
         "10 labels counted, 2 in the file"},
        {"huge count", labelBytes(2147483647, {{1, 0, 0}}), {"0,0: 1@0,0"}, "2147483647 labels counted, 1 in"},
        {"truncated last record", twoAndAHalf, {"0,0: 2@20,20 1@10,10"}, "3 labels counted, 2 in the file"},
        {"kinds and positions outside",
         labelBytes(7, {{59, 5, 5}, {-1, 5, 5}, {3, -1, 5}, {3, 131072, 5}, {3, 5, -1}, {3, 5, 131072}, {58, 5, 5}}),
         {"0,0: 58@5,5"},
         "label 0, kind 59 at (5, 5), skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(read(c.bytes));
        EXPECT_EQ(joined(buckets(lbls[3])), joined(c.buckets));
        if (c.logged) {
            EXPECT_NE(log().find(c.logged), std::string::npos) << log();
        }
    }
    EXPECT_EQ(errorRaised, 0) << "a bad entry is skipped, not fatal";
    // Reading again empties the grid first.
    EXPECT_TRUE(read(labelBytes(1, {{4, 5000, 5000}})));
    EXPECT_EQ(joined(buckets(lbls[3])), "9,9: 4@5000,5000\n");
    EXPECT_FALSE(labelReadFile((root + "none.bin").c_str(), LABELS_STANDARD, 3));
    EXPECT_TRUE(buckets(lbls[3]).empty());
    EXPECT_FALSE(read(labelBytes(1, {{4, 5, 5}}), LABEL_LEVELS)) << "no grid 17";
    EXPECT_FALSE(labelReadFile((root + "labels.bin").c_str(), 3, 1)) << "no fourth family";
}

TEST_F(LabelTest, StartUpReadsEveryFamilyAndReportsAMissingFile)
{
    writeAll();
    std::filesystem::remove(labelPath("easy", 4));
    initLabels();
    EXPECT_EQ(errorRaised, 1);
    EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
    EXPECT_NE(log().find("EASY LABEL FILE ERROR:  " + labelPath("easy", 4)), std::string::npos) << log();
    // The other files are still read, each into its own grid; grid 0 of the two story families stays empty.
    auto one = [](int kind) { return "0,0: " + std::to_string(kind) + "@100,200\n"; };
    EXPECT_EQ(joined(buckets(lbls[0])), "");
    EXPECT_EQ(joined(buckets(easylbls[0])), "");
    EXPECT_EQ(joined(buckets(easylbls[4])), "");
    for (int n = 1; n <= 16; n++)
        EXPECT_EQ(joined(buckets(lbls[n])), one(n)) << "level " << n;
    for (int n = 1; n <= 10; n++)
        if (n != 4) {
            EXPECT_EQ(joined(buckets(easylbls[n])), one(20 + n)) << "novice level " << n;
        }
    for (int n = 0; n <= 10; n++)
        EXPECT_EQ(joined(buckets(tutlbls[n])), one(40 + n)) << "lesson " << n;

    // Both languages' lists: language 1 is 245 texels to the right; kind 5 draws (262, 1) 15 x 7 at 3 x.
    for (GLuint list : labelDL)
        ASSERT_NE(list, 0u);
    std::vector<std::string> want = {
        glCallText("glBegin", GL_QUADS),        glCallText("glTexCoord2f", 262.0f / 490.0f, 1.0f / 270.0f),
        glCallText("glVertex2f", 0.0f, 0.0f),   glCallText("glTexCoord2f", 277.0f / 490.0f, 1.0f / 270.0f),
        glCallText("glVertex2f", 45.0f, 0.0f),  glCallText("glTexCoord2f", 277.0f / 490.0f, 8.0f / 270.0f),
        glCallText("glVertex2f", 45.0f, 21.0f), glCallText("glTexCoord2f", 262.0f / 490.0f, 8.0f / 270.0f),
        glCallText("glVertex2f", 0.0f, 21.0f),  "glEnd()",
    };
    EXPECT_EQ(glTraceMismatch(glRecorderList(labelDL[LABEL_KINDS + 5]), want), "");

    // Without the atlas nothing else is done: no lists, no label files.
    cleanupLabels();
    std::filesystem::remove(root + "Content/labels.png");
    initLabels();
    EXPECT_EQ(labelGL, 0u);
    EXPECT_EQ(labelDL[0], 0u);
    EXPECT_TRUE(buckets(lbls[1]).empty());
}

TEST_F(LabelTest, TheModePicksTheGrid)
{
    writeAll();
    initLabels();
    ASSERT_EQ(errorRaised, 0) << log();
    struct Case {
        int32_t easy, tutorial, level;
        const LabelGrid* grid;
    };
    const Case cases[] = {
        {0, 0, 7, &lbls[7]},    {1, 0, 7, &easylbls[7]}, {0, 1, 7, &tutlbls[7]},
        {1, 1, 7, &tutlbls[7]}, // a lesson uses its grid even in novice mode
        {0, 0, 16, &lbls[16]},  {1, 0, 11, nullptr},     {0, 1, 11, nullptr},
        {0, 0, 17, nullptr},    {0, 0, -1, nullptr},
    };
    for (const Case& c : cases) {
        EASY_FLAG = c.easy;
        TUTORIAL_FLAG = c.tutorial;
        loadLabels(c.level);
        EXPECT_EQ(renderLbl, c.grid) << "easy " << c.easy << " tutorial " << c.tutorial << " level " << c.level;
    }
    // Without a grid nothing is drawn.
    glTrace.clear();
    renderLabels(0, 0);
    EXPECT_TRUE(glTrace.empty());
}

TEST_F(LabelTest, BucketsAroundTheCameraAreDrawn)
{
    writeAll();
    initLabels();
    ASSERT_EQ(errorRaised, 0) << log();
    // Row 0 col 0; row 2 col 2; row 3 (below the window); col 5 (right of it); and the grid's corners.
    ASSERT_TRUE(read(labelBytes(7,
                                {{1, 100, 100},
                                 {2, 1100, 1100},
                                 {3, 100, 1600},
                                 {4, 2600, 100},
                                 {5, 131071, 50},
                                 {6, 254 * 512 + 7, 50},
                                 {7, 1101, 1101}}),
                     2));
    loadLabels(2);
    auto list = [](int language, int kind) { return std::to_string(labelDL[language * LABEL_KINDS + kind]); };

    struct Case {
        float camX, camY;
        int language;
        std::string labels;
    };
    // A label draws at (trunc(x x 3 / 4) - camX, trunc(y x 3 / 4) - camY - 1), the camera in screen units.
    const Case cases[] = {
        // At the origin row -1 and column -1 are skipped; the later label of a bucket is drawn first.
        {0, 0, 0, list(0, 1) + "@75,74 " + list(0, 7) + "@825,824 " + list(0, 2) + "@825,824 "},
        {0, 0, 1, list(1, 1) + "@75,74 " + list(1, 7) + "@825,824 " + list(1, 2) + "@825,824 "},
        // At the right edge the columns past 255 are skipped; the bucket left of the view is drawn.
        {255 * 512 + 100, 0, 0,
         list(0, 6) + "@" + std::to_string(97541 - 97995) + ",36 " + list(0, 5) + "@" + std::to_string(98303 - 97995) +
             ",36 "},
        // Rows 0..3 and columns 0..5 around (1000, 1000): row 3 and column 5 come into the window.
        {1000, 1000, 0,
         list(0, 1) + "@-675,-676 " + list(0, 4) + "@1200,-676 " + list(0, 7) + "@75,74 " + list(0, 2) + "@75,74 " +
             list(0, 3) + "@-675,449 "},
    };
    for (const Case& c : cases) {
        cameraPosition[0] = c.camX;
        cameraPosition[1] = c.camY;
        LANGUAGE = c.language;
        glTrace.clear();
        renderLabels((int)(c.camX * 0.75f), (int)(c.camY * 0.75f));
        EXPECT_EQ(drawn(), c.labels) << "camera " << c.camX << ", " << c.camY << " language " << c.language;
        EXPECT_EQ(glTrace.empty() ? "" : glTrace[0], glCallText("glBindTexture", GL_TEXTURE_2D, labelGL));
    }
}
