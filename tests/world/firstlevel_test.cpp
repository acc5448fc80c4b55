// A level played from its start: a scripted play on a fixture level repeats exactly and replays exactly from
// the bytes that record it, a scripted fight on the first demo level replays to its world at every step, and
// thirty seconds of keyboard play on that level, recorded by the input step, replay headless to the same world
// at every step.
#include "audio/sound.h"
#include "effects/particle.h"
#include "frontend/screens.h"
#include "game/level.h"
#include "game/step.h"
#include "render/camera.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "support/glrecorder.h"
#include "support/particlefixture.h"
#include "support/requests.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "support/worlddriver.h"
#include "support/worldfixture.h"
#include "support/worldstate.h"
#include "tutorial/tutorial.h"
#include "world/girl.h"
#include "world/objects.h"
#include "world/passes.h"
#include "world/registry.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The first step at which two runs differ, or -1.
int firstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i] != b[i])
            return (int)i;
    return a.size() == b.size() ? -1 : (int)std::min(a.size(), b.size());
}

// A scripted input of n steps: runs both ways, jumps held and tapped, double jumps, crouches, slides, looks.
std::vector<InputState> scriptedInput(int n)
{
    std::vector<InputState> s((size_t)n);
    for (int i = 0; i < n; i++) {
        InputState& in = s[(size_t)i];
        int phase = i % 200;
        in.moveX = phase < 120 ? 1 : phase < 150 ? -1 : 0;
        in.jump = (i % 37) < 12 || (i % 53) == 20 ? 1u : 0u;
        in.moveY = phase >= 170 && phase < 185 ? 1 : phase >= 190 ? -1 : 0; // down, then up
        in.attack = (i % 41) == 7 ? 1u : 0u;
        in.lookX = (i / 100) % 5 == 3 ? 1 : 0;
        in.lookY = (i / 150) % 4 == 2 ? -1 : 0;
    }
    return s;
}

struct FirstLevel : ::testing::Test {
    void SetUp() override { resetForDemoPlay(); }
    void TearDown() override
    {
        cellClear();
        GAME_STATE = GAME_STATE_MENU;
    }
};

} // namespace

TEST_F(FirstLevel, ScriptedPlayRepeatsAndReplaysFromItsBytes)
{
    // Floor, a wall, a ledge, an ice strip and a door, as level 3 of the standard set.
    std::vector<std::string> rows(72, std::string(128, '#'));
    for (int r = 20; r < 50; r++)
        rows[(size_t)r].replace(40, 50, std::string(50, '.'));
    rows[40].replace(60, 8, "########");
    rows[49].replace(70, 12, std::string(12, '~'));
    for (int r = 30; r < 50; r++)
        rows[(size_t)r][84] = '#';
    useHomeAsContent();
    ASSERT_TRUE(writeLevelMap("mapData", 3, rows));
    ASSERT_TRUE(loadObjectFixture(OBJECTS_NORMAL, 3,
                                  {objectAt(AI_GIRL, 45 * 32 + 16, 48 * 32 + 31, 0, 1),
                                   objectAt(AI_DOOR, 88 * 32 + 16, 48 * 32 + 31),
                                   objectAt(AI_PAGE, 62 * 32 + 16, 39 * 32 + 31)}));
    const std::vector<InputState> script = scriptedInput(600);
    GAME_STATE = GAME_STATE_PLAY;
    CURRENT_LEVEL = 3;

    auto play = [&](std::vector<WorldState>* states) {
        startLevel(3, 1);
        EXPECT_EQ(errorRaised, 0);
        std::vector<uint64_t> hashes;
        for (const InputState& in : script) {
            *in_cur = in;
            worldStep(0, nullptr);
            hashes.push_back(worldHash());
            if (states)
                states->push_back(captureWorld());
        }
        return hashes;
    };
    std::vector<WorldState> first;
    std::vector<uint64_t> a = play(&first);
    EXPECT_GT(std::fabs(girlAI->x - (45 * 32 + 16)), 200.0f) << "the play went somewhere";
    std::vector<uint64_t> b = play(nullptr);
    int d = firstDifference(a, b);
    EXPECT_EQ(d, -1) << "the second run differs at step " << d;

    // The bytes a recording keeps of that input, played back through the playback's decoding.
    std::vector<uint8_t> bytes;
    for (const InputState& in : script)
        bytes.push_back(replayEncodeFrame(&in, false));
    startLevel(3, 1);
    bool reported = false;
    std::vector<uint64_t> c = driveWorld(bytes, applyRecordedByte, [&](int step) {
        if (reported)
            return;
        std::string diff = worldDifferenceNow(first[(size_t)step]);
        if (!diff.empty()) {
            reported = true;
            ADD_FAILURE() << "step " << step << ": " << diff;
        }
    });
    EXPECT_EQ(firstDifference(a, c), -1);
}

