// The tile map: map files good and bad, the mode's file family, the spike table, the checked lookups, the
// atlas lists, the two passes and their clip at the map's edges, and the tiles' pixels in a real window.
#include "content/writers.h"
#include "frontend/screens.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "render/renderer.h"
#include "render/rendertarget.h"
#include "render/tilemap.h"
#include "render/viewport.h"
#include "rendertest.h"
#include "shell/gamestate.h"
#include "support/glrecorder.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "tutorial/tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A map file byte by byte: header, then runs.
struct MapBytes {
    std::string bytes;
    MapBytes& i32(int32_t v)
    {
        for (int i = 0; i < 4; i++)
            bytes.push_back((char)((uint32_t)v >> (8 * i)));
        return *this;
    }
    MapBytes& run(int count, int value)
    {
        bytes.push_back((char)count);
        bytes.push_back((char)value);
        return *this;
    }
};

// Counts glCallList calls in the trace and collects their list ids.
std::vector<unsigned> calledLists()
{
    std::vector<unsigned> ids;
    for (const std::string& call : glTrace)
        if (call.rfind("glCallList(", 0) == 0)
            ids.push_back((unsigned)std::stoul(call.substr(11)));
    return ids;
}

// The row origins of a pass: the translation after each glPushMatrix.
std::vector<std::string> rowOrigins()
{
    std::vector<std::string> rows;
    for (size_t i = 0; i + 1 < glTrace.size(); i++)
        if (glTrace[i] == "glPushMatrix()")
            rows.push_back(glTrace[i + 1]);
    return rows;
}

std::string translate(int x, int y) { return glCallText("glTranslatef", (float)x, (float)y, 0.0f); }

struct TileMapTest : ::testing::Test {
    PrivateHome home;
    void SetUp() override
    {
        useHomeAsContent();
        TUTORIAL_FLAG = 0;
        EASY_FLAG = 0;
    }
    void TearDown() override
    {
        TUTORIAL_FLAG = 0;
        EASY_FLAG = 0;
        TILE_PASS_LISTS = 0;
        cleanupMap();
    }
    std::string writeRaw(const std::string& name, const std::string& bytes)
    {
        std::string path = home.folder + name;
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
};

} // namespace

