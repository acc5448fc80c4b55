// A recorded play replayed through the real main loop, input step and frame limiter, against a small
// scripted world in place of the other subsystems: the world sees the same input at every step at
// any replay speed, the limiter paces replays by the steps they run, and the debug replay key starts
// a replay whose first byte meets the world's first step. This program links the loop and its step, the
// game's connections of the calls up from the ground, the input step, the replay module, the limiter, the
// settings and the log alone.
#include "frontend/frontstate.h"
#include "frontend/selection.h"
#include "game/hooks.h"
#include "game/level.h"
#include "game/mainloop.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/limiter.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/checkpointdata.h"
#include "world/passes.h"
#include "world/snapshot.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// ---- the other subsystems, as recorders and a scripted world ----
AiAgent* girlAI = nullptr;

static std::vector<std::string> calls;
void renderWindowChanged() { calls.push_back("renderWindowChanged"); }
void renderApplySwapInterval() { calls.push_back("renderApplySwapInterval"); }
void renderToggleFullScreen() { calls.push_back("renderToggleFullScreen"); }
void renderCamera() {}
int32_t HurtPulse = 0;
void glslShaderStep(int32_t*) {}
void doParticleAi() {}
void doHud() {}
void updateScreens() {}
void renderScreens() {}
void tutAiDetermine() {}
void tutAiExecute() {}
void tutRender() {}
void tutFinishStep() {}
TutorialCalls tutorialCalls;
void startLevelUnderUpdateSCSelectionNrm(int32_t) {}
void sndUpdate() {}
void renderSwapBuffers() {}

// The world: the girl walks by her input, jumps, dies at a set step and, when the player confirms,
// asks for a restore to her checkpoint, which the next input step carries out.
namespace {

struct World {
    AiAgent girl;
    int32_t steps;   // world steps run since the level start
    int32_t request; // 2: restore asked for
    float checkpointX;
    uint64_t hash;
};
World world;
std::vector<uint64_t> stepHashes; // the hash after each world step
int draws = 0;
int32_t playSteps = 0; // steps of live play, for the scripted pad

void worldReset()
{
    world = {};
    world.girl.health = 100;
    world.girl.action = AN_TITLE_POSE;
    world.checkpointX = 40.0f;
    world.girl.x = 40.0f;
    stepHashes.clear();
    girlAI = &world.girl;
}

uint64_t mix(uint64_t h, int64_t v) { return (h ^ (uint64_t)v) * 1099511628211ull; }

// The player's pad over the live steps: runs, jumps, looks, stands; presses confirm while dead.
void scriptedPad()
{
    int32_t s = playSteps++;
    in_cur->moveX = (s / 7) % 3 - 1;
    in_cur->moveY = s % 11 == 0 ? 1 : 0;
    in_cur->jump = s % 5 == 0;
    in_cur->attack = s % 13 < 2;
    in_cur->lookX = (s / 17) % 3 - 1;
    in_cur->lookY = (s / 23) % 3 - 1;
    if (world.girl.health <= 0 && s % 4 == 0)
        menuAccept |= 1;
}

} // namespace

// The girl reads her moves only while alive; dead, she waits for the confirm.
void aiDetermine()
{
    uint64_t h = mix(world.hash, menuAcceptFlag);
    h = mix(h, CURRENT_FRAME);
    if (world.girl.health <= 0) {
        world.hash = h;
        return;
    }
    h = mix(h, in_cur->moveX);
    h = mix(h, in_cur->moveY);
    h = mix(h, in_cur->lookX);
    h = mix(h, in_cur->lookY);
    h = mix(h, in_cur->jump);
    h = mix(h, in_cur->attack);
    world.hash = h;
}

void aiExecute()
{
    AiAgent& g = world.girl;
    world.steps++;
    if (world.steps == 4)
        g.action = AN_IDLE; // the level begins
    if (g.health > 0) {
        g.x += 3.0f * (float)in_cur->moveX + (in_cur->jump ? 0.5f : 0.0f);
        if (world.steps == 60 || world.steps == 150)
            g.health = 0;
    } else if (menuAcceptFlag) {
        world.request = 2;
    }
    world.hash = mix(world.hash, (int64_t)(g.x * 16.0f));
    world.hash = mix(world.hash, g.health);
    stepHashes.push_back(world.hash);
}

int32_t aiCheckPointFunction()
{
    if (world.request != 2)
        return 0;
    world.request = 0;
    world.girl.health = 100;
    world.girl.x = world.checkpointX;
    return 1;
}

void render() { draws++; }

