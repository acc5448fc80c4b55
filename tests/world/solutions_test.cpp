// The solution runs of tools/levels/solutions proven: each plays from its level's start to the level end (or the
// lesson's pass) at the step and with the figures it states, its level's scripts take every page, the world is
// the same at every step played headless, replayed through the main loop at speeds 1, 2, 4 and 16 (across the
// restores its recording marks) and played under FORCE_30FPS; and naive players never reach the end.
#include "content/solution.h"
#include "game/mainloop.h"
#include "render/gldevice.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/limiter.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "solve/solverun.h"
#include "support/levellist.h"
#include "support/worldfixture.h"
#include "support/worldstate.h"
#include "world/agent.h"
#include "world/girl.h"
#include "world/objects.h"
#include "world/registry.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

std::string solutionFolder()
{
    const char* source = getenv("QUORVANE_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tools/levels/solutions";
}

struct Script {
    std::string file;
    SolutionScript script;
};

// Every script of the folder, sorted by name; those that do not parse are reported in `errors`.
std::vector<Script> allScripts(std::vector<std::string>* errors = nullptr)
{
    std::vector<Script> scripts;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(solutionFolder(), ec)) {
        if (e.path().extension() != ".txt")
            continue;
        Script s{e.path().filename().string(), {}};
        std::string why;
        if (loadSolutionFile(e.path().string(), s.script, why))
            scripts.push_back(s);
        else if (errors)
            errors->push_back(why);
    }
    std::sort(scripts.begin(), scripts.end(), [](const Script& a, const Script& b) { return a.file < b.file; });
    return scripts;
}

std::vector<Script> scriptsOf(LevelId id)
{
    std::vector<Script> of;
    for (const Script& s : allScripts())
        if (s.script.family == id.family && s.script.level == id.level)
            of.push_back(s);
    return of;
}

// The limiter's clock, run by hand: no pass waits.
uint64_t fakeClock = 0;
uint64_t fakeMicros() { return fakeClock += 1000; }
void fakeSleep(uint64_t until) { fakeClock = until; }

// The demo content, the runner in the game's calls, a GL device that draws nothing, and the loop's clock run by
// hand; everything put back after.
struct SolutionProof : ::testing::TestWithParam<LevelId> {
    GLDeviceTable savedGL{};
    uint64_t (*savedMicros)() = nullptr;
    void (*savedSleep)(uint64_t) = nullptr;

    void SetUp() override
    {
        resetForDemoPlay();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        inputInit();
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        aiInit();
        ASSERT_EQ(errorRaised, 0) << "the demo's object files load";
        savedGL = GLDevice;
        solveHeadlessGL();
        savedMicros = loopMicros;
        savedSleep = loopSleepUntil;
        loopMicros = fakeMicros;
        loopSleepUntil = fakeSleep;
        solveConnect();
    }
    void TearDown() override
    {
        solveRelease();
        FORCE_30FPS = 0;
        REPLAY_SPEED = 1;
        loopMicros = savedMicros;
        loopSleepUntil = savedSleep;
        GLDevice = savedGL;
        inputCleanup();
        SDL_Quit();
        cellClear();
        TUTORIAL_FLAG = 0;
        EASY_FLAG = 0;
        GAME_STATE = GAME_STATE_MENU;
    }
};

// One run of a script: the world hash as each step begins (the world after the steps before it) and once more
// after the last, the outcome and the figures.
struct Played {
    std::vector<uint64_t> hashes;
    SolveOutcome outcome = SOLVE_PLAYING;
    SolutionFigures figures;
};

// Hands that hold the script's keys and note the world as each step begins.
SolveHands recordingHands(const std::vector<uint16_t>& keys, std::vector<uint64_t>& hashes)
{
    return [&keys, &hashes](int32_t step) {
        hashes.push_back(worldHash());
        return step < static_cast<int32_t>(keys.size()) ? keys[static_cast<size_t>(step)] : uint16_t{0};
    };
}

bool goesOn(SolveOutcome o) { return o == SOLVE_PLAYING || o == SOLVE_DEAD; }

Played finish(Played p)
{
    p.outcome = solveOutcome();
    p.figures = solveFigures();
    // After the end of a level the loop runs no world step; after a lesson's pass it may run one more.
    if (p.outcome == SOLVE_ENDED && !TUTORIAL_FLAG)
        p.hashes.push_back(worldHash());
    return p;
}

