// The replay end, the novice ending and the credits roll: the three pages that close a run.
#include "frontend/endings.h"

#include "audio/sound.h"
#include "audio/video.h"
#include "effects/hud.h"
#include "frontend/drawing.h"
#include "frontend/levelendrules.h"
#include "frontend/menuatlas.h"
#include "frontend/menulists.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "render/text.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/ingametext.h"
#include "shell/inputstate.h"

#include <cstdint>

float extraCrdOffsetY = 0.0f;
int32_t easyCount = 0;

namespace {

constexpr int32_t CREDITS_LIST_LINES = 248;
constexpr float CREDITS_END = extraCrdBottomY + 600.0f;

// The replay results' stat lines, each with its bonus text, which enables the stamp.
struct StatLine {
    const char* text;
    BonusKind bonus;
    float y;
};
const StatLine STAT_LINES[BONUS_KINDS] = {
    {rpEPTime, BONUS_TIME, 217},   {rpEPDeaths, BONUS_DEATHS, 255}, {rpEPKills, BONUS_KILLS, 293},
    {rpEPSaves, BONUS_SAVES, 331}, {rpEPPages, BONUS_PAGES, 369},   {rpEPCombo, BONUS_COMBO, 407},
};

// The credits' closing block, placed from the scroll: lines by number, or pictures of the shared atlas.
struct TailPiece {
    int32_t line; // -1 for a picture
    AtlasRect picture;
    float x, y;
    bool extraAtlas; // the line hands the extras texture to the text drawing
};
const TailPiece CREDITS_TAIL[] = {
    {248, {}, 186, 7643, false}, {-1, GLOBAL_CREDITS_PICTURE_1, 422, 7713, false}, {249, {}, 484, 7858, false},
    {250, {}, 240, 7884, false}, {-1, GLOBAL_CREDITS_PICTURE_2, 348, 8044, false}, {251, {}, 423, 8384, true},
    {252, {}, 235, 8413, true},
};

// The roll's end: the music stops and the last cut-scene leads to the level selection.
void leaveCredits()
{
    screenCalls.music(MUSIC_STOP);
    startVideo(VIDEO_AFTER_CREDITS, SCREEN_SELECTION, 6, 6, 0);
}

const char* creditsLine(int32_t i)
{
    const int language = LANGUAGE == 1 ? 1 : 0;
    const char* line = i >= 0 && i < TEXT_CREDITS ? extraCrd[language][i] : nullptr;
    return line ? line : "";
}

} // namespace

// ---- the replay's results ----

void updateSCReplayEnd()
{
    if (!menuAcceptFlag)
        return;
    screenCalls.music(0);
    CURRENT_SCREEN = SCREEN_LEADERBOARD;
}

void renderSCReplayEnd()
{
    GLDevice.glBindTexture(GL_TEXTURE_2D, endTitle1GL);
    addImagePart(1, 1, 0, 0, 1, 1, 0, 0, 1280, 720); // the whole picture over the screen

    const float* c = EPtextColour;
    for (const StatLine& s : STAT_LINES) {
        renderText(0, s.text, endTitle1GL, 365, s.y, c[0], c[1], c[2], c[3], 1.0f);
        if (s.bonus == BONUS_TIME && RESTART_WARNING_FLAG == 0)
            renderText(0, rpEPTotalTime, endTitle1GL, 665, s.y, c[0], c[1], c[2], c[3], 1.0f);
        if (rpEPBonus[s.bonus][0]) {
            GLDevice.glColor4f(c[0], c[1], c[2], c[3]);
            renderDL(globalBONUSDL, 481, s.y + 9);
            GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    if (rpEPRank >= 0 && rpEPRank < 5)
        GLDevice.glCallList(rankDL[rpEPRank]);
    const float* t = EPtotalColour;
    sizeText(0, rpEPtotals[7], 1.2f);
    renderText(0, rpEPtotals[7], endTitle1GL, 675.0f - textSizeX, 458, t[0], t[1], t[2], t[3], 1.2f);
    renderPulsingA();
}

// ---- the novice ending ----

void updateSCEasyEnd()
{
    if (easyCount > 0) {
        easyCount--;
        if (easyCount > 0)
            return;
    }
    if (menuAcceptFlag)
        pageFlipTo(SCREEN_MAIN);
}

void renderSCEasyEnd()
{
    GLDevice.glCallList(easyEndDL);
    if (easyCount != 0)
        return;
    uint32_t glyph = 0;
    if (INPUT_TYPE == 0)
        glyph = globalSpaceDL;
    else if (INPUT_TYPE == 1 && INPUT_GLYPHS >= 0 && INPUT_GLYPHS <= 2)
        glyph = inputSwapAB() ? globalBDL[INPUT_GLYPHS] : globalADL[INPUT_GLYPHS];
    if (glyph)
        renderDL(glyph, 1210, 650);
}

// ---- the credits ----

void updateSCCredits()
{
    extraCrdOffsetY += 1.0f;
    if (menuUp) {
        if (extraCrdOffsetY > 0.0f) {
            extraCrdOffsetY -= 11.0f;
            if (extraCrdOffsetY < 0.0f)
                extraCrdOffsetY = 0.0f;
        }
    } else if (menuDown) {
        if (extraCrdOffsetY < CREDITS_END)
            extraCrdOffsetY += 11.0f;
    }
    // One video per update: the end of the roll takes the step, a cancel in it changes nothing more.
    if (extraCrdOffsetY > CREDITS_END) {
        extraCrdOffsetY = CREDITS_END;
        leaveCredits();
        return;
    }
    if (menuCancelFlag)
        leaveCredits();
}

void renderSCCredits()
{
    GLDevice.glCallList(creditsDL);
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(-130.0f, 0.0f, 0.0f);
    const float off = extraCrdOffsetY;
    for (int32_t i = 0; i < CREDITS_LIST_LINES; i++) {
        float y = 173.0f + 30.0f * i - off;
        if (y > 0.0f && y < 720.0f)
            renderText(0, creditsLine(i), globalGL, 186, y, 1, 1, 1, 1, 0.75f);
    }
    for (const TailPiece& p : CREDITS_TAIL) {
        if (p.line >= 0) {
            renderText(0, creditsLine(p.line), p.extraAtlas ? extraGL : globalGL, p.x, p.y - off, 1, 1, 1, 1, 0.75f);
        } else {
            // The line before binds the shared atlas only when it holds text: an empty line binds nothing.
            GLDevice.glBindTexture(GL_TEXTURE_2D, globalGL);
            addImagePart((uint32_t)globalWidth, (uint32_t)globalHeight, (float)p.picture.x, (float)p.picture.y,
                         (float)p.picture.w, (float)p.picture.h, p.x, p.y - off, (float)p.picture.w,
                         (float)p.picture.h);
        }
    }
    GLDevice.glPopMatrix();
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
