// Object files: the refusal of malformed files, and the agents built from a set with every kind's set-up.
#include "world/objects.h"

#include "effects/score.h"
#include "frontend/screens.h"
#include "render/camera.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "shell/checkpoint.h"
#include "shell/log.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "support/testhome.h"
#include "support/worldfixture.h"
#include "world/registry.h"
#include "world/snapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Goes through a real file, so the damaged variants start from bytes in the writer's own format.
std::string objectBytes(const std::vector<ObjectRecord>& records)
{
    std::string path = writeObjectFixture("base.bin", records);
    return readFile(path);
}

// Overwrites four bytes in place, lowest byte first: 2049 is 0x0801 and becomes 01 08 00 00. The
// string must already reach at + 4. The shift is done on the unsigned value, so -1 gives four
// bytes of FF.
void putI32(std::string& bytes, size_t at, int32_t v)
{
    for (int k = 0; k < 4; k++)
        bytes[at + k] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
}

} // namespace

TEST(ObjectFile, RefusesMalformedFilesWhole)
{
    const std::vector<ObjectRecord> good = {objectAt(AI_GIRL, 100, 100),
                                            objectAt(AI_SAW, 200, 100, 50, 0, {10, 20}, {30, 40})};
    // Record 1 starts at 4 + 24 = 28; its n at 28 + 16.
    struct Case {
        const char* name;
        std::string bytes;
        int level;
        const char* reason; // part of the logged reason
    };
    // Works on a fresh copy each time, so one damaged field is the only difference from the good
    // file. Offset 0 is the count, 28 the kind of record 1 and 44 its list length.
    auto patched = [&](size_t at, int32_t v) {
        std::string b = objectBytes(good);
        putI32(b, at, v);
        return b;
    };
    // Cut at 40 bytes, record 1 has 12 bytes left, fewer than the 24 of a record without lists;
    // cut at 60 it has 32, enough for the header but not for its lists. Records are numbered from
    // 0, so a count of 3 over two records fails at record 2. A count of 0 passes the range check
    // and is refused for having no girl.
    const Case cases[] = {
        {"empty", "", 2, "too short"},
        {"cut in a record", objectBytes(good).substr(0, 60), 2, "does not fit"},
        {"cut in a record header", objectBytes(good).substr(0, 40), 2, "cut short"},
        {"trailing bytes", objectBytes(good) + std::string(4, '\0'), 2, "4 bytes follow"},
        {"count 2049", patched(0, 2049), 2, "count 2049"},
        {"count -1", patched(0, -1), 2, "count -1"},
        {"count 0", objectBytes({}), 2, "0 girls"},
        {"count above the records", patched(0, 3), 2, "record 2 is cut short"},
        {"kind 26", patched(28, 26), 2, "kind 26"},
        {"kind 27", patched(28, 27), 2, "kind 27"},
        {"kind -1", patched(28, -1), 2, "kind -1"},
        {"n -1", patched(28 + 16, -1), 2, "list length -1"},
        {"n 0x7FFFFFFF", patched(28 + 16, 0x7FFFFFFF), 2, "list length 2147483647"},
        {"no girl", objectBytes({objectAt(AI_STRETCH, 1, 1)}), 2, "0 girls"},
        {"two girls", objectBytes({objectAt(AI_GIRL, 1, 1), objectAt(AI_GIRL, 2, 2)}), 2, "2 girls"},
        {"a timer with one list entry", objectBytes({objectAt(AI_GIRL, 1, 1), objectAt(AI_TIMER, 2, 2, 30, 0, {5})}), 2,
         "timer with 1 list entries"},
        {"a page of level 13 showing no action", objectBytes({objectAt(AI_GIRL, 1, 1), objectAt(AI_PAGE, 2, 2, 72)}),
         13, "page showing action 73"},
    };
    for (const Case& c : cases) {
        freshHome();
        // A good set first: a refused file must leave nothing of either behind.
        ASSERT_TRUE(loadObjectFixture(OBJECTS_NORMAL, c.level, good)) << c.name;
        // Building a world from the good set gives the later checks something to clear; otherwise
        // null pointers would prove nothing.
        reloadObjects(c.level);
        ASSERT_NE(girlAI, nullptr) << c.name;
        // Cleared after the good load, so the 1 expected below comes from the refused file.
        errorRaised = 0;

        std::string path = std::string(getenv("HOME")) + "/bad.bin";
        writeFile(path, c.bytes);
        EXPECT_FALSE(objectFileLoad(OBJECTS_NORMAL, c.level, path.c_str())) << c.name;
        EXPECT_EQ(obj[c.level], nullptr) << c.name;
        EXPECT_EQ(objLen[c.level], 0) << c.name;
        EXPECT_EQ(errorRaised, 1) << c.name;
        std::string log = readFile(userDir() + "errorLog.txt");
        // The log must name the file that was refused, and the next check looks for the row's own
        // reason.
        EXPECT_NE(log.find("Bad object file " + path + ": "), std::string::npos) << c.name << ": " << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.name << ": " << log;

        // The slot is empty now, so this second build has to take down the world of the good set
        // and put nothing in its place.
        reloadObjects(c.level);
        EXPECT_EQ(girlAI, nullptr) << c.name << ": the refused set builds no world";
        EXPECT_EQ(objLenCURRENT_LEVEL, 0) << c.name;
        EXPECT_EQ(ais, nullptr) << c.name;
    }
}

