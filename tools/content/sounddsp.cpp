// The sound builder's instruments and measures.
#include "content/sounddsp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI_D = 3.14159265358979323846;

} // namespace

// Sets only the shelf's coefficients but replaces `high` whole, so pass a fresh shelf or its old
// history carries into the new sound. The shelf leaves the lowest frequencies at gain 1 and lifts
// the highest by g dB, about 1.58 times.
void kWeighting(int rate, Biquad& shelf, Biquad& high)
{
    {
        const double g = 3.999843853973347, q = 0.7071752369554196, fc = 1681.974450955533;
        const double a = std::pow(10.0, g / 40.0), w0 = 2 * PI_D * fc / rate, alpha = std::sin(w0) / (2 * q);
        const double c = std::cos(w0), sa = 2 * std::sqrt(a) * alpha;
        const double a0 = (a + 1) - (a - 1) * c + sa;
        shelf.b0 = a * ((a + 1) + (a - 1) * c + sa) / a0;
        shelf.b1 = -2 * a * ((a - 1) + (a + 1) * c) / a0;
        shelf.b2 = a * ((a + 1) + (a - 1) * c - sa) / a0;
        shelf.a1 = 2 * ((a - 1) - (a + 1) * c) / a0;
        shelf.a2 = ((a + 1) - (a - 1) * c - sa) / a0;
    }
    high = highpassBiquad(38.13547087602444, 0.5003270373238773, rate);
}

void Svf::run(float v0, float cutoff, float q, int rate)
{
    // The tangent runs to infinity at half the rate, so the cutoff stops at 0.45 of it: 21600 Hz
    // at 48000.
    const float g = std::tan(3.14159265f * std::clamp(cutoff, 10.0f, 0.45f * float(rate)) / float(rate));
    const float k = 1.0f / std::max(q, 0.05f);
    const float a1 = 1.0f / (1.0f + g * (g + k)), a2 = g * a1, a3 = g * a2;
    // Solves both integrators for this sample at once, then moves their states on. Each call is
    // one step in time, so call it exactly once per sample.
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    lp = v2;
    bp = v1 * k; // unity gain at the centre
    // Takes v1 as it is, not the scaled `bp`: the input is the sum of hp, k * v1 and lp.
    hp = v0 - k * v1 - v2;
}

float Biquad::run(float v)
{
    // The designs have already divided by a0, so no division is needed here. The history stays in
    // double and only the result is narrowed, which keeps rounding from building up in the
    // feedback.
    double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = v;
    y2 = y1;
    y1 = y;
    return float(y);
}

// The three b terms sum to the same value as 1 + a1 + a2, so a constant input passes at gain 1.
Biquad lowpassBiquad(double f, double q, int rate)
{
    Biquad b;
    const double w0 = 2 * PI_D * f / rate, alpha = std::sin(w0) / (2 * q), c = std::cos(w0), a0 = 1 + alpha;
    b.b0 = (1 - c) / 2 / a0;
    b.b1 = (1 - c) / a0;
    b.b2 = (1 - c) / 2 / a0;
    b.a1 = -2 * c / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
}

// Here the b terms sum to zero, so a constant offset is removed, while the gain at half the rate
// is 1.
Biquad highpassBiquad(double f, double q, int rate)
{
    Biquad b;
    const double w0 = 2 * PI_D * f / rate, alpha = std::sin(w0) / (2 * q), c = std::cos(w0), a0 = 1 + alpha;
    b.b0 = (1 + c) / 2 / a0;
    b.b1 = -(1 + c) / a0;
    b.b2 = (1 + c) / 2 / a0;
    b.a1 = -2 * c / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
}

// Rounds because floats fall just short: 0.03f times 48000 is 1439.99997, which truncation would
// turn into 1439 instead of 1440.
int frameOf(float seconds, int rate) { return int(std::lround(double(seconds) * rate)); }

Wave silence(float seconds, int rate) { return Wave(size_t(std::max(0, frameOf(seconds, rate))), 0.0f); }

float strike(float t, float attack, float decay)
{
    if (t < 0)
        return 0;
    // With an attack of 0 this branch is never taken, so there is no division by zero and the
    // sound starts at full level.
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / std::max(decay, 1e-4f));
}