namespace {

// Recorded bytes as runs: (byte, steps).
std::vector<uint8_t> runs(const std::vector<std::pair<uint8_t, int>>& script)
{
    std::vector<uint8_t> bytes;
    for (const auto& [byte, n] : script)
        bytes.insert(bytes.end(), static_cast<size_t>(n), byte);
    return bytes;
}

struct DemoFight : FirstLevel {
    void SetUp() override
    {
        FirstLevel::SetUp();
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        aiInit();
        ASSERT_EQ(errorRaised, 0) << "the demo's object files load";
        GAME_STATE = GAME_STATE_PLAY;
        CURRENT_LEVEL = 1;
    }
};

} // namespace

TEST_F(DemoFight, ScriptedFightReplaysToItsWorldAtEveryStep)
{
    // Input bytes: move digit + 3 x vertical digit + 9 attack + 18 jump.
    constexpr uint8_t NONE = 0, RIGHT = 2, DOWN = 6, ATTACK = 9, JUMP = 18;
    // Run at the training dummy, punch it, kick it away, jump onto the ledge, crouch and punch there, then dash
    // off the ledge past the stretch that stands below it, which strikes her.
    const std::vector<uint8_t> bytes =
        runs({{NONE, 45}, {RIGHT, 30},         {RIGHT + ATTACK, 1}, {RIGHT, 1},  {RIGHT + ATTACK, 1},
              {RIGHT, 1}, {RIGHT + ATTACK, 1}, {RIGHT, 1},          {NONE, 12},  {ATTACK, 1},
              {NONE, 25}, {RIGHT + JUMP, 14},  {NONE, 25},          {RIGHT, 8},  {DOWN + ATTACK, 3},
              {DOWN, 20}, {NONE, 30},          {RIGHT + ATTACK, 1}, {NONE, 1},   {RIGHT + ATTACK, 1},
              {NONE, 1},  {RIGHT + ATTACK, 1}, {NONE, 1},           {ATTACK, 1}, {NONE, 60}});
    startLevel(1, 1);
    AiAgent* dummy = nullptr;
    for (AiAgent* s = aiTypeHead[AI_STRETCH]; s; s = s->typeNext)
        if (s->param == 100)
            dummy = s;
    ASSERT_NE(dummy, nullptr) << "the meadow's training dummy";
    std::vector<WorldState> played;
    std::vector<uint64_t> hashes;
    int32_t lowestHealth = 100, mostBits = 0;
    {
        RequestRecorder requests;
        hashes = driveWorld(bytes, applyRecordedByte, [&](int) {
            played.push_back(captureWorld());
            lowestHealth = std::min(lowestHealth, girlAI->health);
            mostBits = std::max(mostBits, liveBits());
        });
        EXPECT_LT(dummy->health, 100) << "her punches struck the dummy";
        EXPECT_GE(requests.count(REQUEST_SOUND, SND_HIT_IMPACT), 1u);
        EXPECT_GE(requests.count(REQUEST_SOUND, SND_KICKHIT), 1u) << "and a kick";
        EXPECT_GE(requests.count(REQUEST_SOUND, SND_STRETCHATTACK), 1u) << "a stretch struck back";
        EXPECT_LT(lowestHealth, 100) << "and hurt her";
    }
    // The blood of it flew and lies on the floor, and the replay below has to repeat every bit and stain.
    int32_t stained = 0;
    for (int32_t i = 0; i < TILEMAP_X * TILEMAP_Y; i++)
        stained += mapGraphical[i] > 200;
    EXPECT_GT(mostBits, 100);
    EXPECT_GT(stained, 3);

    startLevel(1, 1);
    bool reported = false;
    std::vector<uint64_t> replayed = driveWorld(bytes, applyRecordedByte, [&](int step) {
        if (reported)
            return;
        std::string diff = worldDifferenceNow(played[(size_t)step]);
        if (!diff.empty()) {
            reported = true;
            ADD_FAILURE() << "step " << step << ": " << diff;
        }
    });
    EXPECT_EQ(firstDifference(hashes, replayed), -1);
}

namespace {

// Keyboard play on the first demo level through the real input step, with SDL's queue under the dummy video
// driver.
struct KeyboardPlay : FirstLevel {
    struct KeyEvent {
        int step;
        int32_t slot; // the binding in inArray
        bool down;
    };
    std::vector<KeyEvent> events;

