// The game's sound in play: a scripted run over the first demo level, stepped as the main loop steps it, with
// the sound update after each step and the mix pulled one step at a time through the capture output. Each
// step's mix holds exactly the one-shots that step asked for, the level's music throughout and the wall slide
// while she slides; and the world never notices sound: a replay reaches the same world at every step with sound
// on and off.
#include "audio/sound.h"
#include "game/level.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "support/soundfixture.h"
#include "support/testhome.h"
#include "support/worlddriver.h"
#include "support/worldfixture.h"
#include "support/worldstate.h"
#include "world/agent.h"
#include "world/girl.h"
#include "world/objects.h"
#include "world/registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int STEPS = 900;

// Into the left edge with jumps (she clings and slides down it), then a run right with jumps and double jumps.
std::vector<InputState> script()
{
    std::vector<InputState> s(STEPS);
    for (int i = 0; i < STEPS; i++) {
        InputState& in = s[(size_t)i];
        if (i >= 60 && i < 220) {
            in.moveX = -1;
            in.jump = (i % 40) < 14 ? 1u : 0u;
        } else if (i >= 240 && i < 760) {
            in.moveX = 1;
            in.jump = (i % 55) < 10 || (i % 110) == 30 ? 1u : 0u;
        } else if (i >= 800) {
            in.jump = (i % 30) < 5 ? 1u : 0u;
        }
    }
    return s;
}

struct PlayRecord {
    std::vector<uint64_t> hashes;
    std::vector<std::vector<int32_t>> asked; // per step, the one-shot flags raised in it
    std::vector<int32_t> actions;            // the girl's action when the update ran
    std::vector<float> mix;
    std::vector<uint8_t> bytes;
};

struct SoundPlay : ::testing::Test {
    void SetUp() override
    {
        resetForDemoPlay();
        srTestReset();
    }
    void TearDown() override
    {
        stopSoundModule();
        cellClear();
        GAME_STATE = GAME_STATE_MENU;
        SOUND_FLAG = 1;
    }
    // The demo's objects, from the build's content.
    void loadDemoLevel()
    {
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        aiInit();
        ASSERT_EQ(errorRaised, 0) << "the demo's object files load";
    }
    // One run of level 1: in play from the script (recording its bytes), or replayed from bytes.
    PlayRecord run(int32_t state, const std::vector<uint8_t>& bytes = {})
    {
        PlayRecord r;
        const std::vector<InputState> input = script();
        GAME_STATE = state;
        CURRENT_LEVEL = 1;
        loadMusic(CURRENT_LEVEL);
        startLevel(1, 1);
        // The level's stretches are taken out: a blow would bring the music's hurt layer in, and the run checks
        // the calm music throughout; so is its end, which would change the music and leave the level.
        for (int kind : {AI_STRETCH, AI_LEVELEND})
            for (AiAgent* e = aiTypeHead[kind]; e;)
                e = aiTypeRemove(e);
        // Its spikes are floor for the run, for the same reason: a death would stop the calm music.
        for (int32_t t = 0; t < TILEMAP_X * TILEMAP_Y; t++)
            if (mapLogical[t] == TILE_SPIKE)
                mapLogical[t] = TILE_SOLID;
        for (int i = 0; i < STEPS; i++) {
            if (state == GAME_STATE_PLAY) {
                *in_cur = input[(size_t)i];
                r.bytes.push_back(replayEncodeFrame(in_cur, false));
                worldStep(0, nullptr);
            } else
                worldStep(bytes[(size_t)i], applyRecordedByte);
            r.asked.emplace_back(playSound, playSound + SFX_EVENTS);
            r.actions.push_back(girlAI ? girlAI->action : -1);
            sndUpdate();
            r.hashes.push_back(worldHash());
            if (SOUND_FLAG) {
                std::vector<float> b = capturePull(STEP_FRAMES);
                r.mix.insert(r.mix.end(), b.begin(), b.end());
            }
        }
        return r;
    }
};

bool sliding(int32_t action) { return action == AN_WALL_SLIDE || action == AN_WALL_CLING; }

} // namespace

TEST_F(SoundPlay, EachStepSoundsWhatItAskedForAndTheWorldNeverHearsIt)
{
    ASSERT_TRUE(startSoundModule(toneBank()));
    loadDemoLevel();
    PlayRecord played = run(GAME_STATE_PLAY);
    ASSERT_EQ(played.mix.size(), size_t(STEPS) * STEP_FRAMES * 2);

    int asked[SFX_EVENTS] = {}, slides = 0, wrong = 0;
    for (int k = 0; k < STEPS; k++) {
        for (int id = 0; id < SFX_EVENTS; id++) {
            if (!soundIdNames[id])
                continue;
            asked[id] += played.asked[(size_t)k][(size_t)id];
            double expected = played.asked[(size_t)k][(size_t)id] ? ONE_SHOT_LEVEL : 0.0;
            double heard = toneInStep(played.mix, 0, oneShotTone(id), k);
            if (std::abs(heard - expected) > 0.01 && wrong++ < 10)
                ADD_FAILURE() << "step " << k << ": " << soundIdNames[id] << " at " << heard << ", expected "
                              << expected;
        }
        double music = toneInStep(played.mix, 0, musicTone(1), k);
        if (std::abs(music - MUSIC_LEVEL * MUSIC_BUS_VOLUME) > 0.005 && wrong++ < 10)
            ADD_FAILURE() << "step " << k << ": the level's music at " << music;
        for (double loop : {SAW_TONE, GHOST_IDLE_TONE, GHOST_CHASE_TONE, musicTone(1, true)})
            if (toneInStep(played.mix, 0, loop, k) > 0.005 && wrong++ < 10)
                ADD_FAILURE() << "step " << k << ": " << loop << " Hz sounds, with nothing to play it";
        // The slide's volume moves over the step after a change; between changes it is wholly on or off.
        if (k > 0 && sliding(played.actions[(size_t)k]) == sliding(played.actions[(size_t)k - 1])) {
            bool on = sliding(played.actions[(size_t)k]);
            slides += on;
            double slide = toneInStep(played.mix, 0, SLIDE_TONE, k);
            if (std::abs(slide - (on ? LOOP_LEVEL : 0.0)) > 0.005 && wrong++ < 10)
                ADD_FAILURE() << "step " << k << ": the wall slide at " << slide << " in action "
                              << played.actions[(size_t)k];
        }
    }
    EXPECT_GT(asked[SND_JUMP], 5) << "she jumped";
    EXPECT_GT(asked[SND_DOUBLEJUMP], 1) << "and jumped again in the air";
    EXPECT_GT(asked[SND_LAND], 5) << "and landed";
    EXPECT_GT(slides, 10) << "and slid down the wall";
    EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY);

    // The recording replayed with sound on and with sound off reaches the same world at every step.
    PlayRecord on = run(GAME_STATE_REPLAY, played.bytes);
    EXPECT_EQ(firstHashDifference(on.hashes, played.hashes), "") << "the replay follows the play";
    sndCleanup();
    SOUND_FLAG = 0;
    srTestTraceBegin();
    PlayRecord off = run(GAME_STATE_REPLAY, played.bytes);
    EXPECT_EQ(std::string(srTestTraceTake()), "") << "sound off calls no runtime";
    EXPECT_EQ(firstHashDifference(off.hashes, on.hashes), "");
}
