// Score pop-ups, the combo multiplier, power motes and the power meter.
#pragma once
#include <cstdint>

struct AiAgent;

// One score pop-up: points taken from an agent, banked into CURRENT_SCORE after a delay and shown a while.
struct ScorePopup {
    int32_t points;     // taken from the agent; at least 1 while the slot is used
    int32_t multiplier; // the agent's combo when added (at least 1), doubled for an environmental kill
    int32_t timer;      // pending: steps before banking; banked: steps left on screen
    float shown;        // 0 while pending; banked: the total shown (a burst pop-up's decays)
    int32_t envKill;    // drawn in ComboColour
    float x, y;         // anchor, world units
    int32_t burst;      // raised the girl's combo; its number shrinks away at the end
};

// One power mote, flying from a kill to the HUD's meter.
struct PowerMote {
    float x, y;   // world units
    float vx, vy; // world units per step
    int32_t value;
    int32_t state; // 0 free; below -10 free flight; -10..-2 damped; -1 starts homing; k > 0: k steps to the meter
};

enum : int { SCORE_POPUPS = 16, POWER_MOTES = 64 };
constexpr int32_t COMBO_TIMER = 90; // steps the girl's combo clock runs after a kill or a burst
// Play banks a point or two a blow, times the combo: no level's score comes near this. A checkpoint file's
// score above it is refused, so the banking that follows it cannot overflow.
constexpr int32_t SCORE_LIMIT = 1 << 30;

// The pools, the meter's shown level, the motes in flight and the meter's flash; the HUD reads them.
extern ScorePopup sc[SCORE_POPUPS];
extern PowerMote gmp[POWER_MOTES];
extern int32_t CURRENT_SCORE;
extern int32_t GIRL_POWER;
extern int32_t GIRL_POWER_DISPLAY;     // the level the meter shows; the HUD raises it toward GIRL_POWER
extern int32_t GIRL_POWER_OUTSTANDING; // power carried by the motes still in flight
extern int32_t GIRL_POWER_METER_PULSE; // steps left of the meter's flash

// The level start's part: no score and an empty power meter, shown empty.
void scoreLevelStart();
void ScoreClear();
// Moves the agent's pending scorePoints into a score pop-up; the flags, in this order: a delayed kill, an
// environmental kill, spawn power motes, burst the combo.
void ScoreAdd(AiAgent* a, int delayed, int envKill, int spawnPower, int burst);
// Sees every ScoreAdd call before it is served (the tests record the world's requests through it); null in the
// game.
extern void (*ScoreAddHook)(AiAgent* a, int delayed, int envKill, int spawnPower, int burst);
// The power of a pop-up's multiplier: 216 for 1 rising to 800 for 12 and more.
int32_t scorePower(int32_t multiplier);
// Releases n power motes at the world point pos, each worth total / n; nothing while the meter is full.
void spawnGmp(int n, float pos[2], int total);
// Pulls a screen point along the ray from the screen's centre onto the pop-up rectangle x 100..1180, y 125..650.
void BindScore(float p[2]);
// One step of the power motes' flight toward the meter (run by the HUD's step before DetachedScores).
void gmpStep();
// The end of the HUD's step: a mote that reached the meter in this step holds a meter of 2400 or more at 2400.
void scoreMeterTick();
// One step of the pop-ups: pending ones count down and bank, banked ones count down and go.
void DetachedScores();
// Adds the pop-ups still pending to CURRENT_SCORE (the level end's results, before they are computed).
void ScoreAddAtEnd();
// Where the combo banner of a pending pop-up eases in, by steps shown.
extern const float scorePosX[64];
// Draws the pop-ups; camX, camY in whole screen units.
void renderDetachedScores(int camX, int camY);
