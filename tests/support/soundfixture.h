// Sound test fixtures: a capture output the test pulls the mix from, fixture banks written with the content
// builder's bank writer, and tone measures.
#pragma once
#include "audio/sr.h"
#include "content/writers.h"

#include <string>
#include <vector>

// An output that the runtime initialises like any plug-in (48000 Hz, stereo, float) and that never pulls by
// itself: the test calls capturePull on its own thread, so mixes are exact and reproducible.
extern const SrOutputDesc captureOutput;
// Interleaved stereo frames of the mix.
std::vector<float> capturePull(unsigned frames);
// Pulls block by block, each only once every stream being filled is a block ahead (or at its end), so a
// slow machine or a sanitizer build hears the same mix as a fast one.
std::vector<float> pacedPull(unsigned frames);
// The same into the caller's buffer of 2 x frames floats.
void captureMix(float* out, unsigned frames);

// A runtime on the given output (null: the runtime's own silent output) and driver, initialised. Fails the
// test (ADD_FAILURE) and returns false when a step fails.
bool startSystem(const SrOutputDesc* output, SrSystem& system, int driver = 0);
// A runtime with the capture output, initialised, with the bank loaded (both files under a new folder).
// Fails the test (ADD_FAILURE) and returns false when a step fails.
bool captureSystem(const SoundBankData& bank, SrSystem& system);
// A text (a runtime trace, a log) as its lines, without the line ends.
std::vector<std::string> splitLines(const std::string& text);

// Samples of a sine: amplitude a, frequency f, for `frames` frames at `rate`, `channels` alike.
std::vector<float> sine(float f, float a, int frames, int rate = 48000, int channels = 1);
// A folder of its own under the build folder's test home.
std::string freshDir(const char* name);

// Root mean square of one channel of interleaved stereo, frames [from, to).
double rmsOf(const std::vector<float>& stereo, int channel, size_t from, size_t to);
// The amplitude of frequency f in one channel of interleaved frames (Goertzel), frames [from, to).
double toneLevel(const std::vector<float>& frames, int channels, int channel, double f, double rate, size_t from,
                 size_t to);

// Every frame of an Ogg Vorbis clip, interleaved; false when it does not decode.
bool decodeOgg(const std::vector<uint8_t>& ogg, std::vector<float>& pcm, int& channels, int& rate);

// The game's bank, encoded once per test program.
const SoundBankData& cachedGameBank();
// The manifest text of a master bank's bytes, and the bank with its manifest replaced.
std::string manifestOf(const std::vector<uint8_t>& bank);
std::vector<uint8_t> withManifest(const std::vector<uint8_t>& bank, const std::string& manifest);

// ---- the sound module on the capture output ----

// Frames of one simulation step at the capture output's 48 kHz.
constexpr unsigned STEP_FRAMES = 800;
// A tone bank holds every bus and event the sound module looks up, each playing a sine of its own whose
// frequency is a whole number of cycles per step, so the tones heard in one step's frames stand apart. One-shots
// and sigil ticks last exactly one step; loops and music loop seamlessly (or, with loopingMusic off, music
// plays six steps and stops); level music crossfades into a hurt tone of its own by "Damage".
struct ToneBankOptions {
    bool loopingMusic = true;
    int musicFadeMs = 200;
};
SoundBankData toneBank(const ToneBankOptions& options = {});
// The tone of each event, in Hz. A tone whose volume moves within a step (the slide, a fading track) spreads
// into its neighbours, so the loops lie far from the slide and the music.
double oneShotTone(int id);                  // 480 to 4380 Hz
double musicTone(int id, bool hurt = false); // 0..16, MSC_LEVELEND or MSC_CREDITS: 5400 to 7860 Hz
constexpr double SLIDE_TONE = 9600, SIGIL_TONE = 10200, SAW_TONE = 12000, GHOST_IDLE_TONE = 12360,
                 GHOST_CHASE_TONE = 12720;
// Amplitudes of the bank's tones (before bus and instance volumes); the music bus plays at MUSIC_BUS_VOLUME.
constexpr float ONE_SHOT_LEVEL = 0.25f, LOOP_LEVEL = 0.2f, MUSIC_LEVEL = 0.2f, MUSIC_BUS_VOLUME = 0.8f;

// Writes the bank as a content folder of its own, selects the capture output and runs sndInit there with sound
// on; false (and a test failure) when the start-up failed. The content folder stays the base directory.
bool startSoundModule(const SoundBankData& bank);
// Releases the module's runtime, selects the SDL plug-in again and forgets every injected failure and trace.
void stopSoundModule();
// The level of a tone in one step's frames of a capture: step k covers frames [k, k + 1) x STEP_FRAMES.
double toneInStep(const std::vector<float>& stereo, int channel, double f, int step);
