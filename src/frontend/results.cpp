// The results page after a level.
#include "frontend/results.h"

#include "audio/sound.h"
#include "audio/video.h"
#include "effects/hud.h"
#include "effects/hudlists.h"
#include "frontend/buttons.h"
#include "frontend/drawing.h"
#include "frontend/endings.h"
#include "frontend/leaderboardscreen.h"
#include "frontend/levelendrules.h"
#include "frontend/menulists.h"
#include "frontend/nameentry.h"
#include "frontend/progress.h"
#include "frontend/resources.h"
#include "frontend/screens.h"
#include "frontend/selection.h"
#include "frontend/selectionatlas.h"
#include "frontend/textures.h"
#include "render/frame.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "render/rendertarget.h"
#include "render/text.h"
#include "render/viewport.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/leaderboard.h"
#include "shell/replay.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "world/agent.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t SLOT_STEPS = 30;
constexpr int32_t BADGE_STEPS = 60;
constexpr int32_t RIP_BAND_ROWS = 441;
constexpr int32_t RIP_STAY_FRAMES = 720;
constexpr int32_t SECOND_PICTURE_FRAMES = 121;

void selectSound() { playSound[SND_MENU_SELECTED] = 1; }

// The six result lines, by BonusKind, and where each is drawn.
struct ResultLine {
    const char* text;
    float y;
};
const ResultLine RESULT_LINES[BONUS_KINDS] = {
    {EPTime, 217}, {EPDeaths, 255}, {EPKills, 293}, {EPSaves, 331}, {EPPages, 369}, {EPCombo, 407},
};

int32_t earnedBonuses()
{
    int32_t n = 0;
    for (const auto& text : EPBonus)
        n += text[0] != '\0';
    return n;
}

// The count-up takes one slot per line, one per stamp, one for the final total and one for the rank.
int32_t countUpEnd() { return END_SLIDE_STEPS + SLOT_STEPS * (8 + earnedBonuses()); }

bool slotShown(int32_t slot) { return END_TIMER >= END_SLIDE_STEPS + SLOT_STEPS * slot; }

// The leaderboard would take the run, which was played from the level's start.
bool runQualifies(int32_t level)
{
    return !EASY_FLAG && !CHECKPOINT_FROM_FILE &&
        (STA_UploadCheck(level, LB_KIND_TIME, ST_TOTAL_TIME) || STA_UploadCheck(level, LB_KIND_SCORE, ST_TOTAL_SCORE));
}

void text(const char* s, float x, float y, const float* colour, float scale)
{
    renderText(0, s, endTitle1GL, x, y, colour[0], colour[1], colour[2], colour[3], scale);
}

void fullScreen(unsigned int texture)
{
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    addImagePart(1, 1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1280.0f, 720.0f);
}

// Step 4 of the drawing: the lines and stamps shown so far, the rank and the running total.
void drawCountUp()
{
    const char* total = EPtotals[0];
    int32_t slot = 0;
    for (int k = 0; k < BONUS_KINDS; k++) {
        if (slotShown(slot++)) {
            const ResultLine& line = RESULT_LINES[k];
            text(line.text, 365.0f, line.y, EPtextColour, 1.0f);
            if (k == BONUS_TIME && RESTART_WARNING_FLAG == 0)
                text(EPTotalTime, 665.0f, line.y, EPtextColour, 1.0f);
        }
        if (EPBonus[k][0] == '\0')
            continue;
        if (slotShown(slot++)) {
            GLDevice.glColor4f(EPtextColour[0], EPtextColour[1], EPtextColour[2], EPtextColour[3]);
            renderDL(globalBONUSDL, 481.0f, RESULT_LINES[k].y + 9.0f);
            GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            total = EPtotals[k + 1];
        }
    }
    if (slotShown(slot++))
        total = EPtotals[7];
    if (slotShown(slot++) && !EASY_FLAG && EPRank >= 0 && EPRank <= 4)
        GLDevice.glCallList(rankDL[EPRank]);
    sizeText(0, total, 1.2f);
    text(total, 675.0f - textSizeX, 458.0f, EPtotalColour, 1.2f);
}

// Step 6: the badge of this step, if one is shown; true when it took the frame.
bool drawBadge()
{
    int32_t v = END_TIMER - countUpEnd();
    if (v < 0 || v > BADGE_STEPS * EPBB_LIST_SIZE - 1)
        return false;
    int32_t id = EPBBList[v / BADGE_STEPS];
    if (id == 0)
        return false;
    int32_t p = v % BADGE_STEPS;
    if (p == 4)
        playSound[SND_ACHIEVEMENT] = 1;
    bool shown = p < 30 || (p < 50 && p % 2 == 0);
    if (shown && id > 0 && id < HUD_BADGE_LISTS && bldbadgeDL[id]) {
        GLDevice.glBindTexture(GL_TEXTURE_2D, bldbadgeGL);
        renderDL(bldbadgeDL[id], 633.0f, 536.0f);
    }
    return true;
}

