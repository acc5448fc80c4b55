// Sound requests and the per-step update, on fake agents over a tone bank: the nearest requester per id, the
// nearest three of each loop, the update's order of runtime calls, the music's "Damage" by health, the
// one-shot ring, the sigil ticks, the wall slide, the bus volumes, every failing call with its line, requests
// forgotten at a level start, and sound switched off.
#include "audio/sound.h"
#include "effects/score.h"
#include "game/level.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/soundfixture.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "support/worldfixture.h"
#include "world/agent.h"
#include "world/registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

int countOf(const std::vector<std::string>& trace, const std::string& line)
{
    int n = 0;
    for (const std::string& l : trace)
        n += l == line;
    return n;
}

// The trace without the nine loops' 18 position lines at rest (-2), which every step sends.
std::vector<std::string> withoutRestingLoops(const std::vector<std::string>& trace)
{
    std::vector<std::string> out;
    for (const std::string& l : trace)
        if (l != "srParamSetValue -2.0000 -> 0")
            out.push_back(l);
    return out;
}

std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& l : v)
        s += l + "\n";
    return s;
}

float valueOf(SrParam p)
{
    float v = -99.0f;
    EXPECT_EQ(srParamGetValue(p, &v), SR_OK);
    return v;
}

// A parameter of an instance by name, or -99 when it has none.
float paramOf(SrInstance i, const char* name)
{
    SrParam p;
    if (srInstanceGetParameter(i, name, &p) != SR_OK)
        return -99.0f;
    return valueOf(p);
}

SrInstance lastOneShot() { return sfxInst[(sfxIndex + SFX_RING - 1) % SFX_RING]; }

class SoundUpdate : public ::testing::Test {
public:
    AiAgent girl = {};
    AiAgent others[6] = {};

    void SetUp() override { begin(); }
    // A fresh module on the tone bank, the girl standing well in play.
    void begin()
    {
        freshHome();
        srTestReset();
        ASSERT_TRUE(startSoundModule(toneBank(options)));
        girl = AiAgent{};
        girl.x = 1000.0f;
        girl.y = 1000.0f;
        girl.health = 100;
        girl.action = AN_IDLE;
        girlAI = &girl;
        GAME_STATE = GAME_STATE_PLAY;
        // The music's "Damage" at rest, so that only what a test moves is sent.
        currentDamage = oldcurrentDamage = 0.0f;
        GIRL_POWER = 0;
    }
    void TearDown() override
    {
        stopSoundModule();
        girlAI = nullptr;
        GAME_STATE = GAME_STATE_MENU;
    }
    // An agent at an offset from the girl.
    AiAgent* agentAt(int k, float dx, float dy, int32_t action = AN_IDLE)
    {
        others[k] = AiAgent{};
        others[k].x = girl.x + dx;
        others[k].y = girl.y + dy;
        others[k].action = action;
        others[k].health = 100;
        return &others[k];
    }
    std::vector<std::string> traceOf(const std::function<void()>& f)
    {
        srTestTraceBegin();
        f();
        return splitLines(srTestTraceTake());
    }
    std::vector<std::string> update() { return traceOf(sndUpdate); }
    ToneBankOptions options;
};

class SoundUpdateShortMusic : public SoundUpdate {
protected:
    SoundUpdateShortMusic() { options.loopingMusic = false; }
};

} // namespace

