// A player's hands for story level 1 of the demo: she runs right, jumps onto ledges and over whatever stops her,
// over every pit, spike bed and spikeblob she comes to (the second jump when she would come down short), side-kicks
// each stretch in her way, and near the level's end steers onto it.
#pragma once
#include "render/tilemap.h"
#include "tutorial/lessonplayer.h"
#include "world/agent.h"
#include "world/registry.h"

#include <cmath>
#include <cstdint>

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

// The living enemy nearest ahead of her within reach, or null.
inline const AiAgent* enemyAhead(const AiAgent* g, float reach)
{
    const AiAgent* best = nullptr;
    for (int type : {AI_STRETCH, AI_SPIKEBLOB})
        for (const AiAgent* e = aiTypeHead[type]; e; e = e->typeNext) {
            const float dx = e->x - g->x;
            if (e->health > 0 && dx > -8.0f && dx < reach && std::fabs(e->y - g->y) < 64.0f &&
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
        const AiAgent* e = enemyAhead(g, 90.0f);
        if (e && e->type == AI_STRETCH)
            return lessonplayer::kick(g, e, step, false);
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
