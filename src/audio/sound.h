// Sound effects, looped sounds and music.
#pragma once

void sndInit();
void sndUpdate();
void sndCleanup();
