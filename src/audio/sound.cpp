// Sound. Until the sound issue lands these entry points do nothing.
#include "audio/sound.h"

int32_t playSound[SOUND_IDS];

void sndInit() {}
void sndUpdate() {}
void sndCleanup() {}
int sndStartSound(int id, AiAgent*) { return id; }
void loadMusic(int) {}
