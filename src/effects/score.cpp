// Score pop-ups, the combo multiplier, power motes and the power meter: ScoreAdd moves an agent's pending points
// into a pop-up that banks into CURRENT_SCORE after a delay, and a kill's power flies to the meter as motes.
#include "effects/score.h"

#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/hudlists.h"
#include "effects/particle.h"
#include "render/camera.h"
#include "render/frames.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "shell/random.h"
#include "shell/stats.h"
#include "world/agent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

ScorePopup sc[SCORE_POPUPS];
PowerMote gmp[POWER_MOTES];
int32_t CURRENT_SCORE = 0;
int32_t GIRL_POWER = 0;
int32_t GIRL_POWER_DISPLAY = 0;
int32_t GIRL_POWER_OUTSTANDING = 0;
int32_t GIRL_POWER_METER_PULSE = 0;

namespace {

constexpr float ZOOM = 3.0f;
constexpr int32_t POWER_FULL = 2400;
constexpr int32_t POPUP_DELAY = 60;            // steps a delayed pop-up waits before it banks
constexpr int32_t POPUP_SHOWN = 60;            // steps a banked pop-up stays
constexpr int32_t MOTE_HOMING = 25;            // steps of a mote's approach
constexpr float MOTE_SPEED = 4.0f;             // a mote's starting speed
constexpr float TWO_PI = 6.2831855f;           // single precision, as the mote angles use it
constexpr double LOG10_13 = 1.113943338394165; // log10 13 rounded to single precision: multiplier 12 gives 800

// Set by a mote's arrival in this step's flight: the meter's tick sounds, and the meter is clamped with it.
bool meterTicked = false;

struct Anchor {
    float dx, dy;
};

Anchor anchorOf(int32_t type)
{
    switch (type) {
    case AI_STRETCH: return {0.0f, 0.0f};
    case AI_GHOST: return {0.0f, -4.0f};
    case AI_PAGE: return {-11.0f, 36.0f};
    default: return {0.0f, 36.0f}; // spikeblob, squidy, bomber, stabby and every other kind
    }
}

void toScreen(const float world[2], float screen[2])
{
    screen[0] = (world[0] - cameraPosition[0]) * ZOOM / 4.0f;
    screen[1] = (world[1] - cameraPosition[1]) * ZOOM / 4.0f;
}

void toWorld(const float screen[2], float world[2])
{
    world[0] = screen[0] / ZOOM * 4.0f + cameraPosition[0];
    world[1] = screen[1] / ZOOM * 4.0f + cameraPosition[1];
}

// The height of the body box of the frame the agent shows, 0 when its action has no frames.
float bodyHeight(const AiAgent* a)
{
    const FrameRecord* r = agentFrame(a);
    return r ? static_cast<float>(r->body.y1 - r->body.y0) : 0.0f;
}

void moteArrives(PowerMote& m)
{
    if (GIRL_POWER <= POWER_FULL - 1 && GIRL_POWER + m.value >= POWER_FULL)
        playSound[SND_CATCHFIRE] = 1;
    GIRL_POWER += m.value; // the girl's step caps it
    GIRL_POWER_DISPLAY = GIRL_POWER;
    GIRL_POWER_METER_PULSE = 3;
    m.state = 0;
    playSound[SND_AUTO_SIGIL_METER_UP] = 1;
    meterTicked = true;
}

// The banner of a multiplier: 3 gives 0, 4 gives 1, ... 45 and more give 12.
int bannerOf(int32_t multiplier)
{
    static constexpr int32_t FROM[HUD_SHOUTOUTS] = {3, 4, 5, 7, 9, 12, 15, 19, 23, 28, 33, 39, 45};
    int index = 0;
    for (int i = 1; i < HUD_SHOUTOUTS; i++)
        if (multiplier >= FROM[i])
            index = i;
    return index;
}

} // namespace

