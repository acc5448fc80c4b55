// The level text format: placement of tiles and objects, the padding around the map, and refused texts.
#include "content/levels.h"
#include "content/tree.h"
#include "support/levellist.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace {

// Every test here builds a level text, hands it to parseLevelText and checks either the LevelData
// it fills or the error it returns. This helper wraps map rows between the "map" and "end" lines
// and puts directives such as "label" or "targets" after them. Each row must carry its own
// newline, the last one too, or "end" would run on as part of that row.
std::string level(const std::string& map, const std::string& extra = "")
{
    return "# a test level\nmap\n" + map + "end\n" + extra;
}

} // namespace

TEST(LevelText, PlacesTilesAndObjectsInsideThePadding)
{
    LevelData l;
    std::string error;
    ASSERT_TRUE(
        parseLevelText(level("......\n.G.^v=\n######\n", "label 5 1 0\nname The  Test\ntheme meadow\n"), l, error))
        << error;
    // Both spaces inside the name must survive, so the rest of the line is taken as it stands
    // rather than split into words.
    EXPECT_EQ(l.name, "The  Test");
    EXPECT_EQ(l.theme, "meadow");
    // The map is only 6 by 3, so the size comes from the minimums and not from the rows.
    EXPECT_EQ(l.width, LEVEL_MIN_WIDTH);
    EXPECT_EQ(l.height, LEVEL_MIN_HEIGHT);
    // Tiles are stored row by row over the padded width, so a map cell is shifted by the top and
    // left padding before it is turned into an index.
    auto at = [&](int col, int row) { return size_t(row + LEVEL_PAD_TOP) * l.width + col + LEVEL_PAD_LEFT; };
    EXPECT_EQ(l.logical[at(0, 0)], MAP_NONE);
    EXPECT_EQ(l.logical[at(3, 1)], MAP_SPIKE);
    EXPECT_EQ(l.graphical[at(3, 1)], TILE_PICTURE_FLOOR_SPIKES);
    EXPECT_EQ(l.graphical[at(4, 1)], TILE_PICTURE_CEILING_SPIKES);
    EXPECT_EQ(l.logical[at(5, 1)], MAP_ICE);
    EXPECT_EQ(l.logical[at(0, 2)], MAP_SOLID);
    EXPECT_EQ(l.graphical[at(0, 2)], TILE_PICTURE_ROCK_EDGE) << "rock next to open space";
    EXPECT_EQ(l.logical[0], MAP_SOLID) << "the padding is rock";
    EXPECT_EQ(l.graphical[0], TILE_PICTURE_ROCK) << "rock inside";

    // The horizon comes first, at the girl; she stands with her feet on her cell's bottom row.
    ASSERT_EQ(l.objects.size(), 2u);
    EXPECT_EQ(l.objects[0].type, 24);
    const ObjectRecord& girl = l.objects[1];
    EXPECT_EQ(girl.type, 0);
    EXPECT_EQ(girl.flip, 1);
    EXPECT_EQ(girl.x, 32 * (1 + LEVEL_PAD_LEFT) + 16);
    EXPECT_EQ(girl.y, 32 * (1 + LEVEL_PAD_TOP) + 31);
    // y is the last unit inside the cell: one more crosses into the next row, and the shift by 5
    // divides by the 32-unit cell size.
    EXPECT_EQ((girl.y + 1) >> 5, 2 + LEVEL_PAD_TOP) << "her floor is the row below";
    EXPECT_EQ(l.objects[0].x, girl.x);
    ASSERT_EQ(l.labels.size(), 1u);
    EXPECT_EQ(l.labels[0].kind, 5);
    // A label sits at the left edge of its cell, without the 16 units that centre the girl in
    // hers.
    EXPECT_EQ(l.labels[0].x, 32 * (1 + LEVEL_PAD_LEFT));
}

