// The local leaderboards and their replay files.
#include "shell/leaderboard.h"

#include "shell/config.h"
#include "shell/filedata.h"
#include "shell/folders.h"
#include "shell/log.h"
#include "shell/replay.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

LeaderboardBoard LeaderBoards[LB_BOARDS];

namespace {

// Tries of a replay name after the upload time: the next seconds, when a file or an entry has the name.
constexpr int NAME_TRIES = 1000;

bool validBoard(int board) { return board >= 1 && board < LB_BOARDS; }
bool validCell(int board, int kind, int rank)
{
    return validBoard(board) && kind >= 0 && kind < LB_KINDS && rank >= 0 && rank < LB_ROWS;
}

std::string boardPath(int board)
{
    char name[32];
    snprintf(name, sizeof name, "LEADERBOARD%02d.LBD", board);
    return saveFilePath(name);
}

bool better(int kind, int32_t a, int32_t b) { return kind == LB_KIND_SCORE ? a > b : a < b; }

// A text field of the file: always terminated, nothing kept after the terminator.
void takeText(char* dest, const uint8_t* src)
{
    memcpy(dest, src, LB_TEXT_SIZE);
    dest[LB_TEXT_SIZE - 1] = '\0';
    size_t n = strlen(dest);
    memset(dest + n, 0, LB_TEXT_SIZE - n);
}

// Puts a column best first with its empty rows last, equal values in the order they had; false when it
// already was. The upload's insertion relies on this order.
bool sortColumn(LeaderboardBoard& b, int kind)
{
    bool ordered = true;
    for (int r = 1; r < LB_ROWS; r++) {
        int32_t above = b.rows[r - 1][kind].value, v = b.rows[r][kind].value;
        if (v != 0 && (above == 0 || better(kind, v, above)))
            ordered = false;
    }
    if (ordered)
        return false;
    std::vector<LeaderboardEntry> entries;
    for (const auto& row : b.rows)
        if (row[kind].value != 0)
            entries.push_back(row[kind]);
    std::stable_sort(entries.begin(), entries.end(), [kind](const LeaderboardEntry& x, const LeaderboardEntry& y) {
        return better(kind, x.value, y.value);
    });
    for (int r = 0; r < LB_ROWS; r++)
        b.rows[r][kind] = r < (int)entries.size() ? entries[r] : LeaderboardEntry{};
    return true;
}

// Every entry of a board file is kept: rows out of order are sorted and a name without its terminator is cut,
// and the log says so whatever DEBUG_FLAG holds. Only a replay name the game would not make is dropped.
void parseBoard(const std::vector<uint8_t>& bytes, LeaderboardBoard& b, int board, const std::string& path)
{
    bool nameRefused = false, nameCut = false;
    for (int r = 0; r < LB_ROWS; r++)
        for (int k = 0; k < LB_KINDS; k++) {
            const uint8_t* p = bytes.data() + 1032 * r + 516 * k;
            LeaderboardEntry& e = b.rows[r][k];
            e.value = readI32(p);
            takeText(e.path, p + 4);
            takeText(e.name, p + 260);
            if (e.value <= 0) {
                e = {}; // an empty row holds nothing to show, open or remove
                continue;
            }
            if (!memchr(p + 260, 0, LB_TEXT_SIZE))
                nameCut = true;
            if (e.path[0] && !leaderboardReplayNameOk(e.path, board, k)) {
                nameRefused = true;
                memset(e.path, 0, sizeof e.path);
            }
        }
    bool sorted = false;
    for (int k = 0; k < LB_KINDS; k++)
        sorted = sortColumn(b, k) || sorted;

    if (nameRefused)
        lognote("Leaderboard replay name refused:", (path + " (the entry stays, without its replay)").c_str());
    if (sorted || nameCut) {
        std::string detail = path + ":";
        if (sorted)
            detail += " rows that were not best first are sorted;";
        if (nameCut)
            detail += " a name with no terminator is cut to 255 bytes;";
        detail += " every entry is kept";
        lognote("Leaderboard file repaired:", detail.c_str());
    }
}

// The column holds an entry with this replay name.
bool nameInColumn(int board, int kind, const std::string& name)
{
    for (const auto& row : LeaderBoards[board].rows)
        if (name == row[kind].path)
            return true;
    return false;
}

// Creates a replay file of the current recording under a name no file and no entry of the column has.
// Returns the name; empty when it could not be created (then the path tried is in `path`).
std::string createReplayFile(int board, int kind, std::string& path)
{
    long long t = (long long)time(nullptr);
    for (int tries = 0; tries < NAME_TRIES; tries++, t++) {
        char name[64];
        snprintf(name, sizeof name, "%02d%d%lld.sta", board, kind, t);
        path = saveFilePath(name);
        if (nameInColumn(board, kind, name))
            continue;
        // The name is taken before the file is written, so an older replay is never written over.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return "";
        }
        close(fd);
        if (!replayFileWrite(path.c_str())) {
            remove(path.c_str());
            return "";
        }
        return name;
    }
    return "";
}