TEST_F(SoundUpdate, TheNearestRequesterOfAStepPlacesItsOneShot)
{
    constexpr int HIT = SND_HIT_IMPACT;
    struct Request {
        int who; // -1 null, 0 the girl, k an agent
        float dx, dy;
    };
    struct Case {
        const char* name;
        int id;
        std::vector<Request> requests; // empty: raised by its flag
        float posX, posY;              // -99: the event has no position
    };
    const Case cases[] = {
        {"a later requester strictly nearer wins", HIT, {{1, 20, 0}, {2, -10, 0}}, -0.015625f, 0.0f},
        {"a farther later requester loses", HIT, {{1, 10, 0}, {2, 20, 0}}, 0.015625f, 0.0f},
        {"on a tie the first stays", HIT, {{1, 20, 0}, {2, -20, 0}, {3, 0, 20}}, 0.03125f, 0.0f},
        {"the girl plays centred", HIT, {{0, 0, 0}}, 0.0f, 0.0f},
        {"the girl, nearest of all, keeps it centred", HIT, {{0, 0, 0}, {1, 5, 5}}, 0.0f, 0.0f},
        {"no requester plays centred", HIT, {{-1, 0, 0}}, 0.0f, 0.0f},
        {"no requester does not replace one", HIT, {{1, 64, 0}, {-1, 0, 0}}, 0.1f, 0.0f},
        {"raised by its flag it plays centred", SND_KICKHIT, {}, 0.0f, 0.0f},
        {"1000 right and 2000 up", SND_LAND, {{1, 1000, -2000}}, 1.5625f, -2.0f},
        {"far off both ways", SND_LAND, {{1, -5000, 5000}}, -2.0f, 2.0f},
        {"a menu sound has no position", SND_MENU_SELECTED, {{1, 300, 0}}, -99.0f, -99.0f},
    };
    for (const Case& c : cases) {
        for (const Request& r : c.requests) {
            AiAgent* source = r.who < 0 ? nullptr : r.who == 0 ? &girl : agentAt(r.who, r.dx, r.dy);
            EXPECT_EQ(sndStartSound(c.id, source), c.id) << c.name;
        }
        if (c.requests.empty())
            playSound[c.id] = 1;
        std::vector<std::string> trace = update();
        EXPECT_EQ(countOf(trace, "srEventCreateInstance -> 0"), 1) << c.name << ": one instance however many asked";
        EXPECT_EQ(countOf(trace, "srInstanceStart -> 0"), 1) << c.name;
        EXPECT_FLOAT_EQ(paramOf(lastOneShot(), "PosX"), c.posX) << c.name;
        EXPECT_FLOAT_EQ(paramOf(lastOneShot(), "PosY"), c.posY) << c.name;
        EXPECT_EQ(playSound[c.id], 0) << c.name;
        EXPECT_EQ(sfxAi[c.id].present, 0) << c.name << ": the requester lives for one step";
    }

    // Without a girl a request still sounds, centred.
    girlAI = nullptr;
    sndStartSound(HIT, agentAt(1, 300, 0));
    EXPECT_EQ(sfxAi[HIT].present, 0);
    update();
    EXPECT_FLOAT_EQ(paramOf(lastOneShot(), "PosX"), 0.0f);
    girlAI = &girl;
}

TEST_F(SoundUpdate, IdsOutsideTheTablesAskForNothing)
{
    for (int id : {-1, 71, 100000, -100000})
        EXPECT_EQ(sndStartSound(id, agentAt(1, 10, 0)), id);
    // 66 to 70 have flags but no requesters; 67 is the sigil tick and plays once.
    for (int id = 66; id < SOUND_IDS; id++) {
        EXPECT_EQ(sndStartSound(id, agentAt(1, 10, 0)), id);
        EXPECT_EQ(playSound[id], 1) << id;
    }
    // 3 names no event: raised, it plays nothing and is cleared.
    playSound[3] = 1;
    std::vector<std::string> trace = update();
    EXPECT_EQ(countOf(trace, "srEventCreateInstance -> 0"), 0);
    EXPECT_EQ(countOf(trace, "srInstanceStart -> 0"), 1) << "the sigil tick";
    EXPECT_EQ(playSound[3], 0);
    EXPECT_EQ(playSound[SND_AUTO_SIGIL_METER_UP], 0);
    EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY) << "nothing failed";
}

