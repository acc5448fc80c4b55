// Music: changes by id through the two slots, the fade-out heard in the mix, the restart of a stopped track, the
// "Damage" of level music, ids without a track, and every failing call with its line.
#include "audio/sound.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/soundfixture.h"
#include "support/testhome.h"
#include "world/agent.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string traceOf(const std::function<void()>& f)
{
    srTestTraceBegin();
    f();
    return srTestTraceTake();
}

int stateOf(SrInstance i)
{
    int s = -1;
    return srInstanceGetPlaybackState(i, &s) == SR_OK ? s : -1;
}

const char* const START_LEVEL_TRACK = "srEventCreateInstance -> 0\nsrInstanceGetParameter Damage -> 0\n"
                                      "srParamSetValue 0.0000 -> 0\nsrInstanceStart -> 0\n";
const char* const FADE_CURRENT = "srInstanceGetPlaybackState -> 0\nsrInstanceStop 0 -> 0\n";
const char* const CUT_FADING = "srInstanceGetPlaybackState -> 0\nsrInstanceStop 1 -> 0\nsrInstanceRelease -> 0\n";

class Music : public ::testing::Test {
protected:
    ToneBankOptions options;
    SrTestCounts base = {};
    AiAgent girl = {};

    void SetUp() override
    {
        freshHome();
        srTestReset();
        ASSERT_TRUE(startSoundModule(toneBank(options)));
        base = srTestCounts();
        girl.health = 100;
        girlAI = &girl;
        GAME_STATE = GAME_STATE_PLAY;
    }
    void TearDown() override
    {
        stopSoundModule();
        girlAI = nullptr;
        GAME_STATE = GAME_STATE_MENU;
    }
    int musicInstances()
    {
        capturePull(STEP_FRAMES); // the mixer lets go of what was cut
        srSystemUpdate(fmSystem);
        return srTestCounts().instances - base.instances;
    }
    // Steps of the game: an update and one step of the mix each; returns the mix.
    std::vector<float> play(int steps)
    {
        std::vector<float> all;
        for (int n = 0; n < steps; n++) {
            sndUpdate();
            std::vector<float> b = capturePull(STEP_FRAMES);
            all.insert(all.end(), b.begin(), b.end());
        }
        return all;
    }
    double heard(const std::vector<float>& mix, int id, int step, bool hurt = false)
    {
        return toneInStep(mix, 0, musicTone(id, hurt), step);
    }
};

constexpr double FULL = MUSIC_LEVEL * MUSIC_BUS_VOLUME; // a track at Damage 0 on the music bus

} // namespace

TEST_F(Music, ChangesFadeTheCurrentTrackWhileTheNextPlays)
{
    struct Change {
        int id;
        std::string trace;
        int instances; // music instances alive afterwards
    };
    const Change changes[] = {
        {1, START_LEVEL_TRACK, 1},
        {2, std::string(FADE_CURRENT) + START_LEVEL_TRACK, 2},
        // The third change while the first still fades cuts it off.
        {MSC_LEVELEND, std::string(FADE_CURRENT) + CUT_FADING + "srEventCreateInstance -> 0\nsrInstanceStart -> 0\n",
         2},
        {MSC_CREDITS, std::string(FADE_CURRENT) + CUT_FADING + "srEventCreateInstance -> 0\nsrInstanceStart -> 0\n", 2},
        // Stop twice: the first lets the track fade, the second cuts it.
        {MUSIC_STOP, std::string(FADE_CURRENT) + CUT_FADING, 1},
        {MUSIC_STOP, CUT_FADING, 0},
        {MUSIC_STOP, "", 0},
        {0, START_LEVEL_TRACK, 1},
    };
    for (const Change& c : changes) {
        int before = musicIndex;
        EXPECT_EQ(traceOf([&] { loadMusic(c.id); }), c.trace) << "loadMusic(" << c.id << ")";
        EXPECT_EQ(musicIndex, 1 - before);
        EXPECT_EQ(musicInstances(), c.instances) << "loadMusic(" << c.id << ")";
        EXPECT_EQ(Damage.instance != 0, c.id >= 0) << "only level music has Damage";
        EXPECT_EQ(musicInstance[musicIndex].id != 0, c.id != MUSIC_STOP);
    }
}

