// A lint over the whole generated content tree: every file the game reads exists in its format, with the
// sizes, counts and invariants the game relies on. Read back with readers of this file, not the builder's.
#include "audio/video.h"
#include "audio/videofile.h"
#include "content/art.h"
#include "content/ingametexts.h"
#include "content/movies.h"
#include "content/style.h"
#include "content/texts.h"
#include "content/tree.h"
#include "content/writers.h"
#include "frontend/extrasatlas.h"
#include "frontend/leaderboardatlas.h"
#include "frontend/menuatlas.h"
#include "frontend/optionsatlas.h"
#include "frontend/selectionatlas.h"
#include "render/guest.h"
#include "render/guestsets.h"
#include "support/contenttree.h"
#include "support/filebytes.h"
#include "support/videodecode.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <lodepng.h>
#include <stb_image.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string content(const std::string& relative) { return contentRoot() + "/Content/" + relative; }

std::string fmt(const char* pattern, int n)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

bool exists(const std::string& path) { return std::filesystem::is_regular_file(path); }

// Width and height of a PNG or JPEG, 0 x 0 when it does not decode.
struct Size {
    int w = 0, h = 0;
};
Size pictureSize(const std::string& path)
{
    Size s;
    int comp;
    if (!stbi_info(path.c_str(), &s.w, &s.h, &comp))
        s = {};
    return s;
}

// ---- the families of level files ----

struct LevelFile {
    std::string prefix; // "", "easy", "tut"
    int number;
    bool story() const { return prefix.empty() || prefix == "easy"; }
};
std::vector<LevelFile> levelFiles()
{
    std::vector<LevelFile> v;
    for (int n = 0; n <= 10; n++)
        v.push_back({"tut", n});
    for (int n = 1; n <= 10; n++)
        v.push_back({"easy", n});
    for (int n = 1; n <= 16; n++)
        v.push_back({"", n});
    return v;
}
std::string levelName(const LevelFile& l) { return (l.prefix.empty() ? "story" : l.prefix) + std::to_string(l.number); }

struct Map {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> logical, graphical;
    uint8_t at(int c, int r) const { return c < 0 || r < 0 || c >= w || r >= h ? 2 : logical[size_t(r) * w + c]; }
};

// Reads a map file; an empty string on success, else what is wrong.
std::string readMap(const std::string& path, Map& m)
{
    std::vector<uint8_t> bytes = readAll(path);
    ByteReader r{bytes};
    m.w = r.i32();
    m.h = r.i32();
    if (r.shortRead || m.w <= 0 || m.h <= 0 || int64_t(m.w) * m.h > 4000000)
        return "bad size " + std::to_string(m.w) + " x " + std::to_string(m.h);
    for (std::vector<uint8_t>* layer : {&m.logical, &m.graphical}) {
        size_t cells = size_t(m.w) * m.h;
        while (layer->size() < cells) {
            uint8_t count = r.u8(), value = r.u8();
            if (r.shortRead)
                return "the file ends inside a layer at cell " + std::to_string(layer->size());
            if (layer->size() + count > cells)
                return "a run passes the end of a layer";
            layer->insert(layer->end(), count, value);
        }
    }
    if (r.pos != bytes.size())
        return std::to_string(bytes.size() - r.pos) + " bytes after the graphical layer";
    return "";
}

struct Object {
    int32_t type, flip, x, y, param;
    std::vector<int32_t> a, b;
};
std::string readObjects(const std::string& path, std::vector<Object>& objects)
{
    std::vector<uint8_t> bytes = readAll(path);
    ByteReader r{bytes};
    int32_t count = r.i32();
    if (r.shortRead || count < 0 || count > 2048)
        return "bad count " + std::to_string(count);
    for (int i = 0; i < count; i++) {
        Object o;
        o.type = r.i32();
        o.flip = r.i32();
        o.x = r.i32();
        o.y = r.i32();
        int32_t n = r.i32();
        if (n < 0 || n > 1000)
            return "record " + std::to_string(i) + ": bad list length " + std::to_string(n);
        for (int k = 0; k < n; k++)
            o.a.push_back(r.i32());
        for (int k = 0; k < n; k++)
            o.b.push_back(r.i32());
        o.param = r.i32();
        if (r.shortRead)
            return "the file ends inside record " + std::to_string(i);
        objects.push_back(o);
    }
    if (r.pos != bytes.size())
        return "bytes after the last record";
    return "";
}

constexpr int GIRL = 0, STRETCH = 1, SPIKEBLOB = 2, PAGE = 7, LEVELEND = 10, SQUIDY = 11, BUBBLE = 18, BOMBER = 19,
              STABBY = 20, GHOST = 21, HORIZON = 24;

} // namespace

TEST(ContentTree, HoldsEveryFileTheGameReads)
{
    std::vector<std::string> paths = {
        "paper-texture.jpg",
        "sp_flame.png",
        "sp_checkpointring.png",
        "fx_filter.jpg",
        "tm_flame.png",
        "frames.png",
        "frameData.bin",
        "labels.png",
        "bloodbadges_all.png",
        "controllers.png",
        "LevelSpecific/particle_sheet0.png",
        "LevelSpecific/effect_sheet0.png",
        "LevelSpecific/tileset-image0.png",
        "LevelSpecific/tileset-outline0.png",
        "LevelSpecific/hudFrame0.png",
        "Parallax/ParallaxData.bin",
        "Fonts/GL-AntiquePlus.ttf",
        "Fonts/GL-AntiquePlus-LICENSE.txt",
        "Fonts/Pescadero24B.png",
        "Fonts/Pescadero24B-LICENSE.txt",
        "Fonts/Pescadero24B.data",
        "Fonts/InGameText.txt",
        "Videos/tr_pageflip.ogv",
        "Videos/tr_pageback.ogv",
        "Master Bank.bank",
        "Master Bank.strings.bank",
    };
    for (int n = 1; n <= 8; n++)
        paths.push_back(fmt("Videos/cs_%d.ogv", n));
    for (int d = 0; d <= 16; d++) {
        paths.push_back(fmt("Parallax/parallaxData%d.bin", d));
        paths.push_back(fmt("Parallax/parallaxLevel_%d.png", d));
        if (d >= 1) {
            paths.push_back(fmt("Parallax/parallaxSimpleData%d.bin", d));
            paths.push_back(fmt("Parallax/parallaxSimpleLevel_%d.png", d));
        }
    }
    for (const LevelFile& l : levelFiles()) {
        std::string n = std::to_string(l.number);
        paths.push_back("Maps/" + l.prefix + "mapData" + n + ".bin");
        paths.push_back("Objects/" + l.prefix + "objectData" + n + ".bin");
        paths.push_back("Labels/" + l.prefix + "labelData" + n + ".bin");
    }
    for (int g = 0; g <= 18; g++)
        paths.push_back(fmt("Gallery/g_%d.jpg", g));
    // The bonus levels' own pictures.
    for (int s : {12, 13, 14})
        for (const char* p :
             {"LevelSpecific/effect_sheet%d.png", "LevelSpecific/hudFrame%d.png", "LevelSpecific/particle_sheet%d.png"})
            paths.push_back(fmt(p, s));
    for (int s : {12, 13, 14, 16}) {
        paths.push_back(fmt("LevelSpecific/tileset-image%d.png", s));
        paths.push_back(fmt("LevelSpecific/tileset-outline%d.png", s));
    }
    for (int language = 0; language < 2; language++) {
        std::string l = std::to_string(language) + "/";
        for (const char* p : {"loading_background.png", "loading_background.jpg", "LevelSpecific/hudDetails0.png",
                              "LevelSpecific/ranks0.png", "Screens/scr_01_global.png", "Screens/scr_02_main.png",
                              "Screens/scr_03_selection.png", "Screens/scr_04_extra.png", "Screens/scr_05_options.png",
                              "Screens/scr_06_optionsback.jpg", "Screens/scr_07_credits.jpg",
                              "Screens/scr_08_easyend.jpg", "Screens/scr_10_inst.jpg", "Screens/scr_11_inst.jpg",
                              "Screens/scr_12_inst.jpg", "Screens/scr_98_rip.png", "Screens/tutorial.png"})
            paths.push_back(l + p);
        for (int s = 12; s <= 16; s++)
            paths.push_back(l + fmt("LevelSpecific/hudDetails%d.png", s));
        for (int s = 12; s <= 14; s++)
            paths.push_back(l + fmt("LevelSpecific/ranks%d.png", s));
        for (int n = 1; n <= 16; n++) {
            paths.push_back(l + fmt("Screens/scr_start_lv%d.jpg", n));
            paths.push_back(l + fmt("Screens/scr_end_lv%d.jpg", n));
        }
        for (int n : {1, 4, 7, 10, 11})
            paths.push_back(l + fmt("Screens/scr_end_b_lv%d.jpg", n));
    }
    for (const std::string& p : paths)
        EXPECT_TRUE(exists(content(p))) << "missing Content/" << p;
}

TEST(ContentTree, PicturesMeetTheirSizesInBothLanguages)
{
    struct Minimum {
        const char* path;
        int w, h;
        bool exact;
    };
    const Minimum minima[] = {
        {"LevelSpecific/particle_sheet0.png", 39, 39, false},
        {"LevelSpecific/effect_sheet0.png", 522, 463, false},
        {"LevelSpecific/tileset-image0.png", 220, 275, false},
        {"LevelSpecific/tileset-outline0.png", 220, 275, false},
        {"labels.png", 489, 269, false},
        {"bloodbadges_all.png", 2037, 776, false},
        {"controllers.png", 317, 516, false},
        {"sp_flame.png", 8, 8, false},
        {"tm_flame.png", 8, 8, false},
        {"0/LevelSpecific/hudDetails0.png", 639, 564, false},
        {"0/LevelSpecific/ranks0.png", 437, 645, false},
        {"0/Screens/scr_01_global.png", 2134, 1752, false},
        {"0/Screens/scr_02_main.png", 1292, 2869, false},
        {"0/Screens/scr_03_selection.png", 1799, 3884, false},
        {"0/Screens/scr_98_rip.png", 1280, 1323, false},
        {"0/Screens/scr_06_optionsback.jpg", 2560, 2160, false},
        {"0/Screens/scr_05_options.png", 1248, 893, false},
        {"0/Screens/scr_04_extra.png", 3331, 2640, false},
        {"0/Screens/tutorial.png", 1917, 2747, false},
        {"0/Screens/scr_07_credits.jpg", 1280, 720, false},
    };
    for (const Minimum& m : minima) {
        Size s = pictureSize(content(m.path));
        EXPECT_TRUE(s.w >= m.w && s.h >= m.h)
            << m.path << " is " << s.w << " x " << s.h << ", at least " << m.w << " x " << m.h << " needed";
        EXPECT_LE(s.w, 4096) << m.path << " is wider than the smallest texture limit";
    }
    // Title and end pictures are copied into 1280 x 720 textures: exactly that size.
    for (int n = 1; n <= 16; n++)
        for (const char* p : {"0/Screens/scr_start_lv%d.jpg", "0/Screens/scr_end_lv%d.jpg"}) {
            Size s = pictureSize(content(fmt(p, n)));
            EXPECT_TRUE(s.w == 1280 && s.h == 720) << fmt(p, n) << " is " << s.w << " x " << s.h;
        }
    // Every picture of language 0 has its language-1 copy at the same size; bonus copies match the normal ones.
    int compared = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(content("0"))) {
        if (!e.is_regular_file())
            continue;
        std::string relative = std::filesystem::relative(e.path(), content("0")).generic_string();
        Size a = pictureSize(e.path().string()), b = pictureSize(content("1/" + relative));
        EXPECT_TRUE(a.w > 0 && a.w == b.w && a.h == b.h)
            << relative << ": language 0 is " << a.w << " x " << a.h << ", language 1 " << b.w << " x " << b.h;
        compared++;
    }
    EXPECT_GE(compared, 60);
    for (const char* p : {"LevelSpecific/effect_sheet%d.png", "LevelSpecific/particle_sheet%d.png",
                          "LevelSpecific/tileset-image%d.png", "LevelSpecific/hudFrame%d.png"}) {
        Size normal = pictureSize(content(fmt(p, 0))), bonus = pictureSize(content(fmt(p, 13)));
        EXPECT_TRUE(normal.w == bonus.w && normal.h == bonus.h) << fmt(p, 13) << " differs in size from " << fmt(p, 0);
    }
    // JPEGs are real JPEGs.
    std::vector<uint8_t> jpeg = readAll(content("paper-texture.jpg"));
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_TRUE(jpeg[0] == 0xFF && jpeg[1] == 0xD8) << "paper-texture.jpg has no JPEG start marker";
}

