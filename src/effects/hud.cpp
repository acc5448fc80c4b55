// The in-play HUD, drawn last over every level frame from the lists built at start-up, and its per-step logic.
#include "effects/hud.h"

#include "effects/badges.h"
#include "effects/hudlists.h"
#include "effects/score.h"
#include "frontend/drawing.h"
#include "frontend/frontstate.h"
#include "render/camera.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "render/posteffects.h"
#include "render/text.h"
#include "render/viewport.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/gamestate.h"
#include "shell/replay.h"
#include "world/agent.h"
#include "world/girl.h"
#include "world/registry.h"

#include <cmath>
#include <cstdio>

int32_t DISPLAYED_SCORE = 0;
int32_t OLD_COMBO = 1;
int32_t DRAW_COMBO_BREAK = 0;
int32_t tmp_GIRL_POWER_GOT = 0;
int32_t GIRL_POWER_GOT = 0;
float renderAPulse = 0.0f, renderAZoom = 1.0f;

namespace {

constexpr float ZOOM = 3.0f;
constexpr float TWO_PI = 6.2831855f;
constexpr int32_t POWER_FULL = 2400;
constexpr int32_t COMBO_TIMER_FULL = 90;
constexpr float METER_LENGTH = 372.0f; // screen units of the whole meter, 300 meter units of 8 power
constexpr int32_t METER_UNITS = 300;
// The caption's type is set at 24 units: at 0.7 it reads 16.8 units tall, as every text of the game must, and
// still ends above the screen's foot.
constexpr float REPLAY_CAPTION_SCALE = 0.7f;

// The kinds that carry score tags, in drawing order.
constexpr int TAGGED_KINDS[] = {AI_STRETCH, AI_SPIKEBLOB, AI_SQUIDY, AI_BOMBER, AI_STABBY, AI_GHOST};

void white() { GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f); }

void atlasQuad(float x, float y, float w, float h, float dx, float dy)
{
    addImagePart((uint32_t)hudDetailsWidth, (uint32_t)hudDetailsHeight, x, y, w, h, dx, dy, w, h);
}

void drawReplayCaption()
{
    GLDevice.glCallList(viewingReplayDL);
    int speed = REPLAY_SPEED < 0 ? 0 : REPLAY_SPEED < 2 ? REPLAY_SPEED : 2;
    GLDevice.glCallList(viewingReplaySignDL[speed]);
    sizeText(0, REPLAY_DETAILS, REPLAY_CAPTION_SCALE);
    renderText(0, REPLAY_DETAILS, hudDetailsGL, 640.0f - textSizeX / 2.0f, 696.0f, ReplayColour[0], ReplayColour[1],
               ReplayColour[2], ReplayColour[3], REPLAY_CAPTION_SCALE);
}

// Three pips 36 apart: all full above 90; from 51 the second blinks with the hurt pulse; from 2 only the first,
// blinking on the frame counter.
void drawHealthPips(int32_t health)
{
    const unsigned int FULL = hudDetailsDL[7], EMPTY = hudDetailsDL[6];
    unsigned int pips[3] = {EMPTY, EMPTY, EMPTY};
    if (health >= 91) {
        pips[0] = pips[1] = pips[2] = FULL;
    } else if (health >= 51) {
        pips[0] = FULL;
        pips[1] = (HurtPulse & 4) ? EMPTY : FULL;
    } else if (health >= 2) {
        pips[0] = (CURRENT_FRAME & 4) ? EMPTY : FULL;
    }
    white();
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(1146.0f, 19.0f, 0.0f);
    for (int i = 0; i < 3; i++) {
        if (i > 0)
            GLDevice.glTranslatef(36.0f, 0.0f, 0.0f);
        GLDevice.glCallList(pips[i]);
    }
    GLDevice.glPopMatrix();
}

// The score in large digits, right-aligned to x 777, and the strip after it.
void drawScore()
{
    char text[256];
    snprintf(text, sizeof text, "%d", DISPLAYED_SCORE);
    GLDevice.glColor4f(PintsColour[0], PintsColour[1], PintsColour[2], 1.0f);
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(777.0f - hudDigitsWidth(text, HUD_LARGE_DIGITS), 22.0f, 0.0f);
    hudDrawDigits(text, HUD_LARGE_DIGITS);
    GLDevice.glTranslatef(1.0f, 12.0f, 0.0f);
    white();
    GLDevice.glCallList(hudDetailsDL[14]);
    GLDevice.glPopMatrix();
    white();
}

