// Sound effects, looped sounds and music.
#pragma once
#include <cstdint>

struct AiAgent;

// The one-shot sounds the world requests, by the id of their event.
enum SoundId : int32_t {
    SND_DOUBLEJUMP = 5,
    SND_JUMP = 9,
    SND_LAND = 10,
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
// Fades the current music out and starts music `id` (-1 the level-end music, 0 the front end's).
void loadMusic(int id);
