// The game's sound effects, one recipe each: a dark, handmade storybook of wood, paper and breath, with blood
// and steel where the fights are.
#include "content/sfx.h"

#include "audio/sound.h"
#include "content/fluidrender.h"
#include "content/soundcache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

const char* const SFX_KIND_NAMES[SFX_KINDS] = {"move", "swish", "blow", "gore", "voice", "mech", "chime", "menu", "loop"};
const float SFX_KIND_LOUDNESS[SFX_KINDS] = {-19.5f, -21, -18, -17, -19, -20, -20, -21, -27};

namespace {

// ---- instrument notes through FluidSynth ----

struct Note {
    float at;      // seconds
    int key;       // MIDI key
    int velocity;  // 1..127
    float length;  // seconds held
};

// Notes of one General MIDI program, mono at the effects' rate, `seconds` long with their ring; cached.
bool instrument(int program, const std::vector<Note>& notes, float seconds, Wave& out, std::string& error,
                bool reverb = true)
{
    std::vector<MidiEvent> events;
    const bool drums = program < 0;
    const uint8_t ch = drums ? 9 : 0;
    if (!drums)
        events.push_back({0, MIDI_PROGRAM, ch, uint8_t(program), 0});
    events.push_back({0, MIDI_CONTROL, ch, 91, reverb ? 50 : 0});
    events.push_back({0, MIDI_CONTROL, ch, 93, 0});
    for (const Note& n : notes) {
        events.push_back({frameOf(n.at), MIDI_NOTE_ON, ch, uint8_t(n.key), n.velocity});
        events.push_back({frameOf(n.at + n.length), MIDI_NOTE_OFF, ch, uint8_t(n.key), 0});
    }
    FluidSettings s;
    s.rate = SFX_RATE;
    s.frames = frameOf(seconds);
    s.gain = 0.5f;
    s.room = 0.45f;
    s.damp = 0.5f;
    s.width = 0.5f;
    s.level = 0.5f;
    const std::string key = "sfx-notes 1|" + fluidRenderKey(events, s);
    std::vector<uint8_t> bytes;
    if (soundCacheGet(key, bytes) && bytes.size() == size_t(s.frames) * 4) {
        out.resize(size_t(s.frames));
        std::memcpy(out.data(), bytes.data(), bytes.size());
        return true;
    }
    std::vector<float> stereo;
    if (!fluidRender(events, s, stereo, error))
        return false;
    out.resize(size_t(s.frames));
    for (size_t i = 0; i < out.size(); i++)
        out[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
    bytes.resize(out.size() * 4);
    std::memcpy(bytes.data(), out.data(), bytes.size());
    soundCachePut(key, bytes);
    return true;
}

// ---- shared gestures ----

// A body blow: a falling low tone and a short slap of noise.
void thump(Wave& w, float at, float f, float amp, float decay, uint32_t seed)
{
    addSweep(w, at, decay * 6, f * 1.8f, f, amp, 0.001f, decay);
    NoiseShape body;
    body.q = 0;
    body.f0 = body.f1 = 700;
    body.attack = 0.0008f;
    body.decay = decay * 0.5f;
    addNoise(w, at, decay * 4, amp * 0.8f, body, seed);
}

// Air moved by a swing: band-passed noise swelling and falling while its band sweeps.
void whoosh(Wave& w, float at, float length, float f0, float f1, float amp, uint32_t seed)
{
    NoiseShape s;
    s.f0 = f0;
    s.f1 = f1;
    s.q = 1.4f;
    s.swellRise = length * 0.45f;
    s.swellFall = length * 0.55f;
    addNoise(w, at, length, amp, s, seed);
}

// Blood: a wet spatter of clicks over a soft low burst.
void splat(Wave& w, float at, float length, float amp, uint32_t seed)
{
    addCrackle(w, at, length, 2600, amp * 0.5f, 1100, 1.6f, length * 0.35f, seed);
    addCrackle(w, at + 0.004f, length, 900, amp * 0.35f, 2600, 2.0f, length * 0.25f, seed + 1);
    NoiseShape wet;
    wet.q = 0;
    wet.f0 = 1400;
    wet.f1 = 500;
    wet.attack = 0.002f;
    wet.decay = length * 0.25f;
    addNoise(w, at, length, amp * 0.6f, wet, seed + 2);
}

// Steel struck: the inharmonic modes of a bar.
void clank(Wave& w, float at, float f, float amp, float ring, uint32_t seed)
{
    addModes(w, at, f,
             {{1.0f, 1.0f, 0.30f * ring}, {2.76f, 0.6f, 0.20f * ring}, {5.40f, 0.4f, 0.12f * ring},
              {8.93f, 0.25f, 0.07f * ring}, {13.34f, 0.12f, 0.04f * ring}},
             amp, 1.0f, seed);
}

// Wood knocked: few modes, quickly damped.
void knock(Wave& w, float at, float f, float amp, uint32_t seed)
{
    addModes(w, at, f, {{1.0f, 1.0f, 0.045f}, {2.57f, 0.5f, 0.025f}, {4.90f, 0.25f, 0.012f}}, amp, 0.45f, seed);
}

// Paper: a dry rustle of fibres, brightest at its start.
void rustle(Wave& w, float at, float length, float amp, uint32_t seed)
{
    addCrackle(w, at, length, 900, amp, 3600, 1.3f, length * 0.5f, seed);
    NoiseShape hiss;
    hiss.q = 0;
    hiss.highpass = true;
    hiss.f0 = hiss.f1 = 2800;
    hiss.swellRise = length * 0.2f;
    hiss.swellFall = length * 0.7f;
    addNoise(w, at, length, amp * 0.25f, hiss, seed + 7);
}

// Grit under a foot or a blow: short bright crackle.
void grit(Wave& w, float at, float length, float amp, uint32_t seed)
{
    addCrackle(w, at, length, 3200, amp, 2400, 1.2f, length * 0.4f, seed);
}

// A metal edge drawn across metal.
void shing(Wave& w, float at, float length, float f0, float f1, float amp, uint32_t seed)
{
    NoiseShape s;
    s.f0 = f0;
    s.f1 = f1;
    s.q = 6.0f;
    s.swellRise = length * 0.15f;
    s.swellFall = length * 0.8f;
    addNoise(w, at, length, amp, s, seed);
}

VoiceShape vowel(float f0, float f1, float a, float b, float c)
{
    VoiceShape v;
    v.f0 = f0;
    v.f1 = f1;
    v.formant[0] = a;
    v.formant[1] = b;
    v.formant[2] = c;
    return v;
}

// Makes a loop of exactly `length` seconds seamless: the sound was made longer, and its overhang is faded in
// over its start while the start fades out beneath it (equal power, since the two are unrelated noise).
void closeLoop(Wave& w, float length, float overlap)
{
    const size_t n = size_t(frameOf(length)), x = size_t(frameOf(overlap));
    w.resize(n + x, 0.0f);
    for (size_t i = 0; i < x; i++) {
        float t = (float(i) + 0.5f) / float(x);
        w[i] = w[i] * std::sin(1.5707963f * t) + w[n + i] * std::cos(1.5707963f * t);
    }
    w.resize(n);
}

// ---- the recipes ----

struct Maker {
    std::string& error;
    bool ok = true;

    Wave notes(int program, const std::vector<Note>& list, float seconds, bool reverb = true)
    {
        Wave w;
        if (ok && !instrument(program, list, seconds, w, error, reverb))
            ok = false;
        return w;
    }

    Wave make(int id)
    {
        Wave w;
        const uint32_t s = uint32_t(id) * 101u + 7u;
        switch (id) {
        case SND_PAGEPICKUP: // a page taken up: its rustle, and a note of the celesta
            rustle(w, 0, 0.22f, 0.5f, s);
            mixInto(w, notes(8, {{0.02f, 88, 90, 0.3f}, {0.09f, 95, 80, 0.4f}}, 1.0f), 0, 1.2f);
            break;
        case SND_CHARGEDOWNATTACKSTART: // the plunge: air torn downwards, a falling tone beneath
            whoosh(w, 0, 0.38f, 2600, 450, 0.9f, s);
            addSweep(w, 0.05f, 0.33f, 320, 90, 0.25f, 0.12f, 0.3f);
            addCrackle(w, 0, 0.35f, 300, 0.2f, 1200, 2.0f, 0.3f, s + 1); // the scarf's flutter
            break;
        case SND_CHARGEDOWNATTACKEND: // the plunge lands: a heavy thud into rock, grit, and a ripple spreading out
            thump(w, 0, 48, 1.0f, 0.09f, s);
            grit(w, 0, 0.08f, 0.5f, s + 1);
            for (int k = 0; k < 4; k++)
                addSweep(w, 0.06f + 0.075f * float(k), 0.12f, 260.0f + 40.0f * float(k), 520.0f + 60.0f * float(k),
                         0.35f * std::pow(0.7f, float(k)), 0.004f, 0.04f);
            {
                NoiseShape rumble;
                rumble.q = 0;
                rumble.f0 = 400;
                rumble.f1 = 120;
                rumble.attack = 0.01f;
                rumble.decay = 0.25f;
                addNoise(w, 0, 0.8f, 0.5f, rumble, s + 2);
            }
            room(w, 0.4f, 0.25f, 0.5f);
            break;
        case SND_CLAWBLOCK: // a blow turned on steel
            clank(w, 0, 820, 0.7f, 1.0f, s);
            clank(w, 0.004f, 1230, 0.4f, 0.7f, s + 1);
            shing(w, 0, 0.09f, 5200, 3600, 0.4f, s + 2);
            break;
        case SND_DOUBLEJUMP: // a second spring in the air: a short rising rush, the scarf's snap at its top
            // Kept short, so that it stands out of a fight's din, where the jump matters most.
            whoosh(w, 0, 0.12f, 1100, 3400, 0.8f, s);
            {
                NoiseShape snap;
                snap.f0 = 2600;
                snap.f1 = 1900;
                snap.q = 1.2f;
                snap.attack = 0.0008f;
                snap.decay = 0.02f;
                addNoise(w, 0.045f, 0.08f, 0.7f, snap, s + 1);
            }
            addSweep(w, 0, 0.1f, 600, 1100, 0.08f, 0.02f, 0.05f);
            break;
        case SND_GIRLDEATH: { // the girl falls: a blow, her blood, and a low dark chord
            thump(w, 0, 70, 1.0f, 0.09f, s);
            splat(w, 0.01f, 0.5f, 0.9f, s + 1);
            addVoice(w, 0.02f, 0.35f, 0.15f, vowel(380, 250, 750, 1150, 2600), s + 2);
            Wave chord = notes(52, {{0.05f, 50, 70, 1.0f}, {0.05f, 53, 64, 1.0f}, {0.05f, 57, 60, 1.0f}}, 1.9f);
            mixInto(w, chord, 0, 0.9f);
            break;
        }
        case SND_GIRLHIT: // she is struck: a thump on flesh, a slap, a caught breath
            thump(w, 0, 85, 0.9f, 0.06f, s);
            splat(w, 0.003f, 0.12f, 0.35f, s + 1);
            addVoice(w, 0.01f, 0.2f, 0.25f, vowel(430, 360, 820, 1250, 2700), s + 2);
            break;
        case SND_HIT_IMPACT: // a punch lands on flesh
            thump(w, 0, 75, 1.0f, 0.06f, s);
            {
                NoiseShape slap;
                slap.f0 = slap.f1 = 1900;
                slap.q = 0.9f;
                slap.attack = 0.0005f;
                slap.decay = 0.018f;
                addNoise(w, 0, 0.12f, 0.7f, slap, s + 1);
            }
            grit(w, 0.002f, 0.04f, 0.25f, s + 2);
            break;
        case SND_JUMP: // a push off the rock, and the rush of a jump
        {
            NoiseShape scuff;
            scuff.q = 0;
            scuff.f0 = scuff.f1 = 1800;
            scuff.attack = 0.001f;
            scuff.decay = 0.035f;
            addNoise(w, 0, 0.12f, 0.6f, scuff, s);
            grit(w, 0, 0.04f, 0.25f, s + 1);
            // The rush carries the jump: heard over the music, where the push alone is lost.
            whoosh(w, 0.01f, 0.22f, 500, 1800, 0.9f, s + 2);
            break;
        }
        case SND_LAND: // feet meet rock: a soft thud, grit and dust
            thump(w, 0, 60, 0.8f, 0.045f, s);
            grit(w, 0, 0.06f, 0.45f, s + 1);
            {
                NoiseShape dust;
                dust.q = 0;
                dust.f0 = 1200;
                dust.f1 = 500;
                dust.attack = 0.002f;
                dust.decay = 0.06f;
                addNoise(w, 0, 0.25f, 0.4f, dust, s + 2);
            }
            break;
        case SND_MISS: // a punch through the air
            whoosh(w, 0, 0.17f, 700, 2400, 1.0f, s);
            break;
        case SND_STRETCHATTACK: // the stretching one lashes out: a rubbery twang ending in a crack
            addVoice(w, 0, 0.26f, 0.6f, vowel(80, 420, 500, 900, 2200), s);
            addCrackle(w, 0, 0.2f, 250, 0.3f, 700, 6.0f, 0.2f, s + 1); // the creak of it
            {
                NoiseShape crack;
                crack.q = 0;
                crack.highpass = true;
                crack.f0 = crack.f1 = 2500;
                crack.attack = 0.0003f;
                crack.decay = 0.008f;
                addNoise(w, 0.24f, 0.05f, 0.9f, crack, s + 2);
            }
            break;
        case SND_DOOR_DEATH: { // a door broken: wood splitting, splinters, the boards' fall
            Noise n(s);
            for (int k = 0; k < 6; k++)
                knock(w, 0.04f * float(k) * (0.6f + 0.8f * n.unit()), 180.0f + 520.0f * n.unit(),
                      0.7f * (1.0f - 0.1f * float(k)), s + uint32_t(k));
            addCrackle(w, 0, 0.35f, 1500, 0.5f, 3400, 1.5f, 0.15f, s + 10);
            thump(w, 0.02f, 60, 0.7f, 0.08f, s + 11);
            addCrackle(w, 0.3f, 0.3f, 200, 0.3f, 900, 2.0f, 0.15f, s + 12);
            room(w, 0.3f, 0.2f, 0.5f);
            break;
        }
        case SND_SPIKE_HIT: // spikes pierce: steel, and a wet stab
            clank(w, 0, 1900, 0.25f, 0.4f, s);
            shing(w, 0, 0.06f, 4200, 2500, 0.4f, s + 1);
            splat(w, 0.005f, 0.15f, 0.55f, s + 2);
            thump(w, 0, 110, 0.5f, 0.04f, s + 3);
            break;
        case SND_SPIKE_DEATH: // impaled: the stab, a heavier spatter, the fall
            clank(w, 0, 1700, 0.3f, 0.5f, s);
            splat(w, 0.005f, 0.4f, 0.9f, s + 1);
            thump(w, 0, 70, 0.8f, 0.07f, s + 2);
            addVoice(w, 0.01f, 0.25f, 0.12f, vowel(300, 200, 650, 1000, 2500), s + 3);
            break;
        case SND_POP_BUBBLE: // a bubble pops: a quick rising bloop
            addSweep(w, 0, 0.06f, 480, 1700, 0.8f, 0.002f, 0.025f);
            addSweep(w, 0.025f, 0.04f, 1300, 2600, 0.3f, 0.001f, 0.012f);
            addCrackle(w, 0, 0.01f, 2000, 0.2f, 5000, 1.0f, 0.005f, s);
            break;
        case SND_FSWITCH: // a stone button under the foot: click-clack and a low thunk
            knock(w, 0, 950, 0.7f, s);
            knock(w, 0.055f, 620, 0.6f, s + 1);
            addSweep(w, 0.05f, 0.1f, 190, 95, 0.5f, 0.002f, 0.03f);
            break;
        case SND_WSWITCH: // a wooden lever thrown: it creaks, then the latch clacks
            addCrackle(w, 0, 0.18f, 450, 0.6f, 850, 9.0f, 0.12f, s);
            knock(w, 0.17f, 480, 0.8f, s + 1);
            clank(w, 0.172f, 2600, 0.12f, 0.3f, s + 2);
            break;
        case SND_HDOOROPEN: // a blade door slides open: a long steel hiss over the works
            shing(w, 0, 0.45f, 3800, 2400, 0.7f, s);
            clank(w, 0, 1400, 0.15f, 1.0f, s + 1);
            {
                NoiseShape works;
                works.q = 0;
                works.f0 = works.f1 = 280;
                works.swellRise = 0.1f;
                works.swellFall = 0.2f;
                addNoise(w, 0, 0.45f, 0.6f, works, s + 2);
            }
            knock(w, 0.44f, 300, 0.4f, s + 3);
            break;
        case SND_HDOORCLOSE: // a blade door slams shut
            shing(w, 0, 0.15f, 2400, 3800, 0.5f, s);
            clank(w, 0.14f, 610, 0.7f, 1.2f, s + 1);
            thump(w, 0.14f, 80, 0.6f, 0.06f, s + 2);
            break;
        case SND_VDOOROPEN: // a portcullis rises: its chain rattles over a grinding rumble
            addCrackle(w, 0, 0.6f, 70, 0.8f, 3000, 10.0f, 0.6f, s);
            {
                NoiseShape grind;
                grind.q = 0;
                grind.f0 = 220;
                grind.f1 = 300;
                grind.swellRise = 0.1f;
                grind.swellFall = 0.2f;
                addNoise(w, 0, 0.6f, 0.7f, grind, s + 1);
            }
            knock(w, 0.58f, 260, 0.6f, s + 2);
            break;
        case SND_VDOORCLOSE: // it falls: a short rush and a heavy iron slam
            whoosh(w, 0, 0.12f, 600, 1500, 0.4f, s);
            clank(w, 0.1f, 450, 0.8f, 1.0f, s + 1);
            thump(w, 0.1f, 55, 0.9f, 0.09f, s + 2);
            grit(w, 0.1f, 0.1f, 0.3f, s + 3);
            break;
        case SND_BURNING: { // flames flare up: a soft roar, crackling
            NoiseShape roar;
            roar.q = 0;
            roar.f0 = 500;
            roar.f1 = 1400;
            roar.swellRise = 0.15f;
            roar.swellFall = 0.5f;
            addNoise(w, 0, 0.75f, 0.8f, roar, s);
            addCrackle(w, 0, 0.75f, 90, 0.8f, 3000, 2.0f, 0.5f, s + 1);
            break;
        }
        case SND_CATCHFIRE: { // the girl's power is full: a "whumph" of catching flame, and a rising glitter
            NoiseShape whumph;
            whumph.f0 = 250;
            whumph.f1 = 2800;
            whumph.q = 0.8f;
            whumph.swellRise = 0.08f;
            whumph.swellFall = 0.3f;
            addNoise(w, 0, 0.4f, 0.9f, whumph, s);
            addCrackle(w, 0.05f, 0.6f, 120, 0.5f, 3000, 2.0f, 0.4f, s + 1);
            mixInto(w, notes(9, {{0.05f, 81, 90, 0.3f}, {0.1f, 85, 90, 0.3f}, {0.15f, 88, 95, 0.3f},
                                 {0.2f, 93, 100, 0.5f}},
                             1.2f),
                    0, 1.0f);
            break;
        }
        case SND_SPEARED: // a spear through her: steel sliding in, the wet of it
            shing(w, 0, 0.08f, 3000, 1700, 0.6f, s);
            clank(w, 0, 1300, 0.2f, 0.4f, s + 1);
            splat(w, 0.01f, 0.3f, 0.8f, s + 2);
            thump(w, 0, 90, 0.6f, 0.05f, s + 3);
            break;
        case SND_SAW_CUT: // a saw bites: its teeth buzz in flesh, blood sprays
            addVoice(w, 0, 0.35f, 0.5f, vowel(170, 150, 1100, 2400, 3600), s);
            splat(w, 0, 0.35f, 0.8f, s + 1);
            shing(w, 0, 0.3f, 4200, 4000, 0.3f, s + 2);
            break;
        case SND_TIMERON: // the timer runs out: a struck bell
            w = notes(14, {{0, 76, 100, 1.2f}, {0, 64, 80, 1.2f}}, 1.6f);
            break;
        case SND_TIMERTICK1: // the timer's tick
            knock(w, 0, 2300, 0.9f, s);
            addCrackle(w, 0, 0.004f, 4000, 0.3f, 6000, 1.0f, 0.002f, s + 1);
            break;
        case SND_TIMERTICK2: // and its tock
            knock(w, 0, 1450, 0.9f, s);
            addCrackle(w, 0, 0.004f, 4000, 0.3f, 4500, 1.0f, 0.002f, s + 1);
            break;
        case SND_GIBBING: // a body burst: a wet blast, then the drops coming down
            thump(w, 0, 60, 1.0f, 0.1f, s);
            splat(w, 0, 0.55f, 1.0f, s + 1);
            for (int k = 0; k < 4; k++)
                splat(w, 0.2f + 0.13f * float(k), 0.1f, 0.35f - 0.06f * float(k), s + 2 + uint32_t(k));
            break;
        case SND_KICKHIT: // a kick lands: heavier and lower than a punch
            thump(w, 0, 55, 1.0f, 0.09f, s);
            {
                NoiseShape slap;
                slap.f0 = slap.f1 = 1200;
                slap.q = 0.8f;
                slap.attack = 0.0005f;
                slap.decay = 0.025f;
                addNoise(w, 0, 0.12f, 0.6f, slap, s + 1);
            }
            grit(w, 0.003f, 0.05f, 0.3f, s + 2);
            break;
        case SND_KICKMISS: // a kick through the air: lower and longer than a punch's
            whoosh(w, 0, 0.26f, 380, 1500, 1.0f, s);
            break;
        case SND_SAVESPOTBLOCKED: // the ritual refused: two dull knocks and a sinking hum
            knock(w, 0, 190, 0.9f, s);
            knock(w, 0.12f, 150, 0.9f, s + 1);
            addSweep(w, 0, 0.4f, 140, 100, 0.2f, 0.02f, 0.2f);
            break;
        case SND_SAVESPOTREACHED: { // the ritual completes: a choir's open chord and bells above it
            Wave choir = notes(52, {{0, 62, 80, 0.45f}, {0, 66, 72, 0.45f}, {0, 69, 72, 0.45f}, {0, 74, 64, 0.45f}}, 1.4f);
            Wave bells = notes(8, {{0.05f, 86, 80, 0.5f}, {0.2f, 93, 74, 0.6f}}, 2.0f);
            mixInto(w, choir, 0, 1.0f);
            mixInto(w, bells, 0, 0.8f);
            break;
        }
        case SND_SAVESPOTSTART: { // the ritual begins: a breath drawn in, voices rising with it
            NoiseShape breath;
            breath.f0 = 400;
            breath.f1 = 1900;
            breath.q = 1.2f;
            breath.swellRise = 0.5f;
            breath.swellFall = 0.4f;
            addNoise(w, 0, 0.9f, 0.6f, breath, s);
            mixInto(w, notes(53, {{0, 57, 70, 0.8f}, {0.15f, 64, 64, 0.65f}}, 1.3f), 0, 1.0f);
            break;
        }
        case SND_HIT_COMBO_UP: // the combo grows: two quick plucks upward
            w = notes(45, {{0, 76, 100, 0.15f}, {0.06f, 83, 105, 0.2f}}, 0.6f);
            break;
        case SND_GIRLSPLASHDEATH: { // into the ink: a heavy splash, then bubbles rising
            NoiseShape splash;
            splash.f0 = 3200;
            splash.f1 = 500;
            splash.q = 0.7f;
            splash.attack = 0.004f;
            splash.decay = 0.2f;
            addNoise(w, 0, 0.7f, 1.0f, splash, s);
            thump(w, 0, 65, 0.7f, 0.08f, s + 1);
            Noise n(s + 2);
            for (int k = 0; k < 6; k++) {
                float at = 0.2f + 0.1f * float(k) + 0.05f * n.unit();
                float f = 300.0f + 400.0f * n.unit();
                addSweep(w, at, 0.05f, f, f * 2.5f, 0.25f, 0.002f, 0.02f);
            }
            break;
        }
        case SND_MENU_SELECTED: // a choice taken: a tap on the page and a plucked harp
            rustle(w, 0, 0.05f, 0.3f, s);
            mixInto(w, notes(46, {{0, 69, 96, 0.4f}, {0, 76, 86, 0.4f}}, 0.8f), 0, 1.0f);
            break;
        case SND_MENU_UPLEFT: // a move: a soft wooden tick, lower for up and left
            knock(w, 0, 1250, 0.7f, s);
            rustle(w, 0, 0.03f, 0.15f, s + 1);
            break;
        case SND_MENU_DOWNRIGHT: // and higher for down and right
            knock(w, 0, 1650, 0.7f, s);
            rustle(w, 0, 0.03f, 0.15f, s + 1);
            break;
        case SND_MENU_BLOCKED: // refused: a muted double knock and a low note
            knock(w, 0, 230, 0.9f, s);
            knock(w, 0.09f, 205, 0.9f, s + 1);
            addSweep(w, 0, 0.2f, 115, 105, 0.25f, 0.005f, 0.08f);
            break;
        case SND_ACHIEVEMENT: // a badge won: the celesta climbs a chord, the harp answers
            mixInto(w,
                    notes(8, {{0, 74, 95, 0.4f}, {0.08f, 78, 95, 0.4f}, {0.16f, 81, 100, 0.4f}, {0.24f, 86, 105, 0.8f}},
                          1.6f),
                    0, 1.0f);
            mixInto(w, notes(46, {{0.24f, 62, 90, 0.8f}, {0.24f, 69, 80, 0.8f}}, 1.6f), 0, 0.8f);
            break;
        case SND_TUT_GOOD: // the lesson is passed: marimba, upward
            w = notes(12, {{0, 72, 100, 0.2f}, {0.1f, 79, 105, 0.35f}}, 0.8f);
            break;
        case SND_TUT_BAD: // try again: marimba, downward and low
            w = notes(12, {{0, 64, 100, 0.2f}, {0.12f, 58, 100, 0.35f}}, 0.8f);
            break;
        case SND_SQUIDDASH: // the squid darts: a wet rush and a gurgle
            whoosh(w, 0, 0.3f, 450, 1700, 0.8f, s);
            addCrackle(w, 0.02f, 0.25f, 300, 0.5f, 600, 4.0f, 0.15f, s + 1);
            addVoice(w, 0, 0.2f, 0.2f, vowel(110, 90, 400, 800, 2000), s + 2);
            break;
        case SND_BOMBCOUNTDOWN: { // the fuse burns down: a hiss and its spit
            NoiseShape fuse;
            fuse.q = 0;
            fuse.highpass = true;
            fuse.f0 = fuse.f1 = 4500;
            fuse.swellRise = 0.01f;
            fuse.swellFall = 0.12f;
            addNoise(w, 0, 0.22f, 0.7f, fuse, s);
            addCrackle(w, 0, 0.22f, 500, 0.5f, 6000, 1.5f, 0.15f, s + 1);
            knock(w, 0, 1800, 0.4f, s + 2);
            break;
        }
        case SND_EXPLOSION: { // powder goes up: a blast, a deep boom, debris falling
            NoiseShape blast;
            blast.q = 0;
            blast.f0 = 3500;
            blast.f1 = 180;
            blast.attack = 0.002f;
            blast.decay = 0.35f;
            addNoise(w, 0, 1.4f, 1.0f, blast, s);
            addSweep(w, 0, 0.9f, 90, 28, 0.9f, 0.003f, 0.35f);
            addCrackle(w, 0.05f, 1.3f, 260, 0.5f, 2200, 1.5f, 0.5f, s + 1);
            saturate(w, 1.6f);
            room(w, 0.7f, 0.3f, 0.5f);
            break;
        }
        case SND_BOMBER_ACTIVATED: // the bomber wakes with a grunt and a snort
            addVoice(w, 0, 0.38f, 0.7f, vowel(115, 160, 520, 900, 2400), s);
            {
                NoiseShape snort;
                snort.f0 = snort.f1 = 900;
                snort.q = 1.5f;
                snort.swellRise = 0.02f;
                snort.swellFall = 0.08f;
                addNoise(w, 0.35f, 0.12f, 0.4f, snort, s + 1);
            }
            break;
        case SND_BOMBER_SETBOMB: // a bomb set down, its match struck
            knock(w, 0, 320, 0.8f, s);
            thump(w, 0, 90, 0.4f, 0.04f, s + 1);
            {
                NoiseShape strike;
                strike.f0 = strike.f1 = 3200;
                strike.q = 1.0f;
                strike.attack = 0.001f;
                strike.decay = 0.04f;
                addNoise(w, 0.1f, 0.12f, 0.7f, strike, s + 2);
                NoiseShape hiss;
                hiss.q = 0;
                hiss.highpass = true;
                hiss.f0 = hiss.f1 = 4200;
                hiss.swellRise = 0.02f;
                hiss.swellFall = 0.25f;
                addNoise(w, 0.12f, 0.35f, 0.35f, hiss, s + 3);
            }
            break;
        case SND_BOMBER_DEATH: // an enemy dies: a falling cry and its blood
            addVoice(w, 0, 0.5f, 0.7f, vowel(230, 90, 700, 1100, 2500), s);
            splat(w, 0.02f, 0.3f, 0.6f, s + 1);
            break;
        case SND_BOMBER_KICKED: // an enemy kicked: "oof", and the blow
            addVoice(w, 0, 0.16f, 0.7f, vowel(210, 150, 600, 1000, 2400), s);
            thump(w, 0, 80, 0.7f, 0.05f, s + 1);
            break;
        case SND_GHOST_CHASE_SE: // a ghost gives chase: a rising shriek in a cold room
            addVoice(w, 0, 0.6f, 0.6f, [] {
                VoiceShape v = vowel(560, 900, 900, 1700, 3300);
                v.breath = 0.5f;
                v.vibratoHz = 7;
                v.vibrato = 0.04f;
                v.rise = 0.1f;
                v.fall = 0.25f;
                return v;
            }(), s);
            whoosh(w, 0, 0.5f, 900, 2500, 0.3f, s + 1);
            room(w, 0.6f, 0.35f, 0.3f);
            break;
        case SND_GHOST_TELEPORT: // a ghost vanishes: a glassy breath drawn in and cut short
        {
            NoiseShape in;
            in.f0 = 700;
            in.f1 = 4200;
            in.q = 2.0f;
            in.swellRise = 0.3f;
            in.swellFall = 0.02f;
            addNoise(w, 0, 0.35f, 0.8f, in, s);
            addSweep(w, 0, 0.35f, 1200, 2400, 0.15f, 0.3f, 0.5f);
            addSweep(w, 0, 0.35f, 1800, 3600, 0.1f, 0.3f, 0.5f);
            room(w, 0.5f, 0.3f, 0.3f);
            break;
        }
        case SND_GHOST_ATTACK: // a ghost strikes: a hiss as it lunges
            addVoice(w, 0, 0.3f, 0.6f, [] {
                VoiceShape v = vowel(380, 300, 2500, 3600, 5200);
                v.breath = 0.9f;
                v.rise = 0.03f;
                v.fall = 0.15f;
                return v;
            }(), s);
            whoosh(w, 0, 0.25f, 1200, 3000, 0.5f, s + 1);
            break;
        case SND_GHOST_DEATH: // a ghost undone: a long wail falling away into air
            addVoice(w, 0, 0.9f, 0.7f, [] {
                VoiceShape v = vowel(720, 200, 800, 1300, 3000);
                v.breath = 0.45f;
                v.vibratoHz = 6;
                v.vibrato = 0.05f;
                v.rise = 0.05f;
                v.fall = 0.5f;
                return v;
            }(), s);
            {
                NoiseShape air;
                air.f0 = 2500;
                air.f1 = 600;
                air.q = 1.0f;
                air.swellRise = 0.3f;
                air.swellFall = 0.5f;
                addNoise(w, 0.2f, 0.8f, 0.3f, air, s + 1);
            }
            room(w, 0.6f, 0.35f, 0.3f);
            break;
        case SND_GHOST_HEADBOUNCE: // a spring off a ghost's head: a soft, rising boing
            addSweep(w, 0, 0.25f, 170, 430, 0.8f, 0.002f, 0.09f);
            thump(w, 0, 120, 0.4f, 0.03f, s);
            break;
        case SND_GHOST_HURT: // a ghost hurt: a short yelp
            addVoice(w, 0, 0.2f, 0.7f, [] {
                VoiceShape v = vowel(520, 820, 850, 1500, 3100);
                v.breath = 0.4f;
                v.rise = 0.01f;
                v.fall = 0.1f;
                return v;
            }(), s);
            break;
        case SND_STABBYDROPATTACK: // the stabber falls blade first: a falling whistle, steel into the ground
            addSweep(w, 0, 0.26f, 1900, 850, 0.2f, 0.05f, 0.3f);
            whoosh(w, 0, 0.26f, 2500, 800, 0.4f, s);
            clank(w, 0.24f, 1100, 0.6f, 0.8f, s + 1);
            thump(w, 0.24f, 70, 0.7f, 0.06f, s + 2);
            grit(w, 0.24f, 0.06f, 0.4f, s + 3);
            break;
        case SND_STABBYJUMP: // the stabber leaps with a grunt
            addVoice(w, 0, 0.12f, 0.6f, vowel(170, 200, 550, 950, 2400), s);
            grit(w, 0, 0.04f, 0.4f, s + 1);
            whoosh(w, 0, 0.18f, 600, 1500, 0.4f, s + 2);
            break;
        case SND_STABBY_ACTIVATE: // the stabber draws its blade: "shing"
            shing(w, 0, 0.32f, 2400, 6200, 0.7f, s);
            addModes(w, 0.28f, 2100, {{1, 1, 0.35f}, {2.41f, 0.5f, 0.25f}, {3.9f, 0.3f, 0.12f}}, 0.25f, 1.0f, s + 1);
            break;
        case SND_STABBY_DA_RECOVER: // it pulls its blade from the ground
            shing(w, 0, 0.22f, 1400, 2600, 0.6f, s);
            grit(w, 0, 0.15f, 0.3f, s + 1);
            addVoice(w, 0.05f, 0.15f, 0.35f, vowel(150, 170, 520, 900, 2300), s + 2);
            clank(w, 0.2f, 1600, 0.15f, 0.4f, s + 3);
            break;
        case SND_STABBY_JUMP_DOWN: // it hops down: a falling rush and a scuff
            whoosh(w, 0, 0.16f, 1500, 600, 0.7f, s);
            grit(w, 0.14f, 0.05f, 0.4f, s + 1);
            thump(w, 0.14f, 90, 0.4f, 0.03f, s + 2);
            break;
        case SND_STABBY_JUMP_UP: // it hops up: a scuff and a rising rush
            grit(w, 0, 0.05f, 0.4f, s);
            whoosh(w, 0.02f, 0.16f, 600, 1600, 0.7f, s + 1);
            break;
        case SND_STABBY_SIDE_ATTACK: // a blade swung sideways: a keen metal swish
            whoosh(w, 0, 0.2f, 1000, 2600, 0.6f, s);
            shing(w, 0.02f, 0.18f, 3500, 6500, 0.5f, s + 1);
            break;
        case SND_HEARTBEAT: // the heart: lub-dub, deep in the dark
            addSweep(w, 0, 0.35f, 75, 42, 1.0f, 0.004f, 0.09f);
            addSweep(w, 0.24f, 0.35f, 66, 38, 0.75f, 0.004f, 0.08f);
            {
                NoiseShape body;
                body.q = 0;
                body.f0 = body.f1 = 220;
                body.attack = 0.003f;
                body.decay = 0.05f;
                addNoise(w, 0, 0.2f, 0.5f, body, s);
                addNoise(w, 0.24f, 0.2f, 0.4f, body, s + 1);
            }
            room(w, 0.5f, 0.25f, 0.7f);
            break;
        case SFX_WALLSLIDE: { // hands and soles scraping down rock, looped
            NoiseShape scrape;
            scrape.f0 = scrape.f1 = 1700;
            scrape.q = 0.9f;
            scrape.swellRise = 0;
            scrape.attack = 0.0001f;
            scrape.decay = 1000;
            addNoise(w, 0, 1.0f, 0.6f, scrape, s);
            addCrackle(w, 0, 1.0f, 700, 0.5f, 2600, 1.5f, 1000, s + 1);
            closeLoop(w, 0.8f, 0.2f);
            break;
        }
        case SFX_SIGIL_TICK: // the power meter ticks up: a small glass note (its pitch rises with the meter)
            addModes(w, 0, 2093, {{1, 1, 0.06f}, {2.76f, 0.3f, 0.03f}, {5.4f, 0.15f, 0.015f}}, 0.6f, 0.2f, s);
            break;
        case SFX_SAW_MOVING: { // a saw spinning: its hum, its whine and the bite of its teeth, looped
            // Every tone makes whole cycles in the loop's second, so it closes without a seam.
            const int n = SFX_RATE;
            w.assign(size_t(n), 0.0f);
            for (int i = 0; i < n; i++) {
                float t = float(i) / SFX_RATE;
                float hum = 0;
                for (int h = 1; h <= 6; h++)
                    hum += std::sin(TWO_PI * 110.0f * float(h) * t) / float(h);
                float whine = std::sin(TWO_PI * 2400.0f * t + 3.0f * std::sin(TWO_PI * 8.0f * t));
                float teeth = 0.5f + 0.5f * std::sin(TWO_PI * 44.0f * t);
                w[size_t(i)] = 0.25f * hum * (0.8f + 0.2f * teeth) + 0.12f * whine * teeth;
            }
            Wave bite;
            addCrackle(bite, 0, 1.3f, 500, 0.6f, 3500, 1.5f, 1000, s);
            closeLoop(bite, 1.0f, 0.3f);
            for (size_t i = 0; i < w.size(); i++)
                w[i] += bite[i];
            break;
        }
        case SFX_GHOST_IDLE: { // a ghost waiting: a low breathy moan, looped over two seconds
            const int n = 2 * SFX_RATE;
            w.assign(size_t(n), 0.0f);
            for (int i = 0; i < n; i++) {
                float t = float(i) / SFX_RATE;
                float drift = std::sin(TWO_PI * 0.5f * t);
                float tone = std::sin(TWO_PI * 220.0f * t + 2.0f * std::sin(TWO_PI * 5.0f * t)) +
                    0.4f * std::sin(TWO_PI * 330.0f * t + 1.5f * std::sin(TWO_PI * 4.0f * t));
                w[size_t(i)] = 0.12f * tone * (0.7f + 0.3f * drift);
            }
            Wave air;
            NoiseShape breath;
            breath.f0 = breath.f1 = 520;
            breath.q = 2.0f;
            breath.attack = 0.0001f;
            breath.decay = 1000;
            addNoise(air, 0, 2.5f, 0.7f, breath, s);
            closeLoop(air, 2.0f, 0.5f);
            for (size_t i = 0; i < w.size(); i++)
                w[i] += air[i] * (0.7f + 0.3f * std::sin(TWO_PI * 0.5f * float(i) / SFX_RATE + 1.0f));
            break;
        }
        case SFX_GHOST_CHASE: { // a ghost hunting: a higher, trembling keen over a rushing whisper, looped
            const int n = SFX_RATE;
            w.assign(size_t(n), 0.0f);
            for (int i = 0; i < n; i++) {
                float t = float(i) / SFX_RATE;
                float tremble = 0.6f + 0.4f * std::sin(TWO_PI * 8.0f * t);
                float tone = std::sin(TWO_PI * 440.0f * t + 3.0f * std::sin(TWO_PI * 6.0f * t)) +
                    0.3f * std::sin(TWO_PI * 660.0f * t);
                w[size_t(i)] = 0.14f * tone * tremble;
            }
            Wave air;
            NoiseShape whisper;
            whisper.f0 = whisper.f1 = 2600;
            whisper.q = 1.5f;
            whisper.attack = 0.0001f;
            whisper.decay = 1000;
            addNoise(air, 0, 1.3f, 0.8f, whisper, s);
            closeLoop(air, 1.0f, 0.3f);
            for (size_t i = 0; i < w.size(); i++)
                w[i] += air[i] * (0.6f + 0.4f * std::sin(TWO_PI * 8.0f * float(i) / SFX_RATE + 1.5f));
            break;
        }
        default: break;
        }
        return w;
    }
};

struct Recipe {
    int id;
    SfxKind kind;
    const char* what;
};

// What each effect is, and its kind.
const Recipe RECIPES[] = {
    {SND_PAGEPICKUP, KIND_CHIME, "a page's rustle and a celesta note"},
    {SND_CHARGEDOWNATTACKSTART, KIND_SWISH, "the drop attack's plunge: air torn downwards over a falling tone"},
    {SND_CHARGEDOWNATTACKEND, KIND_BLOW, "the drop attack lands: thud into rock, grit, a spreading ripple"},
    {SND_CLAWBLOCK, KIND_BLOW, "a blow on steel: two struck bars and a scrape"},
    {SND_DOUBLEJUMP, KIND_MOVE, "the double jump: a rising rush and the scarf's snap"},
    {SND_GIRLDEATH, KIND_GORE, "her death: a blow, blood, a low choir chord"},
    {SND_GIRLHIT, KIND_BLOW, "she is hit: a thump on flesh, a spatter, a caught breath"},
    {SND_HIT_IMPACT, KIND_BLOW, "a punch on flesh: thump, slap and crunch"},
    {SND_JUMP, KIND_MOVE, "the jump: a push off rock and a rush of air"},
    {SND_LAND, KIND_MOVE, "landing on rock: a soft thud, grit and dust"},
    {SND_MISS, KIND_SWISH, "a punch through the air"},
    {SND_STRETCHATTACK, KIND_VOICE, "the stretcher's lash: a rubbery twang and a crack"},
    {SND_DOOR_DEATH, KIND_GORE, "a door broken: wood splitting and falling"},
    {SND_SPIKE_HIT, KIND_BLOW, "spikes pierce: steel and a wet stab"},
    {SND_SPIKE_DEATH, KIND_GORE, "impaled on spikes: the stab, blood, the fall"},
    {SND_POP_BUBBLE, KIND_CHIME, "a bubble pops"},
    {SND_FSWITCH, KIND_MECH, "a stone button: click-clack and a thunk"},
    {SND_WSWITCH, KIND_MECH, "a wooden lever: its creak and the latch"},
    {SND_HDOOROPEN, KIND_MECH, "a blade door slides open"},
    {SND_HDOORCLOSE, KIND_MECH, "a blade door slams shut"},
    {SND_VDOOROPEN, KIND_MECH, "a portcullis rises on its chain"},
    {SND_VDOORCLOSE, KIND_MECH, "a portcullis falls"},
    {SND_BURNING, KIND_CHIME, "flames flaring"},
    {SND_CATCHFIRE, KIND_CHIME, "power full: flame catching and a glockenspiel climbing"},
    {SND_SPEARED, KIND_GORE, "a spear through her"},
    {SND_SAW_CUT, KIND_GORE, "a saw bites flesh"},
    {SND_TIMERON, KIND_MECH, "the timer runs out: a tubular bell"},
    {SND_TIMERTICK1, KIND_MECH, "the timer's tick"},
    {SND_TIMERTICK2, KIND_MECH, "the timer's tock"},
    {SND_GIBBING, KIND_GORE, "a body bursts: a wet blast and the drops falling"},
    {SND_KICKHIT, KIND_BLOW, "a kick lands"},
    {SND_KICKMISS, KIND_SWISH, "a kick through the air"},
    {SND_SAVESPOTBLOCKED, KIND_CHIME, "the checkpoint refused: dull knocks, a sinking hum"},
    {SND_SAVESPOTREACHED, KIND_CHIME, "the checkpoint ritual completes: choir and celesta"},
    {SND_SAVESPOTSTART, KIND_CHIME, "the checkpoint ritual begins: a breath and rising voices"},
    {SND_HIT_COMBO_UP, KIND_CHIME, "the combo grows: two pizzicato plucks"},
    {SND_GIRLSPLASHDEATH, KIND_GORE, "into the ink: a splash and bubbles"},
    {SND_MENU_SELECTED, KIND_MENU, "accept or cancel: a tap on the page and a harp dyad"},
    {SND_MENU_UPLEFT, KIND_MENU, "a move up or left: a low wooden tick"},
    {SND_MENU_DOWNRIGHT, KIND_MENU, "a move down or right: a higher wooden tick"},
    {SND_MENU_BLOCKED, KIND_MENU, "refused: a muted double knock"},
    {SND_ACHIEVEMENT, KIND_CHIME, "a badge: celesta arpeggio and harp"},
    {SND_TUT_GOOD, KIND_MENU, "a lesson passed: marimba upward"},
    {SND_TUT_BAD, KIND_MENU, "a lesson failed: marimba downward"},
    {SND_SQUIDDASH, KIND_VOICE, "the squid darts: a wet rush and a gurgle"},
    {SND_BOMBCOUNTDOWN, KIND_MECH, "the bomb's fuse: hiss and spit"},
    {SND_EXPLOSION, KIND_GORE, "an explosion: blast, boom, debris"},
    {SND_BOMBER_ACTIVATED, KIND_VOICE, "the bomber wakes: grunt and snort"},
    {SND_BOMBER_SETBOMB, KIND_MECH, "a bomb set down and its match struck"},
    {SND_BOMBER_DEATH, KIND_GORE, "an enemy dies: a falling cry and blood"},
    {SND_BOMBER_KICKED, KIND_VOICE, "an enemy kicked: oof and the blow"},
    {SND_GHOST_CHASE_SE, KIND_VOICE, "a ghost gives chase: a rising shriek"},
    {SND_GHOST_TELEPORT, KIND_VOICE, "a ghost vanishes: a glassy breath cut short"},
    {SND_GHOST_ATTACK, KIND_VOICE, "a ghost lunges: a hiss"},
    {SND_GHOST_DEATH, KIND_VOICE, "a ghost undone: a long falling wail"},
    {SND_GHOST_HEADBOUNCE, KIND_MOVE, "a bounce on a ghost's head: a soft boing"},
    {SND_GHOST_HURT, KIND_VOICE, "a ghost hurt: a yelp"},
    {SND_STABBYDROPATTACK, KIND_BLOW, "the stabber's drop: a falling whistle, steel into the ground"},
    {SND_STABBYJUMP, KIND_MOVE, "the stabber leaps: grunt and rush"},
    {SND_STABBY_ACTIVATE, KIND_VOICE, "the stabber draws its blade: shing"},
    {SND_STABBY_DA_RECOVER, KIND_MOVE, "the stabber pulls its blade from the ground"},
    {SND_STABBY_JUMP_DOWN, KIND_MOVE, "the stabber hops down"},
    {SND_STABBY_JUMP_UP, KIND_MOVE, "the stabber hops up"},
    {SND_STABBY_SIDE_ATTACK, KIND_SWISH, "the stabber's slash: a keen metal swish"},
    {SND_HEARTBEAT, KIND_GORE, "the heart: lub-dub"},
    {SFX_WALLSLIDE, KIND_LOOP, "the wall slide: scraping down rock (loop)"},
    {SFX_SIGIL_TICK, KIND_CHIME, "the power meter's tick: a small glass note"},
    {SFX_SAW_MOVING, KIND_LOOP, "a spinning saw: hum, whine and teeth (loop)"},
    {SFX_GHOST_IDLE, KIND_LOOP, "a waiting ghost: a low breathy moan (loop)"},
    {SFX_GHOST_CHASE, KIND_LOOP, "a hunting ghost: a trembling keen (loop)"},
};

bool isLoop(int id) { return id == SFX_WALLSLIDE || id == SFX_SAW_MOVING || id == SFX_GHOST_IDLE || id == SFX_GHOST_CHASE; }

} // namespace

double sfxLoudness(const Wave& samples, SfxKind kind)
{
    return playedLoudness(samples.data(), samples.size(), 1, SFX_RATE, kind == KIND_LOOP ? 0.4 : 0.1);
}

bool makeSoundEffects(std::vector<SfxSound>& sounds, std::string& error)
{
    const size_t count = sizeof RECIPES / sizeof RECIPES[0];
    sounds.assign(count, SfxSound{});
    std::vector<std::string> errors(count);
    std::vector<char> ok(count, 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            const Recipe& r = RECIPES[i];
            Maker m{errors[i]};
            Wave w = m.make(r.id);
            ok[i] = m.ok && !w.empty();
            if (!m.ok)
                continue;
            if (w.empty()) {
                errors[i] = std::string("no sound for ") + r.what;
                continue;
            }
            if (!isLoop(r.id)) {
                // Rings out, then ends without a click.
                tidyEnd(w, 0.01f);
                for (size_t k = 0; k < std::min<size_t>(24, w.size()); k++)
                    w[k] *= float(k) / 24.0f;
            }
            // To the kind's loudness with the peaks held down, so that many at once still fit; the limiting takes
            // a little loudness, so the level is set again after it.
            for (int pass = 0; pass < 3; pass++) {
                gain(w, float(std::pow(10.0, (SFX_KIND_LOUDNESS[r.kind] - sfxLoudness(w, r.kind)) / 20.0)));
                limitPeaks(w.data(), w.size(), 1, SFX_RATE, SFX_PEAK, 0.002f, 0.05f, isLoop(r.id));
            }
            sounds[i] = {r.id, r.kind, r.what, std::move(w)};
        }
    };
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(count));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; t++)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();
    for (size_t i = 0; i < count; i++)
        if (!ok[i]) {
            error = errors[i];
            return false;
        }
    return true;
}