// Rise and fall multiply, so where they overlap in a short sound both apply. Halfway through the
// rise the gain is 0.5; a rise or fall of 0 leaves that edge hard.
float swell(float t, float length, float rise, float fall)
{
    if (t < 0 || t > length)
        return 0;
    float g = 1;
    if (rise > 0 && t < rise)
        g *= 0.5f - 0.5f * std::cos(3.14159265f * t / rise);
    if (fall > 0 && t > length - fall)
        g *= 0.5f - 0.5f * std::cos(3.14159265f * (length - t) / fall);
    return g;
}

namespace {

// Grows w to hold `frames` frames from `first`.
void fit(Wave& w, int first, int frames)
{
    // Only ever grows the wave, with zeros, so sounds already there stay and the callers can add
    // on top. The callers index from `first`, so a start must not be negative.
    size_t need = size_t(std::max(0, first + frames));
    if (w.size() < need)
        w.resize(need, 0.0f);
}

} // namespace

void addSweep(Wave& w, float start, float length, float f0, float f1, float amp, float attack, float decay)
{
    const int first = frameOf(start), n = frameOf(length);
    fit(w, first, n);
    double phase = 0;
    for (int i = 0; i < n; i++) {
        float t = float(i) / SFX_RATE;
        // Equal times give equal ratios: from 200 to 800 Hz the midpoint is 400. Both ends must be
        // above zero.
        float f = f0 * std::pow(f1 / f0, t / length);
        // The phase is summed step by step because the frequency changes; computing it as f times
        // t would bend the pitch.
        phase += double(TWO_PI) * f / SFX_RATE;
        // The last 96 frames (2 ms) fall in a line, from 95/96 down to 1/96 on the final frame.
        float fade = i > n - 96 ? float(n - i) / 96.0f : 1.0f; // no click where it is cut
        w[size_t(first + i)] += amp * strike(t, attack, decay) * fade * float(std::sin(phase));
    }
}

void addNoise(Wave& w, float start, float length, float amp, const NoiseShape& s, uint32_t seed)
{
    const int first = frameOf(start), n = frameOf(length);
    fit(w, first, n);
    Noise noise(seed);
    Svf a, b;
    for (int i = 0; i < n; i++) {
        float t = float(i) / SFX_RATE;
        float f = s.f0 * std::pow(s.f1 / s.f0, t / length);
        float v = noise.white();
        float out;
        // A q above 0 wins over `highpass`, and the shape's default q is 1, so a high-pass needs q
        // set to 0. Band-pass and low-pass run two filters in a row for steeper sides; the
        // high-pass uses one.
        if (s.q > 0) {
            a.run(v, f, s.q);
            b.run(a.bp, f, s.q);
            out = b.bp;
        } else if (s.highpass) {
            a.run(v, f, 0.707f);
            out = a.hp;
        } else {
            a.run(v, f, 0.707f);
            b.run(a.lp, f, 0.707f);
            out = b.lp;
        }
        // A positive swellRise replaces the strike entirely: attack and decay are then ignored,
        // and swellFall on its own has no effect.
        float env = s.swellRise > 0 ? swell(t, length, s.swellRise, s.swellFall) : strike(t, s.attack, s.decay);
        float fade = i > n - 96 ? float(n - i) / 96.0f : 1.0f;
        w[size_t(first + i)] += amp * env * fade * out;
    }
}

void addCrackle(Wave& w, float start, float length, float density, float amp, float f, float q, float decay,
                uint32_t seed)
{
    const int first = frameOf(start), n = frameOf(length);
    // The extra twentieth of a second, 2400 frames, lets the filter ring out; the envelope is 0
    // there, so no new click starts.
    fit(w, first, n + SFX_RATE / 20);
    Noise noise(seed);
    Svf filter;
    for (int i = 0; i < n + SFX_RATE / 20; i++) {
        float t = float(i) / SFX_RATE;
        float env = i < n ? strike(t, 0.001f, decay) : 0.0f;
        float impulse = 0;
        // A chance per frame: a density of 480 at full envelope gives 0.01, or about 480 clicks a
        // second.
        if (noise.unit() < density * env / SFX_RATE)
            impulse = (noise.unit() < 0.5f ? -1.0f : 1.0f) * (0.3f + 0.7f * noise.unit()) * 8.0f;
        filter.run(impulse, f * (0.8f + 0.4f * noise.unit()), q);
        w[size_t(first + i)] += amp * filter.bp;
    }
}

