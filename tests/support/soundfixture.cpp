// Sound test fixtures.
#include "support/soundfixture.h"

#include "audio/sound.h"
#include "audio/srinternal.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/log.h"
#include "support/testhome.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

// Runs the sound runtime without a sound card: a capture output hands its mixer to the test, which
// pulls 48 kHz stereo floats when it wants them. Tests start either the bare runtime or the whole
// sound module on a bank, usually one where sounds have sine tones of their own, then pull frames
// and measure how strong a tone is in them. The open output's state is kept here from captureInit
// to captureClose, so pulling works only between the two.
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

// The rate, speaker mode and format are set to 48 kHz stereo float whatever was asked for, which
// is what capturePull's two floats a frame depend on.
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
    // A pull before the output opens or after it closes fails the test and leaves the buffer as it
    // was.
    if (!captureState) {
        ADD_FAILURE() << "no capture output is open";
        return;
    }
    captureState->readFromMixer(captureState, out, frames);
}

std::vector<float> capturePull(unsigned frames)
{
    // Zero-filled, so a pull with no open output returns silence.
    std::vector<float> out(size_t(frames) * 2, 0.0f);
    captureMix(out.data(), frames);
    return out;
}

// Every stream being filled holds at least this many decoded frames, or has reached its end (waiting at most
// a few seconds, so a stream thread that never fills fails the test instead of hanging it).
static void waitForStreamsAhead(uint64_t frames)
{
    // Running out of time returns just as success does; the frames pulled afterwards are what show
    // the gap.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        bool ahead = true;
        {
            // The lock covers only the look at the streams and is let go before the sleep, so
            // other threads can take it between tries. A stream's frames in hand are writePos -
            // readPos.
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
        // The mixer plays a frame only once the frame after it is there too (it interpolates between them).
        waitForStreamsAhead(1024 + 1);
        // The last block is only what is left: 2500 frames are pulled as 1024, 1024 and 452.
        std::vector<float> b = capturePull(std::min(1024u, frames - done));
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

std::vector<std::string> splitLines(const std::string& text)
{
    // Empty lines inside the text are kept, but a final newline adds none: "a\n\nb\n" gives "a",
    // "" and "b".
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

std::string freshDir(const char* name)
{
    const char* base = getenv("QUORVANE_BUILD_DIR");
    std::string root = std::string(base ? base : "/tmp") + "/test-home";
    // The result is ignored because the folder is often there already; if it could not be made,
    // mkdtemp fails below and the test program aborts.
    mkdir(root.c_str(), 0777);
    std::string dir = root + "/" + name + "-XXXXXX";
    if (!mkdtemp(dir.data()))
        abort();
    removeWhenDone(dir);
    return dir + "/";
}

bool startSystem(const SrOutputDesc* output, SrSystem& system, int driver)
{
    SrCore core;
    SrPlugin plugin;
    // A braced list is evaluated in order, so each call can use the handle an earlier one filled
    // in. All the calls run before any result is checked, and the first failure is the one
    // reported. A null output skips the two registering steps.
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
    // The bank and its strings go through real files in a new folder, so the runtime's own file
    // loading is used too.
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
    // Samples are interleaved and each channel gets the same wave, with a as its peak. At 48000 Hz
    // a 480 Hz tone repeats every 100 frames.
    std::vector<float> s(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; i++)
        for (int c = 0; c < channels; c++)
            s[size_t(i) * channels + c] = a * float(std::sin(2.0 * M_PI * f * i / rate));
    return s;
}

double rmsOf(const std::vector<float>& stereo, int channel, size_t from, size_t to)
{
    double sum = 0;
    // from and to count frames, not samples, and to is left out. A full sine of peak 1 comes to
    // about 0.707.
    for (size_t i = from; i < to; i++)
        sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

double toneLevel(const std::vector<float>& frames, int channels, int channel, double f, double rate, size_t from,
                 size_t to)
{
    // The Goertzel method: a two-step recurrence tuned to f, which measures one frequency without
    // a whole Fourier transform.
    double w = 2 * M_PI * f / rate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (size_t i = from; i < to; i++) {
        double s0 = frames[i * channels + channel] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    // Scaled to give the sine's peak when the range holds whole cycles: 800 frames of a 60 Hz tone
    // of peak 0.5 at 48 kHz have magnitude 200, and 2 * 200 / 800 = 0.5. The max keeps a rounding
    // error just below zero out of the root. The range must not be empty.
    return 2 * std::sqrt(std::max(power, 0.0)) / double(to - from);
}

namespace {

struct OggMemory {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

size_t oggRead(void* dst, size_t size, size_t count, void* source)
{
    OggMemory* m = static_cast<OggMemory*>(source);
    // Like fread, it gives whole items only and returns 0 at the end of the bytes; the test on
    // size avoids a division by zero.
    size_t n = size ? std::min(count, (m->bytes->size() - m->at) / size) : 0;
    std::memcpy(dst, m->bytes->data() + m->at, n * size);
    m->at += n * size;
    return n;
}

} // namespace

bool decodeOgg(const std::vector<uint8_t>& ogg, std::vector<float>& pcm, int& channels, int& rate)
{
    OggMemory m{&ogg, 0};
    OggVorbis_File vf;
    // With no seek or tell callback vorbisfile reads the data as a plain stream, and with no close
    // callback the bytes stay the caller's.
    ov_callbacks callbacks = {oggRead, nullptr, nullptr, nullptr};
    pcm.clear();
    if (ov_open_callbacks(&m, &vf, nullptr, 0, callbacks) != 0)
        return false;
    vorbis_info* info = ov_info(&vf, -1);
    channels = info->channels;
    rate = int(info->rate);
    bool ok = true;
    for (;;) {
        float** planes = nullptr;
        int section = 0;
        long n = ov_read_float(&vf, &planes, 4096, &section);
        if (n <= 0) {
            // 0 is the end of the stream and a negative number an error; frames decoded before an
            // error stay in pcm.
            ok = n == 0;
            break;
        }
        // vorbisfile gives one array per channel; they are interleaved here, as toneLevel expects.
        for (long i = 0; i < n; i++)
            for (int c = 0; c < channels; c++)
                pcm.push_back(planes[c][i]);
    }
    ov_clear(&vf);
    return ok;
}

const SoundBankData& cachedGameBank()
{
    // Built on the first call and shared by later ones in the same process. The check below runs
    // on each call, so each test that uses a bank that failed to build fails with the reason.
    static SoundBankData bank;
    static std::string error;
    static bool made = gameSoundBank(bank, error);
    EXPECT_TRUE(made) << error;
    return bank;
}

std::string manifestOf(const std::vector<uint8_t>& bank)
{
    // The manifest's length is a little-endian number in bytes 8 to 11, and its text starts at
    // byte 12: 2C 01 00 00 means 300 bytes. The bank must be at least that long, as nothing here
    // checks it.
    uint32_t n = uint32_t(bank[8] | bank[9] << 8 | bank[10] << 16 | uint32_t(bank[11]) << 24);
    return std::string(bank.begin() + 12, bank.begin() + 12 + n);
}

std::vector<uint8_t> withManifest(const std::vector<uint8_t>& bank, const std::string& manifest)
{
    std::string old = manifestOf(bank);
    // The first 8 bytes and all that follows the old manifest are copied unchanged; only the
    // length and the text between them are new.
    std::vector<uint8_t> out(bank.begin(), bank.begin() + 8);
    uint32_t n = uint32_t(manifest.size());
    for (int i = 0; i < 4; i++)
        out.push_back(uint8_t(n >> (8 * i)));
    out.insert(out.end(), manifest.begin(), manifest.end());
    out.insert(out.end(), bank.begin() + 12 + long(old.size()), bank.end());
    return out;
}

// Sound 0 is 480 Hz and each next id 60 Hz higher. Multiples of 60 Hz fit whole cycles into every
// 800 frames at 48 kHz, which keeps toneLevel's reading exact.
double oneShotTone(int id) { return 60.0 * (8 + id); }

double musicTone(int id, bool hurt)
{
    if (id == MSC_LEVELEND)
        return 60.0 * 130;
    if (id == MSC_CREDITS)
        return 60.0 * 131;
    // Level 3 plays 5580 Hz, and 6660 Hz when hurt; the level end and the credits have one tone
    // each, so hurt makes no difference there.
    return 60.0 * ((hurt ? 110 : 90) + id);
}

namespace {

// The flag-only sounds of the menus, the HUD and the effects carry no position.
bool unpositionedId(int id) { return id == 23 || id == 24 || (id >= 37 && id <= 44); }

void positionedEvent(BankEvent& e)
{
    // Replaces the event's parameters and curves. Pan follows PosX from -1 to 1, and gain is full
    // out to 1.5 on either axis and gone at 2. A curve's first number is the place of its
    // parameter in params.
    e.params = {{"PosX", -2, 2, 0}, {"PosY", -2, 2, 0}};
    e.curves = {{0, -1, "pan", {{-1, -1}, {1, 1}}},
                {0, -1, "gain", {{-2, 0}, {-1.5f, 1}, {1.5f, 1}, {2, 0}}},
                {1, -1, "gain", {{-2, 0}, {-1.5f, 1}, {1.5f, 1}, {2, 0}}}};
}

} // namespace

SoundBankData toneBank(const ToneBankOptions& options)
{
    SoundBankData bank;
    // The order matters: events below name their bus by its place here, 0 for effects and 1 for
    // music.
    bank.buses = {{"bus:/SFX", 1.0f}, {"bus:/Music", MUSIC_BUS_VOLUME}};
    auto clip = [&](double f, float level, int steps) {
        bank.clips.push_back(pcm16Clip(sine(float(f), level, int(STEP_FRAMES) * steps), 1, 48000));
        return int(bank.clips.size()) - 1;
    };
    auto event = [&](const std::string& path, int bus, std::vector<BankLayer> layers) {
        BankEvent e;
        e.path = path;
        e.bus = bus;
        e.layers = std::move(layers);
        bank.events.push_back(e);
        // The pointer holds only until the next event is added, since the vector may then move.
        // Adding clips does not disturb it.
        return &bank.events.back();
    };
    for (int track = 0; track < MUSIC_LEVELS + 2; track++) {
        // The two tracks after the levels are the level end and the credits. Their ids must be
        // negative, as the tests of id >= 0 below tell levels from them.
        int id = track < MUSIC_LEVELS ? track : track == MUSIC_LEVELS ? MSC_LEVELEND : MSC_CREDITS;
        char path[64];
        if (id >= 0)
            std::snprintf(path, sizeof path, "event:/LEVEL MUSIC/LEVEL_%02d", id);
        else
            std::snprintf(path, sizeof path, "event:/NON LEVEL MUSIC/%s",
                          id == MSC_LEVELEND ? "MSC_LEVELEND" : "MSC_CREDITS");
        BankEvent* e = event(path, 1, {{clip(musicTone(id), MUSIC_LEVEL, 6), options.loopingMusic, 1, 1}});
        e->fadeoutMs = options.musicFadeMs;
        if (id >= 0) {
            // A level's second layer is its hurt tone. At Damage 0 only the first layer sounds, at
            // Damage 1 only the second.
            e->layers.push_back({clip(musicTone(id, true), MUSIC_LEVEL, 6), options.loopingMusic, 1, 1});
            e->params = {{"Damage", 0, 1, 0}};
            e->curves = {{0, 0, "gain", {{0, 1}, {1, 0}}}, {0, 1, "gain", {{0, 0}, {1, 1}}}};
        }
    }
    event("event:/SFX - AUTO/SND_AUTO_WALLSLIDE", 0, {{clip(SLIDE_TONE, LOOP_LEVEL, 1), true, 1, 1}})->params = {
        {"Pitch", 0, 1, 0}};
    event("event:/SFX - AUTO/SND_AUTO_SIGIL_METER_UP", 0, {{clip(SIGIL_TONE, LOOP_LEVEL, 1), false, 1, 1}})->params = {
        {"Pitch", 0, 1, 0}};
    positionedEvent(*event("event:/SFX - AUTO/SND_AUTO_SAW_MOVING", 0, {{clip(SAW_TONE, LOOP_LEVEL, 1), true, 1, 1}}));
    positionedEvent(
        *event("event:/SFX - AUTO/SND_AUTO_GHOST_IDLE", 0, {{clip(GHOST_IDLE_TONE, LOOP_LEVEL, 1), true, 1, 1}}));
    positionedEvent(
        *event("event:/SFX - AUTO/SND_AUTO_GHOST_CHASE", 0, {{clip(GHOST_CHASE_TONE, LOOP_LEVEL, 1), true, 1, 1}}));
    for (int id = 0; id < SFX_EVENTS; id++) {
        // Ids without a name get no event, so the place of an event in the bank is not its sound
        // id.
        if (!soundIdNames[id])
            continue;
        BankEvent* e = event(std::string("event:/SFX/") + soundIdNames[id], 0,
                             {{clip(oneShotTone(id), ONE_SHOT_LEVEL, 1), false, 1, 1}});
        if (!unpositionedId(id))
            positionedEvent(*e);
    }
    return bank;
}

bool startSoundModule(const SoundBankData& bank)
{
    std::string dir = freshDir("sound-content");
    std::string content = dir + "Content";
    if (!makeDirectories(content) ||
        !writeSoundBank((content + "/Master Bank.bank").c_str(), (content + "/Master Bank.strings.bank").c_str(),
                        bank)) {
        ADD_FAILURE() << "cannot write the bank in " << dir;
        return false;
    }
    if (!folderSetBaseDirectory(dir.c_str())) {
        ADD_FAILURE() << "cannot use " << dir << " as the content folder";
        return false;
    }
    SOUND_FLAG = 1;
    // The output must be chosen before sndInit, which starts the module on it.
    sndTestOutput = &captureOutput;
    // The error flag is cleared so that only errors from this start count, and an earlier one is
    // put back afterwards.
    int before = errorRaised;
    errorRaised = 0;
    testing::internal::CaptureStdout(); // the driver lines
    sndInit();
    testing::internal::GetCapturedStdout();
    bool ok = errorRaised == 0 && fmSystem.id != 0;
    errorRaised |= before;
    if (!ok)
        ADD_FAILURE() << "the sound module did not start on the capture output";
    return ok;
}

void stopSoundModule()
{
    // The module is shut down while its output is still set; only then is the output taken away
    // and the runtime reset.
    sndCleanup();
    sndTestOutput = nullptr;
    srTestReset();
}

double toneInStep(const std::vector<float>& stereo, int channel, double f, int step)
{
    size_t from = size_t(step) * STEP_FRAMES, to = from + STEP_FRAMES;
    // Stereo holds two samples a frame, hence the doubling. A step that runs past the end reads as
    // 0, the same as a silent one.
    if (to * 2 > stereo.size())
        return 0;
    return toneLevel(stereo, 2, channel, f, 48000, from, to);
}