TEST_F(SoundUpdate, LoopsFollowTheNearestThreeOfTheirKindOnlyInPlay)
{
    // Four moving saws, two of them at one distance: the three nearest, nearest first, ties in offer order.
    sndDoSaw(agentAt(0, 300, 0));
    sndDoSaw(agentAt(1, 0, -90));
    sndDoSaw(agentAt(2, 180, 0));
    sndDoSaw(agentAt(3, 90, 0));
    EXPECT_FLOAT_EQ(sawPosAi[0].y - girl.y, -90.0f);
    EXPECT_FLOAT_EQ(sawPosAi[1].x - girl.x, 90.0f);
    EXPECT_FLOAT_EQ(sawPosAi[2].x - girl.x, 180.0f);
    EXPECT_FLOAT_EQ(sawDist[0], 8100.0f);
    // Ghosts by action: idle and jump to the idle loop, walk and run to the chasing one, others to neither.
    struct GhostCase {
        int32_t action;
        float dx;
    };
    const GhostCase ghosts[] = {{AN_IDLE, 640}, {AN_JUMP, -320}, {AN_WALK, 1280},
                                {AN_RUN, 2000}, {AN_DAZED, 10},  {AN_DIE, 10}};
    for (const GhostCase& g : ghosts)
        EXPECT_FLOAT_EQ(sndDoGhost(agentAt(4, g.dx, 0, g.action)), g.dx * g.dx) << "the squared distance";
    update();
    const float sawXs[] = {0.0f, 0.25f, 0.5f}, sawYs[] = {-0.25f, 0.0f, 0.0f};
    for (int i = 0; i < LOOP_INSTANCES; i++) {
        EXPECT_FLOAT_EQ(valueOf(sawX[i]), sawXs[i]) << "saw " << i;
        EXPECT_FLOAT_EQ(valueOf(sawY[i]), sawYs[i]) << "saw " << i;
    }
    EXPECT_FLOAT_EQ(valueOf(ghostIdleX[0]), -0.5f);
    EXPECT_FLOAT_EQ(valueOf(ghostIdleX[1]), 1.0f);
    EXPECT_FLOAT_EQ(valueOf(ghostIdleX[2]), -2.0f);
    EXPECT_FLOAT_EQ(valueOf(ghostChaseX[0]), 2.0f);
    EXPECT_FLOAT_EQ(valueOf(ghostChaseX[1]), 2.0f) << "3.125 limited to 2";
    EXPECT_FLOAT_EQ(valueOf(ghostChaseX[2]), -2.0f);

    // The lists are refilled each step: a saw that stops moving rests at -2 from the next step.
    sndDoSaw(agentAt(0, -36, 36));
    update();
    EXPECT_FLOAT_EQ(valueOf(sawX[0]), -0.1f);
    EXPECT_FLOAT_EQ(valueOf(sawY[0]), 0.1f);
    for (int i = 1; i < LOOP_INSTANCES; i++)
        EXPECT_FLOAT_EQ(valueOf(sawX[i]), -2.0f);
    EXPECT_FLOAT_EQ(valueOf(ghostIdleX[0]), -2.0f);

    // In a replay the loops rest while a one-shot is still placed.
    GAME_STATE = GAME_STATE_REPLAY;
    sndDoSaw(agentAt(0, 36, 0));
    sndDoGhost(agentAt(1, 64, 0, AN_RUN));
    sndStartSound(SND_HIT_IMPACT, agentAt(2, 64, 0));
    update();
    EXPECT_FLOAT_EQ(valueOf(sawX[0]), -2.0f);
    EXPECT_FLOAT_EQ(valueOf(ghostChaseX[0]), -2.0f);
    EXPECT_FLOAT_EQ(paramOf(lastOneShot(), "PosX"), 0.1f);
}

TEST_F(SoundUpdateShortMusic, OneStepCallsTheRuntimeInTheUpdatesOrder)
{
    loadMusic(1);
    capturePull(7 * STEP_FRAMES); // the six-step track has ended
    SND_FORCE_VOLUME_CHANGE = 1;
    SND_SFX_VOL = 0.5f;
    girl.health = 30;
    girl.action = AN_WALL_SLIDE;
    GIRL_POWER = 1200;
    playSound[SND_AUTO_SIGIL_METER_UP] = 1;
    sndDoSaw(agentAt(0, 36, 0));
    sndStartSound(SND_HIT_IMPACT, agentAt(1, -64, 0));
    playSound[SND_MENU_SELECTED] = 1;
    std::vector<std::string> expected = {
        "srSystemUpdate -> 0",
        // The stopped track starts again.
        "srInstanceGetPlaybackState -> 0",
        "srInstanceStart -> 0",
        // Bus volumes: effects 0.5 x 1.0, music 1.0 x heart 1.0 x 0.8.
        "srBusSetVolume 0.5000 -> 0",
        "srBusSetVolume 0.8000 -> 0",
        // Badly hurt: "Damage" jumps to 0.5.
        "srParamSetValue 0.5000 -> 0",
        // The slide.
        "srInstanceSetVolume 1.0000 -> 0",
        "srParamSetValue 1.0000 -> 0",
        // The sigil tick at half the meter.
        "srParamSetValue 0.5000 -> 0",
        "srInstanceStart -> 0",
        // The saw loop's first slot, then the other eight at rest.
        "srParamSetValue 0.1000 -> 0",
        "srParamSetValue 0.0000 -> 0",
    };
    for (int i = 0; i < 16; i++)
        expected.push_back("srParamSetValue -2.0000 -> 0");
    for (const char* l :
         {"srEventCreateInstance -> 0", "srInstanceGetParameter PosX -> 0", "srInstanceGetParameter PosY -> 0",
          "srParamSetValue -0.1000 -> 0", "srParamSetValue 0.0000 -> 0", "srInstanceStart -> 0",
          // The menu sound: no position.
          "srEventCreateInstance -> 0", "srInstanceGetParameter PosX -> 4", "srInstanceStart -> 0"})
        expected.push_back(l);
    EXPECT_EQ(joined(update()), joined(expected));
    EXPECT_EQ(SND_FORCE_VOLUME_CHANGE, 0);
    EXPECT_EQ(GIRL_POWER, 1200);

    // The next step sends only what changed: the loops at rest.
    std::vector<std::string> next = withoutRestingLoops(update());
    EXPECT_EQ(joined(next), "srSystemUpdate -> 0\nsrInstanceGetPlaybackState -> 0\n");
}

