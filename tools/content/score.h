// The builder's score form: a piece written as text (tempo, metre, parts with their instruments, sections of
// chords with a line per part, and the form that orders the sections), arranged into the note events of each of
// its layers. tools/content/scores/README.md describes the form.
#pragma once

#include "content/fluidrender.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum ScoreLayer : int { LAYER_CALM = 1, LAYER_HURT = 2 };

struct ScorePart {
    std::string name;
    int program = 0;
    bool drums = false;
    int volume = 100, pan = 64, reverb = 40;
    int octave = 4;      // the octave the chord-tone patterns start in (C4 = key 60)
    int velocity = 80;
    int layers = LAYER_CALM; // the arrangements that play it
};

struct Chord {
    int root = 0;           // pitch class, C = 0
    std::vector<int> tones; // semitones above the root, ascending, 0 first
    int bass = 0;           // pitch class of the bass (the root unless a slash gives another)
    double beats = 0;
};

struct ScoreSection {
    std::string name;
    std::vector<std::vector<Chord>> bars;
    std::map<std::string, std::string> lines; // part name to its line
};

struct Score {
    std::string title;
    double tempo = 90;
    int meter = 4;
    float muffle = 1200; // the hurt arrangement's low-pass, Hz
    std::vector<ScorePart> parts;
    std::map<std::string, std::string> defaults; // lines for every section that does not give its own
    std::vector<ScoreSection> sections;
    std::vector<int> form; // section indexes in order
};

// Parses a score; false with "line N: what is wrong" for the first fault.
bool parseScore(const std::string& text, Score& score, std::string& error);
// Beats and seconds of the whole form.
double scoreBeats(const Score& score);
double scoreSeconds(const Score& score);
// The note events of one arrangement (LAYER_CALM or LAYER_HURT) at `rate`, every one inside the loop of
// `loopFrames` frames (note ends may fall after it). False with an error for a line that cannot be arranged.
bool arrangeScore(const Score& score, int layer, int rate, std::vector<MidiEvent>& events, int64_t& loopFrames,
                  std::string& error);
