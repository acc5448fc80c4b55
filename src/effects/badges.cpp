// The blood badge queue: the award rules, a ring of waiting notices, and the corner that shows them one after
// another with a fade, a sound and a blink.
#include "effects/badges.h"

#include "audio/sound.h"
#include "effects/hudlists.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "world/agent.h"
#include "world/registry.h"

#include <cstdio>

int32_t bbList[BB_RING];
int32_t bbIndex = 0;
int32_t bbTimer = 0;
int32_t bbRenderIndex = 0;
int32_t bbTimerRenderTime = 180;
int32_t bbTimerFadeTime = 10;
char BB_PAGE_STRING[16];
float BB_PAGE_STRING_orgX = 1212.0f, BB_PAGE_STRING_orgY = 663.0f;

void (*BBAddHook)(int) = nullptr;

namespace {

constexpr float PAGE_TEXT_CENTRE = 1212.0f;
constexpr int PAGE_TEXT_MAX = 10; // characters of the page text drawn and measured
constexpr float BADGE_ICON_X = 1164.0f, BADGE_ICON_Y = 606.0f;

int32_t clampPages(int32_t n) { return n < 0 ? 0 : n > 999 ? 999 : n; }

// The page text from the live pages, and where it starts so that it is centred on x 1212. Both numbers are kept
// to three digits, so the text always fits its buffer.
void buildPageString()
{
    int32_t alive = 0;
    for (const AiAgent* a = aiTypeHead[AI_PAGE]; a; a = a->typeNext)
        if (a->health > 0)
            alive++;
    snprintf(BB_PAGE_STRING, sizeof BB_PAGE_STRING, "%d/%d", clampPages(ST_MAX_PAGES - alive),
             clampPages(ST_MAX_PAGES));
    int32_t width = 0;
    for (int i = 0; i < PAGE_TEXT_MAX && BB_PAGE_STRING[i]; i++)
        width += BB_PAGE_STRING[i] == '1' ? 10 : BB_PAGE_STRING[i] == '/' ? 14 : 16;
    BB_PAGE_STRING_orgX = PAGE_TEXT_CENTRE - (float)(width / 2);
}

void queue(int32_t id)
{
    bbList[bbIndex] = id; // a full ring overwrites its oldest entry
    bbIndex = (bbIndex + 1) % BB_RING;
}

bool waiting(int32_t id)
{
    for (int32_t e : bbList)
        if (e == id)
            return true;
    return false;
}

// The page counter's plate and text, in the corner.
void drawPageNotice()
{
    GLDevice.glPushMatrix();
    GLDevice.glCallList(pageNotice);
    GLDevice.glPopMatrix();
    char text[PAGE_TEXT_MAX + 1] = {};
    for (int i = 0; i < PAGE_TEXT_MAX && BB_PAGE_STRING[i]; i++)
        text[i] = BB_PAGE_STRING[i];
    GLDevice.glColor4f(PintsColour[0], PintsColour[1], PintsColour[2], 1.0f);
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(BB_PAGE_STRING_orgX, BB_PAGE_STRING_orgY, 0.0f);
    hudDrawDigits(text, HUD_LARGE_DIGITS);
    GLDevice.glPopMatrix();
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void drawFrame()
{
    GLDevice.glPushMatrix();
    GLDevice.glCallList(frameCorner);
    GLDevice.glPopMatrix();
}

} // namespace

void BBAdd(int id)
{
    if (BBAddHook)
        BBAddHook(id);
    if (id < 0 || id > BB_PAGES) {
        char detail[32];
        snprintf(detail, sizeof detail, "%d", id);
        logmsg("Badge id outside the badge table:", detail);
        return;
    }
    if (GAME_STATE == GAME_STATE_REPLAY)
        return;
    if (TUTORIAL_FLAG && id != 26 && id != 27)
        return;
    // A lesson leaves CURRENT_LEVEL at the last level played, which may be a bonus level: its badges count.
    if (!TUTORIAL_FLAG && id <= 27 && CURRENT_LEVEL >= 12 && CURRENT_LEVEL <= 16)
        return;
    if (id == BB_PAGES) {
        if (EASY_FLAG)
            return;
        buildPageString();
        if (!waiting(BB_PAGES))
            queue(BB_PAGES); // once in the ring; its text is refreshed all the same
        return;
    }
    if (BB_flag[id] < PROGRESS_LOCKED || !girlAI || girlAI->health < 1)
        return;
    BB_flag[id] = PROGRESS_NEW;
    queue(id);
}

void RenderFrameCorner()
{
    // The current badge is the first waiting one after the write position; the scan stops before the write
    // position itself, so a sixteenth waiting badge is not shown and the next award overwrites it.
    bbRenderIndex = 0;
    bool found = false;
    for (int k = 1; k < BB_RING; k++) {
        int32_t& entry = bbList[(bbIndex + k) % BB_RING];
        if (entry <= 0)
            continue;
        found = true;
        bbRenderIndex = entry;
        int32_t t = bbTimer;
        bbTimer = t + 1;
        if (t >= bbTimerRenderTime + bbTimerFadeTime) {
            entry = 0;
            bbTimer = bbTimerFadeTime;
        }
        break;
    }
    if (!found && bbTimer > 0)
        bbTimer--;

    const int32_t T = bbTimer;
    if (T <= bbTimerFadeTime) {
        if (T >= 1) {
            float a = (float)T / (float)bbTimerFadeTime;
            GLDevice.glColor4f(1.0f, 1.0f, 1.0f, a < 1.0f ? a : 1.0f);
            drawFrame();
            GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        return;
    }
    if (bbRenderIndex != BB_PAGES && T == bbTimerFadeTime + 1)
        playSound[SND_ACHIEVEMENT] = 1;
    drawFrame();
    const int32_t d = bbTimerRenderTime + bbTimerFadeTime - T;
    bool shown = d > bbTimerFadeTime && (d > 30 || (T & 2));
    if (!shown || bbRenderIndex <= 0)
        return;
    if (bbRenderIndex == BB_PAGES) {
        drawPageNotice();
        return;
    }
    GLDevice.glBindTexture(GL_TEXTURE_2D, bldbadgeGL);
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(BADGE_ICON_X, BADGE_ICON_Y, 0.0f);
    GLDevice.glCallList(bldbadgeDL[bbRenderIndex]);
    GLDevice.glPopMatrix();
    GLDevice.glBindTexture(GL_TEXTURE_2D, hudDetailsGL);
}

void renderPageCounter()
{
    buildPageString();
    drawFrame();
    drawPageNotice();
}
