// The level end, and the heart of level 11: it beats faster as it weakens, quiets the music as the girl comes
// near, bleeds and shakes the screen under her blows, and ends the level when its health runs out.
#include "world/levelend.h"

#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/frontstate.h"
#include "render/camera.h"
#include "render/frames.h"
#include "render/posteffects.h"
#include "shell/checkpoint.h"
#include "shell/gamestate.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "world/attack.h"
#include "world/girl.h"
#include "world/motion.h"

#include <cmath>

int32_t levelEnded = 0;

static void frontEndLevelEndRules(int32_t easy)
{
    if (easy)
        screenSetFlagsPostEasyLevel();
    else
        screenSetFlagsPostLevel();
}
void (*levelEndRules)(int32_t easy) = frontEndLevelEndRules;

namespace {

constexpr int32_t HEART_LEVEL = 11;
constexpr int32_t HEART_BLOW = 10;
constexpr int32_t HEART_HURT_STEPS = 15;
constexpr int HEART_BURSTS = 5;
constexpr float SHAKE = 50.0f;

// The music fades out as she comes near: silent within 432 units, full from 1872.
void heartMusic(const AiAgent* h)
{
    if (!girlAI)
        return;
    float dx = girlAI->x - h->x, dy = girlAI->y - h->y;
    float d = std::sqrt(dx * dx + dy * dy);
    float volume = std::fmax(std::fmin(d / 1440.0f, 1.3f) - 0.3f, 0.0f);
    if (volume != SND_HEART_MUSIC_VOL) {
        SND_HEART_MUSIC_VOL = volume;
        SND_FORCE_VOLUME_CHANGE = 1;
    }
}

// Five bursts of blood, then the shake; sixteen draws in all, the last one turning the shake.
void heartBlow(AiAgent* h)
{
    float r = static_cast<float>(INTERNAL_rand());
    for (int i = 0; i < HEART_BURSTS; i++) {
        float s = r / 32767.0f + 3.0f;
        float vx = static_cast<float>(INTERNAL_rand()) * s * 0.70710677f * 4.0f / 32767.0f;
        if (h->hitFrom < 1)
            vx = -vx;
        float vy = -static_cast<float>(INTERNAL_rand()) * s * 0.70710677f * 4.0f / 32767.0f;
        addAgentBlood(PARTICLE_BLOOD_STREAM, h, h->hitX, h->hitY - 40.0f, vx, vy);
        addAgentBlood(PARTICLE_BLOOD_GENERALBURST, h, h->hitX, h->hitY - 40.0f, vx, vy);
        r = static_cast<float>(INTERNAL_rand());
    }
    float a = r * 2.0f * static_cast<float>(M_PI) / 32767.0f;
    cameraVelocity[0] = SHAKE * std::sin(a);
    cameraVelocity[1] = SHAKE * std::cos(a);
    h->hurtTimer = HEART_HURT_STEPS;
    h->health -= HEART_BLOW;
    h->hitFrom = 0;
    sndStartSound(SND_HIT_COMBO_UP, h);
}

// The weaker the heart, the faster its clock runs; one beat per round of its frames. At no health it has no
// beat left (and the level is ending).
void heartBeat(AiAgent* h)
{
    const int32_t count = frameCount(h->type, h->action);
    if (h->health <= 0 || count <= 0)
        return;
    h->frameTimer += (100.0f / static_cast<float>(h->health) + 0.5f) * GLOBAL_SPEED;
    h->frameTick = static_cast<int32_t>(h->frameTimer);
    const FrameRecord* f = frameAt(h->type, h->action, h->frame);
    if (h->frameTick < (f ? f->duration : 0))
        return;
    h->frameTimer -= static_cast<float>(h->frameTick);
    h->frameTick = 0;
    h->frame++;
    if (h->frame >= count || h->frame < 0) {
        h->frame = 0;
        sndStartSound(SND_HEARTBEAT, h);
    }
}

} // namespace

void levelendLevelStart() { levelEnded = 0; }

void levelendExecute(AiAgent* h)
{
    if (CURRENT_LEVEL != HEART_LEVEL) {
        aiAnimateLoop(h);
        return;
    }
    heartMusic(h);
    if (h->hitFrom != 0)
        heartBlow(h);
    if (h->hurtTimer > 0)
        h->hurtTimer--;
    heartBeat(h);
    // Below zero too: a blow that overshoots still ends the level.
    if (h->health <= 0)
        levelendFinish();
}

void levelendFinish()
{
    if (levelEnded)
        return;
    levelEnded = 1;
    encodeRecording();
    loadMusic(MSC_LEVELEND);
    deleteCheckpoint(CURRENT_LEVEL, EASY_FLAG);
    EF_overlay_index = 0.0f;
    GIRL_SHOW_CP_BLOCKED = 0;
    if (AiAgent* g = girlAI) {
        g->inputX = g->inputY = g->inputAttack = g->inputJump = 0;
        g->moveX = g->moveY = g->attackHeld = g->jumpFrames = 0;
    }
    GIRL_POWER = 0;
    EF_flame_timer = 0.0f;
    EF_flame_timer_accl = 0.0f;
    const bool replay = GAME_STATE == GAME_STATE_REPLAY;
    levelEndRules(EASY_FLAG);
    CURRENT_SCREEN = replay ? SCREEN_REPLAY_END : SCREEN_END_TITLE;
    // A fatal error in the results' pictures ends the game like any other.
    if (GAME_STATE != GAME_STATE_QUIT)
        GAME_STATE = GAME_STATE_MENU;
}
