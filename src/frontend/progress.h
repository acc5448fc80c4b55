// The progress flags and unlock rules: the layout of the blood-badge ids, the award of a badge on the results
// page, and the counters and NEW markers the menus show, derived from the progress arrays (shell/scores.h).
#pragma once
#include <cstdint>

// Badge ids (the index of BB_flag).
enum : int32_t {
    BADGE_UNTOUCHED = 24,         // a standard level finished without being hurt
    BADGE_TUTORIALS_BASIC = 26,   // lessons 0 to 6 done
    BADGE_TUTORIALS_ALL = 27,     // all eleven lessons done
    BADGE_ALL_LEVELS_FIRST = 105, // 105 + slot: that slot earned on every story level 1 to 11
    BADGE_EITHER_MODE_BASE = 146, // 146 + L: story level L (1 to 10) finished in either mode
};
// The offset of a badge within a level's seven.
enum BadgeSlot : int32_t {
    BADGE_FINISHED = 0,
    BADGE_ALL_KILLS = 1,
    BADGE_ALL_PAGES = 2,
    BADGE_NO_DEATHS = 3,
    BADGE_RANK_A = 4, // rank A or S
    BADGE_RANK_S = 5,
    BADGE_TIME = 6,
    BADGE_SLOTS = 7,
};
// The first of a level's seven badge ids: (L + 3) x 7 for story levels 1 to 11, (L + 4) x 7 for bonus levels.
constexpr int32_t badgeBase(int32_t level) { return level <= 11 ? (level + 3) * 7 : (level + 4) * 7; }

// The badges won on the current results page, in the order won, 0 after the last; EPtextIndex entries used.
constexpr int EPBB_LIST_SIZE = 10;
extern int32_t EPBBList[EPBB_LIST_SIZE];
extern int32_t EPtextIndex;

extern int32_t extraLVL_NUM;       // bonus-level tokens in hand
extern int32_t extraLVL_NEEDED;    // tokens earned so far (0..2), before any is spent
extern int32_t extraBB_NUM;        // badges earned
extern int32_t extraGAL_KEYS;      // gallery keys in hand (0..19)
extern int32_t extraGAL_BB_NEEDED; // badges still needed for the next key (1..3)
extern int32_t NEW_extras_levels, NEW_extras_badges, NEW_extras_art;
extern int32_t NEW_main_play;   // the main menu's Play shows its NEW marker
extern int32_t NEW_main_extras; // the main menu's Extras shows its NEW marker
extern int32_t NEW_selection_tutorials;
extern int32_t AVAILABLE_LEVEL; // the highest selectable level row of the selection in the current mode
extern int32_t extraVID_MAX;    // cut-scenes playable in the extras, 1..8

// Awards a badge on the results page: 1 when awarded, 0 when refused (novice mode earns only the either-mode
// badges, a replay earns none, an earned badge is not earned again). The results page lists at most
// EPBB_LIST_SIZE; an award beyond them still counts.
int BB_Add_True(int id);
// Recomputes the tokens, keys and NEW markers; returns NEW_main_extras.
int screenSetExtrasNEWFlags();
// The five progress arrays back to their initial values, then the markers recomputed.
int ResetFlags();
// Everything above plus AVAILABLE_LEVEL and extraVID_MAX: before the selection or the extras open.
void screenSetFlagsPreSelection();