    void SetUp() override
    {
        FirstLevel::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        inputInit();
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        aiInit();
        ASSERT_EQ(errorRaised, 0) << "the demo's object files load";
    }
    void TearDown() override
    {
        inputCleanup();
        SDL_Quit();
        FirstLevel::TearDown();
    }
    void hold(int32_t slot, int from, int to)
    {
        events.push_back({from, slot, true});
        events.push_back({to, slot, false});
    }
    static void push(int32_t slot, bool down)
    {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = inArray[slot];
        SDL_PushEvent(&e);
    }
    // One pass of play or replay without the drawing: the input step, then the game's simulation step.
    static void step()
    {
        input();
        simulationStep(false);
    }
    void startPlay(int32_t state)
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        nukeInput();
        leftFlag = rightFlag = upFlag = downFlag = 0;
        gameFocused = 1;
        GAME_STATE = state;
        CURRENT_LEVEL = 1;
        startLevel(1, 1);
    }
    // The recorded play up to and including step `last`, with the world hash after each step.
    std::vector<uint64_t> play(int steps, const std::function<void(int)>& after = nullptr)
    {
        startPlay(GAME_STATE_PLAY);
        std::vector<uint64_t> hashes;
        for (int i = 0; i < steps; i++) {
            for (const KeyEvent& e : events)
                if (e.step == i)
                    push(e.slot, e.down);
            step();
            hashes.push_back(worldHash());
            if (after)
                after(i);
        }
        return hashes;
    }
    std::vector<uint64_t> replay(int steps, const std::function<void(int)>& after = nullptr)
    {
        startPlay(GAME_STATE_REPLAY);
        std::vector<uint64_t> hashes;
        for (int i = 0; i < steps; i++) {
            step();
            hashes.push_back(worldHash());
            if (after)
                after(i);
        }
        return hashes;
    }
};

} // namespace

TEST_F(KeyboardPlay, ThirtySecondsOfPlayReplayToTheSameWorldAtEveryStep)
{
    // One step more than thirty seconds, so the girl's ring of her last four horizontal inputs ends elsewhere
    // than it starts; and the recorded play and its replay each follow other play.
    constexpr int STEPS = 30 * 60 + 1;
    // Run right over the meadow, into its stretches, with held and tapped jumps and double jumps, stop, crouch,
    // turn back, look around, slide.
    hold(IN_KB_M_RT, 40, 700);
    for (int t = 70; t < 700; t += 55) {
        hold(IN_KB_JUMP, t, t + (t % 2 ? 25 : 4));
        if (t % 110 == 70)
            hold(IN_KB_JUMP, t + 30, t + 40); // the second jump in the air
    }
    hold(IN_KB_M_DN, 720, 760);
    hold(IN_KB_M_LF, 780, 900);
    hold(IN_KB_C_UP, 910, 980);
    hold(IN_KB_C_RT, 990, 1040);
    hold(IN_KB_M_RT, 1050, 1790);
    hold(IN_KB_M_DN, 1100, 1130); // a slide after a long run
    for (int t = 1150; t < 1780; t += 47)
        hold(IN_KB_JUMP, t, t + 18);
    hold(IN_KB_ATTACK, 1300, 1310);

    // Forty seconds of earlier play, the last steps running left, as a session before the recorded one.
    hold(IN_KB_M_LF, 2300, 2399);
    play(2399);
    events.pop_back();
    events.pop_back();

    float startX = 0.0f, minY = 1e9f, startY = 0.0f, furthest = 0.0f;
    int32_t lowestHealth = 100;
    std::vector<uint64_t> played = play(STEPS, [&](int i) {
        if (i == 0) {
            startX = girlAI->x;
            startY = girlAI->y;
        }
        minY = std::fmin(minY, girlAI->y);
        furthest = std::fmax(furthest, girlAI->x - startX);
        lowestHealth = std::min(lowestHealth, girlAI->health);
    });
    ASSERT_EQ(RawInputIndex, STEPS) << "one recorded byte per step";
    EXPECT_GT(furthest, 1000.0f) << "she ran into the level";
    EXPECT_LT(lowestHealth, 100) << "and met its stretches, or its spikes";
    EXPECT_LT(minY, startY - 100.0f) << "and jumped";
    EXPECT_GT(cameraPosition[0], 1000.0f) << "the camera followed her";

    // The level end codes the recording; a replay expands it again and plays it from its first byte.
    encodeRecording();
    ASSERT_GE(RecCompressedInd, 1);
    ASSERT_TRUE(decodeRecording());
    ASSERT_EQ(RawInputIndex, STEPS);
    // More play between the recording and its replay, which records over the bytes: they are put back.
    std::vector<uint8_t> recorded(RawInput, RawInput + STEPS);
    play(1003);
    std::copy(recorded.begin(), recorded.end(), RawInput);
    RawInputIndex = STEPS;
    std::vector<uint64_t> replayed = replay(STEPS);
    int d = firstDifference(played, replayed);
    if (d >= 0) {
        // Run both to that step again and name the first field that differs.
        WorldState live, back;
        play(d + 1, [&](int i) {
            if (i == d)
                live = captureWorld();
        });
        encodeRecording();
        decodeRecording();
        replay(d + 1, [&](int i) {
            if (i == d)
                back = captureWorld();
        });
        FAIL() << "step " << d << ": " << worldDifference(back, live);
    }

    // The comparison sees a single changed byte: left instead of right at step 100, in her first run.
    encodeRecording();
    decodeRecording();
    ASSERT_EQ(RawInput[100] % 3, 2) << "right is held at step 100";
    RawInput[100] = (uint8_t)(RawInput[100] - 1);
    EXPECT_EQ(firstDifference(played, replay(STEPS)), 100);
}