TEST(ObjectFile, AcceptsWhatTheFormatAllows)
{
    freshHome();
    // Any non-zero flip faces right; a page's parameter outside levels 13 and 15 is not an action.
    std::string bytes = objectBytes({objectAt(AI_GIRL, 1, 1), objectAt(AI_PAGE, 2, 2, 500)});
    // Byte 4 begins record 0, and its second integer is the flip. The loader turns the 5 into 1,
    // so later code can compare with 1 or pick a direction from it.
    putI32(bytes, 4 + 4, 5);
    std::string path = std::string(getenv("HOME")) + "/flip.bin";
    writeFile(path, bytes);
    ASSERT_TRUE(objectFileLoad(OBJECTS_NORMAL, 2, path.c_str()));
    EXPECT_EQ(obj[2][0].flip, 1);
    EXPECT_EQ(obj[2][1].param, 500);
    EXPECT_EQ(bytes.size(), 4u + 24u + 24u) << "a record with no list is 24 bytes";
    EXPECT_EQ(errorRaised, 0);

    // A file that cannot be opened gets a different message from a malformed one, and the load
    // returns false as well.
    std::string missing = std::string(getenv("HOME")) + "/missing.bin";
    EXPECT_FALSE(objectFileLoad(OBJECTS_NORMAL, 4, missing.c_str()));
    EXPECT_NE(readFile(userDir() + "errorLog.txt").find("Could not open file " + missing), std::string::npos);
}

namespace {

// Cells are 512 units wide, hence the shift by 9: x 3000, y 4000 belongs to column 5, row 7. Both
// halves matter, the cell numbers stored in the agent and its place in that cell's list, because
// either could be right without the other.
bool inCellOf(const AiAgent& a)
{
    int col = static_cast<int>(a.x) >> 9, row = static_cast<int>(a.y) >> 9;
    if (a.cellX != col || a.cellY != row)
        return false;
    for (const AiAgent* p = cells[row][col]; p; p = p->cellNext)
        if (p == &a)
            return true;
    return false;
}

struct Expect {
    int index;
    int type;
    int action, frame, health, inputY, pathIndex, pathLen;
    float movement[11]; // maxSpeed .. damping
};

// The order here must match the order of the numbers in the expected arrays, since values are
// compared by index alone.
float movementOf(const AiAgent& a, int k)
{
    const float m[11] = {a.maxSpeed,   a.accel,     a.decel,        a.iceAccel,    a.slideDecel, a.maxRiseSpeed,
                         a.knockSpeed, a.jumpSpeed, a.maxFallSpeed, a.riseGravity, a.damping};
    return m[k];
}

// A record's position becomes the agent's id, and some lists name other records by that number,
// such as the floor switch with 14 and 17. Inserting a record in the middle would shift those
// targets and the rows of expected values, so new ones belong at the end.
std::vector<ObjectRecord> everyKind()
{
    return {
        objectAt(AI_STRETCH, 1000, 2000, 0, 1),                                  // 0
        objectAt(AI_GIRL, 3000, 4000, 0, 1),                                     // 1
        objectAt(AI_SPIKEBLOB, 1200, 2000),                                      // 2
        objectAt(AI_KIND3, 1300, 2000),                                          // 3
        objectAt(AI_SAW, 1400, 2000, 0x8000 + 100, 0, {5000, 6000}, {100, 200}), // 4: stopped at waypoint 1
        objectAt(AI_SAW, 1500, 2000, 0x8000 + 100, 0, {5000}, {100}),            // 5: one waypoint
        objectAt(AI_SPEAR, 1600, 2000),                                          // 6
        objectAt(AI_PLATFORM, 1700, 2000, 0xC000 + 200),                         // 7
        objectAt(AI_PAGE, 1800, 2000),                                           // 8
        objectAt(AI_CHECKPOINT, 1900, 2000),                                     // 9
        objectAt(AI_KIND9, 2000, 2000),                                          // 10
        objectAt(AI_LEVELEND, 2100, 2000, 7),                                    // 11
        objectAt(AI_LEVELEND, 2200, 2000, 0),                                    // 12
        objectAt(AI_SQUIDY, 2300, 2000),                                         // 13
        objectAt(AI_DOOR, 2400, 2000),                                           // 14
        objectAt(AI_FSWITCH, 2500, 2000, 1, 0, {14, 17}),                        // 15
        objectAt(AI_WSWITCH, 2600, 2000),                                        // 16
        objectAt(AI_VBLADEDOOR, 7000, 7100, 1, 0, {9, 9}, {9, 9}),               // 17: lists replaced by the home
        objectAt(AI_HLBLADEDOOR, 2800, 2000),                                    // 18
        objectAt(AI_HRBLADEDOOR, 2900, 2000, 0),                                 // 19
        objectAt(AI_BBUBBLE, 3000, 2000),                                        // 20
        objectAt(AI_BOMBER, 3100, 2000),                                         // 21
        objectAt(AI_STABBY, 3200, 2000),                                         // 22
        objectAt(AI_GHOST, 3300, 2000),                                          // 23
        objectAt(AI_TIMER, 3400, 2000, 90, 0, {30, 24}),                         // 24: targets itself
        objectAt(AI_TIMER, 3500, 2000, 60, 0, {3, 4}),                           // 25
        objectAt(AI_TRIGGER, 3600, 2000, 0x0103, 0, {14, 15}),                   // 26
        objectAt(AI_HORIZON, 111, 222),                                          // 27
        objectAt(AI_HORIZON, 333, 444),                                          // 28: the later one wins
        objectAt(AI_SPLITTER, 3900, 2000, 4, 0, {5, 0, 7}),                      // 29: path cut at the 0
        objectAt(AI_PLATFORM, 4000, 2000, 100, 0, {4, 9}, {1, 1}),               // 30
    };
}

} // namespace

