// The sound runtime through a capture output: exact mixes of buses, volumes, pan, fades, restarts and
// parameter curves; handles; streamed clips and user streams on the stream thread; threads under load.
#include "support/allocationcount.h"
#include "support/soundfixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>

namespace {

// Clips made at this rate give one source frame per output frame, so tests can compare single
// samples. It also fixes the frame counts used below: 10 ms is 480 frames and 100 ms is 4800.
constexpr int RATE = 48000;

// A bank of one bus (at busVolume) and the given clips and events.
SoundBankData bankOf(std::vector<BankClip> clips, std::vector<BankEvent> events, float busVolume = 0.8f)
{
    SoundBankData b;
    b.buses = {{"bus:/SFX", busVolume}};
    // Clip order matters, because a layer refers to its clip by index in this vector.
    b.clips = std::move(clips);
    b.events = std::move(events);
    return b;
}

BankEvent eventOf(const char* path, int clip, bool loop, int fadeoutMs = 0)
{
    BankEvent e;
    e.path = path;
    e.layers = {{clip, loop, 1, 1}};
    e.fadeoutMs = fadeoutMs;
    return e;
}

// Replaces the event's params and curves rather than adding to them. A curve starts with the index
// of its parameter (0 is PosX, 1 is PosY), and -1 applies it to the whole event instead of one
// layer. Gain stays 1 between -1.5 and 1.5 and falls to 0 at -2 and 2 on both axes, so one far
// axis is enough to silence the event.
void position(BankEvent& e)
{
    e.params = {{"PosX", -2, 2, 0}, {"PosY", -2, 2, 0}};
    e.curves = {{0, -1, "pan", {{-1, -1}, {1, 1}}},
                {0, -1, "gain", {{-2, 0}, {-1.5f, 1}, {1.5f, 1}, {2, 0}}},
                {1, -1, "gain", {{-2, 0}, {-1.5f, 1}, {1.5f, 1}, {2, 0}}}};
}

// The value a PCM16 clip plays for a sample.
float pcmValue(float v) { return float(int16_t(std::lrint(v * 32767.0f))) / 32768.0f; }

// Each test fills system itself, and TearDown releases it along with any instances still open. A
// test that releases the system itself has to reset the member first.
class Runtime : public ::testing::Test {
protected:
    SrSystem system;
    void SetUp() override { srTestReset(); }
    void TearDown() override
    {
        // An empty handle is skipped, since releasing one returns SR_ERR_INVALID_HANDLE and would
        // fail the test.
        if (system.id) {
            EXPECT_EQ(srSystemRelease(system), SR_OK);
        }
    }
    // Uses EXPECT because ASSERT needs a function returning void, so after a failure the caller
    // carries on with the handle it gets. The caller owns the instance until it releases it or the
    // system goes.
    SrInstance instance(const char* path)
    {
        SrEventDesc d;
        SrInstance i;
        EXPECT_EQ(srSystemGetEvent(system, path, &d), SR_OK) << path;
        EXPECT_EQ(srEventCreateInstance(d, &i), SR_OK) << path;
        return i;
    }
    int state(SrInstance i)
    {
        int s = -1;
        EXPECT_EQ(srInstanceGetPlaybackState(i, &s), SR_OK);
        return s;
    }
    // A failed ASSERT here leaves this helper but not the calling test, which goes on with the old
    // parameter value.
    void set(SrInstance i, const char* name, float v)
    {
        SrParam p;
        ASSERT_EQ(srInstanceGetParameter(i, name, &p), SR_OK) << name;
        ASSERT_EQ(srParamSetValue(p, v), SR_OK) << name;
    }
};

TEST_F(Runtime, ToneThroughABusAndAnInstanceVolumeIsExact)
{
    std::vector<float> tone = sine(440, 0.5f, 4800);
    ASSERT_TRUE(captureSystem(bankOf({pcm16Clip(tone, 1, RATE)}, {eventOf("event:/tone", 0, false)}), system));
    SrBus bus;
    ASSERT_EQ(srSystemGetBus(system, "bus:/SFX", &bus), SR_OK);
    float initial = 0;
    ASSERT_EQ(srBusGetVolume(bus, &initial, nullptr), SR_OK);
    EXPECT_FLOAT_EQ(initial, 0.8f); // the bank's own volume

    struct Case {
        float bus, instance;
    } cases[] = {{0.8f, 1.0f}, {0.25f, 0.5f}, {1.0f, 0.0f}};
    // Both volumes are set before the start, so the full gain must hold from frame 0 with no ramp.
    // The second case gives 0.5 * 0.25 = 0.125.
    for (const Case& c : cases) {
        ASSERT_EQ(srBusSetVolume(bus, c.bus), SR_OK);
        SrInstance i = instance("event:/tone");
        ASSERT_EQ(srInstanceSetVolume(i, c.instance), SR_OK);
        ASSERT_EQ(srInstanceStart(i), SR_OK);
        EXPECT_EQ(state(i), SR_PLAYING);
        // The clip has 4800 frames, so the last 1200 of these must be exact silence.
        std::vector<float> out = capturePull(6000);
        // The comparison below is exact, so the order of the float operations counts: the two
        // volumes are multiplied first, then the sample by their product.
        float g = c.instance * c.bus;
        for (int f = 0; f < 6000; f++) {
            float want = f < 4800 ? pcmValue(tone[f]) * g : 0.0f;
            // The output is interleaved stereo. With no pan curve a mono clip reaches both sides
            // at the same full level.
            ASSERT_EQ(out[2 * f], want) << "bus " << c.bus << " instance " << c.instance << " frame " << f;
            ASSERT_EQ(out[2 * f + 1], want) << "frame " << f;
        }
        // The one-shot has ended; the game sees it at the next update.
        EXPECT_EQ(state(i), SR_PLAYING);
        // Without this update the instance would still report SR_PLAYING, as the check above
        // shows, because the end found while mixing is passed on here.
        ASSERT_EQ(srSystemUpdate(system), SR_OK);
        EXPECT_EQ(state(i), SR_STOPPED);
        ASSERT_EQ(srInstanceRelease(i), SR_OK);
    }
}

TEST_F(Runtime, PosXPansAndFarPositionsFallSilent)
{
    std::vector<float> dc(4800, 0.5f);
    BankEvent e = eventOf("event:/dc", 0, true);
    position(e);
    ASSERT_TRUE(captureSystem(bankOf({pcm16Clip(dc, 1, RATE)}, {e}, 1.0f), system));
    // 0.5 * 32767 is 16383.5, which rounds to the even 16384, and 16384 / 32768 gives exactly 0.5.
    const float s = pcmValue(0.5f);
    // Panning lowers the far side and leaves the near one at 1, so PosX 0.5 gives left 0.5 and
    // right 1. At PosX 1.75 the pan curve holds its end value 1, so left is 0, while the gain is
    // (2 - 1.75) / 0.5 = 0.5 on the right.
    struct Case {
        float x, y, left, right;
    } cases[] = {
        {0, 0, 1, 1},        {0.5f, 0, 0.5f, 1},     {-0.5f, 0, 1, 0.5f}, {1, 0, 0, 1},  {-1, 0, 1, 0},
        {1.75f, 0, 0, 0.5f}, {0, 1.75f, 0.5f, 0.5f}, {-2, -2, 0, 0},      {-2, 0, 0, 0}, {0, 2, 0, 0},
    };
    SrInstance i = instance("event:/dc");
    ASSERT_EQ(srInstanceStart(i), SR_OK);
    for (const Case& c : cases) {
        set(i, "PosX", c.x);
        set(i, "PosY", c.y);
        capturePull(1024); // the gains ramp over one block to the new place
        std::vector<float> out = capturePull(1024);
        for (int f = 0; f < 1024; f += 97) {
            ASSERT_NEAR(out[2 * f], s * c.left, 1e-6) << "PosX " << c.x << " PosY " << c.y;
            ASSERT_NEAR(out[2 * f + 1], s * c.right, 1e-6) << "PosX " << c.x << " PosY " << c.y;
        }
    }
    // A loop never ends by itself.
    ASSERT_EQ(srSystemUpdate(system), SR_OK);
    EXPECT_EQ(state(i), SR_PLAYING);
}

TEST_F(Runtime, LoopStartedAtMinusTwoIsSilentUntilMoved)
{
    BankEvent e = eventOf("event:/loop", 0, true);
    position(e);
    // 480 frames hold exactly 22 cycles of 2200 Hz, so the loop has no jump at its seam that would
    // disturb the level measured below.
    ASSERT_TRUE(captureSystem(bankOf({pcm16Clip(sine(2200, 0.4f, 480), 1, RATE)}, {e}), system));
    SrInstance i = instance("event:/loop");
    set(i, "PosX", -2);
    set(i, "PosY", -2);
    // Both positions are set before the start, so the first block must already use gain 0. A ramp
    // down from full level would be heard in the first samples and fail the check.
    ASSERT_EQ(srInstanceStart(i), SR_OK);
    std::vector<float> out = capturePull(48000);
    for (size_t k = 0; k < out.size(); k++)
        ASSERT_EQ(out[k], 0.0f) << "sample " << k;
    set(i, "PosX", 0);
    set(i, "PosY", 0);
    // Drops the block in which the gain climbs from 0, so that only the steady level is measured.
    // That level is the bus volume 0.8 times the tone's 0.4.
    capturePull(1024);
    out = capturePull(4800);
    EXPECT_NEAR(toneLevel(out, 2, 0, 2200, RATE, 0, 4800), 0.8 * 0.4, 0.01);
}

TEST_F(Runtime, FadeOutFallsLinearlyToSilenceInTheEventsFadeTime)
{
    // A constant clip shows the gain itself; 100 ms of fade is 4800 frames.
    ASSERT_TRUE(captureSystem(bankOf({pcm16Clip(std::vector<float>(4800, 0.5f), 1, RATE)},
                                     {eventOf("event:/fade", 0, true, 100), eventOf("event:/cut", 0, true, 100)}, 1.0f),
                              system));
    const float s = pcmValue(0.5f);
    SrInstance i = instance("event:/fade");
    ASSERT_EQ(srInstanceStart(i), SR_OK);
    capturePull(1000);
    ASSERT_EQ(srInstanceStop(i, SR_STOP_FADE), SR_OK);
    // The state changes with the call itself, before another block is mixed.
    EXPECT_EQ(state(i), SR_STOPPING);
    // Ten chunks of 480 frames cover the whole fade. After chunk 3 the gain is 0.7, so the last
    // frame is near 0.5 * 0.7 = 0.35, and the middle of that chunk is near 0.5 * 0.75 = 0.375.
    for (int chunk = 1; chunk <= 10; chunk++) {
        std::vector<float> out = capturePull(480);
        EXPECT_NEAR(out[2 * 479], s * (1.0f - chunk / 10.0f), 1e-5) << "after " << chunk * 10 << " ms";
        EXPECT_NEAR(out[2 * 239], s * (1.0f - (chunk - 0.5f) / 10.0f), 1e-5) << "within the ramp";
    }
    std::vector<float> after = capturePull(1024);
    for (float v : after)
        ASSERT_EQ(v, 0.0f);
    // The fade has run out in the mix, but the instance keeps reporting SR_STOPPING until the next
    // update.
    EXPECT_EQ(state(i), SR_STOPPING);
    ASSERT_EQ(srSystemUpdate(system), SR_OK);
    EXPECT_EQ(state(i), SR_STOPPED);

    // An immediate stop is silent from the next block and stopped at once.
    SrInstance j = instance("event:/cut");
    ASSERT_EQ(srInstanceStart(j), SR_OK);
    capturePull(512);
    // Unlike the fade, this needs no update before the state reads SR_STOPPED.
    ASSERT_EQ(srInstanceStop(j, SR_STOP_IMMEDIATE), SR_OK);
    EXPECT_EQ(state(j), SR_STOPPED);
    for (float v : capturePull(1024))
        ASSERT_EQ(v, 0.0f);
}

TEST_F(Runtime, StartRestartsAPlayingOrFadingInstanceFromTheBeginning)
{
    // A rising ramp makes each sample tell its position in the clip. One frame is about 6 PCM16
    // steps (0.9 * 32767 / 4800), so even a restart that is off by one frame fails the exact
    // comparison.
    std::vector<float> ramp(4800);
    for (int k = 0; k < 4800; k++)
        ramp[k] = 0.9f * float(k) / 4800.0f;
    ASSERT_TRUE(
        captureSystem(bankOf({pcm16Clip(ramp, 1, RATE)}, {eventOf("event:/ramp", 0, false, 50)}, 1.0f), system));
    SrInstance i = instance("event:/ramp");
    ASSERT_EQ(srInstanceStart(i), SR_OK);
    std::vector<float> first = capturePull(1000);
    EXPECT_EQ(first[2 * 999], pcmValue(ramp[999]));
    // Started again without a stop, so the next pull has to begin at clip frame 0 instead of frame
    // 1000.
    ASSERT_EQ(srInstanceStart(i), SR_OK);
    std::vector<float> again = capturePull(1000);
    for (int f = 0; f < 1000; f += 111)
        ASSERT_EQ(again[2 * f], pcmValue(ramp[f])) << "frame " << f;
    // A start during the fade-out plays again at full level from the start.
    ASSERT_EQ(srInstanceStop(i, SR_STOP_FADE), SR_OK);
    // The 50 ms fade lasts 2400 frames, so after 600 it is a quarter done and the instance is
    // still fading when it is started again.
    capturePull(600);
    ASSERT_EQ(srInstanceStart(i), SR_OK);
    EXPECT_EQ(state(i), SR_PLAYING);
    std::vector<float> third = capturePull(1000);
    EXPECT_EQ(third[2 * 500], pcmValue(ramp[500]));
    // The cancelled fade must not leave a pending end behind that this update would turn into
    // SR_STOPPED.
    ASSERT_EQ(srSystemUpdate(system), SR_OK);
    EXPECT_EQ(state(i), SR_PLAYING);
}

TEST_F(Runtime, PitchAndDamageCurvesMoveRateAndLayerGains)
{
    BankEvent pitched = eventOf("event:/pitched", 0, true);
    pitched.params = {{"Pitch", 0, 1, 0}};
    // Pitch scales the playback rate: at parameter 0 the clip runs at half speed, so its 1000 Hz
    // tone is heard at 500 Hz.
    pitched.curves = {{0, -1, "pitch", {{0, 0.5f}, {1, 1.0f}}}};
    BankEvent music;
    music.path = "event:/music";
    music.layers = {{1, true, 1, 1}, {2, true, 1, 1}};
    music.params = {{"Damage", 0, 1, 0}};
    // The second number picks a layer here, so one parameter fades layer 0 out while layer 1 comes
    // in.
    music.curves = {{0, 0, "gain", {{0, 1}, {0.5f, 0.3f}, {1, 0}}}, {0, 1, "gain", {{0, 0}, {0.5f, 1}, {1, 1}}}};
    ASSERT_TRUE(
        captureSystem(bankOf({pcm16Clip(sine(1000, 0.5f, 4800), 1, RATE), pcm16Clip(sine(400, 0.4f, 4800), 1, RATE),
                              pcm16Clip(sine(600, 0.4f, 4800), 1, RATE)},
                             {pitched, music}, 1.0f),
                      system));
    SrInstance p = instance("event:/pitched");
    ASSERT_EQ(srInstanceStart(p), SR_OK);
    std::vector<float> low = capturePull(9600);
    EXPECT_NEAR(toneLevel(low, 2, 0, 500, RATE, 0, 9600), 0.5, 0.01);
    EXPECT_LT(toneLevel(low, 2, 0, 1000, RATE, 0, 9600), 0.02);
    set(p, "Pitch", 1);
    capturePull(1024);
    std::vector<float> high = capturePull(9600);
    EXPECT_NEAR(toneLevel(high, 2, 0, 1000, RATE, 0, 9600), 0.5, 0.01);
    // Stopped so that its tone does not mix into the music measured next.
    ASSERT_EQ(srInstanceStop(p, SR_STOP_IMMEDIATE), SR_OK);

    SrInstance m = instance("event:/music");
    ASSERT_EQ(srInstanceStart(m), SR_OK);
    // Curve points are joined by straight lines. Damage 0.25 lies halfway between 0 and 0.5, which
    // gives calm (1 + 0.3) / 2 = 0.65 and hurt (0 + 1) / 2 = 0.5, so the expected levels are 0.26
    // and 0.2.
    struct Case {
        float damage, calm, hurt;
    } cases[] = {{0, 1, 0}, {0.5f, 0.3f, 1}, {1, 0, 1}, {0.25f, 0.65f, 0.5f}};
    for (const Case& c : cases) {
        set(m, "Damage", c.damage);
        capturePull(1024);
        std::vector<float> out = capturePull(4800);
        EXPECT_NEAR(toneLevel(out, 2, 0, 400, RATE, 0, 4800), 0.4 * c.calm, 0.01) << "Damage " << c.damage;
        EXPECT_NEAR(toneLevel(out, 2, 0, 600, RATE, 0, 4800), 0.4 * c.hurt, 0.01) << "Damage " << c.damage;
    }
}

TEST_F(Runtime, StaleNullAndReleasedHandlesAreErrors)
{
    ASSERT_TRUE(
        captureSystem(bankOf({pcm16Clip(sine(440, 0.5f, 480), 1, RATE)}, {eventOf("event:/tone", 0, false)}), system));
    SrInstance i = instance("event:/tone");
    SrParam none;
    // The event has no parameters, so a valid instance still reports the name as missing.
    EXPECT_EQ(srInstanceGetParameter(i, "PosX", &none), SR_ERR_NO_PARAM);
    ASSERT_EQ(srInstanceRelease(i), SR_OK);
    int s = 0;
    EXPECT_EQ(srInstanceStart(i), SR_ERR_INVALID_HANDLE);
    EXPECT_EQ(srInstanceRelease(i), SR_ERR_INVALID_HANDLE);
    EXPECT_EQ(srInstanceGetPlaybackState(i, &s), SR_ERR_INVALID_HANDLE);
    EXPECT_EQ(srInstanceStart(SrInstance{}), SR_ERR_INVALID_HANDLE);
    EXPECT_EQ(srParamSetValue(SrParam{}, 1), SR_ERR_INVALID_HANDLE);
    EXPECT_EQ(srBusSetVolume(SrBus{}, 1), SR_ERR_INVALID_HANDLE);
    EXPECT_EQ(srSystemRelease(SrSystem{}), SR_ERR_INVALID_HANDLE);
    EXPECT_EQ(srChannelSetVolume(SrChannel{}, 1), SR_ERR_INVALID_HANDLE);
    EXPECT_EQ(srSoundRelease(SrSound{}), SR_ERR_INVALID_HANDLE);
    // A new instance in the freed slot does not revive the old handle.
    SrInstance j = instance("event:/tone");
    EXPECT_NE(j.id, i.id);
    EXPECT_EQ(srInstanceStart(i), SR_ERR_INVALID_HANDLE);
    // The path is unknown as well, so this also fixes which error wins: a null result pointer is
    // reported ahead of the failed lookup.
    EXPECT_EQ(srSystemGetEvent(system, "event:/none", nullptr), SR_ERR_INVALID_PARAM);
    SrEventDesc d;
    EXPECT_EQ(srSystemGetEvent(system, "event:/none", &d), SR_ERR_NOT_FOUND);
    // Nothing of a released system stays usable.
    SrSystem old = system;
    ASSERT_EQ(srSystemRelease(system), SR_OK);
    // Cleared so that TearDown does not release the same system again. The old copy keeps the
    // stale id for the checks below.
    system = SrSystem{};
    // j was not released on its own; releasing the system ended it.
    EXPECT_EQ(srInstanceStart(j), SR_ERR_INVALID_HANDLE);
    EXPECT_EQ(srSystemUpdate(old), SR_ERR_INVALID_HANDLE);
    EXPECT_EQ(srSystemRelease(old), SR_ERR_INVALID_HANDLE);
}

TEST_F(Runtime, MixingAllocatesNothing)
{
    BankEvent e = eventOf("event:/loop", 0, true);
    position(e);
    ASSERT_TRUE(captureSystem(bankOf({pcm16Clip(sine(440, 0.1f, 4800), 1, RATE)}, {e}), system));
    // PosX runs from -1 to about 0.97 in steps of 1/32, inside the flat part of the gain curve, so
    // all 64 loops are audible and have to be mixed.
    for (int k = 0; k < 64; k++) {
        SrInstance i = instance("event:/loop");
        set(i, "PosX", -1.0f + float(k) / 32.0f);
        ASSERT_EQ(srInstanceStart(i), SR_OK);
    }
    // Allocated before counting starts and large enough for the biggest request, 1024 + 37 * 19 =
    // 1727 frames. captureMix writes into it, whereas capturePull returns a new vector and would
    // itself add to the count.
    std::vector<float> out(2 * 4096);
    // One mix is done before the count is read, so anything set up on the first block is left out.
    // The loop then varies the size to cover requests of unequal length.
    captureMix(out.data(), 1024);
    long before = allocationCount.load();
    for (int k = 0; k < 20; k++)
        captureMix(out.data(), 1024 + 37 * k);
    EXPECT_EQ(allocationCount.load() - before, 0);
}

// ---- streams ----

// A user stream whose callback writes frame numbers as samples and records what it was asked.
struct UserStream {
    // The callbacks write these counters on the stream thread while the test reads them on its
    // own, hence the atomics.
    std::atomic<int> reads{0}, setPositions{0}, readsBeforeSetPosition{0}, oddRequests{0};
    std::atomic<unsigned> bytes{0};
    std::atomic<bool> inside{false};
    // Works once per setting, because the read that picks it up puts it back to 0.
    std::atomic<int> slowRead{0}; // milliseconds the next read takes
    int channels = 2;
    uint32_t frame = 0; // stream thread only
};

// Finds its UserStream through the sound's user data, so several streams can share this one
// function. It keeps inside set for the whole read, including the optional sleep.
int userRead(SrSound sound, void* data, unsigned bytes)
{
    void* ud = nullptr;
    if (srSoundGetUserData(sound, &ud) != SR_OK)
        return 0;
    UserStream* u = static_cast<UserStream*>(ud);
    u->inside = true;
    if (!u->setPositions)
        u->readsBeforeSetPosition++;
    // A sample is 4 bytes, so a stereo request must be a multiple of 8 to hold whole frames.
    if (bytes % (4u * u->channels))
        u->oddRequests++;
    u->reads++;
    u->bytes += bytes;
    float* out = static_cast<float*>(data);
    // Left gets a constant 0.25 and right -0.25, so rate conversion leaves steady values to
    // compare and swapped channels would show in the sign.
    for (unsigned k = 0; k < bytes / 4 / u->channels; k++, u->frame++)
        for (int c = 0; c < u->channels; c++)
            out[k * u->channels + c] = c == 0 ? 0.25f : -0.25f;
    if (int ms = u->slowRead.exchange(0))
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    u->inside = false;
    return 0;
}

int userSetPosition(SrSound sound, unsigned)
{
    void* ud = nullptr;
    srSoundGetUserData(sound, &ud);
    static_cast<UserStream*>(ud)->setPositions++;
    return 0;
}

// Pulls blocks until pred holds or two seconds pass (the stream thread fills on its own time).
template <typename Pred>
bool pullUntil(Pred pred, std::vector<float>* all = nullptr)
{
    // 400 rounds with 5 ms of sleep each make up the two seconds. pred sees just the newest block,
    // and that block is already consumed when the function returns true.
    for (int k = 0; k < 400; k++) {
        std::vector<float> b = capturePull(1024);
        if (all)
            all->insert(all->end(), b.begin(), b.end());
        if (pred(b))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Compares with exactly 0, which works because silent output is exact zeros.
bool hasSound(const std::vector<float>& b)
{
    for (float v : b)
        if (v != 0.0f)
            return true;
    return false;
}

TEST_F(Runtime, UserStreamIsReadInWholeFramesAndStopsWithItsLength)
{
    ASSERT_TRUE(
        captureSystem(bankOf({pcm16Clip(sine(440, 0.5f, 480), 1, RATE)}, {eventOf("event:/tone", 0, false)}), system));
    SrCore core;
    ASSERT_EQ(srSystemGetCore(system, &core), SR_OK);
    UserStream u;
    // Half a second of 24 kHz stereo, and a length that is no whole number of frames.
    unsigned length = 12000 * 8 + 5;
    // The length is in bytes: 12000 frames of 8 bytes plus 5 spare bytes that cannot form a frame,
    // so reads should add up to 96000 and not 96005.
    SrStreamInfo info = {length, 2, 24000, SR_FMT_FLOAT, userRead, userSetPosition, &u};
    SrSound sound;
    ASSERT_EQ(srCoreCreateSound(core, nullptr, SR_MODE_CREATESTREAM | SR_MODE_OPENUSER, &info, &sound), SR_OK);
    // Gives the stream thread time to make a read too early, if it were going to.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(u.reads, 0) << "nothing is read before the stream plays";
    SrChannel channel;
    ASSERT_EQ(srCorePlaySound(core, sound, nullptr, 0, &channel), SR_OK);
    ASSERT_EQ(srChannelSetVolume(channel, 0.5f), SR_OK);
    std::vector<float> all;
    ASSERT_TRUE(pullUntil(hasSound, &all));
    // Outside every bus: the bus volume (0.8) does not reach it; the channel volume does.
    std::vector<float> b = capturePull(1024);
    // 0.25 * 0.5 = 0.125; with the bus volume applied as well it would be 0.1.
    EXPECT_NEAR(b[2 * 100], 0.125f, 1e-6);
    EXPECT_NEAR(b[2 * 100 + 1], -0.125f, 1e-6);
    ASSERT_TRUE(pullUntil([](const std::vector<float>& v) { return !hasSound(v); }));
    EXPECT_EQ(u.setPositions, 1);
    EXPECT_EQ(u.readsBeforeSetPosition, 0);
    EXPECT_EQ(u.oddRequests, 0);
    EXPECT_EQ(u.bytes, 12000u * 8) << "whole frames up to the length, never past it";
    // Releasing the sound also ends its channel, as the next check on the channel handle shows.
    EXPECT_EQ(srSoundRelease(sound), SR_OK);
    EXPECT_EQ(srChannelSetVolume(channel, 1), SR_ERR_INVALID_HANDLE);
    ASSERT_EQ(srSystemUpdate(system), SR_OK);
    EXPECT_EQ(srTestCounts().sounds, 0);
}

TEST_F(Runtime, NoReadCallbackRunsAfterReleaseReturns)
{
    ASSERT_TRUE(
        captureSystem(bankOf({pcm16Clip(sine(440, 0.5f, 480), 1, RATE)}, {eventOf("event:/tone", 0, false)}), system));
    SrCore core;
    ASSERT_EQ(srSystemGetCore(system, &core), SR_OK);
    for (int round = 0; round < 5; round++) {
        // Lives for one round, so a callback that ran after the release could touch a destroyed
        // object.
        UserStream u;
        // Twenty seconds of data, so the stream cannot run dry within a round and a lack of later
        // reads must come from the release.
        SrStreamInfo info = {48000u * 8 * 20, 2, 48000, SR_FMT_FLOAT, userRead, userSetPosition, &u};
        SrSound sound;
        SrChannel channel;
        ASSERT_EQ(srCoreCreateSound(core, nullptr, 0x480, &info, &sound), SR_OK);
        ASSERT_EQ(srCorePlaySound(core, sound, nullptr, 0, &channel), SR_OK);
        ASSERT_TRUE(pullUntil(hasSound));
        // Release while a read is (likely) in progress: release waits for it.
        u.slowRead = 30;
        // Takes a large piece of buffered sound so the stream thread has to refill, and that read
        // then sleeps for 30 ms.
        capturePull(8192);
        // Delays of 0, 3, 6, 9 and 12 ms make the release fall at different points of the slow
        // read.
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 3));
        ASSERT_EQ(srSoundRelease(sound), SR_OK);
        EXPECT_FALSE(u.inside) << "round " << round;
        int reads = u.reads;
        // Longer than the 30 ms read, and the pull that follows asks for more sound, so a stream
        // that was still alive would raise the count.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        capturePull(4096);
        EXPECT_EQ(u.reads, reads) << "round " << round;
        ASSERT_EQ(srSystemUpdate(system), SR_OK);
    }
}

TEST_F(Runtime, StreamedClipLoopsAndRestartsFromItsStart)
{
    // A quarter second of Ogg Vorbis, decoded on the stream thread and looped without a gap.
    BankClip clip;
    clip.streamed = true;
    clip.rate = 32000;
    // 8000 frames at 32 kHz last 0.25 s, or 12000 output frames, and hold 125 whole cycles of 500
    // Hz, so the wave continues evenly across the seam.
    ASSERT_TRUE(encodeVorbis(sine(500, 0.5f, 8000, 32000), 1, 32000, 0.4f, clip.bytes));
    ASSERT_TRUE(captureSystem(bankOf({clip}, {eventOf("event:/music", 0, true, 200)}, 1.0f), system));
    SrInstance i = instance("event:/music");
    ASSERT_EQ(srInstanceStart(i), SR_OK);
    std::vector<float> all;
    ASSERT_TRUE(pullUntil(hasSound, &all));
    std::vector<float> later = pacedPull(48000); // one second: four times round the loop
    // Each window starts one loop length after the last, so a loop that failed to come round would
    // show as a low level. The tolerance is wider than for PCM clips because Vorbis is lossy.
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(toneLevel(later, 2, 0, 500, RATE, 12000 * k, 12000 * k + 9600), 0.5, 0.03) << "quarter " << k;
    ASSERT_EQ(srInstanceStart(i), SR_OK);
    // A restarted stream may give silence until it has been refilled, so the test waits for sound
    // before measuring.
    ASSERT_TRUE(pullUntil(hasSound));
    EXPECT_NEAR(toneLevel(pacedPull(9600), 2, 0, 500, RATE, 0, 9600), 0.5, 0.03);
    ASSERT_EQ(srInstanceStop(i, SR_STOP_FADE), SR_OK);
    // The 200 ms fade is 9600 frames, and one more block lets the mixer get past its end.
    capturePull(9600 + 1024);
    ASSERT_EQ(srSystemUpdate(system), SR_OK);
    EXPECT_EQ(state(i), SR_STOPPED);
    ASSERT_EQ(srInstanceRelease(i), SR_OK);
    ASSERT_EQ(srSystemUpdate(system), SR_OK);
    EXPECT_EQ(srTestCounts().instances, 0);
}

// Random calls on this thread while the silent output mixes on its own thread and the stream thread fills:
// the threads test of the sanitizer builds.
TEST_F(Runtime, RandomCallsWhileTheOutputAndStreamThreadsRun)
{
    std::string dir = freshDir("stress");
    BankClip streamed;
    streamed.streamed = true;
    streamed.rate = 32000;
    ASSERT_TRUE(encodeVorbis(sine(300, 0.3f, 3200, 32000), 1, 32000, 0.2f, streamed.bytes));
    BankEvent shot = eventOf("event:/shot", 0, false);
    position(shot);
    // The PCM clip is index 0 and the streamed clip index 1, which is why only the music event
    // refers to 1.
    SoundBankData bank = bankOf({pcm16Clip(sine(700, 0.2f, 2400), 1, RATE), streamed},
                                {shot, eventOf("event:/loop", 0, true, 30), eventOf("event:/music", 1, true, 50)});
    ASSERT_TRUE(writeSoundBank((dir + "b.bank").c_str(), (dir + "b.strings.bank").c_str(), bank));
    SrCore core;
    SrBank b1, b2;
    ASSERT_TRUE(startSystem(nullptr, system)); // the silent output, on its own thread
    ASSERT_EQ(srSystemGetCore(system, &core), SR_OK);
    ASSERT_EQ(srSystemLoadBankFile(system, (dir + "b.bank").c_str(), 0, &b1), SR_OK);
    ASSERT_EQ(srSystemLoadBankFile(system, (dir + "b.strings.bank").c_str(), 0, &b2), SR_OK);
    SrEventDesc events[3];
    const char* paths[] = {"event:/shot", "event:/loop", "event:/music"};
    for (int k = 0; k < 3; k++)
        ASSERT_EQ(srSystemGetEvent(system, paths[k], &events[k]), SR_OK);

    // The fixed seed repeats the same sequence of random numbers, though thread timing still
    // differs from run to run.
    std::mt19937 rng(7);
    std::vector<SrInstance> live;
    UserStream users[2];
    SrSound sounds[2];
    bool playing[2] = {};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int op = 0; op < 10000 && std::chrono::steady_clock::now() < deadline; op++) {
        int pick = int(rng() % 10);
        // An empty list also leads here, which keeps the modulo by live.size() in the later
        // branches from dividing by zero. Creation stops at 200 live instances.
        if (pick == 0 || live.empty()) {
            SrInstance i;
            if (live.size() < 200 && srEventCreateInstance(events[rng() % 3], &i) == SR_OK)
                live.push_back(i);
        } else if (pick <= 6) {
            SrInstance& i = live[rng() % live.size()];
            switch (rng() % 4) {
            case 0: EXPECT_EQ(srInstanceStart(i), SR_OK); break;
            case 1: EXPECT_EQ(srInstanceStop(i, int(rng() % 2)), SR_OK); break;
            case 2: EXPECT_EQ(srInstanceSetVolume(i, float(rng() % 100) / 100.0f), SR_OK); break;
            default: {
                SrParam p;
                // Just the shot event has PosX, so for the other two the lookup fails and the step
                // does nothing.
                if (srInstanceGetParameter(i, "PosX", &p) == SR_OK) {
                    // The cast to int comes before the subtraction because rng() is unsigned. The
                    // result runs from -2 to 2 in steps of 0.5, the full range of the parameter.
                    EXPECT_EQ(srParamSetValue(p, float(int(rng() % 9) - 4) / 2.0f), SR_OK);
                }
            }
            }
        } else if (pick == 7) {
            size_t k = rng() % live.size();
            EXPECT_EQ(srInstanceStop(live[k], SR_STOP_IMMEDIATE), SR_OK);
            EXPECT_EQ(srInstanceRelease(live[k]), SR_OK);
            // Removed together with its release, so the SR_OK checks elsewhere in the loop only
            // meet live handles.
            live.erase(live.begin() + long(k));
        } else if (pick == 8) {
            int k = int(rng() % 2);
            if (playing[k]) {
                EXPECT_EQ(srSoundRelease(sounds[k]), SR_OK);
                playing[k] = false;
            } else {
                // Plain, not atomic, so it is reset only while no sound uses this UserStream:
                // either none was made yet or its release has returned.
                users[k].frame = 0;
                // 48000 frames at 44.1 kHz last about 1.09 s, so a stream may reach its end while
                // playing[k] is still true. Its release is still expected to succeed.
                SrStreamInfo info = {48000u * 8, 2, 44100, SR_FMT_FLOAT, userRead, userSetPosition, &users[k]};
                SrChannel ch;
                // Streamed music instances may hold every stream slot.
                int made = srCoreCreateSound(core, nullptr, 0x480, &info, &sounds[k]);
                ASSERT_TRUE(made == SR_OK || made == SR_ERR_FULL) << made;
                if (made == SR_OK) {
                    ASSERT_EQ(srCorePlaySound(core, sounds[k], nullptr, 0, &ch), SR_OK);
                    playing[k] = true;
                }
            }
        } else {
            EXPECT_EQ(srSystemUpdate(system), SR_OK);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // These sounds must go before the function ends. TearDown releases the system after users has
    // been destroyed, and a sound still playing would call back into it.
    for (int k = 0; k < 2; k++) {
        if (playing[k]) {
            EXPECT_EQ(srSoundRelease(sounds[k]), SR_OK);
        }
    }
    for (SrInstance& i : live) {
        EXPECT_EQ(srInstanceStop(i, SR_STOP_IMMEDIATE), SR_OK);
        EXPECT_EQ(srInstanceRelease(i), SR_OK);
    }
    // Once the mixer has taken every stop, everything is freed.
    bool freed = false;
    // Polls for up to about two seconds, because the mixer runs on its own thread and the
    // instances and sounds are freed through the updates made here.
    for (int k = 0; k < 200 && !freed; k++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(srSystemUpdate(system), SR_OK);
        SrTestCounts c = srTestCounts();
        freed = c.instances == 0 && c.sounds == 0;
    }
    EXPECT_TRUE(freed);
}

} // namespace