TEST(ContentTree, MapsAndObjectSetsArePlayable)
{
    for (const LevelFile& l : levelFiles()) {
        std::string n = std::to_string(l.number), name = levelName(l);
        Map m;
        std::string e = readMap(content("Maps/" + l.prefix + "mapData" + n + ".bin"), m);
        ASSERT_EQ(e, "") << name << " map";
        // The tile passes draw nothing on a map of 54 x 30 tiles or less; story maps are large enough for the
        // camera's look-around.
        EXPECT_TRUE(m.w >= 128 && m.h >= 72) << name << ": map is " << m.w << " x " << m.h;

        std::vector<Object> objects;
        e = readObjects(content("Objects/" + l.prefix + "objectData" + n + ".bin"), objects);
        ASSERT_EQ(e, "") << name << " objects";
        std::map<int, int> kinds;
        for (const Object& o : objects) {
            kinds[o.type]++;
            EXPECT_TRUE(o.type >= 0 && o.type <= 25) << name << ": object type " << o.type;
            EXPECT_TRUE(o.flip == 0 || o.flip == 1) << name << ": flip " << o.flip;
            EXPECT_TRUE(o.x >= 0 && o.y >= 0 && o.x < 32 * m.w && o.y < 32 * m.h)
                << name << ": type " << o.type << " at " << o.x << ", " << o.y << " lies outside the map";
            int col = o.x >> 5, row = o.y >> 5;
            bool stands = o.y % 32 == 31;
            if (o.type != HORIZON) {
                EXPECT_TRUE(m.at(col, row) == 0 || m.at(col, row) == 1)
                    << name << ": type " << o.type << " at tile " << col << ", " << row << " is inside a wall";
            }
            // Standing kinds need a floor under their feet to start on.
            if (stands &&
                (o.type == GIRL || o.type == STRETCH || o.type == BOMBER || o.type == STABBY || o.type == LEVELEND ||
                 o.type == SPIKEBLOB)) {
                uint8_t below = m.at(col, row + 1);
                EXPECT_TRUE(below >= 2) << name << ": type " << o.type << " at tile " << col << ", " << row
                                        << " has no floor below (tile kind " << int(below) << ")";
            }
            if (o.type == GIRL) {
                // The tile passes stop drawing when the camera nears the map's right or bottom edge.
                EXPECT_GT(32 * m.w - o.x, 875 + 600) << name << ": the girl starts too near the right edge";
                EXPECT_GT(32 * m.h - o.y, 432 + 320) << name << ": the girl starts too near the bottom edge";
            }
        }
        EXPECT_EQ(kinds[GIRL], 1) << name << ": girls";
        EXPECT_EQ(kinds[HORIZON], 1) << name << ": horizons";
        if (l.prefix == "tut") {
            EXPECT_EQ(kinds[LEVELEND], 0) << name << ": a lesson has no level end";
        } else {
            EXPECT_GE(kinds[LEVELEND], 1) << name << ": no level end";
            EXPECT_GE(kinds[PAGE], 1) << name << ": no pages";
        }
        int enemies = kinds[STRETCH] + kinds[SPIKEBLOB] + kinds[SQUIDY] + kinds[BOMBER] + kinds[STABBY] + kinds[GHOST];
        if (l.prefix == "tut" && l.number == 6) {
            EXPECT_GE(kinds[BUBBLE], 20) << "lesson 6 needs 20 bubbles";
            EXPECT_EQ(enemies, 0) << "lesson 6 has enemies, which would block the ring";
        } else if (l.prefix == "tut" && l.number == 10) {
            EXPECT_GE(kinds[BOMBER], 1) << "lesson 10 has no bomber";
        } else if (l.prefix == "tut") {
            EXPECT_GE(kinds[STRETCH], 1) << name << " has no stretch";
        }
    }
}

TEST(ContentTree, LessonFiveStretchStandsTwoTilesFromAWall)
{
    Map m;
    ASSERT_EQ(readMap(content("Maps/tutmapData5.bin"), m), "");
    std::vector<Object> objects;
    ASSERT_EQ(readObjects(content("Objects/tutobjectData5.bin"), objects), "");
    const Object* stretch = nullptr;
    for (const Object& o : objects)
        if (o.type == STRETCH)
            stretch = &o;
    ASSERT_NE(stretch, nullptr);
    EXPECT_EQ(stretch->param, 1) << "the lesson's stretch stands and strikes";
    int col = stretch->x >> 5, row = stretch->y >> 5;
    bool wall = false;
    for (int c = col - 3; c <= col + 3; c++)
        if (c != col && m.at(c, row) >= 2 && std::abs(c - col) == 3)
            wall = true;
    EXPECT_TRUE(wall) << "no wall tile two tiles clear of the stretch at tile " << col << ", " << row;
}

TEST(ContentTree, LabelsAndParallaxSetsAreInRange)
{
    for (const LevelFile& l : levelFiles()) {
        std::vector<uint8_t> bytes =
            readAll(content("Labels/" + l.prefix + "labelData" + std::to_string(l.number) + ".bin"));
        ByteReader r{bytes};
        int32_t count = r.i32();
        ASSERT_FALSE(r.shortRead) << levelName(l) << " labels";
        EXPECT_EQ(bytes.size(), 4 + 12 * size_t(std::max(count, 0))) << levelName(l) << " labels";
        for (int i = 0; i < count && !r.shortRead; i++) {
            int32_t kind = r.i32(), x = r.i32(), y = r.i32();
            EXPECT_TRUE(kind >= 0 && kind <= 58 && x >= 0 && y >= 0 && x <= 131071 && y <= 131071)
                << levelName(l) << " label " << i << ": kind " << kind << " at " << x << ", " << y;
        }
    }

    std::vector<uint8_t> rectBytes = readAll(content("Parallax/ParallaxData.bin"));
    ByteReader rr{rectBytes};
    int32_t n = rr.i32();
    ASSERT_TRUE(n > 0 && rectBytes.size() == 4 + 24 * size_t(n)) << "ParallaxData.bin holds " << n << " rectangles";
    std::vector<int32_t> fields(6 * size_t(n));
    for (auto& f : fields)
        f = rr.i32();
    auto rect = [&](int field, int i) { return fields[size_t(field) * n + i]; };

    for (int d = 0; d <= 16; d++)
        for (bool simple : {false, true}) {
            if (simple && d == 0)
                continue;
            std::string file =
                simple ? fmt("Parallax/parallaxSimpleData%d.bin", d) : fmt("Parallax/parallaxData%d.bin", d);
            std::vector<uint8_t> bytes = readAll(content(file));
            ByteReader r{bytes};
            int32_t count = r.i32();
            ASSERT_TRUE(count >= 1 && count <= 128 && bytes.size() == 4 + 76 * size_t(count))
                << file << ": " << count << " elements in " << bytes.size() << " bytes";
            Size picture = pictureSize(content(simple ? fmt("Parallax/parallaxSimpleLevel_%d.png", d)
                                                      : fmt("Parallax/parallaxLevel_%d.png", d)));
            for (int e = 0; e < count; e++) {
                int32_t index = int32_t(uint32_t(bytes[4 + 4 * e]) | uint32_t(bytes[5 + 4 * e]) << 8 |
                                        uint32_t(bytes[6 + 4 * e]) << 16 | uint32_t(bytes[7 + 4 * e]) << 24);
                ASSERT_TRUE(index >= 0 && index < n) << file << " element " << e << " uses rectangle " << index;
                EXPECT_LE(rect(2, index) + rect(4, index), picture.w) << file << " element " << e;
                EXPECT_LE(rect(3, index) + rect(5, index), picture.h) << file << " element " << e;
            }
            // A pulsing element needs a cycle to wrap in.
            ByteReader a{bytes};
            a.pos = 4 + 52 * size_t(count);
            for (int e = 0; e < count; e++) {
                float alphaMin = a.f32();
                ByteReader dur{bytes};
                dur.pos = 4 + 60 * size_t(count) + 4 * e;
                int32_t cycle = 0;
                for (int k = 0; k < 4; k++, dur.pos += 4 * size_t(count) - 4)
                    cycle += dur.i32();
                if (alphaMin < 1.0f) {
                    EXPECT_GT(cycle, 0) << file << " element " << e << " pulses without a cycle";
                }
            }
        }
}