// A room stands where the camera stops at the map's left edge: its middle half a view (853.33 units) from that
// edge, so the view of 1706.67 units shows it whole and centred; a room wider than the view starts at the edge.
TEST(LevelText, ARoomIsCentredInTheViewTheCameraRestsOn)
{
    struct Case {
        int width;
        int padLeft;
    };
    // The view is about 53.33 cells wide, so half of it is 26.67. A room of 38 cells has its
    // middle 19 cells in, which leaves 7.67 and rounds to 8 columns of padding. At 53 cells only a
    // sixth of a column is left over, so the padding is 0.
    for (Case c : {Case{38, 8}, Case{36, 9}, Case{30, 12}, Case{53, 0}, Case{60, 0}}) {
        LevelData l;
        std::string error;
        // "#G" and the closing "#" take three characters, so width - 3 dots make the row exactly
        // c.width long.
        const std::string row = "#G" + std::string(size_t(c.width - 3), '.') + "#\n";
        ASSERT_TRUE(parseLevelText(level(row + std::string(size_t(c.width), '#') + "\n", "room\n"), l, error))
            << error;
        EXPECT_EQ(l.padLeft, c.padLeft) << c.width;
        ASSERT_EQ(l.objects.size(), 2u);
        EXPECT_EQ(l.objects[1].x, 32 * (1 + c.padLeft) + 16) << c.width;
        EXPECT_EQ(l.logical[size_t(LEVEL_PAD_TOP) * l.width + c.padLeft + 1], MAP_NONE) << c.width;
        // Without left padding the room starts at the map's edge and need not be centred: 60 cells
        // put the middle at 960.
        if (c.padLeft > 0) {
            const float middle = 32.0f * c.padLeft + 16.0f * c.width;
            // Padding comes in whole columns, so the middle can miss the view's centre by up to
            // half a cell, 16 units. The padded cases here all land on 864.
            EXPECT_NEAR(middle, 853.33f, 16.0f) << c.width;
        }
        EXPECT_GE(l.width, c.padLeft + c.width + LEVEL_PAD_RIGHT) << "rock beyond the room as elsewhere";
    }
}

TEST(LevelText, MovingObjectsGetTheirWaypoints)
{
    LevelData l;
    std::string error;
    ASSERT_TRUE(parseLevelText(level(".G.M.w\n######\n"), l, error)) << error;
    ASSERT_EQ(l.objects.size(), 4u);
    const ObjectRecord& platform = l.objects[2];
    const ObjectRecord& saw = l.objects[3];
    EXPECT_EQ(platform.type, 6);
    // Waypoints are kept as two parallel lists, x in listA and y in listB. With no "path" line the
    // platform runs 192 units, six cells, to the right.
    EXPECT_EQ(platform.listA, (std::vector<int32_t>{platform.x, platform.x + 192}));
    EXPECT_EQ(platform.listB, (std::vector<int32_t>{platform.y, platform.y}));
    EXPECT_EQ(saw.type, 4);
    // y grows downwards, so the saw's second waypoint is four cells above its start.
    EXPECT_EQ(saw.listB, (std::vector<int32_t>{saw.y, saw.y - 128}));
    EXPECT_GT(saw.param, 0) << "a moving saw needs a speed";
}

