// Sound banks: the writer of the bank and strings bank, Ogg Vorbis encoding, and the game's whole bank with
// sounds synthesised here, each event audibly its own.
#include "content/writers.h"

#include "audio/sound.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

void put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b.push_back(uint8_t(v >> (8 * i)));
}

void put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

std::string number(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

std::string manifestOf(const SoundBankData& bank)
{
    std::string m;
    for (const BankBus& b : bank.buses)
        m += "bus volume=" + number(b.volume) + "\n";
    for (const BankEvent& e : bank.events) {
        m += "event bus=" + std::to_string(e.bus) + " fadeout_ms=" + std::to_string(e.fadeoutMs) + "\n";
        for (const BankParam& p : e.params)
            m += "  param name=" + p.name + " min=" + number(p.min) + " max=" + number(p.max) +
                " default=" + number(p.def) + "\n";
        for (const BankLayer& l : e.layers)
            m += "  layer clip=" + std::to_string(l.clip) + " loop=" + (l.loop ? "1" : "0") +
                " gain=" + number(l.gain) + " pitch=" + number(l.pitch) + "\n";
        for (const BankCurve& c : e.curves) {
            m += "  curve param=" + std::to_string(c.param) +
                " layer=" + (c.layer < 0 ? "*" : std::to_string(c.layer)) + " target=" + c.target + " points=";
            for (size_t i = 0; i < c.points.size(); i++)
                m += (i ? "," : "") + number(c.points[i].first) + ":" + number(c.points[i].second);
            m += "\n";
        }
    }
    return m;
}

bool writeBytes(const char* path, const std::vector<uint8_t>& b) { return writeWholeFile(path, b.data(), b.size()); }

// ---- synthesis ----
constexpr float PI = 3.14159265358979f;
constexpr int SFX_RATE = 48000;
constexpr int MUSIC_RATE = 32000;

// A fixed noise source, so the bank is the same on every build.
struct Noise {
    uint32_t x = 22222;
    float next()
    {
        x = x * 1664525u + 1013904223u;
        return float(int32_t(x >> 8) - (1 << 23)) / float(1 << 23);
    }
};

// The shapes of the one-shots.
enum Shape { BLIP, CHIRP, THUD, ZAP, BELL, BLAST };

std::vector<float> oneShot(int id)
{
    // Each id has a pitch of its own; the shape tells the kinds of sound apart.
    static const struct {
        int id;
        Shape shape;
    } SHAPES[] = {{0, BELL},   {9, CHIRP}, {5, CHIRP}, {10, THUD}, {31, THUD}, {32, CHIRP}, {47, BLAST},
                  {30, BLAST}, {6, BLAST}, {38, BLIP}, {39, BLIP}, {40, BLIP}, {41, ZAP},   {65, THUD}};
    Shape shape = Shape(id % 5);
    for (const auto& s : SHAPES)
        if (s.id == id)
            shape = s.shape;
    const float f = 300.0f + 40.0f * float(id);
    const float seconds = shape == BLAST ? 0.6f : shape == BELL ? 0.4f : shape == THUD ? 0.25f : 0.16f;
    const int n = int(seconds * SFX_RATE);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise;
    noise.x += uint32_t(id) * 7919u; // a noise of its own
    float phase = 0, phase2 = 0, low = 0;
    for (int i = 0; i < n; i++) {
        float t = float(i) / SFX_RATE;
        float decay = std::exp(-t * (shape == BELL ? 8.0f : shape == BLAST ? 5.0f : 18.0f));
        float attack = std::min(1.0f, float(i) / 48.0f); // 1 ms, so nothing clicks
        float v = 0;
        switch (shape) {
        case BLIP:
            phase += 2 * PI * f / SFX_RATE;
            v = std::sin(phase);
            break;
        case CHIRP:
            phase += 2 * PI * f * (1.0f + 2.0f * t / seconds) / SFX_RATE;
            v = std::sin(phase);
            break;
        case THUD:
            phase += 2 * PI * (f * 0.5f) * (1.0f - 0.5f * t / seconds) / SFX_RATE;
            low += (noise.next() - low) * 0.05f;
            v = 0.8f * std::sin(phase) + (t < 0.03f ? 2.0f * low : 0.0f);
            break;
        case ZAP:
            phase += 2 * PI * f / SFX_RATE;
            v = std::sin(phase) > 0 ? 0.6f : -0.6f;
            break;
        case BELL:
            phase += 2 * PI * f / SFX_RATE;
            phase2 += 2 * PI * f * (t < 0.12f ? 1.5f : 2.0f) / SFX_RATE;
            v = 0.6f * std::sin(phase) + 0.4f * std::sin(phase2);
            break;
        case BLAST:
            low += (noise.next() - low) * (0.3f - 0.25f * t / seconds);
            phase += 2 * PI * (f * 0.25f) / SFX_RATE;
            v = 2.5f * low + 0.3f * std::sin(phase);
            break;
        }
        s[size_t(i)] = 0.5f * v * decay * attack;
    }
    return s;
}

// Loops of exactly `seconds`, so every tone fits a whole number of periods and the loop point is seamless.
std::vector<float> loopSound(int kind)
{
    const float seconds = 0.5f;
    const int n = int(seconds * SFX_RATE);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise;
    float low = 0;
    for (int i = 0; i < n; i++) {
        float t = float(i) / SFX_RATE;
        float v = 0;
        switch (kind) {
        case 0: // wall slide: a scrape, noise over a 2 kHz whine
            low += (noise.next() - low) * 0.2f;
            v = 1.5f * low + 0.2f * std::sin(2 * PI * 2000 * t);
            break;
        case 1: // saw: a 2.2 kHz buzz pulsing 20 times a second
            v = (2.0f * std::fmod(2200 * t, 1.0f) - 1.0f) * (0.6f + 0.4f * std::sin(2 * PI * 20 * t));
            break;
        case 2: // idle ghost: a 2.6 kHz tone with a slow vibrato
            v = std::sin(2 * PI * 2600 * t + 8.0f * std::sin(2 * PI * 6 * t));
            break;
        default: // chasing ghost: a 3 kHz tone with a fast tremolo
            v = std::sin(2 * PI * 3000 * t) * (0.5f + 0.5f * std::sin(2 * PI * 12 * t));
            break;
        }
        s[size_t(i)] = 0.35f * v;
    }
    return s;
}

std::vector<float> sigilTick()
{
    const int n = SFX_RATE / 12;
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        float t = float(i) / SFX_RATE;
        s[size_t(i)] = 0.4f * std::sin(2 * PI * 2000 * t) * std::exp(-t * 40) * std::min(1.0f, float(i) / 48.0f);
    }
    return s;
}

