// The scores file: its bytes on a first start, reading it back with the badge rule, damaged files, the
// import of the older stats.bin, failed saves and the erase-all-data option.
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "shell/scores.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// i32 positions of the blocks' counts in the scores file, and of their first values one further on.
enum : size_t { AT_BEST = 0, AT_BADGES = 86, AT_TUT = 244, AT_LEVEL = 256, AT_EASY = 274, AT_ART = 286 };

// The first-start file as a list of i32, written out here from the file's layout, apart from the game.
std::vector<int32_t> firstStartValues()
{
    // The vector starts with the first block's count, 17, so each block's count sits at its AT_
    // position and its values follow. The sizes add up to 1+85 + 1+157 + 1+11 + 1+17 + 1+11 + 1+20
    // = 307 values, which is 1228 bytes.
    std::vector<int32_t> v = {17};
    // Five values per level: rank, score, time, pages and page maximum. Level 0 is all zeros,
    // because the fixture clears BESTSCORES and the defaults go to levels 1 to 16.
    for (int level = 0; level <= 16; level++)
        for (int32_t x : {4, 0, 5183999, 0, 0})
            v.push_back(level == 0 ? 0 : x);
    v.push_back(157);
    v.insert(v.end(), 157, 2);
    v.push_back(11);
    // Lessons 0 to 6 start as 1 and lessons 7 to 10 as 2.
    for (int lesson = 0; lesson <= 10; lesson++)
        v.push_back(lesson <= 6 ? 1 : 2);
    v.push_back(17);
    // Level 1 starts as 1, the bonus levels 14 to 16 as 0, and the rest, entry 0 included, as 2.
    for (int level = 0; level <= 16; level++)
        v.push_back(level == 1 ? 1 : level >= 14 ? 0 : 2);
    v.push_back(11);
    for (int level = 0; level <= 10; level++)
        v.push_back(level == 1 ? 1 : 2);
    v.push_back(20);
    v.insert(v.end(), 20, 2);
    return v;
}

// Writes each value as four bytes, lowest first, whatever the byte order of the machine. The cast
// to unsigned keeps the shift well defined for negative values such as the -1 counts used below.
std::string bytesOf(const std::vector<int32_t>& values)
{
    std::string s;
    for (int32_t x : values)
        for (int b = 0; b < 4; b++)
            s += char((uint32_t)x >> (8 * b));
    return s;
}

// Appends one i64 as eight bytes, lowest first, so the low 32 bits of the value are the first four
// bytes.
void putI64(std::string& s, int64_t x)
{
    for (int b = 0; b < 8; b++)
        s += char((uint64_t)x >> (8 * b));
}

// A stats.bin of the older layout: N records of five i64, M x 7 badges, K level bytes, A gallery flags.
struct Stats {
    std::vector<std::vector<int64_t>> records;
    std::vector<int32_t> badges;
    std::vector<int8_t> levelBytes;
    std::vector<int32_t> art;
    // The four counts are given apart from the data, so a test can write a count that disagrees
    // with what follows it, such as -1 records in front of 17 real ones.
    std::string bytes(int32_t n, int32_t m, int32_t k, int32_t a) const
    {
        std::string s = bytesOf({n});
        for (const auto& r : records)
            for (int64_t x : r)
                putI64(s, x);
        s += bytesOf({m}) + bytesOf(badges) + bytesOf({k});
        for (int8_t b : levelBytes)
            s += char(b);
        return s + bytesOf({a}) + bytesOf(art);
    }
    // The counts that match the data. Badges are counted in groups of seven, so 154 badges give a
    // count of 22; a number of badges that is no multiple of seven would be rounded down.
    std::string bytes() const
    {
        return bytes(int32_t(records.size()), int32_t(badges.size() / 7), int32_t(levelBytes.size()),
                     int32_t(art.size()));
    }
};