// The unlock page now showing: 0 lesson, 1 gallery key, 2 bonus-level token; -1 for none.
int32_t currentRipPage() { return EPRipTutorial_FLAG ? 0 : EPRipArt_FLAG ? 1 : EPRipLevel_FLAG ? 2 : -1; }
int32_t* const RIP_FLAGS[3] = {&EPRipTutorial_FLAG, &EPRipArt_FLAG, &EPRipLevel_FLAG};

void startNameEntryIfQualifies()
{
    if (runQualifies(CURRENT_LEVEL))
        startNameInput();
}

// Step 7: the current unlock page torn in, or, after the last, the name entry of a qualifying run.
void drawUnlockPage()
{
    int32_t page = currentRipPage();
    if (page < 0) {
        startNameEntryIfQualifies();
        EP_RIP_TIMER = -1;
        return;
    }
    int32_t t = EP_RIP_TIMER;
    float v0 = (float)(RIP_BAND_ROWS * page) / (float)ripHeight,
          v1 = (float)(RIP_BAND_ROWS * (page + 1)) / (float)ripHeight;
    GLDevice.glBindTexture(GL_TEXTURE_2D, ripGL);
    if (t <= 29) {
        float w = (float)(t * 1280 / 30);
        addImagePart(1, 1, 0.0f, v0, w / (float)ripWidth, v1 - v0, 0.0f, 139.0f, w, 441.0f);
    } else {
        addImagePart(1, 1, 0.0f, v0, 1280.0f / (float)ripWidth, v1 - v0, 0.0f, 139.0f, 1280.0f, 441.0f);
        renderPulsingA();
    }
    if (t >= RIP_STAY_FRAMES) {
        EP_RIP_TIMER = 0;
        *RIP_FLAGS[page] = 0;
    } else {
        EP_RIP_TIMER = t + 1;
    }
}

void drawNameEntry()
{
    char shown[sizeof STM_NAME + NAME_STRING_SIZE];
    snprintf(shown, sizeof shown, "%s%s", STM_NAME, NAME_EDIT_STRING);
    GLDevice.glCallList(nameInputDL);
    if (NAMEINPUT_ENTER_FLAG == 0) {
        // A composition runs: the enter glyph is greyed.
        GLDevice.glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
        GLDevice.glBindTexture(GL_TEXTURE_2D, globalGL);
        addImagePart((uint32_t)globalWidth, (uint32_t)globalHeight, 1969.0f, 1272.0f, 66.0f, 67.0f, 464.0f, 387.0f,
                     66.0f, 67.0f);
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    sizeText(0, shown, 1.0f);
    renderText(0, shown, optionGenGL, (1280.0f - textSizeX) / 2.0f, (720.0f - textSizeY) / 2.0f, 1.0f, 1.0f, 1.0f, 1.0f,
               1.0f);
}

void drawPrompt()
{
    if (!EASY_FLAG) {
        const AtlasRect& r = SELECTION_LEADERBOARD_PROMPT;
        GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
        addImagePart((uint32_t)selectWidth, (uint32_t)selectHeight, (float)r.x, (float)r.y, (float)r.w, (float)r.h,
                     629.0f, 544.0f, (float)r.w, (float)r.h);
        renderButton(BUTTON_OTHER, 661.0f, 586.0f);
    }
    renderPulsingA();
}

// Leaves the page for what comes after the level.
void leavePage()
{
    int32_t L = CURRENT_LEVEL;
    if (L >= 12) {
        startVideo(VIDEO_PAGEBACK, SCREEN_EXTRAS, 6, 6, 0);
        return;
    }
    if (L < 1)
        L = 1;
    bool last = EASY_FLAG ? L >= 10 : L >= 11;
    if (last) {
        screenCalls.music(MUSIC_STOP);
        extraCrdOffsetY = 0.0f;
        if (EASY_FLAG) {
            easyCount = 180;
            startVideo(6, SCREEN_EASY_END, 6, 6, 0);
        } else {
            startVideo(7, SCREEN_CREDITS, 6, 6, MSC_CREDITS);
        }
        return;
    }
    // The next level opened at the level end goes on at once while it was never started.
    const int32_t* flags = EASY_FLAG ? LEVEL_EASY_FLAG : LEVEL_FLAG;
    if (flags[L + 1] != PROGRESS_SEEN) {
        CURRENT_LEVEL = SELECT_INDEX = L + 1;
        startLevelUnderUpdateSCSelectionNrm(1);
    } else {
        startVideo(VIDEO_PAGEBACK, SCREEN_SELECTION, 6, 6, 0);
    }
}

// Accept (once the picture is in place) or cancel: the first that applies. False when the step goes no further.
bool takeAction(int32_t secondPictureTimer)
{
    if (EP_RIP_TIMER == 0) {
        END_TIMER = 10000; // the count-up completes, the badges are skipped
        return true;
    }
    for (int page = 0; page < 2; page++)
        if (*RIP_FLAGS[page]) {
            EP_RIP_TIMER = 0;
            *RIP_FLAGS[page] = 0;
            return true;
        }
    if (EPRipLevel_FLAG) {
        EP_RIP_TIMER = -1;
        EPRipLevel_FLAG = 0;
        startNameEntryIfQualifies();
        return true;
    }
    if (CURRENT_LEVEL >= 12) {
        leavePage();
        return true;
    }
    if (secondPictureTimer == -1) {
        if (levelHasSecondEndPicture(CURRENT_LEVEL)) {
            EP_HM_TIMER = SECOND_PICTURE_FRAMES;
            return false;
        }
        leavePage();
        return false;
    }
    return true;
}

} // namespace