// Music: a six-second phrase of sixteen notes over a 110/165 Hz bass, one melody per track. The hurt layer
// plays it a semitone lower, trembling, over a heartbeat.
std::vector<float> musicLayer(int track, bool hurt)
{
    static const float SCALE[] = {1.0f, 9 / 8.0f, 5 / 4.0f, 3 / 2.0f, 5 / 3.0f, 2.0f};
    const int notes = 16, noteLength = MUSIC_RATE * 3 / 8;
    std::vector<float> s(size_t(notes) * noteLength);
    const float root = 220.0f * (1.0f + 0.06f * float(track % 7)) * (hurt ? 0.944f : 1.0f);
    for (int k = 0; k < notes; k++) {
        float pitch = root * SCALE[(track * 7 + k * k * 3 + k) % 6] * (k % 8 == 7 ? 0.5f : 1.0f);
        float bass = (k / 4) % 2 ? 165.0f : 110.0f;
        for (int i = 0; i < noteLength; i++) {
            float t = float(i) / MUSIC_RATE;
            float env = std::min(1.0f, t * 50.0f) * std::max(0.0f, 1.0f - float(i) / float(noteLength));
            float v = 0.35f * std::sin(2 * PI * pitch * t) * env + 0.25f * std::sin(2 * PI * bass * t) * env;
            if (hurt) {
                v *= 0.7f + 0.3f * std::sin(2 * PI * 8 * t);
                if (k % 2 == 0 && t < 0.12f)
                    v += 0.4f * std::sin(2 * PI * 55 * t) * (1.0f - t / 0.12f);
            }
            s[size_t(k) * noteLength + size_t(i)] = v;
        }
    }
    return s;
}