TEST_F(TileMapTest, MapFilesGoodAndBad)
{
    // 60 x 35: a run of 255, a count-0 run that sets nothing, then runs up to the last cell.
    const int W = 60, H = 35, N = W * H;
    auto layerRuns = [&](MapBytes& m, int a, int b) {
        m.run(255, a).run(0, 9).run(45, b); // cells 0..254 = a, 255..299 = b
        int left = N - 300;
        while (left > 0) {
            int n = std::min(left, 200);
            m.run(n, b);
            left -= n;
        }
    };
    MapBytes good;
    good.i32(W).i32(H);
    layerRuns(good, TILE_SOLID, TILE_ICE);
    layerRuns(good, 7, 250);

    MapBytes overshoot; // the logical layer's last run passes the last cell by 10
    overshoot.i32(W).i32(H).run(255, 2);
    for (int left = N - 255; left > 0; left -= 200)
        overshoot.run(left < 200 ? left + 10 : 200, 3);
    for (int left = N; left > 0; left -= 200)
        overshoot.run(std::min(left, 200), 5);

    MapBytes shortFile; // ends inside the logical layer, 300 cells in
    shortFile.i32(W).i32(H).run(255, 2).run(45, 4);

    struct Case {
        const char* name;
        std::string bytes;
        int32_t w, h;                      // the map left loaded
        std::vector<std::string> messages; // in the log, in order; none for a good file
    };
    std::string cut = good.bytes.substr(0, 6);
    const Case cases[] = {
        {"good", good.bytes, W, H, {}},
        {"overshoot", overshoot.bytes, W, H, {"Logic ERROR lv:3 pos:2110 x:60 y35"}},
        {"short", shortFile.bytes, W, H, {"Logic ERROR lv:3 pos:300 x:60 y35", "Graphic ERROR lv:3 pos:0 x:60 y35"}},
        {"header cut", cut, 0, 0, {"ends before the map's width and height"}},
        {"width -1", MapBytes().i32(-1).i32(35).run(1, 0).bytes, 0, 0, {"map size -1 x 35"}},
        {"height 0", MapBytes().i32(60).i32(0).bytes, 0, 0, {"map size 60 x 0"}},
        {"too many tiles", MapBytes().i32(100000).i32(200).run(1, 0).bytes, 0, 0, {"map size 100000 x 200"}},
        {"huge both ways", MapBytes().i32(0x40000000).i32(0x40000000).bytes, 0, 0, {"map size 1073741824"}},
        {"bytes after the map", good.bytes + "\x01\x02\x03", 0, 0, {"3 bytes follow the graphical layer"}},
        {"kind 5",
         MapBytes().i32(2).i32(2).run(3, TILE_INVISIBLE).run(1, 5).run(4, 1).bytes,
         0,
         0,
         {"logical tile kind 5 at tile 1,1, expected 0 to 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home.clearLog();
        errorRaised = 0;
        std::string path = writeRaw(std::string("map-") + c.name + ".bin", c.bytes);
        loadMapFile(3, path.c_str());
        EXPECT_EQ(TILEMAP_X, c.w);
        EXPECT_EQ(TILEMAP_Y, c.h);
        EXPECT_EQ(mapLogical != nullptr, c.w > 0);
        std::string log = home.log();
        if (c.messages.empty()) {
            EXPECT_EQ(errorRaised, 0) << log;
        } else {
            EXPECT_EQ(errorRaised, 1);
            size_t at = 0;
            for (const std::string& m : c.messages) {
                size_t found = log.find(m, at);
                ASSERT_NE(found, std::string::npos) << "missing \"" << m << "\" in:\n" << log;
                at = found;
            }
            EXPECT_NE(log.find("LEVEL LOAD " + path), std::string::npos) << log;
        }
    }

    // The good file's cells, exactly.
    loadMapFile(3, writeRaw("map-good.bin", good.bytes).c_str());
    for (int i = 0; i < N; i++) {
        int32_t kind = i < 255 ? TILE_SOLID : TILE_ICE;
        int32_t picture = i < 255 ? 7 : 250;
        ASSERT_EQ(mapLogical[i], kind) << "logical cell " << i;
        ASSERT_EQ(mapGraphical[i], picture) << "graphical cell " << i;
    }
    // The overshooting run stops at the last cell, and the graphical layer starts right after it.
    loadMapFile(3, writeRaw("map-overshoot.bin", overshoot.bytes).c_str());
    EXPECT_EQ(mapLogical[N - 1], 3);
    EXPECT_EQ(mapGraphical[0], 5);
    EXPECT_EQ(mapGraphical[N - 1], 5);
    // Cells no run reached are empty, not garbage.
    loadMapFile(3, writeRaw("map-short.bin", shortFile.bytes).c_str());
    EXPECT_EQ(mapLogical[299], 4);
    EXPECT_EQ(mapLogical[300], 0);
    EXPECT_EQ(mapGraphical[0], 0);
}

TEST_F(TileMapTest, MissingFileLeavesAnEmptyMap)
{
    ASSERT_TRUE(loadTileArt({"##", "##"}));
    ASSERT_EQ(TILEMAP_X, 2);
    loadMap(7);
    std::string path = home.folder + "Content/Maps/mapData7.bin";
    EXPECT_NE(home.log().find("Could not open file " + path), std::string::npos) << home.log();
    EXPECT_EQ(TILEMAP_X, 0);
    EXPECT_EQ(TILEMAP_Y, 0);
    EXPECT_EQ(mapLogical, nullptr);
    EXPECT_EQ(mapGraphical, nullptr);
    // Nothing to read: every lookup is the outside.
    EXPECT_EQ(mapTileKind(0, 0), TILE_SOLID);
    EXPECT_EQ(mapTilePictureCell(0, 0), nullptr);
}

TEST_F(TileMapTest, TheModeChoosesTheFileFamily)
{
    // Three files of one level, told apart by their width.
    ASSERT_TRUE(writeLevelMap("mapData", 4, {"."}));
    ASSERT_TRUE(writeLevelMap("easymapData", 4, {".."}));
    ASSERT_TRUE(writeLevelMap("tutmapData", 4, {"..."}));
    struct Case {
        int32_t easy, tutorial, width;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 2}, Case{0, 1, 3}, Case{1, 1, 3}}) {
        EASY_FLAG = c.easy;
        TUTORIAL_FLAG = c.tutorial;
        errorRaised = 0;
        loadMap(4);
        EXPECT_EQ(errorRaised, 0);
        EXPECT_EQ(TILEMAP_X, c.width) << "easy " << c.easy << " tutorial " << c.tutorial;
    }
}

TEST_F(TileMapTest, TheGeneratedMapsLoad)
{
    const char* build = getenv("QUORVANE_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    struct Family {
        const char* name;
        int first, last;
    };
    int loaded = 0;
    for (const Family& f : {Family{"mapData", 1, 16}, Family{"easymapData", 1, 10}, Family{"tutmapData", 0, 10}})
        for (int level = f.first; level <= f.last; level++) {
            std::string path = std::string(build) + "/Content/Maps/" + f.name + std::to_string(level) + ".bin";
            if (!fileExists(path))
                continue;
            errorRaised = 0;
            loadMapFile(level, path.c_str());
            EXPECT_EQ(errorRaised, 0) << path << "\n" << home.log();
            EXPECT_GT(TILEMAP_X * TILEMAP_Y, 0) << path;
            loaded++;
        }
    if (loaded == 0)
        GTEST_SKIP() << "no generated content in " << build;
}

