// The game's bank as the content builder writes it: every one-shot sounds, ends and is unlike every other;
// the loops are silent at -2/-2 and sound when near; level music crossfades into its hurt layer by "Damage".
#include "audio/sound.h"
#include "support/soundfixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Plays the game's bank through a system whose output is captured as interleaved stereo samples at
// 48000 frames a second, and judges the sounds by their level and likeness. The fixture loads the
// bank and finds the effects bus's volume, by which the tests of effects scale their thresholds. A
// test makes an instance by its path, sets its parameters, starts it and pulls frames, and time
// passes for the sound only as frames are pulled. The captured output is the whole mix, so a sound
// must have ended or been stopped before the next one is measured.
class GameBank : public ::testing::Test {
protected:
    SrSystem system;
    float sfxBus = 0; // the effects bus's own volume, which every effect below plays through
    void SetUp() override
    {
        srTestReset();
        ASSERT_TRUE(captureSystem(cachedGameBank(), system));
        for (const BankBus& b : cachedGameBank().buses)
            if (b.path == "bus:/SFX")
                sfxBus = b.volume;
        // Without the bus the volume would stay 0 and the thresholds scaled by it would let near
        // silence pass.
        ASSERT_GT(sfxBus, 0.0f);
    }
    void TearDown() override { EXPECT_EQ(srSystemRelease(system), SR_OK); }
    SrInstance instance(const std::string& path)
    {
        SrEventDesc d;
        SrInstance i;
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a function
        // that returns void. The path in the message tells which sound was missing.
        EXPECT_EQ(srSystemGetEvent(system, path.c_str(), &d), SR_OK) << path;
        EXPECT_EQ(srEventCreateInstance(d, &i), SR_OK) << path;
        return i;
    }
    void set(SrInstance i, const char* name, float v)
    {
        SrParam p;
        ASSERT_EQ(srInstanceGetParameter(i, name, &p), SR_OK) << name;
        ASSERT_EQ(srParamSetValue(p, v), SR_OK);
    }
};

TEST_F(GameBank, EveryOneShotSoundsEndsAndIsUnlikeTheOthers)
{
    constexpr unsigned FRAMES = 14400; // the first 300 ms
    std::vector<std::vector<float>> heard;
    std::vector<int> ids;
    for (int id = 0; id < SFX_EVENTS; id++) {
        // Some ids have no name, and so no event to play.
        if (!soundIdNames[id])
            continue;
        SrInstance i = instance(std::string("event:/SFX/") + soundIdNames[id]);
        ASSERT_EQ(srInstanceStart(i), SR_OK);
        std::vector<float> out = capturePull(FRAMES);
        EXPECT_GT(rmsOf(out, 0, 0, FRAMES), 0.01 * sfxBus) << soundIdNames[id];
        // With the first 300 ms this makes 3.3 seconds, after which the instance must have stopped
        // without being told to.
        capturePull(3 * 48000); // no one-shot lasts three seconds
        ASSERT_EQ(srSystemUpdate(system), SR_OK);
        int state = -1;
        ASSERT_EQ(srInstanceGetPlaybackState(i, &state), SR_OK);
        EXPECT_EQ(state, SR_STOPPED) << soundIdNames[id] << " ends by itself";
        ASSERT_EQ(srInstanceRelease(i), SR_OK);
        std::vector<float> left(FRAMES);
        // Frames are left and right samples in turn, so the left one of frame f is at 2 * f.
        for (unsigned f = 0; f < FRAMES; f++)
            left[f] = out[2 * f];
        heard.push_back(left);
        ids.push_back(id);
    }
    // The number of named ids. It has to follow when a one-shot is added or removed, and it makes
    // 65 * 64 / 2 = 2080 pairs below.
    ASSERT_EQ(heard.size(), 65u);
    // Unlike: the normalised correlation of any two is well below that of a sound with itself.
    for (size_t a = 0; a < heard.size(); a++)
        for (size_t b = a + 1; b < heard.size(); b++) {
            // The measure ignores loudness and sign: if b is a at -0.5, ab is -0.5 aa and bb is
            // 0.25 aa, which gives 0.5 / 0.5 = 1. A silent sound would give 0 / 0, and that fails
            // the comparison as well.
            double ab = 0, aa = 0, bb = 0;
            for (unsigned f = 0; f < FRAMES; f++) {
                ab += double(heard[a][f]) * heard[b][f];
                aa += double(heard[a][f]) * heard[a][f];
                bb += double(heard[b][f]) * heard[b][f];
            }
            EXPECT_LT(std::fabs(ab) / std::sqrt(aa * bb), 0.8)
                << soundIdNames[ids[a]] << " sounds like " << soundIdNames[ids[b]];
        }
}