// Where the banner eases in over the pop-up's 60 steps, from -100 to -48; only indices 0..59 are read.
const float scorePosX[64] = {
    0,  10, 19, 27, 34, 40, 45, 49, 52, 54, 55, 56,  57,  58,  59,  60,  61,  62, 63, 64, 65, 66,
    67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78,  79,  80,  81,  82,  83,  84, 85, 86, 87, 88,
    89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 0,  0,  0,
};

void scoreLevelStart()
{
    CURRENT_SCORE = 0;
    GIRL_POWER = 0;
    // The motes home in on the shown level, so a replay must start from the level its play started from.
    GIRL_POWER_DISPLAY = 0;
    GIRL_POWER_OUTSTANDING = 0;
    GIRL_POWER_METER_PULSE = 0;
}

void ScoreClear()
{
    memset(sc, 0, sizeof sc);
    memset(gmp, 0, sizeof gmp);
}

void (*ScoreAddHook)(AiAgent*, int, int, int, int) = nullptr;

int32_t scorePower(int32_t multiplier)
{
    double p = std::trunc(std::log10(static_cast<double>(multiplier) + 1.0) / LOG10_13 * 800.0);
    return p < 800.0 ? static_cast<int32_t>(p) : 800;
}

void ScoreAdd(AiAgent* a, int delayed, int envKill, int spawnPower, int burst)
{
    if (ScoreAddHook)
        ScoreAddHook(a, delayed, envKill, spawnPower, burst);
    // 1.-2. Nothing pending, or no free pop-up: the agent keeps its points and its combo.
    if (!a || a->scorePoints < 1)
        return;
    ScorePopup* s = nullptr;
    for (ScorePopup& slot : sc)
        if (slot.points == 0 && slot.shown == 0.0f) {
            s = &slot;
            break;
        }
    if (!s)
        return;
    // 3.-4.
    Anchor anchor = anchorOf(a->type);
    s->x = a->x + anchor.dx;
    s->y = a->y + anchor.dy;
    s->burst = burst;
    s->points = a->scorePoints;
    if (a->comboCount <= 0)
        a->comboCount = 1;
    s->multiplier = a->comboCount;
    s->timer = delayed ? POPUP_DELAY : 0;
    s->shown = 0.0f;
    a->scorePoints = 0;
    a->comboCount = 0;
    s->envKill = envKill;
    if (envKill)
        s->multiplier *= 2;
    // 5. The combo step and the power motes.
    if (spawnPower) {
        if (burst && girlAI) {
            girlAI->comboCount++;
            addParticle(PARTICLE_MULTIPLIERBURST, nullptr, a->x, a->y - bodyHeight(a), 0.0f, 0.0f);
            girlAI->scoreTimer = COMBO_TIMER;
        }
        // The motes start where the pop-up shows, pulled onto the pop-up rectangle of the screen.
        float world[2] = {s->x + 13.0f, s->y - 110.0f}, screen[2], origin[2];
        toScreen(world, screen);
        BindScore(screen);
        toWorld(screen, origin);
        int32_t power = scorePower(s->multiplier);
        if (a->type == AI_BBUBBLE)
            spawnGmp(2, origin, 248);
        else
            spawnGmp(static_cast<int>(static_cast<float>(power) / 120.0f), origin, power);
    }
    // 6. The level's best combo, and the combo badges it reaches.
    if (s->multiplier > ST_MAX_COMBO) {
        ST_MAX_COMBO = s->multiplier;
        for (int k = 0; k < 6; k++)
            if (s->multiplier >= 10 * (k + 1))
                BBAdd(BADGE_COMBO_10 + k);
    }
}

void spawnGmp(int n, float pos[2], int total)
{
    if (GIRL_POWER > POWER_FULL - 1 || n < 1)
        return;
    int32_t s = -10;
    for (int i = 0; i < n; i++) {
        int k = 0;
        while (k < POWER_MOTES && gmp[k].state != 0)
            k++;
        if (k == POWER_MOTES)
            continue; // no slot: no mote, no draws
        PowerMote& m = gmp[k];
        // The angle spreads by the mote's slot, not by its place in this call.
        int32_t r1 = INTERNAL_rand();
        float angle = static_cast<float>(r1 / 32767 + k) * TWO_PI / static_cast<float>(n);
        m.x = pos[0];
        m.y = pos[1];
        int32_t r2 = INTERNAL_rand();
        s = s - 5 - r2 * 6 / 32767;
        m.state = s;
        m.vx = MOTE_SPEED * std::sin(angle);
        m.vy = MOTE_SPEED * std::cos(angle);
        m.value = total / n;
    }
}