TEST_F(SoundUpdate, DamageFollowsHealthInSinglePrecisionSteps)
{
    loadMusic(3);
    ASSERT_NE(Damage.instance, 0u);
    // Steps of play until "Damage" holds still, each step's value checked against what was sent.
    auto stepsUntilStill = [&](int32_t health, int limit) {
        girl.health = health;
        for (int n = 0; n < limit; n++) {
            float before = currentDamage;
            std::vector<std::string> sent = withoutRestingLoops(update());
            bool moved = currentDamage != before;
            // The runtime's update and the music's state, and the value only when it moved.
            EXPECT_EQ(sent.size(), moved ? 3u : 2u) << "step " << n << ": a value is sent only when it moved";
            EXPECT_EQ(valueOf(Damage), currentDamage);
            if (!moved)
                return n;
        }
        return limit;
    };
    struct Leg {
        int32_t health;
        int steps;
        float end;
    };
    // 0 to 0.5 at once; 0.5 to 0 in 51 steps (50 subtractions leave a small rest); 0.5 up to 1 in 51; 1 back
    // to 0.5 in 51; 1 to 0 in 101.
    const Leg legs[] = {{30, 1, 0.5f},  {100, 51, 0.0f}, {30, 1, 0.5f},   {-5, 51, 1.0f},
                        {30, 51, 0.5f}, {0, 51, 1.0f},   {100, 101, 0.0f}};
    for (const Leg& leg : legs) {
        EXPECT_EQ(stepsUntilStill(leg.health, 200), leg.steps) << "health " << leg.health;
        EXPECT_EQ(currentDamage, leg.end) << "health " << leg.health;
    }
    // The rest that 50 steps leave, in single precision.
    girl.health = 30;
    update();
    girl.health = 100;
    for (int n = 0; n < 50; n++)
        update();
    EXPECT_GT(currentDamage, 0.0f);
    EXPECT_LT(currentDamage, 1e-6f);
    girl.health = -1;
    currentDamage = oldcurrentDamage = 0.5f;
    for (int n = 0; n < 50; n++)
        update();
    EXPECT_FLOAT_EQ(currentDamage, 0.99999952f);
    EXPECT_LT(currentDamage, 1.0f);

    // In the menu the track is calm every step while Damage is not 0; play sends the value again.
    currentDamage = oldcurrentDamage = 0.5f;
    GAME_STATE = GAME_STATE_MENU;
    for (int n = 0; n < 3; n++) {
        std::vector<std::string> sent = withoutRestingLoops(update());
        EXPECT_EQ(joined(sent), "srSystemUpdate -> 0\nsrInstanceGetPlaybackState -> 0\nsrParamSetValue 0.0000 -> 0\n");
        EXPECT_EQ(currentDamage, 0.5f);
    }
    GAME_STATE = GAME_STATE_PLAY;
    girl.health = 30;
    update();
    EXPECT_EQ(valueOf(Damage), 0.5f);
    // Without a girl it falls as if she were well.
    girlAI = nullptr;
    update();
    EXPECT_FLOAT_EQ(currentDamage, 0.49f);
    girlAI = &girl;
}

