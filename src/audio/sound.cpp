// Sound. Until the sound issue lands these entry points do nothing; sndStartSound only shows its request to
// the hook.
#include "audio/sound.h"

int32_t playSound[SOUND_IDS];

void sndInit() {}
void sndUpdate() {}
void sndCleanup() {}
void (*sndStartSoundHook)(int, AiAgent*) = nullptr;

int sndStartSound(int id, AiAgent* source)
{
    if (sndStartSoundHook)
        sndStartSoundHook(id, source);
    return id;
}
void loadMusic(int) {}