TEST_F(GameBank, LoopsAreSilentAtMinusTwoAndSoundWhenNear)
{
    for (const char* loop : {"SND_AUTO_SAW_MOVING", "SND_AUTO_GHOST_IDLE", "SND_AUTO_GHOST_CHASE"}) {
        SrInstance i = instance(std::string("event:/SFX - AUTO/") + loop);
        set(i, "PosX", -2);
        set(i, "PosY", -2);
        // The position is set before the start, so that the very first frame is already silent.
        ASSERT_EQ(srInstanceStart(i), SR_OK);
        std::vector<float> far = capturePull(9600);
        // Both channels are checked, and for exact zero rather than a low level.
        for (float v : far)
            ASSERT_EQ(v, 0.0f) << loop;
        set(i, "PosX", 0.5f);
        set(i, "PosY", 0);
        // These frames are thrown away, so the change of position is not measured along with the
        // steady sound.
        capturePull(1024);
        std::vector<float> near = capturePull(9600);
        EXPECT_GT(rmsOf(near, 1, 0, 9600), 0.02 * sfxBus) << loop;
        // At PosX 0.5 the left channel has half the level of the right.
        EXPECT_NEAR(rmsOf(near, 0, 0, 9600) / rmsOf(near, 1, 0, 9600), 0.5, 0.01) << loop << " pans right";
        // Stops at once, or this loop would still sound in the mix when the next one is checked
        // for silence.
        ASSERT_EQ(srInstanceStop(i, SR_STOP_IMMEDIATE), SR_OK);
    }
}

TEST_F(GameBank, LevelMusicCrossfadesIntoItsHurtLayer)
{
    SrInstance i = instance("event:/LEVEL MUSIC/LEVEL_03");
    ASSERT_EQ(srInstanceStart(i), SR_OK);
    // The music may not sound at once. This pulls blocks until one is not silent, sleeping 5 ms
    // between them, about 2 seconds at most; if none comes, the level checks below fail.
    for (int k = 0; k < 400 && rmsOf(capturePull(1024), 0, 0, 1024) == 0; k++)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The calm arrangement and the hurt one are heard apart: the hurt one is another arrangement, muffled.
    std::vector<float> calm = pacedPull(48000);
    set(i, "Damage", 1);
    std::vector<float> hurt = pacedPull(48000);
    EXPECT_GT(rmsOf(calm, 0, 0, 48000), 0.02);
    // Only the second half of the hurt second is used, which leaves the first 24000 frames for the
    // crossfade.
    EXPECT_GT(rmsOf(hurt, 0, 24000, 48000), 0.02);
    double same = 0, aa = 0, bb = 0;
    // Pairs the calm frames from 0 with the hurt frames from 24000, the same half whose level was
    // checked above.
    for (size_t f = 0; f < 24000; f++) {
        same += double(calm[2 * f]) * hurt[2 * (f + 24000)];
        aa += double(calm[2 * f]) * calm[2 * f];
        bb += double(hurt[2 * (f + 24000)]) * hurt[2 * (f + 24000)];
    }
    EXPECT_LT(std::fabs(same) / std::sqrt(aa * bb), 0.8);
    int state = -1;
    ASSERT_EQ(srSystemUpdate(system), SR_OK);
    ASSERT_EQ(srInstanceGetPlaybackState(i, &state), SR_OK);
    EXPECT_EQ(state, SR_PLAYING) << "music loops";
}

} // namespace
