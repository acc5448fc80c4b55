// The game's sound as the content builder makes it, measured on the bank's decoded clips: nothing peaks above
// -1 dBFS, effects of one kind share a loudness and the music sits about 6 dB under the loudest of them, every
// track is a seamless loop of one to two minutes whose two arrangements last exactly as long, a cached rendering
// is the same bytes as a fresh one, and the score form arranges what it says and names its faults.
#include "audio/sound.h"
#include "content/music.h"
#include "content/score.h"
#include "content/sfx.h"
#include "content/soundcache.h"
#include "content/sounddsp.h"
#include "support/soundfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float MINUS_ONE_DBFS = 0.8913f;

struct Clip {
    std::vector<float> pcm;
    int channels = 0, rate = 0;
    size_t frames() const { return channels ? pcm.size() / size_t(channels) : 0; }
};

// Every clip of the game's bank, decoded once.
const std::vector<Clip>& clips()
{
    static const std::vector<Clip> all = [] {
        std::vector<Clip> v;
        for (const BankClip& c : cachedGameBank().clips) {
            Clip d;
            if (!decodeOgg(c.bytes, d.pcm, d.channels, d.rate))
                ADD_FAILURE() << "clip " << v.size() << " does not decode";
            v.push_back(std::move(d));
        }
        return v;
    }();
    return all;
}

// The clips of an event's layers, by its path.
std::vector<const Clip*> eventClips(const std::string& path)
{
    std::vector<const Clip*> out;
    for (const BankEvent& e : cachedGameBank().events)
        if (e.path == path)
            for (const BankLayer& l : e.layers)
                out.push_back(&clips()[size_t(l.clip)]);
    return out;
}

// The event each effect plays on.
std::string effectPath(int id)
{
    switch (id) {
    case SFX_WALLSLIDE: return "event:/SFX - AUTO/SND_AUTO_WALLSLIDE";
    case SFX_SIGIL_TICK: return "event:/SFX - AUTO/SND_AUTO_SIGIL_METER_UP";
    case SFX_SAW_MOVING: return "event:/SFX - AUTO/SND_AUTO_SAW_MOVING";
    case SFX_GHOST_IDLE: return "event:/SFX - AUTO/SND_AUTO_GHOST_IDLE";
    case SFX_GHOST_CHASE: return "event:/SFX - AUTO/SND_AUTO_GHOST_CHASE";
    default: return std::string("event:/SFX/") + soundIdNames[id];
    }
}

const std::vector<SfxSound>& effects()
{
    static const std::vector<SfxSound> made = [] {
        std::vector<SfxSound> v;
        std::string error;
        EXPECT_TRUE(makeSoundEffects(v, error)) << error;
        return v;
    }();
    return made;
}

// High-passed power in frames [from, to) of one channel, a measure of clicks.
double clickPower(const std::vector<float>& mono, int rate, size_t from, size_t to)
{
    Biquad high = highpassBiquad(0.3 * rate, 0.707, rate);
    double sum = 0;
    // The filter settles over the frames before the window.
    for (size_t i = from >= 64 ? from - 64 : 0; i < to; i++) {
        float v = high.run(mono[i]);
        if (i >= from)
            sum += double(v) * v;
    }
    return sum / double(to - from);
}

} // namespace

TEST(GameSound, EveryClipPeaksAtMinusOneDbfsOrBelow)
{
    ASSERT_FALSE(clips().empty());
    for (size_t i = 0; i < clips().size(); i++) {
        const Clip& c = clips()[i];
        EXPECT_LE(peakOf(c.pcm.data(), c.pcm.size()), MINUS_ONE_DBFS) << "clip " << i;
        EXPECT_GT(peakOf(c.pcm.data(), c.pcm.size()), 0.05f) << "clip " << i << " is all but silent";
    }
}

