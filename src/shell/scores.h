// The scores file "scores.bin": best results per level, unlocks and blood badges, with the one-time
// import of an older "stats.bin".
#pragma once
#include <cstdint>

// The best results of one level, as stored in the scores file.
struct BestScore {
    int32_t bestRank; // 0 best .. 4 none
    int32_t bestScore;
    int32_t bestTime; // steps
    int32_t bestPages;
    int32_t maxPages; // pages in the level, computed by the object loader
};
static_assert(sizeof(BestScore) == 20, "five i32 on disk");

enum : int32_t {
    RANK_NONE = 4,
    BEST_TIME_NONE = 5183999, // one step under 24 hours
    SCORES_LEVELS = 17,       // BESTSCORES entries, by level 0..16
    BB_COUNT = 157,           // blood badges
    TUT_FLAGS = 12,           // lessons 0..10, one spare
    LEVEL_FLAGS = 20,         // levels 0..16 in the file
    LEVEL_EASY_FLAGS = 12,    // levels 0..10 in the file
    ART_FLAGS = 20,           // gallery pictures
    SCORES_FILE_SIZE = 1228,
};

// The value of every entry of the progress arrays; the front end gives each entry its meaning.
enum ProgressFlag : int32_t {
    PROGRESS_SEEN = 0,
    PROGRESS_NEW = 1,
    PROGRESS_LOCKED = 2, // locked, or not earned
};

extern BestScore BESTSCORES[SCORES_LEVELS]; // by level; entry 0 stays zero
extern int32_t BB_flag[BB_COUNT];
extern int32_t TUT_FLAG[TUT_FLAGS];
extern int32_t LEVEL_FLAG[LEVEL_FLAGS];
extern int32_t LEVEL_EASY_FLAG[LEVEL_EASY_FLAGS];
extern int32_t ART_FLAG[ART_FLAGS];

// Start-up: the best results' defaults, then "scores.bin" over them, or the import of "stats.bin", or a
// first scores file. A damaged scores file is kept aside as "scores.bin.bad" and read as missing, a damaged
// stats.bin is not imported; either refusal is written to the log whatever DEBUG_FLAG holds.
void initStatsFile();
// Writes the whole file through a temporary one; a failure is a fatal error. False when it failed.
bool scoresFileSave();
// The erase-all-data option: best results back to their defaults (page counts kept), the checkpoint
// entries cleared, "scores.bin" and the 22 checkpoint files removed. The progress arrays are the caller's.
void deleteAllData();

// The progress arrays at their initial values, as on a first start (memory starts so; the front end's
// erase option and tests set them back).
void scoresSetInitialProgress();
// The first four fields of BESTSCORES entries 1..16 at their defaults.
void scoresResetBest();
