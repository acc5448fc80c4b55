// The level-end rules. The rules come with their own issue; so far this holds the replay's results texts and the
// time text.
#include "frontend/levelendrules.h"

#include <cstdio>

char rpEPTime[EP_TEXT_SIZE], rpEPTotalTime[EP_TEXT_SIZE], rpEPDeaths[EP_TEXT_SIZE], rpEPKills[EP_TEXT_SIZE],
    rpEPSaves[EP_TEXT_SIZE], rpEPPages[EP_TEXT_SIZE], rpEPCombo[EP_TEXT_SIZE];
char rpEPBonus[BONUS_KINDS][EP_TEXT_SIZE];
char rpEPtotals[10][EP_TEXT_SIZE];
int32_t rpEPRank = 4;

void screenTimeText(int32_t t, char* out, size_t size)
{
    int32_t minutes = (t / 3600) % 60, seconds = (t / 60) % 60, hundredths = (t % 60) * 100 / 60;
    if (t <= 215999 && t >= -215999)
        snprintf(out, size, "%d:%02d.%02d", minutes, seconds, hundredths);
    else
        snprintf(out, size, "%d:%02d:%02d.%02d", t / 216000, minutes, seconds, hundredths);
}
