// The lesson scripts, one per lesson; each handles the steps of its lesson that differ from the common ones.
#pragma once
#include <cstdint>

struct AiAgent;

bool tutorialBasicAttack(AiAgent* g);
bool tutorialSideKick(AiAgent* g);
bool tutorialUpKick(AiAgent* g);
bool tutorialAirHit(AiAgent* g);
bool tutorialDashAttack(AiAgent* g);
bool tutorialDuck(AiAgent* g);
bool tutorialMakeCheckpoint(AiAgent* g);
bool tutorialAirJuggle(AiAgent* g);
bool tutorialDropKill(AiAgent* g);
bool tutorialSlideTrip(AiAgent* g);
bool tutorialBombPunch(AiAgent* g);

// The steps lessons share: walking up to the target once the timer has run out (false when none is listed,
// after handing over), and the up kick followed into the air to the jump into bullet time.
bool walkUpOnceTimerRunsOut(AiAgent* g, AiAgent* t);
void walkUpToKick(AiAgent* g, AiAgent* t, float range2);
void kickIntoTheAir(AiAgent* g, AiAgent* t, int32_t airState);
void jumpIntoBulletTime(AiAgent* g, int32_t panel);
// In bullet time beside the target: a string of presses while it lives (while her attack has not hit it, with
// untilHit), then nothing until it has left its list, then the hand-over.
void airAttacks(AiAgent* g, AiAgent* t, int32_t panel, bool untilHit);
