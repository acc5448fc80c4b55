// The leaderboard screen: a level's local score and time boards, opened from the level selection, the extras and
// the results page, from which a stored run can be watched.
#pragma once
#include <cstddef>
#include <cstdint>

extern int32_t LEADERBOARD_LEVEL; // the board shown
extern int32_t LB_BT_OFFSET, LB_HS_OFFSET, LB_SELECTOR_LR, LB_SELECTOR_UD;
extern int32_t LB_LOADING;       // the board is still being read
extern int32_t LB_LOADING_FRAME; // frames drawn while loading: the loading dots
// Update steps the board still says that the replay chosen could not be loaded.
extern int32_t LB_REFUSED_TIMER;
// The mode the board was opened in, kept while a replay plays in standard mode; -1 when no replay ran.
extern int32_t LB_REPLAY_EASY;

// Opens the board of a level with the page flip, returning to `from` when it is left.
void openLeaderboard(int32_t level, int32_t from);

// One cell of the board shown; a row outside 0..19 or a column other than 0 and 1 reads as empty.
struct LeaderboardCell {
    int32_t value;      // 0 for an empty cell
    const char* name;   // never null
    const char* replay; // the replay file's name, "" for none; never null
};
LeaderboardCell leaderboardCell(int32_t kind, int32_t row);
// A cell is filled when it holds a value (the store keeps no entry without one).
bool leaderboardCellFilled(const LeaderboardCell& c);
// The value as the board shows it: a score "45", "1,000" (at most "999,999"), a time "0:01.01".
void leaderboardValueText(int32_t kind, int32_t value, char* out, size_t size);
// The caption of a replay: "%s - Rank %d - Score %s" for an entry of the score column, "%s - Rank %d - Time %s"
// for one of the time column, the name cut at a character boundary so that it fits.
void leaderboardReplayCaption(const char* name, int32_t rank, int32_t kind, const char* value, char* out,
                              size_t size);