TEST(ContentTree, FrameTableHoldsEveryFrameTheWorldReads)
{
    std::vector<uint8_t> bytes = readAll(content("frameData.bin"));
    ByteReader r{bytes};
    ASSERT_EQ(r.i32(), 82) << "frame types";
    ASSERT_EQ(r.i32(), 73) << "actions";
    std::vector<unsigned char> atlas;
    unsigned aw = 0, ah = 0;
    ASSERT_EQ(lodepng::decode(atlas, aw, ah, readAll(content("frames.png"))), 0u) << "frames.png";

    struct Frame {
        int32_t box[3][7];
        int32_t ax, ay, w, h, duration, ox, oy;
    };
    std::vector<std::vector<Frame>> table(82 * 73);
    for (int t = 0; t < 82; t++)
        for (int a = 0; a < 73; a++) {
            int32_t count = r.i32();
            ASSERT_TRUE(!r.shortRead && count >= 0 && count < 1000)
                << "type " << t << " action " << a << ": count " << count;
            for (int f = 0; f < count; f++) {
                int32_t ft = r.i32(), fa = r.i32();
                ASSERT_TRUE(ft == t && fa == a)
                    << "type " << t << " action " << a << " frame " << f << " is marked " << ft << "/" << fa;
                Frame fr;
                for (auto& box : fr.box)
                    for (int32_t& v : box)
                        v = r.i32();
                fr.ax = r.i32(), fr.ay = r.i32(), fr.w = r.i32(), fr.h = r.i32();
                fr.duration = r.i32(), fr.ox = r.i32(), fr.oy = r.i32();
                ASSERT_FALSE(r.shortRead) << "the file ends inside type " << t << " action " << a;
                table[t * 73 + a].push_back(fr);
            }
        }
    ASSERT_EQ(r.pos, bytes.size()) << "bytes after the last frame";
    auto frames = [&](int t, int a) -> const std::vector<Frame>& { return table[t * 73 + a]; };

    for (int t = 0; t < 27; t++)
        for (int a = 0; a < 73; a++) {
            std::string at = "type " + std::to_string(t) + " action " + std::to_string(a);
            EXPECT_GE(frames(t, a).size(), 1u) << at << " has no frames and could never be entered";
            for (size_t f = 0; f < frames(t, a).size(); f++) {
                const Frame& fr = frames(t, a)[f];
                std::string where = at + " frame " + std::to_string(f);
                EXPECT_GE(fr.duration, 1) << where;
                EXPECT_EQ(fr.box[0][0], 1) << where << ": no body box";
                EXPECT_TRUE(fr.box[0][1] <= fr.box[0][2] && fr.box[0][3] <= fr.box[0][4] &&
                            fr.box[0][5] <= fr.box[0][6])
                    << where << ": body box inverted";
                // The resolver ignores `present`: an absent attack box must have its left edge right of its right.
                const int32_t* attack = fr.box[1];
                if (attack[0] == 0) {
                    EXPECT_TRUE(attack[1] > attack[2] && attack[3] > attack[4]) << where << ": absent attack box";
                } else {
                    EXPECT_TRUE(attack[1] <= attack[2] && attack[3] <= attack[4]) << where << ": attack box inverted";
                }
                EXPECT_TRUE(fr.ax >= 0 && fr.ay >= 0 && fr.w > 0 && fr.h > 0 && unsigned(fr.ax + fr.w) <= aw &&
                            unsigned(fr.ay + fr.h) <= ah)
                    << where << ": picture (" << fr.ax << ", " << fr.ay << ", " << fr.w << ", " << fr.h
                    << ") outside frames.png " << aw << " x " << ah;
            }
        }
    for (int t = 27; t < 82; t++)
        for (int a = 0; a < 73; a++)
            for (const Frame& fr : frames(t, a))
                EXPECT_TRUE(unsigned(fr.ax + fr.w) <= aw && unsigned(fr.ay + fr.h) <= ah) << "guest type " << t;

    // Every guest type plays as the kind it dresses (bonus gameplay reads its boxes and timing) and looks
    // other than it, so a screenshot shows the bonus set: most of the texels either picture inks differ. A guest
    // girl keeps the girl's outline texel for texel, since her burst turns each opaque texel into a blood bit.
    auto texel = [&](const Frame& fr, int x, int y) { return &atlas[((size_t)(fr.ay + y) * aw + fr.ax + x) * 4]; };
    auto texelsDiffer = [&](const Frame& a, const Frame& b) {
        int differing = 0, inked = 0;
        for (int y = 0; y < a.h; y++)
            for (int x = 0; x < a.w; x++) {
                const unsigned char *ta = texel(a, x, y), *tb = texel(b, x, y);
                if (ta[3] == 0 && tb[3] == 0)
                    continue;
                inked++;
                differing += memcmp(ta, tb, 4) != 0;
            }
        return inked == 0 || differing * 2 > inked;
    };
    auto sameOutline = [&](const Frame& a, const Frame& b) {
        for (int y = 0; y < a.h; y++)
            for (int x = 0; x < a.w; x++)
                if (texel(a, x, y)[3] != texel(b, x, y)[3])
                    return false;
        return true;
    };
    int guests = 0;
    for (const GuestSet& set : GUEST_SETS)
        for (int i = 0; i < set.count; i++, guests++) {
            int g = set.pairs[i].guest, k = set.pairs[i].live;
            for (int a = 0; a < 73; a++) {
                std::string at =
                    "guest " + std::to_string(g) + " of kind " + std::to_string(k) + " action " + std::to_string(a);
                ASSERT_EQ(frames(g, a).size(), frames(k, a).size()) << at;
                for (size_t f = 0; f < frames(g, a).size(); f++) {
                    const Frame &gf = frames(g, a)[f], &kf = frames(k, a)[f];
                    EXPECT_EQ(memcmp(gf.box, kf.box, sizeof gf.box), 0) << at << " frame " << f << ": boxes";
                    EXPECT_TRUE(gf.duration == kf.duration && gf.ox == kf.ox && gf.oy == kf.oy && gf.w == kf.w &&
                                gf.h == kf.h)
                        << at << " frame " << f;
                    EXPECT_TRUE(gf.ax != kf.ax || gf.ay != kf.ay) << at << ": its own picture";
                    EXPECT_TRUE(texelsDiffer(gf, kf)) << at << ": drawn like the kind";
                    if (k == 0) {
                        EXPECT_TRUE(sameOutline(gf, kf)) << at << " frame " << f << ": the girl's outline changed";
                    }
                }
            }
        }
    EXPECT_EQ(guests, 55) << "types 27..81";

    // Every kind a level shows is drawn, in every frame it can play, and so is every guest; the signals, the
    // horizon and the two kinds without behaviour are never drawn, and their pictures are clear.
    auto inked = [&](const Frame& fr) {
        int n = 0;
        for (int y = 0; y < fr.h; y++)
            for (int x = 0; x < fr.w; x++)
                n += texel(fr, x, y)[3] != 0;
        return n;
    };
    const std::set<int> undrawn = {AI_KIND3, AI_KIND9, AI_TIMER, AI_TRIGGER, AI_HORIZON, AI_SPLITTER};
    for (int t = 0; t < 82; t++)
        for (int a = 0; a < 73; a++)
            for (size_t f = 0; f < frames(t, a).size(); f++) {
                const int n = inked(frames(t, a)[f]);
                std::string at = "type " + std::to_string(t) + " action " + std::to_string(a) + " frame " +
                    std::to_string(f);
                if (undrawn.count(t))
                    EXPECT_EQ(n, 0) << at << ": a kind never drawn has a picture";
                else
                    EXPECT_GT(n, 0) << at << ": nothing drawn";
            }

    // Frame counts the world code reads by number.
    struct Minimum {
        int type, action, frames;
        const char* why;
    };
    const Minimum minima[] = {
        {1, 38, 23, "the stretch's level strike: reach box at 13, the ducking lesson waits for frame 22"},
        {1, 39, 15, "the stretch's low strike: reach box at frame 14"},
        {1, 46, 9, "the stretch's death sets health 0 at frame 8"},
        {0, 62, 14, "the checkpoint lesson waits for frame 13"},
        {0, 28, 7, "the kick wind-up's release rules read frames 0 to 6"},
        {0, 38, 10, "the girl's up attack strikes at 2 to 6 and cancels from 9"},
        {0, 70, 5, "an impaled dying fall takes frame 4"},
        {0, 30, 8, "the side kick frees attacks after frame 6"},
        {0, 48, 15, "impaled, she sinks over frames 5 to 14"},
        {13, 23, 7, "the floor lever rests at frame 6"},
        {14, 23, 12, "the wall button rests at frame 11"},
        {12, 46, 8, "a door leaves the level at frame 7"},
        {19, 46, 4, "the bomber's blast at frame 3"},
        {2, 38, 5, "the spikeblob's spikes stay up at frame 4"},
        {26, 1, 6, "the six stretch gib pieces"},
        {26, 2, 1, "the ghost gib piece"},
        {4, 41, 13, "a bloody saw sheds at frame 12"},
    };
    for (const Minimum& m : minima)
        EXPECT_GE(frames(m.type, m.action).size(), size_t(m.frames))
            << "type " << m.type << " action " << m.action << ": " << m.why;
    ASSERT_GE(frames(1, 46).size(), 9u);
    EXPECT_GE(frames(1, 46)[8].duration, 4) << "the stretch's death frame 8 must reach tick 3";
    EXPECT_GE(frames(0, 70).back().duration, 2) << "a held last frame of duration 1 bursts a falling body at once";
    // Rows drawn with another action's frame number have at least as many frames.
    size_t longest = 0;
    for (int a = 0; a < 73; a++)
        if (a < 55 || a > 59)
            longest = std::max(longest, frames(0, a).size());
    for (int a = 55; a <= 59; a++)
        EXPECT_GE(frames(0, a).size(), longest) << "trail action " << a << " is shorter than the girl's longest action";
    EXPECT_GE(frames(0, 47).size(), frames(0, 48).size()) << "the girl's front layer when impaled";
    EXPECT_GE(frames(1, 47).size(), frames(1, 48).size()) << "the stretch's front layer when impaled";
    EXPECT_GE(frames(5, 48).size(), frames(5, 47).size()) << "the spear's back half";
    // Strikes the world tests every step: the stretch's reach boxes exist where they are read.
    EXPECT_EQ(frames(1, 38)[13].box[1][0], 1) << "the stretch's level strike has no attack box at frame 13";
    EXPECT_EQ(frames(1, 39)[14].box[1][0], 1) << "the stretch's low strike has no attack box at frame 14";
    EXPECT_EQ(frames(0, 30)[1].box[1][0], 1) << "the side kick has no attack box at frame 1";
    EXPECT_EQ(frames(0, 31)[0].box[1][0], 1) << "the up kick has no attack box at frame 0";
    // The crouching girl ducks under the level strike: her crouched body lies below its attack box.
    EXPECT_GT(frames(0, 17)[0].box[0][5], frames(1, 38)[13].box[1][6]) << "a crouch does not duck the level strike";
}