void addModes(Wave& w, float start, float f, const std::vector<Mode>& modes, float amp, float hardness, uint32_t seed)
{
    float longest = 0;
    for (const Mode& m : modes)
        longest = std::max(longest, m.decay);
    // Six time constants bring a mode down to about 0.25 % of its level. A longest decay of 0.5 s
    // gives 3.01 s, and 4 s is the cap.
    const int first = frameOf(start), n = frameOf(std::min(6.0f * longest + 0.01f, 4.0f));
    fit(w, first, n);
    for (const Mode& m : modes) {
        const float fm = f * m.ratio;
        // Modes from 21600 Hz up are dropped, since those past half the rate would fold back as
        // false lower tones.
        if (fm >= 0.45f * SFX_RATE)
            continue;
        const double step = double(TWO_PI) * fm / SFX_RATE;
        for (int i = 0; i < n; i++) {
            float t = float(i) / SFX_RATE;
            w[size_t(first + i)] += amp * m.amp * strike(t, 0.0005f, m.decay) * float(std::sin(step * i));
        }
    }
    // The strike itself: a click of noise, brighter the harder the body.
    NoiseShape click;
    // Zero is needed for addNoise to reach its high-pass branch.
    click.q = 0;
    click.highpass = true;
    click.f0 = click.f1 = 600.0f + 6000.0f * hardness;
    click.attack = 0.0003f;
    click.decay = 0.002f + 0.004f * hardness;
    addNoise(w, start, 0.03f, amp * (0.3f + 0.5f * hardness), click, seed);
}

void addVoice(Wave& w, float start, float length, float amp, const VoiceShape& s, uint32_t seed)
{
    const int first = frameOf(start), n = frameOf(length);
    fit(w, first, n);
    Noise noise(seed);
    Svf formant[3];
    double phase = 0;
    float roughness = 0;
    const float gains[3] = {1.0f, 0.6f, 0.3f};
    for (int i = 0; i < n; i++) {
        float t = float(i) / SFX_RATE;
        // A new jitter value every 240 frames (5 ms), held in between; at `rough` 1 it shifts the
        // pitch by up to 2 %.
        if (i % 240 == 0)
            roughness = s.rough * noise.white();
        float f = s.f0 * std::pow(s.f1 / s.f0, t / length);
        f *= 1.0f + s.vibrato * std::sin(TWO_PI * s.vibratoHz * t) + 0.02f * roughness;
        // The phase counts cycles, not radians, and is wrapped to 0..1 for the sawtooth.
        phase += double(f) / SFX_RATE;
        phase -= std::floor(phase);
        // A falling sawtooth with its step smoothed (polyBLEP), so it does not alias into a whistle.
        float p = float(phase), dt = f / SFX_RATE;
        float saw = 1.0f - 2.0f * p;
        if (p < dt) {
            float x = p / dt;
            saw += x * x - 2 * x + 1;
        } else if (p > 1 - dt) {
            float x = (p - 1) / dt;
            saw -= x * x + 2 * x + 1;
        }
        float source = saw * (1.0f - s.breath) + s.breath * 2.0f * noise.white();
        float out = 0;
        for (int k = 0; k < 3; k++) {
            // The three formants run side by side on the same source and are summed, with q of 6,
            // 8 and 10, so the higher ones are relatively narrower.
            formant[k].run(source, s.formant[k], 6.0f + 2.0f * float(k));
            out += gains[k] * formant[k].bp;
        }
        w[size_t(first + i)] += amp * swell(t, length, s.rise, s.fall) * out;
    }
}

void lowpass(Wave& w, float f, float q, int rate)
{
    // The filter starts from silence and keeps its history through the loop, so a sound must be
    // passed whole, not in pieces.
    Biquad b = lowpassBiquad(f, q, rate);
    for (float& v : w)
        v = b.run(v);
}

