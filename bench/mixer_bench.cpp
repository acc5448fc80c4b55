// The sound runtime's mixer: one 1024-frame callback at 48 kHz stereo with 64 playing voices, each a
// positioned event (pan and two gain curves), half of them at a pitch that needs interpolation.
#include "audio/sr.h"
#include "content/writers.h"
#include "support/allocationcount.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <unistd.h>

namespace {

// Set by benchInit while the system starts and read by the benchmark, which calls the mixer
// through it; null means the output was never opened.
SrOutputState* pulled = nullptr;

// Keeps the state for the benchmark and overwrites the requested format, so each mixed frame is
// two floats. No device or thread is started here: mixing happens when the benchmark asks for it.
int benchInit(SrOutputState* state, int, unsigned, int* rate, int* mode, int* channels, int* format, int, void*)
{
    pulled = state;
    *rate = 48000;
    *mode = SR_SPEAKER_STEREO;
    *channels = 2;
    *format = SR_FMT_FLOAT;
    return SR_OK;
}

const SrOutputDesc BENCH_OUTPUT = {3, "bench", 1, 0, nullptr, nullptr, benchInit, nullptr, nullptr, nullptr};

// Leaves the system with 64 started instances, or returns false at the first call that fails.
bool setUp(SrSystem& system)
{
    SoundBankData bank;
    bank.buses = {{"bus:/SFX", 1.0f}};
    // One second at 48 kHz holds exactly 440 periods of the tone, so its end meets its start
    // without a jump.
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); i++)
        tone[i] = 0.2f * std::sin(2 * 3.14159265f * 440.0f * float(i) / 48000.0f);
    bank.clips = {pcm16Clip(tone, 1, 48000)};
    BankEvent e;
    e.path = "event:/loop";
    e.layers = {{0, true, 1, 1}};
    e.params = {{"PosX", -2, 2, 0}, {"PosY", -2, 2, 0}, {"Pitch", 0, 1, 1}};
    e.curves = {{0, -1, "pan", {{-1, -1}, {1, 1}}},
                {0, -1, "gain", {{-2, 0}, {-1.5f, 1}, {1.5f, 1}, {2, 0}}},
                {1, -1, "gain", {{-2, 0}, {-1.5f, 1}, {1.5f, 1}, {2, 0}}},
                {2, -1, "pitch", {{0, 0.5f}, {1, 1}}}};
    bank.events = {e};
    // The process id keeps runs side by side from writing each other's banks.
    std::string dir = "/tmp/quorvane-mixer-bench-" + std::to_string(getpid()) + "-";
    if (!writeSoundBank((dir + "b.bank").c_str(), (dir + "s.bank").c_str(), bank))
        return false;
    SrCore core;
    SrPlugin plugin;
    SrBank b1, b2;
    SrEventDesc d;
    // The order matters: the output is registered and chosen before initialisation, and the event
    // is looked up after both banks are loaded.
    bool ok = srSystemCreate(SR_HEADER_VERSION, &system) == SR_OK && srSystemGetCore(system, &core) == SR_OK &&
        srCoreRegisterOutput(core, &BENCH_OUTPUT, &plugin) == SR_OK && srCoreSetOutputByPlugin(core, plugin) == SR_OK &&
        srSystemInitialize(system, 512, 0, 0, nullptr) == SR_OK &&
        srSystemLoadBankFile(system, (dir + "b.bank").c_str(), 0, &b1) == SR_OK &&
        srSystemLoadBankFile(system, (dir + "s.bank").c_str(), 0, &b2) == SR_OK &&
        srSystemGetEvent(system, "event:/loop", &d) == SR_OK;
    std::remove((dir + "b.bank").c_str());
    std::remove((dir + "s.bank").c_str());
    for (int k = 0; ok && k < 64; k++) {
        SrInstance i;
        SrParam x, pitch;
        ok = srEventCreateInstance(d, &i) == SR_OK && srInstanceGetParameter(i, "PosX", &x) == SR_OK &&
            srInstanceGetParameter(i, "Pitch", &pitch) == SR_OK &&
            srParamSetValue(x, -1.0f + float(k) / 32.0f) == SR_OK &&
            srParamSetValue(pitch, k % 2 ? 0.73f : 1.0f) == SR_OK && srInstanceStart(i) == SR_OK;
    }
    return ok;
}

void BM_Mix64Voices(benchmark::State& state)
{
    SrSystem system;
    if (!setUp(system) || !pulled) {
        state.SkipWithError("the runtime did not start");
        return;
    }
    static float buffer[1024 * 2];
    // One mix before the count and the timing keeps first-call work out of both.
    pulled->readFromMixer(pulled, buffer, 1024);
    long before = allocationCount.load();
    for (auto _ : state) {
        pulled->readFromMixer(pulled, buffer, 1024);
        benchmark::DoNotOptimize(buffer[0]);
    }
    // A single allocation during the timed mixes turns the result into an error.
    long made = allocationCount.load() - before;
    state.counters["allocations"] = double(made);
    if (made)
        state.SkipWithError("the mix allocated");
    srSystemRelease(system);
}
BENCHMARK(BM_Mix64Voices)->Unit(benchmark::kMicrosecond);

} // namespace