TEST_F(SoundUpdate, TheRingReusesItsSlotsAndStopsOnlyWhatStillPlays)
{
    SrTestCounts base = srTestCounts();
    std::vector<std::string> trace;
    for (int n = 0; n < 300; n++) {
        playSound[SND_JUMP] = 1;
        if (n == 0 || n == 256)
            trace = update();
        else
            update();
        if (n == 0) {
            EXPECT_EQ(withoutRestingLoops(trace)[1], "srEventCreateInstance -> 0") << "an empty slot is not asked";
        }
        if (n == 255) {
            EXPECT_EQ(sfxIndex, 0);
        }
    }
    // The 257th one-shot takes slot 0, whose instance never played (nothing pulled the mix): stopped at once.
    std::vector<std::string> ring = withoutRestingLoops(trace);
    EXPECT_EQ(joined(std::vector<std::string>(ring.begin() + 1, ring.begin() + 5)),
              "srInstanceGetPlaybackState -> 0\nsrInstanceStop 1 -> 0\nsrInstanceRelease -> 0\n"
              "srEventCreateInstance -> 0\n");
    EXPECT_EQ(sfxIndex, 300 - SFX_RING);

    // Once played out, a slot's instance is let go without a stop; released instances are freed once ended.
    capturePull(2 * STEP_FRAMES);
    playSound[SND_JUMP] = 1;
    ring = withoutRestingLoops(update());
    EXPECT_EQ(joined(std::vector<std::string>(ring.begin() + 1, ring.begin() + 4)),
              "srInstanceGetPlaybackState -> 0\nsrInstanceRelease -> 0\nsrEventCreateInstance -> 0\n");
    capturePull(STEP_FRAMES);
    update();
    EXPECT_EQ(srTestCounts().instances, base.instances + SFX_RING) << "the ring holds 256, no more";
}

TEST_F(SoundUpdate, SigilTicksArePitchedByTheMeterWhichTheyNeverChange)
{
    struct Tick {
        int32_t power;
        float pitch;
    };
    const Tick ticks[] = {{0, 0.0f}, {1200, 0.5f}, {2399, 2399.0f / 2400.0f}, {2400, 1.0f}, {2500, 1.0f}, {2880, 1.0f}};
    for (int n = 0; n < 17; n++) {
        const Tick& t = ticks[n % 6];
        GIRL_POWER = t.power;
        int index = sigilIndex;
        EXPECT_EQ(index, n % SIGIL_INSTANCES);
        playSound[SND_AUTO_SIGIL_METER_UP] = 1;
        std::vector<std::string> trace = withoutRestingLoops(update());
        EXPECT_EQ(countOf(trace, "srInstanceStart -> 0"), 1) << "tick " << n;
        EXPECT_FLOAT_EQ(valueOf(sigilPitch[index]), t.pitch) << "tick " << n;
        EXPECT_EQ(GIRL_POWER, t.power) << "the meter is the world's";
        EXPECT_EQ(playSound[SND_AUTO_SIGIL_METER_UP], 0);
    }
    EXPECT_EQ(sigilIndex, 1) << "the 17th tick took instance 0 again";
    // Ticks overlap: four raised before the mix moves on sound together, each on its own instance.
    capturePull(2 * STEP_FRAMES);
    for (int n = 0; n < 4; n++) {
        playSound[SND_AUTO_SIGIL_METER_UP] = 1;
        update();
    }
    std::vector<float> mix = capturePull(STEP_FRAMES);
    EXPECT_NEAR(toneInStep(mix, 0, SIGIL_TONE, 0), 4 * LOOP_LEVEL, 0.01);
}

TEST_F(SoundUpdate, TheWallSlideChangesOnceForEachChangeOfHerAction)
{
    struct Step {
        int32_t action; // -1: no girl
        std::vector<std::string> sent;
    };
    const std::string on = "srInstanceSetVolume 1.0000 -> 0", off = "srInstanceSetVolume 0.0000 -> 0";
    const Step steps[] = {
        {AN_WALL_SLIDE, {on, "srParamSetValue 1.0000 -> 0"}},
        {AN_WALL_SLIDE, {}},
        {AN_WALL_CLING, {on, "srParamSetValue 0.0000 -> 0"}},
        {AN_WALL_SLIDE, {on, "srParamSetValue 1.0000 -> 0"}},
        {AN_IDLE, {off}},
        {AN_RUN, {}},
        {AN_WALL_CLING, {on, "srParamSetValue 0.0000 -> 0"}},
        {-1, {off}},
        {-1, {}},
    };
    for (size_t k = 0; k < sizeof steps / sizeof steps[0]; k++) {
        const Step& s = steps[k];
        girlAI = s.action < 0 ? nullptr : &girl;
        girl.action = s.action;
        std::vector<std::string> sent = withoutRestingLoops(update());
        sent.erase(sent.begin()); // the runtime's update
        EXPECT_EQ(joined(sent), joined(s.sent)) << "step " << k;
    }
    girlAI = &girl;
}

