// Sound. Until the sound issue lands these entry points do nothing.
#include "audio/sound.h"

void sndInit() {}
void sndUpdate() {}
void sndCleanup() {}
int sndStartSound(int id, AiAgent*) { return id; }
