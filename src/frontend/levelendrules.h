// The level-end rules: a finished level's statistics turned into the results texts. The rules come with their own
// issue; so far this holds the texts of a watched replay's results page, which that page draws, and the time text.
#pragma once
#include <cstddef>
#include <cstdint>

// The six bonuses, in the order they are tested and awarded.
enum BonusKind : int32_t {
    BONUS_TIME = 0,
    BONUS_DEATHS = 1,
    BONUS_KILLS = 2,
    BONUS_SAVES = 3, // checkpoints
    BONUS_PAGES = 4,
    BONUS_COMBO = 5,
    BONUS_KINDS = 6,
};

constexpr int EP_TEXT_SIZE = 256;
// The texts of a watched replay's results page; a bonus text is empty when its bonus was not earned. rpEPtotals:
// [0] the level's score, [1..6] the running total after each earned bonus, [7] the final total.
extern char rpEPTime[EP_TEXT_SIZE], rpEPTotalTime[EP_TEXT_SIZE], rpEPDeaths[EP_TEXT_SIZE], rpEPKills[EP_TEXT_SIZE],
    rpEPSaves[EP_TEXT_SIZE], rpEPPages[EP_TEXT_SIZE], rpEPCombo[EP_TEXT_SIZE];
extern char rpEPBonus[BONUS_KINDS][EP_TEXT_SIZE];
extern char rpEPtotals[10][EP_TEXT_SIZE];
extern int32_t rpEPRank; // 0 S .. 4 D

// A count of steps as the results show it: "m:ss.hh" within an hour either way, "h:mm:ss.hh" beyond.
void screenTimeText(int32_t t, char* out, size_t size);