// The report of every effect and track (peak and loudness as decoded from the bank), and the rules on them.
TEST(GameSound, EffectsOfAKindShareALoudnessAndTheMusicSitsUnderTheLoudest)
{
    std::map<int, std::vector<std::pair<double, std::string>>> byKind;
    std::printf("%-28s %-6s %8s %9s  %s\n", "effect", "kind", "peak dB", "loudness", "what");
    for (const SfxSound& e : effects()) {
        std::vector<const Clip*> c = eventClips(effectPath(e.id));
        ASSERT_EQ(c.size(), 1u) << e.what;
        Wave w(c[0]->pcm.begin(), c[0]->pcm.end());
        double loudness = sfxLoudness(w, e.kind);
        const std::string name = e.id < SFX_EVENTS ? soundIdNames[e.id] : effectPath(e.id).substr(18);
        std::printf("%-28s %-6s %8.1f %9.1f  %s\n", name.c_str(), SFX_KIND_NAMES[e.kind], double(dbOf(peakOf(w))), loudness,
                    e.what);
        byKind[e.kind].push_back({loudness, name});
    }
    double loudest = -200;
    for (auto& [kind, list] : byKind) {
        std::sort(list.begin(), list.end());
        EXPECT_LE(list.back().first - list.front().first, 3.0)
            << SFX_KIND_NAMES[kind] << ": " << list.front().second << " at " << list.front().first << ", "
            << list.back().second << " at " << list.back().first;
        loudest = std::max(loudest, list.back().first);
    }

    // At the default volumes: the settings 1.0 on each bus's own volume.
    float musicBus = 0, sfxBus = 0;
    for (const BankBus& b : cachedGameBank().buses) {
        if (b.path == "bus:/Music")
            musicBus = b.volume;
        if (b.path == "bus:/SFX")
            sfxBus = b.volume;
    }
    ASSERT_GT(sfxBus, 0.0f);
    loudest += 20 * std::log10(double(sfxBus));
    std::printf("\nthe loudest effect in the mix: %.1f\n", loudest);
    std::printf("\n%-36s %6s %8s %9s %9s\n", "music", "length", "peak dB", "loudness", "in mix");
    for (int t = 0; t < MUSIC_TRACKS; t++) {
        std::vector<const Clip*> layers = eventClips(MUSIC[t].path);
        ASSERT_EQ(layers.size(), MUSIC[t].level ? 2u : 1u) << MUSIC[t].path;
        for (size_t l = 0; l < layers.size(); l++) {
            const Clip& c = *layers[l];
            double loudness = playedLoudness(c.pcm.data(), c.frames(), c.channels, c.rate, 0);
            double inMix = loudness + 20 * std::log10(double(musicBus));
            std::printf("%-36s %6.1f %8.1f %9.1f %9.1f\n", (std::string(MUSIC[t].path + 6) + (l ? " hurt" : "")).c_str(),
                        double(c.frames()) / c.rate, double(dbOf(peakOf(c.pcm.data(), c.pcm.size()))), loudness,
                        inMix);
            EXPECT_NEAR(loudest - inMix, 6.0, 2.0) << MUSIC[t].path << (l ? " hurt" : "");
        }
    }
}

TEST(GameSound, EveryTrackLoopsSeamlesslyForAMinuteToTwoInArrangementsOfOneLength)
{
    for (int t = 0; t < MUSIC_TRACKS; t++) {
        std::vector<const Clip*> layers = eventClips(MUSIC[t].path);
        ASSERT_FALSE(layers.empty()) << MUSIC[t].path;
        const double seconds = double(layers[0]->frames()) / layers[0]->rate;
        EXPECT_GE(seconds, 60.0) << MUSIC[t].path;
        EXPECT_LE(seconds, 120.0) << MUSIC[t].path;
        for (const Clip* c : layers) {
            EXPECT_EQ(uint64_t(c->frames()) * uint64_t(layers[0]->rate), uint64_t(layers[0]->frames()) * uint64_t(c->rate))
                << MUSIC[t].path << ": the arrangements differ in length";
            // Round the seam: the end, then the start again, as the stream plays it. A click there is a burst of
            // high frequencies far above what the music itself makes around it (a step of -26 dB makes one
            // some 30 dB above the allowance).
            const size_t n = c->frames(), around = size_t(c->rate);
            std::vector<float> mono;
            for (size_t f = n - around; f < n + around; f++)
                mono.push_back(c->pcm[(f % n) * size_t(c->channels)]);
            const size_t window = size_t(c->rate / 500); // 2 ms
            double seam = clickPower(mono, c->rate, around - window, around + window), music = 0;
            for (size_t at = 200; at + 2 * window < mono.size(); at += window)
                if (at + 2 * window < around - 4 * window || at > around + 4 * window)
                    music = std::max(music, clickPower(mono, c->rate, at, at + 2 * window));
            EXPECT_LE(seam, 2.0 * music + 2e-6) << MUSIC[t].path << " clicks at its seam"; // or above -57 dB
        }
    }
}