// The game's play step without drawing, as the runner steps it.
Played playHeadless(const SolutionScript& s, const std::vector<uint16_t>& keys)
{
    Played p;
    solveStart(s.family, s.level, recordingHands(keys, p.hashes));
    while (solveStepsPlayed() < static_cast<int32_t>(keys.size()) && goesOn(solveOutcome()))
        solveStep();
    return finish(std::move(p));
}

// The same keys through the game's main loop, every frame drawn (onto the device that draws nothing), with or
// without FORCE_30FPS's extra step.
Played playThroughLoop(const SolutionScript& s, const std::vector<uint16_t>& keys, bool force30)
{
    Played p;
    FORCE_30FPS = force30;
    solveStart(s.family, s.level, recordingHands(keys, p.hashes));
    while (solveStepsPlayed() < static_cast<int32_t>(keys.size()) && goesOn(solveOutcome()) &&
           GAME_STATE == GAME_STATE_PLAY)
        mainLoopPass();
    FORCE_30FPS = 0;
    return finish(std::move(p));
}

// The recording replayed through the main loop at a replay speed, drawing every speed-th step.
Played replayThroughLoop(const std::vector<uint8_t>& bytes, int32_t level, int32_t speed)
{
    Played p;
    std::copy(bytes.begin(), bytes.end(), RawInput);
    RawInputIndex = static_cast<int32_t>(bytes.size());
    RawInputLevel = level;
    const std::vector<uint16_t> none;
    solveStartReplay(recordingHands(none, p.hashes));
    REPLAY_SPEED = speed;
    while (GAME_STATE == GAME_STATE_REPLAY && solveStepsPlayed() <= RawInputIndex)
        mainLoopPass();
    return finish(std::move(p));
}

// The first step at which a run's world differs from the headless one's (whose step `offset` is this run's
// first), or "" when they agree.
std::string firstDifference(const Played& got, const Played& want, size_t offset, size_t from)
{
    if (want.hashes.size() != got.hashes.size() + offset)
        return "it runs " + std::to_string(got.hashes.size()) + " steps, the headless play " +
            std::to_string(want.hashes.size() - offset);
    for (size_t k = from; k < got.hashes.size(); k++)
        if (got.hashes[k] != want.hashes[offset + k])
            return "the world differs as step " + std::to_string(offset + k + 1) + " begins";
    return "";
}

std::string figuresText(const SolutionFigures& f) { return solutionFiguresText(f); }

// The pages of the level, and those the run took, by agent id.
void notePages(std::set<int32_t>& all, std::set<int32_t>& taken)
{
    for (int32_t i = 0; i < objLenCURRENT_LEVEL; i++)
        if (ais[i].type == AI_PAGE) {
            all.insert(i);
            if (ais[i].health <= 0)
                taken.insert(i);
        }
}

} // namespace

TEST(Solutions, EveryScriptParsesAndNamesALevel)
{
    std::vector<std::string> errors;
    std::vector<Script> scripts = allScripts(&errors);
    for (const std::string& e : errors)
        ADD_FAILURE() << e;
    EXPECT_FALSE(scripts.empty()) << "no solution runs in " << solutionFolder();
}

// quorvane-solve reads the content itself, under its silent GL: the frame table's lists must still get names.
TEST(Solutions, TheRunnerLoadsTheDemoContentWithoutAWindow)
{
    resetForDemoPlay();
    const GLDeviceTable saved = GLDevice;
    solveHeadlessGL();
    std::string error;
    EXPECT_TRUE(solveLoadContent(buildDir(), error)) << error;
    EXPECT_EQ(errorRaised, 0);
    GLDevice = saved;
    errorRaised = 0;
    loadDemoFrames();
}

