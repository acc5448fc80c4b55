// Movement and animation primitives: the animation clock and velocity shaping on dry floors and ice.
#pragma once
#include <cstdint>

#include "world/agent.h"
#include "world/tilecollide.h"

// On ice no primitive lets |vx| exceed this many units per step.
constexpr float ICE_SPEED_LIMIT = 12.0f;
// Falling gravity per step (rising uses the agent's riseGravity).
constexpr float FALL_GRAVITY = 0.75f;

// Starts an action at frame 0 with the animation clock at 0.
void aiSetAnAction(AiAgent* a, int32_t action);
// Advance the animation by one step (at most one frame). An action without frames advances nothing.
void aiAnimateLoop(AiAgent* a);             // wraps to frame 0 after the last frame
void aiAnimateTo(AiAgent* a, int32_t next); // after the last frame goes on with `next` at frame 0
int aiAnimateAndHoldEnd(AiAgent* a);        // holds the last frame; 1 when its time ran out this step

void aiMvStandStill(AiAgent* a, Vec2f* vel);
void aiMvWalk(AiAgent* a, Vec2f* vel);
void aiMvRun(AiAgent* a, Vec2f* vel); // as walking, within 4 x maxSpeed
void aiMvSkidToStop(AiAgent* a, Vec2f* vel);
void aiAirSteer(AiAgent* a, Vec2f* vel);
void aiMvFallLandSlipper(AiAgent* a, Vec2f* vel); // landing speed on ice
void aiJump(AiAgent* a, Vec2f* vel);              // take-off, held lift and gravity
void aiFloorJump(AiAgent* a);                     // a jump from the ground, or a drop through a platform
void aiDoubleJump(AiAgent* a);
void aiLand(AiAgent* a, Vec2f* vel);
void aiNoFloorFall(AiAgent* a);
void aiCrouchCheck(AiAgent* a);
void aiWallslideCheck(AiAgent* a);
void aiDashAndSlip(AiAgent* a, Vec2f* vel);        // the girl's punch dash
void aiStandStillInput(AiAgent* a, int32_t tiles); // commands of an enemy waiting in place
