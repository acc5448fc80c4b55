// The local leaderboards: per level 1..16 a score table and a time table of 20 rows, one board file
// "LEADERBOARD%02d.LBD" each, and one replay file "%02d%d%d.sta" per entry, all in the save folder.
// STDA_ works on a whole board, STA_ on one entry.
#pragma once
#include <cstdint>

enum : int32_t {
    LB_KIND_SCORE = 0, // higher is better
    LB_KIND_TIME = 1,  // steps, lower is better
    LB_KINDS = 2,
    LB_ROWS = 20,
    LB_BOARDS = 17, // by level; 1..16 used
    LB_TEXT_SIZE = 256,
    LB_FILE_SIZE = 20640,
};

struct LeaderboardEntry {
    int32_t value;           // 0: the row is empty
    char path[LB_TEXT_SIZE]; // the entry's replay file, a bare name in the save folder; empty for none
    char name[LB_TEXT_SIZE]; // the player's name at the upload
};
static_assert(sizeof(LeaderboardEntry) == 516, "an entry's bytes in the board file");

// Row r holds the score entry, then the time entry; the two tables are independent.
struct LeaderboardBoard {
    LeaderboardEntry rows[LB_ROWS][LB_KINDS];
};
static_assert(sizeof(LeaderboardBoard) == LB_FILE_SIZE, "the board file is the board's image");

extern LeaderboardBoard LeaderBoards[LB_BOARDS];

// Reads the board file. A missing file leaves the board as it was; one of the wrong size is refused and read
// as an empty board. Rows that are not best first are sorted and a name without its terminator is cut; a
// replay name that is not one the game makes for this board and column is dropped. Refusals and repairs are
// written to the log whatever DEBUG_FLAG holds.
void STDA_DownloadBoard(int board);
// Writes the board file whole, then removes the replay files of this board's names that no entry names;
// a failure to write is logged and removes nothing.
void STDA_UploadBoard(int board);

int32_t STA_GetPlayerScore(int board, int kind, int rank);
// Never null: "" for an empty or unknown cell.
const char* STA_GetPlayerName(int board, int kind, int rank);
// The entry's replay name, never null: "" when the entry has none.
const char* STA_GetPlayerUGC(int board, int kind, int rank);

// 1 when the column of the board on disk would take the value: a row is empty or worse.
int STA_UploadCheck(int board, int kind, int value);
// Stores the current recording (RawInputLevel, RecCompressed) as a new replay file and inserts the entry
// with STM_NAME into the board on disk below every equal value; the entry pushed off row 19 (or the new
// one, when it does not enter) is dropped with its replay file. recording and lastIndex are not used.
void STA_Upload(int board, int kind, int value, const uint8_t* recording, int32_t lastIndex);
// Reads the entry's replay file into RawInputLevel, RecCompressedInd and RecCompressed and copies the
// pairs to dest (REC_COMPRESSED_SIZE bytes, or RecCompressed itself) with their last index in *length.
// False, logged and with nothing changed, when the entry has no replay or its file fails its checks.
bool STA_DownloadUSG(int board, int kind, int rank, uint8_t* dest, int32_t* length);

// A replay name this board and column accept: two digits of the board, the kind digit, the upload time
// in seconds, ".sta". Never a path.
bool leaderboardReplayNameOk(const char* name, int board, int kind);