// A valid stats.bin whose values differ from the first-start defaults in every block, so an
// imported value can be told from an untouched one. Level 5, for example, has rank 1, score 1005,
// time 20005 and pages 2 in its low halves, and 99 as the fifth value.
Stats fullStats()
{
    Stats s;
    for (int level = 0; level <= 16; level++)
        // Above 2^32, so only the low 32 bits can land in the 32-bit fields.
        s.records.push_back({(int64_t(7) << 32) | (level % 4), (int64_t(1) << 40) | (1000 + level),
                             (int64_t(3) << 33) | (20000 + level), (int64_t(1) << 32) | (level % 3), 99});
    // 22 groups of seven: badges 154 to 156 have no place in the older file and must keep what
    // memory holds.
    for (int i = 0; i < 154; i++)
        s.badges.push_back(i % 3);
    // Byte 0 belongs to the first lesson and bytes 1 to 15 to the levels of the same number. Byte
    // 14 is 0 and byte 15 is 2 to try both cases of the bonus level rule; level 16 has no byte.
    s.levelBytes = {0, 0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2};
    for (int i = 0; i < 20; i++)
        s.art.push_back(i < 5 ? 0 : 2);
    return s;
}

// Each test starts with a fresh home, the initial progress flags and zeroed best results. Those
// arrays are globals shared by all the tests, so what one test leaves there would otherwise show
// up in the next.
class ScoresFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshHome();
        initCheckpointFile();
        scoresSetInitialProgress();
        // Zeros are not the defaults of levels 1 to 16 (rank 4, time 5183999), so finding the
        // defaults later proves that initStatsFile set them.
        memset(BESTSCORES, 0, sizeof BESTSCORES);
        memset(CHECKPOINT_FILES, 0, sizeof CHECKPOINT_FILES);
    }
    void TearDown() override
    {
        DEBUG_FLAG = 0;
        scoresSetInitialProgress();
    }
    static std::string path(const std::string& name) { return std::string(Dir) + "/" + name; }
    // Reads the file again at each call, so it shows what has been logged up to that moment.
    static std::string log() { return readFile(userDir() + "errorLog.txt"); }
};

TEST_F(ScoresFile, FirstStartWritesTheDefaultsAtOnce)
{
    initStatsFile();
    std::string got = readFile(path("scores.bin"));
    ASSERT_EQ(got.size(), 1228u);
    // The count 17, level 0's five zeros, then level 1's rank 4, score 0 and time 5183999, which
    // is 0x4F19FF and so stored as ff 19 4f 00. Spelled out as raw bytes, this check does not
    // depend on bytesOf.
    EXPECT_EQ(got.substr(0, 36),
              std::string("\x11\0\0\0", 4) + std::string(20, '\0') +
                  std::string("\x04\0\0\0\0\0\0\0\xff\x19\x4f\0", 12));
    EXPECT_EQ(got, bytesOf(firstStartValues()));
    EXPECT_FALSE(fileExists(path("scores.bin.tmp")));
    EXPECT_EQ(errorRaised, 0);
}

