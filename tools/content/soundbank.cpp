// Sound banks: the writer of the bank and strings bank, Ogg Vorbis encoding, and the game's whole bank: the
// effects of sfx.cpp and the music of music.cpp on the events the sound module looks up.
#include "content/writers.h"

#include "audio/sound.h"
#include "content/music.h"
#include "content/sfx.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Writes the low byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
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

// Nine significant digits are enough to bring a float back exactly: 0.63f is written as
// 0.629999995, while 1 stays "1".
std::string number(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// Describes the buses and events as text, one object to a line, with an event's parameters, layers
// and curves indented under it. Objects have no numbers of their own: bus, clip, param and layer
// refer to positions in their lists, so reordering a list changes what the text means.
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
            // A negative layer is written as "*" in place of a position.
            m += "  curve param=" + std::to_string(c.param) +
                " layer=" + (c.layer < 0 ? "*" : std::to_string(c.layer)) + " target=" + c.target + " points=";
            // Points are joined as x:y pairs, so (-2, 0) and (-1.5, 1) give "-2:0,-1.5:1".
            for (size_t i = 0; i < c.points.size(); i++)
                m += (i ? "," : "") + number(c.points[i].first) + ":" + number(c.points[i].second);
            m += "\n";
        }
    }
    return m;
}

bool writeBytes(const char* path, const std::vector<uint8_t>& b) { return writeWholeFile(path, b.data(), b.size()); }

// Mono effects at a modest quality: they are short, and most of them noise.
constexpr float SFX_QUALITY = 0.2f;

// The curves that place a sound: PosX pans it, and a sound two screens away either way falls silent (the
// loops rest at -2/-2 whenever nothing drives them).
void positioned(BankEvent& e)
{
    // Replaces the event's parameters and curves outright, so anything to be added to them must
    // come after this call. The curves below name PosX as 0 and PosY as 1, by this order.
    e.params = {{"PosX", -2, 2, 0}, {"PosY", -2, 2, 0}};
    // The pan reaches its ends at -1 and 1, while the gain stays full out to 1.5 either way and is
    // 0 at 2.
    e.curves = {{0, -1, "pan", {{-1, -1}, {1, 1}}},
                {0, -1, "gain", {{-2, 0}, {-1.5f, 1}, {1.5f, 1}, {2, 0}}},
                {1, -1, "gain", {{-2, 0}, {-1.5f, 1}, {1.5f, 1}, {2, 0}}}};
}

// Raised only by setting their flag (menus, HUD, effects): never positioned, so without PosX and PosY.
bool unpositioned(int id) { return id == 23 || id == 24 || (id >= 37 && id <= 44); }

} // namespace

// Lays out the bank as an 8-byte tag, the manifest's length and text, the clip count and the
// clips. Each clip has 12 bytes of its own before its data: encoding, streamed flag, rate,
// channels and data length. The clips keep their order, because the manifest's layers refer to
// them by position.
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