TEST_F(SoundUpdate, BusVolumesWhenAskedAndWhenTheMenuUndoesTheHeart)
{
    SND_SFX_VOL = 0.5f;
    SND_MUSIC_VOL = 0.5f;
    struct Case {
        const char* name;
        int32_t state, force;
        float heart;
        bool applied;
        float music, heartAfter;
    };
    const Case cases[] = {
        {"asked in play", GAME_STATE_PLAY, 1, 1.0f, true, 0.4f, 1.0f},
        {"asked with the heart near", GAME_STATE_PLAY, 1, 0.25f, true, 0.1f, 0.25f},
        {"the heart near, not asked", GAME_STATE_PLAY, 0, 0.25f, false, 0, 0.25f},
        {"the menu undoes the heart", GAME_STATE_MENU, 0, 0.25f, true, 0.4f, 1.0f},
        {"the menu, asked, with the heart near", GAME_STATE_MENU, 1, 0.25f, true, 0.4f, 1.0f},
        {"the menu with the heart away", GAME_STATE_MENU, 0, 1.0f, false, 0, 1.0f},
        {"a replay with the heart near", GAME_STATE_REPLAY, 0, 0.25f, false, 0, 0.25f},
    };
    for (const Case& c : cases) {
        GAME_STATE = c.state;
        SND_FORCE_VOLUME_CHANGE = c.force;
        SND_HEART_MUSIC_VOL = c.heart;
        ASSERT_EQ(srBusSetVolume(musicBus, 0.9f), SR_OK);
        std::vector<std::string> trace = update();
        EXPECT_EQ(countOf(trace, "srBusSetVolume 0.5000 -> 0"), c.applied ? 1 : 0) << c.name;
        float music = 0;
        ASSERT_EQ(srBusGetVolume(musicBus, &music, nullptr), SR_OK);
        EXPECT_FLOAT_EQ(music, c.applied ? c.music : 0.9f) << c.name;
        EXPECT_EQ(SND_HEART_MUSIC_VOL, c.heartAfter) << c.name;
        EXPECT_EQ(SND_FORCE_VOLUME_CHANGE, 0) << c.name;
    }
}

