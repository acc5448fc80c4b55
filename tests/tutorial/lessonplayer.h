// A new player's hands for the first-run lessons 0 to 6: each step's input byte chosen from what is on the
// screen (the girl, the lesson's stretch or bubbles, the slow motion), for the player's turn of the lesson. The
// player taps: a press of attack or jump is let go before the next one counts.
#pragma once
#include "effects/score.h"
#include "tutorial/lessonstate.h"
#include "world/agent.h"
#include "world/girl.h"
#include "world/registry.h"

#include <cmath>
#include <cstdint>

// Input bytes: move digit + 3 x vertical digit + 9 attack + 18 jump.
enum : uint8_t { IN_NONE = 0, IN_LEFT = 1, IN_RIGHT = 2, IN_UP = 3, IN_DOWN = 6, IN_ATTACK = 9, IN_JUMP = 18 };

namespace lessonplayer {

inline uint8_t toward(const AiAgent* g, float x) { return x > g->x ? IN_RIGHT : IN_LEFT; }
inline bool facing(const AiAgent* g, float x) { return (x > g->x) == (g->facingRight != 0); }

// Lesson 0: punches thrown while walking into the stretch.
inline uint8_t groundAttack(const AiAgent* g, const AiAgent* t, int step)
{
    if (std::fabs(t->x - g->x) < 4.0f)
        return IN_NONE;
    uint8_t move = toward(g, t->x);
    return move + (step % 8 == 0 && t->onFloor ? IN_ATTACK : 0);
}

// Lessons 1 and 2: she walks up to the stretch, stops facing it and kicks with no direction held: a tap is
// the side kick, attack held through the wind-up the up kick.
inline uint8_t kick(const AiAgent* g, const AiAgent* t, int step, bool up)
{
    const float reach = up ? 40.0f : 70.0f;
    if (g->action == AN_KICK_WINDUP)
        return up ? IN_ATTACK : IN_NONE;
    if (!t->onFloor || !g->onFloor)
        return IN_NONE;
    const float dx = std::fabs(t->x - g->x);
    if (dx >= reach || !facing(g, t->x))
        return toward(g, t->x);
    if (g->action != AN_IDLE || std::fabs(g->vx) > 0.01f)
        return IN_NONE; // let her come to a stop first
    // The up kick's press is held from the start: a press in one step and a release in the next is the side kick.
    return up || step % 2 == 0 ? IN_ATTACK : IN_NONE;
}

// Lesson 3: the up kick launches it, a jump after it brings the slow motion, air attacks hit it there.
inline uint8_t airHit(const AiAgent* g, const AiAgent* t, int step)
{
    if (t->onFloor && g->onFloor)
        return kick(g, t, step, true);
    if (t->onFloor)
        return IN_NONE; // come down
    if (g->onFloor)
        return g->action == AN_UP_KICK || step % 2 ? IN_NONE : IN_JUMP;
    if (GLOBAL_SPEED < 0.26f)
        return step % 2 == 0 ? IN_ATTACK : IN_NONE;
    return IN_NONE;
}

// Lesson 4: she backs off well away from it, turns, runs at it and punches once while running: the dash, which
// goes on while the direction is held. No second swing: after a landed dash it would be a punch without one.
inline uint8_t dashAttack(const AiAgent* g, const AiAgent* t, int step)
{
    if (g->action >= AN_PUNCH_1 && g->action <= AN_PUNCH_RECOVER_3)
        return toward(g, t->x);
    const float dx = std::fabs(t->x - g->x);
    const bool atWall = t->x > g->x ? g->touchLeft : g->touchRight;
    const uint8_t away = t->x > g->x ? IN_LEFT : IN_RIGHT;
    if (facing(g, t->x)) {
        if (dx < 300.0f)
            return away;
        return toward(g, t->x) + (g->action == AN_RUN && step % 2 == 0 ? IN_ATTACK : 0);
    }
    return dx < 360.0f && !atWall ? away : toward(g, t->x);
}

// Lesson 5: she walks to the low wall and ducks while the stretch strikes over it.
inline uint8_t duck(const AiAgent* g, const AiAgent* t)
{
    if (!g->touchRight)
        return IN_RIGHT;
    return t->action == AN_ATTACK_UP ? IN_DOWN : IN_NONE;
}

// Lesson 6: every bubble left is fetched, jumping for those above her; a full meter and she stands still.
inline uint8_t collectAndSave(const AiAgent* g, int step)
{
    const AiAgent* best = nullptr;
    for (const AiAgent* b = aiTypeHead[AI_BBUBBLE]; b; b = b->typeNext)
        if (b->health > 0 && (!best || std::fabs(b->x - g->x) < std::fabs(best->x - g->x)))
            best = b;
    if (!best || GIRL_POWER >= 2400)
        return IN_NONE;
    const float dx = std::fabs(best->x - g->x);
    int move = dx > 6.0f ? static_cast<int>(toward(g, best->x)) : 0;
    bool above = best->y < g->y - 48.0f;
    if (above && dx < 40.0f && (g->onFloor ? step % 2 == 0 : true))
        move += IN_JUMP;
    return static_cast<uint8_t>(move);
}

} // namespace lessonplayer

// This step's input byte for the player's turn of the lesson.
inline uint8_t lessonPlayerInput(int32_t lesson, int step)
{
    using namespace lessonplayer;
    const AiAgent* g = girlAI;
    const AiAgent* t = lessonTarget();
    if (!g || TUTORIAL_STATE != TUTSTATE_PLAYER)
        return IN_NONE;
    if (lesson == LESSON_MAKE_CHECKPOINT)
        return collectAndSave(g, step);
    if (!t || t->health <= 0)
        return IN_NONE;
    switch (lesson) {
    case LESSON_BASIC_ATTACK: return groundAttack(g, t, step);
    case LESSON_SIDE_KICK: return kick(g, t, step, false);
    case LESSON_UP_KICK: return kick(g, t, step, true);
    case LESSON_AIR_HIT: return airHit(g, t, step);
    case LESSON_DASH_ATTACK: return dashAttack(g, t, step);
    case LESSON_DUCK: return duck(g, t);
    default: return IN_NONE;
    }
}