// The blocked sign while the girl's ritual is blocked; after a checkpoint is made, its sign for 50 frames, then
// blinking for 50.
void drawRingSigns()
{
    float rx = (EF_ring_actual_pos[0] - cameraPosition[0]) * ZOOM / 4.0f;
    float ry = (EF_ring_actual_pos[1] - cameraPosition[1]) * ZOOM / 4.0f;
    if (GIRL_SHOW_CP_BLOCKED)
        hudDrawAt(hudDetailsDL[11], rx - 60.0f, ry - 100.0f);
    else if (GIRL_POWER == 0 && EF_ring_timer_message > 0 &&
             (EF_ring_timer_message > 50 || (EF_ring_timer_message & 2)))
        hudDrawAt(hudDetailsDL[12], rx - 75.0f, ry - 100.0f);
}

// The combo bar runs down with the girl's combo clock; a combo that drops shows the break sign for 60 frames.
void drawCombo(int32_t combo, int32_t scoreTimer)
{
    if (combo < OLD_COMBO)
        DRAW_COMBO_BREAK = 60;
    OLD_COMBO = combo;
    if (combo >= 2) {
        float w = (float)(scoreTimer * 71) / (float)COMBO_TIMER_FULL;
        w = w < 0.0f ? 0.0f : w > 71.0f ? 71.0f : w; // a clock beyond its full 90 still fills the bar only
        const AtlasRect& empty = HUD_DETAILS_RECTS[9];
        GLDevice.glPushMatrix();
        GLDevice.glTranslatef(31.0f, 17.0f, 0.0f);
        atlasQuad((float)empty.x + w, (float)empty.y, 71.0f - w, 34.0f, w, 0.0f);
        atlasQuad((float)HUD_COMBO_BAR_FULL.x, (float)HUD_COMBO_BAR_FULL.y, w, 34.0f, 0.0f, 0.0f);
        char text[256];
        snprintf(text, sizeof text, "%d", combo);
        if (CURRENT_LEVEL == 12)
            white();
        else
            GLDevice.glColor4f(57.0f / 255.0f, 54.0f / 255.0f, 45.0f / 255.0f, 1.0f);
        GLDevice.glScalef(3.0f, 3.0f, 1.0f);
        GLDevice.glTranslatef(7.0f, 8.6666667f, 0.0f);
        hudDrawDigits(text, HUD_SMALL_DIGITS);
        GLDevice.glPopMatrix();
    } else if (DRAW_COMBO_BREAK > 0) {
        if (DRAW_COMBO_BREAK & 4)
            hudDrawAt(hudDetailsDL[10], 31.0f, 17.0f);
        DRAW_COMBO_BREAK--;
    }
    white();
}

// The meter: below full its level strip over the preview strip; full, it blinks every 4 frames with its sign.
void drawMeter()
{
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(155.0f, 14.0f, 0.0f);
    if (GIRL_POWER < POWER_FULL) {
        GLDevice.glCallList(hudDetailsDL[0]);
        if (GIRL_POWER_OUTSTANDING != 0 || GIRL_POWER_GOT != 0) {
            int32_t n = (GIRL_POWER_OUTSTANDING + GIRL_POWER_GOT) >> 3;
            n = n < 0 ? 0 : n > METER_UNITS ? METER_UNITS : n;
            // In floats: the whole-number quotient n / 300 would leave the strip empty below a full meter.
            float len = std::trunc((float)n / (float)METER_UNITS * METER_LENGTH);
            atlasQuad(1.0f, 43.0f, len, 41.0f, 0.0f, 0.0f);
        }
        if (GIRL_POWER_DISPLAY != 0) {
            int32_t units = GIRL_POWER_DISPLAY >> 3;
            units = units < 0 ? 0 : units > METER_UNITS ? METER_UNITS : units;
            float len = (float)(units * 372 / METER_UNITS);
            atlasQuad(1.0f, 85.0f, len, 41.0f, 0.0f, 0.0f);
        }
    } else {
        GLDevice.glCallList(hudDetailsDL[(CURRENT_FRAME & 4) ? 2 : 0]);
    }
    if (GIRL_POWER_METER_PULSE > 0)
        GLDevice.glCallList(hudDetailsDL[3]);
    if (GIRL_POWER >= POWER_FULL) {
        GLDevice.glTranslatef(65.0f, -19.0f, 0.0f);
        GLDevice.glCallList(hudDetailsDL[13]);
    }
    GLDevice.glPopMatrix();
}

