// The level's statistics, counted by the world and compared against by the results pages and the checkpoint
// file. In a replay the level start counts into the rp* figures instead.
#pragma once
#include <cstdint>

// The most that a level's play counts of anything that rises at most once a step (its steps, deaths,
// checkpoints, the frames of a drop, the steps a button is held): 2^30 steps are over 200 days, and a count
// read from a checkpoint file within it still has that much room before it overflows.
constexpr int32_t LEVEL_COUNT_LIMIT = 1 << 30;

extern int32_t CURRENT_FRAME_paused;
extern int32_t ST_TOTAL_TIME;
extern int32_t ST_NUM_DEATHS;
extern int32_t ST_NUM_KILLS;
extern int32_t ST_MAX_KILLS;
extern int32_t ST_NUM_SAVES;
extern int32_t ST_NUM_PAGES;
extern int32_t ST_MAX_PAGES;
extern int32_t ST_MAX_COMBO;
extern int32_t ST_UNTOUCHED;          // 1 while the girl has not been hurt in the level
extern int32_t TOTAL_NUM_GIRL_DEATHS; // deaths continued from a checkpoint over the whole run
extern int32_t rpST_MAX_KILLS;
extern int32_t rpST_MAX_PAGES;

// Every statistic of the level back to its start (the agent build does this).
void levelStatsClear();
// What the results compare against: the enemies alive and the pages placed at the level start. A replay counts
// into rpST_MAX_KILLS and rpST_MAX_PAGES, so watching one leaves the last played level's figures alone.
void levelStatsSetTargets(int32_t enemies, int32_t pages);