// The frame table's gameplay (every frame's count, boxes and duration, and the girl's draw offsets, which place
// the blood bits of her burst) is what the world was tuned and its replays recorded on: redrawing the sprites moves
// only the atlas rectangles, and the other kinds' draw offsets, which only the renderer reads. A change here is on
// purpose, and changes replays.
TEST(ContentTree, FrameTableGameplayIsWhatTheWorldWasTunedOn)
{
    std::vector<uint8_t> bytes = readAll(content("frameData.bin"));
    ByteReader r{bytes};
    ASSERT_EQ(r.i32(), 82);
    ASSERT_EQ(r.i32(), 73);
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](int32_t v) {
        for (int i = 0; i < 4; i++) {
            hash ^= uint8_t(uint32_t(v) >> (8 * i));
            hash *= 1099511628211ull;
        }
    };
    for (int t = 0; t < 82; t++)
        for (int a = 0; a < 73; a++) {
            int32_t count = r.i32();
            ASSERT_TRUE(!r.shortRead && count >= 0 && count < 1000) << "type " << t << " action " << a;
            mix(count);
            for (int f = 0; f < count; f++) {
                for (int i = 0; i < 23; i++) // type, action, body, attack and hurt boxes
                    mix(r.i32());
                for (int i = 0; i < 4; i++) // the atlas rectangle is the art's
                    r.i32();
                mix(r.i32()); // duration
                const int32_t offsetX = r.i32(), offsetY = r.i32();
                if (t == 0) {
                    mix(offsetX);
                    mix(offsetY);
                }
            }
            ASSERT_FALSE(r.shortRead);
        }
    EXPECT_EQ(hash, 0xdd86a872e7e7f4f2ull) << "the frame table's boxes, durations, counts or the girl's offsets changed";
}

// The girl's shatter turns every opaque texel of her current picture into blood bits, coloured by the texel's red
// (255, 230, 145, 186, 142, 90, 59 pick the sheet's rows 4 to 10, anything else row 11): her pictures are opaque or
// clear, never between, and each of their tones has a row of its own, so she bursts in her own colours.
TEST(ContentTree, TheGirlBurstsIntoTheTonesOfHerPicture)
{
    std::vector<uint8_t> bytes = readAll(content("frameData.bin"));
    ByteReader r{bytes};
    ASSERT_EQ(r.i32(), 82);
    ASSERT_EQ(r.i32(), 73);
    std::vector<unsigned char> atlas;
    unsigned aw = 0, ah = 0;
    ASSERT_EQ(lodepng::decode(atlas, aw, ah, readAll(content("frames.png"))), 0u);
    constexpr int REDS[7] = {255, 230, 145, 186, 142, 90, 59};
    auto row = [&](const unsigned char* t) {
        for (int i = 0; i < 7; i++)
            if (std::abs(int(t[0]) - REDS[i]) <= 1)
                return 4 + i;
        return 11;
    };
    std::map<int, uint32_t> toneOfRow; // the one colour bursting into each row
    for (int a = 0; a < 73; a++) {
        int32_t count = r.i32();
        ASSERT_TRUE(!r.shortRead && count >= 0 && count < 1000);
        for (int f = 0; f < count; f++) {
            for (int i = 0; i < 23; i++)
                r.i32();
            int32_t ax = r.i32(), ay = r.i32(), w = r.i32(), h = r.i32();
            for (int i = 0; i < 3; i++)
                r.i32();
            ASSERT_TRUE(ax >= 0 && ay >= 0 && w > 0 && h > 0 && unsigned(ax + w) <= aw && unsigned(ay + h) <= ah);
            // The front layer of her impaled body and the dash trail's rows are never her own action.
            if (a == 47 || (a >= 55 && a <= 59))
                continue;
            int opaque = 0;
            for (int y = ay; y < ay + h; y++)
                for (int x = ax; x < ax + w; x++) {
                    const unsigned char* t = &atlas[(size_t(y) * aw + x) * 4];
                    ASSERT_TRUE(t[3] == 0 || t[3] == 255)
                        << "action " << a << " frame " << f << ": texel " << x << "," << y << " alpha " << int(t[3]);
                    if (!t[3])
                        continue;
                    opaque++;
                    uint32_t tone = uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2];
                    auto [it, fresh] = toneOfRow.emplace(row(t), tone);
                    EXPECT_EQ(it->second, tone) << "action " << a << " frame " << f << ": two tones burst into row "
                                                << row(t) << std::hex << ": " << it->second << " and " << tone;
                }
            EXPECT_GT(opaque, 60) << "action " << a << " frame " << f << " would burst into almost nothing";
        }
    }
}

// In the bonus levels her burst reads her level's own tones (the guest girl's pictures): in the Lantern Fair and
// the Margins each of seven tones has a row and anything else takes a plain one, in the Inkwell its ink (red 66)
// has a row and everything else (her pale edge, her scarf) the other. Each guest girl is drawn in those tones, so
// she bursts in her colours.
TEST(ContentTree, TheBonusGirlsBurstIntoTheTonesOfTheirLevels)
{
    struct Tone {
        int red, green; // green -1: any
    };
    struct BonusGirl {
        int type, level;
        std::vector<Tone> tones;
        bool everyTexel; // false: the other texels burst into the level's other row
    };
    const BonusGirl girls[] = {
        {57, 12, {{66, -1}}, false},
        {42, 13, {{73, -1}, {255, 221}, {241, -1}, {200, -1}, {232, -1}, {255, 128}, {252, -1}}, true},
        {29, 14, {{255, -1}, {0, -1}, {149, -1}, {113, -1}, {137, -1}, {58, -1}, {114, -1}}, true},
    };
    std::vector<uint8_t> bytes = readAll(content("frameData.bin"));
    ByteReader r{bytes};
    ASSERT_EQ(r.i32(), 82);
    ASSERT_EQ(r.i32(), 73);
    std::vector<unsigned char> atlas;
    unsigned aw = 0, ah = 0;
    ASSERT_EQ(lodepng::decode(atlas, aw, ah, readAll(content("frames.png"))), 0u);
    std::map<int, std::vector<std::array<int32_t, 5>>> pictures; // type: action, atlas rectangle
    for (int t = 0; t < 82; t++)
        for (int a = 0; a < 73; a++) {
            int32_t count = r.i32();
            ASSERT_TRUE(!r.shortRead && count >= 0 && count < 1000);
            for (int f = 0; f < count; f++) {
                for (int i = 0; i < 23; i++)
                    r.i32();
                int32_t ax = r.i32(), ay = r.i32(), w = r.i32(), h = r.i32();
                for (int i = 0; i < 3; i++)
                    r.i32();
                ASSERT_TRUE(ax >= 0 && ay >= 0 && w > 0 && h > 0 && unsigned(ax + w) <= aw && unsigned(ay + h) <= ah);
                pictures[t].push_back({a, ax, ay, w, h});
            }
        }
    for (const BonusGirl& g : girls) {
        ASSERT_FALSE(pictures[g.type].empty()) << "level " << g.level;
        int toned = 0, opaque = 0;
        for (const auto& [a, ax, ay, w, h] : pictures[g.type]) {
            if (a == 47 || (a >= 55 && a <= 59)) // never her own action, as above
                continue;
            for (int y = ay; y < ay + h; y++)
                for (int x = ax; x < ax + w; x++) {
                    const unsigned char* t = &atlas[(size_t(y) * aw + x) * 4];
                    if (!t[3])
                        continue;
                    opaque++;
                    const bool hasRow = std::any_of(g.tones.begin(), g.tones.end(), [&](const Tone& c) {
                        return std::abs(int(t[0]) - c.red) <= 1 && (c.green < 0 || std::abs(int(t[1]) - c.green) <= 1);
                    });
                    toned += hasRow;
                    if (g.everyTexel && !hasRow) {
                        ADD_FAILURE() << "level " << g.level << " action " << a << ": texel " << x << "," << y
                                      << " red " << int(t[0]) << " green " << int(t[1]) << " has no row of its own";
                        return;
                    }
                }
        }
        EXPECT_GT(opaque, 0) << "level " << g.level;
        EXPECT_GT(toned * 4, opaque) << "level " << g.level << ": her ink hardly bursts into its own row";
    }
}

TEST(ContentTree, FontsOpenAndDrawNonAsciiText)
{
    std::vector<uint8_t> bytes = readAll(content("Fonts/Pescadero24B.data"));
    ByteReader r{bytes};
    int32_t n = r.i32(), lineHeight = r.i32();
    ASSERT_TRUE(n >= 128 && n <= 256 && lineHeight > 0) << n << " glyphs, line height " << lineHeight;
    Size atlas = pictureSize(content("Fonts/Pescadero24B.png"));
    std::vector<int32_t> rows(n);
    for (int c = 0; c < n; c++) {
        int32_t x = r.i32(), y = r.i32(), w = r.i32(), h = r.i32();
        rows[c] = r.i32();
        if (c == 0 || (c >= 'A' && c <= 'Z')) {
            EXPECT_GE(x, 0) << "glyph " << c << " has no picture (glyph 0 is the fallback)";
        }
        if (x >= 0) {
            EXPECT_TRUE(y >= 0 && w > 0 && h > 0 && x + w <= atlas.w && y + h <= atlas.h) << "glyph " << c;
        }
    }
    // Every printable character but the blank has ink in its picture.
    std::vector<unsigned char> texels;
    unsigned tw = 0, th = 0;
    ASSERT_EQ(lodepng::decode(texels, tw, th, readAll(content("Fonts/Pescadero24B.png"))), 0u);
    ByteReader g{bytes};
    g.pos = 8;
    for (int c = 0; c < n; c++) {
        int32_t x = g.i32(), y = g.i32(), w = g.i32(), h = g.i32();
        g.i32();
        if (c <= ' ' || c > '~' || x < 0 || unsigned(x + w) > tw || unsigned(y + h) > th)
            continue;
        int inked = 0;
        for (int yy = y; yy < y + h; yy++)
            for (int xx = x; xx < x + w; xx++)
                inked += texels[(size_t(yy) * tw + xx) * 4 + 3] > 128;
        EXPECT_GT(inked, 2) << "the bitmap font's '" << char(c) << "' has no ink";
    }
    int32_t m = r.i32();
    ASSERT_TRUE(m >= 1) << "advance rows " << m;
    for (int c = 0; c < n; c++)
        EXPECT_TRUE(rows[c] >= 0 && rows[c] < m) << "glyph " << c << " advance row " << rows[c];
    EXPECT_EQ(bytes.size(), 12 + 20 * size_t(n) + 4 * size_t(m) * n) << "font data size";

    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* ttf = TTF_OpenFont(content("Fonts/GL-AntiquePlus.ttf").c_str(), 26);
    ASSERT_NE(ttf, nullptr) << TTF_GetError();
    const Uint16 text[] = {0x00FC, 0x00DF, 0}; // ü ß
    EXPECT_TRUE(TTF_GlyphIsProvided(ttf, 0x00FC)) << "the TrueType font lacks u with diaeresis";
    for (Uint16 japanese : {0x3042, 0x30AF, 0x672C, 0x3002}) // あ ク 本 。
        EXPECT_TRUE(TTF_GlyphIsProvided(ttf, japanese)) << "the TrueType font lacks U+" << std::hex << japanese;
    // The largest character must fit the game's one-character texture of 50 x 44 texels.
    const Uint16 wide[] = {0x9B31, 0}; // 鬱
    if (SDL_Surface* big = TTF_RenderUNICODE_Blended(ttf, wide, SDL_Color{255, 255, 255, 255})) {
        EXPECT_TRUE(big->w <= 50 && big->h <= 44) << big->w << " x " << big->h;
        SDL_FreeSurface(big);
    }
    SDL_Surface* s = TTF_RenderUNICODE_Blended(ttf, text, SDL_Color{255, 255, 255, 255});
    EXPECT_NE(s, nullptr);
    if (s) {
        EXPECT_GT(s->w, 0);
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(ttf);
    TTF_Quit();
}

// Two builds write the same bytes: nothing the builder draws depends on time, the machine's fonts or the order
// its steps finish in. This process's own build (without the videos) is held to the shared tree, which another
// call of the builder wrote (another process's, or this one's just before).
TEST(ContentTree, TwoBuildsWriteTheSameBytes)
{
    const FreshTree& fresh = freshTreeWithoutVideos();
    ASSERT_EQ(fresh.error, "");
    namespace fs = std::filesystem;
    // The files of a tree's Content/ but its videos, which the fresh build leaves out, and the shared tree's
    // manifest.
    const auto filesOf = [](const std::string& root) {
        std::map<std::string, fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(root + "/Content")) {
            const std::string name = fs::relative(e.path(), root + "/Content").generic_string();
            if (e.is_regular_file() && name.rfind("Videos/", 0) != 0 && name != ".quorvane-content")
                files[name] = e.path();
        }
        return files;
    };
    const std::map<std::string, fs::path> files = filesOf(fresh.root), others = filesOf(contentRoot());
    EXPECT_GT(files.size(), 300u);
    for (const auto& [name, path] : files)
        if (!others.count(name)) {
            ADD_FAILURE() << "only one tree holds " << name;
            break;
        }
    EXPECT_EQ(files.size(), others.size()) << "the two trees hold other files";
    for (const auto& [name, path] : files) {
        auto there = others.find(name);
        if (there != others.end() && readAll(path.string()) != readAll(there->second.string())) {
            ADD_FAILURE() << "the first file that differs: " << name;
            break;
        }
    }
}