TEST(TileSpikeTable, EveryPictureGivesItsSpikeDirection)
{
    // The clean spike pictures in runs, as the table of directions lists them.
    struct Range {
        int first, last;
        int32_t type;
    };
    const Range ranges[] = {
        {101, 107, TILE_SP_DD},   {108, 114, TILE_SP_LL},   {115, 121, TILE_SP_UU},   {122, 128, TILE_SP_RR},
        {129, 129, TILE_SP_DDLL}, {130, 130, TILE_SP_UULL}, {131, 131, TILE_SP_UURR}, {132, 132, TILE_SP_DDRR},
        {133, 133, TILE_SP_RR},   {134, 134, TILE_SP_DR},   {135, 136, TILE_SP_DD},   {137, 137, TILE_SP_DL},
        {138, 138, TILE_SP_LL},   {139, 139, TILE_SP_RR},   {140, 140, TILE_SP_UR},   {141, 142, TILE_SP_UU},
        {143, 143, TILE_SP_UL},   {144, 144, TILE_SP_LL},   {145, 147, TILE_SP_DD},   {148, 150, TILE_SP_LL},
        {151, 153, TILE_SP_UU},   {154, 156, TILE_SP_RR},
    };
    int32_t expected[501] = {};
    for (const Range& r : ranges)
        for (int p = r.first; p <= r.last; p++)
            for (int stain = 0; stain < 400; stain += 100)
                expected[p + stain] = r.type;
    for (int p = 0; p <= 500; p++)
        ASSERT_EQ(TILE_SP_TYPE[p], expected[p]) << "picture " << p;
    EXPECT_EQ(tileSpikeType(256), TILE_SP_RR);
    EXPECT_EQ(tileSpikeType(456), TILE_SP_RR);
    for (int p : {-1, 501, 100000})
        EXPECT_EQ(tileSpikeType(p), TILE_SP_NONE) << "picture " << p;
}

TEST_F(TileMapTest, LookupsOutsideTheMapAreSolidAndPictureless)
{
    ASSERT_TRUE(loadTileArt({".~", "L#"}));
    struct Case {
        int32_t c, r, kind, picture;
    };
    const Case cases[] = {
        {0, 0, TILE_NONE, 0},
        {1, 0, TILE_ICE, 1},
        {0, 1, TILE_SPIKE, 108},
        {1, 1, TILE_SOLID, 1},
        {-1, 0, TILE_SOLID, 0},
        {2, 0, TILE_SOLID, 0},
        {0, -1, TILE_SOLID, 0},
        {0, 2, TILE_SOLID, 0},
        // One column left of row 1 would be row 0's last tile in a flat lookup.
        {-1, 1, TILE_SOLID, 0},
        {INT32_MIN, INT32_MAX, TILE_SOLID, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapTileKind(c.c, c.r), c.kind) << "tile " << c.c << "," << c.r;
        EXPECT_EQ(mapTilePicture(c.c, c.r), c.picture) << "tile " << c.c << "," << c.r;
        EXPECT_EQ(mapTilePictureCell(c.c, c.r) != nullptr, c.c >= 0 && c.c < 2 && c.r >= 0 && c.r < 2);
    }
    // A stain goes through the cell.
    *mapTilePictureCell(1, 1) += 100;
    EXPECT_EQ(mapTilePicture(1, 1), 101);
}

TEST_F(TileMapTest, AtlasListsCoverTheirCells)
{
    // A 220 x 275 atlas (the smallest that holds 20 x 25 cells of 11 texels).
    std::vector<uint8_t> blank = solidPicture(220, 275, 0, 0, 0, 0);
    makeFolders(home.folder + "Content/LevelSpecific/");
    ASSERT_TRUE(writePng(home.folder + "Content/LevelSpecific/tileset-image0.png", 220, 275, blank));
    ASSERT_TRUE(writePng(home.folder + "Content/LevelSpecific/tileset-outline0.png", 220, 275, blank));
    glRecorderInstall();
    ASSERT_EQ(initMap(), 0u);
    EXPECT_EQ(mapImageWidth, 220);
    EXPECT_EQ(mapOutlineHeight, 275);
    // Outline lists are generated first.
    ASSERT_EQ(tileOutlineDL + 500, tileImageDL);
    auto quad = [](float size, float u0, float v0, float u1, float v1) {
        return std::vector<std::string>{
            glCallText("glBegin", GL_QUADS),      glCallText("glTexCoord2f", u0, v0),
            glCallText("glVertex2f", 0.0f, 0.0f), glCallText("glTexCoord2f", u1, v0),
            glCallText("glVertex2f", size, 0.0f), glCallText("glTexCoord2f", u1, v1),
            glCallText("glVertex2f", size, size), glCallText("glTexCoord2f", u0, v1),
            glCallText("glVertex2f", 0.0f, size), glCallText("glEnd"),
        };
    };
    // Cell 21 lies at column 1, row 1; cell 499 at column 19, row 24.
    EXPECT_EQ(glRecorderList(tileOutlineDL + 21), quad(30, 12 / 220.0f, 12 / 275.0f, 22 / 220.0f, 22 / 275.0f));
    EXPECT_EQ(glRecorderList(tileImageDL + 21), quad(24, 13 / 220.0f, 13 / 275.0f, 21 / 220.0f, 21 / 275.0f));
    EXPECT_EQ(glRecorderList(tileImageDL + 499), quad(24, 211 / 220.0f, 266 / 275.0f, 219 / 220.0f, 274 / 275.0f));
    // Both textures clamp and filter by the nearest texel.
    int clamps = (int)std::count(glTrace.begin(), glTrace.end(),
                                 glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP));
    EXPECT_EQ(clamps, 2);
}

