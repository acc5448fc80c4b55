// The game's own sound heard as a player hears it: the built bank through the SDL plug-in into SDL's disk driver,
// over a scripted minute: the main menu with its moves and choices, a brawl on level 1 with blows raised several
// at a time while the music plays at full volume with its hurt layer in, level 1 played through by its solution
// run, and the level end. The steps keep pace with the sound written (the driver runs faster than real time).
// Nothing clips, sound is there throughout, and every sound the script asks for near the girl is heard in its
// window, above the floor of the mix before it.
#include "audio/sound.h"
#include "content/sounddsp.h"
#include "content/solution.h"
#include "render/gldevice.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/log.h"
#include "solve/solverun.h"
#include "support/filebytes.h"
#include "support/soundfixture.h"
#include "support/worldfixture.h"
#include "world/agent.h"
#include "world/girl.h"
#include "world/registry.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

constexpr unsigned RATE = 48000;
constexpr int MENU_STEPS = 720, BRAWL_STEPS = 900, BREATH_STEPS = 90, END_STEPS = 360;

// Sets an environment variable for the test's life and puts the old value back.
struct EnvVar {
    std::string name, old;
    bool had;
    EnvVar(const char* n, const char* value) : name(n)
    {
        const char* o = getenv(n);
        had = o != nullptr;
        old = o ? o : "";
        setenv(n, value, 1);
    }
    ~EnvVar()
    {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// The blows of the brawl: raised together, unpositioned, so each sounds at full gain in both channels.
const std::vector<std::vector<int>> BRAWL = {
    {SND_HIT_IMPACT, SND_KICKHIT, SND_GIRLHIT},
    {SND_GIBBING, SND_BOMBER_DEATH, SND_HIT_COMBO_UP},
    {SND_EXPLOSION, SND_SPEARED, SND_CLAWBLOCK, SND_MISS},
    {SND_SAW_CUT, SND_SPIKE_DEATH, SND_KICKMISS, SND_GHOST_DEATH},
    {SND_CHARGEDOWNATTACKEND, SND_STABBYDROPATTACK, SND_DOOR_DEATH},
    {SND_GIRLDEATH, SND_HEARTBEAT, SND_STABBY_SIDE_ATTACK, SND_SPIKE_HIT},
};
const int MENU_SOUNDS[] = {SND_MENU_DOWNRIGHT, SND_MENU_DOWNRIGHT, SND_MENU_UPLEFT, SND_MENU_SELECTED,
                           SND_MENU_BLOCKED, SND_MENU_UPLEFT, SND_MENU_SELECTED};

struct Request {
    int step, id;
    bool judged; // heard alone enough to be judged (not one of the brawl's heaps)
};

struct DiskCapture : ::testing::Test {
    std::string file;
    GLDeviceTable savedGL{};

    void SetUp() override
    {
        resetForDemoPlay();
        srTestReset();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        inputInit();
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        aiInit();
        ASSERT_EQ(errorRaised, 0) << "the demo's object files load";
        savedGL = GLDevice;
        solveHeadlessGL();
        solveConnect();
        file = freshDir("disk-capture") + "mix.raw";
    }
    void TearDown() override
    {
        sndCleanup();
        sndTestOutput = nullptr;
        srTestReset();
        solveRelease();
        GLDevice = savedGL;
        inputCleanup();
        SDL_Quit();
        cellClear();
        GAME_STATE = GAME_STATE_MENU;
        std::remove(file.c_str());
    }
    // Frames the driver has written so far (the file lags the mix by its write buffer, a few hundred frames).
    uint64_t written() const
    {
        struct stat st;
        return stat(file.c_str(), &st) == 0 ? uint64_t(st.st_size) / 8 : 0;
    }
};

double rms(const std::vector<float>& mix, size_t from, size_t to)
{
    double sum = 0;
    to = std::min(to, mix.size() / 2);
    for (size_t f = from; f < to; f++)
        sum += 0.5 * (double(mix[2 * f]) * mix[2 * f] + double(mix[2 * f + 1]) * mix[2 * f + 1]);
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

} // namespace

TEST_F(DiskCapture, AScriptedMinuteOfMenuAndPlayIsHeardWithoutClipping)
{
    // The sound module on the SDL plug-in, SDL on its disk driver, the game's bank at the default volumes.
    EnvVar driver("SDL_AUDIODRIVER", "disk"), path("SDL_DISKAUDIOFILE", file.c_str());
    EnvVar delay("SDL_DISKAUDIODELAY", "4"); // a block of 1024 frames every 4 ms: five times real time
    SOUND_FLAG = 1;
    SND_MUSIC_VOL = SND_SFX_VOL = 1.0f;
    sndTestOutput = nullptr;
    testing::internal::CaptureStdout(); // the driver lines
    sndInit();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(errorRaised, 0) << "the sound module starts on the disk driver";
    ASSERT_NE(fmSystem.id, 0u);

    SolutionScript script;
    std::string error;
    const char* source = getenv("QUORVANE_SOURCE_DIR");
    ASSERT_TRUE(loadSolutionFile(std::string(source ? source : ".") + "/tools/levels/solutions/story-01.txt", script,
                                 error))
        << error;
    const std::vector<uint16_t> keys = solutionExpand(script);

    // The frames written when each step's sounds were asked for, and once they were: they start between the two
    // (with the block under way and the write buffer after the second).
    std::vector<uint64_t> at, after;
    uint64_t base = 0; // the frames written before the script began (the silence while the banks loaded)
    int heaps = 0, lateHeaps = 0;
    std::vector<Request> asked;
    int step = 0;
    auto serve = [&](bool judged) {
        for (int id = 0; id < SFX_EVENTS; id++) {
            if (!playSound[id] || !soundIdNames[id])
                continue;
            // Far requesters are meant to be faint; those within a screen of her are judged.
            bool near = !sfxAi[id].present || sfxAi[id].girl || std::sqrt(sfxDist[id]) < 640.0f;
            asked.push_back({step, id, judged && near});
        }
        at.push_back(written());
        sndUpdate();
        after.push_back(written());
        // Keeps pace: the next step waits for this one's sound.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (written() < base + uint64_t(step + 1) * STEP_FRAMES && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the disk driver stopped writing at step " << step;
        step++;
    };

    // The main menu: its music, a move or a choice every 45 steps.
    GAME_STATE = GAME_STATE_MENU;
    base = written();
    loadMusic(0);
    for (int k = 0; k < MENU_STEPS; k++) {
        if (k % 45 == 30)
            playSound[MENU_SOUNDS[(k / 45) % 7]] = 1;
        serve(true);
        if (HasFatalFailure())
            return;
    }
    // The brawl: level 1's music, the girl standing hurt (the hurt layer comes in), heaps of blows.
    loadMusic(1);
    solveStart(FAMILY_STORY, 1, [](int32_t) { return uint16_t(0); });
    for (int k = 0; k < BRAWL_STEPS; k++) {
        solveStep();
        if (k == 60 && girlAI)
            girlAI->health = 30;
        // The last blows ring out before the run begins, whose sounds are judged over what came before them.
        // A step the machine held up by most of the gap between the heaps raises none: the steps catching up
        // after it would heap two of them at once, which the game never does (it never catches up).
        if (k % 8 == 0 && k >= 120 && k < BRAWL_STEPS - BREATH_STEPS) {
            if (written() > base + uint64_t(step + 6) * STEP_FRAMES) {
                lateHeaps++;
            } else {
                heaps++;
                for (int id : BRAWL[size_t(k / 8) % BRAWL.size()])
                    playSound[id] = 1;
            }
        }
        serve(false);
        if (HasFatalFailure())
            return;
    }
    // Level 1 played through, then the level end.
    solveStart(script.family, script.level,
               [&keys](int32_t s) { return s < int32_t(keys.size()) ? keys[size_t(s)] : uint16_t(0); });
    int played = 0;
    while (solveStepsPlayed() < int32_t(keys.size()) && solveOutcome() == SOLVE_PLAYING) {
        solveStep();
        serve(true);
        if (HasFatalFailure())
            return;
        played++;
    }
    EXPECT_EQ(solveOutcome(), SOLVE_ENDED) << "the solution run reaches the level end";
    for (int k = 0; k < END_STEPS; k++) {
        serve(true);
        if (HasFatalFailure())
            return;
    }
    const uint64_t last = written();
    sndCleanup(); // closes the device, so the file is whole
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    std::vector<uint8_t> raw = readAll(file);
    std::vector<float> mix(raw.size() / 4);
    std::memcpy(mix.data(), raw.data(), mix.size() * 4);
    const size_t frames = mix.size() / 2;
    ASSERT_GE(frames, last);
    ASSERT_GE(frames, base + size_t(step) * STEP_FRAMES) << "the mix covers every step";
    std::printf("captured %.1f s of %d steps (level 1: %d steps), %zu requests, %d heaps of blows (%d steps too late)\n",
                double(frames - base) / RATE, step, played, asked.size(), heaps, lateHeaps);
    EXPECT_GT(heaps, 2 * lateHeaps) << "the brawl was held up too often to be one";

    // No sample clipped; the loudest shown.
    size_t clipped = 0;
    float peak = 0;
    for (float v : mix) {
        clipped += std::fabs(v) >= 1.0f;
        peak = std::max(peak, std::fabs(v));
    }
    std::printf("clipped samples: %zu, peak %.2f dBFS\n", clipped, 20.0 * std::log10(double(peak)));
    EXPECT_EQ(clipped, 0u);

    // Sound throughout: every second of the script after its first holds music at least. (The device ran while
    // the banks loaded, so the file starts with their silence.)
    for (size_t s = size_t(at[0]) + RATE; s + RATE <= frames; s += RATE)
        EXPECT_GT(rms(mix, s, s + RATE), 0.003) << "the second from frame " << s << " is all but silent";

    // Every judged request: the loudest 50 ms in its window (from its step's frame, allowing for the write buffer
    // and the block under way when it was asked) stands 3 dB above the quietest 50 ms of the half second before,
    // both weighted as the ear hears them (a rush of air over the music's bass is heard, though it adds little
    // power).
    std::vector<float> heard(mix.size());
    for (int c = 0; c < 2; c++) {
        Biquad shelf, high;
        kWeighting(int(RATE), shelf, high);
        for (size_t f = 0; f < frames; f++)
            heard[2 * f + size_t(c)] = high.run(shelf.run(mix[2 * f + size_t(c)]));
    }
    const size_t WINDOW = RATE / 20, HOP = RATE / 100, SLACK = 4096, SPAN = RATE / 4;
    int judged = 0, faint = 0;
    double closest = 1e9; // dB
    const Request* closestRequest = nullptr;
    for (const Request& r : asked) {
        if (!r.judged)
            continue;
        const size_t from = size_t(at[size_t(r.step)]), to = size_t(after[size_t(r.step)]) + SLACK + SPAN;
        if (from < RATE / 2 || to > frames)
            continue;
        double floor = 1e9, loud = 0;
        for (size_t f = from - RATE / 2; f + WINDOW <= from; f += HOP)
            floor = std::min(floor, rms(heard, f, f + WINDOW));
        for (size_t f = from; f + WINDOW <= to; f += HOP)
            loud = std::max(loud, rms(heard, f, f + WINDOW));
        judged++;
        const double margin = 20 * std::log10((loud + 1e-12) / (floor + 1e-12));
        if (margin < closest) {
            closest = margin;
            closestRequest = &r;
        }
        if (loud < floor * 1.4125 && faint++ < 10)
            ADD_FAILURE() << "step " << r.step << ": " << soundIdNames[r.id] << " peaks at "
                          << 20 * std::log10(loud + 1e-12) << " dB over a floor of " << 20 * std::log10(floor + 1e-12);
    }
    std::printf("requests judged: %d, faint: %d, the closest %.1f dB above its floor (%s at step %d)\n", judged, faint,
                closest, closestRequest ? soundIdNames[closestRequest->id] : "none",
                closestRequest ? closestRequest->step : -1);
    EXPECT_GT(judged, 40) << "the script asks for the menu's sounds and the level's";
    EXPECT_EQ(faint, 0);
}
