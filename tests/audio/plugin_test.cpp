// The output plug-in over SDL audio: driver listing and information, the formats SDL grants, the mix
// callback, a whole runtime playing into SDL's disk driver, and the silent fallback without a device.
#include "audio/sdloutput.h"
#include "support/filebytes.h"
#include "support/soundfixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <thread>

namespace {

// Sets an environment variable for one test and puts the old value back.
struct EnvVar {
    // Both are copies, because a later setenv or unsetenv may invalidate the pointer that getenv
    // returned.
    std::string name, old;
    // Tells a variable that was unset from one that was set but empty; `old` is "" in both cases,
    // and only the first may be unset again at the end.
    bool had;
    EnvVar(const char* n, const char* value) : name(n)
    {
        const char* o = getenv(n);
        had = o != nullptr;
        old = o ? o : "";
        // A null value means that the variable must be absent during the test, which is not the
        // same as empty.
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~EnvVar()
    {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// SDL's audio on the given driver for one test.
struct SdlAudio {
    // Declared before `ok`, so the variable is set before SDL_InitSubSystem reads it. On the way
    // out the destructor's body shuts SDL's audio down first, and only then is the old driver name
    // restored.
    EnvVar driver;
    bool ok;
    explicit SdlAudio(const char* name) : driver("SDL_AUDIODRIVER", name), ok(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
    ~SdlAudio() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

TEST(SdlPlugin, DriverInformationFollowsTheEnvironment)
{
    struct Case {
        // Text for the two environment variables; null leaves that variable unset for the row.
        const char *frequency, *channels;
        int result, rate, count, mode;
    } cases[] = {
        {nullptr, nullptr, SR_OK, 48000, 2, SR_SPEAKER_STEREO},
        {nullptr, "6", SR_OK, 48000, 6, SR_SPEAKER_5POINT1},
        {nullptr, "1", SR_OK, 48000, 1, SR_SPEAKER_MONO},
        {nullptr, "12", SR_OK, 48000, 12, SR_SPEAKER_7POINT1POINT4},
        {nullptr, "3", SR_OUTPUT_ERR_FORMAT, 0, 0, 0},
        {"abc", nullptr, SR_OK, 48000, 2, SR_SPEAKER_STEREO},
        {"44100", "0", SR_OK, 44100, 2, SR_SPEAKER_STEREO},
    };
    for (const Case& c : cases) {
        EnvVar f("SDL_AUDIO_FREQUENCY", c.frequency), ch("SDL_AUDIO_CHANNELS", c.channels);
        char name[256];
        SrGuid guid;
        // A pattern other than zero, so that the check below shows the call really cleared the
        // identifier.
        std::memset(guid.bytes, 0xee, 16);
        int rate = 0, mode = 0, channels = 0;
        int r = FMOD_SDL_GetDriverInfo(nullptr, 0, name, sizeof name, &guid, &rate, &mode, &channels);
        const char* what = c.channels ? c.channels : c.frequency ? c.frequency : "unset";
        ASSERT_EQ(r, c.result) << what;
        EXPECT_STREQ(name, "SDL Default");
        // The OR is 0 only if both end bytes are 0. Name and identifier are checked for the
        // refused row too: three channels return a format error but still fill them in.
        EXPECT_EQ(guid.bytes[0] | guid.bytes[15], 0);
        if (r == SR_OK) {
            EXPECT_EQ(rate, c.rate) << what;
            EXPECT_EQ(channels, c.count) << what;
            EXPECT_EQ(mode, c.mode) << what;
        }
    }
}

TEST(SdlPlugin, ListsTheDefaultAndEverySdlDevice)
{
    for (const char* driver : {"dummy", "disk"}) {
        SdlAudio sdl(driver);
        ASSERT_TRUE(sdl.ok) << SDL_GetError();
        int count = -1;
        ASSERT_EQ(FMOD_SDL_GetNumDrivers(nullptr, &count), SR_OK);
        // Driver 0 is the default entry, so SDL's own devices start at driver 1. The dummy and
        // disk drivers each list one device, which makes two.
        EXPECT_EQ(count, SDL_GetNumAudioDevices(0) + 1) << driver;
        EXPECT_EQ(count, 2) << driver;
        char name[256];
        int rate, mode, channels;
        ASSERT_EQ(FMOD_SDL_GetDriverInfo(nullptr, 1, name, sizeof name, nullptr, &rate, &mode, &channels), SR_OK);
        EXPECT_STREQ(name, "System audio output device") << driver;
        // A driver SDL no longer lists has an empty name, not a crash; names are cut to the buffer.
        ASSERT_EQ(FMOD_SDL_GetDriverInfo(nullptr, 9, name, sizeof name, nullptr, &rate, &mode, &channels), SR_OK);
        // The buffer still held the device name from the call before, so an empty string proves
        // that it was written.
        EXPECT_STREQ(name, "");
        // Seven bytes hold the six letters of "System" and the terminating null.
        ASSERT_EQ(FMOD_SDL_GetDriverInfo(nullptr, 1, name, 7, nullptr, &rate, &mode, &channels), SR_OK);
        EXPECT_STREQ(name, "System");
    }
}

// A fake runtime state whose mix writes full-scale-quarter samples of the granted format.
int grantedFormat = 0;
// Runs on SDL's audio thread once the device is started. It finds the frame size through
// pluginData, which a successful FMOD_SDL_Init fills in.
int fillQuarter(SrOutputState* state, void* buffer, unsigned frames)
{
    const FmodSdlDevice* dev = static_cast<const FmodSdlDevice*>(state->pluginData);
    // Bytes asked for divided by bytes per sample: 512 frames of 16-bit stereo are 512 x 4 / 2 =
    // 1024 samples.
    size_t samples = size_t(frames) * dev->frameBytes /
        (grantedFormat == SR_FMT_PCM8        ? 1
             : grantedFormat == SR_FMT_PCM16 ? 2
                                             : 4);
    for (size_t k = 0; k < samples; k++) {
        switch (grantedFormat) {
        // Each value is a quarter of its format's full scale: 32 / 128, 8192 / 32768 and 2^29 /
        // 2^31.
        case SR_FMT_PCM8: static_cast<int8_t*>(buffer)[k] = 32; break;
        case SR_FMT_PCM16: static_cast<int16_t*>(buffer)[k] = 8192; break;
        case SR_FMT_PCM32: static_cast<int32_t*>(buffer)[k] = 1 << 29; break;
        default: static_cast<float*>(buffer)[k] = 0.25f;
        }
    }
    // Zero reports success; for any other answer the mix callback would discard the buffer and
    // play silence.
    return 0;
}

TEST(SdlPlugin, OpensEveryFormatAndChannelCountOnTheDiskDriver)
{
    std::string dir = freshDir("disk");
    for (int format : {SR_FMT_PCM8, SR_FMT_PCM16, SR_FMT_PCM32, SR_FMT_FLOAT})
        for (int channels : {1, 2, 6}) {
            std::string file = dir + "out.raw";
            // Set before the device is opened, and declared before `sdl` so that the values
            // outlast SDL's audio. Every combination writes to the same file name.
            EnvVar path("SDL_DISKAUDIOFILE", file.c_str()), delay("SDL_DISKAUDIODELAY", "1");
            SdlAudio sdl("disk");
            ASSERT_TRUE(sdl.ok);
            SrOutputState state = {nullptr, fillQuarter};
            // Init takes these by pointer and reports what was granted through them, so the loop's
            // own values stay untouched for comparison.
            int rate = 48000, mode = 0, ch = channels, fmt = format;
            ASSERT_EQ(FMOD_SDL_Init(&state, 0, 0, &rate, &mode, &ch, &fmt, 512, nullptr), SR_OK);
            // Must be set before FMOD_SDL_Start, since from then on the audio thread reads it in
            // fillQuarter.
            grantedFormat = fmt;
            EXPECT_EQ(fmt, format) << "the disk driver grants what is asked";
            EXPECT_EQ(ch, channels);
            EXPECT_EQ(rate, 48000);
            const FmodSdlDevice* dev = static_cast<const FmodSdlDevice*>(state.pluginData);
            int bytes = format == SR_FMT_PCM8 ? 1 : format == SR_FMT_PCM16 ? 2 : 4;
            EXPECT_EQ(dev->frameBytes, bytes * channels);
            ASSERT_EQ(FMOD_SDL_Start(&state), SR_OK);
            // On a busy machine the audio thread may take a while to run: wait until a whole callback of ours
            // follows SDL's own silence in the file (at most 5 s).
            for (int waited = 0; waited < 5000; waited += 10) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::vector<uint8_t> now = readAll(file);
                size_t at = 0;
                while (at < now.size() && now[at] == 0)
                    at++;
                // Rounds the first non-zero byte down to its callback's start and asks for two
                // callbacks from there. For 16-bit stereo a callback is 2048 bytes: a first sound
                // at byte 4097 gives 4096, so the file must reach 8192 bytes.
                if (at < now.size() &&
                    now.size() >= at - at % size_t(512 * bytes * channels) + 2u * 512 * bytes * channels)
                    break;
            }
            ASSERT_EQ(FMOD_SDL_Stop(&state), SR_OK);
            ASSERT_EQ(FMOD_SDL_Close(&state), SR_OK);
            EXPECT_EQ(state.pluginData, nullptr);
            std::vector<uint8_t> raw = readAll(file);
            size_t callback = size_t(512 * bytes * channels);
            EXPECT_EQ(raw.size() % callback, 0u) << "whole callbacks";
            // SDL writes silence of its own while the device is paused: the first sound is our first callback.
            size_t first = 0;
            while (first < raw.size() && raw[first] == 0)
                first++;
            ASSERT_LT(first, raw.size()) << "format " << format << " channels " << channels;
            // The low bytes of a quarter are zero, so the search stops inside the sample: 8192 is
            // stored as 00 20 and is found at its second byte. Rounding down gives the sample's
            // start.
            first -= first % size_t(bytes);
            EXPECT_EQ(first % callback, 0u);
            // Guards the reads below, which go as far as the last byte of this callback.
            ASSERT_LE(first + callback, raw.size());
            // The callback's first and last samples hold the written quarter of full scale.
            for (size_t at : {first, first + callback - size_t(bytes)}) {
                // Integer samples are put together from little-endian bytes and cast to a signed
                // type to recover the sign; float bits are copied as they are. A quarter is exact
                // in every format, so the comparison needs no tolerance.
                double v = bytes == 1   ? double(int8_t(raw[at])) / 128
                    : bytes == 2        ? double(int16_t(raw[at] | raw[at + 1] << 8)) / 32768
                    : format == SR_FMT_FLOAT ? [&] { float f; std::memcpy(&f, &raw[at], 4); return double(f); }()
                                             : double(int32_t(raw[at] | raw[at + 1] << 8 | raw[at + 2] << 16 |
                                                              uint32_t(raw[at + 3]) << 24)) / 2147483648.0;
                EXPECT_DOUBLE_EQ(v, 0.25) << "format " << format << " channels " << channels << " at " << at;
            }
        }
}

TEST(SdlPlugin, RefusesWhatItCannotServe)
{
    std::string dir = freshDir("refuse");
    std::string file = dir + "out.raw";
    EnvVar path("SDL_DISKAUDIOFILE", file.c_str());
    SdlAudio sdl("disk");
    ASSERT_TRUE(sdl.ok);
    SrOutputState state = {nullptr, fillQuarter};
    int rate = 48000, mode = 0, ch = 2, fmt = SR_FMT_PCM24;
    // SDL has no 24-bit sample format, so this is refused as a format error. The same state is
    // then used for the next attempt.
    EXPECT_EQ(FMOD_SDL_Init(&state, 0, 0, &rate, &mode, &ch, &fmt, 512, nullptr), SR_OUTPUT_ERR_FORMAT);
    // The disk driver grants three channels, which has no speaker layout: closed, freed and refused.
    ch = 3;
    // Back to a format that the plug-in accepts, so that the channel count is the only reason left
    // for refusal.
    fmt = SR_FMT_FLOAT;
    EXPECT_EQ(FMOD_SDL_Init(&state, 0, 0, &rate, &mode, &ch, &fmt, 512, nullptr), SR_OUTPUT_ERR_INIT);
    EXPECT_EQ(state.pluginData, nullptr);
    EXPECT_EQ(ch, 3) << "nothing of the refused spec is reported";
}

TEST(SdlPlugin, MixCallbackAsksForWholeFramesAndSilencesTheRest)
{
    // Static, because the mix function below must convert to a plain function pointer and so
    // cannot capture locals.
    static unsigned asked = 0;
    static int answer = 0;
    FmodSdlDevice dev = {0, 4}; // 16-bit stereo
    SrOutputState state = {&dev, [](SrOutputState*, void* buffer, unsigned frames) {
                               asked = frames;
                               std::memset(buffer, 0x55, size_t(frames) * 4);
                               return answer;
                           }};
    // Three bytes more than 1024 frames of 4 bytes. The fill differs from both the mix's 0x55 and
    // silence, so untouched bytes would show.
    std::vector<Uint8> buf(4096 + 3, 0xaa);
    FMOD_SDL_MixCallback(&state, buf.data(), 4096);
    EXPECT_EQ(asked, 1024u);
    // 4099 / 4 leaves 1024 whole frames and 3 bytes over, so the mix is asked for no more than
    // before.
    FMOD_SDL_MixCallback(&state, buf.data(), int(buf.size()));
    EXPECT_EQ(asked, 1024u);
    EXPECT_EQ(buf[4095], 0x55);
    EXPECT_EQ(buf[4096] | buf[4097] | buf[4098], 0) << "a part frame at the end is silence";
    // The mix still writes 0x55 before it reports failure, so the zeros below show that its output
    // is wiped.
    answer = 1;
    std::fill(buf.begin(), buf.end(), 0xaa);
    FMOD_SDL_MixCallback(&state, buf.data(), int(buf.size()));
    for (size_t k = 0; k < buf.size(); k++)
        ASSERT_EQ(buf[k], 0) << "a failed mix is a silent buffer, byte " << k;
}

// The runtime plays a tone through the plug-in into SDL's disk driver.
TEST(SdlPlugin, RuntimePlaysAToneThroughTheDiskDriver)
{
    std::string dir = freshDir("tone");
    std::string file = dir + "mix.raw";
    EnvVar path("SDL_DISKAUDIOFILE", file.c_str()), delay("SDL_DISKAUDIODELAY", "0");
    SdlAudio sdl("disk");
    ASSERT_TRUE(sdl.ok);
    SoundBankData bank;
    bank.buses = {{"bus:/SFX", 0.8f}};
    // 4800 frames at 48000 Hz are 100 ms, or 100 whole cycles of the 1000 Hz sine.
    bank.clips = {pcm16Clip(sine(1000, 0.5f, 4800), 1, 48000)};
    BankEvent e;
    e.path = "event:/tone";
    e.layers = {{0, false, 1, 1}};
    bank.events = {e};
    ASSERT_TRUE(writeSoundBank((dir + "b.bank").c_str(), (dir + "b.strings.bank").c_str(), bank));

    srTestReset();
    SrSystem system;
    SrBank b1, b2;
    SrEventDesc d;
    SrInstance i;
    ASSERT_TRUE(startSystem(&FMOD_SDL_Driver, system, 1)); // driver 1: SDL's device by name
    ASSERT_EQ(srSystemLoadBankFile(system, (dir + "b.bank").c_str(), 0, &b1), SR_OK);
    ASSERT_EQ(srSystemLoadBankFile(system, (dir + "b.strings.bank").c_str(), 0, &b2), SR_OK);
    ASSERT_EQ(srSystemGetEvent(system, "event:/tone", &d), SR_OK);
    ASSERT_EQ(srEventCreateInstance(d, &i), SR_OK);
    ASSERT_EQ(srInstanceStart(i), SR_OK);
    int state = SR_PLAYING;
    // Waits for the tone to end by itself, for 200 rounds of at least 5 ms, with an update before
    // each look at the state.
    for (int k = 0; k < 200 && state != SR_STOPPED; k++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(srSystemUpdate(system), SR_OK);
        ASSERT_EQ(srInstanceGetPlaybackState(i, &state), SR_OK);
    }
    EXPECT_EQ(state, SR_STOPPED);
    // Released before the file is read, so that the output has finished writing to it.
    ASSERT_EQ(srSystemRelease(system), SR_OK);

    // Float stereo: silence, the tone for exactly its 4800 frames at 0.5 x 0.8, silence.
    std::vector<uint8_t> raw = readAll(file);
    std::vector<float> mix(raw.size() / 4);
    std::memcpy(mix.data(), raw.data(), mix.size() * 4);
    // `first` starts at the frame count, which is no valid index and so means that no sound was
    // found.
    size_t frames = mix.size() / 2, first = frames, last = 0;
    for (size_t f = 0; f < frames; f++)
        if (mix[2 * f] != 0.0f || mix[2 * f + 1] != 0.0f) {
            // Only the outermost sounding frames are kept, because the sine also passes through
            // zero inside the tone, every 24 frames.
            first = std::min(first, f);
            last = f;
        }
    ASSERT_LT(first, frames) << "the tone was never written";
    // The tone's first sample is 0 (a sine), so it begins one frame before the first sound.
    EXPECT_EQ(last + 1 - (first - 1), 4800u);
    // The window is the tone's 4800 frames, from its silent first sample on. With sound first at
    // frame 1025 it runs from 1024 to 5824, and the level expected is 0.5 x 0.8 = 0.4.
    EXPECT_NEAR(toneLevel(mix, 2, 0, 1000, 48000, first - 1, first + 4799), 0.4, 0.002);
    EXPECT_NEAR(toneLevel(mix, 2, 1, 1000, 48000, first - 1, first + 4799), 0.4, 0.002);
}

// Without a usable device (SDL refuses twelve channels) the runtime plays into its own silent output.
TEST(SdlPlugin, NoDeviceFallsBackToSilentOutput)
{
    // Only the runtime below needs this: driver information then reports twelve channels, while
    // the direct call passes its own count.
    EnvVar channels("SDL_AUDIO_CHANNELS", "12");
    SdlAudio sdl("dummy");
    ASSERT_TRUE(sdl.ok);
    SrOutputState state = {nullptr, fillQuarter};
    int rate = 48000, mode = 0, ch = 12, fmt = SR_FMT_FLOAT;
    // Twelve channels do have a speaker layout, unlike three, so the refusal comes from opening
    // the device and has a different code.
    EXPECT_EQ(FMOD_SDL_Init(&state, 0, 0, &rate, &mode, &ch, &fmt, 1024, nullptr), SR_OUTPUT_ERR_NO_DEVICE);
    EXPECT_EQ(state.pluginData, nullptr);

    srTestReset();
    SrSystem system;
    ASSERT_TRUE(startSystem(&FMOD_SDL_Driver, system)) << "initialised on the silent output";
    EXPECT_EQ(srSystemRelease(system), SR_OK);
}

} // namespace