TEST_F(TileMapTest, PassesDrawTheViewClippedToTheMap)
{
    glRecorderInstall();
    tileImageDL = 1000;
    tileOutlineDL = 2000;
    TILE_PASS_LISTS = 1; // the recorder sees each cell as its list's call
    // 60 x 35, picture 1 + (c + r) % 5 everywhere: every visited cell calls a list.
    std::vector<std::string> art(35, std::string(60, '.'));
    ASSERT_TRUE(loadTileArt(art));
    for (int r = 0; r < 35; r++)
        for (int c = 0; c < 60; c++)
            mapGraphical[r * 60 + c] = 1 + (c + r) % 5;

    struct Case {
        const char* name;
        float camX, camY;
        int columns, rows;  // cells drawn by the tile pass
        int firstX, firstY; // the first row's origin
        int firstC, firstR; // the first cell drawn
    };
    const Case cases[] = {
        {"origin", 0, 0, 54, 31, 0, -1, 0, 0},
        {"31 left and above", -31, -31, 53, 30, 23, 22, 0, 0},
        // From 32 units out the view keeps its grid and shows what lies on the map.
        {"32 left", -32, 0, 53, 31, 24, -1, 0, 0},
        {"100 left", -100, 0, 51, 31, 75, -1, 0, 0},
        {"right clamp", 1000, 200, 29, 29, -6, -7, 31, 6},
        {"fraction", 45, 70, 54, 31, -9, -5, 1, 2},
        // The first column 22 units off the view: a 55th column covers the view's last 2 units.
        {"the view's last units", 30, 0, 55, 31, -22, -1, 0, 0},
        // The camera's row lies wholly above the view: it is not drawn.
        {"a row above the view", 0, 31, 54, 30, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glTrace.clear();
        renderTileMap(c.camX, c.camY);
        std::vector<unsigned> lists = calledLists();
        ASSERT_EQ((int)lists.size(), c.columns * c.rows);
        std::vector<std::string> rows = rowOrigins();
        ASSERT_EQ((int)rows.size(), c.rows);
        EXPECT_EQ(rows[0], translate(c.firstX, c.firstY));
        EXPECT_EQ(lists[0], 1000u + (unsigned)((c.firstC + c.firstR) % 5));
        EXPECT_EQ(glTrace[0], glCallText("glBindTexture", GL_TEXTURE_2D, mapImageGL));
    }

    // The outline pass: the rows that reach into the view, bottom row first, each shifted 3 units up and left.
    glTrace.clear();
    renderOutlineMap(0, 0);
    std::vector<std::string> rows = rowOrigins();
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[0], translate(-3, 24 * 30 - 4));
    EXPECT_EQ(rows[30], translate(-3, -4));
    EXPECT_EQ(calledLists().size(), 54u * 31u);

    // A map no wider than the view is drawn whole; pictures outside 1..500 draw nothing.
    ASSERT_TRUE(loadTileArt({"#..#", "...."}));
    mapGraphical[1] = 501;
    mapGraphical[2] = -4;
    glTrace.clear();
    renderTileMap(0, 0);
    EXPECT_EQ(calledLists(), (std::vector<unsigned>{1000, 1000}));
    glTrace.clear();
    renderTileMap(0, 64);
    EXPECT_TRUE(calledLists().empty());

    // Batched, the same two pictures are one draw of two quads and no list is called.
    TILE_PASS_LISTS = 0;
    glTrace.clear();
    renderTileMap(0, 0);
    EXPECT_TRUE(calledLists().empty());
    EXPECT_EQ(std::count(glTrace.begin(), glTrace.end(), glCallText("glDrawArrays", GL_QUADS, 0, 8)), 1);
}

namespace {

// A tileset whose every cell has its own pattern, opaque but for every seventh, and outlines half transparent, so
// a quad drawn in the wrong place, with the wrong texels or in the wrong order, or an outline left out that a
// picture does not cover whole, changes pixels.
void writePatternAtlas(const std::string& folder)
{
    std::vector<uint8_t> image(220 * 275 * 4), outline(220 * 275 * 4);
    for (int y = 0; y < 275; y++)
        for (int x = 0; x < 220; x++) {
            int cell = (y / 11) * 20 + x / 11;
            uint8_t* p = &image[(size_t)(y * 220 + x) * 4];
            uint8_t* o = &outline[(size_t)(y * 220 + x) * 4];
            p[0] = (uint8_t)(cell * 37 + x * 11);
            p[1] = (uint8_t)(cell * 91 + y * 23);
            p[2] = (uint8_t)(cell * 13 + x * y);
            p[3] = cell % 7 == 3 ? (uint8_t)(64 + x % 11 * 16) : 255; // some pictures let the outlines show
            o[0] = (uint8_t)(cell * 53 + y * 7);
            o[1] = (uint8_t)(x * 29);
            o[2] = (uint8_t)(cell * 5 + x + y);
            o[3] = (uint8_t)(96 + (x + y) % 64);
        }
    makeFolders(folder + "Content/LevelSpecific/");
    ASSERT_TRUE(writePng(folder + "Content/LevelSpecific/tileset-image0.png", 220, 275, image));
    ASSERT_TRUE(writePng(folder + "Content/LevelSpecific/tileset-outline0.png", 220, 275, outline));
}

} // namespace