TEST_F(SoundUpdateShortMusic, EveryFailingCallEndsTheStepWithItsLine)
{
    const std::string E = "FMOD ERROR:FMOD_Studio_";
    const std::string SET = E + "ParameterInstance_SetValue(";
    auto musicStopped = [] {
        loadMusic(1);
        capturePull(7 * STEP_FRAMES);
    };
    // The ring's slot 0 taken by an earlier one-shot, and a one-shot asked for.
    auto ringSlotTaken = [](SoundUpdate& t) {
        playSound[SND_JUMP] = 1;
        t.update();
        sfxIndex = 0;
        playSound[SND_JUMP] = 1;
    };
    struct Row {
        SrCall call;
        int nth;
        std::function<void(SoundUpdate&)> setUp;
        std::string line;
        int code = SR_ERR_INJECTED;
    };
    const Row rows[] = {
        {SR_CALL_SYSTEM_UPDATE, 1, nullptr, E + "System_Update(fmSystem) "},
        {SR_CALL_INSTANCE_GET_STATE, 1, [](SoundUpdate&) { loadMusic(1); },
         E + "EventInstance_GetPlaybackState(musicInstance[musicIndex], &state) "},
        {SR_CALL_INSTANCE_START, 1, [&](SoundUpdate&) { musicStopped(); },
         E + "EventInstance_Start(musicInstance[musicIndex]) "},
        {SR_CALL_BUS_SET_VOLUME, 1, [](SoundUpdate&) { SND_FORCE_VOLUME_CHANGE = 1; },
         E + "Bus_SetVolume(&sfxBus, SND_SFX_VOL) "},
        {SR_CALL_BUS_SET_VOLUME, 2, [](SoundUpdate&) { SND_FORCE_VOLUME_CHANGE = 1; },
         E + "Bus_SetVolume(&musicBus, SND_MUSIC_VOL * SND_HEART_MUSIC_VOL) "},
        {SR_CALL_PARAM_SET_VALUE, 1,
         [](SoundUpdate& t) {
             loadMusic(1);
             t.girl.health = 30;
         },
         SET + "Damage, 0.0f) "},
        {SR_CALL_PARAM_SET_VALUE, 1,
         [](SoundUpdate&) {
             loadMusic(1);
             currentDamage = 0.5f;
             GAME_STATE = GAME_STATE_MENU;
         },
         SET + "Damage, 0.0f) "},
        {SR_CALL_INSTANCE_SET_VOLUME, 1, [](SoundUpdate& t) { t.girl.action = AN_WALL_SLIDE; },
         E + "EventInstance_SetVolume(slideInst, 1.0f) "},
        {SR_CALL_PARAM_SET_VALUE, 1, [](SoundUpdate& t) { t.girl.action = AN_WALL_SLIDE; }, SET + "slidePitch, 1.0f) "},
        {SR_CALL_PARAM_SET_VALUE, 1, [](SoundUpdate& t) { t.girl.action = AN_WALL_CLING; }, SET + "slidePitch, 0.0f) "},
        {SR_CALL_INSTANCE_SET_VOLUME, 1, [](SoundUpdate&) { oldSND_SLIDE_action = AN_WALL_SLIDE; },
         E + "EventInstance_SetVolume(slideInst, 0.0f) "},
        {SR_CALL_PARAM_SET_VALUE, 1, [](SoundUpdate&) { playSound[SND_AUTO_SIGIL_METER_UP] = 1; },
         SET + "sigilPitch[sigilIndex], (float)GIRL_POWER / 200.0f / 12.0f) "},
        {SR_CALL_INSTANCE_START, 1, [](SoundUpdate&) { playSound[SND_AUTO_SIGIL_METER_UP] = 1; },
         E + "EventInstance_Start(sigilInst[sigilIndex]) "},
        {SR_CALL_PARAM_SET_VALUE, 1, nullptr, SET + "sawX, 0.0f) "},
        {SR_CALL_PARAM_SET_VALUE, 6, nullptr, SET + "sawY, 0.0f) "},
        {SR_CALL_PARAM_SET_VALUE, 7, nullptr, SET + "ghostIdleX, 0.0f) "},
        {SR_CALL_PARAM_SET_VALUE, 8, nullptr, SET + "ghostIdleY, 0.0f) "},
        {SR_CALL_PARAM_SET_VALUE, 17, nullptr, SET + "ghostChaseX, 0.0f) "},
        {SR_CALL_PARAM_SET_VALUE, 18, nullptr, SET + "ghostChaseY, 0.0f) "},
        {SR_CALL_INSTANCE_GET_STATE, 1, ringSlotTaken,
         E + "EventInstance_GetPlaybackState(sfxInst[sfxIndex], &state) "},
        {SR_CALL_INSTANCE_STOP, 1, ringSlotTaken,
         E + "EventInstance_Stop(sfxInst[sfxIndex], FMOD_STUDIO_STOP_IMMEDIATE) "},
        {SR_CALL_INSTANCE_RELEASE, 1, ringSlotTaken, E + "EventInstance_Release(sfxInst[sfxIndex]) "},
        {SR_CALL_EVENT_CREATE_INSTANCE, 1, [](SoundUpdate&) { playSound[SND_JUMP] = 1; },
         E + "EventDescription_CreateInstance(sfxEventDesc[i], &sfxInst[sfxIndex]) "},
        {SR_CALL_INSTANCE_GET_PARAMETER, 2, [](SoundUpdate&) { playSound[SND_JUMP] = 1; },
         "FMOD ERROR:fmResult = FMOD_Studio_EventInstance_GetParameter PosY", SR_ERR_NO_PARAM},
        {SR_CALL_PARAM_SET_VALUE, 19, [](SoundUpdate&) { playSound[SND_JUMP] = 1; }, SET + "PX, px) "},
        {SR_CALL_PARAM_SET_VALUE, 20, [](SoundUpdate&) { playSound[SND_JUMP] = 1; }, SET + "PY, py) "},
        {SR_CALL_INSTANCE_START, 1, [](SoundUpdate&) { playSound[SND_JUMP] = 1; },
         E + "EventInstance_Start(sfxInst[sfxIndex]) "},
    };
    for (size_t k = 0; k < sizeof rows / sizeof rows[0]; k++) {
        const Row& r = rows[k];
        if (k > 0) {
            stopSoundModule();
            begin();
        }
        if (r.setUp)
            r.setUp(*this);
        // A later one-shot, so that a failure before it shows that the rest of the step was skipped.
        playSound[SND_HEARTBEAT] = 1;
        srTestFail(r.call, r.nth, r.code);
        update();
        EXPECT_EQ(readFile(userDir() + "errorLog.txt"), r.line + "\n") << "row " << k;
        EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT) << "row " << k << ": the program ends after the frame";
        EXPECT_EQ(playSound[SND_HEARTBEAT], 1) << "row " << k << ": the rest of the step is skipped";
    }

    // A missing "PosX" is no failure: the one-shot plays unplaced.
    stopSoundModule();
    begin();
    srTestFail(SR_CALL_INSTANCE_GET_PARAMETER, 1, SR_ERR_NO_PARAM);
    sndStartSound(SND_JUMP, agentAt(1, 100, 0));
    std::vector<std::string> trace = update();
    EXPECT_EQ(countOf(trace, "srInstanceStart -> 0"), 1);
    EXPECT_EQ(readFile(userDir() + "errorLog.txt"), "");
    EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY);
}