TEST_F(ScoresFile, ReadsBackWhatItSavedWithTheBadgeRule)
{
    // What a file holds, and what memory holds when it is read.
    std::vector<int32_t> file = firstStartValues();
    // Level 3's record starts at position 0 + 1 + 5 * 3 = 16 and gets 3, 101, 102, 103, 104, all
    // different, so a swapped field would show.
    for (int i = 0; i < 5; i++)
        file[AT_BEST + 1 + 5 * 3 + i] = i == 0 ? 3 : 100 + i; // level 3
    file[AT_BEST + 1] = 2;                                    // level 0's rank, read like any other
    // Each position is the block's count position, plus one, plus the index. A badge that is 0 in
    // memory stays 0 against a 2 in the file, while a lesson or level flag takes the file's 2.
    // Values outside 0 to 2 come out as 2 in these cases.
    const struct {
        const char* name;
        size_t at;
        int32_t* flag;
        int32_t inMemory, inFile, expected;
    } cases[] = {
        {"badge 0 in memory, 2 in the file", AT_BADGES + 1 + 3, &BB_flag[3], 0, 2, 0},
        {"badge 2 in memory, 1 in the file", AT_BADGES + 1 + 4, &BB_flag[4], 2, 1, 1},
        {"badge 1 in memory, 0 in the file", AT_BADGES + 1 + 156, &BB_flag[156], 1, 0, 0},
        {"badge 2 in memory, 7 in the file", AT_BADGES + 1 + 5, &BB_flag[5], 2, 7, 2},
        {"lesson 0 in memory, 2 in the file", AT_TUT + 1 + 10, &TUT_FLAG[10], 0, 2, 2},
        {"level 0 in memory, 2 in the file", AT_LEVEL + 1 + 16, &LEVEL_FLAG[16], 0, 2, 2},
        {"level flag -1 in the file", AT_LEVEL + 1 + 2, &LEVEL_FLAG[2], 0, -1, 2},
        {"novice level 1 in the file", AT_EASY + 1 + 10, &LEVEL_EASY_FLAG[10], 2, 1, 1},
        {"picture flag 3 in the file", AT_ART + 1 + 19, &ART_FLAG[19], 0, 3, 2},
        {"picture 0 in the file", AT_ART + 1 + 0, &ART_FLAG[0], 2, 0, 0},
    };
    for (const auto& c : cases)
        file[c.at] = c.inFile;
    file[AT_BEST + 1 + 5 * 7] = 9; // level 7's rank out of range
    writeFile(path("scores.bin"), bytesOf(file));
    // Memory is set up just before the read, since the result for a badge depends on both the old
    // value and the file's.
    for (const auto& c : cases)
        *c.flag = c.inMemory;
    // Differs from the 104 in the file, so the check below can tell that the page maximum was read
    // and not kept.
    BESTSCORES[3].maxPages = 55;

    initStatsFile();
    for (const auto& c : cases)
        EXPECT_EQ(*c.flag, c.expected) << c.name;
    const BestScore& l3 = BESTSCORES[3];
    EXPECT_EQ(l3.bestRank, 3);
    EXPECT_EQ(l3.bestScore, 101);
    EXPECT_EQ(l3.bestTime, 102);
    EXPECT_EQ(l3.bestPages, 103);
    EXPECT_EQ(l3.maxPages, 104) << "read, until the object loader counts the pages again";
    EXPECT_EQ(BESTSCORES[7].bestRank, 4) << "a rank outside 0..4 is none";
    EXPECT_EQ(BESTSCORES[0].bestRank, 2);
    EXPECT_EQ(BESTSCORES[16].bestTime, 5183999);
    EXPECT_EQ(readFile(path("scores.bin")), bytesOf(file)) << "reading a good file writes nothing";

    // What memory holds is what the next save writes.
    BESTSCORES[3].bestRank = 1;
    ASSERT_TRUE(scoresFileSave());
    // Memory is wiped between saving and reading, so the values checked next can only come from
    // the file.
    scoresSetInitialProgress();
    memset(BESTSCORES, 0, sizeof BESTSCORES);
    initStatsFile();
    EXPECT_EQ(BESTSCORES[3].bestRank, 1);
    EXPECT_EQ(BESTSCORES[3].bestScore, 101);
    for (const auto& c : cases)
        EXPECT_EQ(*c.flag, c.expected) << c.name << ", saved and read again";
}