TEST_F(TileMapTest, BatchedPassesGiveTheListsPixelsAndCoverTheView)
{
    TestWindow window;
    ASSERT_TRUE(window.opened) << SDL_GetError();
    renderSetFixedState();
    writePatternAtlas(home.folder);
    ASSERT_EQ(initMap(), 0u);
    // 90 x 50 tiles, every one a picture, 1 .. 500 in turn; then with empty cells among them, alone and in
    // runs, whose neighbours' outlines show in part.
    ASSERT_TRUE(loadTileArt(std::vector<std::string>(50, std::string(90, '.'))));
    auto fill = [](bool holes) {
        for (int i = 0; i < 90 * 50; i++)
            mapGraphical[i] = holes && (i % 11 == 4 || (i / 90) % 9 == 2 || i % 90 % 17 < 3) ? 0 : 1 + (i * 7) % 500;
    };

    PixelReader px;
    auto frame = [&](float camX, float camY, bool lists, bool outlines) {
        TILE_PASS_LISTS = lists;
        GLDevice.glClearColor(1, 0, 1, 1); // magenta: what no tile covered
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        if (outlines)
            renderOutlineMap(camX, camY);
        renderTileMap(camX, camY);
        std::vector<uint8_t> pixels(1280 * 720 * 4);
        px.readPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const struct {
        float x, y;
        bool inside; // the view lies on the map
    } cameras[] = {
        {0, 0, true},      {30, 0, true},     {31, 31, true},     {22, 17, true},    {45, 70, true},
        {1000, 500, true}, {1173, 638, true}, {1174, 641, false}, {-40, -20, false}, {1200, 700, false},
    };
    for (int holes = 0; holes < 2; holes++)
        for (const auto& c : cameras) {
            fill(holes);
            SCOPED_TRACE("camera " + std::to_string((int)c.x) + ", " + std::to_string((int)c.y) +
                         (holes ? ", empty cells" : ""));
            std::vector<uint8_t> listed = frame(c.x, c.y, true, true);
            std::vector<uint8_t> batched = frame(c.x, c.y, false, true);
            for (size_t i = 0; i < listed.size(); i += 4)
                if (memcmp(&listed[i], &batched[i], 4) != 0) {
                    ADD_FAILURE() << "the batched passes differ first at window pixel (" << (i / 4) % 1280 << ", "
                                  << (i / 4) / 1280 << ")";
                    break;
                }
            if (!c.inside || holes)
                continue;
            // The tile pictures alone cover every pixel of a view that lies on the map.
            std::vector<uint8_t> tiles = frame(c.x, c.y, false, false);
            for (size_t i = 0; i < tiles.size(); i += 4)
                if (tiles[i] == 255 && tiles[i + 1] == 0 && tiles[i + 2] == 255) {
                    ADD_FAILURE() << "window pixel (" << (i / 4) % 1280 << ", " << 719 - (i / 4) / 1280
                                  << ") from the top is bare";
                    break;
                }
        }
    TILE_PASS_LISTS = 0;
    cleanupMap(); // while the context lasts
}

namespace {

// The pattern atlas's pictures over a map of 70 x 40 cells whose rows hold runs of one picture, 1 to 9 cells long
// by row, with an empty cell where the cell's index is 5 past a multiple of emptyEvery.
void loadRunsMap(const std::string& folder, int emptyEvery)
{
    renderSetFixedState();
    writePatternAtlas(folder);
    ASSERT_EQ(initMap(), 0u);
    ASSERT_TRUE(viewportWholeScale());
    ASSERT_TRUE(loadTileArt(std::vector<std::string>(40, std::string(70, '.'))));
    for (int i = 0; i < 70 * 40; i++) {
        const int row = i / 70, run = 1 + row % 9;
        mapGraphical[i] = i % emptyEvery == 5 ? 0 : 1 + (row * 31 + i % 70 / run) % 500;
    }
}

} // namespace

// A row's run of cells of one opaque picture, drawn as one quad from the picture's own repeating texture, gives
// the pixels of the cells' own quads from the atlas, for runs of 1 to 9 cells and see-through pictures among them,
// at cameras on and off the cells' edges; and after other texels are put into the atlas, as a bonus level puts its
// pictures, it gives the new ones.
TEST_F(TileMapTest, RunsOfOnePictureGiveTheCellsPixels)
{
    TestWindow window;
    ASSERT_TRUE(window.opened) << SDL_GetError();
    ASSERT_NO_FATAL_FAILURE(loadRunsMap(home.folder, 23));
    PixelReader px;
    auto frame = [&](float camX, float camY, bool split) {
        TILE_RUNS_SPLIT = split;
        GLDevice.glClearColor(1, 0, 1, 1);
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        renderTileMap(camX, camY);
        std::vector<uint8_t> pixels(1280 * 720 * 4);
        px.readPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    auto compare = [&](const char* what) {
        for (auto [x, y] : {std::pair{0.0f, 0.0f}, {13.0f, 7.0f}, {250.0f, 97.0f}, {31.0f, 31.0f}}) {
            std::vector<uint8_t> cells = frame(x, y, true), runs = frame(x, y, false);
            for (size_t i = 0; i < cells.size(); i += 4)
                if (memcmp(&cells[i], &runs[i], 4) != 0) {
                    ADD_FAILURE() << what << ", camera " << x << ", " << y
                                  << ": the runs differ first at window pixel (" << (i / 4) % 1280 << ", "
                                  << (i / 4) / 1280 << ")";
                    break;
                }
        }
    };
    compare("the atlas's pictures");
    // Every picture's colours turned, put into the texture and told of as a bonus level does.
    std::vector<uint8_t> turned(mapImage, mapImage + (size_t)mapImageWidth * mapImageHeight * 4);
    for (size_t i = 0; i < turned.size(); i += 4)
        turned[i] ^= 0x5a, turned[i + 1] ^= 0xa5;
    GLDevice.glBindTexture(GL_TEXTURE_2D, mapImageGL);
    GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mapImageWidth, mapImageHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                             turned.data());
    mapSetTileOpacity(turned.data(), mapImageWidth, mapImageHeight);
    compare("the pictures put in");
    TILE_RUNS_SPLIT = 0;
    GLDevice.glClearColor(0, 0, 0, 1);
}

namespace {

// The rectangles tileVisitOpaque gives, as a mask of window pixels, rows from the bottom.
std::vector<uint8_t> visitedPixels;
void markVisited(int32_t x, int32_t y, int32_t w, int32_t h)
{
    for (int32_t py = std::max(y, 0); py < std::min(y + h, 720); py++)
        for (int32_t px = std::max(x, 0); px < std::min(x + w, 1280); px++)
            visitedPixels[(size_t)(719 - py) * 1280 + px]++;
}

} // namespace

// The rectangles of opaque tile pictures the tile pass reports, runs of cells along a row, hold exactly the pixels
// that the pass leaves the same over two different clears, each pixel once: a run one cell too long or too short
// is caught, at cameras on and off the cells' edges, on the map and over its edges, with see-through pictures and
// empty cells among the opaque ones.
TEST_F(TileMapTest, TheOpaqueRunsReportedHoldTheTilePassesOpaquePixels)
{
    TestWindow window;
    ASSERT_TRUE(window.opened) << SDL_GetError();
    ASSERT_NO_FATAL_FAILURE(loadRunsMap(home.folder, 19));
    PixelReader px;
    auto frame = [&](float camX, float camY, float green) {
        GLDevice.glClearColor(1.0f - green, green, 1.0f - green, 1.0f);
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        renderTileMap(camX, camY);
        std::vector<uint8_t> pixels(1280 * 720 * 4);
        px.readPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {13.0f, 7.0f}, {250.0f, 97.0f}, {-100.0f, -50.0f}, {850.0f, 600.0f}}) {
        SCOPED_TRACE("camera " + std::to_string((int)x) + ", " + std::to_string((int)y));
        const std::vector<uint8_t> magenta = frame(x, y, 0.0f), green = frame(x, y, 1.0f);
        visitedPixels.assign(1280 * 720, 0);
        tileVisitOpaque(x, y, markVisited);
        int opaque = 0;
        for (size_t i = 0; i < visitedPixels.size(); i++) {
            const bool same = memcmp(&magenta[i * 4], &green[i * 4], 4) == 0;
            opaque += same;
            if (visitedPixels[i] != (same ? 1 : 0)) {
                ADD_FAILURE() << "window pixel (" << i % 1280 << ", " << 719 - i / 1280 << ") from the top is "
                              << (same ? "opaque" : "not opaque") << " but reported " << (int)visitedPixels[i]
                              << " times";
                break;
            }
        }
        EXPECT_GT(opaque, 0) << "the view shows opaque pictures";
    }
    GLDevice.glClearColor(0, 0, 0, 1);
}

