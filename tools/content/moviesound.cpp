// The movies' sound tracks: for a cut-scene, the music of the part of the story it opens under effects timed to
// its pictures; for a page turn, the page's rustle crossing from one side to the other. Made with the sound
// builder's instruments and its music.
#include "content/movies.h"

#include "content/music.h"
#include "content/sounddsp.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Vorbis in memory, for vorbisfile's callbacks.
struct MemoryOgg {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

size_t memoryRead(void* to, size_t size, size_t count, void* source)
{
    MemoryOgg& m = *static_cast<MemoryOgg*>(source);
    const size_t n = std::min(size * count, m.bytes->size() - m.at);
    std::memcpy(to, m.bytes->data() + m.at, n);
    m.at += n;
    return size ? n / size : 0;
}

// Interleaved floats of an encoded clip; false when it does not decode.
bool decodeOgg(const std::vector<uint8_t>& ogg, std::vector<float>& out, int& channels, int& rate)
{
    MemoryOgg source{&ogg};
    OggVorbis_File f;
    if (ov_open_callbacks(&source, &f, nullptr, 0, ov_callbacks{memoryRead, nullptr, nullptr, nullptr}) != 0)
        return false;
    const vorbis_info* info = ov_info(&f, -1);
    channels = info->channels;
    rate = int(info->rate);
    float** pcm;
    int section = 0;
    long n;
    while ((n = ov_read_float(&f, &pcm, 4096, &section)) > 0)
        for (long i = 0; i < n; i++)
            for (int c = 0; c < channels; c++)
                out.push_back(pcm[c][i]);
    ov_clear(&f);
    return n == 0 && channels > 0;
}

// The track each cut-scene plays under its pictures (MUSIC's order): the menu's for the intro and the way home,
// the music of the level each scene leads into, the level end's under the heart's stillness.
constexpr int SCENE_MUSIC[8] = {0, 1, 2, 5, 8, 11, 17, 0};
constexpr float MUSIC_LEVEL = 0.8f;
constexpr float TRACK_PEAK = 0.89f; // -1 dBFS

// ---- the effects, mono at SFX_RATE ----

void wind(Wave& w, float at, float length, float amp, float f0, float f1, uint32_t seed)
{
    NoiseShape s;
    s.f0 = f0, s.f1 = f1, s.q = 0.7f, s.swellRise = std::min(3.0f, length / 3), s.swellFall = std::min(3.0f, length / 3);
    addNoise(w, at, length, amp, s, seed);
}

void footsteps(Wave& w, float from, float to, float every, float amp, float f, uint32_t seed)
{
    NoiseShape s;
    s.f0 = f, s.f1 = f * 0.6f, s.q = 0, s.attack = 0.004f, s.decay = 0.045f;
    int k = 0;
    for (float t = from; t < to; t += every, k++)
        addNoise(w, t, 0.16f, amp * (k % 2 ? 0.8f : 1.0f), s, seed + uint32_t(k));
}

void birds(Wave& w, float from, float to, float amp, uint32_t seed)
{
    Noise n(seed);
    for (float t = from + n.unit(); t < to; t += 0.6f + 1.8f * n.unit()) {
        const float f = 2600.0f + 1400.0f * n.unit();
        for (int k = 0; k < 3; k++)
            addSweep(w, t + 0.09f * float(k), 0.07f, f, f * 1.35f, amp, 0.005f, 0.03f);
    }
}

void drips(Wave& w, float from, float to, float amp, uint32_t seed)
{
    Noise n(seed);
    for (float t = from + n.unit(); t < to; t += 0.7f + 1.6f * n.unit())
        addSweep(w, t, 0.08f, 1900.0f + 500.0f * n.unit(), 1100.0f, amp, 0.001f, 0.025f);
}

void knock(Wave& w, float at, float f, float amp, uint32_t seed)
{
    addModes(w, at, f, {{1.0f, 1.0f, 0.12f}, {2.3f, 0.5f, 0.06f}, {3.9f, 0.25f, 0.03f}}, amp, 0.5f, seed);
}

void tick(Wave& w, float at, float amp, uint32_t seed)
{
    addModes(w, at, 2300.0f, {{1.0f, 1.0f, 0.03f}, {2.7f, 0.6f, 0.02f}}, amp, 0.9f, seed);
}

void bell(Wave& w, float at, float f, float amp, uint32_t seed)
{
    addModes(w, at, f, {{1.0f, 1.0f, 2.5f}, {2.0f, 0.6f, 1.8f}, {2.4f, 0.4f, 1.4f}, {3.0f, 0.3f, 1.0f}}, amp, 0.3f, seed);
}

void heartbeat(Wave& w, float at, float amp)
{
    addSweep(w, at, 0.22f, 75.0f, 42.0f, amp, 0.008f, 0.09f);
    addSweep(w, at + 0.24f, 0.2f, 68.0f, 40.0f, amp * 0.7f, 0.008f, 0.08f);
}

// A sheet of paper moving: a band of noise swelling and its fibres crackling.
void rustle(Wave& w, float at, float length, float amp, uint32_t seed)
{
    NoiseShape s;
    s.f0 = 2600, s.f1 = 1100, s.q = 0.8f, s.swellRise = length * 0.4f, s.swellFall = length * 0.5f;
    addNoise(w, at, length, amp, s, seed);
    addCrackle(w, at, length, 380, amp * 0.7f, 3200, 1.5f, 0.4f, seed + 1);
}

void thud(Wave& w, float at, float amp, uint32_t seed)
{
    NoiseShape s;
    s.f0 = 320, s.f1 = 160, s.q = 0, s.attack = 0.003f, s.decay = 0.07f;
    addNoise(w, at, 0.3f, amp, s, seed);
    knock(w, at, 110, amp * 0.6f, seed + 1);
}

// Each scene's effects, timed to its shots (seconds at 60 frames a second).
Wave sceneEffects(int scene, float seconds)
{
    Wave w = silence(seconds);
    const uint32_t s = uint32_t(scene) * 1000;
    switch (scene) {
    case 1: // the hill at night, the lamp in the house, the far tower
        wind(w, 0, seconds, 0.10f, 500, 300, s);
        addCrackle(w, 0, 9.5f, 25, 0.05f, 4800, 6.0f, 0.9f, s + 1); // crickets
        addCrackle(w, 9.0f, 9.0f, 12, 0.06f, 900, 2.0f, 0.6f, s + 2); // the lamp's flame
        rustle(w, 9.0f, 0.7f, 0.12f, s + 3);
        rustle(w, 17.6f, 0.7f, 0.12f, s + 4);
        bell(w, 20.0f, 392.0f, 0.12f, s + 5);
        bell(w, 23.5f, 392.0f, 0.09f, s + 6);
        break;
    case 2: // the door shut; down the meadow; the far tower
        knock(w, 0.8f, 140, 0.35f, s);
        thud(w, 0.8f, 0.25f, s + 1);
        footsteps(w, 2.0f, 20.0f, 0.55f, 0.12f, 900, s + 2);
        birds(w, 0, seconds, 0.05f, s + 3);
        wind(w, 12, seconds - 12, 0.05f, 700, 400, s + 4);
        break;
    case 3: // the road into the hills; the cave; the icicles and what moves there
        wind(w, 0, 9, 0.12f, 350, 800, s);
        footsteps(w, 1.0f, 15.5f, 0.6f, 0.10f, 2400, s + 1);
        addCrackle(w, 8.0f, 8.0f, 20, 0.05f, 2600, 2.0f, 0.5f, s + 2); // snow under her boots
        drips(w, 8.0f, seconds, 0.06f, s + 3);
        wind(w, 8, seconds - 8, 0.06f, 250, 200, s + 4);
        {
            VoiceShape growl;
            growl.f0 = 70, growl.f1 = 52, growl.rough = 0.5f, growl.breath = 0.4f, growl.rise = 0.3f, growl.fall = 0.8f;
            addVoice(w, 18.5f, 2.2f, 0.20f, growl, s + 5);
        }
        break;
    case 4: // the mill's saw; the wheels; the tower nearer
        {
            NoiseShape saw;
            saw.f0 = 3000, saw.f1 = 3000, saw.q = 4.0f, saw.swellRise = 1.0f, saw.swellFall = 2.0f;
            addNoise(w, 0.5f, 7.0f, 0.08f, saw, s);
            addSweep(w, 0.5f, 7.0f, 880, 940, 0.03f, 1.0f, 6.0f);
        }
        for (float t = 7.5f; t < seconds; t += 0.5f)
            tick(w, t, 0.10f, s + uint32_t(t * 10));
        knock(w, 11.0f, 180, 0.25f, s + 1);
        knock(w, 14.5f, 160, 0.25f, s + 2);
        bell(w, 19.0f, 330.0f, 0.10f, s + 3);
        break;
    case 5: // the fort; down the shaft; the barrels in the dark; the fuse
        wind(w, 0, 7.5f, 0.09f, 450, 300, s);
        for (float t = 7.6f; t < 14.5f; t += 0.62f)
            knock(w, t, 210, 0.18f, s + uint32_t(t * 10));
        drips(w, 15.0f, seconds, 0.06f, s + 1);
        {
            NoiseShape hiss;
            hiss.f0 = 6000, hiss.f1 = 5000, hiss.q = 0, hiss.highpass = true, hiss.swellRise = 0.3f, hiss.swellFall = 0.5f;
            addNoise(w, 23.2f, seconds - 23.2f, 0.06f, hiss, s + 2);
            addCrackle(w, 23.2f, seconds - 23.2f, 60, 0.08f, 3500, 2.0f, 0.9f, s + 3);
        }
        break;
    case 6: // the tower's face in the wind; the heart beating
        wind(w, 0, 7.5f, 0.12f, 600, 900, s);
        for (float t = 6.9f; t < seconds; t += 1.0f)
            heartbeat(w, t, 0.45f);
        break;
    case 7: // the last beats; the pages settle; the dark window
        heartbeat(w, 0.2f, 0.35f);
        heartbeat(w, 1.6f, 0.22f);
        for (int k = 0; k < 4; k++)
            rustle(w, 3.0f + 0.8f * float(k), 0.6f, 0.09f, s + uint32_t(k));
        wind(w, 5.0f, seconds - 5.0f, 0.05f, 400, 300, s + 10);
        break;
    default: // walking home; the open door; the book closing
        footsteps(w, 0.3f, 5.5f, 0.55f, 0.11f, 900, s);
        birds(w, 0, 12, 0.05f, s + 1);
        rustle(w, seconds - 1.6f, 0.8f, 0.16f, s + 2);
        thud(w, seconds - 0.9f, 0.4f, s + 3);
        break;
    }
    return w;
}

// The scene's track: its music, looped as long as the scene, under the effects; faded out over its last second.
std::vector<float> cutSceneTrack(int scene, float seconds, std::string& error)
{
    const size_t frames = size_t(std::ceil(seconds * MOVIE_SOUND_RATE));
    std::vector<float> track(frames * 2, 0.0f);
    MusicLayerClip clip;
    std::vector<float> music;
    int channels = 0, rate = 0;
    if (!renderMusicLayer(SCENE_MUSIC[scene - 1], 1, true, clip, error))
        return {};
    if (!decodeOgg(clip.ogg, music, channels, rate) || music.empty() || rate <= 0) {
        error = "the music of scene " + std::to_string(scene) + " does not decode";
        return {};
    }
    const size_t musicFrames = music.size() / size_t(channels);
    for (size_t i = 0; i < frames; i++) {
        // The loop resampled to the track's rate, read round and round.
        const double at = double(i) * rate / MOVIE_SOUND_RATE;
        const size_t a = size_t(at) % musicFrames, b = (a + 1) % musicFrames;
        const float f = float(at - std::floor(at));
        for (int c = 0; c < 2; c++) {
            const int from = std::min(c, channels - 1);
            track[i * 2 + size_t(c)] = MUSIC_LEVEL * (music[a * channels + size_t(from)] * (1 - f) + music[b * channels + size_t(from)] * f);
        }
    }
    const Wave effects = sceneEffects(scene, seconds);
    for (size_t i = 0; i < frames && i < effects.size(); i++) {
        track[i * 2] += effects[i];
        track[i * 2 + 1] += effects[i];
    }
    for (size_t i = 0; i < frames; i++) {
        const float left = float(frames - i) / float(MOVIE_SOUND_RATE);
        if (left < 1.0f) {
            track[i * 2] *= left;
            track[i * 2 + 1] *= left;
        }
    }
    return track;
}

// The page's rustle, crossing the way the page turns, and the soft fall of the page at the end.
std::vector<float> pageTurnTrack(bool forward, float seconds)
{
    // The player streams whole seconds of a movie's sound only (one of the page turn's 1.32): the page has
    // fallen within it.
    Wave w = silence(seconds);
    const uint32_t s = forward ? 9100 : 9200;
    rustle(w, 0.1f, 0.65f, 0.35f, s);
    thud(w, 0.66f, 0.18f, s + 1);
    w.resize(size_t(frameOf(seconds)));
    for (size_t i = 0; i < w.size(); i++)
        w[i] *= std::clamp(float(w.size() - i) / float(frameOf(0.05f)), 0.0f, 1.0f);
    std::vector<float> track(w.size() * 2);
    for (size_t i = 0; i < w.size(); i++) {
        const float t = std::clamp((float(i) / SFX_RATE - 0.1f) / 0.65f, 0.0f, 1.0f);
        const float toLeft = forward ? t : 1.0f - t; // forward: from the right edge over to the left
        track[i * 2] = w[i] * (0.45f + 0.55f * toLeft);
        track[i * 2 + 1] = w[i] * (1.0f - 0.55f * toLeft);
    }
    return track;
}

} // namespace

std::vector<float> movieSoundTrack(int index, std::string& error)
{
    const MovieFile& file = MOVIES[index];
    const float seconds = float(file.frames) / float(file.fps);
    std::vector<float> track = index == MOVIE_PAGEFLIP || index == MOVIE_PAGEBACK
        ? pageTurnTrack(index == MOVIE_PAGEFLIP, seconds)
        : cutSceneTrack(index + 1, seconds, error);
    float peak = 0;
    for (float v : track)
        peak = std::max(peak, std::fabs(v));
    if (peak > TRACK_PEAK)
        for (float& v : track)
            v *= TRACK_PEAK / peak;
    return track;
}
