// The scores file: best results, unlocks and badges.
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

extern BestScore BESTSCORES[17]; // by level; entry 0 stays zero

void initStatsFile();
void scoresFileSave();