// The frame's copies between framebuffers, counted through a wrapper of the entry point.
struct TargetCopies {
    static inline int count = 0;
    static inline void(APIENTRY* real)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                       GLenum) = nullptr;
    static void APIENTRY copy(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,
                              GLbitfield mask, GLenum filter)
    {
        count++;
        real(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
    }
    TargetCopies()
    {
        count = 0;
        real = GLDevice.glBlitFramebuffer;
        if (real)
            GLDevice.glBlitFramebuffer = copy;
    }
    ~TargetCopies() { GLDevice.glBlitFramebuffer = real; }
};

// In the scene target the opaque pictures are copied from those kept between frames, and give the pixels of the
// pictures drawn: from a first view of see-through pictures alone, as the view moves over more of the map than the
// kept slots hold, both ways, by a cell and by more than the slots at once; after stains change a picture in view,
// to another opaque one, a see-through one and none; and after other texels are put into the atlas, as a bonus
// level puts its pictures.
TEST_F(TileMapTest, TheKeptOpaquePicturesGiveTheDrawnPixels)
{
    TestWindow window;
    ASSERT_TRUE(window.opened) << SDL_GetError();
    renderSetFixedState();
    writePatternAtlas(home.folder);
    ASSERT_EQ(initMap(), 0u);
    fboInit();
    ASSERT_TRUE(fboBuilt.sceneComplete && fboBuilt.supersample == 1 && fboBuilt.sceneW == 1280);
    // 230 x 70 cells: more than three times the slots across and more than the slots down.
    constexpr int COLUMNS = 230, ROWS = 70;
    ASSERT_TRUE(loadTileArt(std::vector<std::string>(ROWS, std::string(COLUMNS, '.'))));
    for (int i = 0; i < COLUMNS * ROWS; i++)
        mapGraphical[i] = i % 29 == 7 ? 0 : 1 + (i * 13 + i / COLUMNS) % 500;
    TargetCopies copies;
    ASSERT_NE(copies.real, nullptr);
    PixelReader px;
    auto frame = [&](float camX, float camY, bool drawn) {
        fboBindTMP1();
        GLDevice.glViewport(0, 0, 1280, 720);
        TILE_PICTURES_DRAWN = drawn;
        GLDevice.glClearColor(1, 0, 1, 1); // magenta: what no tile covered
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        renderTileMap(camX, camY);
        std::vector<uint8_t> pixels(1280 * 720 * 4);
        px.readPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    auto compare = [&](const std::string& what, float camX, float camY, bool opaqueInView = true) {
        const int copiesBefore = TargetCopies::count;
        std::vector<uint8_t> kept = frame(camX, camY, false);
        EXPECT_EQ(TargetCopies::count > copiesBefore, opaqueInView) << what << ": the copies";
        std::vector<uint8_t> drawn = frame(camX, camY, true);
        for (size_t i = 0; i < drawn.size(); i += 4)
            if (memcmp(&drawn[i], &kept[i], 4) != 0) {
                ADD_FAILURE() << what << ", camera " << camX << ", " << camY << ": the kept pictures differ first at "
                              << "target pixel (" << (i / 4) % 1280 << ", " << (i / 4) / 1280 << ")";
                return;
            }
    };
    // First a view of see-through pictures alone, where nothing is copied.
    std::vector<int32_t> pattern(mapGraphical, mapGraphical + COLUMNS * ROWS);
    std::fill(mapGraphical, mapGraphical + COLUMNS * ROWS, 4);
    compare("see-through pictures alone", 0, 0, false);
    std::copy(pattern.begin(), pattern.end(), mapGraphical);
    const float cameras[][2] = {{0, 0},       {37, 5},      {69, 29},     {900, 40},  {2600, 40}, {2633, 71},
                                {5600, 1200}, {5500, 1180}, {3000, 1000}, {1301, 12}, {0, 1280},  {40, 300}};
    for (const auto& c : cameras)
        compare("moving", c[0], c[1]);
    // Stains: one cell in view takes another opaque picture, then a see-through one, then none, then its own.
    const float camX = 3000, camY = 1000;
    int32_t* cell = mapTilePictureCell((int32_t)camX / 32 + 10, (int32_t)camY / 32 + 5);
    ASSERT_NE(cell, nullptr);
    const int32_t own = *cell;
    for (int32_t picture : {own == 1 ? 2 : 1, 4, 0, own}) {
        *cell = picture;
        compare("the cell in view stained to picture " + std::to_string(picture), camX, camY);
    }
    // Every picture's colours turned, put into the texture and told of as a bonus level does.
    std::vector<uint8_t> turned(mapImage, mapImage + (size_t)mapImageWidth * mapImageHeight * 4);
    for (size_t i = 0; i < turned.size(); i += 4)
        turned[i] ^= 0x5a, turned[i + 1] ^= 0xa5;
    GLDevice.glBindTexture(GL_TEXTURE_2D, mapImageGL);
    GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mapImageWidth, mapImageHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                             turned.data());
    mapSetTileOpacity(turned.data(), mapImageWidth, mapImageHeight);
    compare("the pictures put in", camX, camY);
    TILE_PICTURES_DRAWN = 0;
    GLDevice.glClearColor(0, 0, 0, 1);
    fboUnbind();
    cleanupMap(); // while the context lasts
    fboCleanup();
}

