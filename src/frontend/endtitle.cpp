// The results page's pictures and timers.
#include "frontend/endtitle.h"

#include "frontend/frontstate.h"
#include "frontend/resources.h"
#include "frontend/textures.h"
#include "shell/gamestate.h"
#include "shell/scores.h"

#include <cmath>
#include <cstdio>

int32_t END_TIMER = 0;
int32_t EP_HM_TIMER = -1;
int32_t EP_RIP_TIMER = 0;
int32_t EPRank = RANK_NONE;
int32_t EPRipTutorial_FLAG = 0, EPRipArt_FLAG = 0, EPRipLevel_FLAG = 0;

bool levelHasSecondEndPicture(int32_t level) { return level >= 0 && level < 12 && ((0xC92 >> level) & 1); }

float endTitleSlidePos(int32_t steps)
{
    // Decided by the step count: the picture is in place from step 90 on, whatever the rounding before it.
    if (steps >= END_SLIDE_STEPS)
        return 0.0f;
    const float pi = 3.14159265358979f;
    float pos = (1.0f - (1.0f - std::sin((float)steps / 90.0f * pi + pi / 2.0f)) * 0.5f) * 720.0f;
    return pos > 0.0f ? pos : 0.0f;
}

void loadEndTitleImages()
{
    int32_t L = CURRENT_LEVEL;
    // Before any level was played (a language change from the main menu) there are no end pictures to load: the
    // level's end loads them when it comes.
    if (L < 1 || L > 16)
        return;
    char name[64];
    snprintf(name, sizeof name, "Screens/scr_end_lv%d.jpg", L);
    if (!screenLoadPage(endTitle1GL, endTitle1Width, endTitle1Height, name))
        return;
    if (levelHasSecondEndPicture(L)) {
        snprintf(name, sizeof name, "Screens/scr_end_b_lv%d.jpg", L);
        screenLoadPage(endTitle2GL, endTitle2Width, endTitle2Height, name);
    }
}

void loadEndTitlePage()
{
    loadEndTitleImages();
    EP_HM_TIMER = -1;
    END_TIMER = 0;
    EP_RIP_TIMER = 0;
    titleScreenPos = 720.0f;
}
