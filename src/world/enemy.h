// What the enemies share: the blood spray's velocity, the kill score, the sides their neighbours block, and the
// tiles they can stand on.
#pragma once
#include <cstdint>

#include "world/agent.h"
#include "world/tilecollide.h"

// The activation that opens a walking or swimming enemy's step: false when it sleeps, when it lies dead (it
// leaves its lists) or when there is no girl. One that wakes in this step asks for wakeSound (-1: none).
bool enemyRuns(AiAgent* a, int32_t wakeSound);
// The start of an enemy's step: `old` taken, the working position and velocity from its own, the ten collision
// flags and the previous commands kept, the commands latched.
void enemyStepStart(AiAgent* a, Vec2f* pos, Vec2f* vel);
// The velocity of one blood spray: three draws, the first the speed, the others the two components; x is
// thrown away from the blow (negated when hitFrom <= 0), y upward.
Vec2f enemySprayVelocity(const AiAgent* a);
// points x the power step onto the agent's pending points, the girl's combo onto it, her score timer 90 when
// `girlTimer`, then ScoreAdd as a delayed kill with power and burst, environmental when envKill.
void enemyKillScore(AiAgent* a, int32_t points, int envKill, bool girlTimer);

struct EnemySides {
    bool left, right, up, down;
};
// The sides of the agent's body box blocked by the bodies of the kinds in `mask` (grown by `grow` units) in
// the 3 x 3 cells around it.
EnemySides enemyBlockedSides(const AiAgent* a, uint32_t mask, int32_t grow);
// A tile a walking enemy stands on: solid or ice.
bool enemySupport(int32_t column, int32_t row);
// The unit vector of (dx, dy), or (0, 0) when it has no length: a push away from a point it sits on is none.
Vec2f enemyUnit(float dx, float dy);