TEST_F(Music, TheFadeIsHeardAndTheNewTrackPlaysAtOnce)
{
    loadMusic(4);
    std::vector<float> mix = play(3);
    EXPECT_NEAR(heard(mix, 4, 2), FULL, 0.002);
    loadMusic(5);
    // 200 ms of fade: twelve steps falling to nothing, while the new track is full from its first step.
    mix = play(14);
    EXPECT_NEAR(heard(mix, 5, 0), FULL, 0.002);
    EXPECT_NEAR(heard(mix, 5, 13), FULL, 0.002);
    for (int k = 1; k < 12; k++)
        EXPECT_LT(heard(mix, 4, k), heard(mix, 4, k - 1)) << "step " << k << " of the fade";
    EXPECT_NEAR(heard(mix, 4, 5), FULL * 0.5, 0.01) << "half way through";
    EXPECT_LT(heard(mix, 4, 12), 1e-4) << "faded out";
    EXPECT_EQ(stateOf(musicInstance[1 - musicIndex]), SR_STOPPED);

    // Stopping cuts nothing at once: the track fades, and nothing starts again.
    loadMusic(MUSIC_STOP);
    mix = play(30);
    EXPECT_GT(heard(mix, 5, 0), FULL * 0.8);
    for (int k = 12; k < 30; k++)
        EXPECT_LT(heard(mix, 5, k), 1e-4) << "step " << k;
}

class ShortMusic : public Music {
protected:
    ShortMusic() { options.loopingMusic = false; }
};

TEST_F(ShortMusic, AStoppedTrackStartsAgainAndTheSameIdStartsFromTheBeginning)
{
    // Six steps of track, ending on a step's last frame: the next update sees it stopped and starts it again, so
    // the music goes on without a gap.
    loadMusic(6);
    std::vector<float> mix = play(20);
    for (int k = 0; k < 20; k++)
        EXPECT_NEAR(heard(mix, 6, k), FULL, 0.002) << "step " << k;
    // The same id again, two steps before this run ends: the new instance plays its whole six steps (with no
    // update after it, nothing starts it again).
    play(3);
    loadMusic(6);
    mix.clear();
    for (int k = 0; k < 8; k++) {
        std::vector<float> b = capturePull(STEP_FRAMES);
        mix.insert(mix.end(), b.begin(), b.end());
    }
    EXPECT_NEAR(heard(mix, 6, 5), FULL, 0.002) << "the sixth step of the new start";
    EXPECT_LT(heard(mix, 6, 6), 1e-4) << "and then its end";
}

TEST_F(Music, DamageFollowsTheGirlAndLevelMusicStartsCalm)
{
    // Started in the menu, level music stays at Damage 0 until play moves it.
    GAME_STATE = GAME_STATE_MENU;
    loadMusic(7);
    EXPECT_EQ(currentDamage, 0.0f);
    std::vector<float> mix = play(5);
    SrParam d = Damage;
    float value = -1;
    ASSERT_EQ(srParamGetValue(d, &value), SR_OK);
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(heard(mix, 7, 4), FULL, 0.002);
    EXPECT_LT(heard(mix, 7, 4, true), 1e-4);

    // Badly hurt: half way into the hurt tone in one step.
    GAME_STATE = GAME_STATE_PLAY;
    girl.health = 20;
    mix = play(3);
    EXPECT_NEAR(heard(mix, 7, 2), FULL * 0.5, 0.002);
    EXPECT_NEAR(heard(mix, 7, 2, true), FULL * 0.5, 0.002);
    // Dead: wholly hurt after 51 steps.
    girl.health = 0;
    mix = play(52);
    EXPECT_LT(heard(mix, 7, 51), 1e-4);
    EXPECT_NEAR(heard(mix, 7, 51, true), FULL, 0.002);

    // A new level track starts calm whatever the last one was at.
    loadMusic(8);
    EXPECT_EQ(currentDamage, 0.0f);
    ASSERT_EQ(srParamGetValue(Damage, &value), SR_OK);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(Music, AnIdWithoutATrackLeavesTheMusicAlone)
{
    loadMusic(2);
    loadMusic(3); // 2 fades in the other slot
    SrInstance current = musicInstance[musicIndex], fading = musicInstance[1 - musicIndex];
    for (int id : {int(MUSIC_KEEP), -4, MUSIC_LEVELS, 100, -1000}) {
        EXPECT_EQ(traceOf([&] { loadMusic(id); }), "") << id;
        EXPECT_EQ(musicInstance[musicIndex].id, current.id);
        EXPECT_EQ(musicInstance[1 - musicIndex].id, fading.id);
    }
    EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY);
    std::vector<float> mix = play(2);
    EXPECT_NEAR(heard(mix, 3, 1), FULL, 0.002);
}