void updateSCEndTitle()
{
    const int32_t L = CURRENT_LEVEL;
    // 1. The name entry holds the page; when it ends the run goes onto both boards under a name.
    if (NAMEINPUT_FLAG && !CHECKPOINT_FROM_FILE && GAME_STATE != GAME_STATE_REPLAY && L >= 1 && L <= 16 &&
        !TUTORIAL_FLAG && !EASY_FLAG) {
        NAMEINPUT_FLAG = updateSCNameInput();
        if (!NAMEINPUT_FLAG && STM_NAME[0] != '\0') {
            STA_Upload(L, LB_KIND_TIME, ST_TOTAL_TIME, RecCompressed, RecCompressedInd);
            STA_Upload(L, LB_KIND_SCORE, ST_TOTAL_SCORE, RecCompressed, RecCompressedInd);
        }
        return;
    }
    // 2.
    END_TIMER++;
    titleScreenPos = endTitleSlidePos(END_TIMER);
    // 3.
    if (menuOtherFlag && EP_HM_TIMER <= 0 && EP_RIP_TIMER == -1) {
        selectSound();
        openLeaderboard(L, SCREEN_END_TITLE);
        return;
    }
    // 4.
    int32_t secondPictureTimer = EP_HM_TIMER;
    if ((menuAcceptFlag && END_TIMER >= END_SLIDE_STEPS) || menuCancelFlag) {
        selectSound();
        if (!takeAction(secondPictureTimer))
            return;
    }
    // 5.
    if (EP_HM_TIMER == 0)
        leavePage();
}

void renderSCEndTitle()
{
    GLDevice.glPushMatrix();
    // 1. The frozen level, kept as a picture for the slide.
    if (!SHOW_VIDEO_FLAG && girlAI) {
        fboBindTMP2();
        render();
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        fboUnbind();
    }
    // 2. The end picture comes down from above and pushes the level frame out at the bottom.
    if (END_TIMER < END_SLIDE_STEPS) {
        GLDevice.glTranslatef(0.0f, -titleScreenPos, 0.0f);
        fullScreen(endTitle1GL);
        GLDevice.glTranslatef(0.0f, 719.0f, 0.0f);
        GLDevice.glBindTexture(GL_TEXTURE_2D, tmpTexture2);
        addImagePart(1, 1, OverlayOffset1x, OverlayOffset2y, OverlayOffset2x - OverlayOffset1x,
                     OverlayOffset1y - OverlayOffset2y, 0.0f, 0.0f, 1280.0f, 720.0f);
        GLDevice.glPopMatrix();
        return;
    }
    // 3.
    fullScreen(endTitle1GL);
    if (EP_HM_TIMER >= 0 && EP_HM_TIMER <= 120) {
        float alpha = EP_HM_TIMER < 61 ? 1.0f : (float)(120 - EP_HM_TIMER) / 60.0f;
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, alpha);
        fullScreen(endTitle2GL);
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // 4.-5.
    drawCountUp();
    if (END_TIMER < countUpEnd()) {
        EP_RIP_TIMER = 0;
        GLDevice.glPopMatrix();
        return;
    }
    // 6.
    if (drawBadge()) {
        GLDevice.glPopMatrix();
        return;
    }
    // 7.
    if (EP_RIP_TIMER >= 0)
        drawUnlockPage();
    // 8.
    if (EP_RIP_TIMER < 0) {
        if (EP_HM_TIMER < 0 && NAMEINPUT_FLAG)
            drawNameEntry();
        else if (EP_HM_TIMER < 0)
            drawPrompt();
        else if (EP_HM_TIMER > 0)
            EP_HM_TIMER--;
    }
    GLDevice.glPopMatrix();
}