TEST(GameSound, ACachedRenderingIsTheSameBytesAsAFreshOne)
{
    // The level end (the shortest track) and a hurt arrangement: the two ways a rendering is made.
    for (auto [track, layer] : {std::pair<int, int>{17, LAYER_CALM}, {1, LAYER_HURT}}) {
        MusicLayerClip cached, again, fresh;
        std::string error;
        ASSERT_TRUE(renderMusicLayer(track, layer, true, cached, error)) << error;
        ASSERT_TRUE(renderMusicLayer(track, layer, true, again, error)) << error;
        EXPECT_TRUE(again.fromCache) << "a rendering is stored for the next build";
        ASSERT_TRUE(renderMusicLayer(track, layer, false, fresh, error)) << error;
        EXPECT_FALSE(fresh.fromCache);
        EXPECT_TRUE(fresh.ogg == again.ogg) << MUSIC[track].score << " layer " << layer;
        EXPECT_GT(fresh.ogg.size(), 10000u);
    }
}

TEST(GameSound, ADamagedCacheFileIsNotUsed)
{
    const std::string key = "a key of this test alone";
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    soundCachePut(key, bytes);
    std::vector<uint8_t> got;
    ASSERT_TRUE(soundCacheGet(key, got));
    EXPECT_EQ(got, bytes);
    EXPECT_FALSE(soundCacheGet(key + " and another", got)) << "a key never stored";
    char name[40];
    std::snprintf(name, sizeof name, "/%016llx.bin", (unsigned long long)soundHash(key.data(), key.size()));
    const std::string path = soundCacheFolder() + name;
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f.good());
    f.seekp(-9, std::ios::end); // the last stored byte
    f.put(char(99));
    f.close();
    EXPECT_FALSE(soundCacheGet(key, got)) << "a changed byte fails the file's check";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "QSCACHE1";
    EXPECT_FALSE(soundCacheGet(key, got)) << "a cut file";
    std::remove(path.c_str());
}

