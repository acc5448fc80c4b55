// The game's music: scores arranged, rendered through FluidSynth, looped, levelled and encoded.
#include "content/music.h"

#include "content/fluidrender.h"
#include "content/score.h"
#include "content/soundcache.h"
#include "content/sounddsp.h"
#include "content/writers.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

const MusicTrack MUSIC[MUSIC_TRACKS] = {
    {"menu.txt", "event:/LEVEL MUSIC/LEVEL_00", true},
    {"level01.txt", "event:/LEVEL MUSIC/LEVEL_01", true},
    {"level02.txt", "event:/LEVEL MUSIC/LEVEL_02", true},
    {"level03.txt", "event:/LEVEL MUSIC/LEVEL_03", true},
    {"level04.txt", "event:/LEVEL MUSIC/LEVEL_04", true},
    {"level05.txt", "event:/LEVEL MUSIC/LEVEL_05", true},
    {"level06.txt", "event:/LEVEL MUSIC/LEVEL_06", true},
    {"level07.txt", "event:/LEVEL MUSIC/LEVEL_07", true},
    {"level08.txt", "event:/LEVEL MUSIC/LEVEL_08", true},
    {"level09.txt", "event:/LEVEL MUSIC/LEVEL_09", true},
    {"level10.txt", "event:/LEVEL MUSIC/LEVEL_10", true},
    {"level11.txt", "event:/LEVEL MUSIC/LEVEL_11", true},
    {"level12.txt", "event:/LEVEL MUSIC/LEVEL_12", true},
    {"level13.txt", "event:/LEVEL MUSIC/LEVEL_13", true},
    {"level14.txt", "event:/LEVEL MUSIC/LEVEL_14", true},
    {"level15.txt", "event:/LEVEL MUSIC/LEVEL_15", true},
    {"level16.txt", "event:/LEVEL MUSIC/LEVEL_16", true},
    {"levelend.txt", "event:/NON LEVEL MUSIC/MSC_LEVELEND", false},
    {"credits.txt", "event:/NON LEVEL MUSIC/MSC_CREDITS", false},
};