TEST(LevelText, WiringNamesObjectsByTheirCells)
{
    // Ids count from 1 (the horizon is 0), row by row: T 1, Y 2, G 3, L 4, | 5, W 6, > 7, R 8, M 9.
    LevelData l;
    std::string error;
    ASSERT_TRUE(parseLevelText(level("..T.Y...\n.GL|.W>RM\n########\n",
                                     "targets 2 1 3 1\n"
                                     "targets 4 0 2 1 3 1 6 1 5 1\n"
                                     "path 5 1 5 1 5 0 3 0\n"
                                     "param 5 1 0x8064\n"
                                     "param 7 1 -5\n"),
                               l, error))
        << error;
    ASSERT_EQ(l.objects.size(), 10u);
    const ObjectRecord& lever = l.objects[4];
    EXPECT_EQ(lever.type, 13);
    // "targets 2 1 3 1" reads as column and row pairs: the object at column 2 row 1, the lever,
    // gets the id of the one at column 3 row 1, which is 5.
    EXPECT_EQ(lever.listA, (std::vector<int32_t>{5}));
    const ObjectRecord& splitter = l.objects[2];
    EXPECT_EQ(splitter.type, 25);
    // Targets keep the order in which the line gives them: 7 comes before 6 because column 6 is
    // named before column 5.
    EXPECT_EQ(splitter.listA, (std::vector<int32_t>{4, 5, 7, 6}));
    const ObjectRecord& timer = l.objects[1];
    EXPECT_EQ(timer.type, 22);
    EXPECT_EQ(timer.listA, (std::vector<int32_t>{0, 0})) << "a timer gets the two entries the loader needs";
    const ObjectRecord& saw = l.objects[6];
    EXPECT_EQ(saw.param, 0x8064);
    // The path's first cell is the saw's own, so the lists start at its position; then it goes one
    // cell up and two to the left.
    EXPECT_EQ(saw.listA, (std::vector<int32_t>{saw.x, saw.x, saw.x - 64}));
    EXPECT_EQ(saw.listB, (std::vector<int32_t>{saw.y, saw.y - 32, saw.y - 32}));
    EXPECT_EQ(l.objects[8].param, -5);
    EXPECT_EQ(l.objects[8].type, 23);
    // An untargeted timer is wired to nothing, and a lone target is padded.
    ASSERT_TRUE(parseLevelText(level(".GTL\n####\n", "targets 2 0 3 0\n"), l, error)) << error;
    // Here G is 1, T is 2 and L is 3. The same LevelData is used again, so these indexes hold only
    // if parsing drops the ten objects of the level before.
    EXPECT_EQ(l.objects[2].listA, (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(l.objects[3].type, 13);
}

TEST(LevelText, RefusesWhatIsNotALevel)
{
    // Each reason is only a part of the expected error, enough to show that the text was refused
    // for the intended fault and not for another. The texts without "end" or without a map are
    // written out whole, because level() would add those lines.
    const struct {
        std::string text, reason;
    } cases[] = {
        {level("......\n######\n"), "0 girls"},
        {level(".G..G.\n######\n"), "2 girls"},
        {level(".G.%..\n######\n"), "unknown character '%'"},
        {"map\n.G.\n###\n", "no 'end' line"},
        {level(".G.\n###\n", "label 5 9 9\n"), "outside the map"},
        {level(".G.\n###\n", "label 77 0 0\n"), "kind 0..58"},
        {level(".G.\n###\n", "door 1 2\n"), "unknown line"},
        {"# nothing\n", "no map"},
        {level(".GL.\n####\n", "targets 2 0 3 0\n"), "no target at column 3 row 0"},
        {level(".GL.\n####\n", "targets 3 0 2 0\n"), "no object at column 3 row 0"},
        {level(".GL|>\n#####\n", "targets 2 0 3 0 4 0 1 0\n"), "only a splitter"},
        {level(".GL.\n####\n", "targets 2 0 3\n"), "expected 'targets"},
        {level(".GL.\n####\n", "param 2 0 12x\n"), "expected 'param"},
        {level(".GL.\n####\n", "param 2 0 99999999999\n"), "expected 'param"},
        {level(".G.\n###\n", "name A\nname B\n"), "expected 'name <text>' once"},
        {level(".G.\n###\n", "theme deep caves\n"), "expected 'theme <word>' once"},
    };
    for (const auto& c : cases) {
        // A fresh level and error for each case keep an earlier message from satisfying a later
        // check.
        LevelData l;
        std::string error;
        EXPECT_FALSE(parseLevelText(c.text, l, error)) << "accepted: " << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "error '" << error << "' does not say " << c.reason;
    }
}

TEST(LevelText, EveryDemoLevelParses)
{
    for (const LevelSource& src : demoLevels()) {
        LevelData l;
        std::string error;
        // EXPECT rather than ASSERT lets the loop go on, so one run reports every level that fails
        // to parse.
        EXPECT_TRUE(parseLevelText(embeddedLevelText(src.file), l, error)) << src.file << ": " << error;
    }
}

TEST(LevelText, NoTwoLevelsAreAlike)
{
    // A level is its tiles and its objects; the levels still on the first shared maps may share them, and are named
    // only so the list of duplicates shows what is left.
    struct Built {
        LevelId id;
        std::string key;
    };
    std::vector<Built> built;
    for (const LevelSource& src : demoLevels()) {
        LevelData l;
        std::string error;
        ASSERT_TRUE(parseLevelText(embeddedLevelText(src.file), l, error)) << src.file << ": " << error;
        // The key joins both tile layers and the numbers of each object. Name, theme and labels
        // are left out, so levels that differ only in those count as alike.
        std::string key(l.logical.begin(), l.logical.end());
        key.append(l.graphical.begin(), l.graphical.end());
        for (const ObjectRecord& o : l.objects) {
            for (int32_t v : {o.type, o.flip, o.x, o.y, o.param})
                key += std::to_string(v) + ",";
            for (int32_t v : o.listA)
                key += std::to_string(v) + ",";
            for (int32_t v : o.listB)
                key += std::to_string(v) + ",";
            key += ";";
        }
        const std::string family = src.family;
        const SolutionFamily f = family == "easy" ? FAMILY_NOVICE : family == "tut" ? FAMILY_LESSON : FAMILY_STORY;
        // The width goes into the key because the tiles are a flat list: the same sequence could
        // be cut into rows of another length.
        built.push_back({{f, src.number}, key + std::to_string(l.width)});
    }
    EXPECT_EQ(built.size(), allLevels().size()) << "the builder writes every level of the families";
    std::vector<std::string> pendingShared;
    // j starts after i, so a pair is compared once and no level meets itself; three equal levels
    // give three pairs.
    for (size_t i = 0; i < built.size(); i++)
        for (size_t j = i + 1; j < built.size(); j++) {
            if (built[i].key != built[j].key)
                continue;
            const std::string pair = levelText(built[i].id) + " and " + levelText(built[j].id);
            // A shared map is tolerated only while both levels are pending. Once either is not,
            // the pair fails the test.
            if (levelPending(built[i].id) && levelPending(built[j].id))
                pendingShared.push_back(pair);
            else
                ADD_FAILURE() << pair << " are alike";
        }
    if (!pendingShared.empty()) {
        std::string list;
        for (const std::string& p : pendingShared)
            list += "\n  " + p;
        std::printf("%zu pairs of levels still share a map (pending their own):%s\n", pendingShared.size(),
                    list.c_str());
    }
}