void removeReplay(const LeaderboardEntry& e, int board, int kind)
{
    if (e.path[0] && leaderboardReplayNameOk(e.path, board, kind))
        remove(saveFilePath(e.path).c_str()); // a file already gone is no matter
}

// Removes the replay files of this board's names that no entry of the board names: a run stopped between
// writing its replay and writing the board leaves one. Nothing else in the folder is touched, and unlink
// never takes a folder.
void removeOrphanReplays(int board)
{
    DIR* d = opendir(Dir);
    if (!d)
        return;
    std::vector<std::string> orphans;
    while (dirent* f = readdir(d))
        for (int k = 0; k < LB_KINDS; k++)
            if (leaderboardReplayNameOk(f->d_name, board, k) && !nameInColumn(board, k, f->d_name))
                orphans.push_back(f->d_name);
    closedir(d);
    for (const std::string& name : orphans) {
        std::string path = saveFilePath(name.c_str());
        if (unlink(path.c_str()) == 0)
            logmsg("Leaderboard replay without an entry removed:", path.c_str());
    }
}

} // namespace

bool leaderboardReplayNameOk(const char* name, int board, int kind)
{
    char head[8];
    snprintf(head, sizeof head, "%02d%d", board, kind);
    size_t n = strlen(head);
    if (!validBoard(board) || kind < 0 || kind >= LB_KINDS || strncmp(name, head, n) != 0)
        return false;
    const char* p = name + n;
    if (*p == '-')
        p++;
    const char* digits = p;
    while (*p >= '0' && *p <= '9')
        p++;
    size_t count = (size_t)(p - digits);
    return count >= 1 && count <= 20 && strcmp(p, ".sta") == 0;
}

void STDA_DownloadBoard(int board)
{
    if (!validBoard(board))
        return;
    const std::string path = boardPath(board);
    std::vector<uint8_t> bytes;
    FileRead got = readSaveFile(path, bytes, LB_FILE_SIZE);
    if (got == FILE_MISSING)
        return;
    LeaderboardBoard& b = LeaderBoards[board];
    if (got != FILE_READ || bytes.size() != LB_FILE_SIZE) {
        // The file is left as it is; the board reads as empty until the next upload writes it again.
        std::string detail = path + (got == FILE_UNREADABLE ? ": it cannot be read" : ": it is not 20640 bytes") +
            "; the board reads as empty";
        lognote("Leaderboard file refused:", detail.c_str());
        b = {};
        return;
    }
    parseBoard(bytes, b, board, path);
}

