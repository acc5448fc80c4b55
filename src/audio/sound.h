// Sound effects, looped sounds and music.
#pragma once
#include <cstdint>

struct AiAgent;

// The one-shot sounds the world requests, by the id of their event.
enum SoundId : int32_t {
    SND_DOUBLEJUMP = 5,
    SND_JUMP = 9,
    SND_LAND = 10,
};

void sndInit();
void sndUpdate();
void sndCleanup();
// Requests the one-shot sound `id` for this step on behalf of source; returns id.
int sndStartSound(int id, AiAgent* source);
