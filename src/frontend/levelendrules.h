// The level-end rules: a finished level's statistics turned into the results texts, the bonuses, the rank, the
// blood badges, the best results, the unlocks and the unlock pages, and the scores file saved. Called once by
// the world when the girl reaches the level end, before the first frame of the results page.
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
// The texts of the results page; a bonus text is empty when its bonus was not earned. EPtotals: [0] the level's
// score, [1..6] the running total after each earned bonus, [7] the final total.
extern char EPTime[EP_TEXT_SIZE], EPTotalTime[EP_TEXT_SIZE], EPDeaths[EP_TEXT_SIZE], EPKills[EP_TEXT_SIZE],
    EPSaves[EP_TEXT_SIZE], EPPages[EP_TEXT_SIZE], EPCombo[EP_TEXT_SIZE];
extern char EPBonus[BONUS_KINDS][EP_TEXT_SIZE]; // by BonusKind: "BONUS +%d!"
extern char EPtotals[10][EP_TEXT_SIZE];
// The same for a watched replay's results page.
extern char rpEPTime[EP_TEXT_SIZE], rpEPTotalTime[EP_TEXT_SIZE], rpEPDeaths[EP_TEXT_SIZE], rpEPKills[EP_TEXT_SIZE],
    rpEPSaves[EP_TEXT_SIZE], rpEPPages[EP_TEXT_SIZE], rpEPCombo[EP_TEXT_SIZE];
extern char rpEPBonus[BONUS_KINDS][EP_TEXT_SIZE];
extern char rpEPtotals[10][EP_TEXT_SIZE];
extern int32_t rpEPRank;

extern int32_t ST_TOTAL_SCORE; // the final total of the last standard level end (the score board's value)
extern int32_t rpST_NUM_KILLS, rpST_NUM_PAGES, rpST_TOTAL_TIME;

// By level 0..16 (row 0 unused): the target of each bonus (the time limit in steps; the kill and page targets
// are set at each level end), its points, and the final total each rank S, A, B, C, D needs.
extern int32_t bonusToBeat[17][BONUS_KINDS];
extern const int32_t bonus[17][BONUS_KINDS];
extern const int32_t rankRequirements[17][BONUS_KINDS];

// A count of steps as the results show it: "m:ss.hh" within an hour either way, "h:mm:ss.hh" beyond.
void screenTimeText(int32_t t, char* out, size_t size);
// The same split where the level selection draws the hundredths smaller: "m:ss." or "h:mm:ss.", and the
// hundredths 0..98.
void screenTimeTextHead(int32_t t, char* out, size_t size);
int32_t screenTimeHundredths(int32_t t);
// The rank of a final total on a level: 0 S .. 4 D; 4 also when no threshold is reached.
int32_t screenRankOf(int32_t level, int32_t total);

// The level end of a standard level; in a replay only the replay's own results.
void screenSetFlagsPostLevel();
// The level end of a novice level; in a replay only the replay's own results.
void screenSetFlagsPostEasyLevel();
// The level end of a watched replay: the replay's own texts, no badge, best result, level flag or file.
void screenSetFlagsPostReplayLevel();