TEST_F(ScoresFile, DamagedFilesAreSetAsideAndReadAsMissing)
{
    // The player's progress is in the file: its refusal is written to the log whatever DEBUG_FLAG holds.
    DEBUG_FLAG = 0;
    // A file of the right size with a single value replaced, so a refusal must come from the count
    // itself and not from the length.
    auto with = [](size_t at, int32_t v) {
        std::vector<int32_t> f = firstStartValues();
        f[at] = v;
        return bytesOf(f);
    };
    const std::string good = bytesOf(firstStartValues());
    // Counts are tried too high, too low, negative and at the i32 maximum. The cut at 976 bytes is
    // 4 * 244, exactly where the lessons block begins, so even a file ending on a block boundary
    // is refused for its size.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"1000 best results", with(AT_BEST, 1000), "block count out of range"},
        {"5000 badges", with(AT_BADGES, 5000), "block count out of range"},
        {"-1 lessons", with(AT_TUT, -1), "block count out of range"},
        {"12 lessons", with(AT_TUT, 12), "block count out of range"},
        {"16 levels", with(AT_LEVEL, 16), "block count out of range"},
        {"0 novice levels", with(AT_EASY, 0), "block count out of range"},
        {"2147483647 pictures", with(AT_ART, 2147483647), "block count out of range"},
        {"one byte short", good.substr(0, 1227), "wrong size"},
        {"cut after the badges", good.substr(0, 976), "wrong size"},
        {"one byte more", good + "x", "wrong size"},
        {"empty", "", "wrong size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What the previous case left must go first: several cases share the same reason and path,
        // so an old log line or an old .bad file could satisfy this case's checks.
        remove(path("scores.bin.bad").c_str());
        remove((userDir() + "errorLog.txt").c_str());
        writeFile(path("scores.bin"), c.bytes);
        // Marks in memory that tell three outcomes apart: the rank must return to 4, while the
        // page maximum 5 and the level flag 0 must survive the refusal.
        BESTSCORES[2] = {1, 2, 3, 4, 5};
        LEVEL_FLAG[5] = 0;
        initStatsFile();
        EXPECT_EQ(errorRaised, 0);
        EXPECT_EQ(BESTSCORES[2].bestRank, 4) << "nothing of the file is taken";
        EXPECT_EQ(BESTSCORES[2].maxPages, 5);
        EXPECT_EQ(LEVEL_FLAG[5], 0);
        EXPECT_EQ(readFile(path("scores.bin.bad")), c.bytes) << "the damaged file is kept aside";
        EXPECT_NE(log().find(std::string(c.reason) + ": " + path("scores.bin") + ", kept aside as " +
                             path("scores.bin.bad") + "; the progress saved in it is not read\n"),
                  std::string::npos)
            << log();
        // Read as missing: a scores file is written from memory at once.
        EXPECT_EQ(readFile(path("scores.bin")).size(), 1228u);
    }

    // Where the damaged file cannot be kept aside (a folder holds the name), the log says that too.
    remove(path("scores.bin.bad").c_str());
    ASSERT_EQ(mkdir(path("scores.bin.bad").c_str(), 0777), 0);
    // With a file inside it, the folder can be neither replaced by a rename nor deleted with
    // remove(), so the name stays taken.
    writeFile(path("scores.bin.bad") + "/x", "x");
    writeFile(path("scores.bin"), "short");
    initStatsFile();
    EXPECT_EQ(errorRaised, 0);
    EXPECT_NE(log().find("wrong size: " + path("scores.bin") + ", which could not be kept aside as " +
                         path("scores.bin.bad") + "; the progress saved in it is not read\n"),
              std::string::npos)
        << log();
}

TEST_F(ScoresFile, StatsFileIsImportedOnceThenRemoved)
{
    Stats s = fullStats();
    writeFile(path("stats.bin"), s.bytes());
    // Stands against the 99 that the older file holds as its fifth value.
    BESTSCORES[9].maxPages = 6;
    // Badge 156 lies past the 154 imported ones, so its 0 must stay, just as badge 155 keeps its
    // initial 2.
    BB_flag[156] = 0;

    initStatsFile();
    ASSERT_EQ(errorRaised, 0);
    for (int level = 0; level <= 16; level++) {
        const BestScore& b = BESTSCORES[level];
        EXPECT_EQ(b.bestRank, level % 4) << "level " << level;
        EXPECT_EQ(b.bestScore, 1000 + level) << "level " << level;
        EXPECT_EQ(b.bestTime, 20000 + level) << "level " << level;
        EXPECT_EQ(b.bestPages, level % 3) << "level " << level;
    }
    EXPECT_EQ(BESTSCORES[9].maxPages, 6) << "the fifth value is dropped";
    for (int i = 0; i < 154; i++)
        EXPECT_EQ(BB_flag[i], i % 3) << "badge " << i;
    EXPECT_EQ(BB_flag[155], 2);
    EXPECT_EQ(BB_flag[156], 0);
    EXPECT_EQ(TUT_FLAG[0], 0);
    EXPECT_EQ(TUT_FLAG[1], 1) << "only the first lesson is in the older file";
    EXPECT_EQ(LEVEL_FLAG[3], 1);
    EXPECT_EQ(LEVEL_FLAG[13], 2);
    EXPECT_EQ(LEVEL_FLAG[14], 0) << "a bonus level seen stays seen";
    EXPECT_EQ(LEVEL_FLAG[15], 1) << "a locked bonus level becomes new";
    EXPECT_EQ(LEVEL_FLAG[16], 0);
    EXPECT_EQ(ART_FLAG[4], 0);
    EXPECT_EQ(ART_FLAG[5], 2);

    EXPECT_FALSE(fileExists(path("stats.bin")));
    std::string saved = readFile(path("scores.bin"));
    ASSERT_EQ(saved.size(), 1228u);
    // Byte 24 is where level 1's record starts: 4 * (0 + 1 + 5). This shows that the imported
    // values reached the new file and not just memory.
    EXPECT_EQ(saved.substr(4 * (AT_BEST + 1 + 5), 8), bytesOf({1, 1001})) << "level 1's rank and score";
    // Once: the next start reads scores.bin, even when another stats.bin appears.
    writeFile(path("stats.bin"), fullStats().bytes());
    // Cleared so that 1001 must be read again. Both files hold that score, so it is the surviving
    // stats.bin that shows no second import took place, as an import removes it.
    BESTSCORES[1].bestScore = 0;
    initStatsFile();
    EXPECT_EQ(BESTSCORES[1].bestScore, 1001);
    EXPECT_TRUE(fileExists(path("stats.bin")));
}

