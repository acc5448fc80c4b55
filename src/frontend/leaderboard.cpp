// The leaderboard screen. Its pages come with their own issue; until then the update and the drawing do nothing,
// and opening a board sets it up and turns the page to it.
#include "frontend/leaderboardscreen.h"

#include "audio/video.h"
#include "frontend/screens.h"
#include "shell/leaderboard.h"

int32_t LEADERBOARD_LEVEL = 1;
int32_t LB_BT_OFFSET = 0, LB_HS_OFFSET = 0, LB_SELECTOR_LR = 0, LB_SELECTOR_UD = 0;
int32_t LB_LOADING = 0;

void openLeaderboard(int32_t level, int32_t from)
{
    LEADERBOARD_LEVEL = level;
    LEADERBOARD_SCREEN = from;
    LB_BT_OFFSET = LB_HS_OFFSET = LB_SELECTOR_LR = LB_SELECTOR_UD = 0;
    LB_LOADING = 1;
    STDA_DownloadBoard(level);
    pageFlipTo(SCREEN_LEADERBOARD);
}

void updateSCLeaderboard() {}
void renderSCLeaderboard() {}
