// The builder's score form: its parser and the arranger that turns a piece into note events.
#include "content/score.h"

#include "content/soundcache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// General MIDI programs by the names the scores use.
const std::map<std::string, int>& programs()
{
    // Built on the first call and shared afterwards. A name that is missing here can still be
    // played: partOption falls back to reading the word as a program number from 0 to 127.
    static const std::map<std::string, int> table = {
        {"piano", 0},         {"brightpiano", 1},   {"harpsichord", 6},  {"clavinet", 7},      {"celesta", 8},
        {"glockenspiel", 9},  {"musicbox", 10},     {"vibraphone", 11},  {"marimba", 12},      {"xylophone", 13},
        {"bells", 14},        {"dulcimer", 15},     {"organ", 19},       {"reedorgan", 20},    {"accordion", 21},
        {"harmonica", 22},    {"bandoneon", 23},    {"guitar", 24},      {"steelguitar", 25},  {"bass", 32},
        {"fretless", 35},     {"violin", 40},       {"viola", 41},       {"cello", 42},        {"contrabass", 43},
        {"tremolo", 44},      {"pizzicato", 45},    {"harp", 46},        {"timpani", 47},      {"strings", 48},
        {"slowstrings", 49},  {"choir", 52},        {"oohs", 53},        {"trumpet", 56},      {"trombone", 57},
        {"tuba", 58},         {"mutedtrumpet", 59}, {"horn", 60},        {"brass", 61},        {"oboe", 68},
        {"englishhorn", 69},  {"bassoon", 70},      {"clarinet", 71},    {"piccolo", 72},      {"flute", 73},
        {"recorder", 74},     {"panflute", 75},     {"bottle", 76},      {"shakuhachi", 77},   {"whistle", 78},
        {"ocarina", 79},      {"warmpad", 89},      {"halopad", 94},     {"sweeppad", 95},     {"sitar", 104},
        {"banjo", 105},       {"shamisen", 106},    {"koto", 107},       {"kalimba", 108},     {"bagpipe", 109},
        {"fiddle", 110},      {"shanai", 111},      {"tinkle", 112},     {"agogo", 113},       {"steeldrum", 114},
        {"woodblock", 115},   {"taiko", 116},       {"tom", 117},        {"reversecymbal", 119},
    };
    return table;
}

// Drum keys of the General MIDI kit by name.
const std::map<std::string, int>& drumKeys()
{
    // Looked up by the "@drums" lines in Arranger::line, which also accept a bare key number from
    // 27 to 87 for a drum with no name here. Two names may share a key, as "triangle" and
    // "opentriangle" do with 81.
    static const std::map<std::string, int> table = {
        {"kick", 36},   {"kick2", 35},   {"stick", 37},  {"snare", 38},  {"clap", 39},    {"snare2", 40},
        {"lowtom", 45}, {"midtom", 47},  {"hitom", 50},  {"floortom", 41}, {"hat", 42},   {"pedalhat", 44},
        {"openhat", 46}, {"crash", 49},  {"ride", 51},   {"bell", 53},   {"tambourine", 54}, {"splash", 55},
        {"cowbell", 56}, {"bongo", 60},  {"lowbongo", 61}, {"conga", 63}, {"timbale", 65}, {"cabasa", 69},
        {"shaker", 70}, {"claves", 75},  {"woodhi", 76}, {"woodlo", 77}, {"triangle", 81}, {"opentriangle", 81},
        {"jingle", 83}, {"castanets", 85}, {"surdo", 86}, {"chimes", 84},
    };
    return table;
}

// Splits on runs of white space and yields no empty words, so a blank text gives an empty list.
// parseScore and Arranger::line test for that before they look at the first word.
std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Reads a decimal or a fraction, so "1/3" can give a triplet length exactly where "0.333" would
// leave the bar short. The whole word must be used up: "2x" is refused. out may already be
// overwritten when the answer is false.
bool number(const std::string& s, double& out)
{
    if (s.empty())
        return false;
    // A fraction is cut at its first slash and both halves must parse to their ends, so "1/2/3"
    // fails on the second half "2/3". A zero divisor is refused before the division.
    size_t slash = s.find('/');
    char* end = nullptr;
    if (slash != std::string::npos) {
        double a = std::strtod(s.substr(0, slash).c_str(), &end);
        if (*end)
            return false;
        double b = std::strtod(s.substr(slash + 1).c_str(), &end);
        if (*end || b == 0)
            return false;
        out = a / b;
        return true;
    }
    out = std::strtod(s.c_str(), &end);
    return !*end && std::isfinite(out);
}

