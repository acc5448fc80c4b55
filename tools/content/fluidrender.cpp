// Notes rendered through FluidSynth: one synthesiser per rendering, events applied at their frames.
#include "content/fluidrender.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>

#ifndef QUORVANE_SOUNDFONT
// Stands in when the build passes no path of its own. Whichever path is taken is both the font
// that gets loaded and the one named in cache keys.
#define QUORVANE_SOUNDFONT "/usr/share/sounds/sf2/FluidR3_GM.sf2"
#endif

namespace {

// FluidSynth's own messages would print on the builder's output; its failures come back as results instead.
void quiet(int, const char*, void*) {}

void silenceLog()
{
    // FluidSynth's log functions belong to the whole process, not to one synthesiser, so one
    // setting serves every rendering, even when several threads start together.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, quiet, nullptr);
    });
}

// The calls' results are dropped, so an event the synthesiser refuses leaves the rendering
// running.
void apply(fluid_synth_t* synth, const MidiEvent& e)
{
    switch (e.kind) {
    case MIDI_NOTE_ON: fluid_synth_noteon(synth, e.channel, e.a, e.value); break;
    case MIDI_NOTE_OFF: fluid_synth_noteoff(synth, e.channel, e.a); break;
    case MIDI_PROGRAM: fluid_synth_program_change(synth, e.channel, e.a); break;
    case MIDI_CONTROL: fluid_synth_cc(synth, e.channel, e.a, e.value); break;
    case MIDI_BEND: fluid_synth_pitch_bend(synth, e.channel, e.value); break;
    }
}

} // namespace

const char* soundfontPath() { return QUORVANE_SOUNDFONT; }

const std::string& soundfontIdentity()
{
    // The file is measured on the first call and the text kept for the life of the process. The
    // error code form gives "missing" for an absent font instead of throwing.
    static const std::string identity = [] {
        std::error_code ec;
        auto size = std::filesystem::file_size(soundfontPath(), ec);
        return std::filesystem::path(soundfontPath()).filename().string() + " " +
            (ec ? std::string("missing") : std::to_string(size));
    }();
    return identity;
}

std::string fluidRenderKey(const std::vector<MidiEvent>& events, const FluidSettings& s)
{
    char head[256];
    std::snprintf(head, sizeof head, "fluidsynth %s|%s|rate %d frames %d gain %.6g reverb %d %.6g %.6g %.6g %.6g|",
                  fluid_version_str(), soundfontIdentity().c_str(), s.rate, s.frames, double(s.gain), s.reverb ? 1 : 0,
                  double(s.room), double(s.damp), double(s.width), double(s.level));
    std::string key = head;
    key.reserve(key.size() + events.size() * 12);
    // Events go in as the caller ordered them, before any sorting, so the same notes in another
    // order give another key.
    for (const MidiEvent& e : events) {
        // The longest entry is 45 characters (20 for the frame, 3 each for three bytes, 11 for the
        // value, 5 separators), so 48 holds it with its terminator.
        char buf[48];
        int n = std::snprintf(buf, sizeof buf, "%lld %d %d %d %d;", (long long)e.frame, int(e.kind), int(e.channel),
                              int(e.a), e.value);
        key.append(buf, size_t(n));
    }
    return key;
}

bool fluidRender(std::vector<MidiEvent> events, const FluidSettings& s, std::vector<float>& stereo, std::string& error)
{
    silenceLog();
    // Sized and zeroed before anything can fail, so a failed rendering still leaves a buffer of
    // full length.
    stereo.assign(size_t(std::max(0, s.frames)) * 2, 0.0f);
    // Stable, so a program change given before a note at the same frame still comes first.
    std::stable_sort(events.begin(), events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.frame < b.frame; });
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) {
        error = "FluidSynth cannot make its settings";
        return false;
    }
    fluid_settings_setnum(settings, "synth.sample-rate", double(s.rate));
    fluid_settings_setnum(settings, "synth.gain", double(s.gain));
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.polyphony", 256);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.reverb.active", s.reverb ? 1 : 0);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    bool ok = synth != nullptr;
    if (!ok)
        error = "FluidSynth cannot make a synthesiser";
    if (ok && fluid_synth_sfload(synth, soundfontPath(), 1) == FLUID_FAILED) {
        error = std::string("FluidSynth cannot load the soundfont ") + soundfontPath();
        ok = false;
    }
    // The group number -1 addresses all of the synthesiser's effect groups at once.
    if (ok && s.reverb) {
        fluid_synth_set_reverb_group_roomsize(synth, -1, double(s.room));
        fluid_synth_set_reverb_group_damp(synth, -1, double(s.damp));
        fluid_synth_set_reverb_group_width(synth, -1, double(s.width));
        fluid_synth_set_reverb_group_level(synth, -1, double(s.level));
    }
    size_t next = 0;
    int64_t at = 0;
    while (ok && at < s.frames) {
        // After this loop the next event lies beyond `at`, so each pass renders at least one
        // frame. With events at 0 and 5000 and 6000 frames, the blocks are 4096, 904 and 1000.
        while (next < events.size() && events[next].frame <= at)
            apply(synth, events[next++]);
        int64_t until = next < events.size() ? std::min<int64_t>(events[next].frame, s.frames) : s.frames;
        int n = int(std::min<int64_t>(until - at, 4096));
        if (n <= 0)
            continue;
        float* out = stereo.data() + 2 * at;
        // Both channels write into the one buffer: left from offset 0, right from offset 1, each
        // stepping by 2.
        if (fluid_synth_write_float(synth, n, out, 0, 2, out, 1, 2) != FLUID_OK) {
            error = "FluidSynth failed to render";
            ok = false;
        }
        at += n;
    }
    // The synthesiser goes before its settings, which it uses while it lives.
    if (synth)
        delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return ok;
}