void drawMotes(int camX, int camY)
{
    for (const PowerMote& m : gmp)
        if (m.state != 0)
            hudDrawAt(gmpDL, std::trunc(m.x * ZOOM / 4.0f) - (float)camX,
                      std::trunc(m.y * ZOOM / 4.0f) + 1.0f - (float)camY);
}

} // namespace

void doHud()
{
    gmpStep();
    DetachedScores();
    // The tags' pulse and the meter's shown level are part of the step, not of the drawing: the world hands the
    // pulse on in its records, and the power motes home in on the shown level, so a replay at any speed must see
    // the same values.
    for (int kind : TAGGED_KINDS)
        for (AiAgent* a = aiTypeHead[kind]; a; a = a->typeNext)
            if (a->scorePoints != 0)
                a->comboPulse = a->comboPulse - 0.05f > 0.0f ? a->comboPulse - 0.05f : 0.0f;
    if (GIRL_POWER_DISPLAY < GIRL_POWER)
        GIRL_POWER_DISPLAY += 8;
    if (GIRL_POWER_DISPLAY > GIRL_POWER)
        GIRL_POWER_DISPLAY = GIRL_POWER;
    // Last, where the sound update would hold the meter when its tick sounds, with sound on or off.
    scoreMeterTick();
}

void renderHud(int camX, int camY)
{
    // 1. This frame's counters.
    tmp_GIRL_POWER_GOT = GIRL_POWER_DISPLAY;
    if (DISPLAYED_SCORE > CURRENT_SCORE)
        DISPLAYED_SCORE = CURRENT_SCORE;
    else if (DISPLAYED_SCORE < CURRENT_SCORE)
        DISPLAYED_SCORE++;
    if (EF_ring_timer_message > 0)
        EF_ring_timer_message--;

    // 2. The frame, then the atlas for everything else.
    GLDevice.glBindTexture(GL_TEXTURE_2D, hudFrameGL);
    if (hudFramePanelsCopied)
        GLDevice.glCallList(hudFrameBlendedDL); // the covered blocks are in the target already
    else
        GLDevice.glCallList(hudFrameBlocksDL && viewportWholeScale() ? hudFrameBlocksDL : hudFrameDL);
    hudFramePanelsCopied = false;
    GLDevice.glBindTexture(GL_TEXTURE_2D, hudDetailsGL);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    // 3. The replay caption.
    if (GAME_STATE == GAME_STATE_REPLAY)
        drawReplayCaption();
    // 4. The dead girl waits for the continue press.
    if (RENDER_CONTINUE_A)
        renderPulsingA();
    // 5. The score tags.
    for (int kind : TAGGED_KINDS)
        renderScore(aiTypeHead[kind], camX, camY);

    const AiAgent* girl = girlAI;
    // 6.-7. Health and score.
    drawHealthPips(girl ? girl->health : 0);
    drawScore();
    // 8.-9. The checkpoint signs and the pop-ups.
    drawRingSigns();
    renderDetachedScores(camX, camY);
    white();
    // 10.-11. The combo and the power icon.
    drawCombo(girl ? girl->comboCount : 0, girl ? girl->scoreTimer : 0);
    hudDrawAt(hudDetailsDL[GIRL_POWER >= POWER_FULL ? 5 : 4], 119.0f, 14.0f);
    // 12.-13. The preview is kept until the shown level has caught up (which the step does).
    if (GIRL_POWER <= GIRL_POWER_DISPLAY)
        GIRL_POWER_GOT = 0;
    int32_t got = GIRL_POWER_GOT > tmp_GIRL_POWER_GOT ? GIRL_POWER_GOT : tmp_GIRL_POWER_GOT;
    GIRL_POWER_GOT = got < POWER_FULL ? got : POWER_FULL;
    // 14. The meter.
    drawMeter();
    // 15. The badge corner.
    RenderFrameCorner();
    // 16. The page counter under the pause screen of a standard-mode level.
    if (!TUTORIAL_FLAG && !EASY_FLAG && GAME_STATE == GAME_STATE_MENU && CURRENT_SCREEN == SCREEN_PAUSE &&
        GAME_STATE_OLD != GAME_STATE_REPLAY)
        renderPageCounter();
    // 17. The clocks, unless the restart warning is off.
    if (RESTART_WARNING_FLAG == 0)
        RenderTimer();
    // 18. The power motes.
    drawMotes(camX, camY);
}

