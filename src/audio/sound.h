// Sound effects, looped sounds and music.
#pragma once
#include <cstdint>

struct AiAgent;

// The one-shot sounds the world requests, by the id of their event.
enum SoundId : int32_t {
    SND_CHARGEDOWNATTACKSTART = 1,
    SND_CHARGEDOWNATTACKEND = 2,
    SND_CLAWBLOCK = 4,
    SND_DOUBLEJUMP = 5,
    SND_GIRLDEATH = 6,
    SND_GIRLHIT = 7,
    SND_HIT_IMPACT = 8,
    SND_JUMP = 9,
    SND_LAND = 10,
    SND_MISS = 11,
    SND_STRETCHATTACK = 12,
    SND_SPIKE_HIT = 14,
    SND_SPIKE_DEATH = 15,
    SND_SPEARED = 25,
    SND_KICKHIT = 31,
    SND_KICKMISS = 32,
    SND_HIT_COMBO_UP = 36,
    SND_MENU_SELECTED = 38,
};
constexpr int SOUND_IDS = 71;
// 1 = play this one-shot sound in the current step.
extern int32_t playSound[SOUND_IDS];

void sndInit();
void sndUpdate();
void sndCleanup();
// Requests the one-shot sound `id` for this step on behalf of source; returns id.
int sndStartSound(int id, AiAgent* source);
// Sees every sndStartSound call before it is served (the tests record the world's requests through it); null in
// the game.
extern void (*sndStartSoundHook)(int id, AiAgent* source);
// Fades the current music out and starts music `id` (-1 the level-end music, 0 the front end's).
void loadMusic(int id);