void STDA_UploadBoard(int board)
{
    if (!validBoard(board))
        return;
    std::vector<uint8_t> bytes(LB_FILE_SIZE, 0);
    for (int r = 0; r < LB_ROWS; r++)
        for (int k = 0; k < LB_KINDS; k++) {
            uint8_t* p = bytes.data() + 1032 * r + 516 * k;
            const LeaderboardEntry& e = LeaderBoards[board].rows[r][k];
            putI32(p, e.value);
            memcpy(p + 4, e.path, strnlen(e.path, LB_TEXT_SIZE - 1));
            memcpy(p + 260, e.name, strnlen(e.name, LB_TEXT_SIZE - 1));
        }
    const std::string path = boardPath(board);
    if (!writeWholeFile(path, bytes.data(), bytes.size())) {
        // The board on disk still names its replays: none of them may go.
        logmsg("IO ERROR: Can't write:", path.c_str());
        return;
    }
    removeOrphanReplays(board);
}

int32_t STA_GetPlayerScore(int board, int kind, int rank)
{
    return validCell(board, kind, rank) ? LeaderBoards[board].rows[rank][kind].value : 0;
}

const char* STA_GetPlayerName(int board, int kind, int rank)
{
    return validCell(board, kind, rank) ? LeaderBoards[board].rows[rank][kind].name : "";
}

const char* STA_GetPlayerUGC(int board, int kind, int rank)
{
    return validCell(board, kind, rank) ? LeaderBoards[board].rows[rank][kind].path : "";
}

int STA_UploadCheck(int board, int kind, int value)
{
    // A value of 0 reads as an empty row, so it cannot be stored.
    if (!validCell(board, kind, 0) || value <= 0)
        return 0;
    // The board in memory may never have been read: the file decides.
    STDA_DownloadBoard(board);
    for (const auto& row : LeaderBoards[board].rows)
        if (row[kind].value == 0 || better(kind, value, row[kind].value))
            return 1;
    return 0;
}

void STA_Upload(int board, int kind, int value, const uint8_t*, int32_t)
{
    if (!validCell(board, kind, 0) || value <= 0)
        return;
    // Inserting into a board that was never read would write over the entries on disk.
    STDA_DownloadBoard(board);

    LeaderboardEntry carried = {};
    carried.value = value;
    snprintf(carried.name, sizeof carried.name, "%s", STM_NAME);
    if (RawInputLevel == board && !RawInputOverflow) {
        std::string path;
        std::string name = createReplayFile(board, kind, path);
        if (name.empty()) {
            error("IO ERROR: Can't create:", path.c_str());
            return;
        }
        snprintf(carried.path, sizeof carried.path, "%s", name.c_str());
    } else if (RawInputLevel != 0) {
        // Another level's or an incomplete recording would replay as something it is not.
        logmsg("Leaderboard entry stored without its replay:", boardPath(board).c_str());
    }

    // Every row is compared with the new value, so it lands below every equal one and the rows under it
    // move down by one.
    bool placed = false;
    for (auto& row : LeaderBoards[board].rows) {
        LeaderboardEntry& e = row[kind];
        if (e.value == 0) {
            e = carried;
            placed = true;
            break;
        }
        if (!better(kind, value, e.value))
            continue;
        LeaderboardEntry out = e;
        e = carried;
        carried = out;
    }
    if (!placed)
        removeReplay(carried, board, kind);
    STDA_UploadBoard(board);
}

bool STA_DownloadUSG(int board, int kind, int rank, uint8_t* dest, int32_t* length)
{
    const char* name = STA_GetPlayerUGC(board, kind, rank);
    // Only a name the game makes, inside the save folder, is ever opened.
    if (!leaderboardReplayNameOk(name, board, kind)) {
        logmsg("IO ERROR: Can't open to read:", name);
        return false;
    }
    if (!replayFileRead(saveFilePath(name).c_str(), board))
        return false;
    if (dest && dest != RecCompressed && RecCompressedInd >= 0)
        memmove(dest, RecCompressed, (size_t)RecCompressedInd + 1);
    if (length)
        *length = RecCompressedInd;
    return true;
}
