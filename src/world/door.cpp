// Breakable doors: a kick only shakes them, each blow takes a third of their health, and the fourth breaks them.
#include "world/door.h"

#include "audio/sound.h"
#include "effects/particle.h"
#include "render/frames.h"
#include "shell/random.h"
#include "world/attack.h"
#include "world/motion.h"
#include "world/registry.h"

namespace {

constexpr int32_t DOOR_BLOW = 33;
constexpr int32_t DOOR_LAST_BLOW_BELOW = 34; // a blow that finds less health than this breaks the door
constexpr int32_t DOOR_GONE_FRAME = 7;
constexpr int32_t DOOR_HURT_STEPS = 15;

void doorBlow(AiAgent* d)
{
    float r1 = static_cast<float>(INTERNAL_rand());
    float r2 = static_cast<float>(INTERNAL_rand());
    float r3 = static_cast<float>(INTERNAL_rand());
    float s = r1 / 32767.0f + 3.0f;
    float vx = r2 * 0.70710677f * s * 4.0f / 32767.0f;
    float vy = -r3 * 0.70710677f * s * 4.0f / 32767.0f;
    if (d->hitFrom < 1) {
        d->facingRight = 1;
        vx = -vx;
    } else {
        d->facingRight = 0;
    }
    addAgentBlood(PARTICLE_BLOOD_STREAM, d, d->hitX, d->hitY - 24.0f, vx, vy);
    addAgentBlood(PARTICLE_BLOOD_BURST, d, d->hitX, d->hitY - 24.0f, vx, vy);
    d->hurtTimer = DOOR_HURT_STEPS;
    const int32_t before = d->health;
    d->health -= DOOR_BLOW;
    if (before < DOOR_LAST_BLOW_BELOW) {
        aiSetAnAction(d, AN_DIE);
        sndStartSound(SND_DOOR_DEATH, d);
    } else {
        aiSetAnAction(d, AN_HURT);
    }
    d->hitFrom = 0;
}

} // namespace

void doorExecute(AiAgent* d)
{
    switch (d->action) {
    case AN_DIE: {
        // It leaves at frame 7; a breaking picture shorter than that (or none) still ends it when its last frame
        // runs out, so a broken door never stays solid.
        int ended = aiAnimateAndHoldEnd(d);
        if (d->frame >= DOOR_GONE_FRAME || ended || frameCount(d->type, AN_DIE) <= 0) {
            d->health = 0;
            aiTypeRemove(d);
        }
        return;
    }
    case AN_HURT: aiAnimateTo(d, AN_IDLE); break;
    case AN_IDLE: aiAnimateLoop(d); break;
    default: break;
    }
    if (d->hurtTimer > 0)
        d->hurtTimer--;
    if (d->kickPush != 0) {
        aiSetAnAction(d, AN_HURT); // a shake, no damage
        d->facingRight = d->kickPush < 1 ? 1 : 0;
        d->kickPush = 0;
    }
    if (d->hitFrom != 0)
        doorBlow(d);
}
