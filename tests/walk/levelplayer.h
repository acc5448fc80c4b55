// A player's hands for story level 1 of the demo: she runs right, jumps onto ledges and over whatever stops her,
// over every pit, spike bed and spikeblob she comes to (the second jump when she would come down short), waits for
// each stretch in her way to swing and miss, then steps in and side-kicks it, and near the level's end steers onto
// it.
#pragma once
#include "effects/score.h"
#include "render/tilemap.h"
#include "tutorial/lessonplayer.h"
#include "world/agent.h"
#include "world/registry.h"

#include <cmath>
#include <cstdint>

// The meter a checkpoint takes.
constexpr int32_t PLAYER_FULL_METER = 2400;

struct LevelPlayer {
    int step = 0;
    bool jumpHeld = false;
    int heldSteps = 0;  // steps the jump has been held
    int stuckSteps = 0; // steps on the floor without getting on
    float lastX = 0.0f;
    bool secondJumpTaken = false;
};

namespace levelplayer {

// Whether something falling at (x, y) comes down on safe ground within sixteen tiles.
inline bool landsSafely(float x, float y)
{
    const int32_t column = static_cast<int32_t>(x / 32.0f);
    for (int32_t row = static_cast<int32_t>(y / 32.0f); row < static_cast<int32_t>(y / 32.0f) + 16; row++) {
        if (tileSpikeType(mapTilePicture(column, row)) != 0)
            return false;
        if (tileBlocks(mapTileKind(column, row)))
            return true;
    }
    return false;
}

// Whether a stretch lets her step in: it is not swinging, or its swing is past its blow, or it has just decided
// to wait before the next one.
inline bool openToAKick(const AiAgent* s)
{
    const bool swinging = s->action == AN_ATTACK_UP || s->action == AN_DROP_ATTACK || s->action == AN_PUNCH_1;
    if (swinging)
        return s->frame >= 6;
    return s->action == AN_HURT || s->action == AN_HURT_AIR || (s->aiCounter >= 20 && s->aiCounter <= 29);
}

// The living enemy nearest ahead of her within reach, or null.
inline const AiAgent* enemyAhead(const AiAgent* g, float reach, float height = 64.0f)
{
    const AiAgent* best = nullptr;
    for (int type : {AI_STRETCH, AI_SPIKEBLOB})
        for (const AiAgent* e = aiTypeHead[type]; e; e = e->typeNext) {
            const float dx = e->x - g->x;
            if (e->health > 0 && dx > -8.0f && dx < reach && std::fabs(e->y - g->y) < height &&
                (!best || dx < best->x - g->x))
                best = e;
        }
    return best;
}

} // namespace levelplayer

// This step's input byte for story level 1.
inline uint8_t levelPlayerInput(LevelPlayer& p)
{
    using namespace levelplayer;
    const AiAgent* g = girlAI;
    const int step = p.step++;
    if (!g)
        return IN_NONE;
    // Near the level's end she steers onto it, in the air too: she would overshoot it running.
    const AiAgent* end = aiTypeHead[AI_LEVELEND];
    const bool nearEnd = end && std::fabs(end->x - g->x) < 240.0f;
    const uint8_t ahead = nearEnd ? lessonplayer::toward(g, end->x) : static_cast<uint8_t>(IN_RIGHT);
    // A jump is held through its wind-up and its whole rise, then let go for at least one step.
    if (p.jumpHeld) {
        const bool risen = !g->onFloor && g->vy >= 0.0f;
        if (!risen && ++p.heldSteps < 40)
            return ahead + IN_JUMP;
        p.jumpHeld = false;
        return ahead;
    }
    if (g->onFloor) {
        p.secondJumpTaken = false;
        const AiAgent* e = enemyAhead(g, 200.0f, 32.0f);
        if (e && e->type == AI_STRETCH) {
            // Within kicking reach she kicks; short of it she waits out of its reach for an opening.
            if (g->action == AN_KICK_WINDUP)
                return IN_NONE; // let go: the side kick
            if (e->x - g->x < 70.0f) {
                // Come to a stop facing it, then tap attack with no direction held; from the first steps of a
                // checkpoint ritual too, which a full meter starts whenever she stands still.
                const bool still = g->action == AN_IDLE || g->action == AN_SAVE_START || g->action == AN_SAVE_RING;
                if (!lessonplayer::facing(g, e->x))
                    return lessonplayer::toward(g, e->x);
                return still && std::fabs(g->vx) < 0.01f && step % 2 == 0 ? static_cast<uint8_t>(IN_ATTACK)
                                                                       : static_cast<uint8_t>(IN_NONE);
            }
            // Waiting with a full meter she backs off a step, so that no checkpoint ring starts beside it.
            const uint8_t wait =
                GIRL_POWER >= PLAYER_FULL_METER ? static_cast<uint8_t>(IN_LEFT) : static_cast<uint8_t>(IN_NONE);
            if (e->action == AN_HURT || e->action == AN_HURT_AIR)
                return wait;
            return openToAKick(e) || e->x - g->x > 170.0f ? ahead : wait;
        }
        // Hurt, with a full meter and no stretch near, she stands still for the checkpoint, which heals her.
        if (GIRL_POWER >= PLAYER_FULL_METER && g->health < 100 && !enemyAhead(g, 420.0f) &&
            (g->action == AN_IDLE || g->action == AN_SAVE_START || g->action == AN_SAVE_RING || g->vx == 0.0f ||
             g->action == AN_SKID))
            return IN_NONE;
        p.stuckSteps = std::fabs(g->x - p.lastX) < 0.5f ? p.stuckSteps + 1 : 0;
        p.lastX = g->x;
        // A wall or something else in her way, a pit or spikes within two tiles, or a spikeblob: jump.
        const bool jump = g->touchRight || p.stuckSteps > 10 || !landsSafely(g->x + 40.0f, g->y) ||
            !landsSafely(g->x + 72.0f, g->y) || (e && e->type == AI_SPIKEBLOB);
        p.jumpHeld = jump;
        p.heldSteps = 0;
        return jump ? ahead + IN_JUMP : ahead;
    }
    // Coming down over a pit or spikes: the second jump, once.
    if (!p.secondJumpTaken && g->vy >= 0.0f && !landsSafely(g->x + 64.0f, g->y)) {
        p.secondJumpTaken = true;
        p.jumpHeld = true;
        p.heldSteps = 0;
        return ahead + IN_JUMP;
    }
    return ahead;
}