TEST_F(ScoresFile, HostileStatsFilesAreNotImported)
{
    DEBUG_FLAG = 0; // the refusal is written to the log all the same
    Stats s = fullStats();
    const std::string full = s.bytes();
    // The next four variants each exceed one block's limit by a single entry, with counts that
    // match their data, so the file is well formed apart from being too large.
    Stats longer = s;
    longer.records.push_back({1, 2, 3, 4, 5});
    Stats moreBadges = s;
    moreBadges.badges.insert(moreBadges.badges.end(), 7, 0);
    Stats moreBytes = s;
    moreBytes.levelBytes.push_back(0);
    Stats moreArt = s;
    moreArt.art.push_back(0);
    // The 84 bytes cut off before the pictures are their count and 20 flags, 4 + 20 * 4, so that
    // file ends cleanly after the level bytes and fails for the missing count.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"18 records", longer.bytes(), "block count out of range"},
        {"23 badge groups", moreBadges.bytes(), "block count out of range"},
        {"17 level bytes", moreBytes.bytes(), "block count out of range"},
        {"21 pictures", moreArt.bytes(), "block count out of range"},
        {"-1 records", s.bytes(-1, 22, 16, 20), "block count out of range"},
        {"5000 badge groups", s.bytes(17, 5000, 16, 20), "block count out of range"},
        {"cut short", full.substr(0, full.size() - 1), "ends inside a block"},
        {"cut before the pictures", full.substr(0, full.size() - 84), "ends before a block"},
        {"a byte after the last block", full + "x", "has bytes after its last block"},
        {"three bytes", "abc", "ends before a block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass writes a scores.bin, and while one exists stats.bin is not looked at, so it
        // has to go before the next case.
        remove(path("scores.bin").c_str());
        remove((userDir() + "errorLog.txt").c_str());
        writeFile(path("stats.bin"), c.bytes);
        scoresSetInitialProgress();
        initStatsFile();
        EXPECT_EQ(errorRaised, 0);
        // A 1001 here would mean that records read before the fault was found had been kept.
        EXPECT_EQ(BESTSCORES[1].bestScore, 0);
        EXPECT_EQ(BB_flag[0], 2);
        EXPECT_EQ(readFile(path("scores.bin")), bytesOf(firstStartValues())) << "a first start's file";
        EXPECT_TRUE(fileExists(path("stats.bin"))) << "a file not imported is not removed";
        EXPECT_NE(log().find(std::string(c.reason) + ": " + path("stats.bin") + "\n"), std::string::npos);
    }
}