TEST(MusicFailures, EveryFailingCallEndsTheChangeWithItsLine)
{
    struct Row {
        SrCall call;
        int nth;
        std::function<void()> before; // music played before the failing change
        int id;
        std::string line;
    };
    const std::string E = "FMOD ERROR:FMOD_Studio_";
    auto one = [] { loadMusic(1); };
    auto two = [] {
        loadMusic(1);
        loadMusic(2);
    };
    const Row rows[] = {
        {SR_CALL_INSTANCE_GET_STATE, 1, one, 2,
         E + "EventInstance_GetPlaybackState(musicInstance[musicIndex], &state) "},
        {SR_CALL_INSTANCE_GET_STATE, 2, two, 3,
         E + "EventInstance_GetPlaybackState(musicInstance[musicIndex], &state) "},
        {SR_CALL_INSTANCE_STOP, 1, one, 2,
         E + "EventInstance_Stop(musicInstance[musicIndex], FMOD_STUDIO_STOP_ALLOWFADEOUT) "},
        {SR_CALL_INSTANCE_STOP, 2, two, 3,
         E + "EventInstance_Stop(musicInstance[musicIndex], FMOD_STUDIO_STOP_IMMEDIATE) "},
        {SR_CALL_INSTANCE_RELEASE, 1, two, 3, E + "EventInstance_Release(musicInstance[musicIndex]) "},
        {SR_CALL_EVENT_CREATE_INSTANCE, 1, nullptr, 9, E + "EventDescription_CreateInstance musicEventDesc[level]"},
        {SR_CALL_EVENT_CREATE_INSTANCE, 1, one, MSC_LEVELEND,
         E + "EventDescription_CreateInstance musicLevelEndEventDesc"},
        {SR_CALL_EVENT_CREATE_INSTANCE, 1, nullptr, MSC_CREDITS,
         E + "EventDescription_CreateInstance musicCreditsEventDesc"},
        {SR_CALL_INSTANCE_GET_PARAMETER, 1, nullptr, 0, E + "EventInstance_GetParameter Damage"},
        {SR_CALL_PARAM_SET_VALUE, 1, nullptr, 16, E + "ParameterInstance_SetValue(Damage, 0.0f) "},
        {SR_CALL_INSTANCE_START, 1, one, 1, E + "EventInstance_Start(musicInstance[musicIndex]) "},
    };
    for (const Row& r : rows) {
        freshHome();
        srTestReset();
        ASSERT_TRUE(startSoundModule(toneBank()));
        GAME_STATE = GAME_STATE_PLAY;
        if (r.before)
            r.before();
        srTestFail(r.call, r.nth);
        loadMusic(r.id);
        std::string log = readFile(userDir() + "errorLog.txt");
        EXPECT_EQ(log, r.line + "\n") << "failing " << r.call << " in loadMusic(" << r.id << ")";
        EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
        // What the failure left behind is never a released handle: the next steps raise nothing more.
        GAME_STATE = GAME_STATE_PLAY;
        for (int n = 0; n < 3; n++) {
            sndUpdate();
            capturePull(STEP_FRAMES);
        }
        EXPECT_EQ(readFile(userDir() + "errorLog.txt"), log) << "after failing " << r.call;
        stopSoundModule();
    }
    GAME_STATE = GAME_STATE_MENU;
}