TEST_F(TileMapTest, TheOutlinePassFollowsTheTilesPutIntoTheTexture)
{
    makeFolders(home.folder + "Content/LevelSpecific/");
    std::vector<uint8_t> opaque = solidPicture(220, 275, 9, 9, 9, 255), clear = solidPicture(220, 275, 9, 9, 9, 100);
    ASSERT_TRUE(writePng(home.folder + "Content/LevelSpecific/tileset-image0.png", 220, 275, opaque));
    ASSERT_TRUE(writePng(home.folder + "Content/LevelSpecific/tileset-outline0.png", 220, 275, opaque));
    ASSERT_TRUE(writePng(home.folder + "Content/LevelSpecific/see-through.png", 220, 275, clear));
    glRecorderInstall();
    applyViewport(0, 0, 1280, 720); // a whole scale, as a 1280 x 720 window gives
    ASSERT_EQ(initMap(), 0u);
    // 10 x 10 opaque tiles: only the border cells' outlines show past the tiles, and of each only the pieces
    // beyond the map's edge: one strip along the top or bottom row (16 quads), the three pieces of a left or right
    // column, one in each piece row (16 cells, 48 quads), and a strip and two pieces at a corner (12 quads).
    ASSERT_TRUE(loadTileArt(std::vector<std::string>(10, std::string(10, '#'))));
    auto outlineQuads = [] {
        glTrace.clear();
        renderOutlineMap(0, 0);
        for (const std::string& call : glTrace)
            if (call.rfind("glDrawArrays(", 0) == 0)
                return std::stoi(call.substr(call.rfind(',') + 1)) / 4;
        return 0;
    };
    EXPECT_EQ(outlineQuads(), 16 + 48 + 12);
    // A bonus level's tiles that let the outlines show: every outline is drawn again.
    guestSetImage(mapImageGL, "", "Content/LevelSpecific/see-through.png");
    EXPECT_EQ(outlineQuads(), 100);
}