TEST(ScoreForm, ArrangesChordsPatternsAndNotesAtTheirBeats)
{
    const char* text = "tempo 60\nmeter 2\npart a program=harp oct=4 vel=100\npart b program=flute layer=hurt\n"
                       "section A\nchords C | G7/B\na: @arp 0 1 2 3 step=0.5\nb: c#5:1 bb4+d5:1 | r:2\nform A A\n";
    Score score;
    std::string error;
    ASSERT_TRUE(parseScore(text, score, error)) << error;
    EXPECT_DOUBLE_EQ(scoreSeconds(score), 8.0);
    const int rate = 1000;
    struct Heard {
        double at;
        int key;
    };
    auto notes = [&](int layer) {
        std::vector<MidiEvent> events;
        int64_t loop = 0;
        EXPECT_TRUE(arrangeScore(score, layer, rate, events, loop, error)) << error;
        EXPECT_EQ(loop, 8 * rate);
        std::vector<Heard> on;
        for (const MidiEvent& e : events)
            if (e.kind == MIDI_NOTE_ON)
                on.push_back({double(e.frame) / rate, e.a});
        std::sort(on.begin(), on.end(), [](const Heard& x, const Heard& y) { return x.at < y.at || (x.at == y.at && x.key < y.key); });
        return on;
    };
    // C: C4 E4 G4 C5 in eighths; G7 over B: G4 B4 D5 F5; then the form again.
    std::vector<Heard> calm = notes(LAYER_CALM);
    const int ARP[8] = {60, 64, 67, 72, 67, 71, 74, 77};
    ASSERT_EQ(calm.size(), 16u);
    for (size_t i = 0; i < calm.size(); i++) {
        EXPECT_EQ(calm[i].key, ARP[i % 8]) << "note " << i;
        EXPECT_NEAR(calm[i].at, 0.5 * double(i), 0.005) << "note " << i; // the hand's unevenness is a few ms
    }
    std::vector<Heard> hurt = notes(LAYER_HURT);
    ASSERT_EQ(hurt.size(), 6u);
    EXPECT_EQ(hurt[0].key, 73);
    EXPECT_EQ(hurt[1].key, 70);
    EXPECT_EQ(hurt[2].key, 74);
    EXPECT_NEAR(hurt[1].at, 1.0, 0.005);
    EXPECT_NEAR(hurt[3].at, 4.0, 0.005);
}

TEST(ScoreForm, NamesTheFaultAndItsLine)
{
    const std::string head = "tempo 90\nmeter 4\npart a program=piano\n";
    const struct {
        std::string text, error;
    } cases[] = {
        {head + "section A\nchords C | F\na: c4:2 d4:1 | e4:4\nform A\n", "bar 1 of part a in section A holds 3"},
        {head + "section A\nchords C | Hm\nform A\n", "line 5: unknown chord Hm"},
        {head + "section A\nchords C:3\nform A\n", "line 5: a bar of chords does not fill 4 beats"},
        {"tempo 90\npart a program=kazoo\n", "line 2: unknown instrument kazoo"},
        {head + "section A\nchords C\nb: c4:4\nform A\n", "line 6: no part b"},
        {head + "section A\nchords C\nform B\n", "line 6: no section B"},
        {head + "section A\nchords C\na: c4:4 d4:4\nform A\n", "part a runs past the end of section A"},
        {head + "section A\nchords C\na: q4:4\nform A\n", "bad note q4 in part a"},
        {"tempo 900\n", "line 1: tempo takes beats a minute, 20 to 300"},
        {head + "form\n", "a score needs parts and a form"},
    };
    for (const auto& c : cases) {
        Score score;
        std::string error;
        bool ok = parseScore(c.text, score, error);
        if (ok) {
            std::vector<MidiEvent> events;
            int64_t loop;
            ok = arrangeScore(score, LAYER_CALM, 1000, events, loop, error);
        }
        EXPECT_FALSE(ok) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << "\"" << error << "\" for\n" << c.text;
    }
}

TEST(ScoreForm, EveryTrackOfTheGameParsesAndArrangesBothWays)
{
    for (const MusicTrack& t : MUSIC) {
        Score score;
        std::string error;
        ASSERT_FALSE(embeddedScoreText(t.score).empty()) << t.score;
        ASSERT_TRUE(parseScore(embeddedScoreText(t.score), score, error)) << t.score << ": " << error;
        for (int layer : {LAYER_CALM, LAYER_HURT}) {
            if (layer == LAYER_HURT && !t.level)
                continue;
            std::vector<MidiEvent> events;
            int64_t loop = 0;
            ASSERT_TRUE(arrangeScore(score, layer, MUSIC_RATE, events, loop, error)) << t.score << ": " << error;
            int notes = 0;
            for (const MidiEvent& e : events) {
                notes += e.kind == MIDI_NOTE_ON;
                EXPECT_LT(e.kind == MIDI_NOTE_ON ? e.frame : 0, loop) << t.score << ": a note after the loop's end";
            }
            EXPECT_GT(notes, 100) << t.score << " layer " << layer;
        }
    }
}