// The content folder's budget: the whole folder as a player's disk holds it, and within it the pictures, fonts
// and tables (all but the videos and the sound bank, which are sized by their own work), so that a picture that
// grows its paper, its grain or its atlas shows here and not on a player's disk.
TEST(ContentTree, TheFolderAndItsPicturesStayWithinTheirBudgets)
{
    constexpr uintmax_t FOLDER_BUDGET = 80'000'000, PICTURES_BUDGET = 45'000'000;
    namespace fs = std::filesystem;
    const fs::path root = content("");
    uintmax_t pictures = 0, media = 0;
    std::vector<std::pair<uintmax_t, std::string>> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file())
            continue;
        const std::string name = fs::relative(e.path(), root).generic_string();
        files.push_back({e.file_size(), name});
        if (name.rfind("Videos/", 0) == 0 || name.rfind("Master Bank", 0) == 0)
            media += e.file_size();
        else
            pictures += e.file_size();
    }
    EXPECT_GT(media, 0u) << "no videos or sound bank where the game reads them: the exclusions name no file";
    EXPECT_GT(files.size(), 300u);
    std::sort(files.rbegin(), files.rend());
    std::string largest;
    for (size_t i = 0; i < files.size() && i < 8; i++)
        largest += "\n  " + files[i].second + " " + std::to_string(files[i].first);
    EXPECT_LE(pictures + media, FOLDER_BUDGET) << "the content folder is " << pictures + media << " bytes; the largest:" << largest;
    EXPECT_LE(pictures, PICTURES_BUDGET) << "all but the videos and the sound bank is " << pictures << " bytes; the largest:"
                                         << largest;
}

namespace {

// ---- where the builder's texts are drawn ----

// A rectangle of a picture as a screen draws it: at what scale, over what, in what colour. The texts that lie in
// it are checked there. The pixels behind a text are found so:
//  - the picture's own texel where it is opaque: a whole page, a panel with its paper, a key cap, a stamp's fill;
//  - where the picture is transparent, the backdrop its placement names, at the place the rectangle falls in it:
//    the shared atlas's pause labels over its pause panel, its answers, questions and name title over its dialog
//    box, its quit panel over its plain page, the NEW marker over the main menu's Play page, the BONUS stamp over
//    every level's end picture on each row of the results, the rank letters over the end pictures that show them;
//  - PAPER where a picture no placement names is transparent: the atlases whose pieces the menus lay on their
//    paper pages.
// A backdrop that holds no text of its own is still a numbered placeholder, not a page, and is passed over.
struct Placement {
    std::string file;   // under the language folder: "Screens/scr_01_global.png"
    AtlasRect atlas;    // the rectangle the texts lie in, texels of the picture
    float scale;        // screen units per texel
    std::string backdrop; // a picture of the same language folder drawn behind it, or ""
    int bx, by;         // where the rectangle's top-left corner falls in the backdrop
    uint32_t tint;      // the colour the screen draws it in; 0xffffffff draws it as it is
    bool languageFolder = true; // false: one picture beside the language folders holds both languages' texts
};

// One of the game's interface colours (RGBA in 0 to 1) as 0xRRGGBBAA.
uint32_t gameColour(const float* c)
{
    auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c[0]) << 24 | b(c[1]) << 16 | b(c[2]) << 8 | 255u;
}

const std::vector<Placement>& placements()
{
    static const std::vector<Placement> table = [] {
        const std::string global = "Screens/scr_01_global.png";
        const int panelX = GLOBAL_PAUSE_PANEL.x - 448, panelY = GLOBAL_PAUSE_PANEL.y - 207; // the panel at (448, 207)
        const int boxX = GLOBAL_DIALOG_BOX.x - 323, boxY = GLOBAL_DIALOG_BOX.y - 245;       // the box at (323, 245)
        std::vector<Placement> v;
        for (int k = 0; k < PAUSE_ITEMS; k++) // the labels at (536, 318 + 38 k)
            for (const AtlasRect& r : {globalPauseLabel(k), globalPauseLabelWhite(k)})
                v.push_back({global, r, 1.0f, global, panelX + 536, panelY + 318 + 38 * k, 0xffffffffu});
        for (const AtlasRect& r : {GLOBAL_PAUSE_EXIT_SHORT, GLOBAL_PAUSE_EXIT_SHORT_WHITE})
            v.push_back({global, r, 1.0f, global, panelX + 536, panelY + 318 + 38 * 3, 0xffffffffu});
        struct OnBox {
            AtlasRect r;
            int x, y;
        };
        for (const OnBox& o : {OnBox{GLOBAL_DIALOG_LEFT_ANSWER, 473, 387}, OnBox{GLOBAL_DIALOG_RIGHT_ANSWER, 758, 387},
                               OnBox{GLOBAL_DELETE_QUESTION, 364, 272}, OnBox{GLOBAL_RESOLUTION_QUESTION, 364, 272},
                               OnBox{GLOBAL_RESTART_QUESTION, 364, 272}, OnBox{GLOBAL_PAUSE_EXIT_QUESTION, 509, 305},
                               OnBox{GLOBAL_EXIT_SAVE_QUESTION, 364, 272}, OnBox{GLOBAL_NAME_TITLE, 539, 277},
                               OnBox{GLOBAL_NAME_DONE_LABEL, 536, 405}, OnBox{GLOBAL_NAME_CANCEL_LABEL, 820, 405}})
            v.push_back({global, o.r, 1.0f, global, boxX + o.x, boxY + o.y, 0xffffffffu});
        v.push_back({global, GLOBAL_QUIT_PANEL, 1.0f, global, GLOBAL_PLAIN_PAGE.x + 260, GLOBAL_PLAIN_PAGE.y + 46,
                     0xffffffffu});
        v.push_back({global, GLOBAL_NEW_MARKER, 1.0f, "Screens/scr_02_main.png", MAIN_PLAY_PAGE.x + 374,
                     MAIN_PLAY_PAGE.y + 534, 0xffffffffu});
        // The stamp is drawn in the level's results colour, at (481, y + 9) beside each of the six lines; the rank
        // letters at (146, 533), those of the level's own set where it brings one.
        for (int level = 1; level <= 16; level++) {
            const std::string end = "Screens/scr_end_lv" + std::to_string(level) + ".jpg";
            guestSetFrames(level >= 12 ? level : 0);
            const uint32_t results = gameColour(EPtextColour);
            for (int row = 0; row < 6; row++)
                v.push_back({global, GLOBAL_BONUS_STAMP, 1.0f, end, 481, 217 + 38 * row + 9, results});
            const std::string ranks = "LevelSpecific/ranks" + std::to_string(level >= 12 && level <= 14 ? level : 0) + ".png";
            for (int r = 0; r < RANKS; r++)
                v.push_back({ranks, rankLetterRect(r), 1.0f, end, 146, 533, 0xffffffffu});
        }
        guestSetFrames(0);
        // The in-level labels are drawn at three times their texels over the level (their words on their own
        // signboards); one picture holds both languages side by side.
        v.push_back({"labels.png", {0, 0, 1 << 16, 1 << 16}, 3.0f, "", 0, 0, 0xffffffffu, false});
        return v;
    }();
    return table;
}

bool inside(AtlasRect inner, AtlasRect outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
        inner.y + inner.h <= outer.y + outer.h;
}

// A decoded picture of a built tree, RGBA.
struct Decoded {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const
    {
        x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
        return &rgba[(size_t(y) * w + x) * 4];
    }
};
const Decoded& decoded(const std::string& path)
{
    static std::map<std::string, Decoded> cache;
    auto it = cache.find(path);
    if (it != cache.end())
        return it->second;
    Decoded d;
    int n = 0;
    if (unsigned char* p = stbi_load(path.c_str(), &d.w, &d.h, &n, 4)) {
        d.rgba.assign(p, p + size_t(d.w) * d.h * 4);
        stbi_image_free(p);
    }
    return cache[path] = d;
}

uint32_t rgbOf(const uint8_t* t) { return uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | 255u; }
uint32_t over(const uint8_t* top, uint32_t under)
{
    const float a = top[3] / 255.0f;
    return mixColour(under, rgbOf(top), a) | 255u;
}
uint32_t tinted(uint32_t colour, uint32_t tint)
{
    auto ch = [](uint32_t c, int shift) { return (c >> shift) & 255u; };
    uint32_t out = 255u;
    for (int shift : {24, 16, 8})
        out |= (ch(colour, shift) * ch(tint, shift) + 127u) / 255u << shift;
    return out;
}

} // namespace