void highpass(Wave& w, float f, float q, int rate)
{
    Biquad b = highpassBiquad(f, q, rate);
    for (float& v : w)
        v = b.run(v);
}

void saturate(Wave& w, float drive)
{
    // Scales so that 1 still maps to 1 while quieter samples come up: with drive 2, 0.5 becomes
    // about 0.79. The drive must not be 0, which would divide by zero.
    const float norm = 1.0f / std::tanh(drive);
    for (float& v : w)
        v = std::tanh(v * drive) * norm;
}

// Four combs in parallel, damped, then two all-passes: the small room of a book's page.
void room(Wave& w, float size, float mix, float damp, int rate)
{
    static const float COMBS[4] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    static const float PASSES[2] = {0.005f, 0.0017f};
    // The wave is lengthened so the echoes can die away: size 0.5 adds about 0.9 s. This happens
    // even when `mix` is 0.
    const size_t tail = size_t(float(rate) * (0.3f + 1.2f * size));
    const size_t dry = w.size();
    w.resize(dry + tail, 0.0f);
    std::vector<float> wet(w.size(), 0.0f);
    for (float d : COMBS) {
        size_t len = std::max<size_t>(1, size_t(d * (0.6f + size) * float(rate)));
        std::vector<float> line(len, 0.0f);
        // Feedback must stay below 1 or the echoes grow instead of fading, so size must stay under
        // 1.4; size 1 gives 0.92.
        float store = 0, feedback = 0.72f + 0.2f * size;
        for (size_t i = 0, at = 0; i < w.size(); i++) {
            float out = line[at];
            // A one-pole low-pass inside the loop, so high tones lose more on every pass; damp 0
            // leaves them alone.
            store = out * (1 - damp) + store * damp;
            line[at] = (i < dry ? w[i] : 0.0f) + store * feedback;
            wet[i] += out * 0.25f;
            at = at + 1 == len ? 0 : at + 1;
        }
    }
    for (float d : PASSES) {
        size_t len = std::max<size_t>(1, size_t(d * float(rate)));
        std::vector<float> line(len, 0.0f);
        for (size_t i = 0, at = 0; i < wet.size(); i++) {
            float buffered = line[at];
            // Saved first because wet[i] is overwritten in place two lines on.
            float in = wet[i];
            line[at] = in + buffered * 0.5f;
            wet[i] = buffered - in * 0.5f;
            at = at + 1 == len ? 0 : at + 1;
        }
    }
    for (size_t i = 0; i < w.size(); i++)
        w[i] = w[i] + mix * wet[i];
}

void gain(Wave& w, float g)
{
    for (float& v : w)
        v *= g;
}

void limitPeaks(float* samples, size_t frames, int channels, int rate, float ceiling, float lookahead, float release,
                bool loop)
{
    if (frames == 0)
        return;
    // The gain each frame needs on its own.
    std::vector<float> need(frames, 1.0f);
    for (size_t f = 0; f < frames; f++)
        for (int c = 0; c < channels; c++) {
            // One gain serves all channels of a frame, set by the loudest, so the stereo balance
            // holds. A sample of 2 under a ceiling of 0.5 needs 0.25.
            float v = std::fabs(samples[f * size_t(channels) + size_t(c)]);
            if (v > ceiling)
                need[f] = std::min(need[f], ceiling / v);
        }
    // Looking ahead: the gain falls in a straight line to each need over the lookahead, so it is there in time;
    // then it recovers exponentially. For a loop, the walk goes round twice and keeps the second.
    const size_t ahead = std::max<size_t>(1, size_t(lookahead * float(rate)));
    // After `release` seconds about 63 % of the way back has been covered.
    const float recover = 1.0f - std::exp(-1.0f / (release * float(rate)));
    const size_t rounds = loop ? 2 : 1;
    std::vector<float> target(frames, 1.0f);
    // The lowest need within the lookahead after each frame, reached in a line.
    for (size_t r = 0; r < rounds; r++)
        for (size_t f = frames; f-- > 0;) {
            float t = need[f];
            size_t next = f + 1;
            if (next < frames || loop) {
                float later = target[next % frames];
                // Walking backwards, each frame closes 1/ahead of the gap that remains to 1. With
                // ahead 4 and a need of 0.2, the frames before it get 0.4, 0.55 and 0.6625.
                t = std::min(t, later + (1.0f - later) / float(ahead));
            }
            target[f] = std::min(t, 1.0f);
        }
    std::vector<float> g(frames, 1.0f);
    float current = 1.0f;
    for (size_t r = 0; r < rounds; r++)
        for (size_t f = 0; f < frames; f++) {
            // Drops at once but climbs only part of the way, so the gain never exceeds the target,
            // which never exceeds the need; that is what keeps every peak under the ceiling.
            current = target[f] < current ? target[f] : current + (target[f] - current) * recover;
            g[f] = current;
        }
    for (size_t f = 0; f < frames; f++)
        for (int c = 0; c < channels; c++)
            samples[f * size_t(channels) + size_t(c)] *= g[f];
}

