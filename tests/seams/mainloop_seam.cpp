// The main loop's dispatch per state, its step and its frame limiter, with every pass and the clock replaced
// by recorders. This program links the loop, its step, the limiter, the settings and the log alone.
#include "game/mainloop.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// ---- recorders in place of the passes of the other subsystems ----
int32_t CURRENT_FRAME = 0;

static std::vector<std::string> calls;
static std::function<void(const std::string&)> onCall;
static uint64_t fakeClock = 0;       // microseconds
static uint32_t workPerPass = 0;     // milliseconds the recorded work takes, charged at the first input
static std::vector<uint32_t> delays; // milliseconds

static void record(const char* name)
{
    calls.push_back(name);
    if (onCall)
        onCall(name);
}

void input()
{
    fakeClock += workPerPass * 1000u;
    // The real input step advances the level's clock in play and replay.
    if (GAME_STATE == GAME_STATE_PLAY || GAME_STATE == GAME_STATE_REPLAY)
        CURRENT_FRAME++;
    record("input");
}
void renderCamera() { record("renderCamera"); }
int32_t HurtPulse = 0;
void glslShaderStep(int32_t*) { record("glslShaderStep"); }
void aiDetermine() { record("aiDetermine"); }
void aiExecute() { record("aiExecute"); }
void doParticleAi() { record("doParticleAi"); }
void doHud() { record("doHud"); }
void render() { record("render"); }
void renderSwapBuffers() { record("swap"); }
void updateScreens() { record("updateScreens"); }
void renderScreens() { record("renderScreens"); }
void tutAiDetermine() { record("tutAiDetermine"); }
void tutAiExecute() { record("tutAiExecute"); }
void tutRender() { record("tutRender"); }
void tutFinishStep() { record("tutFinishStep"); }
void sndUpdate() { record("sndUpdate"); }

static uint64_t fakeMicros() { return fakeClock; }
static void fakeSleepUntil(uint64_t t)
{
    delays.push_back((uint32_t)((t - fakeClock) / 1000u));
    fakeClock = t;
}

// Sets the bounds of a pass of the given work, in milliseconds, for waitlimit alone.
static void passOf(uint32_t work)
{
    passStartUs = 100000;
    passEndUs = passStartUs + work * 1000u;
    oldTime = (uint32_t)(passStartUs / 1000);
    now = (uint32_t)(passEndUs / 1000);
}

namespace {

void resetLoop()
{
    configResetDefaults();
    GAME_STATE = GAME_STATE_MENU; // a test that quits leaves GAME_STATE_QUIT, which waits for nothing
    calls.clear();
    delays.clear();
    onCall = nullptr;
    fakeClock = 1000000;
    workPerPass = 0;
    loopMicros = fakeMicros;
    loopSleepUntil = fakeSleepUntil;
    TUTORIAL_FLAG = 0;
    CURRENT_FRAME = 0;
    REPLAY_SPEED = 1;
    swapPacesLoop = 0;
    FRAMES_MS_OVERFLOW = 0;
    msIndex = 0;
    for (int32_t& m : ms)
        m = 0;
}

std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& c : v)
        s += (s.empty() ? "" : " ") + c;
    return s;
}

const char* const PLAY_STEP = "input renderCamera glslShaderStep aiDetermine aiExecute doParticleAi doHud";
const char* const TUT_STEP =
    "input renderCamera glslShaderStep tutAiDetermine tutAiExecute doParticleAi doHud tutFinishStep";

struct DispatchCase {
    const char* name;
    int32_t state;
    int32_t force30;
    int32_t tutorial;
    std::function<void(const std::string&)> hook;
    std::string expected;
};

} // namespace