// Every text the builder sets into any picture, in both languages: its key is in a table, it fits its box, it is
// at least 16 units tall where the screen draws it, and its ink stands out at least 4.5 : 1 (WCAG) from what lies
// behind it there.
TEST(ContentArt, EveryTextFitsAndReadsWhereItIsDrawnInBothLanguages)
{
    const FreshTree& fresh = freshTreeWithoutVideos();
    ASSERT_EQ(fresh.error, "");
    const std::string& root = fresh.root;
    const std::vector<ContentText>& texts = fresh.texts; // the texts of that build, by file
    ASSERT_GT(texts.size(), 100u);

    // The files that hold texts (a backdrop without any is a placeholder), and how many texts each placement holds.
    std::set<std::string> withTexts;
    for (const ContentText& t : texts)
        withTexts.insert(t.file);
    std::vector<int> placed[2];
    placed[0].assign(placements().size(), 0);
    placed[1].assign(placements().size(), 0);
    for (const ContentText& t : texts) {
        const bool inLanguage = t.file.rfind("0/", 0) == 0 || t.file.rfind("1/", 0) == 0;
        const int language = t.file.rfind("1/", 0) == 0 ? 1 : 0;
        const std::string folder = inLanguage ? t.file.substr(0, 2) : "", inFolder = t.file.substr(folder.size());
        const TextPiece& piece = t.piece;
        const std::string what = t.file + " \"" + piece.text + "\"";
        EXPECT_TRUE(piece.fits) << what << " does not fit its box";
        EXPECT_FALSE(piece.text.size() > 2 && piece.text.front() == '[' && piece.text.back() == ']')
            << what << ": a key no table holds";
        const Decoded& picture = decoded(root + "/Content/" + t.file);
        ASSERT_GT(picture.w, 0) << t.file << " does not decode";

        // Each place the screens draw it; a picture no placement names is drawn at its own size over paper.
        std::vector<const Placement*> where;
        for (size_t i = 0; i < placements().size(); i++)
            if (placements()[i].file == inFolder && inside(piece.box, placements()[i].atlas)) {
                where.push_back(&placements()[i]);
                placed[language][i]++;
            }
        const Placement plain{inFolder, {0, 0, picture.w, picture.h}, 1.0f, "", 0, 0, 0xffffffffu};
        if (where.empty())
            where.push_back(&plain);
        for (const Placement* p : where) {
            // At least 16 units, or as tall as its box where the game's table makes the rectangle shorter (the
            // combo banners are 15 texels, drawn unscaled).
            EXPECT_GE(piece.size * p->scale, std::min(16.0f, float(piece.box.h) * p->scale)) << what;
            EXPECT_GE(float(piece.ink.h) * p->scale, 8.0f) << what << ": its ink is " << piece.ink.h << " high";
            const Decoded* backdrop = nullptr;
            if (!p->backdrop.empty()) {
                if (!withTexts.count(folder + p->backdrop))
                    continue; // still a placeholder
                backdrop = &decoded(root + "/Content/" + folder + p->backdrop);
                ASSERT_GT(backdrop->w, 0) << p->backdrop << " does not decode";
            }
            // Around the edge of its box, away from its ink: the median contrast of up to eight points, each the
            // piece's texel in its drawn colour laid over what is under it.
            const AtlasRect b = piece.box;
            const int xs[3] = {b.x + 1, b.x + b.w / 2, b.x + b.w - 2}, ys[3] = {b.y + 1, b.y + b.h / 2, b.y + b.h - 2};
            std::vector<float> ratios;
            for (int yi = 0; yi < 3; yi++)
                for (int xi = 0; xi < 3; xi++) {
                    const int x = xs[xi], y = ys[yi];
                    if ((xi == 1 && yi == 1) || inside({x, y, 1, 1}, piece.ink))
                        continue;
                    const uint32_t under =
                        backdrop ? rgbOf(backdrop->at(p->bx + x - p->atlas.x, p->by + y - p->atlas.y)) : PAPER;
                    const uint8_t* texel = picture.at(x, y);
                    const uint32_t drawn = tinted(rgbOf(texel), p->tint);
                    const uint8_t top[4] = {uint8_t(drawn >> 24), uint8_t(drawn >> 16), uint8_t(drawn >> 8), texel[3]};
                    ratios.push_back(contrastRatio(tinted(piece.colour | 255u, p->tint), over(top, under)));
                }
            if (ratios.empty())
                continue; // its ink fills its box
            std::sort(ratios.begin(), ratios.end());
            EXPECT_GE(ratios[ratios.size() / 2], 4.5f) << what << (p->backdrop.empty() ? "" : " over " + p->backdrop);
        }
    }
    // Both languages set texts into the same pictures, and every placement holds texts in both.
    for (const std::string& file : withTexts) {
        if (file.rfind("0/", 0) == 0) {
            EXPECT_EQ(withTexts.count("1/" + file.substr(2)), 1u) << file << " has texts in language 0 only";
        }
    }
    for (size_t i = 0; i < placements().size(); i++)
        for (int language = 0; language < (placements()[i].languageFolder ? 2 : 1); language++)
            EXPECT_GT(placed[language][i], 0) << "no text of language " << language << " in " << placements()[i].file
                                              << " at " << placements()[i].atlas.x << ", " << placements()[i].atlas.y;
    // Every word the build asked for, set into a picture or written into a file, is in its screen's table (a
    // test may ask for a key of no screen on purpose).
    std::set<std::string> screens;
    for (const TextTable* table : textTables())
        for (size_t i = 0; i < table->count; i++)
            screens.insert(std::string(table->texts[i].key).substr(0, std::string(table->texts[i].key).find('.')));
    for (const std::string& key : missingTextKeys())
        EXPECT_EQ(screens.count(key.substr(0, key.find('.'))), 0u) << "no table holds " << key;
}

// The words of the HUD atlases, the badges and the labels, at the size the game draws each (the labels at three
// times their texels), against the pixels behind them.
TEST(ContentArt, HudBadgeAndLabelTextsFitAndReadAtTheSizeTheyAreDrawn)
{
    struct Drawn {
        std::string what;
        Picture picture;
        float scale;
    };
    std::vector<Drawn> drawn;
    for (int language = 0; language < 2; language++)
        for (int set : {0, 12, 13, 14, 15, 16})
            drawn.push_back({"hudDetails" + std::to_string(set) + " language " + std::to_string(language),
                             hudDetailsPicture(set, language), 1.0f});
    drawn.push_back({"labels", labelAtlasPicture(), 3.0f});
    drawn.push_back({"badges", badgeAtlasPicture(), 1.0f});
    for (const Drawn& d : drawn) {
        EXPECT_GE(d.picture.texts.size(), d.what == "badges" ? 30u : 14u) << d.what;
        for (const TextPiece& t : d.picture.texts) {
            const std::string what = d.what + " \"" + t.text + "\"";
            EXPECT_TRUE(t.fits) << what << " does not fit its box";
            // At least 16 units, or as tall as the piece's rectangle where the game's table makes it shorter.
            EXPECT_GE(t.size * d.scale, std::min(16.0f, float(t.box.h) * d.scale)) << what;
            EXPECT_GE(float(t.ink.h) * d.scale, 8.0f) << what << ": its ink is " << t.ink.h << " high";
            const uint8_t* at = &d.picture.rgba[(size_t(t.box.y) * d.picture.width + t.box.x) * 4];
            const uint32_t behind =
                at[3] == 255 ? uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | 255u : PAPER;
            EXPECT_GE(contrastRatio(t.colour, behind), 4.5f) << what;
        }
    }
}

// What the game samples of the effect pictures: a particle cell's every texel in its one colour (only the centre
// one is read), blood red by its rows, the flame sheet's red full at each cell's inner edge and gone at its outer
// one, the paper tiling without a seam and the filter picture about mid grey; a bonus set's picture of the size
// of the normal one it is uploaded over.
TEST(ContentArt, EffectPicturesKeepWhatTheGameSamples)
{
    auto texel = [](const Picture& p, int x, int y) { return &p.rgba[(size_t(y) * p.width + x) * 4]; };
    const Picture normal = particleSheetPicture(0);
    for (int set : {0, 12, 13, 14}) {
        const Picture sheet = particleSheetPicture(set);
        ASSERT_EQ(sheet.width, normal.width);
        ASSERT_EQ(sheet.height, normal.height);
        for (int cell = 0; cell < 13 * 13; cell++) {
            const int cx = 3 * (cell % 13), cy = 3 * (cell / 13);
            for (int k = 0; k < 9; k++)
                ASSERT_EQ(std::memcmp(texel(sheet, cx + k % 3, cy + k / 3), texel(sheet, cx + 1, cy + 1), 4), 0)
                    << "set " << set << " cell " << cell << " texel " << k;
        }
        const Picture effects = effectSheetPicture(set);
        EXPECT_EQ(effects.width, 522);
        EXPECT_EQ(effects.height, 463);
    }
    for (int row = 0; row < 4; row++) {
        const uint8_t* blood = texel(normal, 1, 3 * row + 1);
        EXPECT_GT(blood[0], 2 * blood[1]) << "blood row " << row << " is red";
        EXPECT_EQ(blood[3], 255) << "fresh blood is opaque";
        EXPECT_LT(texel(normal, 3 * 3 + 1, 3 * row + 1)[3], 255) << "dried blood is thinner";
    }
    for (int set : {12, 13, 14}) {
        const Picture normalFrame = hudFramePicture(0), frame = hudFramePicture(set);
        EXPECT_TRUE(frame.width == normalFrame.width && frame.height == normalFrame.height) << set;
    }
    for (int set : {12, 13, 14, 15, 16}) {
        const Picture details = hudDetailsPicture(set, 0);
        EXPECT_TRUE(details.width == 639 && details.height == 564) << set;
    }

    const Picture tongues = flameTonguesPicture();
    ASSERT_EQ(tongues.width, 256);
    for (int cell = 0; cell < 60; cell++) {
        const int cx = 32 * (cell % 8), cy = 32 * (cell / 8);
        for (int x = 0; x < 32; x += 5) {
            EXPECT_GT(texel(tongues, cx + x, cy + 31)[0], 200) << "cell " << cell << ": the inner edge burns";
            EXPECT_LT(texel(tongues, cx + x, cy)[0], 20) << "cell " << cell << ": the outer edge is cold";
        }
    }

    const Picture paper = paperTexturePicture();
    double seam = 0, inside = 0;
    for (int y = 0; y < paper.height; y++) {
        seam += std::abs(int(texel(paper, 0, y)[1]) - int(texel(paper, paper.width - 1, y)[1]));
        inside += std::abs(int(texel(paper, 100, y)[1]) - int(texel(paper, 101, y)[1]));
    }
    EXPECT_LT(seam, inside * 1.5 + paper.height) << "the paper wraps round its edges";
    for (int x = 0; x < paper.width; x += 7)
        EXPECT_GT(texel(paper, x, paper.height / 2)[1], 200) << "the paper is nearly white: it is multiplied";

    const Picture filter = filmGrainPicture();
    double sum = 0;
    for (size_t i = 0; i < filter.rgba.size(); i += 4)
        sum += filter.rgba[i + 1];
    EXPECT_NEAR(sum / double(filter.width * filter.height), 124.0, 8.0) << "the filter leaves the frame about as it is";
}