void mixInto(Wave& a, const Wave& b, float start, float scale, int rate)
{
    const int first = frameOf(start, rate);
    fit(a, first, int(b.size()));
    for (size_t i = 0; i < b.size(); i++)
        a[size_t(first) + i] += scale * b[i];
}

void tidyEnd(Wave& w, float fadeSeconds, int rate)
{
    // Stays 0 when nothing is above the threshold, so a silent wave is cut to at most 481 frames
    // at 48000; an empty one stays empty.
    size_t last = 0;
    for (size_t i = 0; i < w.size(); i++)
        if (std::fabs(w[i]) > 1e-4f)
            last = i;
    w.resize(std::min(w.size(), last + 1 + size_t(rate / 100)));
    // Measured after the cut, so the fade ends on the new last sample, which becomes exactly 0.
    const size_t fade = std::min(w.size(), size_t(fadeSeconds * float(rate)));
    for (size_t i = 0; i < fade; i++)
        w[w.size() - 1 - i] *= float(i) / float(fade);
}

float peakOf(const float* samples, size_t count)
{
    float p = 0;
    for (size_t i = 0; i < count; i++)
        p = std::max(p, std::fabs(samples[i]));
    return p;
}

float dbOf(float amplitude) { return amplitude > 0 ? 20.0f * std::log10(amplitude) : -200.0f; }

double loudnessOf(const float* samples, size_t frames, int channels, int rate, double window)
{
    if (frames == 0 || channels < 1)
        return -200.0;
    // The weighted power of each frame, summed over the channels.
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < channels; c++) {
        // Fresh filters for each channel, so one channel's history never leaks into the next.
        Biquad shelf, high;
        kWeighting(rate, shelf, high);
        for (size_t f = 0; f < frames; f++) {
            double v = high.run(shelf.run(samples[f * size_t(channels) + size_t(c)]));
            power[f] += v * v;
        }
    }
    double best = 0;
    // A sound shorter than the window is heard over the whole window, with silence after it.
    const size_t length = window > 0 ? std::max<size_t>(1, size_t(window * rate)) : frames;
    const size_t hop = std::max<size_t>(1, length / 10);
    // Running sums make each window one subtraction, however long it is.
    std::vector<double> prefix(frames + 1, 0.0);
    for (size_t f = 0; f < frames; f++)
        prefix[f + 1] = prefix[f] + power[f];
    // The first window always runs, even when the sound is shorter. Dividing by the full length
    // then lowers the result: 0.1 s of steady sound in a 0.4 s window reads about 6 dB lower.
    for (size_t at = 0; at == 0 || at + length <= frames; at += hop)
        best = std::max(best, (prefix[std::min(frames, at + length)] - prefix[at]) / double(length));
    return best > 0 ? -0.691 + 10.0 * std::log10(best) : -200.0;
}

double playedLoudness(const float* samples, size_t frames, int channels, int rate, double window)
{
    // Two equal speakers double the power, and 10 log10(2) is 3.01 dB.
    return loudnessOf(samples, frames, channels, rate, window) + (channels == 1 ? 10.0 * std::log10(2.0) : 0.0);
}
