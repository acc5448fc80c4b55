// The leaderboard screen: a level's local score and time boards, opened from the level selection and the results
// page, from which a stored run can be watched.
#pragma once
#include <cstdint>

extern int32_t LEADERBOARD_LEVEL; // the board shown
extern int32_t LB_BT_OFFSET, LB_HS_OFFSET, LB_SELECTOR_LR, LB_SELECTOR_UD;
extern int32_t LB_LOADING; // the board is still being read

// Opens the board of a level with the page flip, returning to `from` when it is left.
void openLeaderboard(int32_t level, int32_t from);
