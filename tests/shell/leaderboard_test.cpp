// The local leaderboards: insertion into both tables with the replay files they keep and drop, the board
// file's bytes, replay names that are refused, damaged board files and reading an entry's replay back.
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/input.h"
#include "shell/leaderboard.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace {

std::string le32(int32_t v)
{
    std::string s;
    for (int b = 0; b < 4; b++)
        s += char((uint32_t)v >> (8 * b));
    return s;
}
int32_t get32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int b = 0; b < 4; b++)
        v |= uint32_t(uint8_t(s[at + b])) << (8 * b);
    return int32_t(v);
}

// One cell of a board file, written and read here from the file's layout: row r, kind k at 1032r + 516k.
struct Cell {
    int row, kind;
    int32_t value;
    std::string path, name;
};
std::string boardFile(const std::vector<Cell>& cells)
{
    std::string b(20640, '\0');
    for (const Cell& c : cells) {
        size_t at = 1032 * c.row + 516 * c.kind;
        b.replace(at, 4, le32(c.value));
        b.replace(at + 4, c.path.size(), c.path);
        b.replace(at + 260, c.name.size(), c.name);
    }
    return b;
}
Cell cellOf(const std::string& b, int row, int kind)
{
    size_t at = 1032 * row + 516 * kind;
    return {row, kind, get32(b, at), std::string(b.c_str() + at + 4), std::string(b.c_str() + at + 260)};
}

// A replay file of level `level` holding the pairs (value, count).
std::string replayBytes(int32_t level, const std::string& pairs)
{
    return le32(level) + le32(int32_t(pairs.size()) - 1) + pairs;
}

class Leaderboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        inputInit();
        fresh();
    }
    // A new save folder with no boards, and a recording of level 1 to upload.
    static void fresh()
    {
        freshHome();
        initCheckpointFile();
        memset(LeaderBoards, 0, sizeof LeaderBoards);
        snprintf(STM_NAME, sizeof STM_NAME, "Newcomer");
        record(1, std::string("\x05\x0a\x09\x02", 4));
        RawInputOverflow = 0;
    }
    void TearDown() override
    {
        inputCleanup();
        DEBUG_FLAG = 0;
    }
    static std::string path(const std::string& name) { return std::string(Dir) + "/" + name; }
    static std::string log() { return readFile(userDir() + "errorLog.txt"); }
    // The recording an upload stores.
    static void record(int32_t level, const std::string& pairs)
    {
        RawInputLevel = level;
        RecCompressedInd = int32_t(pairs.size()) - 1;
        memcpy(RecCompressed, pairs.data(), pairs.size());
    }
    static std::set<std::string> replayFiles()
    {
        std::set<std::string> names;
        DIR* d = opendir(Dir);
        while (dirent* e = d ? readdir(d) : nullptr) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".sta") == 0)
                names.insert(n);
        }
        if (d)
            closedir(d);
        return names;
    }
};

// A column of the board of level 1 filled from values, each entry with a replay file of its own.
std::vector<Cell> column(int kind, const std::vector<int32_t>& values)
{
    std::vector<Cell> cells;
    for (size_t r = 0; r < values.size(); r++)
        cells.push_back({int(r), kind, values[r], "01" + std::to_string(kind) + std::to_string(1000 + r) + ".sta",
                         "P" + std::to_string(r)});
    return cells;
}

std::vector<int32_t> run(int32_t from, int32_t step, int n)
{
    std::vector<int32_t> v;
    for (int i = 0; i < n; i++)
        v.push_back(from + step * i);
    return v;
}