TEST_P(SolutionProof, ReachesItsEndTheSameWayAtEverySpeed)
{
    const LevelId id = GetParam();
    const std::vector<Script> scripts = scriptsOf(id);
    if (scripts.empty())
        FAIL() << levelText(id) << " has no solution run in " << solutionFolder();

    std::set<int32_t> pages, taken;
    for (const Script& sc : scripts) {
        SCOPED_TRACE(sc.file);
        const SolutionScript& s = sc.script;
        const std::vector<uint16_t> keys = solutionExpand(s);

        // 1. Headless, as the runner plays it: the end at the stated step, with the stated figures.
        const Played played = playHeadless(s, keys);
        ASSERT_EQ(played.outcome, SOLVE_ENDED)
            << "the script ran out after " << solveStepsPlayed() << " steps: " << solveWhere();
        EXPECT_EQ(figuresText(played.figures), figuresText(s.expected));
        notePages(pages, taken);
        const std::vector<uint8_t> bytes(RawInput, RawInput + RawInputIndex);
        // Every continue from a checkpoint is marked in the recording, so a replay restores at the same step.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), REPLAY_RESPAWN_MARK), played.figures.deaths);

        // 2. Under FORCE_30FPS, two steps to a pass, every second one drawn.
        const Played force30 = playThroughLoop(s, keys, true);
        EXPECT_EQ(figuresText(force30.figures), figuresText(s.expected)) << "under FORCE_30FPS";
        EXPECT_EQ(firstDifference(force30, played, 0, 0), "") << "under FORCE_30FPS";

        if (s.family != FAMILY_STORY) {
            // Novice levels and lessons have no replays: the loop drawing every step stands in for them.
            const Played drawn = playThroughLoop(s, keys, false);
            EXPECT_EQ(figuresText(drawn.figures), figuresText(s.expected)) << "drawing every step";
            EXPECT_EQ(firstDifference(drawn, played, 0, 0), "") << "drawing every step";
            continue;
        }
        // 3. The recording of the last attempt (a restart starts it again) replayed at each speed; its first
        // world, right after a restart, lies inside a step of the headless play and is not compared.
        const size_t offset = played.hashes.size() - 1 - bytes.size();
        for (int32_t speed : {1, 2, 4, 16}) {
            const Played replayed = replayThroughLoop(bytes, s.level, speed);
            ASSERT_EQ(replayed.outcome, SOLVE_ENDED) << "the replay at speed " << speed << " ends at the level end";
            SolutionFigures want = s.expected;
            want.end = static_cast<int32_t>(bytes.size());
            EXPECT_EQ(figuresText(replayed.figures), figuresText(want)) << "replay at speed " << speed;
            EXPECT_EQ(firstDifference(replayed, played, offset, offset == 0 ? 0 : 1), "")
                << "replay at speed " << speed;
        }
    }
    EXPECT_EQ(taken, pages) << levelText(id) << ": its scripts take " << taken.size() << " of its " << pages.size()
                            << " pages";
}

TEST_P(SolutionProof, NaivePlayersNeverReachTheEnd)
{
    const LevelId id = GetParam();
    // Story level 1 holds only plain running off; the later story and the bonus levels hold off all of them.
    if (id.family != FAMILY_STORY)
        GTEST_SKIP() << levelText(id) << " is no story or bonus level";
    struct Naive {
        std::string name;
        SolveHands hands;
    };
    std::vector<Naive> naive = {{"holding right", [](int32_t) { return uint16_t{KEY_RIGHT}; }}};
    if (id.level >= 2) {
        for (int32_t k = 8; k <= 60; k++)
            // The jump held through the first half of every k steps: short hops to full jumps, and double jumps.
            naive.push_back({"holding right, jump every " + std::to_string(k) + " steps", [k](int32_t step) {
                                 return uint16_t(KEY_RIGHT | (step % k < (k + 1) / 2 ? KEY_JUMP : 0));
                             }});
        naive.push_back({"holding right, attack and jump in turn",
                         [](int32_t step) { return uint16_t(KEY_RIGHT | (step % 2 ? KEY_JUMP : KEY_ATTACK)); }});
    }
    constexpr int32_t TEN_MINUTES = 10 * 60 * 60;
    // A run that finds no tile it has not stood in for a minute is stuck for good: its hands repeat.
    constexpr int32_t STUCK = 60 * 60;
    for (const Naive& n : naive) {
        solveStart(id.family, id.level, n.hands);
        std::set<std::pair<int32_t, int32_t>> visited;
        int32_t lastNew = 0;
        while (solveStepsPlayed() < TEN_MINUTES && solveOutcome() == SOLVE_PLAYING &&
               solveStepsPlayed() - lastNew < STUCK) {
            solveStep();
            int32_t col, row;
            solveMapCell(girlAI->x, girlAI->y, &col, &row);
            if (visited.insert({col, row}).second)
                lastNew = solveStepsPlayed();
        }
        EXPECT_NE(solveOutcome(), SOLVE_ENDED)
            << levelText(id) << ": " << n.name << " reaches the end after " << solveStepsPlayed() << " steps";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SolutionProof, ::testing::ValuesIn(allLevels()),
                         [](const ::testing::TestParamInfo<LevelId>& info) {
                             return std::string(solutionFamilyName(info.param.family)) + "_" +
                                 std::to_string(info.param.level);
                         });
