// The level's statistics.
#include "shell/stats.h"

#include "shell/gamestate.h"

// Holds a level's counters as globals, resets them in one place and sets the kill and page
// targets, a replay's apart from those of play.
int32_t CURRENT_FRAME_paused = 0;
int32_t ST_TOTAL_TIME = 0;
int32_t ST_NUM_DEATHS = 0;
int32_t ST_NUM_KILLS = 0;
int32_t ST_MAX_KILLS = 0;
int32_t ST_NUM_SAVES = 0;
int32_t ST_NUM_PAGES = 0;
int32_t TOTAL_NUM_GIRL_DEATHS = 0;
int32_t ST_MAX_PAGES = 0;
int32_t ST_MAX_COMBO = 0;
int32_t ST_UNTOUCHED = 1;
int32_t rpST_MAX_KILLS = 0;
int32_t rpST_MAX_PAGES = 0;

// TOTAL_NUM_GIRL_DEATHS keeps its value because it spans the run, and the rp* targets are left to
// levelStatsSetTargets.
void levelStatsClear()
{
    CURRENT_FRAME_paused = 0;
    ST_TOTAL_TIME = 0;
    ST_NUM_DEATHS = 0;
    ST_NUM_KILLS = 0;
    ST_MAX_KILLS = 0;
    ST_NUM_SAVES = 0;
    ST_NUM_PAGES = 0;
    ST_MAX_PAGES = 0;
    ST_MAX_COMBO = 0;
    ST_UNTOUCHED = 1;
}

void levelStatsSetTargets(int32_t enemies, int32_t pages)
{
    if (GAME_STATE == GAME_STATE_REPLAY) {
        rpST_MAX_KILLS = enemies;
        rpST_MAX_PAGES = pages;
    } else {
        ST_MAX_KILLS = enemies;
        ST_MAX_PAGES = pages;
    }
}