TEST_F(Leaderboard, UploadsInsertBelowEqualValuesAndDropTheReplayThatFallsOff)
{
    const struct {
        const char* name;
        int kind;
        std::vector<int32_t> before;
        int32_t value;
        int check;
        int row; // where the new entry lands, -1 when it does not enter
    } cases[] = {
        {"empty board", LB_KIND_SCORE, {}, 700, 1, 0},
        {"scores 900 800 800 500 and 800", LB_KIND_SCORE, {900, 800, 800, 500}, 800, 1, 3},
        {"the best score", LB_KIND_SCORE, {900, 800}, 901, 1, 0},
        {"times 100 200 and 150", LB_KIND_TIME, {100, 200}, 150, 1, 1},
        {"times 100 200 and 200", LB_KIND_TIME, {100, 200}, 200, 1, 2},
        {"full time table, worst 3000, and 3000", LB_KIND_TIME, run(1100, 100, 20), 3000, 0, -1},
        {"full time table and a better time", LB_KIND_TIME, run(1100, 100, 20), 1150, 1, 1},
        {"full score table and a worse score", LB_KIND_SCORE, run(2000, -10, 20), 1800, 0, -1},
        {"full score table and the best score", LB_KIND_SCORE, run(2000, -10, 20), 5000, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        std::vector<Cell> cells = column(c.kind, c.before);
        // The other table of the board must not move.
        cells.push_back({0, 1 - c.kind, 4242, "01" + std::to_string(1 - c.kind) + "5.sta", "Other"});
        for (const Cell& cell : cells)
            writeFile(path(cell.path), replayBytes(1, std::string("\x01\x01", 2)));
        writeFile(path("LEADERBOARD01.LBD"), boardFile(cells));

        EXPECT_EQ(STA_UploadCheck(1, c.kind, c.value), c.check);
        time_t t0 = time(nullptr);
        STA_Upload(1, c.kind, c.value, RecCompressed, RecCompressedInd);
        ASSERT_EQ(errorRaised, 0);

        // The expected column: the new entry at its row, the rows under it one lower, at most 20.
        std::vector<Cell> want = column(c.kind, c.before);
        if (c.row >= 0)
            want.insert(want.begin() + c.row, {c.row, c.kind, c.value, "", "Newcomer"});
        std::vector<Cell> dropped;
        if (want.size() > 20) {
            dropped.push_back(want.back());
            want.pop_back();
        }
        const std::string board = readFile(path("LEADERBOARD01.LBD"));
        ASSERT_EQ(board.size(), 20640u);
        std::set<std::string> referenced = {"01" + std::to_string(1 - c.kind) + "5.sta"};
        for (int r = 0; r < 20; r++) {
            Cell got = cellOf(board, r, c.kind);
            if (r >= (int)want.size()) {
                EXPECT_EQ(got.value, 0) << "row " << r << " stays empty";
                continue;
            }
            EXPECT_EQ(got.value, want[r].value) << "row " << r;
            EXPECT_EQ(got.name, want[r].name) << "row " << r;
            EXPECT_EQ(STA_GetPlayerName(1, c.kind, r), want[r].name) << "row " << r;
            if (r == c.row) {
                // "01" + kind + the upload time + ".sta", in the save folder.
                std::string prefix = "01" + std::to_string(c.kind);
                ASSERT_TRUE(leaderboardReplayNameOk(got.path.c_str(), 1, c.kind)) << got.path;
                long long t = std::stoll(got.path.substr(3));
                EXPECT_TRUE(t >= t0 && t <= t0 + 2) << got.path;
                EXPECT_EQ(readFile(path(got.path)), replayBytes(1, std::string("\x05\x0a\x09\x02", 4)));
            } else {
                EXPECT_EQ(got.path, want[r].path) << "row " << r;
            }
            referenced.insert(got.path);
        }
        EXPECT_EQ(cellOf(board, 0, 1 - c.kind).value, 4242);
        // Every replay file left belongs to an entry; the one that fell off is gone, the new one too when
        // it did not enter.
        EXPECT_EQ(replayFiles(), referenced);
        for (const Cell& d : dropped)
            EXPECT_FALSE(fileExists(path(d.path))) << d.path;
    }
}

TEST_F(Leaderboard, TheFileOnDiskDecidesNotAStaleBoardInMemory)
{
    // A full board on disk that memory has never read: a worse score neither qualifies nor erases it.
    std::vector<Cell> cells = column(LB_KIND_SCORE, run(2000, -10, 20));
    for (const Cell& cell : cells)
        writeFile(path(cell.path), replayBytes(1, std::string("\x01\x01", 2)));
    writeFile(path("LEADERBOARD01.LBD"), boardFile(cells));
    EXPECT_EQ(STA_UploadCheck(1, LB_KIND_SCORE, 10), 0);
    memset(LeaderBoards, 0, sizeof LeaderBoards);
    STA_Upload(1, LB_KIND_SCORE, 10, RecCompressed, RecCompressedInd);
    std::string board = readFile(path("LEADERBOARD01.LBD"));
    for (int r = 0; r < 20; r++)
        EXPECT_EQ(cellOf(board, r, LB_KIND_SCORE).value, 2000 - 10 * r) << "row " << r;
    EXPECT_EQ(replayFiles().size(), 20u);

    // Values that a row cannot hold, and cells that do not exist.
    EXPECT_EQ(STA_UploadCheck(2, LB_KIND_SCORE, 0), 0) << "0 reads as an empty row";
    EXPECT_EQ(STA_UploadCheck(2, LB_KIND_TIME, -5), 0);
    EXPECT_EQ(STA_UploadCheck(17, LB_KIND_TIME, 100), 0);
    EXPECT_EQ(STA_UploadCheck(2, 2, 100), 0);
    STA_Upload(2, LB_KIND_SCORE, 0, RecCompressed, RecCompressedInd);
    STA_Upload(0, LB_KIND_SCORE, 10, RecCompressed, RecCompressedInd);
    EXPECT_FALSE(fileExists(path("LEADERBOARD02.LBD")));
    EXPECT_FALSE(fileExists(path("LEADERBOARD00.LBD")));
    EXPECT_STREQ(STA_GetPlayerName(1, 0, 20), "");
    EXPECT_STREQ(STA_GetPlayerUGC(-1, 0, 0), "");
    EXPECT_EQ(STA_GetPlayerScore(1, 3, 0), 0);
}

TEST_F(Leaderboard, AnUploadWithoutItsRecordingStoresNoReplay)
{
    DEBUG_FLAG = 1;
    const struct {
        const char* name;
        int32_t level;
        int32_t overflow;
    } cases[] = {
        {"no recording (level 0)", 0, 0},
        {"a recording of another level", 2, 0},
        {"an incomplete recording", 1, 1},
    };
    int32_t value = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawInputLevel = c.level;
        RawInputOverflow = c.overflow;
        STA_Upload(1, LB_KIND_SCORE, value, RecCompressed, RecCompressedInd);
        EXPECT_EQ(errorRaised, 0);
        EXPECT_TRUE(replayFiles().empty());
        EXPECT_EQ(cellOf(readFile(path("LEADERBOARD01.LBD")), 0, LB_KIND_SCORE).value, value);
        EXPECT_STREQ(STA_GetPlayerUGC(1, LB_KIND_SCORE, 0), "");
        EXPECT_FALSE(STA_DownloadUSG(1, LB_KIND_SCORE, 0, RecCompressed, &RecCompressedInd));
        value += 100;
    }
    EXPECT_NE(log().find("Leaderboard entry stored without its replay: " + path("LEADERBOARD01.LBD")),
              std::string::npos);
}