// Writes the bank first and then, if a strings path is given, the table from paths to objects. A
// null or empty stringsPath counts as success with the bank alone. If the second write fails, the
// bank file has already been written.
bool writeSoundBank(const char* masterPath, const char* stringsPath, const SoundBankData& bank)
{
    if (!writeBytes(masterPath, soundBankBytes(bank)))
        return false;
    if (!stringsPath || !*stringsPath)
        return true;
    std::vector<uint8_t> s = {'S', 'R', 'S', 'T', 'R', 'S', '0', '1'};
    // The count stands ahead of the entries, so it is taken first, by the same test for an empty
    // path as the loops below.
    uint32_t count = 0;
    for (const BankBus& b : bank.buses)
        count += !b.path.empty();
    for (const BankEvent& e : bank.events)
        count += !e.path.empty();
    put32(s, count);
    // An entry is 7 bytes and the path: kind (0 for a bus, 1 for an event), path length, path and
    // position. The position is the one in the full list, so an object without a path leaves a gap
    // and does not shift those after it.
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

// Encodes interleaved samples into a complete Ogg stream in memory. It refuses a sample count that
// does not divide into whole frames, and out is already empty when it returns early.
bool encodeVorbis(const std::vector<float>& samples, int channels, int rate, float quality, std::vector<uint8_t>& out)
{
    out.clear();
    if (channels < 1 || samples.size() % size_t(channels))
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        // The info structure has to be cleared even when the encoder refuses the settings.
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
    // A serial number need only differ between streams that share a file. There is one stream
    // here, so a constant will do.
    ogg_stream_init(&os, 0x53524e44);
    ogg_page page;
    // The page points into memory owned by the stream, which the next call may reuse, so its
    // header and body are copied at once.
    auto append = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing here ends the page after the three header packets, because Vorbis in Ogg requires
    // the audio to begin on a fresh page.
    while (ogg_stream_flush(&os, &page))
        append();

    const size_t frames = samples.size() / size_t(channels);
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // Feeds up to 1024 frames a round: 2500 frames go in as 1024, 1024 and 452, and the next
        // round finds 0 left.
        size_t n = std::min<size_t>(1024, frames - done);
        // Writing 0 frames tells the encoder that the input has ended, so that it gives out its
        // last blocks and marks the final packet.
        if (n == 0)
            vorbis_analysis_wrote(&vd, 0);
        else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            // The encoder wants one array per channel: in the first round of a stereo sound, frame
            // 2 of channel 1 comes from samples[5].
            for (size_t i = 0; i < n; i++)
                for (int c = 0; c < channels; c++)
                    buf[c][i] = samples[(done + i) * size_t(channels) + size_t(c)];
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        }
        // The encoder holds input back until a block is full, so a round may yield no block or
        // several; each must be drained before more is fed.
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
        // Pushes out what is left on an unfilled page after the last packet, and ends the loop.
        if (n == 0)
            while (ogg_stream_flush(&os, &page)) {
                append();
                eos = true;
            }
    }
    // Cleared in the reverse of the order they were set up; vi goes last because the encoder state
    // refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return !out.empty();
}

