// Sound test fixtures.
#include "support/soundfixture.h"

#include "audio/srinternal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {

SrOutputState* captureState = nullptr;

int captureDrivers(SrOutputState*, int* count)
{
    *count = 1;
    return SR_OK;
}

int captureDriverInfo(SrOutputState*, int, char* name, int length, SrGuid*, int* rate, int* mode, int* channels)
{
    snprintf(name, size_t(length), "%s", "Capture");
    *rate = 48000;
    *mode = SR_SPEAKER_STEREO;
    *channels = 2;
    return SR_OK;
}

int captureInit(SrOutputState* state, int, unsigned, int* rate, int* mode, int* channels, int* format, int, void*)
{
    captureState = state;
    *rate = 48000;
    *mode = SR_SPEAKER_STEREO;
    *channels = 2;
    *format = SR_FMT_FLOAT;
    return SR_OK;
}

int captureClose(SrOutputState*)
{
    captureState = nullptr;
    return SR_OK;
}

} // namespace

const SrOutputDesc captureOutput = {3,           "capture", 1,       0,           captureDrivers, captureDriverInfo,
                                    captureInit, nullptr,   nullptr, captureClose};

void captureMix(float* out, unsigned frames)
{
    if (!captureState) {
        ADD_FAILURE() << "no capture output is open";
        return;
    }
    captureState->readFromMixer(captureState, out, frames);
}

std::vector<float> capturePull(unsigned frames)
{
    std::vector<float> out(size_t(frames) * 2, 0.0f);
    captureMix(out.data(), frames);
    return out;
}

std::string freshDir(const char* name)
{
    const char* base = getenv("QUORVANE_BUILD_DIR");
    std::string root = std::string(base ? base : "/tmp") + "/test-home";
    mkdir(root.c_str(), 0777);
    std::string dir = root + "/" + name + "-XXXXXX";
    if (!mkdtemp(dir.data()))
        abort();
    return dir + "/";
}

bool startSystem(const SrOutputDesc* output, SrSystem& system, int driver)
{
    SrCore core;
    SrPlugin plugin;
    int steps[] = {
        srSystemCreate(SR_HEADER_VERSION, &system),
        srSystemGetCore(system, &core),
        output ? srCoreRegisterOutput(core, output, &plugin) : SR_OK,
        output ? srCoreSetOutputByPlugin(core, plugin) : SR_OK,
        srCoreSetDriver(core, driver),
        srSystemInitialize(system, 512, 0, 0, nullptr),
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; i++)
        if (steps[i] != SR_OK) {
            ADD_FAILURE() << "runtime start-up step " << i << " failed with " << steps[i];
            return false;
        }
    return true;
}

bool captureSystem(const SoundBankData& bank, SrSystem& system)
{
    std::string dir = freshDir("bank");
    if (!writeSoundBank((dir + "fixture.bank").c_str(), (dir + "fixture.strings.bank").c_str(), bank)) {
        ADD_FAILURE() << "cannot write the fixture bank in " << dir;
        return false;
    }
    if (!startSystem(&captureOutput, system))
        return false;
    SrBank master, strings;
    int steps[] = {
        srSystemLoadBankFile(system, (dir + "fixture.bank").c_str(), 0, &master),
        srSystemLoadBankFile(system, (dir + "fixture.strings.bank").c_str(), 0, &strings),
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; i++)
        if (steps[i] != SR_OK) {
            ADD_FAILURE() << "bank step " << i << " failed with " << steps[i];
            return false;
        }
    return true;
}

std::vector<float> sine(float f, float a, int frames, int rate, int channels)
{
    std::vector<float> s(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; i++)
        for (int c = 0; c < channels; c++)
            s[size_t(i) * channels + c] = a * float(std::sin(2.0 * M_PI * f * i / rate));
    return s;
}

double rmsOf(const std::vector<float>& stereo, int channel, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; i++)
        sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

double toneLevel(const std::vector<float>& frames, int channels, int channel, double f, double rate, size_t from,
                 size_t to)
{
    double w = 2 * M_PI * f / rate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (size_t i = from; i < to; i++) {
        double s0 = frames[i * channels + channel] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / double(to - from);
}

const SoundBankData& cachedGameBank()
{
    static SoundBankData bank;
    static bool made = gameSoundBank(bank);
    EXPECT_TRUE(made);
    return bank;
}

// Every stream being filled holds at least this many decoded frames, or has reached its end (waiting at most
// a few seconds, so a stream thread that never fills fails the test instead of hanging it).
static void waitForStreamsAhead(uint64_t frames)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        bool ahead = true;
        {
            std::lock_guard<std::mutex> lock(srRt.streamMutex);
            for (const SrStream& s : srRt.streams)
                if (s.used && s.produce && !s.eof.load() && s.writePos.load() - s.readPos.load() < frames)
                    ahead = false;
        }
        if (ahead || std::chrono::steady_clock::now() > deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<float> pacedPull(unsigned frames)
{
    std::vector<float> all;
    for (unsigned done = 0; done < frames; done += 1024) {
        waitForStreamsAhead(1024);
        std::vector<float> b = capturePull(std::min(1024u, frames - done));
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}