TEST_F(Leaderboard, ReplayNamesNeverCollide)
{
    // Files already holding the names of the next seconds are never written over: the upload takes a later
    // second. No entry names them, so the board's write then removes them.
    long long now = (long long)time(nullptr);
    std::set<std::string> taken;
    for (long long t = now; t <= now + 3; t++) {
        taken.insert("011" + std::to_string(t) + ".sta");
        writeFile(path("011" + std::to_string(t) + ".sta"), "someone else's");
    }
    STA_Upload(1, LB_KIND_TIME, 500, RecCompressed, RecCompressedInd);
    ASSERT_EQ(errorRaised, 0);
    std::string first = STA_GetPlayerUGC(1, LB_KIND_TIME, 0);
    EXPECT_EQ(taken.count(first), 0u) << first;
    EXPECT_EQ(replayFiles(), std::set<std::string>{first});
    STA_Upload(1, LB_KIND_TIME, 400, RecCompressed, RecCompressedInd);
    ASSERT_EQ(errorRaised, 0);
    std::string a = STA_GetPlayerUGC(1, LB_KIND_TIME, 0), b = STA_GetPlayerUGC(1, LB_KIND_TIME, 1);
    EXPECT_EQ(b, first);
    EXPECT_NE(a, b);
    EXPECT_EQ(readFile(path(a)), replayBytes(1, std::string("\x05\x0a\x09\x02", 4)));
    EXPECT_EQ(readFile(path(b)), readFile(path(a)));
}

