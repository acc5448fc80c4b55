// The game's sound effects: one recipe per SoundId and per looped sound, each made here from envelopes, filtered
// noise, pitch sweeps, struck modes and voices, and where an instrument serves, notes rendered through FluidSynth.
// Each is levelled to the loudness of its kind with its peaks held under SFX_PEAK.
#pragma once

#include "content/sounddsp.h"

#include <string>
#include <vector>

// The kinds whose members share one loudness.
enum SfxKind : int {
    KIND_MOVE,   // jumps, landings, hops
    KIND_SWISH,  // swings that miss, slashes
    KIND_BLOW,   // blows that land: on flesh and on steel
    KIND_GORE,   // deaths, blood, the explosion
    KIND_VOICE,  // the enemies' voices
    KIND_MECH,   // doors, switches, timers
    KIND_CHIME,  // pages, bubbles, power, combos, the checkpoint
    KIND_MENU,   // the menus and the lessons' verdicts
    KIND_LOOP,   // the looped sounds
    SFX_KINDS
};
extern const char* const SFX_KIND_NAMES[SFX_KINDS];
// Each kind's loudness as played (dB, K-weighted, the loudest tenth of a second; the loops' over 0.4 s).
extern const float SFX_KIND_LOUDNESS[SFX_KINDS];
// No effect peaks above -9 dBFS: the loudness of each kind is reached with that headroom, so that a fight's
// blows, cries and blood at once over the music still fit under full scale.
constexpr float SFX_PEAK = 0.355f;

// The looped sounds and the sigil tick, after the one-shots' ids.
enum SfxLoop : int { SFX_WALLSLIDE = 100, SFX_SIGIL_TICK, SFX_SAW_MOVING, SFX_GHOST_IDLE, SFX_GHOST_CHASE };

struct SfxSound {
    int id = -1;
    SfxKind kind = KIND_MOVE;
    const char* what = ""; // what it is, for the report
    Wave samples;          // mono at SFX_RATE; a loop loops seamlessly over its whole length
};

// Every one-shot with an event (SoundId 0 to 65 but 3), then the loops and the tick; made in parallel threads.
// False with an error when a rendering fails.
bool makeSoundEffects(std::vector<SfxSound>& sounds, std::string& error);
// The loudness of a made effect by the measure of its kind.
double sfxLoudness(const Wave& samples, SfxKind kind);