// The checkpoint file's payload: this world has none to give.
int32_t aiSaveCheckpointDataLen() { return 4; }
void aiSaveCheckpointData(uint8_t*) {}
int32_t aiCheckpointScore() { return 0; }
bool aiLoadCheckpointData(const uint8_t*, size_t, int32_t, char*, size_t) { return false; }
void aiCommitCheckpointData() {}

static std::vector<std::pair<int, int>> startLevelCalls;
void startLevel(int level, int reload)
{
    startLevelCalls.push_back({level, reload});
    CURRENT_FRAME = 0;
    if (GAME_STATE == GAME_STATE_REPLAY) {
        RawInputStep = 0;
        REPLAY_SPEED = 1;
    } else {
        RawInputLevel = level;
        RawInputIndex = 0;
    }
    worldReset();
}

namespace {

uint64_t fakeClock = 0;       // microseconds
std::vector<uint32_t> delays; // milliseconds
uint64_t fakeMicros() { return fakeClock; }
void fakeSleepUntil(uint64_t t)
{
    delays.push_back((uint32_t)((t - fakeClock) / 1000u));
    fakeClock = t;
}

void pushKey(SDL_Keycode sym)
{
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class ReplayLoop : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        configResetDefaults();
        connectGameHooks();
        inputInit();
        ASSERT_NE(RawInput, nullptr);
        loopMicros = fakeMicros;
        loopSleepUntil = fakeSleepUntil;
        VSYNCH_FLAG = 0;
        GAME_STATE = GAME_STATE_MENU;
        errorRaised = 0;
        calls.clear();
        startLevelCalls.clear();
        char t[] = "/tmp/quorvane-replayloop-XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
        snprintf(Dir, sizeof Dir, "%s/", t);
    }
    void TearDown() override
    {
        inputCleanup();
        SDL_Quit();
        std::filesystem::remove_all(dir);
    }

    // Plays level 3 live for the given passes and returns the world hash of every step.
    std::vector<uint64_t> playLive(int passes, int32_t force30)
    {
        FORCE_30FPS = force30;
        playSteps = 0;
        inputReadController = scriptedPad;
        GAME_STATE = GAME_STATE_PLAY;
        startLevel(3, 0);
        for (int i = 0; i < passes; i++)
            mainLoopPass();
        inputReadController = [] {};
        encodeRecording();
        return stepHashes;
    }

    // Replays the encoded recording until it returns to the menu; the hashes of every world step.
    std::vector<uint64_t> replay(int32_t speed, int32_t force30, int* passes)
    {
        FORCE_30FPS = force30;
        EXPECT_TRUE(decodeRecording());
        GAME_STATE = GAME_STATE_REPLAY;
        startLevel(RawInputLevel, 1);
        REPLAY_SPEED = speed;
        *passes = 0;
        while (GAME_STATE == GAME_STATE_REPLAY && *passes < 100000) {
            mainLoopPass();
            ++*passes;
        }
        return stepHashes;
    }
};

// The first step at which the replay's world differs from the live one, or -1.
int firstDifference(const std::vector<uint64_t>& live, const std::vector<uint64_t>& replayed)
{
    size_t n = std::min(live.size(), replayed.size());
    for (size_t i = 0; i < n; i++)
        if (live[i] != replayed[i])
            return (int)i;
    return replayed.size() < live.size() ? (int)replayed.size() : -1;
}

} // namespace

TEST_F(ReplayLoop, ReplayMeetsTheLiveWorldAtEveryStepAtAnySpeed)
{
    for (int32_t liveForce30 : {0, 1}) {
        std::vector<uint64_t> live = playLive(200, liveForce30);
        const int32_t steps = liveForce30 ? 400 : 200;
        ASSERT_EQ((int32_t)live.size(), steps);
        ASSERT_EQ(RawInputIndex, steps);
        int32_t marks = (int32_t)std::count(RawInput, RawInput + steps, REPLAY_RESPAWN_MARK);
        ASSERT_GE(marks, 1) << "the script dies and continues";
        const int32_t liveFrames = CURRENT_FRAME;

        const struct {
            int32_t speed, force30;
        } runs[] = {{1, 0}, {2, 0}, {16, 0}, {1, 1}, {4, 1}};
        for (const auto& r : runs) {
            draws = 0;
            delays.clear();
            int passes = 0;
            std::vector<uint64_t> got = replay(r.speed, r.force30, &passes);
            // A replay runs one step per pass, and the pass after its last byte ends it.
            EXPECT_EQ(passes, steps + 1) << "speed " << r.speed << ", 30 fps " << r.force30;
            int d = firstDifference(live, got);
            EXPECT_EQ(d, -1) << "live at " << liveForce30 + 1 << " steps per pass, replay at speed " << r.speed
                             << ", 30 fps " << r.force30 << ": world first differs at step " << d;
            EXPECT_EQ(CURRENT_FRAME, liveFrames) << "speed " << r.speed;
            if (r.speed == 1) {
                EXPECT_EQ(draws, passes);
            } else {
                EXPECT_NEAR(draws, passes / r.speed, 5) << "speed " << r.speed; // a frame per speed steps
            }
            // Only drawn passes wait; an undrawn pass runs at once.
            EXPECT_EQ((int)delays.size(), draws) << "speed " << r.speed << ", 30 fps " << r.force30;
            // A replay pass is paced as one step also under FORCE_30FPS: 16 or 17 ms, never 33 or 34.
            for (uint32_t w : delays)
                ASSERT_LE(w, 17u) << "speed " << r.speed << ", 30 fps " << r.force30;
        }
    }
}