// The figures the game writes on each results page, and its total, read where it writes them, in the colours of
// the level's set, on the first page and on the second that fades in over it: the page leaves them paper (or its
// dark ground) to stand on.
TEST(ContentArt, ResultsFiguresReadWhereTheGameWritesThem)
{
    for (int level = 1; level <= 16; level++) {
        guestSetFrames(level >= 12 ? level : 0);
        const uint32_t figures = gameColour(EPtextColour), total = gameColour(EPtotalColour);
        for (int language = 0; language < 2; language++)
            for (const char* page : {"Screens/scr_end_lv%d.jpg", "Screens/scr_end_b_lv%d.jpg"}) {
                const std::string file = std::to_string(language) + "/" + fmt(page, level);
                if (!exists(content(file)))
                    continue; // only the last chapters of the parts have a second page
                const Decoded& d = decoded(content(file));
                ASSERT_EQ(d.w, 1280) << file;
                // The median over the band each figure's type covers: the figures from x 365, the total ending at 675.
                auto readsOn = [&](uint32_t colour, int x0, int y0, int w, int h) {
                    std::vector<float> ratios;
                    for (int y = y0; y < y0 + h; y += 3)
                        for (int x = x0; x < x0 + w; x += 3)
                            ratios.push_back(contrastRatio(colour, rgbOf(d.at(x, y))));
                    std::sort(ratios.begin(), ratios.end());
                    return ratios[ratios.size() / 2];
                };
                for (int y : {217, 255, 293, 331, 369, 407})
                    EXPECT_GE(readsOn(figures, 365, y + 4, 110, 18), 4.5f) << file << ": the figure at y " << y;
                EXPECT_GE(readsOn(total, 560, 463, 115, 21), 4.5f) << file << ": the total";
            }
    }
    guestSetFrames(0);
}

// The selection names every level on its row's page and every lesson in the lesson row as the rest of the game
// does (the badges, the lesson pages, the credits), in both languages, each one piece of type.
TEST(ContentArt, TheSelectionNamesLevelsAndLessonsAsTheGameDoes)
{
    const Picture art = selectionAtlasArt();
    for (int language = 0; language < 2; language++) {
        const Picture atlas = selectionAtlasPicture(art, language);
        auto setAt = [&](const std::string& key, const AtlasRect& within) {
            const std::string name = text(key.c_str(), language);
            for (const TextPiece& t : atlas.texts)
                if (t.text == name && inside(t.box, within))
                    return true;
            return false;
        };
        for (int level = 1; level < SELECTION_ROWS; level++)
            EXPECT_TRUE(setAt("levels.name" + std::to_string(level), selectionRowPicture(level)))
                << "language " << language << ": the page of level " << level;
        for (int lesson = 0; lesson < SELECT_LESSONS; lesson++)
            EXPECT_TRUE(setAt("lessons.name" + std::to_string(lesson), selectionLessonName(lesson)))
                << "language " << language << ": lesson " << lesson << " in the lesson row";
    }
}

// The best results the selection writes on its card (rank, score, time, pages from x 261, in its dark ink) stand
// on the card's paper in both languages.
TEST(ContentArt, BestResultsReadOnTheirCard)
{
    const uint32_t ink = 0x2e2b23ffu; // 46, 43, 35
    for (int language = 0; language < 2; language++) {
        const Decoded& atlas = decoded(content(std::to_string(language) + "/Screens/scr_03_selection.png"));
        ASSERT_EQ(atlas.w, 1799);
        for (int y : {12, 50, 88, 126}) {
            std::vector<float> ratios;
            for (int dy = 4; dy < 28; dy += 2)
                for (int x = 261; x < 381; x += 3) {
                    const uint8_t* t = atlas.at(SELECTION_TAB.x + x, SELECTION_TAB.y + y + dy);
                    ratios.push_back(contrastRatio(ink, over(t, PAPER)));
                }
            std::sort(ratios.begin(), ratios.end());
            EXPECT_GE(ratios[ratios.size() / 10], 4.5f) << "language " << language << ": the figure at y " << y;
        }
    }
}

// The leaderboard draws its stripes and highlights over its rows' black texts: they are washes the texts read
// through, and the selector is clear where a row's texts lie.
TEST(ContentArt, LeaderboardStripesLetTheRowsThrough)
{
    const Decoded& atlas = decoded(content("0/Screens/scr_03_selection.png"));
    ASSERT_EQ(atlas.w, 1799);
    for (const AtlasRect& stripe : {LEADERBOARD_STRIPE_EVEN, LEADERBOARD_STRIPE_ODD, LEADERBOARD_STRIPE_OWN}) {
        // The rank, value and name lie right of the own rows' mark at the stripe's left end.
        for (int y = stripe.y; y < stripe.y + stripe.h; y++)
            for (int x = stripe.x + 20; x < stripe.x + stripe.w; x++) {
                // Black type under the stripe against the paper under it, both seen through the stripe.
                const uint32_t paperShown = over(atlas.at(x, y), PAPER), textShown = over(atlas.at(x, y), 0x000000ffu);
                ASSERT_GE(contrastRatio(textShown, paperShown), 7.0f)
                    << "the stripe at " << stripe.y << " hides the text under it at " << x << "," << y;
            }
    }
    const AtlasRect s = LEADERBOARD_SELECTOR;
    for (int y = s.y + 5; y < s.y + 22; y++)
        for (int x = s.x + 12; x < s.x + s.w - 12; x++)
            ASSERT_EQ(atlas.at(x, y)[3], 0) << "the selector covers its row at " << x - s.x << "," << y - s.y;
}

namespace {

// The colour behind a text where it is drawn: the colour most of its box's opaque texels have (the paper, a
// panel, a cap); for a text on a clear part of an atlas, the page the game lays it on, at its box's place there.
uint32_t colourBehind(const Picture& p, AtlasRect box, const Picture* page, int pageX, int pageY)
{
    std::map<uint32_t, int> counts;
    int opaque = 0;
    for (int y = box.y; y < box.y + box.h; y++)
        for (int x = box.x; x < box.x + box.w; x++) {
            const uint8_t* t = &p.rgba[(size_t(y) * p.width + x) * 4];
            if (t[3] < 200)
                continue;
            opaque++;
            counts[uint32_t(t[0] >> 3) << 16 | uint32_t(t[1] >> 3) << 8 | uint32_t(t[2] >> 3)]++;
        }
    if (opaque * 10 < box.w * box.h * 7 && page) // mostly clear: the page behind it
        return colourBehind(*page, {pageX, pageY, box.w, box.h}, nullptr, 0, 0);
    if (counts.empty())
        return PAPER;
    auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    const uint32_t q = most->first;
    auto up = [](uint32_t v) { return (v << 3) | 4u; };
    return up(q >> 16 & 31u) << 24 | up(q >> 8 & 31u) << 16 | up(q & 31u) << 8 | 255u;
}

} // namespace

// The option pages and their atlas, the extras atlas and the lesson sheet, in both languages: every text fits its
// box at a size that reads on the 1280 x 720 screen (each is drawn at its own size), in ink that stands out from
// what lies behind it; and every word they name is in the catalogue.
TEST(ContentArt, OptionExtrasAndLessonTextsFitAndReadInBothLanguages)
{
    for (int language = 0; language < 2; language++) {
        const Picture back = optionsBackPicture(language);
        struct Checked {
            const char* name;
            Picture picture;
            const Picture* page; // where clear parts lie when drawn: the page and the offset of the atlas on it
            int dx, dy;
        };
        Checked checked[] = {
            {"scr_06_optionsback", back, nullptr, 0, 0},
            // The value words lie on the option pages' paper (the general page's at its restart row).
            {"scr_05_options", optionsAtlasPicture(language), &back, OPTIONS_BACK_MAIN[0].x + 444 - 519,
             OPTIONS_BACK_MAIN[0].y + 370 - 146},
            // The highlighted tab labels lie on the toolbar.
            {"scr_04_extra", extrasAtlasPicture(language), nullptr, 0, 0},
            {"tutorial", tutorialSheetPicture(language), nullptr, 0, 0},
        };
        checked[2].page = &checked[2].picture;
        checked[2].dx = EXTRAS_TOOLBAR.x + EXTRAS_TOOLBAR_WHITE_X[language][0] - EXTRAS_TOOLBAR_WHITE[language][0].x;
        checked[2].dy = EXTRAS_TOOLBAR.y + 84 - EXTRAS_TOOLBAR_WHITE[language][0].y;
        for (const Checked& c : checked) {
            size_t pieces = 0;
            for (const TextPiece& t : c.picture.texts) {
                pieces++;
                std::string what = std::string(c.name) + " language " + std::to_string(language) + " \"" + t.text + "\"";
                EXPECT_TRUE(t.fits) << what << " does not fit its box";
                EXPECT_GE(t.size, 16.0f) << what;
                EXPECT_GE(t.ink.h, 8) << what << ": its ink is " << t.ink.h << " high";
                const AtlasRect label = EXTRAS_SIDEBAR_LABEL;
                if (&c == &checked[2] && t.box.x == label.x && t.box.y == label.y && t.box.w == label.w &&
                    t.box.h == label.h) {
                    // The scores label lies on the middle band of each bonus level's side panel, its fourth colour.
                    for (int k = 0; k < 5; k++) {
                        const size_t at = size_t(EXTRAS_SIDEBAR_COLOUR_Y) * c.picture.width + extrasSidebarBase(k) + 15;
                        const uint8_t* band = &c.picture.rgba[at * 4];
                        const uint32_t behind =
                            uint32_t(band[0]) << 24 | uint32_t(band[1]) << 16 | uint32_t(band[2]) << 8 | 255u;
                        EXPECT_GE(contrastRatio(t.colour, behind), 4.5f)
                            << what << " on panel " << k << " over " << std::hex << behind;
                    }
                    continue;
                }
                const uint32_t behind = colourBehind(c.picture, t.box, c.page, t.box.x + c.dx, t.box.y + c.dy);
                EXPECT_GE(contrastRatio(t.colour, behind), 4.5f) << what << " over " << std::hex << behind;
            }
            EXPECT_GE(pieces, 40u) << c.name;
        }
    }
    // Keys these pictures ask for are all in the catalogue (another test may ask for one on purpose).
    for (const std::string& key : missingTextKeys())
        for (const char* screen : {"options.", "extras.", "lessons."})
            EXPECT_NE(key.rfind(screen, 0), 0u) << "no table holds " << key;
}