// Goes through number, so "4.0" and "8/2" both count as 4 while "4.5" is refused. The range is
// tested on the double, before the cast, because casting a value too large for an int is
// undefined. out is left alone on failure.
bool integer(const std::string& s, int lo, int hi, int& out)
{
    double v;
    if (!number(s, v) || v != std::floor(v) || v < lo || v > hi)
        return false;
    out = int(v);
    return true;
}

// A pitch class from "c", "f#", "bb" at s[at..]; advances at.
bool pitchClass(const std::string& s, size_t& at, int& pc)
{
    // Indexed by letter from a, while the values count semitones up from C. That is why the row
    // starts at 9 and falls back to 0 at c.
    static const int LETTERS[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    if (at >= s.size())
        return false;
    char c = char(std::tolower(static_cast<unsigned char>(s[at])));
    if (c < 'a' || c > 'g')
        return false;
    pc = LETTERS[c - 'a'];
    at++;
    if (at < s.size() && s[at] == '#') {
        pc++;
        at++;
    } else if (at < s.size() && s[at] == 'b' && at + 1 < s.size() &&
               (std::isdigit(static_cast<unsigned char>(s[at + 1])) || s[at + 1] == '-' || s[at + 1] == ':' ||
                s[at + 1] == '+')) {
        // "bb3" is B flat 3; "b3" is B 3: a flat is a 'b' followed by the octave.
        pc--;
        at++;
    } else if (at < s.size() && s[at] == 'b' && at + 1 == s.size()) {
        pc--;
        at++;
    }
    // Brings the result back into 0 to 11 after an accidental: a flattened c is -1 and becomes 11,
    // a sharpened b is 12 and becomes 0.
    pc = (pc + 12) % 12;
    return true;
}

// A key from "c4", "f#5", "bb3" (C4 = 60).
bool key(const std::string& s, int& out)
{
    // pitchClass moves `at` past the letter and its accidental, and all that remains must be the
    // octave. For "bb3" the pitch class is 10 and the octave 3, giving 12 * 4 + 10 = 58. The
    // highest key is "g9", 127; "g#9" comes to 128 and is refused.
    size_t at = 0;
    int pc;
    if (!pitchClass(s, at, pc))
        return false;
    int octave;
    if (!integer(s.substr(at), -1, 9, octave))
        return false;
    out = 12 * (octave + 1) + pc;
    return out >= 0 && out <= 127;
}

// Splits a symbol into root, quality and optional bass. "Bbm7/F" gives root 10, tones 0 3 7 10 and
// bass 5. The tones are semitones above the root, while root and bass are pitch classes without an
// octave; Arranger adds that later.
bool chord(const std::string& text, Chord& c)
{
    // The quality must match one entry in full, so the order of the entries does not matter. The
    // empty one is the plain major triad, which is what "C" alone means.
    static const std::vector<std::pair<std::string, std::vector<int>>> QUALITIES = {
        {"maj7", {0, 4, 7, 11}}, {"m7b5", {0, 3, 6, 10}}, {"dim7", {0, 3, 6, 9}}, {"madd9", {0, 2, 3, 7}},
        {"add9", {0, 2, 4, 7}},  {"sus2", {0, 2, 7}},     {"sus4", {0, 5, 7}},    {"m7", {0, 3, 7, 10}},
        {"m9", {0, 3, 7, 10, 14}}, {"m6", {0, 3, 7, 9}},  {"dim", {0, 3, 6}},     {"aug", {0, 4, 8}},
        {"7", {0, 4, 7, 10}},    {"9", {0, 4, 7, 10, 14}}, {"6", {0, 4, 7, 9}},   {"5", {0, 7}},
        {"m", {0, 3, 7}},        {"", {0, 4, 7}},
    };
    std::string body = text, bass;
    size_t slash = text.find('/');
    if (slash != std::string::npos) {
        body = text.substr(0, slash);
        bass = text.substr(slash + 1);
    }
    size_t at = 0;
    if (body.empty() || !std::isupper(static_cast<unsigned char>(body[0])))
        return false;
    // Chord roots are capitals, so "Bb" is B flat without an octave after it.
    std::string lower = body;
    // Only the first letter is lowered, and pitchClass is handed just the root, one or two
    // characters. Given all of "bbm7" it would not take the second b for a flat, since it accepts
    // a flat only at the end of the text or before an octave or a colon.
    lower[0] = char(std::tolower(static_cast<unsigned char>(lower[0])));
    if (!pitchClass(lower.substr(0, lower.size() > 1 && (lower[1] == '#' || lower[1] == 'b') ? 2 : 1), at, c.root))
        return false;
    std::string quality = body.substr(at);
    bool found = false;
    for (const auto& q : QUALITIES)
        if (q.first == quality) {
            c.tones = q.second;
            found = true;
            break;
        }
    if (!found)
        return false;
    // Without a slash the bass is the root. A written bass must be a pitch name and nothing more,
    // hence the check that it was read to its end.
    c.bass = c.root;
    if (!bass.empty()) {
        size_t b = 0;
        bass[0] = char(std::tolower(static_cast<unsigned char>(bass[0])));
        if (!pitchClass(bass, b, c.bass) || b != bass.size())
            return false;
    }
    return true;
}

// "C | Am F | G:3 D7:1" into bars of chords, each bar filling the metre.
bool chordBars(const std::string& text, int meter, std::vector<std::vector<Chord>>& bars, std::string& error)
{
    std::vector<std::string> bar;
    // The added bar line closes the last bar, which the loop would otherwise collect and never
    // store. Because empty bars are skipped, a text that already ends in "|" gains no extra bar.
    // Each "|" has to stand as a word of its own.
    std::string rest = text + " |";
    std::vector<std::string> tokens = words(rest);
    std::vector<std::string> current;
    for (const std::string& t : tokens) {
        if (t != "|") {
            current.push_back(t);
            continue;
        }
        if (current.empty())
            continue;
        std::vector<Chord> chords;
        double given = 0;
        // Counts the chords without a length; they share equally what the written lengths leave
        // over. In a metre of 4, "Am F" gives 2 beats each, and "G:3 D7" leaves 1 for D7.
        int open = 0;
        for (const std::string& c : current) {
            Chord ch;
            size_t colon = c.find(':');
            if (!chord(c.substr(0, colon), ch)) {
                error = "unknown chord " + c;
                return false;
            }
            if (colon != std::string::npos) {
                if (!number(c.substr(colon + 1), ch.beats) || ch.beats <= 0) {
                    error = "bad chord length " + c;
                    return false;
                }
                given += ch.beats;
            } else
                open++;
            chords.push_back(ch);
        }
        double left = meter - given;
        // Three ways to fail: the lengths exceed the bar, they fall short with no open chord to
        // take up the rest, or they leave nothing for an open chord, as "G:4 D7" does in a metre
        // of 4. The small tolerance lets thirds and other inexact fractions add up.
        if (left < -1e-9 || (open == 0 && std::fabs(left) > 1e-9) || (open > 0 && left <= 1e-9)) {
            error = "a bar of chords does not fill " + std::to_string(meter) + " beats";
            return false;
        }
        for (Chord& c : chords)
            if (c.beats == 0)
                c.beats = left / open;
        bars.push_back(chords);
        current.clear();
    }
    return true;
}

// Matches "name=value" with the whole name before the sign. The size test comes first so that w[n]
// exists. The value may come back empty, so callers have to check it themselves.
bool option(const std::string& w, const char* name, std::string& value)
{
    size_t n = std::char_traits<char>::length(name);
    if (w.size() > n && w.compare(0, n, name) == 0 && w[n] == '=') {
        value = w.substr(n + 1);
        return true;
    }
    return false;
}

// Applies one option word from a "part" line. On failure the part may be half changed, which does
// no harm because parseScore stops there and does not store it.
bool partOption(ScorePart& p, const std::string& w, std::string& error)
{
    std::string v;
    if (option(w, "program", v)) {
        if (v == "drums") {
            p.drums = true;
            return true;
        }
        auto it = programs().find(v);
        if (it != programs().end()) {
            p.program = it->second;
            return true;
        }
        if (integer(v, 0, 127, p.program))
            return true;
        error = "unknown instrument " + v;
        return false;
    }
    if (option(w, "layer", v)) {
        // A part's layers are bit flags, so "both" is the two joined. Zero stands for an unknown
        // word, and arrangeScore later tests the flags against the layer it is asked for.
        p.layers = v == "calm" ? LAYER_CALM : v == "hurt" ? LAYER_HURT : v == "both" ? LAYER_CALM | LAYER_HURT : 0;
        if (p.layers)
            return true;
        error = "unknown layer " + v;
        return false;
    }
    // Each plain number option with the field it fills and its allowed range. Velocity starts at 1
    // because MIDI reads a note-on with velocity 0 as a note-off.
    struct {
        const char* name;
        int* field;
        int lo, hi;
    } ints[] = {{"vol", &p.volume, 0, 127}, {"pan", &p.pan, 0, 127}, {"rev", &p.reverb, 0, 127},
                {"oct", &p.octave, 0, 8},   {"vel", &p.velocity, 1, 127}};
    for (const auto& f : ints)
        if (option(w, f.name, v)) {
            if (integer(v, f.lo, f.hi, *f.field))
                return true;
            error = std::string("bad ") + f.name + " " + v;
            return false;
        }
    error = "unknown part option " + w;
    return false;
}

// ---- arranging ----

struct ChordSpan {
    // Measured from the start of the section, not of the piece; the line builder adds the
    // section's own start when it places a note.
    double start, beats;
    Chord chord;
};

// Turns the text lines of the parts into events for one arrangement. It owns nothing: the score,
// the event list and the error text belong to the caller of arrangeScore and must outlive it.
// Events are appended part by part within each section, so the list is not in order of time.
struct Arranger {
    const Score& score;
    int rate;
    double framesPerBeat;
    std::vector<MidiEvent>& events;
    std::string& error;

    // Rounds from the absolute beat each time, so rounding errors do not add up. At 48000 frames a
    // second and 130 beats a minute, beat 13 falls on frame 288000; adding up a beat rounded to
    // 22154 frames would land 2 frames late.
    int64_t frameAt(double beat) const { return int64_t(std::llround(beat * framesPerBeat)); }

    // A small, fixed unevenness of the hand: the same for the same part and moment on every build.
    double jitter(const std::string& part, double beat, uint64_t salt) const
    {
        // The beat is taken to the nearest 960th, so tiny floating-point differences do not change
        // the result. The salt separates uses: 1 for timing and 2 for velocity in note. Notes that
        // one part starts on the same beat get the same values, so its chords stay together.
        uint64_t key[2] = {uint64_t(std::llround(beat * 960.0)), salt};
        uint64_t h = soundHash(key, sizeof key, soundHash(part.data(), part.size()));
        return double(h % 2001) / 1000.0 - 1.0; // -1 .. 1
    }

    // The one place where notes become events. beat counts from the start of the piece. Keys
    // outside 0 to 127 are dropped silently, which is also how the -1 of a rest disappears.
    void note(const ScorePart& p, int channel, double beat, double beats, int keyNumber, double velocity)
    {
        if (keyNumber < 0 || keyNumber > 127 || beats <= 0)
            return;
        // The time in seconds is turned into frames by rate and then into beats by framesPerBeat,
        // since frameAt expects beats. At 48000 frames a second and 120 beats a minute, 0.004 s is
        // 192 frames or 0.008 beats. Drums stay exactly on the beat.
        double shift = p.drums ? 0.0 : 0.004 * jitter(p.name, beat, 1) * rate / framesPerBeat; // about 4 ms
        int v = int(std::lround(velocity + 5.0 * jitter(p.name, beat, 2)));
        // The unevenness of up to 5 and the accents can push the velocity out of range. It must
        // not reach 0, which would turn the note-on into a note-off.
        v = std::clamp(v, 1, 127);
        int64_t on = std::max<int64_t>(0, frameAt(beat + shift));
        // The note ends 5 ms early so that a repeated key is released before it is struck again.
        // The lower bound of on + 1 keeps a very short note from ending before it begins.
        int64_t off = std::max(on + 1, frameAt(beat + beats + shift) - int64_t(rate / 200)); // a breath apart
        events.push_back({on, MIDI_NOTE_ON, uint8_t(channel), uint8_t(keyNumber), v});
        events.push_back({off, MIDI_NOTE_OFF, uint8_t(channel), uint8_t(keyNumber), 0});
    }

    // The chord-tone ladder: index 0 the root in the part's octave, upwards through the chord's tones.
    static int ladder(const Chord& c, int octave, int index)
    {
        int n = int(c.tones.size());
        // Rounds the octave count downwards for negative indexes too, where plain integer division
        // would round towards zero and leave `within` negative. With a C triad in octave 4, index
        // 4 has wrap 1 and within 1, key 76; index -1 has wrap -1 and within 2, key 55.
        int wrap = index >= 0 ? index / n : -((-index + n - 1) / n);
        int within = index - wrap * n;
        return 12 * (octave + 1) + c.root + c.tones[size_t(within)] + 12 * wrap;
    }

    static const ChordSpan* chordAt(const std::vector<ChordSpan>& spans, double beat)
    {
        // The tolerance makes a beat that lies a hair before a chord change belong to the new
        // chord. Past the last span the last chord holds on, so null comes back only when there
        // are no spans.
        for (const ChordSpan& s : spans)
            if (beat >= s.start - 1e-9 && beat < s.start + s.beats - 1e-9)
                return &s;
        return spans.empty() ? nullptr : &spans.back();
    }

    // A pattern token's key: a ladder index, "B" the chord's bass, or "r" for none.
    bool tokenKey(const std::string& t, const Chord& c, int octave, int& out)
    {
        // A rest is reported as -1 and counts as success; false is kept for a token that cannot be
        // read, with the reason left in error.
        if (t == "r" || t == ".") {
            out = -1;
            return true;
        }
        if (t == "B") {
            out = 12 * (octave + 1) + c.bass;
            return true;
        }
        int index;
        if (!integer(t, -40, 40, index)) {
            error = "bad pattern step " + t;
            return false;
        }
        out = ladder(c, octave, index);
        return true;
    }

    // One part's line over a section that starts at `start` beats.
    bool line(const ScorePart& p, int channel, const ScoreSection& sec, const std::string& text, double start,
              const std::vector<ChordSpan>& spans, int shift, double velScale, int depth)
    {
        // An empty text or "-" is a silent part, not an error. Writing "-" in a section is
        // therefore the way to quiet a part that has a default line.
        std::vector<std::string> w = words(text);
        if (w.empty() || w[0] == "-")
            return true;
        const double bars = double(sec.bars.size());
        const double length = bars * score.meter;
        int octave = p.octave;
        // The defaults for pattern lines: half-beat steps, each held for its full length. hold
        // multiplies a note's length, so 0.5 plays it short and 2 lets it overlap the next step.
        double vel = p.velocity * velScale, step = 0.5, hold = 1.0;
        std::vector<std::string> steps;
        std::map<std::string, std::string> drumLines;
        // Takes the options out of a pattern line wherever they stand; what is left, in order,
        // forms its steps. Written notes are read again from w below, where an option word would
        // be refused as a bad note, so options belong to the "@" forms only.
        for (size_t i = 1; i < w.size(); i++) {
            std::string v;
            if (option(w[i], "oct", v) && integer(v, 0, 8, octave))
                continue;
            if (option(w[i], "vel", v) && number(v, vel)) {
                vel *= velScale;
                continue;
            }
            if (option(w[i], "step", v) && number(v, step) && step > 0)
                continue;
            if (option(w[i], "hold", v) && number(v, hold) && hold > 0)
                continue;
            if (option(w[i], "shift", v) && integer(v, -48, 48, shift))
                continue;
            size_t eq = w[i].find('=');
            if (w[0] == "@drums" && eq != std::string::npos) {
                drumLines[w[i].substr(0, eq)] = w[i].substr(eq + 1);
                continue;
            }
            steps.push_back(w[i]);
        }
        // Keeps a rest a rest. Without the test, -1 with a shift of 12 would become key 11 and
        // sound.
        auto keyed = [&](int k) { return k < 0 ? -1 : k + shift; };
        if (w[0] == "@copy") {
            // The depth limit stops parts that copy each other in a circle: a line reached by four
            // copies in a row may not copy again.
            if (steps.size() != 1 || depth > 3) {
                error = "@copy names one part";
                return false;
            }
            auto it = sec.lines.find(steps[0]);
            // The other part's text is found as arrangeScore finds it, the section's own line
            // before the default. Only the text is borrowed, so a part can copy one that is not in
            // the current layer. A part with no text gives silence.
            std::string other = it != sec.lines.end() ? it->second : "";
            if (it == sec.lines.end()) {
                auto d = score.defaults.find(steps[0]);
                other = d != score.defaults.end() ? d->second : "";
            }
            // The copy is played with this part's channel, octave and name. The velocity is passed
            // on as a ratio: a part of velocity 80 with "vel=40" plays the copied line at 0.5 of
            // its strength. A shift written in the copied line replaces the one handed down.
            return line(p, channel, sec, other, start, spans, shift, vel / std::max(1.0, double(p.velocity)), depth + 1);
        }
        if (w[0] == "@arp" || w[0] == "@seq") {
            // @arp: one step every `step` beats; @seq: steps of their own lengths ("0:2"). Each bar starts the
            // pattern again.
            if (steps.empty()) {
                error = w[0] + " has no steps";
                return false;
            }
            for (int bar = 0; bar < int(bars); bar++) {
                double beat = 0;
                // The steps repeat until the bar is full. In a metre of 4 with steps of 0.5, a
                // pattern of three steps runs through twice, then plays its first two again, and
                // the next bar starts from the first.
                for (size_t k = 0; beat < score.meter - 1e-9; k++) {
                    std::string t = steps[k % steps.size()];
                    double len = step;
                    size_t colon = t.find(':');
                    if (w[0] == "@seq") {
                        if (colon == std::string::npos || !number(t.substr(colon + 1), len) || len <= 0) {
                            error = "a @seq step needs a length: " + t;
                            return false;
                        }
                        t = t.substr(0, colon);
                    }
                    double at = bar * score.meter + beat;
                    const ChordSpan* c = chordAt(spans, at);
                    // A step that crosses the bar line is cut there. With "0:3 1:2" in a metre of
                    // 4, the second step starts at beat 3 and gets 1 beat instead of 2.
                    double len2 = std::min(len, score.meter - beat);
                    // A step such as "0+2+4" sounds its tokens together. The chord is looked up
                    // once, at the start of the step, so a step held across a chord change keeps
                    // the old chord's notes. The first step of each bar is struck 6 harder.
                    for (size_t plus = 0; c;) {
                        size_t next = t.find('+', plus);
                        std::string part = t.substr(plus, next == std::string::npos ? std::string::npos : next - plus);
                        int k2;
                        if (!tokenKey(part, c->chord, octave, k2))
                            return false;
                        double accent = beat < 1e-9 ? 6.0 : 0.0;
                        if (k2 >= 0)
                            note(p, channel, start + at, len2 * hold, keyed(k2), vel + accent);
                        if (next == std::string::npos)
                            break;
                        plus = next + 1;
                    }
                    beat += len;
                }
            }
            return true;
        }
        if (w[0] == "@pad") {
            std::vector<int> idx;
            for (const std::string& s : steps) {
                int i;
                if (!integer(s, -40, 40, i)) {
                    error = "bad @pad tone " + s;
                    return false;
                }
                idx.push_back(i);
            }
            if (idx.empty())
                idx = {0, 1, 2};
            // One stroke per chord rather than per bar, so two chords in a bar give two shorter
            // pads. Without any tones listed, the first three of the chord are used.
            for (const ChordSpan& s : spans)
                for (int i : idx)
                    note(p, channel, start + s.start, s.beats * hold, keyed(ladder(s.chord, octave, i)), vel);
            return true;
        }
        if (w[0] == "@drums") {
            for (const auto& [name, pattern] : drumLines) {
                int k;
                auto it = drumKeys().find(name);
                if (it != drumKeys().end())
                    k = it->second;
                else if (!integer(name, 27, 87, k)) {
                    error = "unknown drum " + name;
                    return false;
                }
                if (pattern.empty())
                    continue;
                // The number of steps in a bar: 8 for a metre of 4 and steps of 0.5. A shorter
                // pattern repeats within the bar, a longer one is cut at the bar line, and each
                // bar begins again at its first character.
                int per = int(std::lround(score.meter / step));
                for (int bar = 0; bar < int(bars); bar++)
                    for (int s = 0; s < per; s++) {
                        char c = pattern[size_t(s) % pattern.size()];
                        // The character sets the stroke's strength as a share of the velocity; one
                        // that is not listed, such as ".", is a rest. With a velocity of 80, "X"
                        // gives 100 and "o" gives 48 before the unevenness is added.
                        double strength = c == 'X' ? 1.25 : c == 'x' ? 1.0 : c == 'o' ? 0.6 : c == ',' ? 0.35 : 0.0;
                        if (strength > 0)
                            note(p, channel, start + bar * score.meter + s * step, step, k, vel * strength);
                    }
            }
            return true;
        }
        // Written notes: "c4:1 e4 g4:2 | r:1 c5+e5:3", each length in beats (the last one given holds on).
        double beat = 0, len = 1, barStart = 0;
        int barNumber = 0;
        double v = vel;
        for (const std::string& t : w) {
            if (t == "|") {
                // Each bar line checks the bar it closes, so a wrong length is reported where it
                // occurs and not at the end of the section. The last bar needs no closing line and
                // may be left short.
                if (std::fabs(beat - barStart - score.meter) > 1e-6) {
                    error = "bar " + std::to_string(barNumber + 1) + " of part " + p.name + " in section " + sec.name +
                        " holds " + std::to_string(beat - barStart) + " beats";
                    return false;
                }
                barStart = beat;
                barNumber++;
                continue;
            }
            // A word such as "v90" sets the velocity for the notes after it, until the next such
            // word. It cannot be mistaken for a note, as the note letters end at g.
            if (t[0] == 'v' && t.size() > 1 && std::isdigit(static_cast<unsigned char>(t[1]))) {
                int given;
                if (!integer(t.substr(1), 1, 127, given)) {
                    error = "bad velocity " + t;
                    return false;
                }
                v = given * velScale;
                continue;
            }
            size_t colon = t.find(':');
            // len is kept between words, so "c4:2 e4" gives e4 2 beats as well. Rests set it too.
            if (colon != std::string::npos && (!number(t.substr(colon + 1), len) || len <= 0)) {
                error = "bad length " + t;
                return false;
            }
            std::string pitches = t.substr(0, colon);
            if (pitches != "r")
                for (size_t plus = 0;;) {
                    size_t next = pitches.find('+', plus);
                    std::string one =
                        pitches.substr(plus, next == std::string::npos ? std::string::npos : next - plus);
                    int k;
                    if (!key(one, k)) {
                        error = "bad note " + one + " in part " + p.name;
                        return false;
                    }
                    note(p, channel, start + beat, len * hold, k + shift, v);
                    if (next == std::string::npos)
                        break;
                    plus = next + 1;
                }
            beat += len;
        }
        // Running over would spill into the next section. Ending early is allowed and leaves the
        // part silent for the rest.
        if (beat > length + 1e-6) {
            error = "part " + p.name + " runs past the end of section " + sec.name;
            return false;
        }
        return true;
    }
};

} // namespace