TEST_F(ScoresFile, AFailedSaveIsFatalAndLeavesTheFilesAsTheyWere)
{
    // A folder where the temporary file would go makes every save fail.
    initStatsFile();
    const std::string before = readFile(path("scores.bin"));
    ASSERT_EQ(mkdir(path("scores.bin.tmp").c_str(), 0777), 0);
    // A change that exists only in memory: if the failed save touched scores.bin, the comparison
    // with the earlier bytes would show it.
    BESTSCORES[1].bestScore = 500;
    EXPECT_FALSE(scoresFileSave());
    EXPECT_EQ(errorRaised, 1);
    EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
    EXPECT_NE(log().find("IO ERROR: Can't create: " + path("scores.bin")), std::string::npos);
    EXPECT_EQ(readFile(path("scores.bin")), before) << "the previous file is whole";

    // The older file is removed only once its progress is saved.
    remove(path("scores.bin").c_str());
    writeFile(path("stats.bin"), fullStats().bytes());
    // The flag is still 1 from the failed save above; without clearing it, the next check would
    // pass whatever initStatsFile did.
    errorRaised = 0;
    initStatsFile();
    EXPECT_EQ(errorRaised, 1);
    EXPECT_TRUE(fileExists(path("stats.bin")));
    EXPECT_FALSE(fileExists(path("scores.bin")));
}

TEST_F(ScoresFile, DeleteAllDataRemovesTheSaveFilesAndResetsTheBestResults)
{
    DEBUG_FLAG = 1;
    initStatsFile();
    std::vector<std::string> checkpoints;
    // 11 levels in two modes give 22 paths, the normal one first, so index 0 is level 1 normal and
    // index 21 is level 11 easy.
    for (int level = 1; level <= 11; level++)
        for (int easy = 0; easy <= 1; easy++) {
            checkpoints.push_back(checkpointFilePath(level, easy));
            writeFile(checkpoints.back(), std::string("\xff\xff\xff\xff", 4));
        }
    EXPECT_EQ(checkpoints[0], path("checkpoint01.bin"));
    EXPECT_EQ(checkpoints[21], path("checkpointeasy11.bin"));
    writeFile(path("LEADERBOARD01.LBD"), "board");
    // Every entry gets non-default values, entry 0 included, and a page maximum of its own (level
    // 5 has 15), so the reset can be checked field by field.
    for (int level = 0; level <= 16; level++)
        BESTSCORES[level] = {1, 2000, 3000, 4, 10 + level};
    CHECKPOINT_FILES[3] = CHECKPOINT_FILES[20] = 1;
    LEVEL_FLAG[5] = 0;
    BB_flag[9] = 1;

    deleteAllData();
    for (int level = 1; level <= 16; level++) {
        const BestScore& b = BESTSCORES[level];
        EXPECT_TRUE(b.bestRank == 4 && b.bestScore == 0 && b.bestTime == 5183999 && b.bestPages == 0)
            << "level " << level;
        EXPECT_EQ(b.maxPages, 10 + level) << "level " << level << ": the page count stays";
    }
    EXPECT_EQ(BESTSCORES[0].bestScore, 2000) << "entry 0 is not a level";
    for (int32_t f : CHECKPOINT_FILES)
        EXPECT_EQ(f, 0);
    EXPECT_EQ(LEVEL_FLAG[5], 0) << "the progress arrays are the caller's";
    EXPECT_EQ(BB_flag[9], 1);
    EXPECT_FALSE(fileExists(path("scores.bin")));
    for (const std::string& c : checkpoints)
        EXPECT_FALSE(fileExists(c)) << c;
    EXPECT_TRUE(fileExists(path("LEADERBOARD01.LBD")));
    EXPECT_FALSE(fileExists(path("scores.bin.tmp")));

    // With nothing left to remove, every failure is only logged.
    deleteAllData();
    // Unlike a failed save, a failed removal does not raise the error flag.
    EXPECT_EQ(errorRaised, 0);
    EXPECT_NE(log().find("scores.bin FILE IO remove error: -1\n"), std::string::npos);
    // The last of the 22 paths is checked, which shows that the earlier failures did not stop the
    // loop over the checkpoint files.
    EXPECT_NE(log().find("*.bin FILE IO remove error: " + checkpoints[21] + "\n"), std::string::npos);
}

} // namespace