void BindScore(float p[2])
{
    float x = p[0], y = p[1];
    if (y < 125.0f) {
        x = (x - 640.0f) * -235.0f / (y - 360.0f) + 640.0f;
        y = 125.0f;
    } else if (y > 650.0f) {
        x = (x - 640.0f) * 290.0f / (y - 360.0f) + 640.0f;
        y = 650.0f;
    }
    if (x < 100.0f) {
        y = (y - 360.0f) * -540.0f / (x - 640.0f) + 360.0f;
        x = 100.0f;
    } else if (x > 1180.0f) {
        y = (y - 360.0f) * 540.0f / (x - 640.0f) + 360.0f;
        x = 1180.0f;
    }
    p[0] = x;
    p[1] = y;
}

void gmpStep()
{
    meterTicked = false;
    // 1. The meter's point on the screen, and in the world.
    const float tx = 160.0f + static_cast<float>(std::min(GIRL_POWER_DISPLAY >> 3, 300)), ty = 35.0f;
    const float wx = cameraPosition[0] + tx / ZOOM * 4.0f, wy = cameraPosition[1] + ty / ZOOM * 4.0f;
    // 2.
    if (GIRL_POWER_METER_PULSE > 0)
        GIRL_POWER_METER_PULSE--;
    GIRL_POWER_OUTSTANDING = 0;
    // 3.
    for (PowerMote& m : gmp) {
        if (m.state == 0)
            continue;
        // A world position against the screen numbers: only a mote passing that point near the level's corner.
        float dx = m.x - tx, dy = m.y - ty;
        if (dx * dx + dy * dy < 1.0f) {
            moteArrives(m);
            continue;
        }
        if (m.state == -1) {
            m.state = MOTE_HOMING;
            m.vx = (wx - m.x) / static_cast<float>(MOTE_HOMING);
            m.vy = (wy - m.y) / static_cast<float>(MOTE_HOMING);
        } else if (m.state > 0) {
            m.state--;
            if (m.state == 0) {
                moteArrives(m);
                continue;
            }
            m.vx = (wx - m.x) / static_cast<float>(m.state);
            m.vy = (wy - m.y) / static_cast<float>(m.state);
        } else {
            int32_t was = m.state;
            m.state++;
            if (was >= -10) {
                m.vx *= 0.75f;
                m.vy *= 0.75f;
            }
        }
        GIRL_POWER_OUTSTANDING += m.value;
        m.x += m.vx;
        m.y += m.vy;
    }
}

void scoreMeterTick()
{
    // The meter's tick holds a full meter at full; the sound update used to do it when the tick sounded, so the
    // world would have depended on the sound setting.
    if (meterTicked && GIRL_POWER >= POWER_FULL)
        GIRL_POWER = POWER_FULL;
    meterTicked = false;
}

void DetachedScores()
{
    for (ScorePopup& s : sc) {
        if (s.shown > 0.0f && s.timer > 0) {
            if (s.burst && s.timer >= 51) {
                s.timer--;
                continue;
            }
            if (s.burst)
                s.shown *= static_cast<float>(s.timer) * 0.02f;
            int32_t was = s.timer;
            s.timer--;
            if (was <= 1)
                s = ScorePopup{};
        } else if (s.points > 0) {
            if (s.timer > 0) {
                s.timer--;
            } else {
                int32_t total = s.points * s.multiplier;
                s.shown = static_cast<float>(total);
                s.timer = POPUP_SHOWN;
                CURRENT_SCORE += total;
            }
        }
    }
}