TEST_F(TileMapTest, TilesLandOnTheirPixelsInAWindow)
{
    TestWindow window;
    ASSERT_TRUE(window.opened) << SDL_GetError();
    renderSetFixedState();
    // Cell 0: a green tile and a blue outline; every other texel transparent.
    std::vector<uint8_t> image = solidPicture(220, 275, 0, 0, 0, 0), outline = image;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            uint8_t* p = &image[((y + 2) * 220 + x + 2) * 4];
            p[1] = p[3] = 255;
        }
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++) {
            uint8_t* p = &outline[((y + 1) * 220 + x + 1) * 4];
            p[2] = p[3] = 255;
        }
    makeFolders(home.folder + "Content/LevelSpecific/");
    ASSERT_TRUE(writePng(home.folder + "Content/LevelSpecific/tileset-image0.png", 220, 275, image));
    ASSERT_TRUE(writePng(home.folder + "Content/LevelSpecific/tileset-outline0.png", 220, 275, outline));
    ASSERT_EQ(initMap(), 0u);
    std::vector<std::string> art(40, std::string(70, '.'));
    art[10][10] = '#'; // picture 1: cell 0
    art[3][0] = '#';
    ASSERT_TRUE(loadTileArt(art));

    PixelReader px;
    auto at = [&](int x, int y) { return px.at(x, 719 - y); };
    auto isGreen = [](PixelReader::Rgba c) { return c.r < 30 && c.g > 220 && c.b < 30; };
    auto isBlue = [](PixelReader::Rgba c) { return c.r < 30 && c.g < 30 && c.b > 220; };

    // Camera (0, 0): tile (c, r) covers x 24c .. 24c + 23 and y 24r - 1 .. 24r + 22; its outline reaches
    // 3 units further on every side.
    GLDevice.glClearColor(0, 0, 0, 1);
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    renderOutlineMap(0, 0);
    renderTileMap(0, 0);
    for (auto p :
         {std::make_pair(240, 239), std::make_pair(263, 239), std::make_pair(240, 262), std::make_pair(263, 262)})
        EXPECT_TRUE(isGreen(at(p.first, p.second)))
            << p.first << "," << p.second << ": " << rgbText(at(p.first, p.second));
    EXPECT_FALSE(isGreen(at(240, 263))) << rgbText(at(240, 263));
    EXPECT_FALSE(isGreen(at(264, 250))) << rgbText(at(264, 250));
    EXPECT_TRUE(isBlue(at(237, 236))) << rgbText(at(237, 236));
    EXPECT_TRUE(isBlue(at(266, 265))) << rgbText(at(266, 265));

    // Camera 40 units left of the map: the column-0 tile moves 30 screen units right and is still drawn.
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    renderTileMap(-40, 0);
    EXPECT_TRUE(isGreen(at(30, 71))) << rgbText(at(30, 71));
    EXPECT_TRUE(isGreen(at(53, 94))) << rgbText(at(53, 94));
    EXPECT_FALSE(isGreen(at(29, 80))) << rgbText(at(29, 80));
    EXPECT_FALSE(isGreen(at(54, 80))) << rgbText(at(54, 80));
    EXPECT_TRUE(isGreen(at(270, 239))) << rgbText(at(270, 239));
    cleanupMap(); // while the context lasts
}
