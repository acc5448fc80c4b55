// The progress flags and unlock rules: what the progress arrays mean to the menus.
#include "frontend/progress.h"

#include "shell/gamestate.h"
#include "shell/scores.h"

#include <initializer_list>

int32_t EPBBList[EPBB_LIST_SIZE];
int32_t EPtextIndex = 0;
int32_t extraLVL_NUM = 0, extraLVL_NEEDED = 0, extraBB_NUM = 0, extraGAL_KEYS = 0, extraGAL_BB_NEEDED = 3;
int32_t NEW_extras_levels = 0, NEW_extras_badges = 0, NEW_extras_art = 0;
int32_t NEW_main_play = 0;
int32_t NEW_main_extras = 0;
int32_t NEW_selection_tutorials = 0;
int32_t AVAILABLE_LEVEL = 11;
int32_t extraVID_MAX = 1;

namespace {

constexpr int32_t GALLERY_PICTURES = 19;
constexpr int32_t MAX_KEYS = 19;

bool open(int32_t flag) { return flag < PROGRESS_LOCKED; }

void setTutorialMarkers()
{
    int32_t any = 0;
    for (int i = 0; i <= 10; i++)
        if (TUT_FLAG[i] == PROGRESS_NEW)
            any = 1;
    NEW_main_play = NEW_selection_tutorials = any;
}

// The highest level from top down to 1 that is open, 0 for none.
int32_t highestOpen(const int32_t* flags, int32_t top)
{
    for (int32_t level = top; level >= 1; level--)
        if (open(flags[level]))
            return level;
    return 0;
}

// One mode's cut-scenes: one plus the cut-scene levels 1, 2, 5, 8 and 11 reached (a level opened but never
// started has not played its cut-scene yet).
int32_t cutScenesOfMode(const int32_t* flags, int32_t top)
{
    int32_t h = highestOpen(flags, top);
    int32_t reached = h == 0 ? 0 : flags[h] == PROGRESS_SEEN ? h : h - 1;
    int32_t count = 1;
    for (int32_t level : {1, 2, 5, 8, 11})
        if (level <= reached)
            count++;
    return count;
}

} // namespace

int BB_Add_True(int id)
{
    if (id < 0 || id >= BB_COUNT)
        return 0;
    if (EASY_FLAG && (id < 147 || id > 156))
        return 0;
    if (GAME_STATE == GAME_STATE_REPLAY)
        return 0;
    if (open(BB_flag[id]))
        return 0;
    BB_flag[id] = PROGRESS_NEW;
    if (EPtextIndex >= 0 && EPtextIndex < EPBB_LIST_SIZE)
        EPBBList[EPtextIndex++] = id;
    return 1;
}

int screenSetExtrasNEWFlags()
{
    // 1. Tokens: one for starting level 1, one for level 4, each opened bonus level 12 and 13 uses one.
    int32_t t = (LEVEL_FLAG[1] == PROGRESS_SEEN) + (LEVEL_FLAG[4] == PROGRESS_SEEN);
    extraLVL_NEEDED = t;
    t -= open(LEVEL_FLAG[12]) + open(LEVEL_FLAG[13]);
    extraLVL_NUM = t;
    NEW_extras_levels = t != 0;

    // 2. Badges.
    extraBB_NUM = 0;
    NEW_extras_badges = 0;
    for (int id = 1; id <= 156; id++) {
        if (open(BB_flag[id]))
            extraBB_NUM++;
        if (BB_flag[id] == PROGRESS_NEW)
            NEW_extras_badges = 1;
    }

    // 3. Keys: one with every three badges, at most 19, one used by each opened picture.
    extraGAL_BB_NEEDED = 3 - extraBB_NUM % 3;
    int32_t k = extraBB_NUM / 3;
    if (k > MAX_KEYS)
        k = MAX_KEYS;
    int32_t opened = 0;
    for (int g = 0; g < GALLERY_PICTURES; g++)
        if (open(ART_FLAG[g]))
            opened++;
    k -= opened;
    if (opened == GALLERY_PICTURES || k < 0) {
        extraGAL_KEYS = 0;
        NEW_extras_art = 0;
    } else {
        extraGAL_KEYS = k;
        NEW_extras_art = k != 0;
    }

    // 4.-5.
    NEW_main_extras = NEW_extras_badges || NEW_extras_levels || NEW_extras_art;
    setTutorialMarkers();
    return NEW_main_extras;
}

int ResetFlags()
{
    scoresSetInitialProgress();
    return screenSetExtrasNEWFlags();
}

void screenSetFlagsPreSelection()
{
    screenSetExtrasNEWFlags();

    bool allLevels = open(BB_flag[BADGE_ALL_LEVELS_FIRST]);
    int32_t highest = EASY_FLAG ? highestOpen(LEVEL_EASY_FLAG, 10) : allLevels ? 11 : highestOpen(LEVEL_FLAG, 11);
    AVAILABLE_LEVEL = highest > 0 ? highest : 1;

    int32_t novice = cutScenesOfMode(LEVEL_EASY_FLAG, 10);
    int32_t standard = allLevels ? 8 : cutScenesOfMode(LEVEL_FLAG, 11);
    extraVID_MAX = novice > standard ? novice : standard;
}