void ScoreAddAtEnd()
{
    for (const ScorePopup& s : sc)
        if (s.points > 0 && s.shown == 0.0f)
            CURRENT_SCORE += s.points * s.multiplier;
}

void renderDetachedScores(int camX, int camY)
{
    char text[32];
    for (const ScorePopup& s : sc) {
        bool banked = s.shown > 0.0f && s.timer > 0;
        bool pendingShown = !banked && s.points > 0 && s.timer > 0;
        if (!banked && !pendingShown)
            continue;
        float p[2] = {std::trunc((s.x + 26.0f) * ZOOM / 4.0f) - static_cast<float>(camX),
                      std::trunc((s.y - 111.0f) * ZOOM / 4.0f) - static_cast<float>(camY) - 1.0f};
        BindScore(p);
        if (banked) {
            snprintf(text, sizeof text, "%d", static_cast<int>(s.shown));
            float w = hudDigitsWidth(text, HUD_SMALL_DIGITS);
            float q = s.burst ? s.shown / static_cast<float>(s.points * s.multiplier)
                              : std::fmin(static_cast<float>(s.timer) * 0.02f, 1.0f);
            GLDevice.glColor4f(ScoreColour[0], ScoreColour[1], ScoreColour[2], q);
            GLDevice.glPushMatrix();
            GLDevice.glTranslatef(p[0], p[1], 0.0f);
            GLDevice.glScalef(6.0f * q, 6.0f * q, 1.0f);
            GLDevice.glTranslatef(-w / 2.0f, 0.0f, 0.0f);
            hudDrawDigits(text, HUD_SMALL_DIGITS);
            GLDevice.glPopMatrix();
            continue;
        }
        const float scale = static_cast<float>(s.timer) * 2.0f * 0.016666668f + 4.0f;
        if (s.multiplier >= 2) {
            snprintf(text, sizeof text, "%d", s.multiplier);
            float w = hudDigitsWidth(text, HUD_SMALL_DIGITS);
            if (s.envKill)
                GLDevice.glColor4f(ComboColour[0], ComboColour[1], ComboColour[2], ComboColour[3]);
            else
                GLDevice.glColor4f(ScoreColour[0], ScoreColour[1], ScoreColour[2], 1.0f);
            GLDevice.glPushMatrix();
            GLDevice.glTranslatef(p[0], p[1], 0.0f);
            GLDevice.glScalef(scale, scale, 1.0f);
            GLDevice.glTranslatef(-(w + 4.0f), 0.0f, 0.0f);
            hudDrawDigits(text, HUD_SMALL_DIGITS);
            GLDevice.glCallList(fontSMXDL);
            GLDevice.glPopMatrix();
        }
        snprintf(text, sizeof text, "%d", s.points);
        if (GIRL_POWER >= POWER_FULL)
            GLDevice.glColor4f(ComboColour[0], ComboColour[1], ComboColour[2], ComboColour[3]);
        else
            GLDevice.glColor4f(ScoreColour[0], ScoreColour[1], ScoreColour[2], 1.0f);
        GLDevice.glPushMatrix();
        GLDevice.glTranslatef(p[0], p[1], 0.0f);
        GLDevice.glScalef(scale, scale, 1.0f);
        hudDrawDigits(text, HUD_SMALL_DIGITS);
        GLDevice.glPopMatrix();
        if (s.multiplier >= 3) {
            float bx = p[0] + std::trunc(scorePosX[POPUP_DELAY - s.timer] * 0.5f - 100.0f), by = p[1] - 50.0f;
            float alpha = 1.0f;
            if (s.timer >= 51) {
                float slide = static_cast<float>(s.timer - 51) * 0.5f;
                bx += slide * slide;
                alpha = static_cast<float>(61 - s.timer) * 0.1f;
            } else if (s.timer <= 19) {
                alpha = static_cast<float>(s.timer) / 20.0f;
            }
            GLDevice.glColor4f(1.0f, 1.0f, 1.0f, alpha);
            hudDrawAt(shoutoutDL[bannerOf(s.multiplier)], bx, by);
        }
    }
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
