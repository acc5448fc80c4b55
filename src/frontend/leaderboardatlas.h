// Rectangles of the level selection atlas (scr_03_selection) that the leaderboard screen draws: the replay
// button, the row stripes, the selector, the column headings, the loading dot and each level's title.
#pragma once

#include "render/atlasrect.h"

constexpr AtlasRect LEADERBOARD_REPLAY_BUTTON = {1195, 3384, 142, 70};
// The stripe behind a row: even and odd rows, and the player's own.
constexpr AtlasRect LEADERBOARD_STRIPE_EVEN = {1195, 3080, 527, 24};
constexpr AtlasRect LEADERBOARD_STRIPE_ODD = {1195, 3105, 527, 24};
constexpr AtlasRect LEADERBOARD_STRIPE_OWN = {1195, 3130, 527, 24};
constexpr AtlasRect LEADERBOARD_SELECTOR = {1195, 3503, 527, 38};
constexpr AtlasRect LEADERBOARD_SCORE_HEADING = {1195, 2829, 243, 37};
constexpr AtlasRect LEADERBOARD_TIME_HEADING = {1439, 2829, 229, 37};
constexpr AtlasRect LEADERBOARD_LOADING_DOT = {1688, 2677, 8, 8};

// Each level's title picture (levels 1..16) and the top-left corner it is drawn at.
struct LeaderboardTitle {
    AtlasRect rect;
    float x, y;
};
constexpr LeaderboardTitle LEADERBOARD_TITLES[16] = {
    {{1, 3606, 403, 56}, 439, 56},    {{405, 3606, 415, 56}, 433, 56},  {{821, 3606, 423, 56}, 429, 56},
    {{1245, 3606, 418, 56}, 431, 56}, {{1, 3663, 409, 56}, 436, 56},    {{411, 3663, 418, 56}, 431, 56},
    {{830, 3663, 412, 56}, 434, 56},  {{1243, 3663, 410, 56}, 435, 56}, {{1, 3720, 418, 57}, 439, 56},
    {{420, 3720, 412, 57}, 434, 56},  {{833, 3720, 132, 57}, 574, 56},  {{966, 3720, 571, 57}, 355, 56},
    {{1, 3778, 478, 64}, 401, 50},    {{480, 3778, 73, 64}, 604, 50},   {{554, 3778, 373, 64}, 454, 50},
    {{928, 3778, 265, 64}, 508, 50},
};