// The curves that place a sound: PosX pans it, and a sound two screens away either way falls silent (the
// loops rest at -2/-2 whenever nothing drives them).
void positioned(BankEvent& e)
{
    e.params = {{"PosX", -2, 2, 0}, {"PosY", -2, 2, 0}};
    e.curves = {{0, -1, "pan", {{-1, -1}, {1, 1}}},
                {0, -1, "gain", {{-2, 0}, {-1.5f, 1}, {1.5f, 1}, {2, 0}}},
                {1, -1, "gain", {{-2, 0}, {-1.5f, 1}, {1.5f, 1}, {2, 0}}}};
}

// Raised only by setting their flag (menus, HUD, effects): never positioned, so without PosX and PosY.
bool unpositioned(int id) { return id == 23 || id == 24 || (id >= 37 && id <= 44); }

} // namespace

std::vector<uint8_t> soundBankBytes(const SoundBankData& bank)
{
    std::vector<uint8_t> b = {'S', 'R', 'B', 'A', 'N', 'K', '0', '1'};
    std::string manifest = manifestOf(bank);
    put32(b, uint32_t(manifest.size()));
    b.insert(b.end(), manifest.begin(), manifest.end());
    put32(b, uint32_t(bank.clips.size()));
    for (const BankClip& c : bank.clips) {
        b.push_back(c.encoding);
        b.push_back(c.streamed ? 1 : 0);
        put32(b, c.rate);
        put16(b, c.channels);
        put32(b, uint32_t(c.bytes.size()));
        b.insert(b.end(), c.bytes.begin(), c.bytes.end());
    }
    return b;
}

bool writeSoundBank(const char* masterPath, const char* stringsPath, const SoundBankData& bank)
{
    if (!writeBytes(masterPath, soundBankBytes(bank)))
        return false;
    if (!stringsPath || !*stringsPath)
        return true;
    std::vector<uint8_t> s = {'S', 'R', 'S', 'T', 'R', 'S', '0', '1'};
    uint32_t count = 0;
    for (const BankBus& b : bank.buses)
        count += !b.path.empty();
    for (const BankEvent& e : bank.events)
        count += !e.path.empty();
    put32(s, count);
    auto entry = [&](uint8_t kind, const std::string& path, size_t object) {
        s.push_back(kind);
        put16(s, uint16_t(path.size()));
        s.insert(s.end(), path.begin(), path.end());
        put32(s, uint32_t(object));
    };
    for (size_t i = 0; i < bank.buses.size(); i++)
        if (!bank.buses[i].path.empty())
            entry(0, bank.buses[i].path, i);
    for (size_t i = 0; i < bank.events.size(); i++)
        if (!bank.events[i].path.empty())
            entry(1, bank.events[i].path, i);
    return writeBytes(stringsPath, s);
}

bool encodeVorbis(const std::vector<float>& samples, int channels, int rate, float quality, std::vector<uint8_t>& out)
{
    out.clear();
    if (channels < 1 || samples.size() % size_t(channels))
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x53524e44);
    ogg_page page;
    auto append = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &page))
        append();

    const size_t frames = samples.size() / size_t(channels);
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min<size_t>(1024, frames - done);
        if (n == 0)
            vorbis_analysis_wrote(&vd, 0);
        else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; i++)
                for (int c = 0; c < channels; c++)
                    buf[c][i] = samples[(done + i) * size_t(channels) + size_t(c)];
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    append();
                    eos = eos || ogg_page_eos(&page);
                }
            }
        }
        if (n == 0)
            while (ogg_stream_flush(&os, &page)) {
                append();
                eos = true;
            }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return !out.empty();
}

