// The girl, the player's agent: her decision and execution steps and the globals of her step.
#pragma once
#include <cstdint>

#include "world/agent.h"

extern float GLOBAL_SPEED;         // world time scale, 1.0 normally
extern int32_t GLOBAL_SPEED_TIMER; // bullet-time steps left
extern float GLOBAL_ACCEL;         // the step by which slow motion lowers GLOBAL_SPEED

extern int32_t GIRL_INVINSIBLE;           // steps without damage left
extern int32_t GIRL_ANIMDONE;             // death gate: 0 alive, 1 continue accepted, 31..2 resting
extern int32_t GIRL_DRAW_DASH;            // the dash streak shows in this step
extern int32_t GIRL_SHOW_CP_BLOCKED;      // the HUD shows the blocked-checkpoint sign
extern int32_t RENDER_CONTINUE_A;         // the dead girl waits for the continue press
extern int32_t HurtPulse;                 // steps of the hurt pulse left, 30 on damage
extern int32_t THERE_IS_A_GUY_IN_THE_AIR; // a launched enemy flies; the combo clock stands still

// Her last four horizontal commands, for the push away from a wall.
extern int32_t old_goX[4];
extern int32_t old_goX_index;
extern int32_t girlOldHealth; // health at the end of the last step's prologue

// How a state of her step leaves the facing rule: as it stands, skipped, applied without its action test; or
// whether the whole step ends in the state.
enum GirlStateEnd : int { GIRL_FACING_RULE, GIRL_FACING_SKIPPED, GIRL_FACING_FORCED, GIRL_STEP_ENDS };

struct Vec2f;
// Shared endings of her states: the dry stop (no sideways speed off ice) and the fall gravity, capped at her
// fall speed when `capped`.
void girlDryStop(const AiAgent* a, Vec2f* vel);
void girlFallGravity(const AiAgent* a, Vec2f* vel, bool capped);

// The level start's part: normal speed, and the rest of her step state as at the program's start.
void girlLevelStart();
void girlDetermine(AiAgent* a);
void girlExecute(AiAgent* a);