TEST_F(Leaderboard, AReplayFileThatCannotBeCreatedIsFatal)
{
    STA_Upload(1, LB_KIND_SCORE, 300, RecCompressed, RecCompressedInd);
    const std::string before = readFile(path("LEADERBOARD01.LBD"));
    snprintf(Dir, sizeof Dir, "%s", (userDir() + "no-such-folder/").c_str());
    STA_Upload(1, LB_KIND_SCORE, 900, RecCompressed, RecCompressedInd);
    EXPECT_EQ(errorRaised, 1);
    EXPECT_NE(log().find("IO ERROR: Can't create: " + userDir() + "no-such-folder//01"), std::string::npos);
    EXPECT_EQ(LeaderBoards[1].rows[0][0].value, 300) << "nothing is inserted";
    initCheckpointFile();
    EXPECT_EQ(readFile(path("LEADERBOARD01.LBD")), before);
}

TEST_F(Leaderboard, NamesThatAreNotTheGamesOwnAreNeverOpenedOrRemoved)
{
    const std::string outside = std::string(getenv("HOME")) + "/sentinel.sta";
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"an absolute path", outside},
        {"a path up and out", "../../../sentinel.sta"},
        {"a good name, then up and out", "0101700000000.sta/../../../../sentinel.sta"},
        {"another board's name", "0201700000000.sta"},
        {"the other table's name", "0111700000000.sta"},
        {"no time", "010.sta"},
        {"not a replay", "0101700000000.txt"},
        {"letters in the time", "01017000x.sta"},
        {"a name that runs on", "0101700000000.sta.x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        writeFile(outside, "keep me");
        writeFile(path("0201700000000.sta"), "keep me");
        writeFile(path("0111700000000.sta"), "keep me");
        std::vector<Cell> cells = column(LB_KIND_SCORE, run(2000, -10, 20));
        cells[19].path = c.path;
        cells[18].path = c.path;
        // The time table's own entry for that file, so it is no leftover of the board.
        cells.push_back({0, LB_KIND_TIME, 600, "0111700000000.sta", "Timer"});
        writeFile(path("LEADERBOARD01.LBD"), boardFile(cells));

        // Read from the file: the name is dropped, so the entry reads as having no replay.
        STDA_DownloadBoard(1);
        EXPECT_STREQ(STA_GetPlayerUGC(1, LB_KIND_SCORE, 19), "");
        EXPECT_EQ(STA_GetPlayerScore(1, LB_KIND_SCORE, 19), 1810);
        EXPECT_FALSE(STA_DownloadUSG(1, LB_KIND_SCORE, 18, RecCompressed, &RecCompressedInd));
        EXPECT_NE(log().find("Leaderboard replay name refused: " + path("LEADERBOARD01.LBD")), std::string::npos);

        // Put in memory by other means, with no board file to read again, it is still neither opened nor
        // removed when its entry falls off.
        remove(path("LEADERBOARD01.LBD").c_str());
        for (int r : {18, 19})
            snprintf(LeaderBoards[1].rows[r][0].path, LB_TEXT_SIZE, "%s", c.path.c_str());
        RecCompressedInd = 3;
        EXPECT_FALSE(STA_DownloadUSG(1, LB_KIND_SCORE, 18, RecCompressed, &RecCompressedInd));
        EXPECT_EQ(RecCompressedInd, 3);
        STA_Upload(1, LB_KIND_SCORE, 5000, RecCompressed, RecCompressedInd);
        EXPECT_EQ(STA_GetPlayerScore(1, LB_KIND_SCORE, 19), 1820) << "the old row 19 fell off";
        EXPECT_EQ(readFile(outside), "keep me");
        EXPECT_EQ(readFile(path("0201700000000.sta")), "keep me");
        EXPECT_EQ(readFile(path("0111700000000.sta")), "keep me");
        EXPECT_EQ(errorRaised, 0);
    }
}