TEST(MainLoop, DispatchesOnePassPerState)
{
    auto menuToPlay = [](const std::string& c) {
        if (c == "updateScreens" && GAME_STATE == GAME_STATE_MENU)
            GAME_STATE = GAME_STATE_PLAY;
    };
    auto lessonEnds = [](const std::string& c) {
        if (c == "tutFinishStep")
            TUTORIAL_FLAG = 0; // the end the script asked for, carried out after the step's passes
    };
    const DispatchCase cases[] = {
        {"menu", GAME_STATE_MENU, 0, 0, nullptr, "input updateScreens renderScreens swap sndUpdate"},
        {"menu, 30 fps", GAME_STATE_MENU, 1, 0, nullptr,
         "input updateScreens input updateScreens renderScreens swap sndUpdate"},
        {"play", GAME_STATE_PLAY, 0, 0, nullptr, std::string(PLAY_STEP) + " render swap sndUpdate"},
        {"play, 30 fps: two whole steps, one frame", GAME_STATE_PLAY, 1, 0, nullptr,
         std::string(PLAY_STEP) + " sndUpdate " + PLAY_STEP + " render swap sndUpdate"},
        {"replay, 30 fps: no extra step", GAME_STATE_REPLAY, 1, 0, nullptr,
         std::string(PLAY_STEP) + " render swap sndUpdate"},
        {"the extra step changes the state", GAME_STATE_MENU, 1, 0, menuToPlay,
         std::string("input updateScreens ") + PLAY_STEP + " render swap sndUpdate"},
        {"tutorial in play", GAME_STATE_PLAY, 0, 1, nullptr,
         std::string(TUT_STEP) + " render tutRender swap sndUpdate"},
        {"tutorial in a replay state", GAME_STATE_REPLAY, 0, 1, nullptr,
         std::string(TUT_STEP) + " render tutRender swap sndUpdate"},
        {"tutorial, 30 fps", GAME_STATE_PLAY, 1, 1, nullptr,
         std::string(TUT_STEP) + " sndUpdate " + TUT_STEP + " render tutRender swap sndUpdate"},
        {"a lesson that ends in its step draws nothing", GAME_STATE_PLAY, 0, 1, lessonEnds,
         std::string(TUT_STEP) + " sndUpdate"},
        {"the menu runs even with the tutorial flag", GAME_STATE_MENU, 0, 1, nullptr,
         "input updateScreens renderScreens swap sndUpdate"},
        {"an unknown state does nothing", 7, 1, 0, nullptr, ""},
    };
    for (const DispatchCase& c : cases) {
        resetLoop();
        GAME_STATE = c.state;
        FORCE_30FPS = c.force30;
        TUTORIAL_FLAG = c.tutorial;
        onCall = c.hook;
        mainLoopPass();
        EXPECT_EQ(joined(calls), c.expected) << c.name;
    }
}

TEST(MainLoop, ReplayDrawsOnlyEveryReplaySpeedthStep)
{
    resetLoop();
    GAME_STATE = GAME_STATE_REPLAY;
    REPLAY_SPEED = 4;
    VSYNCH_FLAG = 0;
    workPerPass = 2;
    std::vector<int32_t> drawnAt;
    for (int pass = 0; pass < 12; pass++) {
        calls.clear();
        delays.clear();
        mainLoopPass();
        bool drew = std::find(calls.begin(), calls.end(), "render") != calls.end();
        if (drew)
            drawnAt.push_back(CURRENT_FRAME);
        // An undrawn replay pass is not paced; a drawn one lasts its target.
        EXPECT_EQ(delays.empty(), !drew) << "pass " << pass;
    }
    EXPECT_EQ(drawnAt, (std::vector<int32_t>{4, 8, 12}));
}

TEST(MainLoop, LimiterTargetsCarryTheSixths)
{
    struct Case {
        int32_t force30;
        int32_t state;
        std::vector<uint32_t> passLengths;
    };
    const Case cases[] = {
        {0, GAME_STATE_MENU, {17, 17, 16, 17, 17, 16}},
        {1, GAME_STATE_MENU, {34, 33, 33, 34, 33, 33}},
        {1, GAME_STATE_PLAY, {34, 33, 33}},
        // A replay runs one step per pass even under FORCE_30FPS, so it is paced as one.
        {1, GAME_STATE_REPLAY, {17, 17, 16}},
    };
    for (const Case& c : cases) {
        resetLoop();
        VSYNCH_FLAG = 0;
        FORCE_30FPS = c.force30;
        GAME_STATE = c.state;
        workPerPass = 3;
        std::vector<uint32_t> lengths;
        for (size_t i = 0; i < c.passLengths.size(); i++) {
            uint64_t start = fakeClock;
            mainLoopPass();
            lengths.push_back((uint32_t)((fakeClock - start) / 1000u));
        }
        EXPECT_EQ(lengths, c.passLengths) << "FORCE_30FPS " << c.force30 << " state " << c.state;
    }
}

TEST(MainLoop, LimiterWaitsOnlyTheRestOfTheTarget)
{
    resetLoop();
    VSYNCH_FLAG = 0;
    // Work of 5, 17, 16, 16, 0 and 40 ms against targets 17, 17, 16, 17, 17, 16.
    const uint32_t work[] = {5, 17, 16, 16, 0, 40};
    const uint32_t expected[] = {12, 0, 0, 1, 17, 0};
    for (size_t i = 0; i < 6; i++) {
        passOf(work[i]);
        EXPECT_EQ(waitlimit(1, true), expected[i] * 1000u) << "pass " << i;
        EXPECT_EQ(FRAMES_MS, (int32_t)work[i]);
    }
    EXPECT_EQ(FRAMES_MS_OVERFLOW, 0);
}

// The pass in which the game is asked to quit (the menu's Quit, a closed window, a signal) ends the loop without
// the limiter's wait, in every state; its time is still kept.
TEST(MainLoop, APassThatQuitsDoesNotWait)
{
    for (int32_t state : {GAME_STATE_MENU, GAME_STATE_PLAY, GAME_STATE_REPLAY}) {
        resetLoop();
        VSYNCH_FLAG = 0;
        GAME_STATE = state;
        workPerPass = 3;
        mainLoopPass();
        ASSERT_EQ(delays.size(), 1u) << "state " << state << ": an ordinary pass waits";
        onCall = [](const std::string& name) {
            if (name == "input")
                GAME_STATE = GAME_STATE_QUIT;
        };
        mainLoopPass();
        EXPECT_EQ(delays.size(), 1u) << "state " << state << ": the quitting pass waited " << delays.back() << " ms";
        EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
        EXPECT_EQ(ms[1], 3) << "the quitting pass's time is kept";
    }
}

