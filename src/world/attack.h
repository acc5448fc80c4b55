// Attack resolution and hits: which victim an attack box strikes and what the victim is told, the attack starts
// from commands, kicks, the slide trip, collisions of a moving agent with its neighbours' blows and bodies, the
// launched-body crash.
#pragma once
#include <cstdint>

#include "world/agent.h"
#include "world/tilecollide.h"

// What aiCheckForAttackSuccess reports.
enum AttackResult : int32_t {
    ATTACK_NOTHING = 0, // no attack box, or nothing new to strike
    ATTACK_HIT = 1,
    ATTACK_MISSED = 2,  // the first resolution of a new swing, which struck nothing
    ATTACK_BLOCKED = 3, // blocked, or a floor switch or a shut vertical blade door struck
    ATTACK_PUSHED = 4,  // blocked with a push, or a launching hit in the air
};

// What aiCheckForKickSuccess reports.
enum KickResult : int32_t { KICK_NO_BOX = 0, KICK_LANDED = 1, KICK_MISSED = 2 };

// The attack box of the frame an agent shows now, placed at its truncated position; false when the frame has
// none (its left edge lies right of its right edge).
bool agentAttackBox(const AiAgent* a, WorldBox* box);
// The hurt box (guard area and hit centre) of the frame an agent shows now; false when it has no frame.
bool agentHurtBox(const AiAgent* a, WorldBox* box);
// Whether an agent's id can index AttackNum and AttackHitBy.
bool attackMarkable(const AiAgent* a);
// One draw from the random table as a fraction 0..1.
float randUnit();
// Points a scoring event is worth: 2 with a power meter of 2400 or more, else 1.
int32_t scoreStep();

// Asks for blood of a particle type at an offset from an agent. The general bursts take a world position, so
// for them the offset is turned into one (the agent's position plus the offset).
void addAgentBlood(int type, AiAgent* a, float offsetX, float offsetY, float vx, float vy);

// Resolves the attack box of the attacker's current frame against its victims and marks them.
int32_t aiCheckForAttackSuccess(AiAgent* a);
// Zeroes AttackNum and AttackHitBy (the restore and the grid's clearing do the same).
void aiAttackNumClear();
// Starts the girl's attack from her commands; true when an attack (or the kick wind-up) started.
bool aiSimpleAttackCheckGirl(AiAgent* a);
// Starts a spikeblob's or a stretch's attack from its commands.
void aiSimpleAttackCheckEnemy(AiAgent* a);
// The kick of the kicker's current frame: KickResult.
int32_t aiCheckForKickSuccess(AiAgent* a);
// The sliding girl trips enemies.
void aiSlideKick(AiAgent* a);
// The moving agent against the attack boxes and bodies of the second of two neighbour lists (through
// scratchNext; the first is not looked at); 1 when it ran into a blow or a body and must not go on sideways.
int32_t aiCheckForHitOrObjectCollision(AiAgent* a, AiAgent* list, AiAgent* list2);
// Whether v's current strike box or body box overlaps span; false without a frame. Inline: a walker's move asks
// it of every body near it.
inline bool aiBodyReaches(const AiAgent* v, const WorldBox& span)
{
    const FrameRecord* vf = agentFrame(v);
    if (!vf)
        return false;
    const int32_t vx = worldTrunc(v->x), vy = worldTrunc(v->y);
    return (vf->attack.present && boxesOverlap(span, placeBox(vf->attack, v->facingRight, vx, vy))) ||
        (vf->body.present && boxesOverlap(span, placeBox(vf->body, v->facingRight, vx, vy)));
}
// aiCheckForHitOrObjectCollision over list2 for a mover whose body box lies within span, given near: the members
// of list2 (in its order) that reach span. The others cannot meet a box within it, so they are not looked at;
// a box outside span is tested against the whole list.
int32_t aiCheckForHitAmong(AiAgent* a, AiAgent* list2, const WorldBox& span, AiAgent* const* near, int32_t count);
// A launched agent crashing into the enemies ahead of it along its step velocity, which each one it meets
// slows; 1 when it died in the crash.
int32_t aiHitInAirAgentCollision(AiAgent* a, Vec2f* vel);
