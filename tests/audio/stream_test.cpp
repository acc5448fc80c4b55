// The user stream: a fill function's floats played in whole frames at the stream's volume outside the buses, up
// to its length; a release that waits out a fill in progress; the read and seek callbacks; a stream the runtime
// refuses stays silent without a call.
#include "audio/sound.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "support/soundfixture.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// The fill function's record; the frame counter is the stream thread's alone while a stream plays.
std::atomic<int> fills{0}, oddFills{0}, slowFillMs{0};
std::atomic<long> floatsFilled{0};
std::atomic<bool> insideFill{false};
uint32_t rampFrame = 0;

float rampValue(uint32_t frame) { return float(frame + 1) / 65536.0f; }

// Stereo: frame n holds +ramp(n) on the left and -ramp(n) on the right.
void rampFill(float* out, int count)
{
    insideFill = true;
    fills++;
    if (count % 2)
        oddFills++;
    floatsFilled += count;
    for (int k = 0; k + 1 < count; k += 2, rampFrame++) {
        out[k] = rampValue(rampFrame);
        out[k + 1] = -rampValue(rampFrame);
    }
    if (int ms = slowFillMs.exchange(0))
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    insideFill = false;
}

class UserStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshHome();
        srTestReset();
        fills = oddFills = slowFillMs = 0;
        floatsFilled = 0;
        rampFrame = 0;
        ASSERT_TRUE(startSoundModule(toneBank()));
    }
    void TearDown() override { stopSoundModule(); }
};

} // namespace

TEST_F(UserStream, PlaysItsFillInWholeFramesAtItsVolumeOutsideTheBuses)
{
    // Both buses silent: the stream does not go through them.
    SND_SFX_VOL = SND_MUSIC_VOL = 0.0f;
    SND_FORCE_VOLUME_CHANGE = 1;
    sndUpdate();
    constexpr uint32_t FRAMES = 24000;
    SndStream* s = sndCreateStream(2, 48000, FRAMES * 8, rampFill);
    ASSERT_NE(s->sound.id, 0u);
    EXPECT_EQ(s->volume, 1.0f);
    sndStreamVolume(s, 0.5f); // before play: kept, and applied when it starts
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fills, 0) << "nothing is filled before the stream plays";
    sndStreamPlay(s);
    ASSERT_NE(s->channel.id, 0u);

    std::vector<float> mix = pacedPull(16384);
    size_t changedAt = mix.size() / 2; // frames pulled when the volume changed
    sndStreamVolume(s, 0.25f);         // while playing: at once
    std::vector<float> rest = pacedPull(48000);
    mix.insert(mix.end(), rest.begin(), rest.end());

    // Every frame of the stream once, in order, at the volume of its moment; silence where it was not ready.
    uint32_t n = 0;
    int wrong = 0;
    for (size_t f = 0; f < mix.size() / 2; f++) {
        float left = mix[2 * f], right = mix[2 * f + 1];
        if (left == 0.0f && right == 0.0f)
            continue;
        float r = rampValue(n);
        bool ok = right == -left &&
            (f < changedAt               ? left == 0.5f * r
                 : f >= changedAt + 1024 ? left == 0.25f * r
                                         : left >= 0.25f * r && left <= 0.5f * r);
        if (!ok && wrong++ < 5)
            ADD_FAILURE() << "frame " << f << " (stream frame " << n << "): " << left << ", " << right;
        n++;
    }
    EXPECT_EQ(n, FRAMES) << "the stream plays its length and ends";
    EXPECT_GT(changedAt, 1000u) << "the change came while it played";
    EXPECT_EQ(floatsFilled, long(FRAMES) * 2);
    EXPECT_EQ(oddFills, 0) << "whole frames only";
    sndDestroyStream(s);
    sndUpdate();
    EXPECT_EQ(srTestCounts().sounds, 0);
}

TEST_F(UserStream, DestroyWaitsForAFillInProgressAndNoFillRunsAfter)
{
    SndStream* s = sndCreateStream(2, 48000, 48000u * 8 * 20, rampFill);
    sndStreamPlay(s);
    pacedPull(4096);
    slowFillMs = 50;
    // Make room in the ring until the stream thread is inside its slow fill.
    for (int k = 0; k < 400 && !insideFill; k++) {
        capturePull(1024);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(insideFill) << "the slow fill began";
    sndDestroyStream(s);
    EXPECT_FALSE(insideFill) << "destroy returned only after the fill";
    int after = fills;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    pacedPull(8192);
    EXPECT_EQ(fills, after) << "no fill after destroy";
}

TEST_F(UserStream, AReadAsksTheFillForBytesOverFourFloatsAndASeekLeavesItWhereItWas)
{
    SndStream* s = sndCreateStream(2, 48000, 48000u * 8, rampFill);
    std::vector<float> buffer(1024);
    EXPECT_EQ(StreamCallback(s->sound, buffer.data(), 4096), 0);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(floatsFilled, 1024);
    EXPECT_EQ(buffer[1022], rampValue(511));
    EXPECT_EQ(SetPosCallback(s->sound, 0), 0);
    EXPECT_EQ(fills, 1) << "a seek fills nothing";
    EXPECT_EQ(StreamCallback(s->sound, buffer.data(), 8), 0);
    EXPECT_EQ(buffer[0], rampValue(512)) << "and the stream goes on where it was";
    sndDestroyStream(s);
}

TEST_F(UserStream, AStreamTheRuntimeRefusesStaysSilentWithoutACall)
{
    srTestFail(SR_CALL_CORE_CREATE_SOUND, 1);
    SndStream* refused = sndCreateStream(2, 48000, 48000u * 8, rampFill);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->sound.id, 0u);
    srTestTraceBegin();
    sndStreamPlay(refused);
    sndStreamVolume(refused, 0.5f);
    sndDestroyStream(refused);
    EXPECT_EQ(std::string(srTestTraceTake()), "");

    // A stream plays once: a second play asks the runtime nothing.
    SndStream* s = sndCreateStream(2, 48000, 48000u * 8, rampFill);
    sndStreamPlay(s);
    srTestTraceBegin();
    sndStreamPlay(s);
    sndStreamVolume(s, 0.75f);
    EXPECT_EQ(std::string(srTestTraceTake()), "srChannelSetVolume 0.7500 -> 0\n");
    sndDestroyStream(s);
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU) << "nothing here is fatal";
}
