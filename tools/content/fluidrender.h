// Notes rendered through FluidSynth from Debian's General MIDI soundfont, deterministically: a fixed rate, one
// synthesis thread, no chorus, and the synthesiser's reverb (which draws no random numbers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum MidiKind : uint8_t { MIDI_NOTE_ON = 0, MIDI_NOTE_OFF = 1, MIDI_PROGRAM = 2, MIDI_CONTROL = 3, MIDI_BEND = 4 };

// One event at a frame of the rendering. Channel 9 plays the drum kit. For MIDI_BEND, value is 0..16383.
struct MidiEvent {
    int64_t frame = 0;
    MidiKind kind = MIDI_NOTE_ON;
    uint8_t channel = 0;
    uint8_t a = 0; // key, program or controller
    int value = 0; // velocity, controller value or bend
};

struct FluidSettings {
    int rate = 48000;
    int frames = 0;      // length of the rendering
    float gain = 0.4f;   // the synthesiser's master gain
    bool reverb = true;  // its reverb, set by the fields below
    float room = 0.6f, damp = 0.4f, width = 0.8f, level = 0.5f;
};

// The soundfont every rendering uses (QUORVANE_SOUNDFONT, found by the build), and a text naming it by file
// name and size, for cache keys.
const char* soundfontPath();
const std::string& soundfontIdentity();

// Renders the events (any order: they are sorted by frame, stably) into interleaved stereo floats of
// settings.frames frames. False with an error when FluidSynth or the soundfont fails.
bool fluidRender(std::vector<MidiEvent> events, const FluidSettings& settings, std::vector<float>& stereo,
                 std::string& error);
// A text of every input of a rendering: the soundfont, the settings and the events, for cache keys.
std::string fluidRenderKey(const std::vector<MidiEvent>& events, const FluidSettings& settings);