TEST(ContentTree, InGameTextHasItsExactCounts)
{
    std::vector<uint8_t> bytes = readAll(content("Fonts/InGameText.txt"));
    std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); i++)
        if (text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    // Blocks: lines per language and strings per language.
    const int blockLines[6] = {157, 157, 1, 40, 253, 26}, blockStrings[6] = {314, 471, 8, 40, 253, 26};
    size_t line = 0;
    for (int b = 0; b < 6; b++)
        for (int language = 0; language < 2; language++) {
            int strings = 0;
            for (int k = 0; k < blockLines[b]; k++, line++) {
                ASSERT_LT(line, lines.size()) << "the file ends in block " << b;
                const std::string& l = lines[line];
                for (size_t p = 0; p < l.size();) {
                    if (l[p] != '"') {
                        p++;
                        continue;
                    }
                    size_t close = l.find('"', p + 1);
                    ASSERT_TRUE(close != std::string::npos && close + 1 < l.size() && l[close + 1] == ',')
                        << "line " << line + 1 << ": a string without its closing quote and comma";
                    strings++;
                    p = close + 2;
                }
            }
            EXPECT_EQ(strings, blockStrings[b]) << "block " << b << " language " << language;
        }
    EXPECT_EQ(lines.size(), 1268u);
}

// The in-game texts name every level as the pictures do, in both languages: on its badges, in the credits'
// lists, and in the cut-scenes whose English names a level (their titles and their story, read whole).
TEST(ContentTree, InGameTextsNameTheLevelsAsThePicturesDo)
{
    const std::vector<std::vector<std::string>> lines = inGameTextLines();
    const size_t badgeTitles = 0, sceneTitles = 4 * 157, sceneAbout = sceneTitles + 2, creditLines = sceneAbout + 80;
    ASSERT_GE(lines.size(), creditLines + 2 * 253);
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    for (int level = 1; level <= 16; level++) {
        const std::string key = "levels.name" + std::to_string(level);
        const std::string english = text(key.c_str(), 0);
        for (int language = 0; language < 2; language++) {
            const std::string name = text(key.c_str(), language);
            int badges = 0;
            for (size_t i = 0; i < 157; i++)
                badges += lines[badgeTitles + 157 * language + i][0] == name;
            EXPECT_GE(badges, 7) << name << ": the badges of level " << level;
            int listed = 0;
            for (size_t i = 0; i < 253; i++) {
                const std::string& l = lines[creditLines + 253 * language + i][0];
                listed += l.size() > name.size() && l.compare(l.size() - name.size(), name.size(), name) == 0;
            }
            EXPECT_EQ(listed, 1) << name << ": the credits' list";
            const std::vector<std::string>& titles = lines[sceneTitles + language];
            for (int v = 0; v < 8; v++) {
                if (lines[sceneTitles][v] == english) {
                    EXPECT_EQ(titles[v], name) << "the title of cut-scene " << v + 1;
                }
                // The story in English tells "The Frozen Caves" as "the frozen caves"; the Japanese, read whole,
                // names them as the pictures do.
                std::string story[2];
                for (int l = 0; l < 2; l++)
                    for (int k = 0; k < 5; k++)
                        story[l] += lines[sceneAbout + 40 * l + 5 * v + k][0] + (l == 0 ? " " : "");
                if (language == 1 && lower(story[0]).find(lower(english.substr(4))) != std::string::npos) {
                    EXPECT_NE(story[language].find(name), std::string::npos)
                        << "cut-scene " << v + 1 << " names " << english << " but not as " << name;
                }
            }
        }
    }
    for (const std::string& key : missingTextKeys())
        EXPECT_NE(key.rfind("levels.", 0), 0u) << "no table holds " << key;
}


// Every movie, read through the game's own reader: 1280 x 720 in 4:2:0 at the rate it is written at, holding
// exactly the frames the player counts for it, its first picture in its first frame and already ink on paper, and
// a sound track that lasts the whole movie and is neither silent nor clipped.
TEST(ContentTree, VideosHoldTheirFramesAtTheirRateWithSound)
{
    struct Read {
        std::string error;
        int w = 0, h = 0, fmt = -1, channels = 0, rate = 0, frames = 0, pictures = 0;
        double fps = 0;
        bool firstIsPicture = false;
        int firstDark = 0, firstLight = 0; // luma texels of the first picture below 110 (ink) and above 180
        long soundFrames = 0;
        float peak = 0;
    };
    auto read = [](const std::string& path) {
        Read r;
        TfFile f{};
        if (int opened = tf_fopen(path.c_str(), &f); opened != TF_OPENED) {
            r.error = std::string("does not open: ") + tf_resulttext(opened);
            return r;
        }
        tf_videoinfo(&f, &r.w, &r.h, &r.fps, &r.fmt);
        if (tf_hasaudio(&f))
            tf_audioinfo(&f, &r.channels, &r.rate);
        std::vector<uint8_t> planes(tf_planebytes(1280, 720, TF_PF_420));
        std::vector<float> sound(4096);
        auto drainSound = [&] {
            int n;
            while (r.channels > 0 && (n = tf_readaudio(&f, sound.data(), int(sound.size()))) > 0) {
                r.soundFrames += n / r.channels;
                for (int i = 0; i < n; i++)
                    r.peak = std::max(r.peak, std::fabs(sound[size_t(i)]));
            }
        };
        if (r.w != 1280 || r.h != 720 || r.fmt != TF_PF_420) {
            tf_close(&f);
            return r;
        }
        // One packet a call, so every frame, a duplicate or a new picture, is counted once; the end of the data
        // comes once no packet is left.
        for (;;) {
            const int picture = tf_readvideo(&f, planes.data(), 1);
            if (!picture && tf_eos(&f))
                break;
            if (r.frames == 0 && picture) {
                r.firstIsPicture = true;
                for (size_t i = 0; i < size_t(1280 * 720); i++) {
                    r.firstDark += planes[i] < 110;
                    r.firstLight += planes[i] > 180;
                }
            }
            r.frames++;
            r.pictures += picture;
        }
        // The sound after the pictures: a read of either kind may take the file's last page, and the end of the
        // data must mean the pictures' end here.
        drainSound();
        tf_close(&f);
        return r;
    };
    // Each file decodes in a thread of its own: the readers share nothing.
    std::vector<std::future<Read>> reads;
    for (int id = 1; id <= VIDEO_IDS; id++)
        reads.push_back(std::async(std::launch::async, read, content(std::string("Videos/") + videoFiles[id - 1].file)));
    for (int id = 1; id <= VIDEO_IDS; id++) {
        const Read r = reads[size_t(id - 1)].get();
        const std::string name = videoFiles[id - 1].file;
        const double fps = id == VIDEO_PAGEFLIP || id == VIDEO_PAGEBACK ? 25.0 : 60.0;
        ASSERT_EQ(r.error, "") << name;
        EXPECT_TRUE(r.w == 1280 && r.h == 720 && r.fmt == TF_PF_420) << name << " is " << r.w << " x " << r.h
                                                                      << " in format " << r.fmt;
        EXPECT_DOUBLE_EQ(r.fps, fps) << name;
        EXPECT_EQ(r.frames, videoFiles[id - 1].frames) << name << ": not the frames the player counts";
        EXPECT_TRUE(r.firstIsPicture) << name << ": its first frame holds no picture";
        EXPECT_GT(r.firstDark, 2000) << name << ": no ink in the first picture";
        EXPECT_GT(r.firstLight, 20000) << name << ": no paper in the first picture";
        EXPECT_GT(r.pictures, 1) << name << ": a still picture";
        EXPECT_EQ(r.channels, 2) << name << ": no stereo sound track";
        EXPECT_GE(r.rate > 0 ? double(r.soundFrames) / r.rate : 0.0, r.frames / fps - 0.05) << name << ": its sound ends early";
        EXPECT_GT(r.peak, 0.05f) << name << ": its sound track is silent";
        EXPECT_LT(r.peak, 1.0f) << name << ": its sound track clips";
    }
}

// The movies' captions, in both languages at once (the movies are one file for both): every line fits its band
// at a size that reads, in ink that stands out from the band's paper; every word they name is in the catalogue,
// and a cut-scene opens on its name as the extras list it (the intro on the book's title).
TEST(ContentArt, MovieCaptionsFitAndReadInBothLanguages)
{
    const std::vector<std::vector<std::string>> lines = inGameTextLines();
    const size_t sceneTitles = 4 * 157; // after the badges' titles and descriptions, both languages
    ASSERT_GE(lines.size(), sceneTitles + 2);
    for (int scene = 1; scene <= 8; scene++) {
        if (scene > 1) {
            const Picture name = cutSceneCaption(scene, 0);
            ASSERT_EQ(name.texts.size(), 2u);
            for (int language = 0; language < 2; language++)
                EXPECT_EQ(name.texts[size_t(language)].text, lines[sceneTitles + size_t(language)][size_t(scene - 1)])
                    << "the name of cut-scene " << scene;
        }
        const Storyboard board = cutSceneStoryboard(scene);
        for (int caption = 0; caption < board.captions; caption++) {
            const Picture p = cutSceneCaption(scene, caption);
            ASSERT_TRUE(p.width == 1280 && p.height == 720);
            // English, then Japanese.
            ASSERT_EQ(p.texts.size(), 2u) << "scene " << scene << " caption " << caption;
            auto japanese = [](const std::string& s) { return std::any_of(s.begin(), s.end(), [](char ch) { return ch & 0x80; }); };
            EXPECT_FALSE(japanese(p.texts[0].text)) << p.texts[0].text;
            EXPECT_TRUE(japanese(p.texts[1].text)) << p.texts[1].text;
            for (const TextPiece& t : p.texts) {
                const std::string what = "scene " + std::to_string(scene) + " \"" + t.text + "\"";
                EXPECT_TRUE(t.fits) << what << " does not fit its band";
                EXPECT_GE(t.size, 22.0f) << what;
                EXPECT_GE(contrastRatio(t.colour, colourBehind(p, t.box, nullptr, 0, 0)), 4.5f) << what;
                EXPECT_EQ(t.text.find('['), std::string::npos) << what << ": a key no table holds";
            }
        }
    }
}

TEST(ContentWriters, VideoReadsBackFrameByFrame)
{
    const char* build = std::getenv("QUORVANE_BUILD_DIR");
    std::string dir = std::string(build ? build : "/tmp") + "/test-tmp";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/video-" + std::to_string(::getpid()) + ".ogv";
    VideoSpec spec;
    spec.frames = 7;
    spec.picturesEvery = 3; // pictures at 0, 3 and 6, the frames between duplicates
    spec.tone = true;
    spec.fpsNumerator = 25;
    ASSERT_TRUE(writeVideoFile(path.c_str(), spec));
    DecodedVideo v;
    std::string error = decodeVideo(path, v);
    std::filesystem::remove(path);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(v.theora && v.vorbis);
    EXPECT_TRUE(v.w == 1280 && v.h == 720 && v.fmt == TH_PF_420 && v.colourSpace == 0);
    EXPECT_DOUBLE_EQ(v.fps, 25.0);
    EXPECT_EQ(v.numbers, (std::vector<int>{0, 0, 0, 3, 3, 3, 6}));
}
