// The sound builder's instruments: deterministic noise, envelopes, filters, oscillators, modal resonators, voices,
// a small room, and the measures (peak, loudness) that set and check every sound's level. Mono buffers of floats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Wave = std::vector<float>;

constexpr int SFX_RATE = 48000;
constexpr float TWO_PI = 6.28318530717958647692f;

// A fixed noise source: the same numbers on every build.
struct Noise {
    uint32_t x;
    explicit Noise(uint32_t seed) : x(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t bits()
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }
    float white() { return float(int32_t(bits() >> 8) - (1 << 23)) / float(1 << 23); } // -1 .. 1
    float unit() { return float(bits() >> 8) / float(1 << 24); }                        // 0 .. 1
};

// A state-variable filter (trapezoidal), stable while its cutoff moves from sample to sample.
struct Svf {
    float ic1 = 0, ic2 = 0;
    float lp = 0, bp = 0, hp = 0;
    void run(float v, float cutoff, float q, int rate = SFX_RATE);
};

// One biquad section (direct form I) and its design for the loudness weighting and plain filters.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float run(float v);
};
Biquad lowpassBiquad(double f, double q, int rate);
Biquad highpassBiquad(double f, double q, int rate);
// The loudness weighting's two stages (a high shelf, then a high-pass), designed for any rate.
void kWeighting(int rate, Biquad& shelf, Biquad& high);

Wave silence(float seconds, int rate = SFX_RATE);
int frameOf(float seconds, int rate = SFX_RATE);

// Envelope of a struck sound: a linear attack, then an exponential fall with the given time constant.
float strike(float t, float attack, float decay);
// A swell: a raised-cosine rise over `rise`, held, a raised-cosine fall over the last `fall` of `length`.
float swell(float t, float length, float rise, float fall);

// A sine sweeping exponentially from f0 to f1 over its length, shaped by a strike envelope.
void addSweep(Wave& w, float start, float length, float f0, float f1, float amp, float attack, float decay);
// Filtered noise: band-pass (q above 0) or low-pass (q 0) with a cutoff sweeping exponentially from f0 to f1,
// under a strike envelope, or a swell when `swellRise` is positive.
struct NoiseShape {
    float f0 = 1000, f1 = 1000, q = 1.0f;
    bool highpass = false;
    float attack = 0.002f, decay = 0.1f;
    float swellRise = 0, swellFall = 0;
};
void addNoise(Wave& w, float start, float length, float amp, const NoiseShape& shape, uint32_t seed);
// Sparse clicks (grit, crackle, spray, paper fibres): `density` per second falling with the envelope, each a
// short filtered impulse of random sign and size around the band f.
void addCrackle(Wave& w, float start, float length, float density, float amp, float f, float q, float decay,
                uint32_t seed);
// A struck body ringing in its modes: frequencies f x ratio, each with its own amplitude and decay time, set off
// by a short burst of noise (wood, metal, glass).
struct Mode {
    float ratio, amp, decay;
};
void addModes(Wave& w, float start, float f, const std::vector<Mode>& modes, float amp, float hardness, uint32_t seed);
// A voiced sound through three formants: a pulse source at a pitch moving from f0 to f1 (with vibrato and a
// rough jitter), vowel formants, under a swell; for the creatures' voices and breaths.
struct VoiceShape {
    float f0 = 200, f1 = 200;
    float formant[3] = {700, 1200, 2600};
    float vibratoHz = 5, vibrato = 0.02f, rough = 0.1f, breath = 0.1f;
    float rise = 0.02f, fall = 0.1f;
};
void addVoice(Wave& w, float start, float length, float amp, const VoiceShape& shape, uint32_t seed);

// In place: a low-pass or high-pass of one pole pair, a soft saturation, a small room, a gain.
void lowpass(Wave& w, float f, float q = 0.707f, int rate = SFX_RATE);
void highpass(Wave& w, float f, float q = 0.707f, int rate = SFX_RATE);
void saturate(Wave& w, float drive);
void room(Wave& w, float size, float mix, float damp, int rate = SFX_RATE);
void gain(Wave& w, float g);
// A peak limiter: no sample of the interleaved frames ends above `ceiling`; the gain falls ahead of each peak
// (within `lookahead` seconds) and recovers over `release` seconds, so nothing is clipped or distorted. `loop`
// treats the frames as a loop, so the gain at the seam is the loop's own.
void limitPeaks(float* samples, size_t frames, int channels, int rate, float ceiling, float lookahead, float release,
                bool loop);
// Adds b into a from `start` seconds, scaled; a grows to hold it.
void mixInto(Wave& a, const Wave& b, float start, float scale, int rate = SFX_RATE);
// Fades the last `seconds` to silence and cuts the silent end (below about -80 dB), keeping at least `keep`.
void tidyEnd(Wave& w, float fadeSeconds, int rate = SFX_RATE);

// ---- measures ----
float peakOf(const float* samples, size_t count);
inline float peakOf(const Wave& w) { return peakOf(w.data(), w.size()); }
float dbOf(float amplitude);
// Loudness in dB (LUFS-like: K-weighted mean square, -0.691 + 10 log10) of interleaved frames of `channels`:
// the loudest `window` seconds (moving in tenths of the window), or, with window 0, the whole.
double loudnessOf(const float* samples, size_t frames, int channels, int rate, double window);
inline double loudnessOf(const Wave& w, double window, int rate = SFX_RATE)
{
    return loudnessOf(w.data(), w.size(), 1, rate, window);
}
// The loudness of a clip as the game plays it: a mono clip sounds from both speakers, 3 dB above its one channel.
double playedLoudness(const float* samples, size_t frames, int channels, int rate, double window);