void renderScore(AiAgent* list, int camX, int camY)
{
    for (AiAgent* a = list; a; a = a->typeNext) {
        if (a->scorePoints == 0)
            continue;
        float sx = std::trunc((a->x + 26.0f) * ZOOM / 4.0f) - (float)camX;
        float sy = std::trunc((a->y - 111.0f) * ZOOM / 4.0f) - (float)camY - 1.0f;
        char text[256];
        GLDevice.glPushMatrix();
        if (a->comboCount != 0) {
            snprintf(text, sizeof text, "%d", a->comboCount);
            float w = hudDigitsWidth(text, HUD_SMALL_DIGITS);
            float p = a->comboPulse + 3.0f;
            GLDevice.glPushMatrix();
            GLDevice.glTranslatef(sx - p * (w + 5.0f), sy, 0.0f);
            GLDevice.glScalef(p, p, 1.0f);
            GLDevice.glColor4f(ScoreColour[0], ScoreColour[1], ScoreColour[2], a->comboPulse * 0.25f + ScoreColour[3]);
            hudDrawDigits(text, HUD_SMALL_DIGITS);
            GLDevice.glCallList(fontSMXDL);
            GLDevice.glPopMatrix();
        }
        GLDevice.glTranslatef(sx, sy, 0.0f);
        GLDevice.glScalef(3.0f, 3.0f, 1.0f);
        if (GIRL_POWER >= POWER_FULL)
            GLDevice.glColor4f(ComboColour[0], ComboColour[1], ComboColour[2], ComboColour[3]);
        else
            GLDevice.glColor4f(ScoreColour[0], ScoreColour[1], ScoreColour[2], ScoreColour[3] + 0.25f);
        snprintf(text, sizeof text, "%d", a->scorePoints);
        hudDrawDigits(text, HUD_SMALL_DIGITS);
        GLDevice.glPopMatrix();
        // The power the tag would bring if banked now, without the cap ScoreAdd applies; a negative combo
        // counts as none.
        if (a->health > 0 || a->action == AN_HURT_AIR) {
            int32_t combo = a->comboCount > 0 ? a->comboCount : 0;
            tmp_GIRL_POWER_GOT += (int32_t)(std::log10((float)(combo + 1)) / 1.1139433f * 800.0f);
        }
    }
    white();
}

void hudClockText(int32_t f, char* out, size_t size)
{
    snprintf(out, size, "%d:%02d:%02d.%02d", f / 216000, (f / 60 / 60) % 60, (f / 60) % 60, (f % 60) * 100 / 60);
}

void RenderTimer()
{
    char text[256];
    GLDevice.glPushMatrix();
    hudClockText(CURRENT_FRAME, text, sizeof text);
    renderText(0, text, hudDetailsGL, 1000.0f, 5.0f, 0.25f, 0.25f, 0.25f, 1.0f, 0.75f);
    hudClockText(TOTAL_FRAME, text, sizeof text);
    renderText(0, text, hudDetailsGL, 1000.0f, 25.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.75f);
    GLDevice.glPopMatrix();
}

unsigned int hudConfirmGlyph()
{
    if (INPUT_TYPE == 0)
        return hudDetailsDL[19];
    if (INPUT_TYPE != 1)
        return 0;
    if (INPUT_GLYPHS == 2)
        return hudDetailsDL[INPUT_GLYPHREGION == 1 ? 18 : 17];
    return hudDetailsDL[INPUT_GLYPHS == 1 ? 16 : 15];
}

void renderPulsingA()
{
    renderAPulse += 0.1f;
    if (renderAPulse > TWO_PI)
        renderAPulse -= TWO_PI;
    renderAZoom = 1.0f + 0.125f * std::sin(renderAPulse);
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(1230.0f, 680.0f, 0.0f);
    GLDevice.glScalef(renderAZoom, renderAZoom, 1.0f);
    GLDevice.glBindTexture(GL_TEXTURE_2D, hudDetailsGL);
    if (unsigned int glyph = hudConfirmGlyph())
        GLDevice.glCallList(glyph);
    GLDevice.glPopMatrix();
}