// Keeps the samples uncompressed and marks them with encoding 1, interleaved as they came.
BankClip pcm16Clip(const std::vector<float>& samples, int channels, int rate)
{
    BankClip c;
    c.encoding = 1;
    c.rate = uint32_t(rate);
    c.channels = uint16_t(channels);
    for (float v : samples) {
        // Clamping comes first because a louder sample would not fit in 16 bits. Results run from
        // -32767 to 32767; 0.25 becomes 8192.
        int16_t s = int16_t(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        put16(c.bytes, uint16_t(s));
    }
    return c;
}

// Builds the whole bank in memory: it renders music and effects, then adds the events of the
// music, the loops with the sigil tick, and the one-shots. Each event's clips are added just
// before it, and layers keep the positions returned. On failure it returns false with the reason
// in error, and bank may be partly filled.
bool gameSoundBank(SoundBankData& bank, std::string& error)
{
    bank = SoundBankData{};
    // The buses leave the mix its headroom (-4 dB): a fight's blows raised in one step start together, and four
    // of them over the music would otherwise sum above full scale. The music sits 3.5 dB under the effects, so
    // that the girl's lightest moves are heard over it.
    bank.buses = {{"bus:/SFX", 0.63f}, {"bus:/Music", 0.42f}};
    std::vector<MusicClips> music;
    std::vector<SfxSound> effects;
    // The music's renderings and the effects are made side by side.
    std::string musicError;
    // The thread writes only music and musicError, while this one writes effects and error, so the
    // two need no lock. The results of the thread may be read only after the join.
    std::thread musicThread([&] {
        // A message is supplied if the renderer gave none, since a non-empty musicError is the
        // only sign of failure looked at later.
        if (!renderMusic(music, true, musicError) && musicError.empty())
            musicError = "the music could not be rendered";
    });
    bool effectsMade = makeSoundEffects(effects, error);
    // Joined before any return, because destroying a thread that is still joinable ends the
    // program.
    musicThread.join();
    if (!effectsMade)
        return false;
    if (!musicError.empty()) {
        error = musicError;
        return false;
    }
    // Takes over the encoded bytes and returns the clip's position in the bank, which is what a
    // layer stores.
    auto clip = [&](std::vector<uint8_t>&& ogg, int channels, int rate, bool streamed) {
        BankClip c;
        c.rate = uint32_t(rate);
        c.channels = uint16_t(channels);
        c.streamed = streamed;
        c.bytes = std::move(ogg);
        bank.clips.push_back(std::move(c));
        return int(bank.clips.size()) - 1;
    };
    // Encodes the effect with this id and adds it as a new clip on every call. On failure it
    // returns -1 with error already set, so callers need only return false.
    auto effect = [&](int id) -> int {
        for (SfxSound& e : effects)
            if (e.id == id) {
                std::vector<uint8_t> ogg;
                if (!encodeVorbis(e.samples, 1, SFX_RATE, SFX_QUALITY, ogg)) {
                    error = std::string("libvorbis could not encode ") + e.what;
                    return -1;
                }
                return clip(std::move(ogg), 1, SFX_RATE, false);
            }
        error = "no effect made for sound " + std::to_string(id);
        return -1;
    };

    // Music: each level's track, the level end and the credits, streamed; level music crossfades into its
    // hurt arrangement by "Damage".
    for (int track = 0; track < MUSIC_TRACKS; track++) {
        BankEvent e;
        e.path = MUSIC[track].path;
        // Position 1 in bank.buses is the music bus.
        e.bus = 1;
        e.fadeoutMs = 1500;
        // The calm clip must be layer 0 and the hurt one layer 1, since the curves below name them
        // by position. The bytes are moved out of music, so each rendering can be used only once.
        e.layers.push_back({clip(std::move(music[size_t(track)].calm.ogg), MUSIC_CHANNELS, MUSIC_RATE, true), true, 1, 1});
        if (MUSIC[track].level) {
            e.layers.push_back(
                {clip(std::move(music[size_t(track)].hurt.ogg), HURT_CHANNELS, HURT_RATE, true), true, 1, 1});
            e.params = {{"Damage", 0, 1, 0}};
            // The two overlap rather than swap: at Damage 0.5 the hurt layer is already at full
            // gain with the calm one at 0.3, and at 1 only the hurt one is left.
            e.curves = {{0, 0, "gain", {{0, 1}, {0.5f, 0.3f}, {1, 0}}}, {0, 1, "gain", {{0, 0}, {0.5f, 1}, {1, 1}}}};
        }
        bank.events.push_back(std::move(e));
    }

    // The looped sounds.
    {
        BankEvent slide;
        slide.path = "event:/SFX - AUTO/SND_AUTO_WALLSLIDE";
        int c = effect(SFX_WALLSLIDE);
        if (c < 0)
            return false;
        slide.layers = {{c, true, 1, 1}};
        slide.params = {{"Pitch", 0, 1, 0}};
        slide.curves = {{0, -1, "pitch", {{0, 0.7f}, {1, 1.0f}}}}; // cling scrapes lower than a slide
        bank.events.push_back(std::move(slide));

        BankEvent sigil;
        sigil.path = "event:/SFX - AUTO/SND_AUTO_SIGIL_METER_UP";
        c = effect(SFX_SIGIL_TICK);
        if (c < 0)
            return false;
        // Unlike the wall slide, the tick plays once each time; its pitch runs from half at 0 to
        // the made pitch at 1.
        sigil.layers = {{c, false, 1, 1}};
        sigil.params = {{"Pitch", 0, 1, 0}};
        sigil.curves = {{0, -1, "pitch", {{0, 0.5f}, {1, 1.0f}}}};
        bank.events.push_back(std::move(sigil));

        const struct {
            const char* name;
            int sound;
        } loops[] = {{"SND_AUTO_SAW_MOVING", SFX_SAW_MOVING},
                     {"SND_AUTO_GHOST_IDLE", SFX_GHOST_IDLE},
                     {"SND_AUTO_GHOST_CHASE", SFX_GHOST_CHASE}};
        for (const auto& l : loops) {
            BankEvent e;
            e.path = std::string("event:/SFX - AUTO/") + l.name;
            c = effect(l.sound);
            if (c < 0)
                return false;
            e.layers = {{c, true, 1, 1}};
            // These loops are placed by PosX and PosY, while the slide and the tick above have
            // only Pitch.
            positioned(e);
            bank.events.push_back(std::move(e));
        }
    }

    // The one-shots.
    for (int id = 0; id < SFX_EVENTS; id++) {
        // An id without a name has no event. It is passed over before effect is called, which
        // would fail the whole bank for an id that has no sound.
        if (!soundIdNames[id])
            continue;
        BankEvent e;
        e.path = std::string("event:/SFX/") + soundIdNames[id];
        // One-shots are found by their SoundId itself; the looped sounds' ids start at 100, so the
        // two ranges do not meet.
        int c = effect(id);
        if (c < 0)
            return false;
        e.layers = {{c, false, 1, 1}};
        if (!unpositioned(id))
            positioned(e);
        bank.events.push_back(std::move(e));
    }
    return true;
}