namespace {

// Changes whenever what follows the rendering changes (folding, filters, levels, encoding), so the cache never
// answers with a clip made the old way.
constexpr const char* MUSIC_PROCESS = "music-process 4";
constexpr double TAIL_SECONDS = 6.0;     // rendered past the loop's end and folded onto its start
constexpr double MUSIC_LOUDNESS = -21.0; // as heard (playedLoudness), the whole loop
constexpr float MUSIC_PEAK = 0.316f;     // -10 dBFS: room for the effects above it
constexpr float MUSIC_QUALITY = 0.0f;

bool renderLayer(const MusicTrack& track, int layer, bool useCache, MusicLayerClip& clip, std::string& error)
{
    const std::string what = std::string(track.score) + (layer == LAYER_HURT ? " (hurt)" : "");
    Score score;
    if (!parseScore(embeddedScoreText(track.score), score, error)) {
        error = what + ": " + error;
        return false;
    }
    std::vector<MidiEvent> events;
    int64_t loop = 0;
    if (!arrangeScore(score, layer, MUSIC_RATE, events, loop, error)) {
        error = what + ": " + error;
        return false;
    }
    loop += loop & 1; // even, so the hurt arrangement at half the rate lasts exactly as long
    if (layer == LAYER_HURT && score.muffle > 0.4f * HURT_RATE) {
        error = what + ": its muffle lies above what half the rate holds";
        return false;
    }
    FluidSettings settings;
    settings.rate = MUSIC_RATE;
    settings.frames = int(loop + int64_t(TAIL_SECONDS * MUSIC_RATE));
    settings.gain = 0.35f;
    settings.room = 0.7f;
    settings.damp = 0.35f;
    settings.width = 0.9f;
    settings.level = 0.6f;
    char process[160];
    std::snprintf(process, sizeof process, "%s|layer %d muffle %.6g loudness %.6g peak %.6g quality %.6g|",
                  MUSIC_PROCESS, layer, double(score.muffle), MUSIC_LOUDNESS, double(MUSIC_PEAK), double(MUSIC_QUALITY));
    const std::string key = process + fluidRenderKey(events, settings);
    if (useCache && soundCacheGet(key, clip.ogg)) {
        clip.fromCache = true;
        return true;
    }
    std::vector<float> pcm;
    if (!fluidRender(events, settings, pcm, error)) {
        error = what + ": " + error;
        return false;
    }
    // The loop: what rings on past its end sounds again over its start, as it does when the loop comes round.
    const size_t loopSamples = size_t(loop) * 2;
    for (size_t i = loopSamples; i < pcm.size(); i++)
        pcm[i - loopSamples] += pcm[i];
    pcm.resize(loopSamples);
    if (layer == LAYER_HURT) {
        // Muffled, as if heard through the girl's own pulse.
        for (int c = 0; c < 2; c++) {
            Biquad a = lowpassBiquad(score.muffle, 0.707, MUSIC_RATE), b = lowpassBiquad(score.muffle, 0.707, MUSIC_RATE);
            // Twice round, the second from the end of the first, so the filter's state is the loop's own at the seam.
            for (int pass = 0; pass < 2; pass++)
                for (size_t f = 0; f < size_t(loop); f++) {
                    float v = b.run(a.run(pcm[2 * f + size_t(c)]));
                    if (pass == 1)
                        pcm[2 * f + size_t(c)] = v;
                }
        }
    }
    std::vector<float> out = pcm;
    int channels = MUSIC_CHANNELS, rate = MUSIC_RATE;
    if (layer == LAYER_HURT) {
        // Mono at half the rate: every other frame of the muffled sound, which holds nothing above a quarter of
        // the rate to fold back.
        channels = HURT_CHANNELS;
        rate = HURT_RATE;
        out.resize(size_t(loop) / 2);
        for (size_t f = 0; f < out.size(); f++)
            out[f] = 0.5f * (pcm[4 * f] + pcm[4 * f + 1]);
    }
    // Levelled as it is heard: both arrangements alike, so the crossfade keeps the music's level.
    // The peaks are held down by a gentle limiter (round the loop), which takes a little loudness: the level is
    // set again after it.
    const size_t frames = out.size() / size_t(channels);
    for (int pass = 0; pass < 3; pass++) {
        double loudness = playedLoudness(out.data(), frames, channels, rate, 0);
        float g = float(std::pow(10.0, (MUSIC_LOUDNESS - loudness) / 20.0));
        for (float& v : out)
            v *= g;
        limitPeaks(out.data(), frames, channels, rate, MUSIC_PEAK, 0.005f, 0.15f, true);
    }
    if (!encodeVorbis(out, channels, rate, MUSIC_QUALITY, clip.ogg)) {
        error = what + ": libvorbis could not encode it";
        return false;
    }
    clip.fromCache = false;
    if (useCache)
        soundCachePut(key, clip.ogg);
    return true;
}

} // namespace

bool renderMusicLayer(int track, int layer, bool useCache, MusicLayerClip& clip, std::string& error)
{
    if (track < 0 || track >= MUSIC_TRACKS) {
        error = "no music track " + std::to_string(track);
        return false;
    }
    return renderLayer(MUSIC[track], layer, useCache, clip, error);
}

bool renderMusic(std::vector<MusicClips>& tracks, bool useCache, std::string& error)
{
    tracks.assign(MUSIC_TRACKS, MusicClips{});
    struct Job {
        int track, layer;
    };
    std::vector<Job> jobs;
    for (int t = 0; t < MUSIC_TRACKS; t++) {
        jobs.push_back({t, LAYER_CALM});
        if (MUSIC[t].level)
            jobs.push_back({t, LAYER_HURT});
    }
    std::vector<std::string> errors(jobs.size());
    std::vector<char> ok(jobs.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t j; (j = next.fetch_add(1)) < jobs.size();) {
            MusicClips& c = tracks[size_t(jobs[j].track)];
            ok[j] = renderMusicLayer(jobs[j].track, jobs[j].layer, useCache,
                                     jobs[j].layer == LAYER_CALM ? c.calm : c.hurt, errors[j]);
        }
    };
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(jobs.size()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; i++)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();
    // The first failure in the table's order, whichever thread met it first.
    for (size_t j = 0; j < jobs.size(); j++)
        if (!ok[j]) {
            error = errors[j];
            return false;
        }
    return true;
}