TEST_F(Leaderboard, DamagedBoardFilesReadAsEmptyBoards)
{
    // Refusals and repairs are written to the log whatever DEBUG_FLAG holds.
    DEBUG_FLAG = 0;
    const std::string good = boardFile(column(LB_KIND_TIME, {300, 400}));
    const struct {
        const char* name;
        std::string bytes;
        int32_t row0; // the time in row 0 afterwards
    } cases[] = {
        {"empty", "", 0},
        {"one byte short", good.substr(0, 20639), 0},
        {"one byte more", good + "x", 0},
        {"a value of 0 with a name and a replay", boardFile({{0, 1, 0, "0111000.sta", "ghost"}}), 0},
        {"a negative value", boardFile({{0, 1, -50, "0111000.sta", "minus"}}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LeaderBoards[1].rows[0][1].value = 123;
        writeFile(path("LEADERBOARD01.LBD"), c.bytes);
        STDA_DownloadBoard(1);
        EXPECT_EQ(STA_GetPlayerScore(1, LB_KIND_TIME, 0), c.row0);
        EXPECT_STREQ(STA_GetPlayerName(1, LB_KIND_TIME, 0), "") << "an empty row has no name";
        EXPECT_STREQ(STA_GetPlayerUGC(1, LB_KIND_TIME, 0), "") << "nor a replay";
    }
    EXPECT_NE(log().find("Leaderboard file refused: " + path("LEADERBOARD01.LBD") + ": it is not 20640 bytes"),
              std::string::npos);

    // Texts without their terminators are cut at 255 bytes; the name beyond is not kept, and the log says so.
    std::string unterminated(20640, 'A');
    writeFile(path("LEADERBOARD01.LBD"), unterminated);
    STDA_DownloadBoard(1);
    EXPECT_NE(log().find("Leaderboard file repaired: " + path("LEADERBOARD01.LBD") +
                         ": a name with no terminator is cut to 255 bytes; every entry is kept\n"),
              std::string::npos);
    EXPECT_EQ(STA_GetPlayerScore(1, LB_KIND_SCORE, 19), 0x41414141);
    EXPECT_EQ(strlen(STA_GetPlayerName(1, LB_KIND_SCORE, 19)), 255u);
    EXPECT_STREQ(STA_GetPlayerUGC(1, LB_KIND_SCORE, 19), "");
    STDA_UploadBoard(1);
    std::string written = readFile(path("LEADERBOARD01.LBD"));
    EXPECT_EQ(cellOf(written, 3, 1).name, std::string(255, 'A'));
    EXPECT_EQ(written[1032 * 3 + 516 + 260 + 255], '\0');

    // A missing file leaves the board in memory as it was.
    remove(path("LEADERBOARD01.LBD").c_str());
    STDA_DownloadBoard(1);
    EXPECT_EQ(STA_GetPlayerScore(1, LB_KIND_SCORE, 19), 0x41414141);
    EXPECT_EQ(errorRaised, 0);
}

TEST_F(Leaderboard, RowsOutOfOrderAreSortedWithEveryEntryKept)
{
    const struct {
        const char* name;
        int kind;
        std::vector<int32_t> values; // rows 0.. of the file; 0 or less is an empty row
        std::vector<int> order;      // the file's rows in the order they read
    } cases[] = {
        {"scores out of order", LB_KIND_SCORE, {500, 900, 0, 800}, {1, 3, 0}},
        {"times below an empty row", LB_KIND_TIME, {0, 300, 200}, {2, 1}},
        {"times below a negative one", LB_KIND_TIME, {250, -4, 100}, {2, 0}},
        {"equal values keep their order", LB_KIND_TIME, {400, 300, 400}, {1, 0, 2}},
        {"already in order", LB_KIND_SCORE, {900, 900, 100}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        std::vector<Cell> cells = column(c.kind, c.values);
        for (const Cell& cell : cells)
            writeFile(path(cell.path), replayBytes(1, std::string("\x01\x01", 2)));
        writeFile(path("LEADERBOARD01.LBD"), boardFile(cells));
        STDA_DownloadBoard(1);
        for (int r = 0; r < LB_ROWS; r++) {
            const Cell* want = r < (int)c.order.size() ? &cells[c.order[r]] : nullptr;
            EXPECT_EQ(STA_GetPlayerScore(1, c.kind, r), want ? want->value : 0) << "row " << r;
            EXPECT_EQ(STA_GetPlayerName(1, c.kind, r), want ? want->name : "") << "row " << r;
            EXPECT_EQ(STA_GetPlayerUGC(1, c.kind, r), want ? want->path : "") << "row " << r;
        }
        const bool repaired = c.order != std::vector<int>{0, 1, 2};
        EXPECT_EQ(log().find("Leaderboard file repaired: " + path("LEADERBOARD01.LBD") +
                             ": rows that were not best first are sorted; every entry is kept\n") != std::string::npos,
                  repaired)
            << log();

        // An upload now lands where the order says, and every entry keeps its replay.
        int32_t value = c.kind == LB_KIND_SCORE ? 850 : 350;
        STA_Upload(1, c.kind, value, RecCompressed, RecCompressedInd);
        ASSERT_EQ(errorRaised, 0);
        const std::string board = readFile(path("LEADERBOARD01.LBD"));
        for (int r = 1; r < LB_ROWS && cellOf(board, r, c.kind).value != 0; r++)
            EXPECT_FALSE(c.kind == LB_KIND_SCORE ? cellOf(board, r, c.kind).value > cellOf(board, r - 1, c.kind).value
                                                 : cellOf(board, r, c.kind).value < cellOf(board, r - 1, c.kind).value)
                << "row " << r << " of the board written";
        for (int row : c.order)
            EXPECT_TRUE(fileExists(path(cells[row].path))) << cells[row].path;
    }
}

TEST_F(Leaderboard, ReplaysNoEntryNamesGoWithTheBoardsNextWrite)
{
    // Left by a run stopped between its replay's write and the board's: the board's own names, unnamed.
    const std::vector<std::string> orphans = {"0102000.sta", "0112000.sta", "010-7.sta"};
    // Everything else stays: the entries' replays, other boards' names (board 10's too), other files and a
    // folder that has a replay's name.
    const std::vector<std::string> kept = {"0101000.sta",  "0111000.sta",     "0202000.sta",
                                           "1012000.sta",  "0102000.sta.tmp", "010abc.sta",
                                           "playback.rpy", "notes.txt",       "LEADERBOARD02.LBD"};
    writeFile(path("LEADERBOARD01.LBD"),
              boardFile({{0, LB_KIND_SCORE, 900, "0101000.sta", "A"}, {0, LB_KIND_TIME, 300, "0111000.sta", "B"}}));
    for (const std::string& name : orphans)
        writeFile(path(name), replayBytes(1, std::string("\x01\x01", 2)));
    for (const std::string& name : kept)
        writeFile(path(name), replayBytes(1, std::string("\x01\x01", 2)));
    ASSERT_EQ(mkdir(path("0103000.sta").c_str(), 0777), 0);

    // A board that cannot be written (a folder stands in its place) removes nothing: the one on disk may still
    // name them.
    STDA_DownloadBoard(1);
    const std::string board = path("LEADERBOARD01.LBD");
    ASSERT_EQ(rename(board.c_str(), (board + ".keep").c_str()), 0);
    ASSERT_EQ(mkdir(board.c_str(), 0777), 0);
    STDA_UploadBoard(1);
    ASSERT_EQ(rmdir(board.c_str()), 0);
    ASSERT_EQ(rename((board + ".keep").c_str(), board.c_str()), 0);
    for (const std::string& name : orphans)
        EXPECT_TRUE(fileExists(path(name))) << name;

    STA_Upload(1, LB_KIND_SCORE, 700, RecCompressed, RecCompressedInd);
    ASSERT_EQ(errorRaised, 0);
    for (const std::string& name : orphans)
        EXPECT_FALSE(fileExists(path(name))) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fileExists(path(name))) << name;
    EXPECT_TRUE(fileExists(path("0103000.sta")));
    EXPECT_TRUE(fileExists(path(STA_GetPlayerUGC(1, LB_KIND_SCORE, 1)))) << "the new entry's replay";
}

TEST_F(Leaderboard, AnEntrysReplayIsReadBackOrNothingChanges)
{
    record(3, std::string("\x07\x20\x12\x05\x00\x30", 6));
    STA_Upload(3, LB_KIND_SCORE, 9000, RecCompressed, RecCompressedInd);
    ASSERT_EQ(errorRaised, 0);
    const std::string name = STA_GetPlayerUGC(3, LB_KIND_SCORE, 0);

    // Into the recording buffers, and into a buffer of the caller's.
    record(1, std::string("\x01\x01", 2));
    int32_t length = -7;
    ASSERT_TRUE(STA_DownloadUSG(3, LB_KIND_SCORE, 0, RecCompressed, &length));
    EXPECT_EQ(RawInputLevel, 3);
    EXPECT_EQ(RecCompressedInd, 5);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(std::string((const char*)RecCompressed, 6), std::string("\x07\x20\x12\x05\x00\x30", 6));
    std::vector<uint8_t> mine(REC_COMPRESSED_SIZE, 0xEE);
    ASSERT_TRUE(STA_DownloadUSG(3, LB_KIND_SCORE, 0, mine.data(), &length));
    EXPECT_EQ(std::string((const char*)mine.data(), 7), std::string("\x07\x20\x12\x05\x00\x30\xEE", 7));
    ASSERT_TRUE(decodeRecording());
    EXPECT_EQ(RawInputIndex, 32 + 5 + 48);

    // A replay file that fails its checks is refused with a log line whatever DEBUG_FLAG holds (a missing one
    // is a diagnostic); the buffers keep what they held.
    const struct {
        const char* name;
        std::string bytes; // empty: no file
        const char* reason;
    } cases[] = {
        {"missing", "", "Can't open to read"},
        {"another level", replayBytes(4, std::string("\x01\x01", 2)), "Replay of another level"},
        {"level 99", replayBytes(99, std::string("\x01\x01", 2)), "Replay level out of range"},
        {"even length", le32(3) + le32(2) + "abc", "Replay length out of range"},
        {"a length past its buffer", le32(3) + le32(2000001) + "ab", "Replay length out of range"},
        {"one byte short", replayBytes(3, std::string("\x01\x01\x02\x02", 4)).substr(0, 11),
         "Replay size does not match its length"},
        {"seven bytes", "1234567", "Replay file too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        remove((userDir() + "errorLog.txt").c_str());
        remove(path(name).c_str());
        DEBUG_FLAG = c.bytes.empty();
        if (!c.bytes.empty())
            writeFile(path(name), c.bytes);
        record(2, std::string("\x04\x04", 2));
        length = -7;
        EXPECT_FALSE(STA_DownloadUSG(3, LB_KIND_SCORE, 0, RecCompressed, &length));
        EXPECT_EQ(errorRaised, 0) << "a bad replay never ends the game";
        EXPECT_EQ(RawInputLevel, 2);
        EXPECT_EQ(RecCompressedInd, 1);
        EXPECT_EQ(RecCompressed[0], 4);
        EXPECT_EQ(length, -7);
        EXPECT_NE(log().find(std::string(c.reason) + ": " + path(name) + "\n"), std::string::npos);
    }
}

TEST(LeaderboardNames, TheGamesOwnReplayNames)
{
    const struct {
        const char* name;
        int board, kind;
        bool ok;
    } cases[] = {
        {"0311700000000.sta", 3, 1, true},  {"1601.sta", 16, 0, true},
        {"010-5.sta", 1, 0, true},          {"0311700000000.sta", 3, 0, false},
        {"0311700000000.sta", 4, 1, false}, {"311700000000.sta", 3, 1, false},
        {"031.sta", 3, 1, false},           {"031--5.sta", 3, 1, false},
        {"0311700000000.STA", 3, 1, false}, {"031170000000000000000000.sta", 3, 1, false},
        {"03117/../0.sta", 3, 1, false},    {"", 3, 1, false},
        {"0021.sta", 0, 2, false},          {"1701.sta", 17, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leaderboardReplayNameOk(c.name, c.board, c.kind), c.ok)
            << c.name << " for board " << c.board << " kind " << c.kind;
}

} // namespace
