// The game's music: a piece per track written in the builder's score form (tools/content/scores), rendered
// through FluidSynth into a seamless loop, in two arrangements for level music (calm, and hurt for the "Damage"
// crossfade), levelled and encoded as the bank's streams. Renderings are cached by the hash of their inputs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The calm arrangement in stereo; the hurt one, muffled below a few kHz, in mono at half the rate. Both last
// exactly as long, so the two stay together as they loop.
constexpr int MUSIC_RATE = 32000;
constexpr int MUSIC_CHANNELS = 2;
constexpr int HURT_RATE = MUSIC_RATE / 2;
constexpr int HURT_CHANNELS = 1;
constexpr int MUSIC_TRACKS = 19; // level music 0 to 16, the level end, the credits

struct MusicTrack {
    const char* score; // file in tools/content/scores
    const char* path;  // the event
    bool level;        // level music: a hurt arrangement and a "Damage" parameter
};
extern const MusicTrack MUSIC[MUSIC_TRACKS];

// One arrangement of a track, encoded.
struct MusicLayerClip {
    std::vector<uint8_t> ogg;
    bool fromCache = false;
};
struct MusicClips {
    MusicLayerClip calm, hurt; // hurt is empty for the level end and the credits
};

// Every track, rendered in parallel threads (or read from the cache when `useCache` is set and it holds them;
// what is rendered is stored there). False with an error for a score that does not parse or a failed rendering.
bool renderMusic(std::vector<MusicClips>& tracks, bool useCache, std::string& error);
// One arrangement of one track (layer 1 calm, 2 hurt), the same bytes renderMusic gives.
bool renderMusicLayer(int track, int layer, bool useCache, MusicLayerClip& clip, std::string& error);
// The score text of a track's file, built into the program (empty when there is none).
const std::string& embeddedScoreText(const std::string& file);