bool parseScore(const std::string& text, Score& score, std::string& error)
{
    // Starts from a fresh score, so nothing from an earlier parse remains. After a failure it
    // holds whatever had been read up to the bad line.
    score = Score{};
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    ScoreSection* section = nullptr;
    auto fail = [&](const std::string& what) {
        // Callers may pass error itself as `what`: the new text is built in full before it is
        // assigned, so the old message is still there to be read.
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    auto partNamed = [&](const std::string& name) -> const ScorePart* {
        for (const ScorePart& p : score.parts)
            if (p.name == name)
                return &p;
        return nullptr;
    };
    while (std::getline(in, raw)) {
        lineNumber++;
        // A comment starts at a '#' that begins a word (in a note, '#' is a sharp).
        size_t hash = 0;
        // Steps over each '#' that follows a character other than a space or tab. In "f#4:1 #
        // lead" the first is passed and the line is cut at the second. With none left, hash is
        // npos and the whole line is kept.
        while ((hash = raw.find('#', hash)) != std::string::npos && hash > 0 && raw[hash - 1] != ' ' &&
               raw[hash - 1] != '\t')
            hash++;
        std::string line = raw.substr(0, hash);
        std::vector<std::string> w = words(line);
        if (w.empty())
            continue;
        const std::string& verb = w[0];
        if (verb == "title") {
            score.title = line.substr(line.find("title") + 5);
            score.title.erase(0, score.title.find_first_not_of(' '));
        } else if (verb == "tempo") {
            if (w.size() != 2 || !number(w[1], score.tempo) || score.tempo < 20 || score.tempo > 300)
                return fail("tempo takes beats a minute, 20 to 300");
        } else if (verb == "meter") {
            if (w.size() != 2 || !integer(w[1], 1, 16, score.meter))
                return fail("meter takes beats a bar, 1 to 16");
        } else if (verb == "muffle") {
            double f;
            if (w.size() != 2 || !number(w[1], f) || f < 100 || f > 16000)
                return fail("muffle takes a frequency, 100 to 16000 Hz");
            score.muffle = float(f);
        } else if (verb == "part") {
            if (w.size() < 2 || partNamed(w[1]))
                return fail("part needs a name of its own");
            ScorePart p;
            p.name = w[1];
            for (size_t i = 2; i < w.size(); i++)
                if (!partOption(p, w[i], error))
                    return fail(error);
            score.parts.push_back(p);
        } else if (verb == "section") {
            if (w.size() != 2 && !(w.size() == 4 && w[2] == "like"))
                return fail("section takes a name (and \"like\" another)");
            for (const ScoreSection& s : score.sections)
                if (s.name == w[1])
                    return fail("a second section " + w[1]);
            ScoreSection s;
            s.name = w[1];
            if (w.size() == 4) {
                const ScoreSection* base = nullptr;
                for (const ScoreSection& o : score.sections)
                    if (o.name == w[3])
                        base = &o;
                if (!base)
                    return fail("no section " + w[3] + " before this one");
                // Copies the bars and lines as they stand now; later changes to the older section
                // do not reach this one. The statements that follow replace single lines or, with
                // "chords", all the bars.
                s.bars = base->bars;
                s.lines = base->lines;
            }
            score.sections.push_back(s);
            // Taken again after every push_back, because growing the list can move the sections
            // and leave an older pointer dangling. The form keeps indexes for the same reason.
            section = &score.sections.back();
        } else if (verb == "chords") {
            if (!section)
                return fail("chords outside a section");
            section->bars.clear();
            // Bars are checked against the metre read so far, so a "meter" line has to come before
            // the chords it governs.
            if (!chordBars(line.substr(line.find("chords") + 6), score.meter, section->bars, error))
                return fail(error);
        } else if (verb == "form") {
            // Sections must be defined before the form names them. A name may appear more than
            // once, and a second "form" line adds to the first.
            for (size_t i = 1; i < w.size(); i++) {
                int found = -1;
                for (size_t s = 0; s < score.sections.size(); s++)
                    if (score.sections[s].name == w[i])
                        found = int(s);
                if (found < 0)
                    return fail("no section " + w[i]);
                score.form.push_back(found);
            }
        } else if (verb.back() == ':' || (w.size() > 1 && w[0] == "default" && w[1].back() == ':')) {
            bool all = w[0] == "default";
            std::string name = all ? w[1].substr(0, w[1].size() - 1) : verb.substr(0, verb.size() - 1);
            if (!partNamed(name))
                return fail("no part " + name);
            std::string body = line.substr(line.find(':') + 1);
            if (all)
                score.defaults[name] = body;
            else if (!section)
                return fail("a part's line outside a section");
            else
                section->lines[name] = body;
        } else
            return fail("unknown statement " + verb);
    }
    if (score.parts.empty() || score.form.empty())
        return fail("a score needs parts and a form");
    for (const ScoreSection& s : score.sections)
        if (s.bars.empty()) {
            // The section may be far above the last line read, so the line number is set to 0
            // instead of pointing at the wrong place.
            lineNumber = 0;
            return fail("section " + s.name + " has no chords");
        }
    return true;
}

double scoreBeats(const Score& score)
{
    // Counts a section each time the form plays it. Two passes of a 4-bar section in a metre of 4
    // make 32 beats, which scoreSeconds turns into 16 seconds at 120 beats a minute.
    double beats = 0;
    for (int s : score.form)
        beats += double(score.sections[size_t(s)].bars.size()) * score.meter;
    return beats;
}

double scoreSeconds(const Score& score) { return scoreBeats(score) * 60.0 / score.tempo; }

bool arrangeScore(const Score& score, int layer, int rate, std::vector<MidiEvent>& events, int64_t& loopFrames,
                  std::string& error)
{
    events.clear();
    Arranger a{score, rate, rate * 60.0 / score.tempo, events, error};
    // Taken from the form alone and not from the notes, so the arrangements of different layers
    // come out equally long. A hold above 1 can let the last notes end after this frame.
    loopFrames = a.frameAt(scoreBeats(score));
    // Channels in the order of the parts, the drums on the kit's channel 9.
    std::vector<int> channel(score.parts.size(), -1);
    int next = 0;
    for (size_t i = 0; i < score.parts.size(); i++) {
        const ScorePart& p = score.parts[i];
        // A part outside the asked layer keeps channel -1, which makes the note loop below pass
        // over it.
        if (!(p.layers & layer))
            continue;
        if (p.drums) {
            channel[i] = 9;
        } else {
            // Melodic parts step over channel 9, which leaves them 0 to 8 and 10 to 15, fifteen in
            // all. Drum parts use none of these; several of them share channel 9 and its one set
            // of controllers.
            if (next == 9)
                next++;
            if (next > 15) {
                error = "more than 15 parts in one arrangement";
                return false;
            }
            channel[i] = next++;
        }
        uint8_t c = uint8_t(channel[i]);
        if (!p.drums)
            events.push_back({0, MIDI_PROGRAM, c, uint8_t(p.program), 0});
        // Set at frame 0, ahead of the notes in the list. Controllers 7, 10 and 91 are the
        // standard volume, pan and reverb send; 93, the chorus send, is turned off.
        events.push_back({0, MIDI_CONTROL, c, 7, p.volume});
        events.push_back({0, MIDI_CONTROL, c, 10, p.pan});
        events.push_back({0, MIDI_CONTROL, c, 91, p.reverb});
        events.push_back({0, MIDI_CONTROL, c, 93, 0});
    }
    double start = 0;
    for (int s : score.form) {
        const ScoreSection& sec = score.sections[size_t(s)];
        std::vector<ChordSpan> spans;
        double at = 0;
        for (const auto& bar : sec.bars)
            for (const Chord& c : bar) {
                // Laid out anew for each pass, with `at` counting from the section's start, so the
                // same spans serve every part in it.
                spans.push_back({at, c.beats, c});
                at += c.beats;
            }
        for (size_t i = 0; i < score.parts.size(); i++) {
            if (channel[i] < 0)
                continue;
            const ScorePart& p = score.parts[i];
            auto it = sec.lines.find(p.name);
            std::string text;
            // A line in the section wins over the default, even when it is empty or "-". A part
            // with neither gets an empty text and stays silent.
            if (it != sec.lines.end())
                text = it->second;
            else if (score.defaults.count(p.name))
                text = score.defaults.at(p.name);
            if (!a.line(p, channel[i], sec, text, start, spans, 0, 1.0, 0)) {
                error = "section " + sec.name + ", part " + p.name + ": " + error;
                return false;
            }
        }
        // Advances by whole bars, the same sum scoreBeats uses, so the end of the last section
        // falls on loopFrames.
        start += double(sec.bars.size()) * score.meter;
    }
    return true;
}