TEST(LevelBuild, EveryKindGetsItsSetUp)
{
    freshHome();
    CURRENT_SCORE = 1234;
    ASSERT_TRUE(buildFixtureLevel(5, everyKind()));
    ASSERT_EQ(objLenCURRENT_LEVEL, 31);
    ASSERT_EQ(girlAI, &ais[1]);

    // Values left out of an initialiser are 0, so this is eleven zeros, and the saw and platform
    // arrays below set nothing but maxSpeed.
    const float none[11] = {};
    const float girl[11] = {12, 1, 1, 0.2f, 0.4f, 20, 5, 5, 18, 0.85f, 0.2f};
    const float stretch[11] = {1, 0.25f, 1, 0.2f, 0.4f, 30, 5, 5, 18, 1, 0.2f};
    const float spikeblob[11] = {0.45f, 0.1f, 0.05f, 0, 0.2f, 20, 7, 5, 9, 0, 0};
    const float squidy[11] = {12, 2, 0.75f, 0, 0, 12, 0, 0, 0, 0, 0.95f};
    const float bomber[11] = {6, 1, 0.25f, 0.2f, 0.4f, 30, 25, 5, 18, 1, 0.2f};
    const float stabby[11] = {6, 1, 0.25f, 0.1f, 0.2f, 30, 25, 8, 18, 1, 0.2f};
    const float ghost[11] = {6, 1, 0.75f, 0.1f, 0.2f, 30, 25, 8, 18, 1, 0.2f};
    const float saw[11] = {3};
    const float platform[11] = {6};
    const float slowPlatform[11] = {3};
    // An array member cannot be initialised from an array reference, so the numbers are copied in
    // after the rest.
    auto row = [](int index, int type, int action, int frame, int health, int inputY, int pathIndex, int pathLen,
                  const float(&m)[11]) {
        Expect e{index, type, action, frame, health, inputY, pathIndex, pathLen, {}};
        memcpy(e.movement, m, sizeof e.movement);
        return e;
    };
    // The start action and frame can depend on param: a level end with 7 begins in action 3 and
    // one with 0 in action 2. The stopped saw starts at waypoint 1 with inputY 1, but the saw with
    // a single waypoint stays at 0 despite the same param. The splitter's list 5, 0, 7 counts as
    // length 1. Records 27 and 28 have no row because their slots are emptied.
    const Expect rows[] = {
        row(0, AI_STRETCH, AN_IDLE, 0, 100, 0, 0, 0, stretch),
        row(1, AI_GIRL, AN_TITLE_POSE, 0, 100, 0, 0, 0, girl),
        row(2, AI_SPIKEBLOB, AN_IDLE, 0, 100, 0, 0, 0, spikeblob),
        row(3, AI_KIND3, 0, 0, 100, 0, 0, 0, none),
        row(4, AI_SAW, AN_IDLE, 0, 100, 1, 1, 2, saw),
        row(5, AI_SAW, AN_IDLE, 0, 100, 0, 0, 1, saw),
        row(6, AI_SPEAR, AN_SPEAR, 0, 100, 0, 0, 0, none),
        row(7, AI_PLATFORM, AN_IDLE, 0, 100, 0, 0, 0, platform),
        row(8, AI_PAGE, AN_IDLE, 0, 100, 0, 0, 0, none),
        row(9, AI_CHECKPOINT, AN_IDLE, 0, 100, 0, 0, 0, none),
        row(10, AI_KIND9, AN_IDLE, 0, 100, 0, 0, 0, none),
        row(11, AI_LEVELEND, 3, 0, 100, 0, 0, 0, none),
        row(12, AI_LEVELEND, 2, 0, 100, 0, 0, 0, none),
        row(13, AI_SQUIDY, AN_RUN, 0, 50, 0, 0, 0, squidy),
        row(14, AI_DOOR, AN_IDLE, 0, 100, 0, 0, 0, none),
        row(15, AI_FSWITCH, 23, 6, 100, 0, 0, 2, none),
        row(16, AI_WSWITCH, 23, 11, 100, 0, 0, 0, none),
        row(17, AI_VBLADEDOOR, AN_IDLE, 0, 100, 1, 0, 2, none),
        row(18, AI_HLBLADEDOOR, AN_IDLE, 0, 100, 0, 0, 0, none),
        row(19, AI_HRBLADEDOOR, AN_IDLE, 0, 100, 0, 0, 0, none),
        row(20, AI_BBUBBLE, AN_IDLE, 0, 100, 0, 0, 0, none),
        row(21, AI_BOMBER, AN_IDLE, 0, 100, 0, 0, 0, bomber),
        row(22, AI_STABBY, AN_IDLE, 0, 100, 0, 0, 0, stabby),
        row(23, AI_GHOST, AN_IDLE, 0, 66, 0, 0, 0, ghost),
        row(24, AI_TIMER, AN_IDLE, 0, 100, 1, 0, 2, none),
        row(25, AI_TIMER, AN_IDLE, 0, 100, 0, 0, 2, none),
        row(26, AI_TRIGGER, AN_IDLE, 0, 100, 0, 0, 2, none),
        row(29, AI_SPLITTER, AN_IDLE, 0, 100, 0, 0, 1, none),
        row(30, AI_PLATFORM, AN_IDLE, 0, 100, 0, 0, 2, slowPlatform),
    };
    const std::vector<ObjectRecord> records = everyKind();
    for (const Expect& e : rows) {
        const AiAgent& a = ais[e.index];
        const ObjectRecord& r = records[static_cast<size_t>(e.index)];
        SCOPED_TRACE("record " + std::to_string(e.index));
        EXPECT_EQ(a.id, e.index);
        EXPECT_EQ(a.type, e.type);
        EXPECT_EQ(a.action, e.action);
        EXPECT_EQ(a.frame, e.frame);
        EXPECT_EQ(a.health, e.health);
        EXPECT_EQ(a.inputY, e.inputY);
        EXPECT_EQ(a.pathIndex, e.pathIndex);
        EXPECT_EQ(a.pathLen, e.pathLen);
        for (int k = 0; k < 11; k++)
            EXPECT_EQ(movementOf(a, k), e.movement[k]) << "movement value " << k;
        EXPECT_EQ(a.x, static_cast<float>(r.x));
        EXPECT_EQ(a.y, static_cast<float>(r.y));
        EXPECT_EQ(a.param, r.param);
        EXPECT_EQ(a.facingRight, r.flip);
        // The direction is 1 or -1 and never 0, so an agent without the flip already heads left.
        EXPECT_EQ(a.inputX, r.flip ? 1 : -1);
        EXPECT_EQ(a.moveX, r.flip ? 1 : -1);
        EXPECT_EQ(a.active, 0);
        EXPECT_EQ(a.inKindList, 1);
        EXPECT_TRUE(inCellOf(a));
    }
    EXPECT_EQ(girlAI->comboCount, 1);
    // A timer starts its count from its param, one record with 90 and the other with 60.
    EXPECT_EQ(ais[24].aiState, 90);
    EXPECT_EQ(ais[25].aiState, 60);
    // This compares pointers and not contents: the agent reads the loaded set's own memory, so
    // that set must outlive the agents built from it.
    EXPECT_EQ(ais[15].pathX, obj[5][15].listA) << "lists are borrowed from the set";
    // Blade doors carry their home position instead of their lists.
    ASSERT_NE(ais[17].pathX, nullptr);
    // The record listed 9 in both lists. The values found here are its x and y, 7000 and 7100.
    EXPECT_EQ(ais[17].pathX[0], 7000);
    EXPECT_EQ(ais[17].pathY[0], 7100);
    // The backup copies the pointer and not the numbers behind it, so the live agent and its
    // backup share one home position. Releasing or rewriting it through one of them affects the
    // other.
    EXPECT_EQ(aisBackup[17].pathX, ais[17].pathX);

    // The horizon slots keep only their id and take no part in the level.
    EXPECT_EQ(HorizonPosX, 333);
    EXPECT_EQ(HorizonPosY, 444);
    for (int i : {27, 28}) {
        AiAgent empty{};
        empty.id = i;
        // The whole slot is compared byte by byte, so its kind, position and list links must be
        // cleared as well.
        EXPECT_EQ(memcmp(&ais[i], &empty, sizeof empty), 0) << "horizon slot " << i;
    }

    // Every kind list runs from the highest id to the lowest.
    for (int type = 0; type < AI_TYPE_COUNT; type++) {
        // The inKindList test is needed because the emptied horizon slots have type 0 and would
        // otherwise be expected in the list of kind 0. The falling order is what linking each new
        // agent in front of the list produces, and code that walks a list meets the agents in that
        // order.
        std::vector<int> expected, got;
        for (int i = objLenCURRENT_LEVEL - 1; i >= 0; i--)
            if (ais[i].type == type && ais[i].inKindList)
                expected.push_back(i);
        for (const AiAgent* a = aiTypeHead[type]; a; a = a->typeNext)
            got.push_back(a->id);
        EXPECT_EQ(got, expected) << "kind " << type;
    }

    // What the build sets beside the agents.
    EXPECT_EQ(dashChecker.action, AN_DROP_ATTACK);
    EXPECT_EQ(dashChecker.x, girlAI->x);
    EXPECT_EQ(dashChecker.maxSpeed, girlAI->maxSpeed);
    EXPECT_EQ(checkpointAI.type, AI_CHECKPOINT);
    EXPECT_EQ(checkpointAI.health, 100);
    EXPECT_EQ(checkpointAI.action, AN_IDLE);
    // The starting checkpoint lies at the girl's x and 80 units above her: 4000 - 80 = 3920. It is
    // not linked to the real checkpoint of record 9, hence the null typeNext. The ring effect is
    // placed at the same point.
    EXPECT_EQ(checkpointAI.x, 3000.0f);
    EXPECT_EQ(checkpointAI.y, 3920.0f);
    EXPECT_EQ(checkpointAI.typeNext, nullptr);
    EXPECT_EQ(EF_ring_timer, 0.9f);
    EXPECT_EQ(EF_ring_actual_pos[0], 3000.0f);
    EXPECT_EQ(EF_ring_actual_pos[1], 3920.0f);
    // The camera starts 854 units left of the girl and 560 above her: 3000 - 854 = 2146 and 4000 -
    // 560 = 3440. The previous position is equal, so the level opens without a camera movement.
    EXPECT_EQ(cameraPosition[0], 2146.0f);
    EXPECT_EQ(cameraPosition[1], 3440.0f);
    EXPECT_EQ(cameraPrePosition[0], 2146.0f);
    EXPECT_EQ(cameraPrePosition[1], 3440.0f);
    EXPECT_EQ(ST_UNTOUCHED, 1);
    EXPECT_EQ(ST_NUM_DEATHS, 0);
    // The set holds a single page, record 8.
    EXPECT_EQ(BESTSCORES[5].maxPages, 1);
    EXPECT_EQ(PreBackup_CURRENT_SCORE, 1234);
    EXPECT_EQ(Backup_CURRENT_SCORE, 1234);
    // Both backups must match the finished agents, pointers included, so they have to be taken
    // after the last set-up step.
    EXPECT_EQ(memcmp(aisBackup, ais, sizeof(AiAgent) * 31), 0);
    EXPECT_EQ(memcmp(aisPreBackup, ais, sizeof(AiAgent) * 31), 0);
    // The score is a global, and the next test should not begin with 1234.
    CURRENT_SCORE = 0;
}