BankClip pcm16Clip(const std::vector<float>& samples, int channels, int rate)
{
    BankClip c;
    c.encoding = 1;
    c.rate = uint32_t(rate);
    c.channels = uint16_t(channels);
    for (float v : samples) {
        int16_t s = int16_t(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        put16(c.bytes, uint16_t(s));
    }
    return c;
}

bool gameSoundBank(SoundBankData& bank)
{
    bank = SoundBankData{};
    bank.buses = {{"bus:/SFX", 1.0f}, {"bus:/Music", 0.8f}};
    auto clip = [&](const std::vector<float>& samples, int rate, bool streamed, float quality) {
        BankClip c;
        c.rate = uint32_t(rate);
        c.streamed = streamed;
        if (!encodeVorbis(samples, 1, rate, quality, c.bytes))
            return -1;
        bank.clips.push_back(std::move(c));
        return int(bank.clips.size()) - 1;
    };

    // Music: each level's track, the level end and the credits, streamed; level music crossfades into its
    // hurt layer by "Damage".
    for (int track = 0; track < 19; track++) {
        BankEvent e;
        char path[64];
        if (track < 17)
            std::snprintf(path, sizeof path, "event:/LEVEL MUSIC/LEVEL_%02d", track);
        else
            std::snprintf(path, sizeof path, "event:/NON LEVEL MUSIC/%s", track == 17 ? "MSC_LEVELEND" : "MSC_CREDITS");
        e.path = path;
        e.bus = 1;
        e.fadeoutMs = 1500;
        int calm = clip(musicLayer(track, false), MUSIC_RATE, true, 0.1f);
        if (calm < 0)
            return false;
        e.layers.push_back({calm, true, 1, 1});
        if (track < 17) {
            int hurt = clip(musicLayer(track, true), MUSIC_RATE, true, 0.1f);
            if (hurt < 0)
                return false;
            e.layers.push_back({hurt, true, 1, 1});
            e.params = {{"Damage", 0, 1, 0}};
            e.curves = {{0, 0, "gain", {{0, 1}, {0.5f, 0.3f}, {1, 0}}}, {0, 1, "gain", {{0, 0}, {0.5f, 1}, {1, 1}}}};
        }
        bank.events.push_back(std::move(e));
    }

    // The looped sounds.
    {
        BankEvent slide;
        slide.path = "event:/SFX - AUTO/SND_AUTO_WALLSLIDE";
        int c = clip(loopSound(0), SFX_RATE, false, 0.3f);
        if (c < 0)
            return false;
        slide.layers = {{c, true, 1, 1}};
        slide.params = {{"Pitch", 0, 1, 0}};
        slide.curves = {{0, -1, "pitch", {{0, 0.7f}, {1, 1.0f}}}}; // cling scrapes lower than a slide
        bank.events.push_back(std::move(slide));

        BankEvent sigil;
        sigil.path = "event:/SFX - AUTO/SND_AUTO_SIGIL_METER_UP";
        c = clip(sigilTick(), SFX_RATE, false, 0.3f);
        if (c < 0)
            return false;
        sigil.layers = {{c, false, 1, 1}};
        sigil.params = {{"Pitch", 0, 1, 0}};
        sigil.curves = {{0, -1, "pitch", {{0, 0.5f}, {1, 1.0f}}}};
        bank.events.push_back(std::move(sigil));

        const char* loops[] = {"SND_AUTO_SAW_MOVING", "SND_AUTO_GHOST_IDLE", "SND_AUTO_GHOST_CHASE"};
        for (int k = 0; k < 3; k++) {
            BankEvent e;
            e.path = std::string("event:/SFX - AUTO/") + loops[k];
            c = clip(loopSound(k + 1), SFX_RATE, false, 0.3f);
            if (c < 0)
                return false;
            e.layers = {{c, true, 1, 1}};
            positioned(e);
            bank.events.push_back(std::move(e));
        }
    }

    // The one-shots.
    for (int id = 0; id < SFX_EVENTS; id++) {
        if (!soundIdNames[id])
            continue;
        BankEvent e;
        e.path = std::string("event:/SFX/") + soundIdNames[id];
        int c = clip(oneShot(id), SFX_RATE, false, 0.3f);
        if (c < 0)
            return false;
        e.layers = {{c, false, 1, 1}};
        if (!unpositioned(id))
            positioned(e);
        bank.events.push_back(std::move(e));
    }
    return true;
}