TEST_F(ReplayLoop, DebugReplayKeyStartsAReplayWhoseFirstByteMeetsTheFirstStep)
{
    std::vector<uint64_t> live = playLive(120, 0);
    playbackSave();
    ASSERT_EQ(errorRaised, 0);
    FORCE_30FPS = 0;

    // Without its preconditions the key does nothing.
    const struct {
        int32_t debug, screen, index;
    } refused[] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 2}};
    for (const auto& r : refused) {
        DEBUG_FLAG = r.debug;
        CURRENT_SCREEN = r.screen;
        SELECT_INDEX = r.index;
        GAME_STATE = GAME_STATE_MENU;
        pushKey(SDLK_F8);
        mainLoopPass();
        EXPECT_EQ(GAME_STATE, GAME_STATE_MENU) << "debug " << r.debug << " screen " << r.screen;
        EXPECT_EQ(startLevelCalls.size(), 1u) << "debug " << r.debug << " screen " << r.screen;
    }

    DEBUG_FLAG = 1;
    CURRENT_SCREEN = 1; // the level selection
    SELECT_INDEX = 0;
    RawInputLevel = 9;
    memset(RawInput, 0, 120);
    pushKey(SDLK_F8);
    mainLoopPass(); // a menu pass: the world does not step in it
    ASSERT_EQ(GAME_STATE, GAME_STATE_REPLAY);
    ASSERT_EQ(startLevelCalls.size(), 2u);
    EXPECT_EQ(startLevelCalls.back(), std::make_pair(3, 1));
    EXPECT_EQ(CURRENT_LEVEL, 3);
    EXPECT_EQ(RawInputStep, 0) << "no byte is played before the world's first step";
    int passes = 0;
    while (GAME_STATE == GAME_STATE_REPLAY && passes < 1000) {
        mainLoopPass();
        passes++;
    }
    EXPECT_EQ(passes, 121);
    int d = firstDifference(live, stepHashes);
    EXPECT_EQ(d, -1) << "world first differs at step " << d;

    // A missing or refused file starts no replay, even with a recording in memory, and never ends the game.
    for (bool present : {false, true}) {
        std::filesystem::remove(dir + "//playback.rpy");
        if (present) {
            FILE* f = fopen((dir + "//playback.rpy").c_str(), "wb");
            const uint8_t bad[8] = {99, 0, 0, 0, 1, 0, 0, 0};
            fwrite(bad, 1, sizeof bad, f);
            fclose(f);
        }
        GAME_STATE = GAME_STATE_MENU;
        errorRaised = 0;
        pushKey(SDLK_F8);
        mainLoopPass();
        EXPECT_EQ(GAME_STATE, GAME_STATE_MENU) << (present ? "a refused file" : "no file");
        EXPECT_EQ(startLevelCalls.size(), 2u) << (present ? "a refused file" : "no file");
        EXPECT_EQ(errorRaised, 0) << (present ? "a refused file" : "no file");
    }
}

TEST_F(ReplayLoop, WindowAndRendererKeysReachTheRenderer)
{
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    input();
    EXPECT_EQ(gameFocused, 0);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED; // the window system gave the window a new size
    SDL_PushEvent(&e);
    pushKey(SDLK_F10);
    pushKey(SDLK_F3); // not in debug: nothing
    input();
    DEBUG_FLAG = 1;
    pushKey(SDLK_F3);
    input();
    EXPECT_EQ(gameFocused, 1);
    const std::vector<std::string> want = {"renderWindowChanged", "renderWindowChanged", "renderToggleFullScreen",
                                           "renderApplySwapInterval"};
    EXPECT_EQ(calls, want);
}