TEST(MainLoop, LimiterTakesAnOutOfRangeDelayAsTheNearestTheKeysSet)
{
    // Whatever set it (the settings' reader refuses such a value): a delay outside 0..288 paces like the nearest
    // value inside.
    const struct {
        int32_t delay, like;
    } cases[] = {{-2000000000, 0}, {-7, 0}, {289, 288}, {INT32_MAX, 288}};
    for (const auto& c : cases) {
        for (int steps : {1, 2}) {
            resetLoop();
            VSYNCH_FLAG = 0;
            FORCE_30FPS = steps == 2;
            WAIT_TIME_DELAY = c.like;
            passOf(0);
            uint64_t expected = waitlimit(steps, true);
            resetLoop();
            VSYNCH_FLAG = 0;
            FORCE_30FPS = steps == 2;
            WAIT_TIME_DELAY = c.delay;
            passOf(0);
            EXPECT_EQ(waitlimit(steps, true), expected) << "WAIT_TIME_DELAY " << c.delay << ", " << steps << " steps";
        }
    }
}

TEST(MainLoop, ALateWakeIsTakenOffTheNextPass)
{
    resetLoop();
    VSYNCH_FLAG = 0;
    GAME_STATE = GAME_STATE_MENU;
    workPerPass = 4;
    // Every sleep returns 300 microseconds late; the passes still start 17, 17, 16 ms apart.
    loopSleepUntil = [](uint64_t t) { fakeClock = t + 300; };
    std::vector<uint64_t> starts;
    for (int i = 0; i < 4; i++) {
        mainLoopPass();
        starts.push_back(passStartUs);
    }
    EXPECT_EQ(starts[1] - starts[0], 17000u);
    EXPECT_EQ(starts[2] - starts[1], 17000u);
    EXPECT_EQ(starts[3] - starts[2], 16000u);
}

TEST(MainLoop, VerticalSyncPacesOnlyWhenTheSwapReallyWaits)
{
    struct Case {
        int32_t vsync, force30, swapPaces;
        bool delayed;
    };
    const Case cases[] = {
        {1, 0, 1, false}, // the swap paces the loop
        {1, 0, 0, true},  // the swap interval could not be set: the limiter paces
        {1, 1, 1, true},  // two steps per frame: the limiter paces
        {0, 0, 1, true},
    };
    for (const Case& c : cases) {
        resetLoop();
        VSYNCH_FLAG = c.vsync;
        FORCE_30FPS = c.force30;
        swapPacesLoop = c.swapPaces;
        passOf(0);
        EXPECT_EQ(waitlimit(1 + c.force30, true) > 0, c.delayed)
            << "vsync " << c.vsync << " 30fps " << c.force30 << " swap paces " << c.swapPaces;
    }
}

TEST(MainLoop, PassTimesRingKeepsTheLast256)
{
    resetLoop();
    VSYNCH_FLAG = 0;
    for (int i = 0; i < 257; i++) {
        passOf((uint32_t)(i % 100 + 1));
        waitlimit(1, true);
    }
    EXPECT_EQ(msIndex, 1);
    EXPECT_EQ(ms[0], 57); // the 257th pass (i = 256) overwrote slot 0
    EXPECT_EQ(ms[1], 2);
    EXPECT_EQ(ms[255], 56);
}

TEST(MainLoop, ErrorPrintFpsDumpsThePassTimes)
{
    char home[] = "/tmp/quorvane-fps-XXXXXX";
    ASSERT_NE(mkdtemp(home), nullptr);
    setenv("HOME", home, 1);
    unsetenv("XDG_DATA_HOME");
    folderResetCache();
    const struct {
        int32_t delay;
        const char* head;
    } cases[] = {{62, "WAIT_TIME_DELAY 10.2\n"},    {0, "WAIT_TIME_DELAY 0.0\n"},
                 {288, "WAIT_TIME_DELAY 48.0\n"},   {-100, "WAIT_TIME_DELAY -16.4\n"},
                 {-3, "WAIT_TIME_DELAY -0.3\n"},    {INT32_MIN, "WAIT_TIME_DELAY -357913941.2\n"}};
    std::string expected;
    for (const auto& c : cases) {
        resetLoop();
        WAIT_TIME_DELAY = c.delay;
        ms[0] = 16;
        ms[255] = 40;
        errorPrintFPS();
        expected += c.head;
        expected += "16 ";
        for (int i = 1; i < 255; i++)
            expected += "0 ";
        expected += "40 \n";
    }
    std::ifstream f(std::string(home) + "/.local/share/Quorvane/errorLog.txt", std::ios::binary);
    std::stringstream got;
    got << f.rdbuf();
    EXPECT_EQ(got.str(), expected);
    std::filesystem::remove_all(home);
}
