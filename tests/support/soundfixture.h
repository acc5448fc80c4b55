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

// Samples of a sine: amplitude a, frequency f, for `frames` frames at `rate`, `channels` alike.
std::vector<float> sine(float f, float a, int frames, int rate = 48000, int channels = 1);
// A folder of its own under the build folder's test home.
std::string freshDir(const char* name);

// Root mean square of one channel of interleaved stereo, frames [from, to).
double rmsOf(const std::vector<float>& stereo, int channel, size_t from, size_t to);
// The amplitude of frequency f in one channel of interleaved frames (Goertzel), frames [from, to).
double toneLevel(const std::vector<float>& frames, int channels, int channel, double f, double rate, size_t from,
                 size_t to);

// The game's bank, encoded once per test program.
const SoundBankData& cachedGameBank();