TEST_F(SoundUpdate, RequestsAreForgottenWhenALevelStartReplacesTheAgents)
{
    // A real level start: the agents asking in this step are freed with their array.
    useHomeAsContent();
    std::vector<std::string> rows(72, std::string(128, '#'));
    for (int r = 20; r < 50; r++)
        rows[(size_t)r].replace(10, 100, std::string(100, '.'));
    ASSERT_TRUE(writeLevelMap("mapData", 3, rows));
    ASSERT_TRUE(loadObjectFixture(OBJECTS_NORMAL, 3,
                                  {objectAt(AI_GIRL, 20 * 32, 48 * 32 + 31),
                                   objectAt(AI_STRETCH, 40 * 32, 48 * 32 + 31), objectAt(AI_SAW, 30 * 32, 40 * 32)}));
    CURRENT_LEVEL = 3;
    startLevel(3, 1);
    ASSERT_EQ(errorRaised, 0);
    ASSERT_NE(girlAI, nullptr);
    AiAgent* stretch = aiTypeHead[AI_STRETCH];
    ASSERT_NE(stretch, nullptr);
    sndStartSound(SND_STRETCHATTACK, stretch);
    sndDoSaw(aiTypeHead[AI_SAW]);
    ASSERT_EQ(sfxAi[SND_STRETCHATTACK].present, 1);
    startLevel(3, 1);
    update();
    EXPECT_FLOAT_EQ(paramOf(lastOneShot(), "PosX"), 0.0f) << "the request still sounds, centred";
    EXPECT_FLOAT_EQ(valueOf(sawX[0]), -2.0f);
    cellClear();
}

TEST(SoundOff, EveryCallDoesNothing)
{
    freshHome();
    srTestReset();
    SOUND_FLAG = 0;
    AiAgent girl = {}, other = {};
    other.x = 100;
    girlAI = &girl;
    GAME_STATE = GAME_STATE_PLAY;
    srTestTraceBegin();
    sndInit();
    EXPECT_EQ(sndStartSound(SND_JUMP, &other), SND_JUMP);
    sndDoSaw(&other);
    EXPECT_FLOAT_EQ(sndDoGhost(&other), 10000.0f);
    playSound[SND_MENU_SELECTED] = 1;
    playSound[SND_AUTO_SIGIL_METER_UP] = 1;
    sndUpdate();
    loadMusic(1);
    loadMusic(MUSIC_STOP);
    SndStream* s = sndCreateStream(2, 48000, 4800, [](float*, int) {});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sound.id, 0u);
    sndStreamVolume(s, 0.5f);
    sndStreamPlay(s);
    EXPECT_EQ(s->volume, 0.5f);
    EXPECT_EQ(s->channel.id, 0u);
    sndDestroyStream(s);
    sndLevelStart();
    sndCleanup();
    EXPECT_EQ(std::string(srTestTraceTake()), "") << "no runtime call at all";
    EXPECT_EQ(playSound[SND_JUMP], 0) << "a request asks for nothing";
    EXPECT_EQ(sawPosAi[0].present, 0);
    EXPECT_EQ(ghostIdlePosAi[0].present, 0);
    EXPECT_EQ(playSound[SND_MENU_SELECTED], 1) << "a raised flag is never consumed";
    EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY);
    playSound[SND_MENU_SELECTED] = playSound[SND_AUTO_SIGIL_METER_UP] = 0;
    girlAI = nullptr;
    GAME_STATE = GAME_STATE_MENU;
    SOUND_FLAG = 1;
}
